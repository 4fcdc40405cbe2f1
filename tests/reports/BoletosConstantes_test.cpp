#include "BoletosConstantes.h"
#include "PrincipalUteis.h"

#include <gtest/gtest.h>

namespace {

using BoletosConstantes::layoutPrestacao;

QString linhas(int quantas, int largura)
{
    QString texto;
    for (int i = 0; i < quantas; ++i)
        texto += QString(largura, QLatin1Char('x')) + QStringLiteral("\r\n");
    return texto;
}

struct Caso
{
    const char *nome;
    int modelo;
    QString texto;
    bool duplex;
    bool tentarNormal;
    QStringList esperado;
};

QStringList valores(const QStringList &lista)
{
    QStringList v;
    for (const char *nome : {"Pag1Col1", "Pag1Col2", "Pag2Col1", "Pag2Col2", "TotalSimplex", "TotalDuplex", "fonte"})
        v << Principal::valorDaLista(QLatin1String(nome), lista);
    return v;
}

TEST(BoletosConstantes, CapacitiesAndFontOfEachLayout)
{
    const Caso casos[] = {
        {"empty text, Boleto A", 19, QString(), false, true, {"57", "114", "143", "172", "114", "172", "2"}},
        {"82 columns, Boleto A", 19, QString(82, QLatin1Char('x')), false, true,
         {"68", "136", "171", "206", "136", "206", "1"}},
        {"70 columns still normal", 24, linhas(1, 70), false, true, {"57", "114", "143", "172", "114", "172", "2"}},
        {"71 columns reduced", 25, linhas(1, 71), false, true, {"68", "136", "171", "206", "136", "206", "1"}},
        {"200 lines past Oficio", 30, linhas(200, 70), false, true, {"114", "228", "268", "308", "228", "308", "1"}},
        {"200 lines fit Oficio duplex", 30, linhas(200, 70), true, true, {"98", "196", "230", "264", "196", "264", "2"}},
        {"not trying the normal font", 22, linhas(3, 10), false, false, {"84", "168", "215", "262", "168", "262", "0"}},
        {"carne layout", 2, linhas(500, 90), true, true, {"68", "136", "136", "136", "136", "136", "1"}},
        {"Boleto B Oficio", 21, QString(), false, true, {"62", "119", "153", "187", "119", "187", "2"}},
        {"Boleto B", 28, QString(), true, true, {"50", "95", "120", "145", "95", "145", "2"}},
        {"Apenas Prestacao", 29, linhas(171, 5), false, true, {"98", "196", "226", "256", "196", "256", "1"}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(valores(layoutPrestacao(c.modelo, c.texto, c.duplex, c.tentarNormal)), c.esperado) << c.nome;
}

TEST(BoletosConstantes, MeasuresTrimmedLinesAndCountsCarriageReturns)
{
    EXPECT_EQ(BoletosConstantes::maiorLinha(QStringLiteral("  abc \t\r\n\x01" "abcdef\x02")), 6);
    EXPECT_EQ(BoletosConstantes::maiorLinha(QStringLiteral("sem quebra")), 10);
    EXPECT_EQ(BoletosConstantes::maiorLinha(QString()), 0);
    EXPECT_EQ(BoletosConstantes::contarLinhas(QStringLiteral("a\r\nb\r\n")), 2);
    EXPECT_EQ(BoletosConstantes::contarLinhas(QStringLiteral("a\nb")), 0);
}

} // namespace
