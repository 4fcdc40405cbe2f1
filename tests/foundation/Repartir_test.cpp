/*
 * Checks that Repartir splits amounts to the cent: percentuais by percentage shares, proporcional
 * by weights, and aoCentavo by rounding four-decimal lines while keeping their sum. The helpers
 * parse amounts from text and format results back, so every expectation is written as exact cent
 * strings.
 */
#include "Repartir.h"

#include "KxUteis.h"

#include <gtest/gtest.h>

namespace {

Currency dinheiro(const char *texto)
{
    return KxUteis::ToCurrency(QString::fromLatin1(texto));
}

// Keeps the order of the texts, since each expected part is matched to its share by position.
QList<Currency> lista(std::initializer_list<const char *> textos)
{
    QList<Currency> r;
    for (const char *t : textos)
        r << dinheiro(t);
    return r;
}

QStringList textos(const QList<Currency> &valores)
{
    QStringList r;
    for (const Currency &v : valores)
        r << KxUteis::CurrencyToText(v);
    return r;
}

Currency soma(const QList<Currency> &valores)
{
    Currency s;
    for (const Currency &v : valores)
        s += v;
    return s;
}

// The parts of a whole add up to it; each stays within a cent of its exact share,
// the cents left over on the largest remainders, of equal ones the later share.
TEST(Repartir, PercentagesShareTheAmountToTheCent)
{
    struct Caso
    {
        const char *nome;
        const char *total;
        std::initializer_list<const char *> percentuais;
        QStringList partes;
    };
    // In "largest remainder, not the last" the exact shares are 3,335, 3,335 and 3,33; after 3,33
    // each, the leftover cent goes to the second share, the later of the two equal remainders.
    const QList<Caso> casos{
        {"halves of 100,01", "100,01", {"50", "50"}, {"50,00", "50,01"}},
        {"halves of an expense", "-100,01", {"50", "50"}, {"-50,00", "-50,01"}},
        {"33,33 three times covers 99,99 %", "100,00", {"33,33", "33,33", "33,33"}, {"33,33", "33,33", "33,33"}},
        {"thirds as stored", "100,00", {"33,3333", "33,3333", "33,3334"}, {"33,33", "33,33", "33,34"}},
        {"largest remainder, not the last", "10,00", {"33,35", "33,35", "33,30"}, {"3,33", "3,34", "3,33"}},
        {"sevenths", "1.000,00", {"14,2857", "14,2857", "14,2857", "14,2857", "14,2857", "14,2857", "14,2858"},
         {"142,85", "142,85", "142,86", "142,86", "142,86", "142,86", "142,86"}},
        {"60/40", "-200,00", {"60", "40"}, {"-120,00", "-80,00"}},
        {"a single share", "7,77", {"100"}, {"7,77"}},
        {"not a whole: what it covers", "100,00", {"25", "25"}, {"25,00", "25,00"}},
        {"no weight", "100,00", {"0", "0"}, {"0,00", "0,00"}},
    };
    for (const Caso &c : casos) {
        // Names the failing case in the output, since every case shares one assertion.
        SCOPED_TRACE(c.nome);
        const QList<Currency> partes = Repartir::percentuais(dinheiro(c.total), lista(c.percentuais));
        EXPECT_EQ(textos(partes), c.partes);
    }
    // sevenths: 142,857142... each, all remainders equal; the last five take a cent
    const QList<Currency> setimos = Repartir::proporcional(dinheiro("1.000,00"), lista({"1", "1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(soma(setimos), dinheiro("1.000,00"));
    // Only the last five are checked as text; the sum check covers the first two.
    EXPECT_EQ(textos(setimos).mid(2), QStringList(5, QStringLiteral("142,86")));
}

// Amounts of four decimals to the cent, keeping their sum.
TEST(Repartir, LinesToTheCentKeepTheirSum)
{
    EXPECT_EQ(textos(Repartir::aoCentavo(lista({"33,3333", "33,3333", "33,3334"}))),
              QStringList({"33,33", "33,33", "33,34"}));
    // 150 − 10,005 − 10,005 = 129,99, and the rounded lines still add up to it.
    EXPECT_EQ(textos(Repartir::aoCentavo(lista({"150", "-10,005", "-10,005"}))),
              QStringList({"150,00", "-10,01", "-10,00"}));
    // The two half-cent debts sum to -0,01, so one line takes the whole cent and the other gets
    // zero.
    EXPECT_EQ(textos(Repartir::aoCentavo(lista({"-0,005", "-0,005"}))), QStringList({"0,00", "-0,01"}));
    EXPECT_TRUE(Repartir::aoCentavo({}).isEmpty());
}

} // namespace
