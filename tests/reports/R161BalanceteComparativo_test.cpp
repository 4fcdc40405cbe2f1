#include "support/TesourariaRelatorioFixture.h"

namespace {

using BalanceteComparativo = TesourariaRelatorioFixture;

const QString FevereiroEMarco = QStringLiteral("Primeiro_Mês=01/02/2024;Segundo_Mês=01/03/2024");

} // namespace

TEST_F(BalanceteComparativo, FevereiroContraMarco)
{
    conferir(executar(QStringLiteral("161A"), FevereiroEMarco), QStringLiteral("161A.txt"));
}

// 200,00 to 300,00 rises 50%; equal months change 0%; from 0,00 counts as 100%;
// down to 0,00 falls 100%.
TEST_F(BalanceteComparativo, VariacaoEmPercentual)
{
    lancamento(QStringLiteral("1.1.5"), QStringLiteral("100"), QStringLiteral("2024-02-11"));
    lancamento(QStringLiteral("2.1.2"), QStringLiteral("-50"), QStringLiteral("2024-02-12"));
    lancamento(QStringLiteral("2.1.3"), QStringLiteral("-40"), QStringLiteral("2024-02-13"));
    const QStringList linhas = executar(QStringLiteral("161A"), FevereiroEMarco);
    const QString texto = linhas.join(QLatin1Char('\n'));
    for (const char *esperada : {"negrito | <             Mensalidade[28] | >200,00[8] | >300,00[8] | >100,00[9] | >50,00[7]",
                                 "negrito | <             Alimentação[28] | >-50,00[8] | >-50,00[8] | >0,00[9] | >0,00[7]",
                                 "negrito | <             Juros[28] | >0,00[8] | >100,00[8] | >100,00[9] | >100,00[7]",
                                 "negrito | <             Vale transporte[28] | >-40,00[8] | >0,00[8] | >40,00[9] | >-100,00[7]"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperada))) << esperada << "\n" << texto.toStdString();
}

TEST_F(BalanceteComparativo, MaximoDoisNiveisSemTitulosInternos)
{
    const QString texto = executar(QStringLiteral("161A"), FevereiroEMarco + QStringLiteral(";Máximo_2_Níveis=Sim"))
                              .join(QLatin1Char('\n'));
    EXPECT_FALSE(texto.contains(QStringLiteral("Pessoal[28]"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("negrito | <     Salário[28]"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("cabecalho | <* Custeio[28]"))) << texto.toStdString();
}
