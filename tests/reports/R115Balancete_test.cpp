/*
 * Runs the statements 115A, 115C and 115D over the treasury fixture, mostly for March 2024. The
 * tests check percentages per group, expense-only balances, grouping and detail, the opening and
 * closing balance lines, the naming of "Outros" entries and filtering by bank account.
 */
#include "support/TesourariaRelatorioFixture.h"

namespace {

class Balancete : public TesourariaRelatorioFixture
{
protected:
    // Appends the March period and Detalhado=Não after the extras; with empty extras the string
    // just starts with ';'.
    QStringList marco(const QString &codigo, const QString &extras = QString())
    {
        return executar(codigo, extras + QStringLiteral(";Período_inicio=01/03/2024;Período_fim=31/03/2024;Detalhado=Não"));
    }
};

} // namespace

TEST_F(Balancete, ReceitasEDespesasComPorcentagemDoGrupo)
{
    conferir(marco(QStringLiteral("115A")), QStringLiteral("115A.txt"));
}

TEST_F(Balancete, SoDespesasSomamAoSaldoAnteriorApenasAsDespesas)
{
    const QStringList linhas = marco(QStringLiteral("115D"), QStringLiteral("Com_porcentagem=Não"));
    EXPECT_EQ(linhas.value(1).section(QStringLiteral(" | "), 1, 2),
              QStringLiteral("Demonstrativo de Despesas | Despesas de 01/03/24 até 31/03/24"));
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("Mensalidade")));
    // The next-to-last line is the closing balance, which adds only the expenses to the previous
    // balance.
    EXPECT_EQ(linhas.at(linhas.size() - 2), QStringLiteral("- | <*Saldo em 31/03/2024[68] | >*850,00[30]"));
}

TEST_F(Balancete, AgrupadoNoNivel2MostraAsSomasDasSubcontas)
{
    const QStringList linhas = marco(QStringLiteral("115A"), QStringLiteral("Agrupar_Valores=1;Com_porcentagem=Não"));
    const QString texto = linhas.join(QLatin1Char('\n'));
    // At level 2 each group line carries the sum of its subaccounts: 300,00 for products, -250,00
    // for Pessoal.
    EXPECT_TRUE(texto.contains(QStringLiteral("- | <*        Produtos e Serviços[74] | >[6] | >300,00[20]"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("- | <*        Pessoal[74] | >[6] | >-250,00[20]"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Mensalidade")));
}

TEST_F(Balancete, PeriodoSemLancamentosSoTemOsDoisSaldos)
{
    const QStringList linhas = executar(QStringLiteral("115A"),
                                        QStringLiteral("Período_inicio=01/05/2024;Período_fim=31/05/2024"));
    // Without entries there are only the title, the header, the two balances and the footer, both
    // balances 1.250,00.
    ASSERT_EQ(linhas.size(), 5) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas.at(2), QStringLiteral("- | <*Saldo em 30/04/2024[68] | >*1.250,00[30]"));
    EXPECT_EQ(linhas.at(3), QStringLiteral("- | <*Saldo em 31/05/2024[68] | >*1.250,00[30]"));
}

TEST_F(Balancete, DetalhadoSeparaOsComplementos)
{
    // The detailed layout is expected even though marco appends Detalhado=Não after Detalhado=Sim.
    const QStringList linhas = marco(QStringLiteral("115D"), QStringLiteral("Detalhado=Sim;Com_porcentagem=Não"));
    EXPECT_TRUE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("Alimentação Almoço[74]")))
        << linhas.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Balancete, SubTotalPorContaDoSegundoNivel)
{
    conferir(marco(QStringLiteral("115A"), QStringLiteral("SubTotal=1")), QStringLiteral("115A-subtotal.txt"));
}

TEST_F(Balancete, MaximoDoisNiveisSemTitulosNemRecuo)
{
    const QStringList linhas = marco(QStringLiteral("115C"), QStringLiteral("Máximo_2_Níveis=Sim"));
    // Trace: 300 / (300 + 100) = 75% for Mensalidade and 25% for Juros; no title lines and no
    // indent.
    EXPECT_EQ(linhas.mid(3, 3), QStringList({QStringLiteral("cabecalho | <Receitas[70] | >[6] | >Valor[20]"),
                                             QStringLiteral("- | <Mensalidade[74] | >75,00%[6] | >300,00[20]"),
                                             QStringLiteral("- | <Juros[74] | >25,00%[6] | >100,00[20]")}))
        << linhas.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Balancete, OutrosFicaComOComplementoQuandoHa)
{
    // Adds an account literally named Outros under 2.1.
    banco.exec(QStringLiteral("INSERT INTO CONTAS (ID_PLANOCONTA_PLC, ST_CONTAS_CONT, ST_DESCRICAO_CONT, FL_NATUREZA_CONT, "
                              "ST_ORDENACAO_CONT) VALUES (1, '2.1.99', 'Outros', 3, '002.001.099.000')"));
    lancamento(QStringLiteral("2.1.99"), QStringLiteral("-10"), QStringLiteral("2024-03-09"), QStringLiteral("Taxa bancária"));
    lancamento(QStringLiteral("2.1.99"), QStringLiteral("-5"), QStringLiteral("2024-03-09"));
    const QString texto = marco(QStringLiteral("115D"), QStringLiteral("Com_porcentagem=Não")).join(QLatin1Char('\n'));
    // An entry with a complement is listed under the complement text.
    EXPECT_TRUE(texto.contains(QStringLiteral("- | <            Taxa bancária[74] | >[6] | >-10,00[20]"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("- | <            Outros[74] | >[6] | >-5,00[20]"))) << texto.toStdString();
    // The Pessoal title line ends right after its label, with no value cells.
    EXPECT_TRUE(texto.contains(QStringLiteral("- | <*        Pessoal[74]\n"))) << texto.toStdString();
}

TEST_F(Balancete, UmaContaBancariaSoComSeusLancamentosESaldo)
{
    contaBancaria(2, QStringLiteral("Reserva"), QStringLiteral("100"));
    // A -30 salary entry on the second bank account.
    lancamento(QStringLiteral("2.1.1"), QStringLiteral("-30"), QStringLiteral("2024-03-09"), QString(), 2);
    const QStringList daConta = marco(QStringLiteral("115D"), QStringLiteral("Conta_bancária=1;Com_porcentagem=Não"));
    // Trace: account 1 alone opens at 1.100,00; with Reserva's 100 added, all accounts open at
    // 1.200,00.
    EXPECT_EQ(daConta.at(2), QStringLiteral("- | <*Saldo em 29/02/2024[68] | >*1.100,00[30]"));
    EXPECT_TRUE(daConta.contains(QStringLiteral("- | <            Salário[74] | >[6] | >-200,00[20]")))
        << daConta.join(QLatin1Char('\n')).toStdString();
    const QStringList todas = marco(QStringLiteral("115D"), QStringLiteral("Com_porcentagem=Não"));
    EXPECT_EQ(todas.at(2), QStringLiteral("- | <*Saldo em 29/02/2024[68] | >*1.200,00[30]"));
    // All accounts: -200 + -30 = -230,00 for Salário, and the closing balance is 920,00.
    EXPECT_TRUE(todas.contains(QStringLiteral("- | <            Salário[74] | >[6] | >-230,00[20]")))
        << todas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(todas.at(todas.size() - 2), QStringLiteral("- | <*Saldo em 31/03/2024[68] | >*920,00[30]"));
}
