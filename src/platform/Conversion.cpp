#include "Conversion.h"

#include "Clock.h"
#include "Errors.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

[[noreturn]] void notInteger(const QString &text)
{
    throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
}

// Reads "[blanks][sign]digits" into the magnitude limit given; throws on anything else.
qint64 readWhole(const QString &text, qint64 max)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        notInteger(text);
    // Accumulated as a negative number, whose range is one larger.
    const qint64 min = -max - 1;
    const qint64 limit = negative ? min : -max;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            notInteger(text);
        const int d = text[i].unicode() - u'0';
        if (value < (limit + d) / 10)
            notInteger(text);
        value = value * 10 - d;
    }
    return negative ? value : -value;
}

} // namespace

namespace Conversion {

int toInt(const QString &text)
{
    return static_cast<int>(readWhole(text, std::numeric_limits<int>::max()));
}

qint64 toInt64(const QString &text)
{
    return readWhole(text, std::numeric_limits<qint64>::max());
}

double toFloat(const QString &text)
{
    const QString t = text.trimmed();
    std::string ascii;
    ascii.reserve(static_cast<size_t>(t.size()));
    qsizetype i = 0;
    bool digits = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ascii += static_cast<char>(t[i++].unicode());
    for (; i < t.size() && isDigit(t[i]); ++i, digits = true)
        ascii += static_cast<char>(t[i].unicode());
    if (i < t.size() && t[i] == QLatin1Char(',')) {
        ascii += '.';
        for (++i; i < t.size() && isDigit(t[i]); ++i, digits = true)
            ascii += static_cast<char>(t[i].unicode());
    }
    if (digits && i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
            ascii += static_cast<char>(t[i++].unicode());
        bool expDigits = false;
        for (; i < t.size() && isDigit(t[i]); ++i, expDigits = true)
            ascii += static_cast<char>(t[i].unicode());
        if (!expDigits)
            digits = false;
    }
    double value = 0;
    const char *first = ascii.data();
    if (!ascii.empty() && ascii[0] == '+')
        ++first; // from_chars takes no plus sign
    const auto [end, ec] = std::from_chars(first, ascii.data() + ascii.size(), value);
    if (!digits || i != t.size() || ec != std::errc() || end != ascii.data() + ascii.size()
        || !std::isfinite(value))
        throw ConversionError(
            QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text));
    return value;
}

std::optional<QDate> readDate(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int numbers[3] = {0, 0, 0};
    for (qsizetype p = 0; p < parts.size(); ++p) {
        const QString &part = parts[p];
        const qsizetype maxDigits = p == 2 ? 4 : 2;
        if (part.isEmpty() || part.size() > maxDigits)
            return std::nullopt;
        for (QChar c : part) {
            if (!isDigit(c))
                return std::nullopt;
            numbers[p] = numbers[p] * 10 + (c.unicode() - u'0');
        }
    }
    // Today is read only when the year needs it: each read asks the system for the
    // local time zone.
    int year = numbers[2];
    if (parts.size() == 2) {
        year = Clock::today().year();
    } else if (parts[2].size() <= 2) {
        // Two-digit years fall within fifty years before today or later.
        const int threshold = Clock::today().year() - 50;
        year += threshold / 100 * 100;
        if (year < threshold)
            year += 100;
    }
    if (year < 1)
        return std::nullopt;
    const QDate date(year, numbers[1], numbers[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QDate toDate(const QString &text)
{
    if (auto d = readDate(text))
        return *d;
    throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
}

} // namespace Conversion
