/*
 * Checks GravacaoConferida, which runs an UPDATE over a row only while the columns an editor
 * loaded still hold their loaded values. Each case resets row 1 of table T and loads it through
 * TcustomDados into ValoresCarregados. A second ConexaoDados on the same file then changes or
 * deletes the row. Finally the guarded update runs, and the test checks the returned Desfecho and
 * whether ST really changed.
 */
#include "GravacaoConferida.h"

#include "ConexaoDados.h"
#include "TempDatabase.h"
#include "customDados.h"

#include <gtest/gtest.h>

namespace {

using Desfecho = GravacaoConferida::Desfecho;

class GravacaoConferidaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        // One column per kind of value the comparison must tell apart. CARIMBO is never loaded, so
        // changing it must not block the write.
        db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, ST VARCHAR(60), VZ VARCHAR(10), "
                               "NU VARCHAR(10), VL NUMERIC(18,4), DT DATE, MO TIMESTAMP, SN SMALLINT, UF CHAR(2), "
                               "TX BLOB SUB_TYPE TEXT, CARIMBO DATE)"));
    }

    // The fixture is built anew for each test, so every test gets its own empty database.
    TempDatabase db{TempDatabase::Esquema::Vazio};
};

// The row as an editor loaded it is written over only while every column it showed
// still holds the loaded value: null and empty told apart, money to its last
// decimal; a column it did not show may change meanwhile.
TEST_F(GravacaoConferidaTest, WritesOnlyOverTheRowAsLoaded)
{
    const struct
    {
        const char *outro; // another clerk's statement, after the load
        Desfecho desfecho;
    } casos[] = {
        {nullptr, Desfecho::Gravada},
        {"UPDATE T SET CARIMBO = '2024-05-01'", Desfecho::Gravada},
        {"UPDATE T SET ST = 'Ação'", Desfecho::Gravada}, // the same value again
        {"UPDATE T SET ST = 'Outra'", Desfecho::Alterada},
        {"UPDATE T SET VZ = NULL", Desfecho::Alterada},
        {"UPDATE T SET NU = ''", Desfecho::Alterada},
        {"UPDATE T SET VL = 123456789012.5677", Desfecho::Alterada},
        {"UPDATE T SET DT = '2024-03-01'", Desfecho::Alterada},
        {"UPDATE T SET MO = '2024-03-01 13:45:07.251'", Desfecho::Alterada},
        {"UPDATE T SET SN = 0", Desfecho::Alterada},
        {"UPDATE T SET UF = 'SP'", Desfecho::Alterada},
        {"UPDATE T SET TX = 'Outra observação'", Desfecho::Alterada},
        {"DELETE FROM T", Desfecho::Excluida},
    };
    // A second connection on the same file plays the other clerk, whose changes land after the
    // load.
    ConexaoDados outro;
    ASSERT_TRUE(outro.abrir(db.path()));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.outro ? c.outro : "nothing");
        // Resets the row so every case starts from the same loaded values.
        db.exec(QStringLiteral("DELETE FROM T"));
        // Values sit at the edges the comparison must catch: VZ is empty while NU is NULL, VL's
        // change to ...5677 differs only in the fourth decimal, and MO's change differs by one
        // millisecond.
        db.exec(QStringLiteral("INSERT INTO T (ID, ST, VZ, NU, VL, DT, MO, SN, UF, TX) VALUES (1, 'Ação', '', NULL, "
                               "123456789012.5678, '2024-02-29', '2024-03-01 13:45:07.250', -1, 'PR', "
                               "'Observação')"));
        TcustomDados lido;
        lido.OpenSql(QStringLiteral("SELECT * FROM T WHERE ID = 1"));
        ValoresCarregados carregado;
        carregado.ler(lido, {QStringLiteral("ST"), QStringLiteral("VZ"), QStringLiteral("NU"), QStringLiteral("VL"),
                             QStringLiteral("DT"), QStringLiteral("MO"), QStringLiteral("SN"), QStringLiteral("UF"),
                             QStringLiteral("TX")});
        lido.CloseQuery();
        if (c.outro)
            TcustomDados(&outro).ExecSql(QString::fromUtf8(c.outro));
        // The write sets ST to "Gravado". Reading ST afterwards shows whether it was applied.
        const Desfecho d = GravacaoConferida(QStringLiteral("T"), QStringLiteral("ID = 1"), carregado)
                               .executar(QStringLiteral("UPDATE T SET ST = ?, VL = ?"),
                                         {ValorSql::texto(QStringLiteral("Gravado")),
                                          ValorSql::dinheiro(Currency::fromDecimalText(QStringLiteral("0.0001")))});
        EXPECT_EQ(d, c.desfecho);
        TcustomDados agora;
        agora.OpenSql(QStringLiteral("SELECT ST FROM T WHERE ID = 1"));
        const QString st = agora.AsString(QStringLiteral("ST"));
        agora.CloseQuery();
        // A refused write must leave ST as the other clerk left it, or the row must be gone.
        if (c.desfecho == Desfecho::Gravada)
            EXPECT_EQ(st, QStringLiteral("Gravado"));
        else
            EXPECT_NE(st, QStringLiteral("Gravado"));
    }
    // A successful write has no message, and the changed and deleted cases get different ones.
    EXPECT_EQ(GravacaoConferida::mensagem(Desfecho::Gravada), QString());
    EXPECT_NE(GravacaoConferida::mensagem(Desfecho::Alterada), GravacaoConferida::mensagem(Desfecho::Excluida));
}

} // namespace
