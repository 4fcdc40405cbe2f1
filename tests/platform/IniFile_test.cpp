/*
 * Checks IniFile against real files in a temporary folder. Section and key names match without
 * regard to case or surrounding blanks, and the first section of a repeated name wins. One pair of
 * matching quotes is stripped. Comments and keys before any section are ignored. Non-ASCII bytes
 * are read and written as Latin-1. Writes edit the file in place, replacing or adding CRLF lines
 * and keeping every other byte. A missing file reads as empty and is created by the first write,
 * unless its folder is missing.
 */
#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the whole file, or empty bytes if it cannot be opened.
QByteArray ler(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT failing inside this void helper ends only the helper, not the test that called it.
void escrever(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, ReadsAsWindowsDoes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Zelvarino.ini");
    // Mixes CRLF with a final bare LF, an unclosed quote, a commented key and a second [conexao]
    // section, so each rule checked below has a case.
    escrever(path, "; comentario\r\nsolta=fora\r\n[Conexao]\r\n  Pasta =  /dados/DB/  \r\n"
                   "porta=\"3050\"\r\nnome='Loja'\r\naspa=\"meia\r\n;user=x\r\n"
                   "[Empresa]\r\nNome=Jo\xe3o & Cia\r\n[conexao]\r\npasta=segunda\n");
    const IniFile ini(path);
    const struct { const char *secao, *chave, *valor; } casos[] = {
        {"CONEXAO", "pasta", "/dados/DB/"},   // case, blanks; first section of the name wins
        {" conexao ", "PORTA", "3050"},        // one pair of quotes goes
        {"Conexao", "nome", "Loja"},
        {"Conexao", "aspa", "\"meia"},
        {"Conexao", "user", "padrao"},         // a comment is no key
        {"Conexao", "solta", "padrao"},        // keys before any section belong to none
        {"Empresa", "nome", "Jo\u00e3o & Cia"},
        {"Falta", "nome", "padrao"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave),
                                 QStringLiteral("padrao")),
                  QString::fromUtf8(c.valor))
            << c.secao << "/" << c.chave;
    // sections() lists every header as written and in file order, duplicates included, while
    // keys() reads only the first matching section and skips the comment.
    EXPECT_EQ(ini.sections(), QStringList({"Conexao", "Empresa", "conexao"}));
    EXPECT_EQ(ini.keys("conexao"), QStringList({"Pasta", "porta", "nome", "aspa"}));
}

TEST(IniFile, WritesInPlaceKeepingTheRestByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    escrever(path, "; topo\r\n[A]\r\nk1=1\r\nK2 = 2\r\n\r\n[B]\r\nz=\xe7\r\n");
    IniFile ini(path);
    // The existing K2 line is rewritten as k2=, losing its blanks and taking the caller's
    // spelling, and ç goes out as the single byte \xe7.
    ASSERT_TRUE(ini.writeString("a", "k2", QString::fromUtf8("dois ç")));
    // A new key goes after the last key of its section, before the blank line, not at the end of
    // the file.
    ASSERT_TRUE(ini.writeString("A", "k3", "3"));
    // A missing section is appended at the end together with its key, and an empty value still
    // writes the key.
    ASSERT_TRUE(ini.writeString("C", "nova", ""));
    EXPECT_EQ(ler(path), QByteArray("; topo\r\n[A]\r\nk1=1\r\nk2=dois \xe7\r\nk3=3\r\n\r\n[B]\r\n"
                                    "z=\xe7\r\n[C]\r\nnova=\r\n"));
    const IniFile relido(path);
    EXPECT_EQ(relido.readString("a", "K2"), QString::fromUtf8("dois ç"));
    // An empty value reads back as empty, not as the default.
    EXPECT_EQ(relido.readString("c", "nova", "x"), QString());
    EXPECT_TRUE(relido.sectionExists("c"));
}

TEST(IniFile, MissingFileIsEmptyAndAFirstWriteCreatesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("novo.ini");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("s", "k", "d"), QStringLiteral("d"));
    EXPECT_TRUE(ini.writeString("s", "k", "v"));
    EXPECT_EQ(ler(path), QByteArray("[s]\r\nk=v\r\n"));
    // When the folder does not exist the write fails and returns false.
    EXPECT_FALSE(IniFile(dir.filePath("falta/x.ini")).writeString("s", "k", "v"));
}
