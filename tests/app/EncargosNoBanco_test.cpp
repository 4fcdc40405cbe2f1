// A slip the bank holds costs, late, what its remittance registered: the days late
// times the interest a day the entry sent. The writers of these layouts send no
// fine: the fine stays the charge's own or the company's, computed as for any
// charge, owed on top of what the bank asks. The settlement dialog offers both, the
// slip prints both, and a payment of what the bank asked read from the bank's
// return settles the interest as the bank computed it; the fine it did not ask is a
// short payment left for the customer's next charge, trusting the bank's figures or
// not. A neighbour the bank does not hold keeps the company's computation. Charges issued
// by the program, sent through the remittance window, confirmed and paid through
// the return window; the files written and read at the positions of the banks'
// layouts.

#include "support/EncargosNoBanco.h"

namespace {

using namespace EncargosNoBancoTeste;

// One charge of the table: amount, its own monthly interest rate, days paid late,
// and the interest a day the bank holds (the remittance's field, in cents).
struct Caso
{
    const char *valor;
    const char *taxaJuros;
    int diasAtraso;
    qint64 jurosDiaCentavos;
};

// The sums the bank asks: 100,00 at 1 % a month is 0,0333 a day, 0,03 in the file,
// 0,90 for 30 days (not 1,00); 250,00 at 2 % is 0,1667, 0,17 in the file, 3,40 for 20
// days (not 3,33).
const Caso Casos[] = {
    {"100,00", "1", 30, 3},
    {"250,00", "2", 20, 17},
    {"1234,56", "1,5", 7, 62},
    {"80,00", "3", 45, 8},
    // a fraction of a percent is the charge's own rate, not the company's
    {"100,00", "0,5", 30, 2},
    // and zero is waived: the bank is sent none
    {"100,00", "0", 30, 0},
};

// Itaú CNAB 400: the interest a day at 161-173 of the detail. The charges waive
// their fine: what the bank asks is all they owe.
TEST_F(EncargosNoBanco, ItauLatePaymentOfWhatTheBankAsksLeavesNoDifference)
{
    QList<int> ids;
    for (const Caso &c : Casos)
        ids << emitir(idConta, QString::fromLatin1(c.valor), QString::fromLatin1(c.taxaJuros), QStringLiteral("0"));
    // the neighbour the bank never gets: the company's computation
    const int naoEnviada = emitir(idConta, QStringLiteral("100,00"), QString());
    const QList<QByteArray> enviada = remessa(idConta, ids);

    // the company's rates change after the remittance: the bank keeps what it got
    exec(QStringLiteral("UPDATE EMPRESA SET VL_TXJUROS_EMP=5, VL_TXMULTA_EMP=10"));

    QList<QByteArray> retornoLinhas{cabecalho341()};
    QList<Currency> pagos;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Caso &c = Casos[i];
        const int id = ids.at(i);
        const QByteArray detalhe = detalheDe(enviada, id);
        const qint64 noArquivo = trecho(detalhe, 161, 13).toLongLong();
        EXPECT_EQ(noArquivo, c.jurosDiaCentavos) << c.valor;

        const Currency face = KxUteis::ToCurrency(QString::fromLatin1(c.valor));
        const Currency juros = Currency::fromCents(noArquivo * c.diasAtraso);
        const Currency pedido = face + juros;
        pagos << pedido;
        const QDate pagamento = Vencimento.addDays(c.diasAtraso);
        // what the dialog offers is what the bank asks, and the slip prints the day's sum
        EXPECT_EQ(oferecido(id, pagamento),
                  KxUteis::CurrencyToText(juros) + QStringLiteral("/0,00/") + KxUteis::CurrencyToText(pedido))
            << c.valor;
        const QString texto = boleto(id);
        // a waived interest prints none
        EXPECT_EQ(texto.contains(QStringLiteral("Juros= R$ %1/dia.").arg(centavos(noArquivo))), noArquivo > 0)
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Multa(")) || texto.contains(QStringLiteral("Multa="))) << texto.toStdString();

        // Itaú's payment: occurrence 06
        retornoLinhas << resposta341(detalhe, "06", Pago{pagamento, pedido, juros}, int(i) + 2);
    }
    retornoLinhas << Cnab400::fim();

    const QStringList mensagens = retorno(QStringLiteral("itau.ret"), retornoLinhas);
    EXPECT_EQ(mensagens, QStringList(ids.size(), QStringLiteral("Liquidado")));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Currency juros = Currency::fromCents(Casos[i].jurosDiaCentavos * Casos[i].diasAtraso);
        EXPECT_EQ(liquidacao(ids.at(i)), QStringLiteral("1|%1|%2|0.00|0")
                                             .arg(pagos.at(i).toDecimalText(2), juros.toDecimalText(2)))
            << Casos[i].valor;
    }

    // Unsent, 30 days late: the company's 5 % a month pro rata, 5,00, and its 10 % fine;
    // its slip prints the company's rates, not a sum the bank holds.
    EXPECT_EQ(oferecido(naoEnviada, Vencimento.addDays(30)), QStringLiteral("5,00/10,00/115,00"));
    EXPECT_FALSE(boleto(naoEnviada).contains(QStringLiteral("Juros= R$")));
}

// Banco do Brasil CNAB 240: the interest a day at 127-141 of segment P, code "1" at
// 118; the fines waived. The neighbour's account has no remittance at all: its
// charge is never the bank's and keeps the company's computation.
TEST_F(EncargosNoBanco, BancoDoBrasil240LatePaymentOfWhatTheBankAsksLeavesNoDifference)
{
    const int conta = contaBB();
    const int semRemessa = novaConta(QStringLiteral("237"), QStringLiteral("0456-7"), QStringLiteral("54321-0"),
                                     QStringLiteral("09"), QStringLiteral("400"),
                                     QStringLiteral("ST_DESCRICAO_CB='Bradesco'"));
    QList<int> ids;
    for (const Caso &c : Casos)
        ids << emitir(conta, QString::fromLatin1(c.valor), QString::fromLatin1(c.taxaJuros), QStringLiteral("0"));
    const int vizinha = emitir(semRemessa, QStringLiteral("250,00"), QStringLiteral("2"));

    const QList<QByteArray> enviada = remessa(conta, ids);
    QList<QByteArray> detalhes;
    QList<Currency> pagos;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Caso &c = Casos[i];
        const QByteArray p = segmentoPDe(enviada, ids.at(i));
        // "1" interest a day; "0" none, as the writer sends a waived one
        EXPECT_EQ(trecho(p, 118, 1), c.jurosDiaCentavos > 0 ? "1" : "0");
        const qint64 noArquivo = trecho(p, 127, 15).toLongLong();
        EXPECT_EQ(noArquivo, c.jurosDiaCentavos) << c.valor;

        const Currency face = KxUteis::ToCurrency(QString::fromLatin1(c.valor));
        const Currency juros = Currency::fromCents(noArquivo * c.diasAtraso);
        const Currency pedido = face + juros;
        pagos << pedido;
        const QDate pagamento = Vencimento.addDays(c.diasAtraso);
        EXPECT_EQ(oferecido(ids.at(i), pagamento),
                  KxUteis::CurrencyToText(juros) + QStringLiteral("/0,00/") + KxUteis::CurrencyToText(pedido))
            << c.valor;
        EXPECT_EQ(boleto(ids.at(i)).contains(QStringLiteral("Juros= R$ %1/dia.").arg(centavos(noArquivo))),
                  noArquivo > 0);
        // the bank's settlement: movement 06
        detalhes << resposta001(p, "06", Pago{pagamento, pedido, juros});
    }
    EXPECT_EQ(retorno(QStringLiteral("bb.ret"), retorno001(detalhes)),
              QStringList(ids.size(), QStringLiteral("Liquidado")));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Currency juros = Currency::fromCents(Casos[i].jurosDiaCentavos * Casos[i].diasAtraso);
        EXPECT_EQ(liquidacao(ids.at(i)), QStringLiteral("1|%1|%2|0.00|0")
                                             .arg(pagos.at(i).toDecimalText(2), juros.toDecimalText(2)))
            << Casos[i].valor;
    }

    // 250,00 at its own 2 % pro rata, 20 days: 3,33 once rounded, and the company's 2 % fine.
    EXPECT_EQ(oferecido(vizinha, Vencimento.addDays(20)), QStringLiteral("3,33/5,00/258,33"));
}

// Itaú's 400 and Banco do Brasil's 240 entries carry the interest a day and no
// fine: a held slip 30 days late owes the bank's 0,90 and the fine of the company
// (2 %) or of the charge (3 %), computed as for any charge. The dialog offers both
// and the slip prints both; the bank's payment of what it asks (100,90) is short by
// the fine: a short payment left for the next charge under "nunca" and under
// "sempre" alike (the 0,90 it asked is its interest). An unsent neighbour keeps the
// company's computation; so does a slip at Sicoob, whose entry sends the rates.
TEST_F(EncargosNoBanco, AHeldSlipOwesTheFineItsEntryDidNotRegister)
{
    struct Caso
    {
        const char *taxaMulta;
        const char *confiar;
        const char *oferecido;
        const char *linhaDoBoleto; // as pdftotext reads the slip
        // "status|total|interest|fine|difference lines"
        const char *liquidacao;
    };
    const Caso casos[] = {
        {"", "nunca", "0,90/2,00/102,90", "Multa= R$ 2,00. Juros= R$ 0,03/dia.", "1|100.90|0.90|2.00|2"},
        {"3", "nunca", "0,90/3,00/103,90", "Multa= R$ 3,00. Juros= R$ 0,03/dia.", "1|100.90|0.90|3.00|2"},
        {"", "sempre", "0,90/2,00/102,90", "Multa= R$ 2,00. Juros= R$ 0,03/dia.", "1|100.90|0.90|2.00|2"},
        {"3", "sempre", "0,90/3,00/103,90", "Multa= R$ 3,00. Juros= R$ 0,03/dia.", "1|100.90|0.90|3.00|2"},
    };
    const QDate pagamento = Vencimento.addDays(30);
    const Currency face = KxUteis::ToCurrency(QStringLiteral("100,00"));
    const Pago pedido{pagamento, KxUteis::ToCurrency(QStringLiteral("100,90")), KxUteis::ToCurrency(QStringLiteral("0,90"))};

    for (const bool bb : {false, true}) {
        SCOPED_TRACE(bb ? "001 240" : "341 400");
        const int conta = bb ? contaBB() : idConta;
        QList<int> ids;
        for (const Caso &c : casos)
            ids << emitir(conta, QStringLiteral("100,00"), QString(), QLatin1String(c.taxaMulta));
        const int naoEnviada = emitir(conta, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
        // the bank confirms every entry
        const QList<QByteArray> enviada = detidas(bb, conta, ids);
        ASSERT_FALSE(HasFailure());

        for (qsizetype i = 0; i < ids.size(); ++i) {
            // the charge keeps the interest its entry sent, and no fine
            EXPECT_EQ(valor(QStringLiteral("SELECT CAST(VL_JUROSBANCO_RECB AS VARCHAR(20)) || '/' || "
                                           "COALESCE(CAST(VL_MULTABANCO_RECB AS VARCHAR(20)), '-') FROM RECEBIMENTO "
                                           "WHERE ID_RECEBIMENTO_RECB=%1")
                                .arg(ids.at(i))),
                      QStringLiteral("0.0300/-"));
            EXPECT_EQ(oferecido(ids.at(i), pagamento), QLatin1String(casos[i].oferecido)) << i;
            const QString texto = boleto(ids.at(i));
            EXPECT_TRUE(texto.contains(QLatin1String(casos[i].linhaDoBoleto))) << texto.toStdString();
        }
        // unsent: its own 3 % fine and the company's 1 % a month pro rata
        EXPECT_EQ(oferecido(naoEnviada, pagamento), QStringLiteral("1,00/3,00/104,00"));

        // the bank pays what it asks, read once under each setting
        for (const char *confiar : {"nunca", "sempre"}) {
            configurar(QStringLiteral("retorno.confiarbanco"), QLatin1String(confiar));
            QList<QByteArray> pagamentos;
            QStringList linhas;
            for (qsizetype i = 0; i < ids.size(); ++i)
                if (qstrcmp(casos[i].confiar, confiar) == 0) {
                    pagamentos << respostaDoBanco(bb, enviada, ids.at(i), "06", pedido, int(pagamentos.size()) + 2);
                    // the row says what now waits for the customer
                    linhas << QStringLiteral("Liquidado; fica para a próxima cobrança do cliente: multa não cobrada "
                                             "pelo banco de %1")
                                  .arg(QString::fromUtf8(casos[i].oferecido).section(QLatin1Char('/'), 1, 1));
                }
            EXPECT_EQ(retorno(QStringLiteral("pagos%1%2.ret").arg(bb).arg(QLatin1String(confiar)),
                              arquivoDoBanco(bb, pagamentos)),
                      linhas);
        }
        for (qsizetype i = 0; i < ids.size(); ++i)
            EXPECT_EQ(liquidacao(ids.at(i)), QLatin1String(casos[i].liquidacao)) << i;
    }

    // Sicoob's entry sends the rates: the bank computes as the program does
    const int sicoob = novaConta(QStringLiteral("756"), QStringLiteral("3069-1"), QStringLiteral("12345-6"),
                                 QStringLiteral("1"), QStringLiteral("400"),
                                 QStringLiteral("ST_DESCRICAO_CB='Sicoob', ST_CODIGOACENTE_CB='1234567-8', "
                                                "ST_CAMPOEXTRA_CB='01'"));
    const int naSicoob = emitir(sicoob, QStringLiteral("100,00"), QString(), QStringLiteral("3"));
    remessa(sicoob, {naSicoob});
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB || '/' || COALESCE(CAST(VL_JUROSBANCO_RECB AS "
                                   "VARCHAR(20)), '-') FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(naSicoob)),
              QStringLiteral("2/-"));
    EXPECT_EQ(oferecido(naSicoob, pagamento), QStringLiteral("1,00/3,00/104,00"));
}

// An agreement made 30 days after the due date folds a held slip with the bank's
// interest and the company's fine.
TEST_F(EncargosNoBanco, AnAgreementFoldsAHeldSlipWithItsFine)
{
    const int beltrano = sacado(QStringLiteral("Beltrano"));
    const int id = emitir(idConta, QStringLiteral("100,00"), QString(), QString(), beltrano);
    const QList<QByteArray> enviada = remessa(idConta, {id});
    ASSERT_EQ(retorno(QStringLiteral("entrada.ret"), {cabecalho341(), resposta341(detalheDe(enviada, id), "02"),
                                                      Cnab400::fim()}),
              QStringList{QStringLiteral("Sucesso")});
    Clock::fix(QDateTime(Vencimento.addDays(30), QTime(10, 0)));
    TFormNovoAcordo acordo(nullptr, usuarioGlobal);
    acordo.idSacado = QString::number(beltrano);
    acordo.carregarCobrancasAcordo();
    acordo.CheckBox1->setChecked(true);
    acordo.Button2->click();
    acordo.btProximo->click();
    EXPECT_EQ(KxUteis::CurrencyToText(acordo.totalAcordo), QStringLiteral("102,90"));
}

// A new due date the bank has not confirmed: the bank counts the days late from the
// date it still holds, and so do the dialog and the return. Confirmed, the new date
// counts.
TEST_F(EncargosNoBanco, APostponedSlipIsLateFromTheDateTheBankStillHolds)
{
    const int adiada = emitir(idConta, QStringLiteral("100,00"), QStringLiteral("1"));
    const QList<QByteArray> entrada = remessa(idConta, {adiada});
    ASSERT_EQ(retorno(QStringLiteral("entrada.ret"), {cabecalho341(), resposta341(detalheDe(entrada, adiada), "02"),
                                                      Cnab400::fim()}),
              QStringList{QStringLiteral("Sucesso")});

    carregarTodas();
    marcar({adiada});
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Vencimento.addDays(20));
    acionar(QStringLiteral("Alterardatadevencimentodascobranas1Click"));
    ScriptedDialogs::current().reset();
    ASSERT_EQ(valor(QStringLiteral("SELECT CAST(DT_VENCIMENTO_RECB AS VARCHAR(10)) || '/' || "
                                   "CAST(DT_VENCIMENTOBANCO_RECB AS VARCHAR(10)) FROM RECEBIMENTO WHERE "
                                   "ID_RECEBIMENTO_RECB=%1")
                        .arg(adiada)),
              QStringLiteral("2024-04-30/2024-04-10"));

    // paid 10 days after the bank's date, before the program's new one: 10 x 0,03,
    // and the company's fine the entry did not carry
    EXPECT_EQ(oferecido(adiada, Vencimento.addDays(10)), QStringLiteral("0,30/2,00/102,30"));
    // the same day the bank confirms the new date: nothing late
    const QList<QByteArray> instrucao = remessa(idConta, {});
    ASSERT_EQ(trecho(detalheDe(instrucao, adiada), 109, 2), "06");
    ASSERT_EQ(retorno(QStringLiteral("vencimento.ret"), {cabecalho341(), resposta341(detalheDe(instrucao, adiada), "14"),
                                                         Cnab400::fim()}),
              QStringList{QStringLiteral("Vencimento alterado no banco.")});
    EXPECT_EQ(oferecido(adiada, Vencimento.addDays(10)), QStringLiteral("0,00/0,00/100,00"));
}

// What a rejected entry registered is forgotten once the clerk changes the charge:
// the next slip the bank registers holds its own amounts.
TEST_F(EncargosNoBanco, WhatARejectedEntryRegisteredIsForgottenWhenTheChargeChanges)
{
    const int recusada = emitir(idConta, QStringLiteral("100,00"), QStringLiteral("1"));
    const int vizinha = emitir(idConta, QStringLiteral("100,00"), QStringLiteral("1"));
    const QList<QByteArray> entrada = remessa(idConta, {recusada, vizinha});
    retorno(QStringLiteral("recusa.ret"), {cabecalho341(), resposta341(detalheDe(entrada, recusada), "03"),
                                           Cnab400::fim()});
    const auto noBanco = [&](int id) {
        return valor(QStringLiteral("SELECT COALESCE(CAST(VL_JUROSBANCO_RECB AS VARCHAR(20)), '-') FROM RECEBIMENTO "
                                    "WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    };
    ASSERT_EQ(noBanco(recusada), QStringLiteral("0.0300"));

    // "Alterar taxa" of interest on both: the rejected one changes and forgets; the
    // held neighbour keeps its rate and what its entry registered
    carregarTodas();
    marcar({recusada, vizinha});
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(QStringLiteral("3"));
    acionar(QStringLiteral("alterarJurosDasMarcadasClick"));
    ScriptedDialogs::current().reset();
    EXPECT_EQ(noBanco(recusada), QStringLiteral("-"));
    EXPECT_EQ(noBanco(vizinha), QStringLiteral("0.0300"));
    // not held: the charge's own new rate, 3 % a month pro rata, 30 days
    EXPECT_EQ(oferecido(recusada, Vencimento.addDays(30)), QStringLiteral("3,00/2,00/105,00"));
}

} // namespace
