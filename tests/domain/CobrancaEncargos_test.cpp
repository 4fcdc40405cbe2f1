#include "CobrancaEncargos.h"
#include "KxUteisConversoes.h"
#include "SituacaoBanco.h"
#include "support/CobrancaFixture.h"

#include <gtest/gtest.h>

namespace {

QDateTime dia(int d, int m, int a)
{
    return QDateTime(QDate(a, m, d), QTime(0, 0));
}

Currency dinheiro(const char *texto)
{
    return KxUteis::ToCurrency(QString::fromLatin1(texto));
}

// The company of the worked example: 2 % fine, 1 % interest a month, fees 10.
ParametrosEncargos exemplo()
{
    ParametrosEncargos p;
    p.valor = dinheiro("100,00");
    p.vencimento = dia(10, 1, 2024);
    p.taxaMultaEmpresa = dinheiro("2");
    p.taxaJurosEmpresa = dinheiro("1");
    p.taxaHonorario = QStringLiteral("10");
    return p;
}

QString textos(const EncargosCobranca &e)
{
    return e.linhas().join(QLatin1Char(';'));
}

TEST(EncargosCobranca, WorkedExampleByMonthsAndProRata)
{
    ParametrosEncargos p = exemplo();
    EXPECT_EQ(textos(EncargosCobranca::calcular(p, dia(25, 3, 2024))),
              QStringLiteral("Juros=2,00;Multa=2,00;Atualizacao=0,00;Desconto=0,00;Honorarios=10,40"));
    p.proRataDia = 1;
    EXPECT_EQ(EncargosCobranca::calcular(p, dia(25, 3, 2024)).juros, dinheiro("2,50"));
}

TEST(EncargosCobranca, InterestCountsWholeAverageMonthsUnlessProRata)
{
    struct Caso
    {
        int diasAtraso;
        int proRata;
        const char *juros;
    };
    const Caso casos[] = {
        {0, 0, "0"},   {30, 0, "0"}, {31, 0, "1"}, {61, 0, "2"},
        {1, 1, "0,0333"}, {30, 1, "1"}, {31, 1, "1,0333"},
    };
    for (const Caso &c : casos) {
        ParametrosEncargos p = exemplo();
        p.proRataDia = c.proRata;
        const EncargosCobranca e =
            EncargosCobranca::calcular(p, p.vencimento.addDays(c.diasAtraso));
        EXPECT_EQ(e.juros, dinheiro(c.juros)) << c.diasAtraso << " dias, pro rata " << c.proRata;
    }
}

TEST(EncargosCobranca, NothingIsDueOnTheDueDateButTheDiscount)
{
    ParametrosEncargos p = exemplo();
    p.taxaDesconto = dinheiro("5");
    const EncargosCobranca e = EncargosCobranca::calcular(p, p.vencimento);
    EXPECT_TRUE(e.juros.isZero() && e.multa.isZero() && e.honorarios.isZero() && e.atualizacao.isZero());
    EXPECT_EQ(e.desconto, dinheiro("5"));
    p.descontoValorFixo = 1;
    p.taxaDesconto = dinheiro("7,5");
    EXPECT_EQ(EncargosCobranca::calcular(p, p.vencimento).desconto, dinheiro("7,5"));
}

TEST(EncargosCobranca, DiscountHoldsUntilItsLastDay)
{
    ParametrosEncargos p = exemplo();
    p.vencimento = dia(10, 3, 2024);
    p.taxaDesconto = dinheiro("5");
    p.descontoAteDia = 5;
    EXPECT_EQ(EncargosCobranca::calcular(p, dia(15, 3, 2024)).desconto, dinheiro("5"));
    EXPECT_TRUE(EncargosCobranca::calcular(p, dia(16, 3, 2024)).desconto.isZero());
    // Still discounted while late: the fine is there as well.
    EXPECT_EQ(EncargosCobranca::calcular(p, dia(15, 3, 2024)).multa, dinheiro("2"));
}

TEST(EncargosCobranca, ChargeRatesReplaceTheCompanysOnlyWhenGiven)
{
    ParametrosEncargos p = exemplo();
    p.taxaMultaCobranca = QStringLiteral("0");
    EXPECT_TRUE(EncargosCobranca::calcular(p, dia(25, 3, 2024)).multa.isZero());
    p.taxaMultaCobranca = QStringLiteral("10");
    p.taxaJurosCobranca = QStringLiteral("3");
    const EncargosCobranca e = EncargosCobranca::calcular(p, dia(25, 3, 2024));
    EXPECT_EQ(e.multa, dinheiro("10"));
    EXPECT_EQ(e.juros, dinheiro("6"));
}

TEST(EncargosCobranca, FineTakesTheInterestOnlyPastTheDefaultPeriod)
{
    ParametrosEncargos p = exemplo();
    p.proRataDia = 1;
    p.multaSobreJuros = 1;
    p.diasInadimplente = QStringLiteral("30");
    // 30 days: interest 1,00 stays out of the fine base.
    EXPECT_EQ(EncargosCobranca::calcular(p, p.vencimento.addDays(30)).multa, dinheiro("2"));
    // 31 days: fine on 101,0333.
    EXPECT_EQ(EncargosCobranca::calcular(p, p.vencimento.addDays(31)).multa, dinheiro("2,0207"));
}

TEST(EncargosCobranca, CorrectionFeedsTheBasesItIsAskedTo)
{
    ParametrosEncargos p = exemplo();
    p.correcao = dinheiro("10");
    // The company does not process correction.
    EncargosCobranca e = EncargosCobranca::calcular(p, dia(25, 3, 2024));
    EXPECT_TRUE(e.atualizacao.isZero());

    p.atualizacaoMonetaria = 1;
    e = EncargosCobranca::calcular(p, dia(25, 3, 2024));
    EXPECT_EQ(e.atualizacao, dinheiro("10"));
    EXPECT_EQ(e.juros, dinheiro("2"));
    EXPECT_EQ(e.multa, dinheiro("2"));
    EXPECT_EQ(e.honorarios, dinheiro("11,4")); // 10 % of 100 + 2 + 2 + 10

    p.jurosSobreCorrigido = 1;
    p.multaSobreCorrigido = 1;
    e = EncargosCobranca::calcular(p, dia(25, 3, 2024));
    EXPECT_EQ(e.juros, dinheiro("2,2"));
    EXPECT_EQ(e.multa, dinheiro("2,2"));

    // Not yet past the company's waiting days.
    p.diasParaAtualizar = 75;
    EXPECT_TRUE(EncargosCobranca::calcular(p, dia(25, 3, 2024)).atualizacao.isZero());
    p.diasParaAtualizar = 74;
    EXPECT_EQ(EncargosCobranca::calcular(p, dia(25, 3, 2024)).atualizacao, dinheiro("10"));
}

TEST(EncargosCobranca, NoFeesWithoutARate)
{
    ParametrosEncargos p = exemplo();
    p.taxaHonorario.clear();
    EXPECT_TRUE(EncargosCobranca::calcular(p, dia(25, 3, 2024)).honorarios.isZero());
}

// The statement against a real company database.
class EncargosBanco : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        banco.exec(QStringLiteral("UPDATE EMPRESA SET VL_TXMULTA_EMP = 2, VL_TXJUROS_EMP = 1, FL_PRORATADIA_EMP = 0, "
                                  "NM_TXHONORARIO_EMP = 10, VL_TXDESCONTO_EMP = 0, FL_ATUALIZACAO_MONETARIA_EMP = 1, "
                                  "FL_DIASPARAATUALIZAR_EMP = 0"));
        id = cobranca(sacado(QStringLiteral("Fulano")), conta(), 0, QStringLiteral("01/10/2024"),
                      QStringLiteral("100.00"));
    }

    QStringList encargos(const QDateTime &referencia)
    {
        TCobranca c;
        return c.calcularEncargos(id, referencia);
    }

    int id = 0;
};

TEST_F(EncargosBanco, WorkedExampleThroughTheStatement)
{
    EXPECT_EQ(encargos(dia(25, 3, 2024)),
              (QStringList{"Juros=2,00", "Multa=2,00", "Atualizacao=0,00", "Desconto=0,00",
                           "Honorarios=10,40"}));
    banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_PRORATADIA_EMP = 1"));
    EXPECT_EQ(encargos(dia(25, 3, 2024)).first(), QStringLiteral("Juros=2,50"));
    TCobranca c;
    EXPECT_TRUE(c.calcularEncargos(id + 1000, dia(25, 3, 2024)).isEmpty());
    ASSERT_TRUE(c.lerProRataDia());
    EXPECT_EQ(c.AsInteger(QStringLiteral("FL_PRORATADIA_EMP")), 1);
}

TEST_F(EncargosBanco, CorrectionUsesTheIndexWithItsFourDecimals)
{
    TCobranca c;
    // 1,0000 -> 1,0234: 2,34 on 100,00. Two decimals would have read 1,02 -> 2,00.
    ASSERT_TRUE(c.gravarIndiceCorrecao(1, 1, QStringLiteral("1,0000"), 2024));
    ASSERT_TRUE(c.gravarIndiceCorrecao(1, 3, QStringLiteral("1,0234"), 2024));
    const QStringList linhas = encargos(dia(25, 3, 2024));
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_EQ(linhas.at(2), QStringLiteral("Atualizacao=2,34"));
    EXPECT_EQ(linhas.at(4), QStringLiteral("Honorarios=10,63")); // 10 % of 106,34
    // No index row for the reference month: no correction.
    EXPECT_EQ(encargos(dia(25, 4, 2024)).at(2), QStringLiteral("Atualizacao=0,00"));

    c.listarIndicesCorrecao();
    EXPECT_EQ(c.AsString(QStringLiteral("NM_MES_ATM")) + QLatin1Char(' ') + c.AsString(QStringLiteral("NM_INDICE_ATM")),
              QStringLiteral("3 1,0234"));
    c.excluirIndicesCorrecao();
    c.listarIndicesCorrecao();
    EXPECT_TRUE(c.Eof());
    c.listarTiposIndiceCorrecao();
    EXPECT_EQ(c.AsString(QStringLiteral("ST_NOME_IAM")), QStringLiteral("TJ - SP"));
}

} // namespace

// A slip the bank holds as its entry registered it: the days late times the day's
// interest sent, whatever the rates and the pro rata say now; the fine it sent where
// it sent one, else the charge's own rate or the company's, as for any charge (an
// entry kept with a fine of 0 sent none). The same stored amounts on a slip the
// bank let go count for nothing.
TEST(EncargosCobranca, ASlipTheBankHoldsCostsWhatItsEntryRegistered)
{
    using SituacaoBanco::Estado;
    const QString juros = QStringLiteral("0,03");
    struct Caso
    {
        const char *multaRegistrada;
        const char *taxaMultaCobranca;
        const char *esperado;
    };
    // 75 days, by months and pro rata alike: 2,25 of interest; fees on the whole
    const Caso casos[] = {
        {"", "", "Juros=2,25;Multa=2,00;Atualizacao=0,00;Desconto=0,00;Honorarios=10,42"},
        {"0", "", "Juros=2,25;Multa=2,00;Atualizacao=0,00;Desconto=0,00;Honorarios=10,42"},
        {"", "3", "Juros=2,25;Multa=3,00;Atualizacao=0,00;Desconto=0,00;Honorarios=10,52"},
        {"0", "0,00", "Juros=2,25;Multa=0,00;Atualizacao=0,00;Desconto=0,00;Honorarios=10,22"},
        {"1,50", "3", "Juros=2,25;Multa=1,50;Atualizacao=0,00;Desconto=0,00;Honorarios=10,38"},
    };
    for (const Caso &c : casos) {
        ParametrosEncargos p = exemplo();
        p.taxaMultaCobranca = QLatin1String(c.taxaMultaCobranca);
        for (const Estado e : {Estado::EntradaEnviada, Estado::Registrada, Estado::BaixaNaFila,
                               Estado::VencimentoEnviado}) {
            p.banco = EncargosNoBanco::doBanco(SituacaoBanco::statusGravado(e), juros,
                                               QLatin1String(c.multaRegistrada));
            ASSERT_TRUE(p.banco) << SituacaoBanco::nome(e).toStdString();
            for (const int proRata : {0, 1}) {
                p.proRataDia = proRata;
                EXPECT_EQ(textos(EncargosCobranca::calcular(p, dia(25, 3, 2024))), QLatin1String(c.esperado))
                    << c.multaRegistrada << "/" << c.taxaMultaCobranca;
            }
            // not late: nothing
            EXPECT_EQ(textos(EncargosCobranca::calcular(p, dia(10, 1, 2024))),
                      QStringLiteral("Juros=0,00;Multa=0,00;Atualizacao=0,00;Desconto=0,00;Honorarios=0,00"));
        }
    }
    for (const Estado e : {Estado::NuncaEnviada, Estado::EntradaNaFila, Estado::Rejeitada, Estado::BaixadaPeloBanco,
                           Estado::LiquidadaPeloBanco})
        EXPECT_FALSE(EncargosNoBanco::doBanco(SituacaoBanco::statusGravado(e), juros, QStringLiteral("0")))
            << SituacaoBanco::nome(e).toStdString();
    // registered before the amounts were kept: the company's computation
    EXPECT_FALSE(EncargosNoBanco::doBanco(3, QString(), QString()));
}

// The slip's line: the registered fine, else the one computed from the rate.
TEST(EncargosCobranca, TheSlipsLinePrintsTheFineOwed)
{
    const auto noBanco = [](const char *multa) {
        return *EncargosNoBanco::doBanco(SituacaoBanco::statusGravado(SituacaoBanco::Estado::Registrada),
                                         QStringLiteral("0,03"), QLatin1String(multa));
    };
    EXPECT_EQ(EncargosNoBanco::instrucao(noBanco(""), dinheiro("2,00"), QStringLiteral("R$ ")),
              QStringLiteral("Multa= R$ 2,00.  Juros= R$ 0,03/dia."));
    EXPECT_EQ(EncargosNoBanco::instrucao(noBanco("0"), Currency()), QStringLiteral("Juros= 0,03/dia."));
    EXPECT_EQ(EncargosNoBanco::instrucao(noBanco("1,50"), dinheiro("3,00")),
              QStringLiteral("Multa= 1,50.  Juros= 0,03/dia."));
}

// The day's interest the entry sends is the file's cents of a thirtieth of the
// month's: 100,00 at 1 % is 0,03, 250,00 at 2 % is 0,17 (half to even at the cent).
TEST(EncargosCobranca, TheDaysInterestIsTheFilesCents)
{
    EXPECT_EQ(EncargosNoBanco::jurosPorDia(dinheiro("100,00"), dinheiro("1")), dinheiro("0,03"));
    EXPECT_EQ(EncargosNoBanco::jurosPorDia(dinheiro("250,00"), dinheiro("2")), dinheiro("0,17"));
    EXPECT_EQ(EncargosNoBanco::jurosPorDia(dinheiro("1.234,56"), dinheiro("1,5")), dinheiro("0,62"));
    EXPECT_EQ(EncargosNoBanco::jurosPorDia(dinheiro("75,00"), dinheiro("1")), dinheiro("0,02")); // 0,025: to even
    EXPECT_EQ(EncargosNoBanco::jurosPorDia(dinheiro("100,00"), Currency()), Currency());
}

// A due date without banking is on time until the next business day ends: nothing
// late and the due date's discount; the day after, late from the due date itself.
// A held slip follows the due date the bank holds; a company's local holiday counts
// as the national ones do.
TEST(EncargosCobranca, ADueDateWithoutBankingIsOnTimeUntilTheNextBusinessDay)
{
    struct Caso
    {
        const char *vencimento;
        const char *feriados;
        bool noBanco;
        const char *referencia;
        const char *esperado;
    };
    // 1 % a month pro rata, 2 % fine, 5 % discount until the due date, no fees
    const char *emDia = "Juros=0,00;Multa=0,00;Atualizacao=0,00;Desconto=5,00;Honorarios=0,00";
    const Caso casos[] = {
        {"10/08/2024", "", false, "12/08/2024", emDia},
        {"10/08/2024", "", false, "13/08/2024", "Juros=0,10;Multa=2,00;Atualizacao=0,00;Desconto=0,00;Honorarios=0,00"},
        {"10/08/2024", "", true, "12/08/2024", emDia},
        {"10/08/2024", "", true, "13/08/2024", "Juros=0,09;Multa=2,00;Atualizacao=0,00;Desconto=0,00;Honorarios=0,00"},
        {"07/08/2024", "", false, "07/08/2024", emDia},
        {"07/08/2024", "", false, "08/08/2024", "Juros=0,03;Multa=2,00;Atualizacao=0,00;Desconto=0,00;Honorarios=0,00"},
        {"09/07/2024", "", false, "10/07/2024", "Juros=0,03;Multa=2,00;Atualizacao=0,00;Desconto=0,00;Honorarios=0,00"},
        {"09/07/2024", "09/07", false, "10/07/2024", emDia},
        {"09/07/2024", "09/07", true, "10/07/2024", emDia},
        {"09/07/2024", "09/07", false, "11/07/2024", "Juros=0,07;Multa=2,00;Atualizacao=0,00;Desconto=0,00;Honorarios=0,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.vencimento) + " " + c.feriados + " " + c.referencia + (c.noBanco ? " held" : ""));
        ParametrosEncargos p = exemplo();
        p.taxaHonorario.clear();
        p.proRataDia = 1;
        p.taxaDesconto = dinheiro("5");
        const QDate vencimento = QDate::fromString(QLatin1String(c.vencimento), QStringLiteral("dd/MM/yyyy"));
        p.vencimento = QDateTime(vencimento, QTime(0, 0));
        p.calendario = CalendarioBancario::compartilhado(QLatin1String(c.feriados));
        if (c.noBanco) {
            // the charge moved on; the bank still holds the old date
            p.vencimento = p.vencimento.addDays(20);
            p.banco = EncargosNoBanco::Registrado{dinheiro("0,03"), std::nullopt, vencimento};
        }
        const QDate referencia = QDate::fromString(QLatin1String(c.referencia), QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(textos(EncargosCobranca::calcular(p, QDateTime(referencia, QTime(0, 0)))), QLatin1String(c.esperado));
    }
}
