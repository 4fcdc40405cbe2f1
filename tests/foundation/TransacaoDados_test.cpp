/*
 * Checks TransacaoDados, which groups the statements run on a connection into one transaction: it
 * commits on commit() and rolls back otherwise. Each test starts from table T with row 1 'antes'
 * in an empty temporary database, and texto reads a row back through a fresh query. Transactions
 * nest: an inner one inside an outer one only joins it, and the outer one decides.
 */
#include "ConexaoDados.h"
#include "TempDatabase.h"
#include "TransacaoDados.h"
#include "customDados.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

class TransacaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, ST VARCHAR(20))"));
        db.exec(QStringLiteral("INSERT INTO T (ID, ST) VALUES (1, 'antes')"));
    }

    // Gives '<nada>' for a missing row, so absence can be compared like any value.
    static QString texto(int id)
    {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT ST FROM T WHERE ID = %1").arg(id));
        return d.Eof() ? QStringLiteral("<nada>") : d.AsString(QStringLiteral("ST"));
    }

    TempDatabase db{TempDatabase::Esquema::Vazio};
};

TEST_F(TransacaoTest, CommitKeepsEveryStatement)
{
    TcustomDados d;
    {
        TransacaoDados t;
        d.ExecSql(QStringLiteral("UPDATE T SET ST = 'depois' WHERE ID = 1"));
        d.ExecSql(QStringLiteral("INSERT INTO T (ID, ST) VALUES (2, 'novo')"));
        t.commit();
    }
    EXPECT_EQ(texto(1), QStringLiteral("depois"));
    EXPECT_EQ(texto(2), QStringLiteral("novo"));
    // The same object goes on committing statement by statement afterwards.
    d.ExecSql(QStringLiteral("INSERT INTO T (ID, ST) VALUES (3, 'solto')"));
    {
        TransacaoDados outra; // rolled back: must not take row 3 with it
    }
    EXPECT_EQ(texto(3), QStringLiteral("solto"));
}

TEST_F(TransacaoTest, FailingStatementUndoesTheEarlierOnes)
{
    TcustomDados d;
    // A query left open before the transaction does not keep its own one alive.
    d.OpenSql(QStringLiteral("SELECT ST FROM T"));
    try {
        // t's destructor runs while the exception unwinds, rolling back before the catch is
        // reached.
        TransacaoDados t;
        d.ExecSql(QStringLiteral("UPDATE T SET ST = 'depois' WHERE ID = 1"));
        TcustomDados outro;
        // A different TcustomDados still runs inside t, because the transaction follows the
        // connection rather than the query object, so its insert is undone too.
        outro.ExecSql(QStringLiteral("INSERT INTO T (ID, ST) VALUES (2, 'novo')"));
        // Key 1 already exists, so this raises ErroDados and commit is never reached.
        outro.ExecSql(QStringLiteral("INSERT INTO T (ID, ST) VALUES (1, 'repetido')"));
        t.commit();
        FAIL() << "the duplicate key should have failed";
    } catch (const ErroDados &) {
    }
    EXPECT_EQ(texto(1), QStringLiteral("antes"));
    EXPECT_EQ(texto(2), QStringLiteral("<nada>"));
    // The lock is free again once the scope is left.
    bool livre = false;
    // Tries the data lock from another thread, which can take it only if no holder is left after
    // the failed transaction.
    std::thread outra([&] {
        livre = secaoCriticaDados.tryLock();
        if (livre)
            secaoCriticaDados.unlock();
    });
    outra.join();
    EXPECT_TRUE(livre);
}

TEST_F(TransacaoTest, InnerTransactionJoinsTheOuterOne)
{
    TcustomDados d;
    {
        TransacaoDados externa;
        {
            TransacaoDados interna;
            // The outer one already owns the transaction, so the inner one does not.
            EXPECT_FALSE(interna.propria());
            d.ExecSql(QStringLiteral("UPDATE T SET ST = 'depois' WHERE ID = 1"));
            // Commits nothing by itself; the update waits on the outer transaction.
            interna.commit();
        }
        EXPECT_TRUE(externa.propria());
        // Undoes the update the inner transaction committed, and ends ownership.
        externa.rollback();
        EXPECT_FALSE(externa.propria());
    }
    EXPECT_EQ(texto(1), QStringLiteral("antes"));
}

TEST_F(TransacaoTest, ClosedConnectionBeginsNothing)
{
    ConexaoDados fechada;
    // Built on a connection that was never opened, it owns no transaction, and its commit does
    // nothing and does not raise.
    TransacaoDados t(&fechada);
    EXPECT_FALSE(t.propria());
    t.commit();
}

} // namespace
