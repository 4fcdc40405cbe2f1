/*
 * Text helpers for fixed-width files, accent folding, case mapping, CPF/CNPJ display, line
 * wrapping and small HTML links. The per-character functions go through mapChars with a lambda, so
 * their output always has the input's length. Case mapping relies on the Latin-1 rule that a
 * capital is its small letter minus 0x20, with a list deciding which accented capitals take part.
 * Regex rewriting goes through replaceMatches, which copies the text between matches and asks a
 * callback for each match. LinkifyHtml feeds that callback with expandTemplate, and WrapLines
 * hands each line to wrapOneLine.
 */
#include "KxUteisTexto.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The characters bank and export files take as they are.
bool isPlain(QChar c)
{
    // Blank, ASCII digits and letters, and these signs are the only characters FixedField and
    // RemoveAccents keep unchanged.
    static const QString signs = QStringLiteral("`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>");
    return c == QLatin1Char(' ') || isDigit(c) || isAsciiLetter(c) || signs.contains(c);
}

// The plain letter of an accented Portuguese letter, keeping its case; NUL for others.
QChar foldAccent(QChar c)
{
    // The two strings are parallel and must keep the same length and order: accented[i] maps to
    // plain[i], so 'Ç' at index 5 gives 'C'.
    static const QString accented = QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜàáâãäçèéêëìíîïñòóôõöùúûü");
    static const QString plain = QStringLiteral("AAAAACEEEEIIIINOOOOOUUUUaaaaaceeeeiiiinooooouuuu");
    const qsizetype i = accented.indexOf(c);
    return i < 0 ? QChar() : plain[i];
}

// Capitals of the Latin-1 block sit 0x20 below their small letters, like ASCII.
const QString &accentCapitals()
{
    static const QString s = QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ");
    return s;
}
const QString &latinCapitals()
{
    static const QString s = QString::fromUtf8("ÀÁÂÃÇÈÉÊÓÔÕÖÙÚÛÜ");
    return s;
}

QChar lowerIn(QChar c, const QString &capitals)
{
    // Example: 'É' (0xC9) is in both lists and becomes 'é' (0xE9). An accented capital missing
    // from the list passes through unchanged.
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || capitals.contains(c))
        return QChar(c.unicode() + 0x20);
    return c;
}

QChar upperIn(QChar c, const QString &capitals)
{
    // Only small letters from 0xE0 up are looked up, so subtracting 0x20 always lands in the
    // Latin-1 capitals. A small letter whose capital is not listed, such as 'ì' with
    // latinCapitals, stays small.
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c.unicode() >= 0xE0 && capitals.contains(QChar(c.unicode() - 0x20))))
        return QChar(c.unicode() - 0x20);
    return c;
}

QString mapChars(const QString &text, const std::function<QChar(QChar)> &f)
{
    QString out = text;
    for (QChar &c : out)
        c = f(c);
    return out;
}

// Trimmed of blanks and control characters at both ends.
QString trimBlanks(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    // Every code unit up to 0x20 is stripped, which covers the blank and the C0 controls. Nothing
    // above 0x20 is removed.
    while (b < e && text[b].unicode() <= u' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= u' ')
        --e;
    return text.mid(b, e - b);
}

QString replaceMatches(const QString &text, const QRegularExpression &re,
                       const std::function<QString(const QRegularExpressionMatch &)> &with)
{
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the unmatched stretch between the previous match and this one.
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += with(m);
        last = m.capturedEnd();
    }
    // Appends the tail after the last match, or the whole text when nothing matched.
    out += QStringView(text).mid(last);
    return out;
}

// "$0" for the whole match, "$1".."$9" for the groups.
QString expandTemplate(const QString &templ, const QRegularExpressionMatch &m)
{
    QString out;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        // Only one digit is read, so "$12" becomes group 1 followed by '2'. A '$' not followed by
        // a digit is copied as is.
        if (templ[i] == QLatin1Char('$') && i + 1 < templ.size() && isDigit(templ[i + 1])) {
            out += m.captured(templ[i + 1].unicode() - u'0');
            ++i;
        } else {
            out += templ[i];
        }
    }
    return out;
}

// One line wrapped at width; the pieces, to be joined by the break text.
QStringList wrapOneLine(const QString &line, int width)
{
    const auto isBreak = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('-')
               || c == QLatin1Char('.');
    };
    QStringList pieces;
    qsizetype start = 0;
    // Keeps cutting while what remains is longer than the width.
    while (line.size() - start > width) {
        // The last break that still fits, else the first one after (a word longer
        // than the width is not cut); none inside quotes.
        qsizetype cut = -1;
        QChar quote;
        for (qsizetype k = start; k < line.size(); ++k) {
            const QChar c = line[k];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
                continue;
            }
            // Once past the width with a break already found, the cut is the last break among the
            // first width characters. For "ab cd ef" with width 4 this gives "ab ", then "cd ",
            // then "ef". An opening quote with no closing one hides every break after it.
            if (k >= start + width && cut >= 0)
                break;
            if (isBreak(c)) {
                cut = k;
                if (k >= start + width)
                    break;
            }
        }
        // With no usable break, or with the break as the line's last character, the rest stays one
        // piece.
        if (cut < 0 || cut + 1 >= line.size())
            break;
        pieces << line.mid(start, cut + 1 - start);
        start = cut + 1;
        // Blanks and tabs after the cut are dropped so the next piece does not start with them.
        while (start < line.size() && (line[start] == QLatin1Char(' ') || line[start] == QLatin1Char('\t')))
            ++start;
    }
    // An empty line still yields one empty piece, so it keeps its CR LF in WrapLines.
    if (start < line.size() || pieces.isEmpty())
        pieces << line.mid(start);
    return pieces;
}

} // namespace

namespace KxUteis {

QString ReplaceAll(const QString &text, const QString &search, const QString &replacement)
{
    if (search.isEmpty())
        return text;
    QString out = text;
    // For example, ReplaceAll("Abc abc", "ABC", "x") gives "x x", while ReplaceAll("Abc abc",
    // "abc", "") gives "Abc ".
    return out.replace(search, replacement,
                       replacement.isEmpty() ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString RegexReplace(const QString &text, const QString &expression, const QString &replacement)
{
    if (text.isEmpty() || expression.isEmpty())
        return {};
    const QRegularExpression re(expression);
    if (!re.isValid())
        return text;
    // The replacement is not template-expanded, so a "$1" in it is inserted literally.
    return replaceMatches(text, re, [&](const QRegularExpressionMatch &) { return replacement; });
}

QString PrefixIfNotEmpty(const QString &text, const QString &prefix)
{
    return text.isEmpty() ? QString() : prefix + text;
}

QString ReplaceQuotes(const QString &text)
{
    return mapChars(text, [](QChar c) {
        return QStringLiteral("\"'`\u00B4").contains(c) ? QChar(0x2019) : c;
    });
}

QString PadText(const QString &text, int width, bool leftAligned, QChar fill)
{
    if (width <= 0)
        return {};
    if (fill.isNull())
        fill = QLatin1Char(' ');
    // For example, PadText("12345", 3, false, '0') gives "345", and PadText("7", 3, false, '0')
    // gives "007".
    return leftAligned ? text.left(width).leftJustified(width, fill)
                       : text.right(width).rightJustified(width, fill);
}

QString FixedField(const QString &text, int width, bool leftAligned, QChar fill)
{
    // Trimming comes first, so padding measures the trimmed text. For example, FixedField(" João
    // ", 6, true, '*') gives "JOAO  " because '*' becomes a blank.
    const QString folded = mapChars(trimBlanks(text), [](QChar c) {
        if (isPlain(c))
            return c;
        const QChar plain = foldAccent(c);
        return plain.isNull() ? QChar(QLatin1Char(' ')) : plain;
    });
    const QChar padding = isDigit(fill) || isAsciiLetter(fill) ? fill : QChar(QLatin1Char(' '));
    return PadText(folded, width, leftAligned, padding).toUpper();
}

QString RemoveAccents(const QString &text)
{
    return mapChars(text, [](QChar c) {
        // Characters such as '€' or 'º' are neither plain nor in the accent table, so each becomes
        // one blank.
        if (isPlain(c))
            return c;
        const QChar plain = foldAccent(c);
        return plain.isNull() ? QChar(QLatin1Char(' ')) : plain;
    });
}

QString OnlyDigits(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (isDigit(c))
            out += c;
    return out;
}

QString OnlyAlphanumeric(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (isDigit(c) || isAsciiLetter(c))
            out += c;
    return out;
}

QString ReduceLeadingSpaces(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n] == QLatin1Char(' '))
        ++n;
    // Integer division: seven leading blanks leave two, and two leave none.
    return QString(n / 3, QLatin1Char(' ')) + text.mid(n);
}

QString LowerCaseAccents(const QString &text)
{
    return mapChars(text, [](QChar c) { return lowerIn(c, accentCapitals()); });
}

QString UpperCaseAccents(const QString &text)
{
    return mapChars(text, [](QChar c) { return upperIn(c, accentCapitals()); });
}

QString LowerCaseLatin(const QString &text)
{
    return mapChars(text, [](QChar c) { return lowerIn(c, latinCapitals()); });
}

QString UpperCaseLatin(const QString &text)
{
    return mapChars(text, [](QChar c) { return upperIn(c, latinCapitals()); });
}

QString CapitalizeWords(const QString &text)
{
    QString spaced = text;
    // Slashes are padded so the word after them is capitalized too: "CASA/APTO" gives "Casa /
    // Apto", then "Casa/Apto". A " / " already in the text also ends up as "/".
    spaced.replace(QLatin1Char('/'), QStringLiteral(" / "));
    spaced.replace(QLatin1Char('\\'), QStringLiteral(" \\ "));
    QStringList words = spaced.split(QLatin1Char(' '));
    for (QString &w : words) {
        w = LowerCaseLatin(w);
        // Words of one or two characters stay fully small; longer words get their first character
        // raised.
        if (w.size() > 2)
            w[0] = upperIn(w[0], latinCapitals());
    }
    QString joined = words.join(QLatin1Char(' '));
    joined.replace(QStringLiteral(" / "), QStringLiteral("/"));
    joined.replace(QStringLiteral(" \\ "), QStringLiteral("\\"));
    // Split on single blanks keeps inner runs of blanks, so only the ends are trimmed.
    return trimBlanks(joined);
}

QString FormatCpfCnpj(const QString &text)
{
    const QString d = OnlyDigits(text);
    // For example, "12345678909" gives "123.456.789-09", and "11222333000181" gives
    // "11.222.333/0001-81".
    if (d.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
    if (d.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
    return text;
}

QString HierarchyOrderKey(const QString &code, int levels)
{
    // A run longer than three digits is split: "1234" gives "123", then "4", so the key is
    // "123.004.000".
    static const QRegularExpression run(QStringLiteral("\\d{1,3}"));
    QStringList parts;
    auto it = run.globalMatch(code);
    while (it.hasNext() && parts.size() < levels)
        parts << it.next().captured().rightJustified(3, QLatin1Char('0'));
    if (parts.isEmpty())
        return {};
    while (parts.size() < levels)
        parts << QStringLiteral("000");
    return parts.join(QLatin1Char('.'));
}

QString WrapLines(const QString &text, int width, const QString &breakText)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    // CR LF comes first in the alternation, so it counts as one break and not as two.
    QStringList lines = text.split(lineBreak);
    // A closing line break ends the last line; it does not open another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString out;
    for (const QString &line : std::as_const(lines))
        out += wrapOneLine(line, qMax(width, 1)).join(breakText) + QStringLiteral("\r\n");
    return out;
}

QString LineBreaksToHtml(const QString &text)
{
    QString out = text;
    return out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
}

QString LinkifyHtml(const QString &text)
{
    static const struct { QRegularExpression re; QString templ; } steps[] = {
        {QRegularExpression(
             QStringLiteral(R"((?i)(FTP|HTTP|HTTPS)://([_a-z\d\-]+(\.[_a-z\d\-]+)+)((/[ \@:%_\+.~#?&_a-z=\d\-\\\.]+)+)*)"),
             QRegularExpression::MultilineOption),
         QStringLiteral(R"(<a href="$0" target="_blank">$0</a>)")},
        {QRegularExpression(QStringLiteral(R"([_a-zA-Z\d\-\.]+@([_a-zA-Z\d\-]+(\.[_a-zA-Z\d\-]+)+))"),
                            QRegularExpression::MultilineOption),
         QStringLiteral(R"(<a href="mailto:$0" target="_blank">$0</a>)")},
        {QRegularExpression(QStringLiteral(R"(([ ](www.[-a-zA-Z0-9@:%_\+.~#\?&\/=]+)))"),
                            QRegularExpression::MultilineOption),
         QStringLiteral(R"( <a href="http://$2" target="_blank">$2</a>)")},
        {QRegularExpression(QStringLiteral(R"(((<br>)(www.[-a-zA-Z0-9@:%_\+.~#\?&\/=]+)))"),
                            QRegularExpression::MultilineOption),
         QStringLiteral(R"(<br><a href="http://$3" target="_blank">$3</a>)")},
    };
    QString out = text;
    for (const auto &step : steps)
        out = replaceMatches(out, step.re, [&](const QRegularExpressionMatch &m) {
            return expandTemplate(step.templ, m);
        });
    return out;
}

} // namespace KxUteis
