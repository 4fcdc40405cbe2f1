/*
 * Runs the annual trial balance 111A over the treasury fixture's entries. Month columns, grouping
 * at level 2, subtotals per second-level account and the header for a twelve-month span are
 * checked against a stored file or against chosen lines.
 */
#include "support/TesourariaRelatorioFixture.h"

namespace {

using BalanceteAnual = TesourariaRelatorioFixture;

} // namespace

// February to April: the months without entries show 0,00 and keep the balance.
TEST_F(BalanceteAnual, TresMesesComMedia)
{
    conferir(executar(QStringLiteral("111A"),
                      QStringLiteral("Mês_inicial=01/02/2024;Quantidade_de_meses=3;Com_média=Sim")),
             QStringLiteral("111A.txt"));
}

TEST_F(BalanceteAnual, DozeMesesAtravessamOAno)
{
    // Only the month counts, so the 15th starts at March; without a count, twelve months run
    // through February of the next year.
    const QStringList linhas = executar(QStringLiteral("111A"), QStringLiteral("Mês_inicial=15/03/2024"));
    EXPECT_EQ(linhas.at(1).section(QStringLiteral(" | "), 4, 4), QStringLiteral("Março/2024 até Fevereiro/2025"));
    const QStringList cabecalho = linhas.at(2).split(QStringLiteral(" | "));
    // 15 cells: two leading cells, twelve months and the period total.
    ASSERT_EQ(cabecalho.size(), 15) << linhas.at(2).toStdString();
    EXPECT_EQ(cabecalho.at(2), QStringLiteral(">Mar/24[8]"));
    EXPECT_EQ(cabecalho.at(13), QStringLiteral(">Fev/25[8]"));
    EXPECT_EQ(cabecalho.at(14), QStringLiteral(">Total do período[9]"));
}

TEST_F(BalanceteAnual, AgrupadoNoNivel2)
{
    const QString texto = executar(QStringLiteral("111A"), QStringLiteral("Mês_inicial=01/03/2024;Quantidade_de_meses=2;"
                                                                          "Agrupar_Valores=1;Com_Numero_da_Conta=Sim"))
                              .join(QLatin1Char('\n'));
    // Grouped at level 2: Pessoal shows -250,00 in March and 0,00 in April, and its subaccounts
    // such as Salário disappear.
    EXPECT_TRUE(texto.contains(QStringLiteral("- | <      2.1 Pessoal[28] | >-250,00[8] | >0,00[8] | >-250,00[9]")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Salário"))) << texto.toStdString();
    // The closing balance repeats per month, and its period-total cell stays empty.
    EXPECT_TRUE(texto.contains(QStringLiteral("- | <*Saldo Final[28] | >*1.250,00[8] | >*1.250,00[8] | >*[9]")))
        << texto.toStdString();
}

TEST_F(BalanceteAnual, SubTotalDasContasDoSegundoNivel)
{
    const QStringList linhas = executar(QStringLiteral("111A"),
                                        QStringLiteral("Mês_inicial=01/02/2024;Quantidade_de_meses=2;SubTotal=1"));
    // Subtotal lines carry the "(ajuste)" marker: 0,00 in February and -250,00 in March.
    EXPECT_TRUE(linhas.contains(QStringLiteral("- (ajuste) | <*             Total de Pessoal[28] | >*0,00[8] | "
                                               ">*-250,00[8] | >*-250,00[9]")))
        << linhas.join(QLatin1Char('\n')).toStdString();
    // One account under a title gives no subtotal.
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("Total de Financeiras")));
}
