// Any byte string, of any length, through the readers of numbers, money, booleans
// and dates that take what users type: none may crash, overflow or leave its range.
#include "Conversion.h"
#include "Errors.h"
#include "KxUteis.h"
#include "Win1252.h"

#include <cstdlib>
#include <cstdint>

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}

template<typename F>
void strict(F f)
{
    try {
        f();
    } catch (const ConversionError &) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        Win1252::toUnicode(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    using namespace KxUteis;

    const Currency money = ToCurrency(text);
    check(money >= -Currency::max() && money <= Currency::max());
    // What the printer writes, every reader takes back.
    const QString shown = CurrencyToText(money);
    check(ToCurrency(shown) == money.rounded(2));
    check(ToCurrencyStrict(shown) == money.rounded(2));
    check(SqlDecimalToCurrency(CurrencyToDecimalText(money)) == money.rounded(2));
    for (QChar c : ToSqlDecimal(text))
        check(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'));

    const int whole = ToInt(text);
    check(whole == -1 || IsNumericText(QString::number(whole)));
    (void)ToFloat(text);
    (void)FloatToText(ToFloat(text));
    strict([&] { (void)ToInt64(text); });
    strict([&] { (void)ToCurrencyStrict(text); });
    strict([&] { (void)SqlDecimalToCurrency(text); });
    strict([&] { (void)Conversion::toInt(text); });
    strict([&] { (void)Conversion::toInt64(text); });
    strict([&] { (void)Conversion::toFloat(text); });
    strict([&] { (void)Conversion::toDate(text); });
    (void)IsDigitsText(text);
    (void)IsDecimalText(text);
    (void)CountChar(text, text.left(1));

    (void)ToBool(text);
    (void)LastDayOfMonth(text);
    (void)MonthNumber(text);
    (void)IsValidDate(text);
    const QString compact = CompactDateToText(text);
    check(compact.isEmpty() || compact == QLatin1String("//") || IsValidDate(compact));
    (void)NormalizeDateText(text);
    return 0;
}
