#include "Errors.h"
#include "support/RelatorioFixture.h"

namespace {

class ResumoRecebimentos : public RelatorioFixture
{
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        const int ana = sacado(QStringLiteral("Ana"));
        // January: all on time, one credited on its due day.
        cobranca(ana, 1, QStringLiteral("2024-01-10"), QStringLiteral("100"),
                 {QStringLiteral("DT_RECEBIMENTO_RECB='2024-01-10'")});
        cobranca(ana, 1, QStringLiteral("2024-01-20"), QStringLiteral("50"),
                 {QStringLiteral("DT_RECEBIMENTO_RECB='2024-01-15'")});
        // March: late, open, cancelled and replaced.
        cobranca(ana, 1, QStringLiteral("2024-03-05"), QStringLiteral("200"),
                 {QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-08'")});
        cobranca(ana, 0, QStringLiteral("2024-03-05"), QStringLiteral("80"));
        cobranca(ana, 0, QStringLiteral("2024-03-31"), QStringLiteral("70"));
        cobranca(ana, 2, QStringLiteral("2024-03-05"), QStringLiteral("999"));
        cobranca(ana, 4, QStringLiteral("2024-03-31"), QStringLiteral("888"));
        // Another year.
        cobranca(ana, 0, QStringLiteral("2023-12-31"), QStringLiteral("10"));
    }
};

} // namespace

TEST_F(ResumoRecebimentos, AnualUmaLinhaPorMes)
{
    conferir(executar(QStringLiteral("126A"), QString()), QStringLiteral("126A.txt"));
}

TEST_F(ResumoRecebimentos, MensalPorDiaComOUltimoDiaEMes)
{
    conferir(executar(QStringLiteral("126B"), QStringLiteral("Período_inicio=01/01/2024;Período_fim=31/03/2024")),
             QStringLiteral("126B.txt"));
}

TEST_F(ResumoRecebimentos, AnoSemCobrancas)
{
    const QStringList linhas = executar(QStringLiteral("126A"), QStringLiteral("Ano=2020"));
    EXPECT_EQ(linhas.at(3), QStringLiteral("rodape | ^[4] | >0,00[18] | <0[6] | >0,00[18] | <0[6] | >0,00[18] | <0[6] | "
                                           ">0,00[18] | <0[6]"));
    EXPECT_EQ(linhas.at(5), QStringLiteral("texto | <[25] | <0,00%  da quantidade total de boletos, foram liquidados "
                                           "sem atraso.[50] | <[25]"));
}

TEST_F(ResumoRecebimentos, AnoNaoNumericoFalhaAntesDeEscrever)
{
    TKxRelatorio rel(false, QString(), false);
    EXPECT_THROW(rel.AddById(QStringLiteral("126A"), QStringLiteral("Ano=dois mil"), Clock::today(), &sessao),
                 ConversionError);
    EXPECT_EQ(rel.linhasFechadas(), 0);
    rel.Fim();
}
