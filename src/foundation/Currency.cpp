/*
 * Implements Currency's conversions and rounding. Floating-point values are scaled to
 * ten-thousandths and rounded by roundHalfEven; decimal text made only of digits is read exactly
 * by fromDigits, and other texts go through double. rounded does half-even rounding on the raw
 * integer, and toCents and toDecimalText build on it.
 */
#include "Currency.h"

#include <cmath>
#include <limits>

std::int64_t roundHalfEven(long double value)
{
    if (std::isnan(value))
        return 0;
    // Values at or past the int64 limits saturate rather than overflow the cast; NaN gives 0.
    constexpr long double maxv = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
    constexpr long double minv = static_cast<long double>(std::numeric_limits<std::int64_t>::min());
    if (value >= maxv)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= minv)
        return std::numeric_limits<std::int64_t>::min();
    long double floorv = std::floor(value);
    const long double diff = value - floorv;
    auto result = static_cast<std::int64_t>(floorv);
    // 2.5 has floor 2, diff 0.5, even, so it stays 2; 3.5 becomes 4; -2.5 has floor -3, which is
    // odd, so it becomes -2.
    if (diff > 0.5L || (diff == 0.5L && (result % 2 != 0)))
        ++result;
    return result;
}

Currency Currency::fromDouble(long double value)
{
    return fromRaw(roundHalfEven(value * Scale));
}

namespace {
bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

Currency Currency::fromDigits(QStringView whole, QStringView fraction, bool negative,
                              bool *overflow)
{
    constexpr std::int64_t maxRaw = std::numeric_limits<std::int64_t>::max();
    bool over = false;
    std::int64_t units = 0;
    for (QChar c : whole) {
        const int d = c.unicode() - u'0';
        // Checked before multiplying, so that units never exceeds maxRaw / Scale (922337203685477)
        // and units * Scale cannot overflow.
        if (units > (maxRaw / Scale - d) / 10) {
            over = true;
            break;
        }
        units = units * 10 + d;
    }
    std::int64_t frac = 0;
    int roundDigit = 0;
    bool sticky = false;
    // The first four digits form frac, the fifth decides the rounding, and any later nonzero digit
    // sets sticky and ends the loop. Whole "1" with fraction "00015" gives frac 1, roundDigit 5,
    // raw 10001, which is odd, so it becomes 10002.
    for (qsizetype i = 0; i < fraction.size() && !sticky; ++i) {
        const int d = fraction[i].unicode() - u'0';
        if (i < 4)
            frac = frac * 10 + d;
        else if (i == 4)
            roundDigit = d;
        else
            sticky = d != 0;
    }
    // A short fraction is padded: "5" becomes 5000.
    for (qsizetype i = fraction.size(); i < 4; ++i)
        frac *= 10;
    std::int64_t raw = maxRaw;
    if (!over && units > (maxRaw - frac) / Scale)
        over = true;
    if (!over) {
        raw = units * Scale + frac;
        // Rounding up from maxRaw would wrap, so it is reported as overflow instead.
        if (roundDigit > 5 || (roundDigit == 5 && (sticky || raw % 2 != 0))) {
            if (raw == maxRaw)
                over = true;
            else
                ++raw;
        }
    }
    if (overflow)
        *overflow = over;
    // The sign goes on after rounding, so ties round the same on both sides, and the saturated
    // magnitude negates to -maxRaw.
    return fromRaw(negative ? -raw : raw);
}

Currency Currency::fromDecimalText(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    // Plain decimal texts are read digit by digit so that nothing passes through a
    // binary float; exponent forms ("-1e-04", as the driver writes tiny values)
    // fall back to a double, which is exact for them.
    QStringView v(t);
    bool negative = false;
    if (!v.isEmpty() && (v[0] == QLatin1Char('-') || v[0] == QLatin1Char('+'))) {
        negative = v[0] == QLatin1Char('-');
        v = v.mid(1);
    }
    const qsizetype point = v.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? v : v.left(point);
    const QStringView fraction = point < 0 ? QStringView() : v.mid(point + 1);
    Currency result;
    bool good = false;
    // Empty runs pass allDigits, so "5." and ".5" are read here; only a text with neither part
    // goes to the double path.
    if (allDigits(whole) && allDigits(fraction) && !(whole.isEmpty() && fraction.isEmpty())) {
        bool overflow = false;
        const Currency c = fromDigits(whole, fraction, negative, &overflow);
        if (!overflow) {
            result = c;
            good = true;
        }
    } else {
        bool dOk = false;
        const double d = t.toDouble(&dOk);
        // The bound keeps value * Scale under the int64 limit (9.2e18 against about 9.22e18).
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
    // rounded(2) leaves a multiple of 100, so the division is exact: raw 12350 ties, 123 is odd,
    // so it rounds to 12400 and gives 124 cents.
    return rounded(2).m_raw / 100;
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    // Division truncates toward zero, so q and r take m_raw's sign and rounding moves q away from
    // zero: -12350 at 2 decimals gives q -123, twice 100, odd, so -12400.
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
    // Takes the magnitude without negating INT64_MIN: -(v + 1) in signed form, then +1 as
    // unsigned; v = -5 gives 4 + 1 = 5.
    const auto mag = static_cast<std::uint64_t>(negative ? -(v + 1) : v) + (negative ? 1 : 0);
    QString s = QString::number(mag / Scale);
    if (decimals > 0) {
        // The fraction is padded to four digits and then cut: mag 12300 at 2 decimals gives "1"
        // and "2300" cut to "23", so "1.23".
        QString frac = QString::number(mag % Scale).rightJustified(4, QLatin1Char('0'));
        s += QLatin1Char('.') + frac.left(decimals);
    }
    return negative ? QLatin1Char('-') + s : s;
}

Currency Currency::operator*(long double factor) const
{
    // The product is rounded half to even at the raw unit, saturating through roundHalfEven.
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
