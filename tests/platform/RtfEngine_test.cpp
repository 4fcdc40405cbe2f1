#include "RtfEngine.h"

#include <gtest/gtest.h>

namespace {

TEST(RtfEngine, TextoVisivel)
{
    const RtfEngine doc(QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\generator Riched20;}\\uc1"
                                   "A\\'e7\\u8364?\\tab B\\{\\}\\\\\\par C}"));
    EXPECT_EQ(doc.texto(), QStringLiteral("Aç€\tB{}\\\nC"));
    EXPECT_EQ(doc.textoPlano(), QStringLiteral("Aç€\tB{}\\\r\nC\r\n"));
    EXPECT_EQ(RtfEngine(QByteArray("{\\rtf1 }")).textoPlano(), QString());
}

TEST(RtfEngine, LocalizaSemCaixaESubstituiNaFormatacao)
{
    RtfEngine doc(QByteArray("{\\rtf1 Ol\\'e1 {\\b%NO}me% fim}"));
    EXPECT_EQ(doc.localizar(QStringLiteral("%nome%")), 4);
    EXPECT_EQ(doc.localizar(QStringLiteral("%nome%"), 5), -1);
    doc.substituir(4, 6, QStringLiteral("Zé\r\nSilva"));
    EXPECT_EQ(doc.texto(), QStringLiteral("Olá Zé\nSilva fim"));
    // The value takes the bold of the first character; the word \b keeps its end.
    EXPECT_EQ(doc.salvar(), QByteArray("{\\rtf1 Ol\\'e1 {\\b Z\\'e9\\par Silva} fim}"));
}

} // namespace
