/*
 * Pins down strict conversion rules. Whole numbers take a sign and leading blanks. Floats use the
 * comma as decimal separator and allow an exponent. Dates are day/month with an optional two- or
 * four-digit year. toInt and toFloat throw ConversionError on bad input, as toDate does, while
 * readDate returns a result that tests false.
 */
#include "Clock.h"
#include "Conversion.h"
#include "Errors.h"

#include <gtest/gtest.h>

TEST(Conversion, StrictWholeNumbers)
{
    EXPECT_EQ(Conversion::toInt(QStringLiteral("  -42")), -42);
    EXPECT_EQ(Conversion::toInt(QStringLiteral("+7")), 7);
    EXPECT_EQ(Conversion::toInt(QStringLiteral("-2147483648")), INT_MIN);
    EXPECT_EQ(Conversion::toInt64(QStringLiteral("9223372036854775807")), INT64_MAX);
    // Leading blanks pass but a trailing one fails, and 2147483648 is one past INT_MAX, so
    // overflow throws instead of wrapping.
    for (const char *bad : {"", " ", "-", "12 ", "1a", "2147483648", "1,5", "$1"})
        EXPECT_THROW(Conversion::toInt(QString::fromLatin1(bad)), ConversionError) << bad;
    try {
        Conversion::toInt(QStringLiteral("abc"));
        FAIL();
    } catch (const ConversionError &e) {
        // The message quotes the rejected text exactly as given.
        EXPECT_EQ(e.message(), QString::fromUtf8("'abc' não é um valor inteiro válido"));
    }
}

TEST(Conversion, StrictFloats)
{
    EXPECT_DOUBLE_EQ(Conversion::toFloat(QStringLiteral(" 1,5 ")), 1.5);
    EXPECT_DOUBLE_EQ(Conversion::toFloat(QStringLiteral("-2")), -2.0);
    EXPECT_DOUBLE_EQ(Conversion::toFloat(QStringLiteral("1,5E3")), 1500.0);
    EXPECT_DOUBLE_EQ(Conversion::toFloat(QStringLiteral("+,5")), 0.5);
    // Only the comma separates decimals, so "1.5" throws, and 1e999 overflows a double, so it
    // throws too.
    for (const char *bad : {"", ",", "1.5", "1,5,", "1E", "1e999", "0012 34", "R$1"})
        EXPECT_THROW(Conversion::toFloat(QString::fromLatin1(bad)), ConversionError) << bad;
}

TEST(Conversion, ShortDates)
{
    // Fixing the clock makes the year that is filled in for a day/month entry predictable.
    Clock::fix(QDateTime(QDate(2025, 6, 1), QTime(12, 0)));
    EXPECT_EQ(Conversion::readDate(QStringLiteral("15/03/2011")), QDate(2011, 3, 15));
    EXPECT_EQ(Conversion::readDate(QStringLiteral("5/3/11")), QDate(2011, 3, 5));
    EXPECT_EQ(Conversion::readDate(QStringLiteral("29/02/00")), QDate(2000, 2, 29));
    // Two-digit years split between 80, read as 1980, and 74, read as 2074, with 00 landing in
    // 2000.
    EXPECT_EQ(Conversion::readDate(QStringLiteral("01/01/80")), QDate(1980, 1, 1));
    EXPECT_EQ(Conversion::readDate(QStringLiteral("01/01/74")), QDate(2074, 1, 1));
    // With no year given, the fixed clock supplies 2025.
    EXPECT_EQ(Conversion::readDate(QStringLiteral(" 10/07 ")), QDate(2025, 7, 10));
    for (const char *bad : {"", "31/02/2011", "15/13/2011", "15-03-2011", "15/03/2011/1",
                            "aa/bb/cccc", "15/03/20111", "00/01/2011"})
        EXPECT_FALSE(Conversion::readDate(QString::fromLatin1(bad))) << bad;
    // The same impossible date that readDate reports as empty makes toDate throw.
    EXPECT_THROW(Conversion::toDate(QStringLiteral("31/02/2011")), ConversionError);
    Clock::release();
}
