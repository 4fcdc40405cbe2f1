#include "ValorExtenso.h"

#include "Errors.h"

#include <gtest/gtest.h>

using ValorExtenso::NumeroPorExtenso;
using ValorExtenso::ValorPorExtenso;

// The pieces are joined as they come: doubled and leading blanks are part of the text.
TEST(ValorExtenso, AmountsInWords)
{
    const struct { double valor; const char *texto; } casos[] = {
        {0.01, "um centavo "},
        {1.00, "um real "},
        {1.01, "um real  e um centavo "},
        {1.29, "um real  e vinte e nove centavos "}, // 0,29 is 0,28999... in binary
        {1.50, "um real  e cinqüenta  centavos "},
        {2.00, "dois reais "},
        {21.00, "vinte e um reais "},
        {21.01, "vinte e um reais  e um centavo "},
        {100.00, "cem  reais "},
        {101.00, " cento e um reais "},
        {150.00, " cento e cinqüenta  reais "},
        {1000.00, "um mil  reais "},
        {2001.00, "dois mil um reais "},
        {1000000.00, "um milhão  reais "},
        {2345678.90, "dois milhões trezentos e quarenta e cinco mil seiscentos e setenta e oito reais  e noventa  centavos "},
        {1000000000.00, "um bilhão  reais "},
        {4294967295.99, "quatro bilhões duzentos e noventa e quatro milhões novecentos e sessenta e sete mil "
                        "duzentos e noventa e cinco reais  e noventa e nove centavos "},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValorPorExtenso(c.valor), QString::fromUtf8(c.texto)) << c.valor;
}

TEST(ValorExtenso, WholeNumbers)
{
    EXPECT_EQ(NumeroPorExtenso(0), QString());
    EXPECT_EQ(NumeroPorExtenso(19), QStringLiteral("dezenove"));
    EXPECT_EQ(NumeroPorExtenso(90), QStringLiteral("noventa "));
    EXPECT_EQ(NumeroPorExtenso(900), QStringLiteral("novecentos "));
    EXPECT_EQ(NumeroPorExtenso(999), QStringLiteral("novecentos e noventa e nove"));
    EXPECT_EQ(NumeroPorExtenso(1999999), QStringLiteral("um milhão novecentos e noventa e nove mil novecentos e noventa e nove"));
}

TEST(ValorExtenso, AmountsOutOfRangeAreRefused)
{
    const struct { double valor; const char *mensagem; } casos[] = {
        {0.0, "0 Valor fora da faixa 0,01..4294967295,99"},
        {-5.5, "-5,5 Valor fora da faixa 0,01..4294967295,99"},
        {0.001, "0,001 Valor fora da faixa 0,01..4294967295,99"},
        {4294967296.0, "4294967296 Valor fora da faixa 0,01..4294967295,99"},
    };
    for (const auto &c : casos) {
        try {
            ValorPorExtenso(c.valor);
            ADD_FAILURE() << c.valor;
        } catch (const KxError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
}
