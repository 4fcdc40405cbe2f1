/*
 * Checks how TSQLScript splits a list of text lines into statements and runs them on the shared
 * connection. Splitting is tested on its own through statementsOf, using a script with no
 * connection. The fixture tests create table T in an empty temporary database and attach the
 * script to ConexaoDados::compartilhada(). They then read T back in ID order to see what each run
 * kept. They cover the CommitEach and SQLProc switches, the Debug display, and which statement an
 * ErroDados names when a run fails.
 */
#include "SQLScript.h"

#include "ConexaoDados.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"
#include "customDados.h"

#include <gtest/gtest.h>

namespace {

// Only splits and never runs, so no connection is needed; the lines are joined before splitting,
// so one statement may span several of them.
QStringList statementsOf(const QStringList &linhas)
{
    TSQLScript s;
    s.setSQL(linhas);
    return s.Statements();
}

class SQLScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before T is created if the temporary database could not be made, and
        // shows its reason.
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        banco.exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, ST_TEXTO VARCHAR(100))");
        s.setSQLConnection(&ConexaoDados::compartilhada());
    }

    // Reads through a new TcustomDados, so it sees only what the script left visible to other
    // statements; ordering by ID keeps the list in insert order.
    QStringList textos()
    {
        TcustomDados d;
        d.OpenSql("SELECT ST_TEXTO FROM T ORDER BY ID");
        QStringList valores;
        for (; !d.Eof(); d.Next())
            valores << d.AsString("ST_TEXTO");
        return valores;
    }

    TempDatabase banco{TempDatabase::Esquema::Vazio};
    TSQLScript s;
};

} // namespace

TEST(SQLScript, SplitsAtSemicolonsOutsideQuotes)
{
    // Each case pairs input lines with the statements expected. Lines are trimmed and joined with
    // one space, so '  update t' and '   set x = 1 ;' give 'update t set x = 1'. A ';' inside
    // quotes does not split, even after a doubled ''. Empty pieces, such as between ';;' or after
    // the final ';', are dropped, so blank or missing input gives no statements.
    const struct { QStringList linhas; QStringList comandos; } casos[] = {
        {{"a;b"}, {"a", "b"}},
        {{"a;'x;y';b;"}, {"a", "'x;y'", "b"}},
        {{"", "   ", ""}, {}},
        {{}, {}},
        {{"  insert into t values (1, 'a;b');  ", "  update t", "   set x = 1 ;"},
         {"insert into t values (1, 'a;b')", "update t set x = 1"}},
        // A literal may run over lines; its ';' stays in it.
        {{"insert into t values (1, 'um;", "dois');select 1"}, {"insert into t values (1, 'um; dois')", "select 1"}},
        {{"x = 'it''s; ok';y"}, {"x = 'it''s; ok'", "y"}},
        // The last statement runs even when blank lines follow it.
        {{"a;", "b", "", ""}, {"a", "b"}},
        {{"a;;b"}, {"a", "b"}},
    };
    for (const auto &c : casos) {
        // Names the failing input in the report, with its lines joined by a visible \n.
        SCOPED_TRACE(c.linhas.join("\\n").toStdString());
        EXPECT_EQ(statementsOf(c.linhas), c.comandos);
    }
}

TEST(SQLScript, Properties)
{
    TSQLScript s;
    EXPECT_EQ(TSQLScript::About(), "Ver 0.8.0.7");
    s.setCommitEach(true);
    s.setSQLProc(false); // no change: CommitEach stays
    EXPECT_TRUE(s.CommitEach());
    // Switching SQLProc on clears CommitEach; after CommitEach is set again, setting SQLProc to
    // the value it already has leaves it set.
    s.setSQLProc(true);
    EXPECT_FALSE(s.CommitEach());
    s.setCommitEach(true);
    s.setSQLProc(true);
    EXPECT_TRUE(s.CommitEach());

    s.setSQL({});
    EXPECT_EQ(s.Execute(), 0); // nothing to run needs no connection
    try {
        // With a statement to run and no connection set, Execute raises ErroDados with this
        // message instead of returning.
        s.setSQL({"select 1 from rdb$database"});
        s.Execute();
        ADD_FAILURE() << "ran without a connection";
    } catch (const ErroDados &e) {
        EXPECT_EQ(e.message(), "SQLConnection unassigned.");
    }
}

TEST_F(SQLScriptTest, RunsEveryStatementWithQuotesAndSemicolonsInLiterals)
{
    // The third and fourth lines hold one literal across a line break; since lines are joined with
    // a space, row 3 stores 'linha; seguinte'. The final UPDATE touches IDs 1 and 2, hence the
    // count of 2 and the '!' on only those rows.
    s.setSQL({"INSERT INTO T VALUES (1, 'a;b');",
              "INSERT INTO T VALUES (2, 'D''Ávila; sócio');",
              "INSERT INTO T VALUES (3, 'linha;",
              "seguinte'); INSERT INTO T VALUES (4, ';');",
              "UPDATE T SET ST_TEXTO = ST_TEXTO || '!' WHERE ID < 3"});
    EXPECT_EQ(s.Execute(), 2); // rows of the last statement
    EXPECT_EQ(textos(), QStringList({"a;b!", "D'Ávila; sócio!", "linha; seguinte", ";"}));
}

TEST_F(SQLScriptTest, FailureWithoutCommitEachUndoesTheWholeScript)
{
    // The third insert repeats key 1, so it fails and the fourth never runs.
    s.setSQL({"INSERT INTO T VALUES (1, 'um');", "INSERT INTO T VALUES (2, 'dois');",
              "INSERT INTO T VALUES (1, 'repetido');", "INSERT INTO T VALUES (3, 'tres');"});
    try {
        s.Execute();
        ADD_FAILURE() << "no error";
    } catch (const ErroDados &e) {
        // The error carries the failing statement as it was split, without its ';'.
        EXPECT_EQ(e.sql(), "INSERT INTO T VALUES (1, 'repetido')");
        EXPECT_FALSE(e.message().isEmpty());
    }
    // Without CommitEach, the two inserts that succeeded are undone together with the failed one.
    EXPECT_EQ(textos(), QStringList());
}

TEST_F(SQLScriptTest, FailureWithCommitEachKeepsWhatRanBefore)
{
    s.setCommitEach(true);
    s.setSQL({"INSERT INTO T VALUES (1, 'um');", "INSERT INTO T VALUES (2, 'dois');",
              "INSERT INTO T VALUES (1, 'repetido');", "INSERT INTO T VALUES (3, 'tres');"});
    EXPECT_THROW(s.Execute(), ErroDados);
    // Each statement was committed as it ran, so rows 1 and 2 remain; 'tres' is absent because the
    // run stopped at the failure.
    EXPECT_EQ(textos(), QStringList({"um", "dois"}));

    // The connection is usable afterwards, in and out of scripts.
    s.setSQL({"INSERT INTO T VALUES (3, 'tres')"});
    s.Execute();
    banco.exec("INSERT INTO T VALUES (4, 'quatro')");
    EXPECT_EQ(textos(), QStringList({"um", "dois", "tres", "quatro"}));
}

TEST_F(SQLScriptTest, SQLProcRunsTheWholeTextAsOneStatement)
{
    // Set before CommitEach, since switching SQLProc on clears it; split at its inner ';', the
    // block would fall into pieces that do not run.
    s.setSQLProc(true);
    s.setCommitEach(true);
    s.setSQL({"EXECUTE BLOCK AS", "BEGIN", "  INSERT INTO T VALUES (1, 'x;y');",
              "  INSERT INTO T VALUES (2, 'z');", "END"});
    s.Execute();
    EXPECT_EQ(textos(), QStringList({"x;y", "z"}));
}

TEST_F(SQLScriptTest, DebugShowsEachStatementBeforeItRuns)
{
    // Clears the texts recorded by earlier tests, so only this run's displays are compared.
    ScriptedDialogs::current().reset();
    s.setDebug(true);
    s.setSQL({"INSERT INTO T VALUES (1, 'a');", "INSERT INTO T VALUES (2, 'b')"});
    s.Execute();
    // Each statement is shown without its ';' and in run order, and both still run after being
    // shown.
    EXPECT_EQ(ScriptedDialogs::current().texts(),
              QStringList({"INSERT INTO T VALUES (1, 'a')", "INSERT INTO T VALUES (2, 'b')"}));
    EXPECT_EQ(textos(), QStringList({"a", "b"}));
}

TEST_F(SQLScriptTest, ACommitTheDatabaseRefusesIsTheStatementsFailure)
{
    // Firebird checks a new unique index against the rows only when it commits.
    banco.exec("INSERT INTO T VALUES (1, 'igual')");
    banco.exec("INSERT INTO T VALUES (2, 'igual')");
    // Runs once committing each statement and once committing the whole script, both against the
    // two equal rows that make the unique index fail at commit.
    for (const bool cadaUm : {true, false}) {
        SCOPED_TRACE(cadaUm ? "CommitEach" : "whole script");
        TSQLScript script;
        script.setSQLConnection(&ConexaoDados::compartilhada());
        script.setCommitEach(cadaUm);
        // The flag goes into the index name, giving each pass an index of its own.
        const QString indice = QStringLiteral("CREATE UNIQUE INDEX UQ_T_TEXTO_%1 ON T (ST_TEXTO)").arg(cadaUm);
        script.setSQL({"INSERT INTO T VALUES (3, 'tres');", indice});
        try {
            script.Execute();
            ADD_FAILURE() << "no error";
        } catch (const ErroDados &e) {
            // The refused commit is reported as the failure of the statement being committed, the
            // CREATE INDEX.
            EXPECT_EQ(e.sql(), indice);
            EXPECT_FALSE(e.message().isEmpty());
        }
        // with CommitEach the insert before it stays, else nothing does
        EXPECT_EQ(textos(), cadaUm ? QStringList({"igual", "igual", "tres"}) : QStringList({"igual", "igual"}));
        // Removes row 3 when it was kept, so the second pass starts from the same two rows.
        banco.exec("DELETE FROM T WHERE ID = 3");
    }
    // the connection goes on working
    banco.exec("INSERT INTO T VALUES (4, 'quatro')");
    EXPECT_EQ(textos(), QStringList({"igual", "igual", "quatro"}));
}
