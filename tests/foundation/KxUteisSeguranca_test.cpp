/*
 * Checks the KxUteis hashing and cipher helpers against fixed vectors: MD5 and SHA-1 of text
 * encoded as Windows-1252, RC4, the Base64 stored-value cipher keyed by a pass phrase, and MD5 of
 * a file found by name. The Md5File test changes the process-wide program folder and restores it
 * at the end.
 */
#include "KxUteisSeguranca.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace KxUteis;

TEST(KxUteisSeguranca, PublishedDigestsAndCipher)
{
    // Md5Hex answers upper-case hex, and empty text is hashed as zero bytes.
    EXPECT_EQ(Md5Hex(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(Md5Hex(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(Sha1Digest(QStringLiteral("abc")).toHex().toUpper(),
              QByteArray("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    EXPECT_EQ(Rc4("Key", "Plaintext").toHex().toUpper(), QByteArray("BBF316E8D940AF0AD3"));
    // RC4 is its own inverse under the same key.
    EXPECT_EQ(Rc4("Key", Rc4("Key", "Plaintext")), QByteArray("Plaintext"));
}

TEST(KxUteisSeguranca, TextsAreDigestedAsWindows1252)
{
    // "ção" is the three bytes E7 E3 6F, not its UTF-8 form.
    EXPECT_EQ(Md5Hex(QString::fromUtf8("ção")), QStringLiteral("C2777DA38ABF00713D9A1D08F6340A6A"));
}

TEST(KxUteisSeguranca, StoredValueCipher)
{
    const QString phrase = QStringLiteral("QWTRAM");
    // Values computed independently of this code.
    const struct { const char *clear; const char *stored; } cases[] = {
        {"senha123", "wG6zxInWfSc="}, {"Ação €", "8uw+w8hn"}, {"a", "0g=="}, {"abc", "0mm+"},
    };
    // Each value must both encrypt to its stored form and decrypt back to the clear text.
    for (const auto &c : cases) {
        const QString clear = QString::fromUtf8(c.clear);
        EXPECT_EQ(EncryptText(clear, phrase), QString::fromLatin1(c.stored)) << c.clear;
        EXPECT_EQ(DecryptText(QString::fromLatin1(c.stored), phrase), clear) << c.clear;
    }
    EXPECT_EQ(EncryptText(QString(), phrase), QString());
    EXPECT_EQ(DecryptText(QString(), phrase), QString());

    // The cipher is deterministic, so equal clear texts store equal values.
    const QString stored = EncryptText(QStringLiteral("chave secreta"), phrase);
    EXPECT_EQ(stored, EncryptText(QStringLiteral("chave secreta"), phrase));
    // A wrong phrase does not fail: it yields text of the same length that differs from the clear
    // text.
    const QString wrong = DecryptText(stored, QStringLiteral("OUTRAS"));
    EXPECT_EQ(wrong.size(), 13);
    EXPECT_NE(wrong, QStringLiteral("chave secreta"));
}

TEST(KxUteisSeguranca, Md5File)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("Relatorio.XML")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    f.close();
    EXPECT_EQ(Md5File(f.fileName()), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    // A missing file and a directory both give empty text.
    EXPECT_EQ(Md5File(dir.filePath(QStringLiteral("falta.xml"))), QString());
    EXPECT_EQ(Md5File(dir.path()), QString());

    // A Windows-style name under the program's folder, whatever its letter case.
    const QString saved = Paths::programDir();
    // The relative name is resolved under the program folder, regardless of letter case. The
    // folder is then restored so later tests see the original.
    Paths::setProgramDir(dir.path());
    EXPECT_EQ(Md5File(QStringLiteral("relatorio.xml")),
              QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    Paths::setProgramDir(saved);
}
