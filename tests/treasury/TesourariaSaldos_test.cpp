#include "KxUteisConversoes.h"
#include "support/TesourariaFixture.h"

#include <algorithm>

namespace {

// Account A (opening 1.000,00) and B (500,00) with, on A: an income of 300,00
// settled on 10/03, expenses of 120,00 (due 20/03) and 50,00 (due 10/04) open, a
// monthly template of -30,00 on the 5th from February whose February occurrence
// is stored and settled on 06/02, a charge of 200,00 received on 12/03, one of
// 80,00 due on 25/03, a cancelled one; and a transfer of 100,00 from A to B on 15/03.
class SaldosTest : public TesourariaFixture
{
protected:
    void SetUp() override
    {
        TesourariaFixture::SetUp();
        a = contaAberta(QStringLiteral("1000"));
        b = contaAberta(QStringLiteral("500"));
        const int receita = lancamento(a, {{QStringLiteral("VL_VALOR_MOV"), QStringLiteral("300,00")},
                                           {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("05/03/2024")},
                                           {QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Consultoria")}});
        ASSERT_EQ(lista(liquidar(receita, QStringLiteral("300,00"), a, QStringLiteral("10/03/2024"),
                                 QStringLiteral("05/03/2024"))),
                  "id_retorno=-1|alerta=");
        lancamento(a, {{QStringLiteral("VL_VALOR_MOV"), QStringLiteral("-120,00")},
                       {QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Energia")}});
        lancamento(a, {{QStringLiteral("VL_VALOR_MOV"), QStringLiteral("-50,00")},
                       {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("10/04/2024")}});
        modelo = lancamento(a, {{QStringLiteral("VL_VALOR_MOV"), QStringLiteral("-30,00")},
                                {QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Internet")},
                                {QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                                {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                                {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("05/02/2024")},
                                {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("01/02/2024")}});
        const int fevereiro = guardarELiquidar(modelo, QStringLiteral("05/02/2024"), QStringLiteral("06/02/2024"));
        ASSERT_GT(fevereiro, modelo);

        cliente = sacado(QStringLiteral("Fulano"));
        cobranca(cliente, a, 1, QStringLiteral("2024-03-08"), QStringLiteral("200"),
                 {QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-12'")});
        cobranca(cliente, a, 0, QStringLiteral("2024-03-25"), QStringLiteral("80"));
        cobranca(cliente, a, 2, QStringLiteral("2024-03-20"), QStringLiteral("999"));

        TTesourariaClass t;
        TKxParams p = t.registrarTransferenciaGp(&usuario);
        p.SetParam(QStringLiteral("VL_VALOR_TRANS"), QStringLiteral("100.00"));
        p.SetParam(QStringLiteral("ID_CONTABANCOORIGEM_CB"), QString::number(a));
        p.SetParam(QStringLiteral("ID_CONTABANCODESTINO_CB"), QString::number(b));
        p.SetParam(QStringLiteral("DT_DATA_TRANS"), QStringLiteral("15/03/2024"));
        p.SetParam(QStringLiteral("ST_OBSERVACAO_TRANS"), QStringLiteral("Reforço de caixa"));
        ASSERT_EQ(lista(t.registrarTransferencia(p)), "id_retorno=-1|alerta=");
    }

    // Stores the occurrence of that date and settles it; its id.
    int guardarELiquidar(int idModelo, const QString &ocorrencia, const QString &liquidacao)
    {
        TTesourariaClass t;
        EXPECT_EQ(lista(materializar(idModelo, ocorrencia, liquidacao, {}, {}, &t)), "id_retorno=-1|alerta=");
        const int id = t.AsInteger(QStringLiteral("ID_CONTABANCO_MOV"));
        EXPECT_EQ(lista(liquidar(id, QStringLiteral("-30,00"), a, liquidacao, ocorrencia)), "id_retorno=-1|alerta=");
        return id;
    }

    QString saldo(int conta, const QString &status, const QString &data = QStringLiteral("31/03/2024"))
    {
        TTesourariaClass t;
        TKxParams p = t.saldoGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), status);
        p.SetParam(QStringLiteral("DT_SALDO"), data);
        const QStringList r = t.saldo(p);
        EXPECT_EQ(r.mid(0, 2), QStringList({QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")})) << lista(r);
        return resultado(r, QStringLiteral("SALDO"));
    }

    // "date history value balance" per row of the cash book.
    QStringList caixa(int conta, const QString &status, const QString &saldoAnterior = QStringLiteral("1000,00"),
                      const QString &inicio = QStringLiteral("01/03/2024"), const QString &fim = QStringLiteral("31/03/2024"),
                      const QList<QPair<QString, QString>> &extras = {})
    {
        TTesourariaClass t;
        TKxParams p = t.movimentoCaixaGp(&usuario);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), status);
        p.SetParam(QStringLiteral("DT_INICIO"), inicio);
        p.SetParam(QStringLiteral("DT_FIM"), fim);
        p.SetParam(QStringLiteral("SALDO_ANTERIOR"), saldoAnterior);
        for (const auto &e : extras)
            p.SetParam(e.first, e.second);
        const QStringList r = t.movimentoCaixa(p);
        if (r.value(0) != QLatin1String("id_retorno=-1"))
            return r;
        QStringList linhasCaixa;
        for (; !t.Eof(); t.Next())
            linhasCaixa << t.AsString(QStringLiteral("DT_LIQUIDACAO_MOV")) + QLatin1Char(' ')
                               + t.AsString(QStringLiteral("ST_HISTORICO_MOV")) + QLatin1Char(' ')
                               + KxUteis::CurrencyToText(t.AsCurrency(QStringLiteral("TotalApro"))) + QLatin1Char(' ')
                               + KxUteis::CurrencyToText(t.AsCurrency(QStringLiteral("SALDO")));
        return linhasCaixa;
    }

    int a = 0, b = 0, modelo = 0, cliente = 0;
};

TEST_F(SaldosTest, BalancesAddOpeningEntriesChargesTransfersAndOccurrences)
{
    struct Caso
    {
        const char *nome;
        bool contaA, contaB;
        const char *status, *esperado;
    };
    const Caso casos[] = {
        // 1000 + 300 - 120 - 30 (February, stored) + 200 + 80 - 100 - 30 (March, computed)
        {"A, everything", true, false, "0", "1.300,00"},
        // 1000 + 300 - 30 + 200 - 100: no templates
        {"A, settled only", true, false, "1", "1.370,00"},
        // 1000 - 120 + 80 - 100 - 30
        {"A, open only", true, false, "2", "830,00"},
        {"B, everything", false, true, "0", "600,00"},
        // 1500 + 150 + 280 - 30, no transfers
        {"all accounts", false, false, "0", "1.900,00"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(saldo(c.contaA ? a : (c.contaB ? b : 0), QLatin1String(c.status)), QLatin1String(c.esperado)) << c.nome;
    // Before anything moved only the opening balance counts.
    EXPECT_EQ(saldo(a, QStringLiteral("0"), QStringLiteral("31/01/2024")), QStringLiteral("1.000,00"));

    TTesourariaClass t;
    TKxParams p = t.saldoGp(&usuario);
    p.SetParam(QStringLiteral("DT_SALDO"), QStringLiteral("32/01/2024"));
    EXPECT_EQ(lista(t.saldo(p)), "id_erro=5|msg_erro=Impossível carregar o saldo.");
    usuario.setRight(65, false);
    EXPECT_EQ(lista(t.saldo(p)), "id_erro=1|msg_erro=Acesso negado.");
}

TEST_F(SaldosTest, TheCashBookMergesEverythingInDateOrderWithARunningBalance)
{
    EXPECT_EQ(caixa(a, QStringLiteral("0")),
              QStringList({QStringLiteral("05/03/2024 Internet -30,00 970,00"),
                           QStringLiteral("10/03/2024 Consultoria 300,00 1.270,00"),
                           QStringLiteral("12/03/2024 1 cobrança(s) recebida(s) 200,00 1.470,00"),
                           QStringLiteral("15/03/2024 Reforço de caixa -100,00 1.370,00"),
                           QStringLiteral("20/03/2024 Energia -120,00 1.250,00"),
                           QStringLiteral("25/03/2024 1 cobrança(s) a receber 80,00 1.330,00")}));
    EXPECT_EQ(caixa(b, QStringLiteral("0"), QStringLiteral("500")),
              QStringList(QStringLiteral("15/03/2024 Reforço de caixa 100,00 600,00")));
    EXPECT_EQ(caixa(a, QStringLiteral("2"), QStringLiteral("0")),
              QStringList({QStringLiteral("05/03/2024 Internet -30,00 -30,00"),
                           QStringLiteral("20/03/2024 Energia -120,00 -150,00"),
                           QStringLiteral("25/03/2024 1 cobrança(s) a receber 80,00 -70,00")}));
    EXPECT_EQ(caixa(a, QStringLiteral("1"), QStringLiteral("0")),
              QStringList({QStringLiteral("10/03/2024 Consultoria 300,00 300,00"),
                           QStringLiteral("12/03/2024 1 cobrança(s) recebida(s) 200,00 500,00"),
                           QStringLiteral("15/03/2024 Reforço de caixa -100,00 400,00")}));
    // All accounts: no transfers.
    EXPECT_EQ(caixa(0, QStringLiteral("0")).size(), 5);
    // Incomes only: the transfer leaves A, so it is not one.
    EXPECT_EQ(caixa(a, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"),
                    {{QStringLiteral("TIPO"), QStringLiteral("1")}}),
              QStringList({QStringLiteral("10/03/2024 Consultoria 300,00 300,00"),
                           QStringLiteral("12/03/2024 1 cobrança(s) recebida(s) 200,00 500,00"),
                           QStringLiteral("25/03/2024 1 cobrança(s) a receber 80,00 580,00")}));
    // Occurrences only of templates with a settlement date; a payee leaves charges out.
    EXPECT_EQ(caixa(a, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"),
                    {{QStringLiteral("APENAS_LIQUIDADOS"), QStringLiteral("1")}})
                  .first(),
              QStringLiteral("10/03/2024 Consultoria 300,00 300,00"));
    EXPECT_EQ(caixa(a, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"),
                    {{QStringLiteral("CODFORNECEDOR"), QStringLiteral("9")}}),
              QStringList(QStringLiteral("15/03/2024 Reforço de caixa -100,00 -100,00")));
    EXPECT_EQ(lista(caixa(a, QStringLiteral("7"))), "id_erro=2|msg_erro=Impossível carregar o caixa.");
}

TEST_F(SaldosTest, AnOccurrenceSettledNextMonthIsCountedOnceInItsOwnPlace)
{
    // The March occurrence, stored and settled on 05/04.
    guardarELiquidar(modelo, QStringLiteral("05/03/2024"), QStringLiteral("05/04/2024"));
    EXPECT_EQ(caixa(a, QStringLiteral("0")),
              QStringList({QStringLiteral("10/03/2024 Consultoria 300,00 1.300,00"),
                           QStringLiteral("12/03/2024 1 cobrança(s) recebida(s) 200,00 1.500,00"),
                           QStringLiteral("15/03/2024 Reforço de caixa -100,00 1.400,00"),
                           QStringLiteral("20/03/2024 Energia -120,00 1.280,00"),
                           QStringLiteral("25/03/2024 1 cobrança(s) a receber 80,00 1.360,00")}));
    const QStringList abril = caixa(a, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("01/04/2024"),
                                    QStringLiteral("30/04/2024"));
    EXPECT_EQ(abril, QStringList({QStringLiteral("05/04/2024 Internet -30,00 -30,00"),
                                  QStringLiteral("05/04/2024 Internet -30,00 -60,00"),
                                  QStringLiteral("10/04/2024 Aluguel -50,00 -110,00")}));
    // The balance at the end of March no longer counts March's occurrence.
    EXPECT_EQ(saldo(a, QStringLiteral("0")), QStringLiteral("1.330,00"));
}

TEST_F(SaldosTest, ChargesOfOneDayAreOneRowUnlessDetailed)
{
    for (int i = 0; i < 2; ++i)
        cobranca(cliente, a, 1, QStringLiteral("2024-03-08"), QStringLiteral("10"),
                 {QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-12'")});
    const QStringList juntos = caixa(a, QStringLiteral("1"), QStringLiteral("0"));
    EXPECT_TRUE(juntos.contains(QStringLiteral("12/03/2024 3 cobrança(s) recebida(s) 220,00 520,00"))) << lista(juntos);

    TTesourariaClass t;
    TKxParams p = t.movimentoCaixaGp(&usuario);
    for (const auto &[nome, v] : {std::pair{"ID_CONTA_CB", QString::number(a)}, std::pair{"FL_STATUS_MOV", QStringLiteral("1")},
                                  std::pair{"DT_INICIO", QStringLiteral("12/03/2024")},
                                  std::pair{"DT_FIM", QStringLiteral("12/03/2024")},
                                  std::pair{"DETALHADO", QStringLiteral("Sim")}})
        p.SetParam(QLatin1String(nome), v);
    ASSERT_EQ(lista(t.movimentoCaixa(p)), "id_retorno=-1|alerta=");
    QStringList porCobranca;
    for (; !t.Eof(); t.Next())
        porCobranca << t.AsString(QStringLiteral("ST_HISTORICO_MOV")) + QLatin1Char(':')
                           + (t.AsInteger(QStringLiteral("ID")) > 0 ? QStringLiteral("id") : QStringLiteral("0"));
    EXPECT_EQ(porCobranca, QStringList(3, QStringLiteral("1 cobrança(s) recebida(s):id")));
}

TEST_F(SaldosTest, AnAccountWithoutOpeningDateHasNoCashBook)
{
    const int semData = conta();
    lancamento(semData, {{QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("01/03/2024")}});
    EXPECT_EQ(lista(caixa(semData, QStringLiteral("0"))),
              "id_erro=4|msg_erro=A data inicial da movimentação da conta bancária não foi informada.");
    usuario.setRight(65, false);
    EXPECT_EQ(lista(caixa(a, QStringLiteral("0"))), "id_erro=1|msg_erro=Acesso negado.");
}

} // namespace
