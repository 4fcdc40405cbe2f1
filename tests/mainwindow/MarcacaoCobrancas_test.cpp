#include "MarcacaoCobrancas.h"

#include "ListaCobrancas.h"
#include "ModeloCobrancas.h"

#include <gtest/gtest.h>

namespace {

TEST(MarcacaoCobrancas, RangesMarkBothEndsAndBadRangesChangeNothing)
{
    QList<_TDado> dados;
    for (const char *venc : {"01/05/2024", "31/05/2024", "01/06/2024"}) {
        _TDado d;
        d.idRecebimento = int(dados.size()) + 10;
        d.vencimento = QLatin1String(venc);
        dados << d;
    }
    ModeloCobrancas modelo;
    modelo.definir(dados, QString(), QString());
    EXPECT_TRUE(MarcacaoCobrancas::marcarPorVencimento(modelo, QDate(2024, 5, 1), QDate(2024, 5, 31)));
    EXPECT_EQ(modelo.linhasMarcadas(), QList<int>({0, 1}));
    EXPECT_FALSE(MarcacaoCobrancas::marcarPorVencimento(modelo, QDate(2024, 6, 1), QDate(2024, 5, 1)));
    EXPECT_EQ(modelo.linhasMarcadas(), QList<int>({0, 1}));
    EXPECT_TRUE(MarcacaoCobrancas::marcarPorCodigo(modelo, QStringLiteral("10"), QStringLiteral("5")));
    EXPECT_TRUE(modelo.linhasMarcadas().isEmpty());
    EXPECT_FALSE(MarcacaoCobrancas::marcarPorCodigo(modelo, QStringLiteral("a"), QStringLiteral("12")));
    EXPECT_TRUE(MarcacaoCobrancas::marcarPorCodigo(modelo, QStringLiteral("11"), QStringLiteral("12")));
    EXPECT_EQ(modelo.linhasMarcadas(), QList<int>({1, 2}));
    QDate inicio, fim;
    EXPECT_EQ(MarcacaoCobrancas::contar(modelo, &inicio, &fim), 2);
    EXPECT_EQ(inicio, QDate(2024, 5, 31));
    EXPECT_EQ(fim, QDate(2024, 6, 1));
}

// Marking by settlement date takes the charges settled here, also one the bank was
// paid for too; not one whose write-off the bank has not answered yet.
TEST(MarcacaoCobrancas, BySettlementDateAChargePaidTwiceIsStillSettled)
{
    QList<_TDado> dados;
    for (int i = 0; i < 3; ++i) {
        _TDado d;
        d.idRecebimento = i + 10;
        d.status = 1;
        d.statusRemessa = i == 2 ? 4 : 8;
        if (i == 1)
            d.pagamentoNoBanco = SituacaoBanco::PagamentoGuardado::EmDuplicidade;
        d.dataLiquidacao = QDateTime(QDate(2024, 5, 10), QTime(0, 0));
        d.vencimento = QStringLiteral("01/05/2024");
        dados << d;
    }
    ModeloCobrancas modelo;
    modelo.definir(dados, QString(), QString());
    EXPECT_TRUE(MarcacaoCobrancas::marcarPorLiquidacao(modelo, dados, QDate(2024, 5, 1), QDate(2024, 5, 31)));
    EXPECT_EQ(modelo.linhasMarcadas(), QList<int>({0, 1}));
}

} // namespace
