/*
 * Runs the charge listings 106A to 106E over five charges from two clients with different
 * statuses, issue dates, due dates and settled amounts. Whole outputs are compared with stored
 * files through conferir, while the footer lines are checked for counts, totals and the width
 * given to the total label.
 */
#include "support/RelatorioFixture.h"

namespace {

class ListagemCobrancas : public RelatorioFixture
{
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        const int ana = sacado(QStringLiteral("Ana"), {QStringLiteral("ST_SINCRO_SAC='A-1'")});
        bruno = sacado(QStringLiteral("Bruno"));
        // Open, with settlement and credit dates stored: the cells stay empty.
        cobranca(ana, 0, QStringLiteral("2024-03-05"), QStringLiteral("100"),
                 {QStringLiteral("DT_GERACAO_RECB='2024-02-01'"), QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-06'"),
                  QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-07'")});
        // Under-paid.
        cobranca(bruno, 1, QStringLiteral("2024-03-10"), QStringLiteral("200"),
                 {QStringLiteral("VL_TOTAL_RECB=150"), QStringLiteral("DT_GERACAO_RECB='2024-02-01'"),
                  QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-11'"), QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-12'")});
        cobranca(ana, 2, QStringLiteral("2024-03-15"), QStringLiteral("30"),
                 {QStringLiteral("DT_GERACAO_RECB='2024-02-10'")});
        cobranca(bruno, 4, QStringLiteral("2024-03-20"), QStringLiteral("40"),
                 {QStringLiteral("DT_GERACAO_RECB='2024-02-10'")});
        cobranca(bruno, 1, QStringLiteral("2024-04-10"), QStringLiteral("50"),
                 {QStringLiteral("VL_TOTAL_RECB=55"), QStringLiteral("DT_GERACAO_RECB='2024-03-01'"),
                  QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-18'"), QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-19'")});
    }
    // Kept as a member because PeriodoInvertidoEClientes filters on Bruno.
    int bruno = 0;
};

} // namespace

TEST_F(ListagemCobrancas, PorVencimentoDoMesAtual)
{
    conferir(executar(QStringLiteral("106A"), QString()), QStringLiteral("106A.txt"));
}

TEST_F(ListagemCobrancas, PorGeracaoListaCanceladasESubstituidas)
{
    conferir(executar(QStringLiteral("106B"), QStringLiteral("Geração_Padrão=-1;Ordenar_por=6. Valor")),
             QStringLiteral("106B.txt"));
}

TEST_F(ListagemCobrancas, PorLiquidacaoComDiferencaECredito)
{
    conferir(executar(QStringLiteral("106C"), QStringLiteral("Com_Diferença=Sim;Com_Crédito=Sim")),
             QStringLiteral("106C.txt"));
}

TEST_F(ListagemCobrancas, LarguraDoRotuloDoTotal)
{
    const QString semColunas = QStringLiteral("Com_Vencimento=Não;Com_Liquidação=Não");
    EXPECT_EQ(executar(QStringLiteral("106C"), semColunas).last(),
              QStringLiteral("rodape | <2 Cobrança(s)[30] | <Total [0] | >[10] | >205,00[14] | >250,00[14]"));
    EXPECT_EQ(executar(QStringLiteral("106A"), semColunas).last(),
              QStringLiteral("rodape | <4 Cobrança(s)[30] | <Total [28] | >[10] | >370,00[14]"));
}

TEST_F(ListagemCobrancas, PeriodoInvertidoEClientes)
{
    const QStringList vazio = executar(QStringLiteral("106E"),
                                       QStringLiteral("Crédito_inicio=31/03/2024;Crédito_fim=01/03/2024"));
    // An inverted credit period is not swapped: it gives no rows, and the header repeats the dates
    // as given.
    ASSERT_EQ(vazio.size(), 4);
    EXPECT_TRUE(vazio.last().startsWith(QStringLiteral("rodape | <0 Cobrança(s)[30]")));
    EXPECT_TRUE(vazio.at(1).contains(QStringLiteral("Crédito de 31/03/24 até 01/03/24")));

    const QStringList credito =
        executar(QStringLiteral("106E"), QStringLiteral("Apenas_Sacados=%1").arg(bruno));
    // Same totals as the settlement listing, but with a total label 26 wide.
    EXPECT_EQ(credito.last(), QStringLiteral("rodape | <2 Cobrança(s)[30] | <Total [26] | >[10] | >205,00[14] | >250,00[14]"));
}
