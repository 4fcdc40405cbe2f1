#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>

// Money: a signed 64-bit count of ten-thousandths (12,34 is 123400). Sums and
// differences are exact; products and quotients go through long double and are
// rounded to the nearest 0,0001 with ties to the even neighbour, as stored values
// must be. Nothing that is stored passes through double.
class Currency
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths)
    {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    static constexpr Currency fromUnits(std::int64_t units) { return fromRaw(units * Scale); }
    static constexpr Currency fromCents(std::int64_t cents) { return fromRaw(cents * 100); }
    // Rounds half to even at the fourth decimal.
    static Currency fromDouble(long double value);
    // Exact reading of a decimal text with '.' as separator and an optional sign,
    // as SQL returns NUMERIC columns ("-1234.5678", "1e-04" too). Digits past the
    // fourth decimal are rounded half to even; *ok is false for a text that is not a number.
    static Currency fromDecimalText(const QString &text, bool *ok = nullptr);
    // The exact amount of a decimal number given as its runs of digits ('0'-'9'
    // only), rounded half to even at the fourth decimal, the sign put on after
    // rounding. Beyond the range *overflow is set and the amount saturates at the
    // largest magnitude (the same on both sides, so negating stays in range).
    static Currency fromDigits(QStringView whole, QStringView fraction, bool negative,
                               bool *overflow = nullptr);
    static constexpr Currency max() { return fromRaw(INT64_MAX); }

    constexpr std::int64_t raw() const { return m_raw; }
    long double toLongDouble() const { return static_cast<long double>(m_raw) / Scale; }
    double toDouble() const { return static_cast<double>(toLongDouble()); }
    // Whole cents, rounding half to even (bank files carry amounts in cents).
    std::int64_t toCents() const;
    // "-1234.5678" style: point, four decimals, no grouping.
    QString toDecimalText(int decimals = 4) const;

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }
    constexpr Currency abs() const { return m_raw < 0 ? -*this : *this; }
    // Rounded to the given number of decimals (0 to 4), half to even.
    Currency rounded(int decimals) const;

    // Sums and differences beyond the range saturate instead of wrapping around.
    constexpr Currency operator-() const { return fromRaw(m_raw == INT64_MIN ? INT64_MAX : -m_raw); }
    constexpr Currency operator+(Currency o) const
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &r))
            r = o.m_raw > 0 ? INT64_MAX : INT64_MIN;
        return fromRaw(r);
    }
    constexpr Currency operator-(Currency o) const
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
            r = o.m_raw < 0 ? INT64_MAX : INT64_MIN;
        return fromRaw(r);
    }
    constexpr Currency &operator+=(Currency o) { return *this = *this + o; }
    constexpr Currency &operator-=(Currency o) { return *this = *this - o; }
    Currency operator*(long double factor) const;
    Currency operator/(long double divisor) const;
    // The ratio of two amounts (a share, a percentage base).
    long double operator/(Currency o) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    std::int64_t m_raw = 0;
};

// Rounds to the nearest integer, ties to even, saturating at the int64 range.
std::int64_t roundHalfEven(long double value);
