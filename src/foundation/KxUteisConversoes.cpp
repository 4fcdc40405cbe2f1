/*
 * Turns the texts users type, grids show and SQL carries into ints, Currency, doubles, booleans
 * and dates, and back. The lenient readers build on moneyDigits or digitsValue, which keep only
 * ASCII digits and treat any '-' or '(' as a sign. The strict readers add overflow and shape
 * checks and raise ConversionError. CurrencyToText prints money with '.' grouping and exactly two
 * decimals, and CurrencyToDecimalText derives its SQL and XML form from that output. The date
 * helpers check and reshape dd/mm texts by character position and leave real date parsing to
 * Conversion.
 */
#include "KxUteisConversoes.h"

#include "Conversion.h"
#include "Errors.h"

#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isDigit(QChar c)
{
    // ASCII only: digits from other scripts count as foreign characters and are dropped by every
    // reader here.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool hasSign(const QString &text)
{
    // The position is not checked, so "12-" and "(12)" are both negative, and so is a minus
    // anywhere in the text.
    return text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('('));
}

// The digits of a money text split at its first comma; later commas are counted
// and dropped, everything else is dropped.
struct MoneyDigits
{
    QString whole;
    QString fraction;
    // Counted for ToCurrencyStrict, which refuses more than one; ToCurrency and ToFloat ignore it.
    int commas = 0;
    bool negative = false;
};

MoneyDigits moneyDigits(const QString &text)
{
    // "R$ 1.234,56" gives whole "1234", fraction "56" and one comma; "1,2,3" gives whole "1",
    // fraction "23" and two commas.
    MoneyDigits m;
    m.negative = hasSign(text);
    for (QChar c : text) {
        if (isDigit(c))
            (m.commas == 0 ? m.whole : m.fraction).append(c);
        else if (c == QLatin1Char(','))
            ++m.commas;
    }
    return m;
}

// The digits of the text as a non-negative number; false beyond max.
bool digitsValue(const QString &text, qint64 max, qint64 *value)
{
    qint64 v = 0;
    for (QChar c : text) {
        if (!isDigit(c))
            continue;
        const int d = c.unicode() - u'0';
        // Tests v * 10 + d <= max without computing it: for int and "2147483648", the last digit 8
        // meets v = 214748364 > (2147483647 - 8) / 10 = 214748363, so false.
        if (v > (max - d) / 10)
            return false;
        v = v * 10 + d;
    }
    *value = v;
    return true;
}

// "1234567" -> "1.234.567"
QString groupThousands(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A point goes before digit i when the digits left from i are a multiple of three: for
        // "1234567" (size 7) that is at i = 1 and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.append(QLatin1Char('.'));
        out.append(digits[i]);
    }
    return out;
}

const char *const shortMonths[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                     "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
const char *const longMonths[12] = {"Janeiro", "Fevereiro", "Março",  "Abril",
                                    "Maio",    "Junho",     "Julho",  "Agosto",
                                    "Setembro", "Outubro",  "Novembro", "Dezembro"};

// Two digits at pos within [lo, hi], or -1.
int twoDigits(QStringView s, qsizetype pos, int lo, int hi)
{
    // The length is tested first, so a short text is never indexed past its end.
    if (pos + 2 > s.size() || !isDigit(s[pos]) || !isDigit(s[pos + 1]))
        return -1;
    const int v = (s[pos].unicode() - u'0') * 10 + (s[pos + 1].unicode() - u'0');
    return v >= lo && v <= hi ? v : -1;
}

bool allDigitsAt(QStringView s, qsizetype pos, qsizetype count)
{
    if (pos + count > s.size())
        return false;
    for (qsizetype i = pos; i < pos + count; ++i)
        if (!isDigit(s[i]))
            return false;
    return true;
}

} // namespace

namespace KxUteis {

int ToInt(const QString &text)
{
    qint64 v = 0;
    // The limit is the largest int and the sign comes later, so "-2147483648" also gives -1.
    if (!digitsValue(text, std::numeric_limits<int>::max(), &v))
        return -1;
    return static_cast<int>(hasSign(text) ? -v : v);
}

qint64 ToInt64(const QString &text)
{
    qint64 v = 0;
    if (!digitsValue(text, std::numeric_limits<qint64>::max(), &v))
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return hasSign(text) ? -v : v;
}

Currency ToCurrency(const QString &text)
{
    const MoneyDigits m = moneyDigits(text);
    // Commas after the first have already lost their meaning here: "1,2,3" reaches fromDigits as 1
    // and 23.
    return Currency::fromDigits(m.whole, m.fraction, m.negative);
}

Currency ToCurrencyStrict(const QString &text)
{
    const MoneyDigits m = moneyDigits(text);
    bool overflow = false;
    const Currency value = Currency::fromDigits(m.whole, m.fraction, m.negative, &overflow);
    // Tested after fromDigits has run, so the overflow flag is always set; one comma, as in "1,2",
    // passes.
    if (m.commas > 1 || overflow)
        throw ConversionError(
            QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text));
    return value;
}

Currency ToCurrencyBrazilian(const QString &text, const QString &campo)
{
    // Either points each followed by exactly three digits, or plain digits, then up to four
    // decimals after a comma: "1.050" matches the grouped branch, "10.50" matches neither.
    static const QRegularExpression forma(
        QStringLiteral("^\\s*(R\\$\\s*)?-?\\s*([0-9]{1,3}(\\.[0-9]{3})+|[0-9]+)(,[0-9]{1,4})?\\s*$"));
    // A blank text is zero before the pattern, which would refuse it.
    if (text.trimmed().isEmpty())
        return Currency();
    if (!forma.match(text).hasMatch())
        throw ConversionError(QStringLiteral("Valor inválido no campo \"%1\": \"%2\". Informe o valor na forma "
                                             "1.234,56 (vírgula antes dos centavos).")
                                  .arg(campo, text.trimmed()));
    // The pattern has checked the shape; ToCurrencyStrict then drops "R$", points and blanks and
    // raises for an amount beyond range.
    return ToCurrencyStrict(text);
}

double ToFloat(const QString &text)
{
    const MoneyDigits m = moneyDigits(text);
    // An empty whole part becomes "0", so ",5" is parsed as "0.5"; from_chars always reads '.' as
    // the point, whatever the locale.
    std::string ascii = m.whole.isEmpty() ? std::string("0") : m.whole.toStdString();
    if (!m.fraction.isEmpty())
        ascii += '.' + m.fraction.toStdString();
    double value = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    (void)end;
    // On a range error from_chars leaves value untouched; a whole part that is empty or only zeros
    // can only mean a number too small.
    if (ec == std::errc::result_out_of_range) {
        // Too small reads as 0; too large saturates at the largest double.
        value = m.whole.count(QLatin1Char('0')) == m.whole.size()
                    ? 0.0
                    : std::numeric_limits<double>::max();
    }
    return m.negative ? -value : value;
}

Currency SqlDecimalToCurrency(const QString &text)
{
    // Both "." and "," are read as the decimal separator.
    QString t = text;
    // Turning commas into points first lets "1234,56" and "1234.56" reach fromDecimalText alike.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // An empty text is zero without calling the parser.
    if (t.isEmpty())
        return {};
    bool ok = false;
    const Currency value = Currency::fromDecimalText(t, &ok);
    // The message quotes the text as given, before its commas became points.
    if (!ok)
        throw ConversionError(
            QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text));
    return value;
}

bool IsNumericText(const QString &text)
{
    // Only the characters are checked, not their order: "--" and ")(" pass, and an empty text
    // passes because the loop never runs.
    for (QChar c : text)
        if (!isDigit(c) && !QStringLiteral("(),-.").contains(c))
            return false;
    return true;
}

bool IsDigitsText(const QString &text)
{
    // Blank means empty or whitespace only; " 1" still fails below, as the space is not a digit.
    if (text.trimmed().isEmpty())
        return false;
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

bool IsDecimalText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    for (QChar c : text)
        if (!isDigit(c) && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    return true;
}

int CountChar(const QString &text, const QString &character)
{
    if (character.size() != 1)
        return 0;
    int n = 0;
    for (QChar c : text) {
        // Nothing after the first NUL is counted: in "a", NUL, "a" the character "a" is found
        // once.
        if (c.isNull())
            break;
        if (c == character[0])
            ++n;
    }
    return n;
}

QString CurrencyToText(Currency value)
{
    // Two decimals, rounded half to even like the cents of the bank files, so the
    // amount a person reads is the amount the bank receives.
    const std::int64_t raw = value.rounded(2).raw();
    const bool negative = raw < 0;
    // The magnitude is negated in unsigned arithmetic, so the most negative raw value cannot
    // overflow.
    const std::uint64_t mag = negative ? std::uint64_t(0) - static_cast<std::uint64_t>(raw)
                                       : static_cast<std::uint64_t>(raw);
    const QString units = QString::number(mag / Currency::Scale);
    const QString cents =
        QString::number(mag % Currency::Scale / 100).rightJustified(2, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + groupThousands(units)
           + QLatin1Char(',') + cents;
}

QString FloatToText(double value)
{
    // Infinities and NaN give an empty text.
    if (!std::isfinite(value))
        return {};
    constexpr int decimals = 10;
    constexpr int significant = 18;
    // Room for the scientific form of any finite double; the fixed form is only used below 1e8.
    char buf[400];
    std::string whole;
    std::string fraction;
    const double mag = std::fabs(value);
    if (mag < 1e8) {
        // Ten decimals stay within eighteen significant digits.
        const auto r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::fixed,
                                     decimals);
        const std::string s(buf, r.ptr);
        const auto point = s.find('.');
        whole = s.substr(0, point);
        fraction = s.substr(point + 1);
    } else {
        // Beyond them the digits are zeros, as the number is shown to 18 digits.
        const auto r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific,
                                     significant - 1);
        const std::string s(buf, r.ptr);
        const auto e = s.find('e');
        // For 123456789.5 the text is "1.23456789500000000e+08": digits become
        // "123456789500000000", exponent 8 gives nine whole digits "123456789" and fraction
        // "500000000", which resize pads to "5000000000".
        std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
        const int exponent = std::stoi(s.substr(e + 1));
        const auto wholeDigits = static_cast<size_t>(exponent + 1);
        // From 1e18 up the exponent passes the eighteen digits and zeros fill the whole part: 1e20
        // gets 21 whole digits and no fraction.
        if (digits.size() < wholeDigits)
            digits.append(wholeDigits - digits.size(), '0');
        whole = digits.substr(0, wholeDigits);
        fraction = digits.substr(wholeDigits);
    }
    fraction.resize(decimals, '0');
    // A negative value whose digits all print as zero, such as -1e-12, gets no minus sign.
    const bool zero = whole.find_first_not_of('0') == std::string::npos
                      && fraction.find_first_not_of('0') == std::string::npos;
    return (value < 0 && !zero ? QStringLiteral("-") : QString())
           + groupThousands(QString::fromStdString(whole)) + QLatin1Char(',')
           + QString::fromStdString(fraction);
}

QString CurrencyToDecimalText(Currency value)
{
    // Keeps the rounding and two decimals of CurrencyToText and strips its grouping: «-1.234,56»
    // becomes «-1234.56».
    QString s = CurrencyToText(value);
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    s.remove(QLatin1Char(')'));
    s.replace(QLatin1Char('('), QLatin1Char('-'));
    return s;
}

QString ToSqlDecimal(const QString &moneyText)
{
    QString out;
    // Only digits and commas survive, each comma as a point; grouping points and "R$" vanish: "R$
    // 2.500,00" gives "2500.00".
    for (QChar c : moneyText) {
        if (isDigit(c))
            out.append(c);
        else if (c == QLatin1Char(','))
            out.append(QLatin1Char('.'));
    }
    if (out.isEmpty())
        out = QStringLiteral("0");
    // The sign is read from the original text, since "-" and "(" were dropped above.
    return hasSign(moneyText) ? QLatin1Char('-') + out : out;
}

bool ToBool(const QString &text)
{
    if (text == QLatin1String("1"))
        return true;
    if (text.size() != 3)
        return false;
    QString upper = text;
    // Only a to z are raised by hand, so no locale case rule applies: "sim" and "sIm" are true.
    for (QChar &c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - u'a' + u'A');
    return upper == QLatin1String("SIM");
}

QString BoolToText(bool value, bool words)
{
    if (words)
        return value ? QStringLiteral("Sim") : QStringLiteral("Não");
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString SqlDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Month first: 15 March 2011 gives "03/15/2011".
    return QString::asprintf("%02d/%02d/%04d", date.month(), date.day(), date.year());
}

QString LastDayOfMonth(const QString &monthText)
{
    // Tries the longest day first: for "02/2012", 31 and 30 fail and 29/02/2012 is the first that
    // Conversion::readDate accepts, giving «29/02/12»; four failures give "".
    for (int day : {31, 30, 29, 28}) {
        if (const auto d = Conversion::readDate(QString::number(day) + QLatin1Char('/') + monthText))
            return QString::asprintf("%02d/%02d/%02d", d->day(), d->month(), d->year() % 100);
    }
    return {};
}

QDate FirstDayOfMonth(int month, int year)
{
    // Conversion::toDate decides whether the month and year make a date.
    return Conversion::toDate(QStringLiteral("01/%1/%2").arg(month).arg(year));
}

QDateTime LastMomentOfMonth(int month, int year)
{
    // Zero month and year are mapped before the check, so (0, 0) ends at 31/01/1800 23:59:59.999;
    // month 13 makes an invalid date and raises.
    const QDate first(year == 0 ? 1800 : year, month == 0 ? 1 : month, 1);
    if (!first.isValid())
        throw ConversionError(QStringLiteral("Mês inválido: %1/%2").arg(month).arg(year));
    // daysInMonth gives the leap day: (2, 2012) ends at 29/02/2012 23:59:59.999.
    return QDateTime(QDate(first.year(), first.month(), first.daysInMonth()), QTime(23, 59, 59, 999));
}

QString TwoDigitYear(int year)
{
    if (year < 100)
        return QString::number(year);
    // The third and fourth characters of the number: 2011 gives "11", 1999 gives "99".
    return QString::number(year).mid(2, 2);
}

int MonthNumber(const QString &text)
{
    // The trimmed length picks the table, but the comparison below is exact and case-sensitive:
    // "jan" and " Jan" both give 0.
    const bool abbreviated = text.trimmed().size() == 3;
    for (int m = 0; m < 12; ++m) {
        const QString name = QString::fromUtf8(abbreviated ? shortMonths[m] : longMonths[m]);
        if (text == name)
            return m + 1;
    }
    return 0;
}

QString MonthName(int month, bool shortName)
{
    // A month outside 1 to 12 gives "".
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf8(shortName ? shortMonths[month - 1] : longMonths[month - 1]);
}

bool IsValidDate(const QString &text)
{
    const QStringView s(text);
    // Only these two lengths pass, and day and month are checked apart: "31/02/2011" passes,
    // "1/2/2011" fails on length.
    if (s.size() != 10 && s.size() != 8)
        return false;
    if (s[2] != QLatin1Char('/') || s[5] != QLatin1Char('/') || twoDigits(s, 0, 1, 31) < 0
        || twoDigits(s, 3, 1, 12) < 0)
        return false;
    if (s.size() == 8)
        return allDigitsAt(s, 6, 2);
    // The four-digit year must start with 1, 2 or 3, so "0999" and "4000" fail.
    return s[6] >= QLatin1Char('1') && s[6] <= QLatin1Char('3') && allDigitsAt(s, 6, 4);
}

QString CompactDateToText(const QString &text)
{
    // IsNumericText also lets "(),-." through, so "15.10.11" reaches the checks below and gives
    // "//".
    if (!IsNumericText(text) || (text.size() != 8 && text.size() != 6))
        return {};
    const QStringView s(text);
    const bool fullYear = s.size() == 8;
    // With eight characters the year must start with 1 or 2: "01013011" gives "//".
    const bool yearOk = fullYear ? (s[4] == QLatin1Char('1') || s[4] == QLatin1Char('2'))
                                       && allDigitsAt(s, 4, 4)
                                 : allDigitsAt(s, 4, 2);
    if (twoDigits(s, 0, 1, 31) < 0 || twoDigits(s, 2, 1, 12) < 0 || !yearOk)
        return QStringLiteral("//");
    return text.left(2) + QLatin1Char('/') + text.mid(2, 2) + QLatin1Char('/') + text.mid(4);
}

QString NormalizeDateText(const QString &text)
{
    static const QRegularExpression monthYear(QStringLiteral("(0\\d|1[0-2])/[12]\\d{3}"));
    static const QRegularExpression fullDate(
        QStringLiteral("(0[1-9]|[12]\\d|3[01])/(0[1-9]|1[0-2])/[12]\\d{3}"));
    QString t = text;
    // The month-year form is caught by its length of 7: «03/2011» becomes «03/11», too short for
    // the full-date pattern below.
    if (t.size() == 7 && monthYear.match(t).hasMatch())
        t = t.left(2) + QLatin1Char('/') + t.right(2);
    if (fullDate.match(t).hasMatch())
        t = t.left(2) + QLatin1Char('/') + t.mid(3, 2) + QLatin1Char('/') + t.right(2);
    return t;
}

QString DateToNormalizedText(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    // The time, when there is one, follows the shortened date rather than
    // being mistaken for its year.
    const QString date = NormalizeDateText(moment.date().toString(QStringLiteral("dd/MM/yyyy")));
    const QTime time = moment.time();
    // Exactly midnight counts as no time, so a moment at 00:00:00.000 prints the date alone.
    if (time == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

int DelphiDayNumber(const QDate &date)
{
    // Days counted from 30/12/1899: 01/01/1900 is 2, and earlier dates are negative.
    return static_cast<int>(QDate(1899, 12, 30).daysTo(date));
}

QDate DateFromDelphiDay(int day)
{
    // The inverse of DelphiDayNumber: day 2 is 01/01/1900.
    return QDate(1899, 12, 30).addDays(day);
}

} // namespace KxUteis
