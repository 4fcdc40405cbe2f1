/*
 * Checks the bar-code helpers against fixed numbers: the due-date factor and its restart at 1000,
 * a published bar code and its digitable line, the general check digit, and the refusal of parts
 * that do not fit. Each case pairs a literal input with the exact value expected back, so any
 * change to these rules shows up as a mismatch.
 */
#include "CodigoBarras.h"

#include "Errors.h"

#include <gtest/gtest.h>

TEST(CodigoBarras, FatorVencimentoRecomecaEm1000)
{
    // Factors count days from 1997-10-07: 2000-07-03 is 1000 days on, so it gives 1000. Dates
    // before that base and an invalid QDate both give 0.
    const struct { QDate data; int fator; } casos[] = {
        {QDate(1997, 10, 7), 0},    {QDate(1997, 10, 8), 1},     {QDate(2000, 7, 3), 1000},
        {QDate(2025, 2, 21), 9999}, {QDate(2025, 2, 22), 1000},  {QDate(2025, 2, 23), 1001},
        // The second round ends after 9000 days, like the first after 9999.
        {QDate(2025, 2, 22).addDays(8999), 9999}, {QDate(2025, 2, 22).addDays(9000), 1000},
        // No due date: the bank's "0000".
        {QDate(), 0}, {QDate(1990, 1, 1), 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CodigoBarras::FatorVencimento(c.data), c.fator) << c.data.toString().toStdString();
}

TEST(CodigoBarras, ExemploPublicadoDaLinhaDigitavel)
{
    // Characters 5 to 8 here, 4395, are the factor of 1997-10-07 plus 4395 days, and the next ten,
    // 0000002980, are 2980 cents. The Montar call below rebuilds the code from those same parts.
    const QByteArray codigo = "34199439500000029801090000015710293013280000";
    EXPECT_TRUE(CodigoBarras::Valido(codigo));
    EXPECT_EQ(CodigoBarras::LinhaDigitavel(codigo),
              QByteArray("34191.09008 00015.710296 30132.800001 9 43950000002980"));
    // The same bar code composed from its parts.
    EXPECT_EQ(CodigoBarras::Montar("341", QDate(1997, 10, 7).addDays(4395), Currency::fromCents(2980),
                                   "1090000015710293013280000"),
              codigo);
}

TEST(CodigoBarras, DigitoGeralTrocaZeroDezEOnzePorUm)
{
    // 43 zeros: sum 0, 11 - 0 = 11 -> 1.
    EXPECT_EQ(CodigoBarras::DigitoGeral(QByteArray(43, '0')), '1');
    // A single 1 weighted 2: 11 - 2 = 9.
    EXPECT_EQ(CodigoBarras::DigitoGeral(QByteArray(42, '0') + '1'), '9');
    // 5 * 2 = 10: 11 - 10 = 1, a plain 1.
    EXPECT_EQ(CodigoBarras::DigitoGeral(QByteArray(42, '0') + '5'), '1');
    // 6 * 2 = 12, remainder 1: 11 - 1 = 10 -> 1.
    EXPECT_EQ(CodigoBarras::DigitoGeral(QByteArray(42, '0') + '6'), '1');
    // A wrong digit makes the code invalid and gives no line.
    QByteArray codigo = "34199439500000029801090000015710293013280000";
    // Index 4 holds the general digit, 9 in this code, so writing 8 there breaks it.
    codigo[4] = '8';
    EXPECT_FALSE(CodigoBarras::Valido(codigo));
    EXPECT_TRUE(CodigoBarras::LinhaDigitavel(codigo).isEmpty());
    EXPECT_TRUE(CodigoBarras::LinhaDigitavel("123").isEmpty());
}

TEST(CodigoBarras, RecusaPartesQueNaoCabem)
{
    const QByteArray livre(25, '0');
    EXPECT_THROW(CodigoBarras::Montar("341", {}, Currency::fromCents(1), "123"), KxError);
    EXPECT_THROW(CodigoBarras::Montar("341", {}, Currency::fromCents(1), QByteArray(24, '0') + 'A'),
                 KxError);
    EXPECT_THROW(CodigoBarras::Montar("41", {}, Currency::fromCents(1), livre), KxError);
    EXPECT_THROW(CodigoBarras::Montar("341", {}, Currency::fromCents(-1), livre), KxError);
    // 10000000000 cents needs eleven digits, but the amount field holds ten.
    EXPECT_THROW(CodigoBarras::Montar("341", {}, Currency::fromCents(10000000000LL), livre), KxError);
    // The largest amount that fits: 99.999.999,99.
    EXPECT_EQ(CodigoBarras::Montar("341", {}, Currency::fromCents(9999999999LL), livre).mid(5, 14),
              QByteArray("00009999999999"));
}
