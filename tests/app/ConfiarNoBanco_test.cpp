// "Confiar nos cálculos do banco" on "sempre": the bank's figures stand for what
// the bank computed, and no further. Charges issued by the program, sent through
// the remittance window, confirmed and paid through the return window, as each
// bank writes its return.

#include "support/EncargosNoBanco.h"

namespace {

using namespace EncargosNoBancoTeste;

// Under "sempre" the bank's figures stand for what the bank computed, and no
// further. Itaú's 400 and Banco do Brasil's 240 entries carry the interest a day and
// no fine: a held slip paid 30 days late with what the bank asks (100,90) books the
// bank's interest and the fine of the company (2 %) or of the charge (3 %), the fine
// waiting whole for the customer's next charge, with no tolerance or one of 5,00.
// The tolerance measures the bank's own sum: its interest 0,03 over the program's is
// trusted within 0,05, not within 0,01. A payer who paid the fine the slip prints on
// top leaves nothing waiting.
TEST_F(EncargosNoBanco, UnderSempreAFineTheEntryDidNotCarryIsOwedAndWaits)
{
    struct Caso
    {
        const char *taxaMulta; // the charge's own; empty: the company's 2 %
        const char *tolerancia;
        const char *pago;
        const char *lancamentos; // as `lancamentos` reads them
        const char *aguarda;     // what the return's row says waits, "" nothing
    };
    const Caso casos[] = {
        {"", "0", "100,90",
         "1|100.90|Juros:0.90,Multa:2.00,Pagamento a menor:-2.00|Consumo de pagamento a menor:2.00", "2,00"},
        {"3", "0", "100,90",
         "1|100.90|Juros:0.90,Multa:3.00,Pagamento a menor:-3.00|Consumo de pagamento a menor:3.00", "3,00"},
        {"", "5,00", "100,90",
         "1|100.90|Juros:0.90,Multa:2.00,Pagamento a menor:-2.00|Consumo de pagamento a menor:2.00", "2,00"},
        {"3", "5,00", "100,90",
         "1|100.90|Juros:0.90,Multa:3.00,Pagamento a menor:-3.00|Consumo de pagamento a menor:3.00", "3,00"},
        {"", "0,05", "100,93",
         "1|100.93|Juros:0.93,Multa:2.00,Pagamento a menor:-2.00|Consumo de pagamento a menor:2.00", "2,00"},
        {"", "0,01", "100,93",
         "1|100.93|Juros:0.90,Multa:2.00,Pagamento a menor:-1.97|Consumo de pagamento a menor:1.97", "1,97"},
        {"3", "0", "103,90", "1|103.90|Juros:0.90,Multa:3.00|", ""},
        {"", "5,00", "102,90", "1|102.90|Juros:0.90,Multa:2.00|", ""},
    };
    const QDate pagamento = Vencimento.addDays(30);
    const Currency face = KxUteis::ToCurrency(QStringLiteral("100,00"));
    configurar(QStringLiteral("retorno.confiarbanco"), QStringLiteral("sempre"));

    for (const bool bb : {false, true}) {
        SCOPED_TRACE(bb ? "001 240" : "341 400");
        const int conta = bb ? contaBB() : idConta;
        QList<int> ids;
        for (const Caso &c : casos)
            ids << emitir(conta, QStringLiteral("100,00"), QString(), QLatin1String(c.taxaMulta));
        const QList<QByteArray> enviada = detidas(bb, conta, ids);
        ASSERT_FALSE(HasFailure());

        // one return for each tolerance the clerk sets
        QStringList tolerancias;
        for (const Caso &c : casos)
            if (!tolerancias.contains(QLatin1String(c.tolerancia)))
                tolerancias << QLatin1String(c.tolerancia);
        for (const QString &tolerancia : tolerancias) {
            configurar(QStringLiteral("retorno.diferencapermitida"), tolerancia);
            QList<QByteArray> pagamentos;
            QStringList linhas;
            for (qsizetype i = 0; i < ids.size(); ++i)
                if (tolerancia == QLatin1String(casos[i].tolerancia)) {
                    const Currency pago = KxUteis::ToCurrency(QLatin1String(casos[i].pago));
                    pagamentos << respostaDoBanco(bb, enviada, ids.at(i), "06", Pago{pagamento, pago, pago - face},
                                                  int(pagamentos.size()) + 2);
                    linhas << QStringLiteral("Liquidado")
                                  + (*casos[i].aguarda ? QStringLiteral("; fica para a próxima cobrança do cliente: "
                                                                        "multa não cobrada pelo banco de ")
                                                             + QLatin1String(casos[i].aguarda)
                                                       : QString());
                }
            EXPECT_EQ(retorno(QStringLiteral("pagos%1-%2.ret").arg(bb).arg(tolerancias.indexOf(tolerancia)),
                              arquivoDoBanco(bb, pagamentos)),
                      linhas)
                << tolerancia.toStdString();
        }
        for (qsizetype i = 0; i < ids.size(); ++i)
            EXPECT_EQ(lancamentos(ids.at(i)), QLatin1String(casos[i].lancamentos)) << i;
    }
}

// Under "sempre" too, Sicoob's entry sends the rates, fine and all: the bank's sum
// is trusted whole, its fine included, and nothing waits. A charge the bank does not
// hold (printed, never sent) keeps the bank's figures as they came: what it took
// over the face is the fine first.
TEST_F(EncargosNoBanco, UnderSempreTheBankThatComputesTheFineIsTrustedForIt)
{
    configurar(QStringLiteral("retorno.confiarbanco"), QStringLiteral("sempre"));
    configurar(QStringLiteral("retorno.diferencapermitida"), QStringLiteral("5,00"));
    const QDate pagamento = Vencimento.addDays(30);
    const auto pago = [&](const char *valor) {
        const Currency v = KxUteis::ToCurrency(QLatin1String(valor));
        return Pago{pagamento, v, v - KxUteis::ToCurrency(QStringLiteral("100,00"))};
    };

    const int sicoob = novaConta(QStringLiteral("756"), QStringLiteral("3069-1"), QStringLiteral("12345-6"),
                                 QStringLiteral("1"), QStringLiteral("400"),
                                 QStringLiteral("ST_DESCRICAO_CB='Sicoob', ST_CODIGOACENTE_CB='1234567-8', "
                                                "ST_CAMPOEXTRA_CB='01'"));
    const int naSicoob = emitir(sicoob, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
    const int sicoobDiferente = emitir(sicoob, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
    const QList<QByteArray> enviada = remessa(sicoob, {naSicoob, sicoobDiferente});
    EXPECT_EQ(retorno(QStringLiteral("sicoob.ret"),
                      {cabecalho756(), resposta756(detalheDe(enviada, naSicoob), pago("104,00"), 2),
                       resposta756(detalheDe(enviada, sicoobDiferente), pago("103,90"), 3),
                       LinhaFixa(400).em(1, "9").em(2, "201756").em(395, "000004")}),
              QStringList(2, QStringLiteral("Liquidado")));
    EXPECT_EQ(lancamentos(naSicoob), QStringLiteral("1|104.00|Juros:1.00,Multa:3.00|"));
    EXPECT_EQ(lancamentos(sicoobDiferente), QStringLiteral("1|103.90|Juros:0.90,Multa:3.00|"));

    // Itaú's slips printed and never sent: the bank knows each by its number alone
    const int naoEnviada = emitir(idConta, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
    const int naoEnviadaMenor = emitir(idConta, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
    const auto semRemessa = [&](int id, const Pago &p, int sequencia) {
        boleto(id);
        const QString nn =
            valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
        EXPECT_EQ(nn.size(), 14) << nn.toStdString(); // "109/00000012-3"
        const QByteArray numero = nn.mid(4, 8).toLatin1();
        return QByteArray(LinhaFixa(400)
                              .em(1, "1")
                              .em(2, "02")
                              .em(18, "005700123457")
                              .em(83, "109")
                              .em(86, numero)
                              .em(94, nn.right(1).toLatin1())
                              .em(108, "I")
                              .em(109, "06")
                              .em(111, p.dia.toString(QStringLiteral("ddMMyy")).toLatin1())
                              .em(127, numero)
                              .em(147, Vencimento.toString(QStringLiteral("ddMMyy")).toLatin1())
                              .valor(153, 13, 10000)
                              .em(166, "341")
                              .valor(176, 13, 0)
                              .valor(254, 13, p.valor.toCents())
                              .valor(267, 13, p.juros.toCents())
                              .em(296, p.dia.addDays(1).toString(QStringLiteral("ddMMyy")).toLatin1())
                              .em(395, QByteArray::number(sequencia).rightJustified(6, '0')));
    };
    EXPECT_EQ(retorno(QStringLiteral("itau.ret"), {cabecalho341(), semRemessa(naoEnviada, pago("104,00"), 2),
                                                   semRemessa(naoEnviadaMenor, pago("100,90"), 3), Cnab400::fim()}),
              QStringList(2, QStringLiteral("Liquidado")));
    EXPECT_EQ(lancamentos(naoEnviada), QStringLiteral("1|104.00|Juros:1.00,Multa:3.00|"));
    EXPECT_EQ(lancamentos(naoEnviadaMenor), QStringLiteral("1|100.90|Multa:0.90|"));
}

} // namespace
