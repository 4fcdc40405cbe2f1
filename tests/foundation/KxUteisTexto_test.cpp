/*
 * Tests the KxUteis text helpers for replacement, fixed-width fields, accent folding, Portuguese
 * letter case, CPF/CNPJ masks, line wrapping and HTML links. Each test checks lists or tables of
 * input/expected pairs and shares no state.
 */
#include "KxUteisTexto.h"

#include <gtest/gtest.h>

using namespace KxUteis;

namespace {
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(KxUteisTexto, Replacing)
{
    // With a non-empty replacement, matching ignores letter case; with an empty replacement, only
    // the exact-case match is removed. An empty search text changes nothing.
    EXPECT_EQ(ReplaceAll(u("Abc abc"), u("ABC"), u("x")), u("x x"));
    EXPECT_EQ(ReplaceAll(u("Abc abc"), u("ABC"), QString()), u("Abc abc"));
    EXPECT_EQ(ReplaceAll(u("Abc abc"), u("abc"), QString()), u("Abc "));
    EXPECT_EQ(ReplaceAll(u("abc"), QString(), u("x")), u("abc"));

    // The replacement is inserted literally, with no group substitution. Empty text or an empty
    // pattern gives empty text, and an invalid pattern leaves the text as it was.
    EXPECT_EQ(RegexReplace(u("a1b22c"), u("(\\d+)"), u("<$1>")), u("a<$1>b<$1>c"));
    EXPECT_EQ(RegexReplace(QString(), u("a"), u("b")), QString());
    EXPECT_EQ(RegexReplace(u("abc"), QString(), u("b")), QString());
    EXPECT_EQ(RegexReplace(u("abc"), u("("), u("b")), u("abc"));

    EXPECT_EQ(PrefixIfNotEmpty(u("x"), u("- ")), u("- x"));
    EXPECT_EQ(PrefixIfNotEmpty(QString(), u("- ")), QString());
    // Every kind of quote becomes a typographic apostrophe.
    EXPECT_EQ(ReplaceQuotes(u("a\"b'c`d´e")), u("a’b’c’d’e"));
}

TEST(KxUteisTexto, FixedWidthFields)
{
    // Text is trimmed, stripped of accents and upper-cased, and control characters and question
    // marks become blanks, before padding to the width. Right-aligned text that is too long keeps
    // its last characters, so "1234567" at width 5 keeps "34567".
    const struct { const char *text; int width; bool left; char fill; const char *result; } cases[] = {
        {"  João da Silva, nº 5 ", 20, true, ' ', "JOAO DA SILVA, N  5 "},
        {"123", 5, false, '0', "00123"},
        {"1234567", 5, false, '0', "34567"},
        {"Informações", 11, true, ' ', "INFORMACOES"},
        {"ab", 4, true, '*', "AB  "},      // a fill that is not a letter or digit is a blank
        {"ab", 4, false, 'x', "XXAB"},     // the fill is upper-cased too
        {"a?b\tc", 5, true, ' ', "A B C"},
        {"abc", 0, true, ' ', ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FixedField(u(c.text), c.width, c.left, QLatin1Char(c.fill)), u(c.result)) << c.text;

    // A null fill pads with spaces. Too-long text keeps its start when left-aligned and its end
    // when right-aligned, and a negative width gives empty text.
    EXPECT_EQ(PadText(u("abc"), 2, true, QChar()), u("ab"));
    EXPECT_EQ(PadText(u("abc"), 2, false, QChar()), u("bc"));
    EXPECT_EQ(PadText(u("abc"), 5, true, QChar()), u("abc  "));
    EXPECT_EQ(PadText(u("7"), 3, false, QLatin1Char('0')), u("007"));
    EXPECT_EQ(PadText(u("abc"), -1, false, QChar()), QString());
}

TEST(KxUteisTexto, FoldingAndFiltering)
{
    // Accents are folded to plain letters. Control characters, question marks and symbols with no
    // plain form become spaces, while ASCII punctuation is kept.
    EXPECT_EQ(RemoveAccents(u("Informações")), u("Informacoes"));
    EXPECT_EQ(RemoveAccents(u("a?b")), u("a b"));
    EXPECT_EQ(RemoveAccents(u("ÁÉÍÓÚ àèìòù Ññ\r\nº€")), u("AEIOU aeiou Nn    "));
    EXPECT_EQ(RemoveAccents(u("`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>")),
              u("`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>"));
    EXPECT_EQ(OnlyDigits(u("12.345-6/7a")), u("1234567"));
    // Accented letters are dropped along with punctuation, spaces and underscores.
    EXPECT_EQ(OnlyAlphanumeric(u("ab-1 2_ç")), u("ab12"));
    // Expected runs: two leading spaces vanish, five become one and six become two, while trailing
    // spaces stay.
    EXPECT_EQ(ReduceLeadingSpaces(u("  x")), u("x"));
    EXPECT_EQ(ReduceLeadingSpaces(u("     x  ")), u(" x  "));
    EXPECT_EQ(ReduceLeadingSpaces(u("      x")), u("  x"));
    EXPECT_EQ(ReduceLeadingSpaces(u("      ")), u("  "));
}

TEST(KxUteisTexto, CaseOfPortugueseLetters)
{
    // Only a fixed set of accented letters changes case, and å and Å are left alone.
    EXPECT_EQ(LowerCaseAccents(u("AÇÃO ÀÄÌÍÑÒÜ Å")), u("ação àäìíñòü Å"));
    EXPECT_EQ(UpperCaseAccents(u("ação àäìíñòü å")), u("AÇÃO ÀÄÌÍÑÒÜ å"));
    // The Latin helpers also cover only some letters: ö is upper-cased, ò is not.
    EXPECT_EQ(UpperCaseLatin(u("ö")), u("Ö"));
    EXPECT_EQ(UpperCaseLatin(u("ò")), u("ò"));
    EXPECT_EQ(UpperCaseLatin(u("ação é")), u("AÇÃO É"));
    EXPECT_EQ(LowerCaseLatin(u("Í")), u("Í"));
    EXPECT_EQ(LowerCaseLatin(u("ÄÒ ÉÇ AB")), u("ÄÒ éç ab"));

    // Connectives such as de, da and e stay lower case, as do the slash- and backslash-joined
    // words and the lone letter in these rows. Accented initials are kept and outer spaces are
    // trimmed.
    const struct { const char *text; const char *result; } names[] = {
        {"MARIA DE SOUZA", "Maria de Souza"}, {"JOSÉ DA SILVA", "José da Silva"},
        {"  a  ", "a"}, {"rua x/y", "Rua x/y"}, {"RUA A\\B", "Rua a\\b"},
        {"ÍTALO E ÒSCAR", "Ítalo e Òscar"}, {"", ""},
    };
    for (const auto &c : names)
        EXPECT_EQ(CapitalizeWords(u(c.text)), u(c.result)) << c.text;
}

TEST(KxUteisTexto, Presentation)
{
    // Eleven digits get the CPF mask and fourteen the CNPJ mask. Text that is already masked, too
    // short or contains letters comes back unchanged.
    EXPECT_EQ(FormatCpfCnpj(u("12345678901")), u("123.456.789-01"));
    EXPECT_EQ(FormatCpfCnpj(u("12.345.678/0001-90")), u("12.345.678/0001-90"));
    EXPECT_EQ(FormatCpfCnpj(u("12345678000190")), u("12.345.678/0001-90"));
    EXPECT_EQ(FormatCpfCnpj(u("123")), u("123"));
    EXPECT_EQ(FormatCpfCnpj(u("cpf 123")), u("cpf 123"));

    // The key has three levels of three zero-padded digits each. A level longer than three digits
    // is cut after three, and the rest becomes the next level, so "1234" gives 123.004. A fourth
    // level is dropped, and non-numeric text gives empty text.
    const struct { const char *code; const char *key; } keys[] = {
        {"1.2", "001.002.000"}, {"12", "012.000.000"}, {"1234", "123.004.000"},
        {"3.10.7.9", "003.010.007"}, {"abc", ""}, {"", ""},
    };
    for (const auto &c : keys)
        EXPECT_EQ(HierarchyOrderKey(u(c.code)), u(c.key)) << c.code;
}

TEST(KxUteisTexto, WrapLines)
{
    // Lines break after a space or hyphen before the width is exceeded, and a bare LF becomes
    // CRLF. Every non-empty result ends with exactly one CRLF.
    EXPECT_EQ(WrapLines(u("um dois tres quatro"), 9, u("\r\n")),
              u("um dois \r\ntres \r\nquatro\r\n"));
    // Never inside quotes; a word longer than the width stays whole.
    EXPECT_EQ(WrapLines(u("diga \"um dois tres\" fim"), 10, u("|")),
              u("diga |\"um dois tres\" |fim\r\n"));
    EXPECT_EQ(WrapLines(u("abcdefghijkl mn"), 5, u("|")), u("abcdefghijkl |mn\r\n"));
    EXPECT_EQ(WrapLines(u("a-b-c\nx\r\ny"), 3, u("|")), u("a-|b-c\r\nx\r\ny\r\n"));
    EXPECT_EQ(WrapLines(u("curta\r\n"), 80, u("|")), u("curta\r\n"));
    EXPECT_EQ(WrapLines(QString(), 80, u("|")), QString());
}

TEST(KxUteisTexto, Html)
{
    // Only CRLF becomes <br>; a lone CR or LF is kept.
    EXPECT_EQ(LineBreaksToHtml(u("a\r\nb\nc\rd")), u("a<br>b\nc\rd"));

    const struct { const char *text; const char *html; } cases[] = {
        {"veja http://exemplo.com.br/boleto?id=1 agora",
         "veja <a href=\"http://exemplo.com.br/boleto?id=1 agora\" target=\"_blank\">"
         "http://exemplo.com.br/boleto?id=1 agora</a>"},
        {"HTTPS://A.B", "<a href=\"HTTPS://A.B\" target=\"_blank\">HTTPS://A.B</a>"},
        {"mail joao.silva@empresa.com.br.",
         "mail <a href=\"mailto:joao.silva@empresa.com.br\" target=\"_blank\">"
         "joao.silva@empresa.com.br</a>."},
        {"site www.exemplo.com", "site <a href=\"http://www.exemplo.com\" target=\"_blank\">"
                                 "www.exemplo.com</a>"},
        {"a<br>www.exemplo.com", "a<br><a href=\"http://www.exemplo.com\" target=\"_blank\">"
                                 "www.exemplo.com</a>"},
        {"www.exemplo.com", "www.exemplo.com"},
        {"x-www.exemplo.com", "x-www.exemplo.com"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LinkifyHtml(u(c.text)), u(c.html)) << c.text;
}
