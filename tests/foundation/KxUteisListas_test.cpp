/*
 * Tests the KxUteis list helpers: text splitting, the token escape format, SQL IN-list building,
 * and saving and loading item models through delimited files. The list-view test runs in order on
 * one model and one file. It saves and checks the bytes, loads into a second model, saves again
 * with column widths, then swaps rows.
 */
#include "KxUteisListas.h"

#include "Errors.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace KxUteis;

TEST(KxUteisListas, SplitsAtEverySeparator)
{
    // Every separator splits, including a trailing one, so n separators give n+1 items and empty
    // text gives one empty item. Both splitters must agree on every row.
    const struct
    {
        QString texto, separador;
        QStringList itens;
    } casos[] = {
        {"a;b;", ";", {"a", "b", ""}},
        {"", ";", {""}},
        {"a", ",", {"a"}},
        {",,", ",", {"", "", ""}},
        {"x<>y<>", "<>", {"x", "y", ""}},
        {QString(400, 'a') + ";b", ";", {QString(400, 'a'), "b"}},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(SplitText(c.texto, c.separador), c.itens) << c.texto.left(20).toStdString();
        EXPECT_EQ(SplitFields(c.texto, c.separador), c.itens);
    }
}

TEST(KxUteisListas, EscapesTokensAndBack)
{
    const QString entrada = QStringLiteral("a;b\r\nc=d");
    // Each special character becomes a braced Portuguese token, and CRLF becomes a bar.
    EXPECT_EQ(EscapeTokens(entrada), QStringLiteral("a{ponto-e-virgula}b|c{igual}d"));
    EXPECT_EQ(UnescapeTokens(EscapeTokens(entrada)), entrada);
    // Tokens are read back regardless of letter case.
    EXPECT_EQ(UnescapeTokens(QStringLiteral("x{VIRGULA}y")), QStringLiteral("x,y"));
    EXPECT_EQ(EscapeTokens(QString::fromUtf8("1.5,\"'[]´:&")),
              QStringLiteral("1{ponto}5{virgula}{aspa}{aspa}{abre}{fecha}{apostrofo}{dois-pontos}{e-comercial}"));
    // Not a bijection, by design of the format.
    EXPECT_EQ(UnescapeTokens(EscapeTokens(QStringLiteral("it's"))), QStringLiteral("it\"s"));
    EXPECT_EQ(UnescapeTokens(QStringLiteral("a|b")), QStringLiteral("a\r\nb"));
    // A bare LF is not a line break for this format and passes through unchanged.
    EXPECT_EQ(EscapeTokens(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
}

TEST(KxUteisListas, SqlInListChunksIds)
{
    // Ids are joined into one parenthesised IN clause, and an empty list gives empty text.
    EXPECT_EQ(SqlInList({{"1"}, {"2"}, {"3"}}, "ID_SACADO_SAC"), QStringLiteral("(ID_SACADO_SAC IN(1,2,3))"));
    EXPECT_EQ(SqlInList({}, "ID"), QString());
    QList<TListaId> ids;
    for (int i = 0; i < 600; ++i)
        ids.append({QString::number(100000 + i)});
    const QString texto = SqlInList(ids, "ID");
    // The 600 ids are split into three IN groups joined by " or ", keeping every id in order.
    EXPECT_EQ(texto.count(QStringLiteral(" or ID IN(")), 2);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("(ID IN(100000,100001,")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral(",100599))")));
    // Any id that is not plain digits, a negative one included, throws instead of reaching the
    // SQL.
    EXPECT_THROW(SqlInList({{"1"}, {"1) OR (1=1"}}, "ID"), KxError);
    EXPECT_THROW(SqlInList({{"-1"}}, "ID"), KxError);
}

TEST(KxUteisListas, ListViewRoundTripsThroughAFile)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lista.txt"));
    QStandardItemModel modelo(0, 3);
    modelo.appendRow({new QStandardItem(QString::fromUtf8("Ação ")), new QStandardItem("b"), new QStandardItem("c")});
    modelo.appendRow({new QStandardItem(""), new QStandardItem(""), new QStandardItem("")});
    modelo.appendRow({new QStandardItem("x"), new QStandardItem(" y "), new QStandardItem("z")});
    modelo.setData(modelo.index(0, 0), 42, Qt::UserRole);
    // Each row is written on its own CRLF-ended line in an 8-bit code page, and the user-role data
    // is not written.
    SaveListViewToFile(&modelo, arquivo, '|', false);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A\xe7\xe3o |b|c\r\n||\r\nx| y |z\r\n"));
    f.close();

    QStandardItemModel lido;
    LoadListViewFromFile(&lido, arquivo, '|', 3); // the all-empty line is skipped
    ASSERT_EQ(lido.rowCount(), 2);
    // The trailing space in the first column survives the load, while the padded middle field
    // comes back trimmed.
    EXPECT_EQ(lido.index(0, 0).data().toString(), QString::fromUtf8("Ação "));
    EXPECT_EQ(lido.index(1, 1).data().toString(), QStringLiteral("y"));

    // With the flag set and these widths, the expected bytes show each line starting with an empty
    // field, followed only by the middle column's text.
    SaveListViewToFile(&modelo, arquivo, ';', true, {0, 10, 0});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(";b\r\n;\r\n; y\r\n"));
    f.close();

    // Swapping moves whole rows, user-role data included.
    SwapListItems(&modelo, 0, 2);
    EXPECT_EQ(modelo.index(0, 0).data().toString(), QStringLiteral("x"));
    EXPECT_EQ(modelo.index(2, 2).data().toString(), QStringLiteral("c"));
    EXPECT_EQ(modelo.index(2, 0).data(Qt::UserRole).toInt(), 42);
    EXPECT_FALSE(modelo.index(0, 0).data(Qt::UserRole).isValid());
}
