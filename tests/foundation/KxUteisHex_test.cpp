/*
 * Checks the hex text form KxUteis uses for binary data and RTF documents, and the RTF helpers
 * that work through it. BytesToHex writes upper-case pairs ending in "}", and HexToBytes reads
 * them back. The RTF tests encode Modelo with rtfHex and run HexRtfToText, MergeHexRtf or
 * HexRtfCourierFont on the hex. They then decode the result with HexToBytes to inspect the raw
 * RTF.
 */
#include "KxUteisHex.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// A deterministic run of n varied bytes, so the round trips cover many byte values.
QByteArray bytes(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(i * 7 + 1);
    return b;
}

QString rtfHex(const char *rtf)
{
    return KxUteis::BytesToHex(QByteArray(rtf));
}

TEST(KxUteisHex, FormaDoTexto)
{
    // Empty data encodes as just the closing brace.
    EXPECT_EQ(KxUteis::BytesToHex({}), QStringLiteral("}"));
    EXPECT_EQ(KxUteis::BytesToHex(QByteArray::fromHex("01A0FF")), QStringLiteral("01A0FF}"));
    // Under 32 bytes the hex stays on one line: 31 bytes give 62 digits plus the brace, 63
    // characters in all.
    const QString de31 = KxUteis::BytesToHex(bytes(31));
    EXPECT_EQ(de31.size(), 63);
    EXPECT_FALSE(de31.contains(QLatin1Char('\n')));
    // From 32 bytes on, each line of up to 32 bytes is preceded by a CRLF and four spaces, and the
    // last line may be shorter.
    EXPECT_EQ(KxUteis::BytesToHex(bytes(32)),
              QStringLiteral("\r\n    ") + QString::fromLatin1(bytes(32).toHex().toUpper()) + QLatin1Char('}'));
    EXPECT_EQ(KxUteis::BytesToHex(bytes(40)),
              QStringLiteral("\r\n    ") + QString::fromLatin1(bytes(32).toHex().toUpper()) + QStringLiteral("\r\n    ")
                  + QString::fromLatin1(bytes(40).mid(32).toHex().toUpper()) + QLatin1Char('}'));
}

TEST(KxUteisHex, LeituraDevolveOsBytes)
{
    for (int n : {0, 1, 31, 32, 33, 64, 1000})
        EXPECT_EQ(KxUteis::HexToBytes(KxUteis::BytesToHex(bytes(n))), bytes(n)) << n;
    EXPECT_TRUE(KxUteis::HexToBytes(QStringLiteral("}")).isEmpty());
    // Whitespace is skipped and lower-case digits are accepted.
    EXPECT_EQ(KxUteis::HexToBytes(QStringLiteral("\r\n  \t01a0ff}")), QByteArray::fromHex("01A0FF"));
    // Cut short or with a foreign character: the data ends there, nothing raised.
    EXPECT_EQ(KxUteis::HexToBytes(QStringLiteral("01A0F")), QByteArray::fromHex("01A0"));
    // An invalid pair ends the data, and the bytes before it are kept.
    EXPECT_EQ(KxUteis::HexToBytes(QStringLiteral("01ZZ02}")), QByteArray::fromHex("01"));
}

TEST(KxUteisHex, StreamToHexLeDaPosicaoAtual)
{
    QByteArray dados("xyzABC");
    QBuffer origem(&dados);
    origem.open(QIODevice::ReadOnly);
    // Reading must start at the device's current position, three bytes in, and take only the count
    // asked for.
    origem.seek(3);
    QByteArray texto;
    QBuffer destino(&texto);
    destino.open(QIODevice::WriteOnly);
    KxUteis::StreamToHex(origem, destino, 2);
    EXPECT_EQ(texto, QByteArray("4142}"));
}

// A cp1252 RTF template with one bold placeholder and two more in plain text, using the same name
// in both letter cases.
const char *const Modelo = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
                           "\\pard\\f0\\fs20 Prezado(a) {\\b %NOME%},\\par\r\n"
                           "Ref.: 1\\'aa notifica\\'e7\\'e3o %nome%\\par\r\n"
                           "%extrato%\\par\r\n}";

TEST(KxUteisHex, TextoDoDocumentoEMescla)
{
    // The plain text keeps the CRLFs, drops control words and groups, and decodes the escaped
    // bytes into accented letters.
    EXPECT_EQ(KxUteis::HexRtfToText(rtfHex(Modelo)),
              QStringLiteral("Prezado(a) %NOME%,\r\nRef.: 1ª notificação %nome%\r\n%extrato%\r\n"));
    // Names match placeholders in either letter case, and a name absent from the template changes
    // nothing. Percent signs inside the value are not merged again.
    const QString mesclado = KxUteis::MergeHexRtf(
        rtfHex(Modelo), {QStringLiteral("nome=Joana d'Ávila {%nome%}"), QStringLiteral("ausente=x")});
    EXPECT_EQ(KxUteis::HexRtfToText(mesclado), QStringLiteral("Prezado(a) Joana d'Ávila {%nome%},\r\nRef.: 1ª "
                                                              "notificação Joana d'Ávila {%nome%}\r\n%extrato%\r\n"));
    // The bold group and the font table are still there around the value.
    const QByteArray rtf = KxUteis::HexToBytes(mesclado);
    // The value is RTF-escaped: its braces get backslashes and its accented letter becomes a byte
    // escape.
    EXPECT_TRUE(rtf.contains("{\\b Joana d'\\'c1vila \\{%nome%\\}}")) << rtf.constData();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"));
    EXPECT_FALSE(KxUteis::ReplaceInRichText(std::nullopt, {QStringLiteral("%a%=b")}).has_value());
}

TEST(KxUteisHex, FonteFixaNoTextoEscolhido)
{
    // The Courier New entry goes first in the font table, and each occurrence of the chosen text
    // switches to it and back to font 0.
    const QByteArray rtf = KxUteis::HexToBytes(KxUteis::HexRtfCourierFont(rtfHex(Modelo), QStringLiteral("%extrato%")));
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f29999\\fmodern\\fprq1\\fcharset0 Courier New;}{\\f0\\fswiss"));
    EXPECT_TRUE(rtf.contains("\\f29999 %extrato%\\f0 \\par")) << rtf.constData();

    // A text that does not occur only adds the font.
    const QByteArray igual =
        KxUteis::HexToBytes(KxUteis::HexRtfCourierFont(rtfHex(Modelo), QStringLiteral("%composicao%")));
    QByteArray esperado(Modelo);
    esperado.replace("{\\fonttbl{", "{\\fonttbl{\\f29999\\fmodern\\fprq1\\fcharset0 Courier New;}{");
    EXPECT_EQ(igual, esperado);
}

} // namespace
