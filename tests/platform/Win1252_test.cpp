#include "Win1252.h"

#include <gtest/gtest.h>

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Win1252::toUnicode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Win1252::fromUnicode(text), all);
}

TEST(Win1252, HighBlockAsWindowsMapsIt)
{
    const struct { unsigned char byte; char16_t code; } cases[] = {
        {0x80, 0x20AC}, {0x92, 0x2019}, {0x93, 0x201C}, {0x9F, 0x0178},
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
        {0xE3, 0x00E3}, {0xC7, 0x00C7},
    };
    for (const auto &c : cases) {
        const QString s = Win1252::toUnicode(QByteArray(1, static_cast<char>(c.byte)));
        EXPECT_EQ(s.at(0).unicode(), c.code) << int(c.byte);
    }
}

TEST(Win1252, CharactersOutsideBecomeQuestionMark)
{
    EXPECT_EQ(Win1252::fromUnicode(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_FALSE(Win1252::canEncode(QStringLiteral("\u4E2D")));
    EXPECT_TRUE(Win1252::canEncode(QString::fromUtf8("São Paulo €")));
}
