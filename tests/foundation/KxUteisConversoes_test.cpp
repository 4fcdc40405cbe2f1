/*
 * Pins down how the KxUteis conversion helpers read and write Brazilian-formatted numbers, money,
 * booleans and dates, with one table-driven test per helper family. Money is checked at its raw
 * scale, where one unit is 10000 raw ("-5" gives -50000). This lets the tables show both the
 * parsing and the half-to-even rounding of digits past the fourth decimal. The lenient readers
 * (ToCurrency, ToInt, ToFloat) turn junk into zero or saturate, while the strict ones (ToInt64,
 * ToCurrencyStrict, SqlDecimalToCurrency, ToCurrencyBrazilian) throw ConversionError. The tests
 * share no state.
 */
#include "Clock.h"
#include "Errors.h"
#include "KxUteisConversoes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace KxUteis;

namespace {
// Builds a QString from UTF-8 bytes so the tables can hold accented text as plain C literals.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(KxUteisConversoes, ToCurrencyReadsWhatPeopleType)
{
    // Junk and bare symbols read as zero, and a minus on either side or parentheses make the
    // amount negative. The first comma is the decimal mark and later commas are dropped, so
    // "1,2,3" reads as 1.23 (raw 12300). A fifth decimal is rounded half to even on the raw value:
    // "0,00005" is 0.5 raw and goes to 0, "0,00015" is 1.5 and goes to 2, and "0,000051" is just
    // over a half and goes to 1. The last row is the largest raw value written out.
    const struct { const char *text; std::int64_t raw; } cases[] = {
        {"", 0}, {"abc", 0}, {"R$", 0}, {",", 0},
        {"-5", -50000}, {"5-", -50000}, {"(5)", -50000},
        {"1,2,3", 12300}, {"1.234,56", 12345600}, {"R$ 1234,56", 12345600},
        {"(1.234,56)", -12345600}, {"0,00005", 0}, {"0,00015", 2}, {"0,000051", 1},
        {"-0,00015", -2}, {"007,5", 75000}, {",5", 5000}, {"12,", 120000},
        {"922.337.203.685.477,5807", std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToCurrency(u(c.text)).raw(), c.raw) << c.text;
}

TEST(KxUteisConversoes, ToCurrencySaturatesBeyondTheRangeOfMoney)
{
    // Ten thousand nines is far past the largest amount, so every lenient read of it below must
    // saturate instead of overflowing.
    const QString huge(10000, QLatin1Char('9'));
    EXPECT_EQ(ToCurrency(huge), Currency::max());
    EXPECT_EQ(ToCurrency(QLatin1Char('-') + huge), -Currency::max());
    // One unit above the largest whole part is already out of range and saturates.
    EXPECT_EQ(ToCurrency(QStringLiteral("922337203685478")), Currency::max());
    // Leading zeros and endless decimals are no overflow.
    EXPECT_EQ(ToCurrency(QString(10000, QLatin1Char('0')) + QStringLiteral("7,25")).raw(), 72500);
    // A 1 followed by endless nines after the comma rounds up to exactly 2.0000 (raw 20000)
    // instead of overflowing.
    EXPECT_EQ(ToCurrency(QStringLiteral("1,") + huge).raw(), 20000);
    // The strict reader refuses what the lenient one saturates.
    EXPECT_THROW(ToCurrencyStrict(huge), ConversionError);
    // Saturated amounts add and subtract without wrapping around.
    EXPECT_EQ(Currency::max() + Currency::fromUnits(1), Currency::max());
    // Going below the negative maximum clamps at the lowest int64 raw value, one below -max.
    EXPECT_EQ(-Currency::max() - Currency::fromUnits(1), Currency::fromRaw(INT64_MIN));
}

TEST(KxUteisConversoes, ToIntKeepsDigitsAndAnswersMinusOneWhenTooBig)
{
    // Separators are ignored and the remaining digits are read as one integer, so "12,50" is 1250,
    // and parentheses negate. Anything outside the int range, of either sign, gives -1 rather than
    // an error, as the 2147483648 row shows.
    const struct { const char *text; int value; } cases[] = {
        {"00012", 12}, {"(3)", -3}, {"99999999999", -1}, {"-99999999999", -1},
        {"1.000", 1000}, {"12,50", 1250}, {"", 0}, {"abc", 0}, {"2147483647", 2147483647},
        {"2147483648", -1}, {"-2147483647", -2147483647},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToInt(u(c.text)), c.value) << c.text;
    // Leading zeros never count toward overflow, however many there are.
    EXPECT_EQ(ToInt(QString(10000, QLatin1Char('0')) + QStringLiteral("42")), 42);
}

TEST(KxUteisConversoes, StrictReadersRaise)
{
    // Non-digit text around the number is skipped, and the largest int64 still reads exactly.
    EXPECT_EQ(ToInt64(QStringLiteral("nº 9223372036854775807")), INT64_MAX);
    EXPECT_EQ(ToInt64(QStringLiteral("(12)")), -12);
    EXPECT_EQ(ToInt64(QString()), 0);
    // One past the int64 maximum must throw, not saturate or answer -1.
    EXPECT_THROW(ToInt64(QStringLiteral("9223372036854775808")), ConversionError);

    EXPECT_EQ(ToCurrencyStrict(QStringLiteral("1234,56")).raw(), 12345600);
    EXPECT_EQ(ToCurrencyStrict(QStringLiteral("1.234,56")).raw(), 12345600);
    EXPECT_EQ(ToCurrencyStrict(QString()).raw(), 0);
    // A second comma makes the strict reader throw, with a message in Portuguese that quotes the
    // offending text.
    try {
        ToCurrencyStrict(QStringLiteral("1,234,56"));
        FAIL() << "two commas must raise";
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), u("'1,234,56' não é um valor de ponto flutuante válido"));
    }

    // The SQL reader takes a point as the decimal mark, also accepts a comma, and understands
    // exponents: "-1e-04" is -0.0001, raw -1. Fourteen whole digits with four decimals still fit.
    const struct { const char *text; std::int64_t raw; } sql[] = {
        {"1234.5678", 12345678}, {"-10.5", -105000}, {"", 0}, {"1,5", 15000},
        {"-1e-04", -1}, {"12345678901234.5678", 123456789012345678LL},
    };
    for (const auto &c : sql)
        EXPECT_EQ(SqlDecimalToCurrency(u(c.text)).raw(), c.raw) << c.text;
    // Letters, a second point, inner spaces and a currency prefix all throw here, where the
    // lenient readers would skip them.
    for (const char *bad : {"abc", "1.2.3", "1 2", "R$ 5"})
        EXPECT_THROW(SqlDecimalToCurrency(u(bad)), ConversionError) << bad;
}

TEST(KxUteisConversoes, ToFloat)
{
    EXPECT_DOUBLE_EQ(ToFloat(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(ToFloat(QStringLiteral("(0,25)")), -0.25);
    EXPECT_DOUBLE_EQ(ToFloat(QStringLiteral("x")), 0.0);
    // 400 nines overflow a double and saturate at its maximum, while a 1 after 400 zeros
    // underflows to exactly 0.
    EXPECT_EQ(ToFloat(QString(400, QLatin1Char('9'))), std::numeric_limits<double>::max());
    EXPECT_EQ(ToFloat(QStringLiteral("0,") + QString(400, QLatin1Char('0')) + QStringLiteral("1")), 0.0);
}

TEST(KxUteisConversoes, TextClasses)
{
    // Empty text counts as numeric but not as decimal. IsNumericText accepts signs, parentheses,
    // points and commas anywhere, but a space breaks it.
    EXPECT_TRUE(IsNumericText(QString()));
    EXPECT_TRUE(IsNumericText(QStringLiteral("(1.234,56)-")));
    EXPECT_FALSE(IsNumericText(QStringLiteral("1 2")));
    EXPECT_TRUE(IsDigitsText(QStringLiteral("0123")));
    EXPECT_FALSE(IsDigitsText(QStringLiteral("  ")));
    EXPECT_FALSE(IsDigitsText(QStringLiteral("12.3")));
    EXPECT_TRUE(IsDecimalText(QStringLiteral("1.234,5")));
    EXPECT_FALSE(IsDecimalText(QString()));
    EXPECT_FALSE(IsDecimalText(QStringLiteral("-1")));
    // Only one-character needles are counted, so ";;" gives 0. Counting also stops at an embedded
    // NUL, so only the first of the two semicolons is seen.
    EXPECT_EQ(CountChar(QStringLiteral("a;b;c"), QStringLiteral(";")), 2);
    EXPECT_EQ(CountChar(QStringLiteral("a;b;c"), QStringLiteral(";;")), 0);
    EXPECT_EQ(CountChar(QStringLiteral("a;b") + QChar(0) + QStringLiteral(";c"),
                        QStringLiteral(";")), 1);
}

TEST(KxUteisConversoes, MoneyToTextAndBack)
{
    // Text output keeps two decimals with thousands points and rounds the raw value half to even.
    // For example, 125 raw is 1.25 cents and prints as 0,01, while 150 raw is 1.5 cents and prints
    // as 0,02. The int64 extremes print without overflow.
    const struct { std::int64_t raw; const char *text; const char *decimal; } cases[] = {
        {0, "0,00", "0.00"},
        {12345600, "1.234,56", "1234.56"},
        {12345678910, "1.234.567,89", "1234567.89"},
        {-12345600, "-1.234,56", "-1234.56"},
        {125, "0,01", "0.01"},   // half to even, as the bank files' cents
        {150, "0,02", "0.02"},
        {9990000, "999,00", "999.00"},
        {INT64_MAX, "922.337.203.685.477,58", "922337203685477.58"},
        {INT64_MIN, "-922.337.203.685.477,58", "-922337203685477.58"},
    };
    for (const auto &c : cases) {
        const Currency value = Currency::fromRaw(c.raw);
        EXPECT_EQ(CurrencyToText(value), u(c.text)) << c.raw;
        EXPECT_EQ(CurrencyToDecimalText(value), u(c.decimal)) << c.raw;
        // Reading the printed text back gives the value rounded to two decimals, through both the
        // lenient and the strict reader.
        EXPECT_EQ(ToCurrency(CurrencyToText(value)), value.rounded(2)) << c.raw;
        EXPECT_EQ(ToCurrencyStrict(CurrencyToText(value)), value.rounded(2)) << c.raw;
    }
    EXPECT_EQ(ToCurrency(QStringLiteral("(1.234,56)")).raw(), -12345600);
}

TEST(KxUteisConversoes, FloatToText)
{
    // The output always has ten decimals, with thousands points in the whole part, even for 1e20.
    EXPECT_EQ(FloatToText(1234.5), u("1.234,5000000000"));
    EXPECT_EQ(FloatToText(0.1), u("0,1000000000"));
    EXPECT_EQ(FloatToText(-2.0), u("-2,0000000000"));
    EXPECT_EQ(FloatToText(123456789012.5), u("123.456.789.012,5000000000"));
    EXPECT_EQ(FloatToText(1e20), u("100.000.000.000.000.000.000,0000000000"));
}

TEST(KxUteisConversoes, ToSqlDecimal)
{
    // Brazilian text is rewritten as a point-decimal literal and parentheses become a minus. A
    // lone minus gives "-0", and text with no digits, such as a quoted SQL fragment, gives "0".
    const struct { const char *text; const char *sql; } cases[] = {
        {"1.234,56", "1234.56"}, {"(10,00)", "-10.00"}, {"", "0"}, {"R$ 5", "5"},
        {"-", "-0"}, {"x'; DROP TABLE", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToSqlDecimal(u(c.text)), u(c.sql)) << c.text;
}

TEST(KxUteisConversoes, Booleans)
{
    // Only "sim" in any letter case and exactly "1" are true; surrounding spaces, "S", "true" and
    // "0" are false.
    for (const char *t : {"sim", "Sim", "SIM", "1", "sIm"})
        EXPECT_TRUE(ToBool(u(t))) << t;
    for (const char *t : {"S", "true", " 1", "", "1 ", "SIM ", "Não", "0"})
        EXPECT_FALSE(ToBool(u(t))) << t;
    // The second argument chooses between the Portuguese words and the digits.
    EXPECT_EQ(BoolToText(true, true), u("Sim"));
    EXPECT_EQ(BoolToText(false, true), u("Não"));
    EXPECT_EQ(BoolToText(true, false), u("1"));
    EXPECT_EQ(BoolToText(false, false), u("0"));
    EXPECT_EQ(BoolToInt(true), 1);
    // Any nonzero integer is true, negatives included.
    EXPECT_TRUE(IntToBool(-3));
    EXPECT_FALSE(IntToBool(0));
}

TEST(KxUteisConversoes, DatesInSqlAndMonths)
{
    // SqlDate writes the month first, drops any time part, and gives empty text for a null date.
    EXPECT_EQ(SqlDate(QDate(2011, 3, 5)), u("03/05/2011"));
    EXPECT_EQ(SqlDate(QDateTime(QDate(2011, 12, 25), QTime(10, 0))), u("12/25/2011"));
    EXPECT_EQ(SqlDate(QDate()), QString());

    // Takes month/year text and answers the month's last day as dd/MM/yy, following leap years. A
    // month out of range, or text that is not a date, gives empty text.
    EXPECT_EQ(LastDayOfMonth(u("02/2011")), u("28/02/11"));
    EXPECT_EQ(LastDayOfMonth(u("02/2012")), u("29/02/12"));
    EXPECT_EQ(LastDayOfMonth(u("04/2012")), u("30/04/12"));
    EXPECT_EQ(LastDayOfMonth(u("12/2012")), u("31/12/12"));
    EXPECT_EQ(LastDayOfMonth(u("13/2011")), QString());
    EXPECT_EQ(LastDayOfMonth(u("abc")), QString());

    // The year modulo 100 without zero padding, so year 5 gives "5".
    EXPECT_EQ(TwoDigitYear(2011), u("11"));
    EXPECT_EQ(TwoDigitYear(5), u("5"));
    EXPECT_EQ(TwoDigitYear(1999), u("99"));

    // Month names match only with a capital initial and no leading space. Both the abbreviation
    // and the full name are accepted, and no match gives 0.
    EXPECT_EQ(MonthNumber(u("jan")), 0);
    EXPECT_EQ(MonthNumber(u(" Jan")), 0);
    EXPECT_EQ(MonthNumber(u("Jan")), 1);
    EXPECT_EQ(MonthNumber(u("Março")), 3);
    EXPECT_EQ(MonthNumber(u("Dez")), 12);
    EXPECT_EQ(MonthNumber(u("Dezembro")), 12);
    EXPECT_EQ(MonthName(3, false), u("Março"));
    EXPECT_EQ(MonthName(8, true), u("Ago"));
    // Numbers outside 1 to 12 give empty text.
    EXPECT_EQ(MonthName(0, true), QString());
    EXPECT_EQ(MonthName(13, false), QString());
}

TEST(KxUteisConversoes, TypedDates)
{
    // Only dd/MM/yyyy or dd/MM/yy with a two-digit day and month is valid. Day and month are
    // checked against 31 and 12 but not against each other, so "31/02/2011" passes; a far-future
    // year is refused.
    const struct { const char *text; bool valid; } valid[] = {
        {"15/03/2011", true}, {"31/02/2011", true}, {"15/03/11", true}, {"00/03/2011", false},
        {"32/03/2011", false}, {"15/13/2011", false}, {"15/03/4011", false},
        {"15-03-2011", false}, {"1/3/2011", false}, {"15/03/201", false}, {"", false},
    };
    for (const auto &c : valid)
        EXPECT_EQ(IsValidDate(u(c.text)), c.valid) << c.text;

    // Eight or six digits become a slashed date. A bad day or month, or separators among the eight
    // characters, give just "//", while a wrong length or letters give empty text.
    const struct { const char *text; const char *result; } compact[] = {
        {"15102011", "15/10/2011"}, {"150311", "15/03/11"}, {"01102011", "01/10/2011"},
        {"32012011", "//"}, {"01133011", "//"}, {"1012011", ""}, {"01-02-11", "//"},
        {"abcdefgh", ""}, {"", ""},
    };
    for (const auto &c : compact)
        EXPECT_EQ(CompactDateToText(u(c.text)), u(c.result)) << c.text;

    // A four-digit year is cut to two digits when the day and month have two digits each; any
    // other text comes back unchanged.
    const struct { const char *text; const char *result; } normalized[] = {
        {"03/2011", "03/11"}, {"00/2011", "00/11"}, {"3/2011", "3/2011"},
        {"15/03/2011", "15/03/11"}, {"15/03/11", "15/03/11"}, {"abc", "abc"},
    };
    for (const auto &c : normalized)
        EXPECT_EQ(NormalizeDateText(u(c.text)), u(c.result)) << c.text;

    // The time is appended only when it is not midnight.
    EXPECT_EQ(DateToNormalizedText(QDateTime(QDate(2011, 3, 15), QTime(0, 0))), u("15/03/11"));
    EXPECT_EQ(DateToNormalizedText(QDateTime(QDate(2011, 3, 15), QTime(10, 20, 30))),
              u("15/03/11 10:20:30"));
}

TEST(KxUteisConversoes, DelphiDayCount)
{
    // Counts days from the date tested as day 0, so two days later is day 2; DateFromDelphiDay is
    // the inverse.
    EXPECT_EQ(DelphiDayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(DelphiDayNumber(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(DelphiDayNumber(QDate(2011, 10, 15)), 40831);
    EXPECT_EQ(DateFromDelphiDay(40831), QDate(2011, 10, 15));
}

// Amounts handed over as text (API, plug-ins, document variables): only the Brazilian
// form is money, and a point that does not group thousands is refused, never read as
// a thousands point.
TEST(KxUteisConversoes, BrazilianAmountsOnly)
{
    // A point is taken only as a thousands group of exactly three digits, and surrounding spaces
    // are trimmed. A plain integer means whole units, so "10" is 1000 cents.
    const struct { const char *text; std::int64_t cents; } aceitos[] = {
        {"10,50", 1050}, {"1.050,00", 105000}, {"1.050", 105000}, {"1234,5", 123450}, {"10", 1000},
        {"R$ 1.234.567,89", 123456789}, {"-2,00", -200}, {" 0,05 ", 5}, {"", 0},
    };
    for (const auto &a : aceitos)
        EXPECT_EQ(ToCurrencyBrazilian(u(a.text), QStringLiteral("valor")).toCents(), a.cents) << a.text;
    // Every refusal must name the field it was given and quote the refused text in the message.
    for (const char *recusado : {"10.50", "1.05", "1,050.00", "10,50,1", "1.0500", "abc", "10,5a", "1.23"}) {
        try {
            ToCurrencyBrazilian(u(recusado), QStringLiteral("valor"));
            ADD_FAILURE() << recusado << " must be refused";
        } catch (const ConversionError &e) {
            EXPECT_TRUE(e.message().contains(u("campo \"valor\""))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u(recusado))) << e.message().toStdString();
        }
    }
}
