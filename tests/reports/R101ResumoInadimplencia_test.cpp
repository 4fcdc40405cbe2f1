/*
 * Runs the overdue-charge reports 101A, 101B and 101C against a fixed set of clients and charges.
 * The fixture's charges cover different statuses, settlement before and after the position date, a
 * deactivated client and one charge not yet due. Each test calls executar with a report code and a
 * parameter string, then either compares the whole output with a stored file through conferir or
 * checks chosen lines. The last two tests build TKxRelatorio directly to inspect its
 * configuration, its XML and the exception raised for bad parameters.
 */
#include "Errors.h"
#include "IdsSelecionados.h"
#include "support/RelatorioFixture.h"

namespace {

// Today is 20/03/2024, the default position date.
class Inadimplencia : public RelatorioFixture
{
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        // Ana has a padded sync code; the 101C block headers print it as "7 / Ana", while Bruno
        // and Carla are shown with their ids.
        ana = sacado(QStringLiteral("Ana"), {QStringLiteral("ST_SINCRO_SAC=' 007 '")});
        bruno = sacado(QStringLiteral("Bruno"));
        // Carla is deactivated, which is what Apenas_Ativos=Sim filters out.
        carla = sacado(QStringLiteral("Carla"), {QStringLiteral("DT_DESATIVACAO_SAC='2024-01-01'")});
        // The only charge with penalty and interest rates set.
        cobranca(ana, 0, QStringLiteral("2024-01-10"), QStringLiteral("100"),
                 {QStringLiteral("VL_TXMULTA_RECB=2"), QStringLiteral("VL_TXJUROS_RECB=1")});
        cobranca(bruno, 0, QStringLiteral("2024-03-10"), QStringLiteral("200"));
        cobranca(ana, 0, QStringLiteral("2024-03-01"), QStringLiteral("50"));
        // Settled after the position date: still unpaid at it.
        cobranca(ana, 1, QStringLiteral("2024-02-01"), QStringLiteral("30"),
                 {QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-25'")});
        // Settled before the position date, so it is not counted as unpaid.
        cobranca(ana, 1, QStringLiteral("2024-02-05"), QStringLiteral("40"),
                 {QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-01'")});
        cobranca(bruno, 2, QStringLiteral("2024-02-01"), QStringLiteral("999"));
        cobranca(bruno, 4, QStringLiteral("2024-02-01"), QStringLiteral("888"));
        cobranca(carla, 0, QStringLiteral("2024-02-15"), QStringLiteral("80"));
        cobranca(bruno, 0, QStringLiteral("2024-04-10"), QStringLiteral("70")); // not yet due
    }

    int ana = 0, bruno = 0, carla = 0;
};

} // namespace

TEST_F(Inadimplencia, MaisAntigaPorDiasEmAtraso)
{
    conferir(executar(QStringLiteral("101A"), QStringLiteral("Ordenar_Por=2. Dias em atraso")),
             QStringLiteral("101A.txt"));
}

TEST_F(Inadimplencia, ResumoContaLiquidadasDepoisDaPosicao)
{
    conferir(executar(QStringLiteral("101B"), QString()), QStringLiteral("101B.txt"));
    const QStringList ativos = executar(QStringLiteral("101B"), QStringLiteral("Apenas_Ativos=Sim"));
    EXPECT_FALSE(ativos.join(QLatin1Char('\n')).contains(QStringLiteral("Carla")));
    // Trace: Ana 100 + 50 + 30 (settled after the position) and Bruno 200 give 380,00 for two
    // clients; Ana's 40 and Bruno's 70 are left out.
    EXPECT_EQ(ativos.last(), QStringLiteral("rodape | <*2 cliente(s)[20] | >*Total[10] | >*380,00[20]"));
    const QStringList soBruno =
        executar(QStringLiteral("101B"), QStringLiteral("Apenas_Sacados=%1").arg(bruno));
    // With only Bruno selected, his 200 is the single unpaid item.
    EXPECT_EQ(soBruno.last(), QStringLiteral("rodape | <*1 cliente(s)[20] | >*Total[10] | >*200,00[20]"));
}

TEST_F(Inadimplencia, HorizontalComSubtotaisETotais)
{
    // The parameter name is spelled as the report reads it, "Posicão_Em".
    conferir(executar(QStringLiteral("101C"), QStringLiteral("Posicão_Em=20/03/2024")), QStringLiteral("101C.txt"));
}

TEST_F(Inadimplencia, HorizontalPorCobrancaAbreUmBlocoACadaTroca)
{
    const QStringList linhas = executar(QStringLiteral("101C"), QStringLiteral("Ordenar_Por=2"));
    // A new block opens each time the client changes between consecutive rows, so Ana heads two
    // blocks.
    EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("^- \\| <\\*"))),
              QStringList({QStringLiteral("- | <*7 / Ana[100]"), QStringLiteral("- | <*%1 / Bruno[100]").arg(bruno),
                           QStringLiteral("- | <*7 / Ana[100]"), QStringLiteral("- | <*%1 / Carla[100]").arg(carla)}));
    EXPECT_TRUE(linhas.last().startsWith(QStringLiteral("rodape | <4 Itens[20] | <4 Cobrança(s)[33]")));
}

TEST_F(Inadimplencia, HorizontalSemDataSoTemOTitulo)
{
    // With this position date the output has only the title line.
    const QStringList linhas = executar(QStringLiteral("101C"), QStringLiteral("Posicão_Em=30/12/1899"));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas.at(1), QStringLiteral(
        "relatorio | Inadimplência Horizontal | Inadimplência Horizontal | 101C | Valores atualizados até 30/12/1899 | "
        "Condomínio Azul\\n"));
}

TEST_F(Inadimplencia, ComInformacoesDoSacadoEsvaziaASelecao)
{
    TKxRelatorio rel(false, QString(), false);
    // AddById with the client-information option set; the selection must be emptied and the layout
    // switched.
    rel.AddById(QStringLiteral("101C"), QStringLiteral("Com_Informações_Do_Sacado=Sim"), Clock::today(), &sessao);
    EXPECT_EQ(rel.conf.compactacao, 3);
    EXPECT_TRUE(idsSelecionados.isEmpty());
    const QString xml = rel.GetXML();
    EXPECT_TRUE(xml.contains(QStringLiteral("<compactacao>3</compactacao>")));
    // The XML footer is the company's, with company 1 looked up.
    EXPECT_TRUE(xml.contains(QStringLiteral("<rodape>Rua do Rodapé, 1"))) << "the footer of company 1";
    const QStringList linhas = RelatorioFixture::linhas(xml);
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("/ Ana")));
    // Three client headers are expected, while Ana's block line is absent.
    EXPECT_EQ(linhas.filter(QStringLiteral("cabecalho | <Código[20]")).size(), 3);
}

TEST_F(Inadimplencia, ParametroInvalidoFalhaAntesDeEscrever)
{
    // Each value must throw ConversionError: the first is an impossible date, the second is not a
    // plain id list.
    for (const char *parametros : {"Posicão_Em=31/02/2024", "Apenas_Sacados=1) OR (1=1"}) {
        TKxRelatorio rel(false, QString(), false);
        EXPECT_THROW(rel.AddById(QStringLiteral("101B"), QString::fromUtf8(parametros), Clock::today(), &sessao),
                     ConversionError)
            << parametros;
        // No line may be closed before the exception; Fim is still called to end the report.
        EXPECT_EQ(rel.linhasFechadas(), 0) << parametros;
        rel.Fim();
    }
}
