/*
 * Converts between code-page bytes and QString. Bytes 0x80-0x9F go through kHighBlock, and every
 * other byte maps to the code point of the same value. byteFor is the reverse lookup that both
 * fromUnicode and canEncode use.
 */
#include "Win1252.h"

namespace {

// 0x80-0x9F as Windows maps them; the unassigned ones keep their C1 value.
constexpr char16_t kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteFor(char16_t c)
{
    // ASCII and 0xA0-0xFF map to the same byte. Code points 0x80-0x9F fall through to the table
    // search, so only those the table holds can be encoded.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The search is linear over the 32 entries, and index i stands for byte 0x80 + i.
    for (int i = 0; i < 32; ++i)
        if (kHighBlock[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

namespace Win1252 {

QString toUnicode(const QByteArray &bytes)
{
    // The output has exactly one character per input byte.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *d++ = QChar(b >= 0x80 && b < 0xA0 ? kHighBlock[b - 0x80] : char16_t(b));
    }
    return out;
}

QString toUnicode(const char *bytes)
{
    return toUnicode(QByteArray(bytes));
}

QByteArray fromUnicode(const QString &text)
{
    // written in place: reports run to tens of megabytes
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    for (QChar c : text) {
        const int b = byteFor(c.unicode());
        *d++ = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

bool canEncode(const QString &text)
{
    for (QChar c : text)
        if (byteFor(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace Win1252
