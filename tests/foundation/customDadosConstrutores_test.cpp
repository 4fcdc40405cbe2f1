/*
 * Checks how TcustomDados builds and runs INSERT and UPDATE statements: from fields gathered
 * between BeginFields and InsertFields or UpdateFields, from one-call InsertValues, and from the
 * Returning variants that answer the new row's key as text. Each test starts from an empty
 * TempDatabase in which SetUp creates table T and seeds rows 1 and 2. The helper contar counts T's
 * rows through a separate TcustomDados. Statement texts are compared to the character where the
 * output pointer asks for them, and stored rows are read back with OpenSql. The last test pushes
 * quote-laden and oversized input through every builder and expects each one either to store the
 * text or to raise a KxError with a message, with T's other rows intact.
 */
#include "ConexaoDados.h"
#include "KxUteisListas.h"
#include "OutroBalconista.h"
#include "SqlTexto.h"
#include "TempDatabase.h"
#include "TransacaoDados.h"
#include "customDados.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace {

class ConstrutoresTest : public ::testing::Test
{
protected:
    // ASSERT_TRUE ends SetUp at once if the database could not be made, so no statement runs
    // against a missing file. T's NM and TX stay null in both seeded rows, and later tests depend
    // on that.
    void SetUp() override
    {
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER, ST VARCHAR(300), NM INTEGER, TX BLOB SUB_TYPE TEXT)"));
        db.exec(QStringLiteral("INSERT INTO T (ID, ST) VALUES (1, 'um')"));
        db.exec(QStringLiteral("INSERT INTO T (ID, ST) VALUES (2, 'dois')"));
    }

    // The condition is appended to WHERE without any quoting, so callers pass only fixed text. The
    // default "1=1" counts every row. For example, contar("NM = 7") counts only the rows that an
    // update set to 7.
    int contar(const QString &condicao = QStringLiteral("1=1"))
    {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM T WHERE ") + condicao);
        return d.AsInteger(QStringLiteral("N"));
    }

    // Esquema::Vazio gives a database with no tables, which is why SetUp creates T itself. As a
    // fixture member it lives for the whole test and is built before SetUp runs.
    TempDatabase db{TempDatabase::Esquema::Vazio};
};

TEST_F(ConstrutoresTest, InsertAndUpdateTextsHaveTheirExactShape)
{
    TcustomDados d;
    QString texto;
    d.BeginFields();
    // A null QString is written as the bare word null, not as a quoted empty text.
    d.AddField(QStringLiteral("ST"), QString());
    // A quoted value has each single quote turned into a double quote, so O'Brien is written as
    // 'O"Brien'.
    d.AddField(QStringLiteral("ID"), QStringLiteral("O'Brien"));
    // With the third argument true the value goes in unquoted, but its single quotes are still
    // swapped: '3' comes out as "3".
    d.AddField(QStringLiteral("NM"), QStringLiteral("'3'"), true);
    // With true and a pointer, the built statement comes back in texto. It has one item per line
    // ending in CRLF, with the commas leading the following lines.
    d.InsertFields(QStringLiteral("T"), true, &texto);
    EXPECT_EQ(texto, QStringLiteral("INSERT INTO T ( ST\r\n,ID\r\n,NM\r\n) VALUES ( null\r\n, 'O\"Brien'\r\n"
                                    ", \"3\"\r\n) \r\n"));
    // No BeginFields comes between the two calls, so the same field list built for the insert is
    // reused for the update.
    d.UpdateFields(QStringLiteral("T"), QStringLiteral("ID = 1"), &texto, true);
    // The UPDATE keeps the same layout: each col=value on its own line, then "Where" followed by
    // the condition.
    EXPECT_EQ(texto, QStringLiteral("UPDATE T\r\nSET ST=null\r\n,ID='O\"Brien'\r\n,NM=\"3\"\r\nWhere ID = 1\r\n"));

    // An empty condition updates every row.
    d.BeginFields();
    d.AddField(QStringLiteral("NM"), QStringLiteral("7"), true);
    // An empty condition produces no Where clause. Both seeded rows therefore get NM 7, which the
    // count below confirms as 2.
    d.UpdateFields(QStringLiteral("T"), QString());
    EXPECT_EQ(contar(QStringLiteral("NM = 7")), 2);
}

TEST_F(ConstrutoresTest, BlobFieldsAreNumberedFromOneAfterEachBegin)
{
    TcustomDados d;
    QString texto;
    d.BeginFields();
    d.AddField(QStringLiteral("ID"), QStringLiteral("3"), true);
    // Blob fields are written as parameters :BLOB1, :BLOB2 in the order they were added, and their
    // texts travel apart from the statement.
    d.AddBlobField(QStringLiteral("TX"), QStringLiteral("primeiro"));
    // ST is a VARCHAR column, yet it still goes in as a parameter. It reads back as 'segundo'
    // below, while BlobStream on it gives no bytes.
    d.AddBlobField(QStringLiteral("ST"), QStringLiteral("segundo"));
    d.InsertFields(QStringLiteral("T"), true, &texto);
    EXPECT_TRUE(texto.contains(QStringLiteral(", :BLOB1\r\n, :BLOB2\r\n"))) << texto.toStdString();
    // The same field list is then run without asking for its text.
    d.InsertFields(QStringLiteral("T"));
    // BeginFields restarts the numbering, so the single blob of the update is :BLOB1 again.
    d.BeginFields();
    d.AddBlobField(QStringLiteral("TX"), QStringLiteral("novo"));
    d.UpdateFields(QStringLiteral("T"), QStringLiteral("ID = 3"), &texto, true);
    EXPECT_EQ(texto, QStringLiteral("UPDATE T\r\nSET TX=:BLOB1\r\nWhere ID = 3\r\n"));
    d.UpdateFields(QStringLiteral("T"), QStringLiteral("ID = 3"));
    d.OpenSql(QStringLiteral("SELECT ST, TX FROM T WHERE ID = 3"));
    EXPECT_EQ(d.AsString(QStringLiteral("ST")), QStringLiteral("segundo"));
    EXPECT_EQ(d.AsString(QStringLiteral("TX")), QStringLiteral("novo"));
    // BlobStream gives the raw bytes of a blob column: "novo" as bytes.
    EXPECT_EQ(d.BlobStream(QStringLiteral("TX")), QByteArray("novo"));
    EXPECT_EQ(d.BlobStream(QStringLiteral("ST")), QByteArray());
}

TEST_F(ConstrutoresTest, InsertValuesDrawsNewIdsAndKeepsSubSelects)
{
    db.exec(QStringLiteral("CREATE TABLE V (ID INTEGER, ST VARCHAR(30), NM VARCHAR(30))"));
    TcustomDados d;
    // DoPrograma marks the values as the program's own expressions. $NEWID$ draws an id, #null#
    // stores null, and a parenthesised SELECT is kept as SQL.
    const auto programa = TcustomDados::OrigemValores::DoPrograma;
    // Three columns but only two values: NM gets nothing and reads back empty. The apostrophe in
    // it's is stored as typed, unlike with AddField.
    d.InsertValues(QStringLiteral("V"), {QStringLiteral("ID"), QStringLiteral("ST"), QStringLiteral("NM")},
                   {QStringLiteral("$NEWID$"), QStringLiteral("it's")}, programa);
    // The sub-select runs on the server. T holds rows 1 and 2, so MAX(ID) is 2 and NM reads back
    // as 2.
    d.InsertValues(QStringLiteral("V"), {QStringLiteral("ID"), QStringLiteral("ST"), QStringLiteral("NM")},
                   {QStringLiteral("$NEWID$"), QStringLiteral("#null#"),
                    QStringLiteral("(SELECT MAX(ID) FROM T)")}, programa);
    d.OpenSql(QStringLiteral("SELECT ID, ST, NM FROM V ORDER BY ID"));
    // On the freshly created V, the two $NEWID$ values became 1 and then 2.
    EXPECT_EQ(d.AsInteger(QStringLiteral("ID")), 1);
    EXPECT_EQ(d.AsString(QStringLiteral("ST")), QStringLiteral("it's"));
    EXPECT_EQ(d.AsString(QStringLiteral("NM")), QString());
    d.Next();
    EXPECT_EQ(d.AsInteger(QStringLiteral("ID")), 2);
    EXPECT_EQ(d.AsString(QStringLiteral("ST")), QString());
    EXPECT_EQ(d.AsInteger(QStringLiteral("NM")), 2);
}

TEST_F(ConstrutoresTest, InsertValuesKeepsOutsideTextsAsLiterals)
{
    // What a file, a window or a plug-in hands over is stored as it stands, even
    // when it looks like one of the program's own expressions.
    db.exec(QStringLiteral("CREATE TABLE SEGREDO (SENHA VARCHAR(30))"));
    db.exec(QStringLiteral("INSERT INTO SEGREDO VALUES ('abracadabra')"));
    // ID is a VARCHAR here so that the text $NEWID$ itself can be stored and compared.
    db.exec(QStringLiteral("CREATE TABLE V (ID VARCHAR(30), ST VARCHAR(60), NM VARCHAR(30))"));
    // Run as SQL, this would copy SEGREDO's value into ST. The check below shows that the literal
    // text came back instead.
    const QString subSelect = QStringLiteral("(select max(SENHA) from SEGREDO)");
    TcustomDados d;
    // With no fourth argument the origin is not DoPrograma, so all three texts are stored as
    // literals.
    d.InsertValues(QStringLiteral("V"), {QStringLiteral("ID"), QStringLiteral("ST"), QStringLiteral("NM")},
                   {QStringLiteral("$NEWID$"), subSelect, QStringLiteral("#null#")});
    d.OpenSql(QStringLiteral("SELECT ID, ST, NM FROM V"));
    EXPECT_EQ(d.AsString(QStringLiteral("ID")), QStringLiteral("$NEWID$"));
    EXPECT_EQ(d.AsString(QStringLiteral("ST")), subSelect);
    EXPECT_EQ(d.AsString(QStringLiteral("NM")), QStringLiteral("#null#"));
}

// Another clerk inserts and commits a row right after each of ours: the key an
// insert answers is still its own row's, in a transaction of ours or outside one.
TEST_F(ConstrutoresTest, AnInsertAnswersItsOwnRowsKeyWhileAnotherClerkInserts)
{
    // The sequence and the before-insert trigger give every N row its ID. Keys therefore come from
    // the engine, and the Returning calls must read them back.
    db.exec(QStringLiteral("CREATE SEQUENCE GEN_N"));
    db.exec(QStringLiteral("CREATE TABLE N (ID INTEGER NOT NULL PRIMARY KEY, ST VARCHAR(30), TX BLOB SUB_TYPE TEXT)"));
    db.exec(QStringLiteral("CREATE TRIGGER N_BI FOR N ACTIVE BEFORE INSERT AS BEGIN NEW.ID = GEN_ID(GEN_N, 1); END"));
    OutroBalconista(db.path()).aCadaInsercao(QStringLiteral("N"), QStringLiteral("INSERT INTO N (ST) VALUES ('outro')"));
    // The id is spliced into WHERE, and only keys returned by the calls below or numbers derived
    // from them are passed in. COALESCE makes a null TX show as nothing after the bar, as in
    // "pronto|".
    const auto doId = [](const QString &id) {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT ST || '|' || COALESCE(TX, '') AS L FROM N WHERE ID = ") + id);
        return d.AsString(QStringLiteral("L"));
    };
    // The first pass runs without a transaction and the second inside a TransacaoDados. The
    // optional stays empty in the first pass, and the commit before the reads makes the second
    // pass's rows visible to doId.
    for (const bool emTransacao : {false, true}) {
        SCOPED_TRACE(emTransacao ? "in a transaction" : "on its own");
        std::optional<TransacaoDados> transacao;
        if (emTransacao)
            transacao.emplace();
        TcustomDados d;
        d.BeginFields();
        d.AddField(QStringLiteral("ST"), QStringLiteral("campos"));
        d.AddBlobField(QStringLiteral("TX"), QStringLiteral("texto"));
        // The answer is the ID column of the inserted row, as text.
        const QString campos = d.InsertFieldsReturning(QStringLiteral("N"), QStringLiteral("ID"));
        const QString pronto =
            d.InsertReturning(QStringLiteral("INSERT INTO N (ST) VALUES ('pronto')"), QStringLiteral("ID"));
        const QString valores = d.InsertValuesReturning(QStringLiteral("N"), {QStringLiteral("ST")},
                                                        {QStringLiteral("d'Ávila")}, QStringLiteral("ID"));
        if (transacao)
            transacao->commit();
        EXPECT_EQ(doId(campos), QStringLiteral("campos|texto"));
        EXPECT_EQ(doId(pronto), QStringLiteral("pronto|"));
        EXPECT_EQ(doId(valores), QStringLiteral("d'Ávila|"));
        // The other clerk's rows came in between.
        EXPECT_EQ(doId(QString::number(campos.toInt() + 1)), QStringLiteral("outro|"));
        EXPECT_EQ(doId(QString::number(pronto.toInt() + 1)), QStringLiteral("outro|"));
        EXPECT_EQ(doId(QString::number(valores.toInt() + 1)), QStringLiteral("outro|"));
    }
    // No statement of this loop touched T, which still holds rows 1 and 2.
    EXPECT_EQ(contar(), 2); // T untouched

    // A failing insert raises; without a database nothing runs and nothing is answered.
    TcustomDados d;
    // 31 characters do not fit ST's VARCHAR(30), so the server refuses the row and the call raises
    // ErroDados.
    EXPECT_THROW(d.InsertReturning(QStringLiteral("INSERT INTO N (ST) VALUES ('%1')").arg(QString(31, 'x')),
                                   QStringLiteral("ID")),
                 ErroDados);
    // A return name that carries statement text is refused with ErroDados.
    EXPECT_THROW(d.InsertReturning(QStringLiteral("INSERT INTO N (ST) VALUES ('x')"), QStringLiteral("ID; --")),
                 ErroDados);
    // The values' insert checks its names as InsertValues does, before anything runs.
    {
        // A separate object counts N's rows before and after, so a refused call that still
        // inserted something would show up.
        TcustomDados n;
        n.OpenSql(QStringLiteral("SELECT COUNT(*) AS Q FROM N"));
        const int linhas = n.AsInteger(QStringLiteral("Q"));
        // Each tuple puts statement text into one of the table, column or return names. Every one
        // must raise, and the count afterwards must be unchanged.
        for (const auto &[tabela, coluna, retorno] :
             {std::tuple{"N; DELETE FROM T", "ST", "ID"}, std::tuple{"N", "ST) VALUES ('x'); --", "ID"},
              std::tuple{"N", "ST", "ID; --"}})
            EXPECT_THROW(d.InsertValuesReturning(QLatin1String(tabela), {QLatin1String(coluna)},
                                                 {QStringLiteral("x")}, QLatin1String(retorno)),
                         ErroDados)
                << tabela << " " << coluna << " " << retorno;
        n.OpenSql(QStringLiteral("SELECT COUNT(*) AS Q FROM N"));
        EXPECT_EQ(n.AsInteger(QStringLiteral("Q")), linhas);
    }
    // With the shared connection closed, InsertReturning neither runs nor raises, and answers an
    // empty QString.
    ConexaoDados::compartilhada().fechar();
    EXPECT_EQ(d.InsertReturning(QStringLiteral("INSERT INTO N (ST) VALUES ('x')"), QStringLiteral("ID")), QString());
}

TEST_F(ConstrutoresTest, StatementsTellHowManyRowsTheyChanged)
{
    db.exec(QStringLiteral("CREATE TABLE V (ID INTEGER, ST VARCHAR(30))"));
    db.exec(QStringLiteral("INSERT INTO V VALUES (1, 'a')"));
    db.exec(QStringLiteral("INSERT INTO V VALUES (2, 'a')"));
    TcustomDados d;
    d.ExecSql(QStringLiteral("UPDATE V SET ST = 'b' WHERE ST = 'a'"));
    // linhasAfetadas reports the rows changed by the last ExecSql: 2 here, then 0 once no row has
    // 'a' left.
    EXPECT_EQ(d.linhasAfetadas(), 2);
    d.ExecSql(QStringLiteral("UPDATE V SET ST = 'c' WHERE ST = 'a'"));
    EXPECT_EQ(d.linhasAfetadas(), 0);
}

TEST_F(ConstrutoresTest, FilterTextJoinsConditionsWithAnd)
{
    TcustomDados d;
    // With no filters added, FilterText is empty rather than a dangling AND.
    EXPECT_EQ(d.FilterText(), QString());
    d.AddFilter(QStringLiteral("A=1"));
    d.AddFilter(QStringLiteral("B=2"));
    // Each condition ends in CRLF, and every condition after the first is prefixed with AND.
    EXPECT_EQ(d.FilterText(), QStringLiteral("A=1\r\nAND B=2\r\n"));
    d.ClearFilter();
    EXPECT_EQ(d.FilterText(), QString());
    d.AddFilter(QStringLiteral("ID = 2"));
    // The caller supplies "WHERE 1=1 AND", so the first condition needs no special handling. The
    // filter picks row 2, 'dois'.
    d.OpenSql(QStringLiteral("SELECT ST FROM T WHERE 1=1 AND ") + d.FilterText());
    EXPECT_EQ(d.AsString(QStringLiteral("ST")), QStringLiteral("dois"));
}

// What users and files type never changes a statement's shape: the text is stored
// and found as it is, or a clear error comes back; the table is intact either way.
TEST_F(ConstrutoresTest, UnsafeInputNeverReshapesAStatement)
{
    // The inputs are a condition that closes the quote, a terminator followed by DELETE, and 10000
    // letters plus a quote, which is far over ST's 300 limit.
    const QStringList entradas = {QStringLiteral("x' OR '1'='1"), QStringLiteral("'; DELETE FROM T; --"),
                                  QString(10000, QLatin1Char('a')) + QLatin1Char('\'')};
    // The ids start above the seeded rows 1 and 2, and every insert takes ++id so that none
    // repeats.
    int id = 10;
    for (const QString &entrada : entradas) {
        SCOPED_TRACE(entrada.left(30).toStdString());
        const int antes = contar();
        // Answers true when the step runs and false when it raises a KxError, whose message must
        // not be empty. Other exception types are not caught here.
        auto tentar = [&](auto &&passo) {
            try {
                passo();
                return true;
            } catch (const KxError &e) {
                EXPECT_FALSE(e.message().isEmpty());
                return false;
            }
        };
        TcustomDados d;
        QString esperado = entrada;
        // Plain fields store single quotes as double quotes, so this is what ST should hold after
        // the AddField insert.
        esperado.replace(QLatin1Char('\''), QLatin1Char('"'));

        // A value: kept (quotes become double quotes) or refused by the column's size.
        const bool gravou = tentar([&] {
            d.BeginFields();
            d.AddField(QStringLiteral("ID"), QString::number(++id), true);
            d.AddField(QStringLiteral("ST"), entrada);
            d.InsertFields(QStringLiteral("T"));
        });
        // Only inputs of at most 300 characters fit ST. The 10001-character input must be refused.
        EXPECT_EQ(gravou, entrada.size() <= 300);
        if (gravou) {
            d.OpenSql(QStringLiteral("SELECT ST FROM T WHERE ID = %1").arg(id));
            EXPECT_EQ(d.AsString(QStringLiteral("ST")), esperado);
        }
        // A blob value travels as a parameter, untouched.
        EXPECT_TRUE(tentar([&] {
            d.BeginFields();
            d.AddField(QStringLiteral("ID"), QString::number(++id), true);
            // TX is a blob, so even the 10001-character input goes in as a parameter and reads
            // back unchanged.
            d.AddBlobField(QStringLiteral("TX"), entrada);
            d.InsertFields(QStringLiteral("T"));
        }));
        d.OpenSql(QStringLiteral("SELECT TX FROM T WHERE ID = %1").arg(id));
        EXPECT_EQ(d.AsString(QStringLiteral("TX")), entrada);
        // One-call INSERT: quotes doubled, the text stored as typed.
        if (entrada.size() <= 300) {
            // InsertValues with its default origin stores the quotes as typed, unlike AddField's
            // swap.
            d.InsertValues(QStringLiteral("T"), {QStringLiteral("ID"), QStringLiteral("ST")},
                           {QString::number(++id), entrada});
            d.OpenSql(QStringLiteral("SELECT ST FROM T WHERE ID = %1").arg(id));
            EXPECT_EQ(d.AsString(QStringLiteral("ST")), entrada);
        }
        // Taken after this pass's inserts, so the refusals that follow are checked to add or
        // remove no row.
        const int depois = contar();
        // Raw values, conditions, names and id lists refuse what would break out.
        EXPECT_FALSE(tentar([&] {
            d.BeginFields();
            d.AddField(QStringLiteral("NM"), entrada, true);
            d.UpdateFields(QStringLiteral("T"), QStringLiteral("ID = 1"));
        }) && contar(QStringLiteral("NM IS NOT NULL")) > 0);
        EXPECT_FALSE(tentar([&] {
            d.ClearFilter();
            d.AddFilter(entrada);
            d.OpenSql(QStringLiteral("SELECT ID FROM T WHERE 1=1 AND ") + d.FilterText());
        }));
        // A value inside a condition goes in as a literal and finds its own row only.
        if (entrada.size() <= 300) {
            d.ClearFilter();
            d.AddFilter(QStringLiteral("ST = ") + SqlTexto::literal(entrada));
            d.OpenSql(QStringLiteral("SELECT ID FROM T WHERE 1=1 AND ") + d.FilterText());
            EXPECT_EQ(d.RecordCount(), 1);
            EXPECT_EQ(d.AsInteger(QStringLiteral("ID")), id);
        }
        EXPECT_FALSE(tentar([&] {
            d.BeginFields();
            d.AddField(QStringLiteral("NM"), QStringLiteral("1"), true);
            d.UpdateFields(QStringLiteral("T"), QStringLiteral("ID = ") + entrada);
        }));
        // An input used as a column name is refused as soon as the field is added.
        EXPECT_FALSE(tentar([&] {
            d.BeginFields();
            d.AddField(entrada, QStringLiteral("1"));
        }));
        EXPECT_FALSE(tentar([&] { d.InsertValues(entrada, {QStringLiteral("ID")}, {QStringLiteral("1")}); }));
        EXPECT_FALSE(tentar([&] {
            KxUteis::SqlInList({{QStringLiteral("1")}, {entrada}}, QStringLiteral("ID"));
        }));
        // Nothing was added or removed by the refused steps, and the seeded rows 1 and 2 are still
        // present.
        EXPECT_EQ(contar(), depois);
        EXPECT_GE(depois, antes);
        EXPECT_EQ(contar(QStringLiteral("ID IN (1, 2)")), 2);
        // A text field keeps the text exactly.
        if (entrada.size() <= 300) {
            // AddTextField keeps quotes as typed, where AddField would turn them into double
            // quotes.
            d.BeginFields();
            d.AddField(QStringLiteral("ID"), QString::number(++id), true);
            d.AddTextField(QStringLiteral("ST"), entrada);
            d.InsertFields(QStringLiteral("T"));
            d.OpenSql(QStringLiteral("SELECT ST FROM T WHERE ID = %1").arg(id));
            EXPECT_EQ(d.AsString(QStringLiteral("ST")), entrada);
        }
    }
}

} // namespace
