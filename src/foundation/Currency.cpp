#include "Currency.h"

#include <cmath>
#include <limits>

std::int64_t roundHalfEven(long double value)
{
    if (std::isnan(value))
        return 0;
    constexpr long double maxv = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
    constexpr long double minv = static_cast<long double>(std::numeric_limits<std::int64_t>::min());
    if (value >= maxv)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= minv)
        return std::numeric_limits<std::int64_t>::min();
    long double floorv = std::floor(value);
    const long double diff = value - floorv;
    auto result = static_cast<std::int64_t>(floorv);
    if (diff > 0.5L || (diff == 0.5L && (result % 2 != 0)))
        ++result;
    return result;
}

Currency Currency::fromDouble(long double value)
{
    return fromRaw(roundHalfEven(value * Scale));
}

Currency Currency::fromDecimalText(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    // Plain decimal texts are read digit by digit so that nothing passes through a
    // binary float; exponent forms ("-1e-04", as the driver writes tiny values)
    // fall back to a double, which is exact for them.
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    std::int64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool inFraction = false;
    bool any = false;
    bool plain = true;
    bool overflow = false;
    int roundDigit = -1;
    bool stickyBeyond = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            any = true;
            const int d = c - u'0';
            if (!inFraction) {
                if (whole > (std::numeric_limits<std::int64_t>::max() / Scale - 9) / 10)
                    overflow = true;
                else
                    whole = whole * 10 + d;
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            } else if (d != 0) {
                stickyBeyond = true;
            }
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
        } else {
            plain = false;
            break;
        }
    }
    Currency result;
    bool good = false;
    if (plain && any && !overflow) {
        for (int k = fracDigits; k < 4; ++k)
            frac *= 10;
        std::int64_t raw = whole * Scale + frac;
        if (roundDigit > 5 || (roundDigit == 5 && (stickyBeyond || (raw % 2 != 0))))
            ++raw;
        result = fromRaw(negative ? -raw : raw);
        good = true;
    } else if (!plain) {
        bool dOk = false;
        const double d = t.toDouble(&dOk);
        if (dOk && std::isfinite(d) && std::fabs(d) < 9.2e14) {
            result = fromDouble(d);
            good = true;
        }
    }
    if (ok)
        *ok = good;
    return result;
}

std::int64_t Currency::toCents() const
{
    return rounded(2).m_raw / 100;
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    std::int64_t q = m_raw / unit;
    std::int64_t r = m_raw % unit;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > unit || (twice == unit && (q % 2 != 0)))
        q += (m_raw < 0 ? -1 : 1);
    return fromRaw(q * unit);
}

QString Currency::toDecimalText(int decimals) const
{
    const Currency r = rounded(decimals);
    const std::int64_t v = r.m_raw;
    const bool negative = v < 0;
    const auto mag = static_cast<std::uint64_t>(negative ? -(v + 1) : v) + (negative ? 1 : 0);
    QString s = QString::number(mag / Scale);
    if (decimals > 0) {
        QString frac = QString::number(mag % Scale).rightJustified(4, QLatin1Char('0'));
        s += QLatin1Char('.') + frac.left(decimals);
    }
    return negative ? QLatin1Char('-') + s : s;
}

Currency Currency::operator*(long double factor) const
{
    return fromRaw(roundHalfEven(static_cast<long double>(m_raw) * factor));
}

Currency Currency::operator/(long double divisor) const
{
    return fromRaw(roundHalfEven(static_cast<long double>(m_raw) / divisor));
}

long double Currency::operator/(Currency o) const
{
    return static_cast<long double>(m_raw) / static_cast<long double>(o.m_raw);
}
