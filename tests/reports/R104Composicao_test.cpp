/*
 * Runs the charge-composition reports 104A to 104D over charges broken into product lines in
 * COMPO_RECEBIMENTO. The fixture gives Ana one settled charge paid above the sum of its lines, and
 * Bruno an open charge, a charge without lines and a charge issued in another month. The tests set
 * the generation, due, settlement or marked-selection modes through parameters, and check that the
 * selected-id list is emptied after a run.
 */
#include "Errors.h"
#include "IdsSelecionados.h"
#include "SacadoClass.h"
#include "support/RelatorioFixture.h"

namespace {

class Composicao : public RelatorioFixture
{
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (1, 'Mensalidade')"));
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (2, 'Taxa extra')"));
        ana = sacado(QStringLiteral("Ana"), {QStringLiteral("ST_SINCRO_SAC='A-1'")});
        bruno = sacado(QStringLiteral("Bruno"));
        // Three lines, settled for more than their sum.
        c1 = cobranca(ana, 1, QStringLiteral("2024-03-05"), QStringLiteral("100"),
                      {QStringLiteral("VL_TOTAL_RECB=110"), QStringLiteral("DT_GERACAO_RECB='2024-02-01'"),
                       QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-06'"),
                       QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-07'")});
        // c1's lines sum to 100,00, while the charge was settled for 110.
        linha(c1, ana, 1, QStringLiteral("60.00"), QStringLiteral("mar/24"));
        linha(c1, ana, 1, QStringLiteral("20.00"), QStringLiteral("abr/24"));
        linha(c1, ana, 2, QStringLiteral("20.00"), QString());
        // Open, lines add up; stored settlement date stays hidden.
        c2 = cobranca(bruno, 0, QStringLiteral("2024-03-10"), QStringLiteral("50"),
                      {QStringLiteral("DT_GERACAO_RECB='2024-02-15'"), QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-11'")});
        linha(c2, bruno, 1, QStringLiteral("50.00"), QString());
        // Without lines: nowhere.
        cobranca(bruno, 0, QStringLiteral("2024-03-12"), QStringLiteral("70"),
                 {QStringLiteral("DT_GERACAO_RECB='2024-02-15'")});
        // Issued in another month.
        c3 = cobranca(bruno, 0, QStringLiteral("2024-04-10"), QStringLiteral("40"),
                      {QStringLiteral("DT_GERACAO_RECB='2024-03-01'")});
        linha(c3, bruno, 1, QStringLiteral("40.00"), QString());
    }

    // Adds one product line to a charge; the value goes into the SQL unquoted and the complement
    // quoted, so an empty complement is stored as ''.
    void linha(int cobranca, int sacado, int produto, const QString &valor, const QString &complemento)
    {
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP, ST_COMPLEMENTO_COMP) VALUES (%1, %2, %3, %4, '%5')")
                       .arg(cobranca)
                       .arg(sacado)
                       .arg(produto)
                       .arg(valor, complemento));
    }

    int ana = 0, bruno = 0, c1 = 0, c2 = 0, c3 = 0;
};

const QString Marcadas = QStringLiteral(
    "Geração_inicio=30/12/1899;Geração_fim=30/12/1899;Vencimento_inicio=30/12/1899;Vencimento_fim=30/12/1899;"
    "Liquidação_inicio=30/12/1899;Liquidação_fim=30/12/1899;Com_Geração=sim;Com_Vencimento=sim;"
    "Com_Liquidação=sim;");

} // namespace

TEST_F(Composicao, PorGeracaoComAcrescimos)
{
    conferir(executar(QStringLiteral("104A"), QStringLiteral("Geração_Padrão=-1")), QStringLiteral("104A.txt"));
}

TEST_F(Composicao, PorLiquidacaoSoLiquidadas)
{
    const QStringList linhas = executar(QStringLiteral("104C"), QString());
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("Bruno")));
    // Only c1 is settled; the total is its settled 110,00, not its lines' 100,00.
    EXPECT_EQ(linhas.last(), QStringLiteral("rodape | <1 Clientes[60] | <Total[30] | >110,00[10]"));
}

TEST_F(Composicao, MarcadasDaSelecao)
{
    TSacado::adicionarIdSelecionado(c2); // charge ids for this listing
    conferir(executar(QStringLiteral("104D"), Marcadas), QStringLiteral("104D.txt"));
    // The listing consumes the selected ids.
    EXPECT_TRUE(idsSelecionados.isEmpty());
}

TEST_F(Composicao, MarcadasComClientesIgnoramASelecao)
{
    TSacado::adicionarIdSelecionado(c2);
    const QStringList linhas =
        executar(QStringLiteral("104D"), Marcadas + QStringLiteral("Apenas_Sacados=%1").arg(bruno));
    EXPECT_TRUE(idsSelecionados.isEmpty());
    // Trace: with a client given, the selection is ignored and Bruno's charges with lines count:
    // c2 50 + c3 40 = 90,00; the 70 charge has no lines.
    EXPECT_EQ(linhas.last(), QStringLiteral("rodape | <1 Clientes[60] | <Total[30] | >90,00[10]"));
}

TEST_F(Composicao, SemLinhasESemDatas)
{
    const QStringList vazio = executar(QStringLiteral("104B"), QStringLiteral("Vencimento_Padrão=5"));
    // Title, header and footer only, with zero clients.
    ASSERT_EQ(vazio.size(), 3);
    EXPECT_EQ(vazio.last(), QStringLiteral("rodape | <0 Clientes[60] | <Total[30] | >0,00[10]"));

    // 104D as the selector runs it, without any bounds: the same as empty bounds
    EXPECT_EQ(executar(QStringLiteral("104D"), QStringLiteral("Com_Geração=sim")),
              executar(QStringLiteral("104D"), Marcadas));
}
