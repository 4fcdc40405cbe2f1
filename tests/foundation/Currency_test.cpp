/*
 * Tests Currency, a fixed-point amount whose raw value counts ten-thousandths (1.5 is 15000). It
 * covers exact parsing of decimal text and half-to-even rounding whenever text, a double or a
 * product has more than four decimals. It also covers rounding and formatting to fewer places.
 */
#include "Currency.h"

#include <gtest/gtest.h>

TEST(Currency, DecimalTextIsExact)
{
    // A fifth decimal of exactly 5 goes to the even raw value (0.00005 to 0, 0.00015 to 2), while
    // 0.000051 is above half and becomes 1.
    const struct { const char *text; std::int64_t raw; } cases[] = {
        {"12345678901234.5678", 123456789012345678LL},
        {"-12345678901.2345", -123456789012345LL},
        {"0", 0}, {"1.5", 15000}, {"-1e-04", -1}, {"0.00005", 0}, {"0.00015", 2},
        {"0.000051", 1},
    };
    for (const auto &c : cases) {
        bool ok = false;
        EXPECT_EQ(Currency::fromDecimalText(QString::fromLatin1(c.text), &ok).raw(), c.raw)
            << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
    bool ok = true;
    // Text that is not a number reports failure through ok.
    Currency::fromDecimalText(QStringLiteral("abc"), &ok);
    EXPECT_FALSE(ok);
}

TEST(Currency, RoundingIsHalfToEven)
{
    EXPECT_EQ(Currency::fromRaw(125).rounded(2).raw(), 100);   // 0,0125 -> 0,01
    EXPECT_EQ(Currency::fromRaw(150).rounded(2).raw(), 200);   // 0,0150 -> 0,02
    EXPECT_EQ(Currency::fromRaw(250).rounded(2).raw(), 200);   // 0,0250 -> 0,02
    EXPECT_EQ(Currency::fromRaw(-250).rounded(2).raw(), -200);
    // -0.0251 is past the halfway point, so it moves away from zero to -0.03.
    EXPECT_EQ(Currency::fromRaw(-251).rounded(2).raw(), -300);
    EXPECT_EQ(Currency::fromDouble(0.00005L).raw(), 0);
    EXPECT_EQ(Currency::fromDouble(0.00015L).raw(), 2);
    // 10 × 0.333333 = 3.33333, which keeps four decimals as raw 33333.
    EXPECT_EQ((Currency::fromUnits(10) * 0.333333L).raw(), 33333);
    // 12.3456 rounds to 1235 cents.
    EXPECT_EQ(Currency::fromRaw(123456).toCents(), 1235);
    EXPECT_EQ(Currency::fromRaw(-123456).toDecimalText(2), QStringLiteral("-12.35"));
    EXPECT_EQ(Currency::fromRaw(5).toDecimalText(), QStringLiteral("0.0005"));
}
