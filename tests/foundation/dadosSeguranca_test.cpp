/*
 * Tests TDadosSeguranca against a throwaway database in three areas: loading a user's rights from
 * ACESSOS, writing audit rows into AUDITORIA, and deciding from the company setting in
 * EMPRESA_CONF whether a date falls in a closed month. Each test gets a fresh TempDatabase from
 * the fixture and fills only the tables it needs with plain SQL. It then drives the object through
 * setUsuario, carregarAcessos, WriteAudit, registrarAuditoria, CheckMonthClosed and
 * lembrarFechamentos. Results are read back through TcustomDados as whole lists of column values.
 * The tests always set the user name before loading rights, and the closing-date cases build a new
 * object each so no message or remembered date carries over.
 */
#include "dadosSeguranca.h"

#include "KxParams.h"
#include "TempDatabase.h"
#include "customDados.h"

#include <gtest/gtest.h>

namespace {

class DadosSegurancaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before any table is touched if the temporary database did not open,
        // printing its error text.
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
    }

    // Walks the cursor from the first row to Eof and collects one column as text, in cursor order;
    // a query with no rows gives an empty list. Comparing whole lists makes a missing or extra row
    // fail as surely as a wrong value.
    QStringList linhas(const QString &sql, const QString &coluna)
    {
        TcustomDados d;
        d.OpenSql(sql);
        QStringList valores;
        for (; !d.Eof(); d.Next())
            valores << d.AsString(coluna);
        return valores;
    }

    QStringList textosDeAuditoria()
    {
        // Ordered by audit id so the texts come back in write order, which the audit test compares
        // position by position.
        return linhas("SELECT ST_TEXTO_AUD FROM AUDITORIA ORDER BY ID_AUDITORIA_AUD", "ST_TEXTO_AUD");
    }

    // gtest builds a new fixture object for each test, so every test starts from its own empty
    // database.
    TempDatabase banco;
};

} // namespace

TEST_F(DadosSegurancaTest, RightsLoadForTheUserInAnyCase)
{
    // Maria's rows use three spellings of the name and include a code far out, zero and a negative
    // one, plus a right that belongs only to JOAO.
    for (const char *linha : {"'Maria', 1", "'MARIA', 10", "'maria', 81", "'Maria', 90", "'Maria', 0",
                              "'Maria', -3", "'JOAO', 2"})
        banco.exec(QStringLiteral("INSERT INTO ACESSOS (USUARIO, ACESSO) VALUES (%1)").arg(linha));

    TDadosSeguranca u;
    u.setRight(2, true); // a right from before the load must not survive it
    u.setUsuario("mAria");
    u.carregarAcessos();

    // The loaded rights 1, 10 and 81 come from the three differently cased Maria rows. Maria's
    // stored 90, 0 and -3 must still answer false, so a stored row alone does not grant every
    // code. Code 2 exists only for JOAO, so it can be true here only if the right set before the
    // load survived.
    const struct { int acesso; bool concedido; } casos[] = {
        {1, true}, {10, true}, {81, true}, {2, false}, {3, false}, {0, false}, {82, false},
        {90, false}, {-3, false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(u.HasRight(c.acesso), c.concedido) << c.acesso;
}

TEST_F(DadosSegurancaTest, UserNameWithApostropheLoadsItsRights)
{
    // The name is stored upper-case with a doubled apostrophe and an accented Á, while the lookup
    // uses "d'ávila". The match therefore has to carry the apostrophe through the query and fold
    // the case of a non-ASCII letter.
    banco.exec("INSERT INTO ACESSOS (USUARIO, ACESSO) VALUES ('D''ÁVILA', 6)");
    TDadosSeguranca u;
    u.setUsuario("d'ávila");
    u.carregarAcessos();
    EXPECT_TRUE(u.HasRight(6));
}

// What every operation does first: without the right it answers the refusal.
TEST_F(DadosSegurancaTest, MissingRightAnswersAccessDenied)
{
    banco.exec("INSERT INTO ACESSOS (USUARIO, ACESSO) VALUES ('ANA', 11)");
    TDadosSeguranca u;
    u.setUsuario("Ana");
    u.carregarAcessos();
    // The user object is handed to the parameter set, and the operation reads it back through
    // p.user().
    TKxParams params(nullptr, "ID_RECEBIMENTO_RECB*", &u);
    auto operacao = [](TKxParams &p, int acesso) {
        if (!p.user()->HasRight(acesso))
            return TKxParams::ErrorResult(1, "Acesso Negado.");
        return TKxParams::ReturnResult(-1, "");
    };
    // Results are name=value lines: a refusal gives id_erro and msg_erro, and a success without
    // alert gives id_retorno=-1 and an empty alerta.
    EXPECT_EQ(operacao(params, 13), QStringList({"id_erro=1", "msg_erro=Acesso Negado."}));
    EXPECT_EQ(operacao(params, 11), QStringList({"id_retorno=-1", "alerta="}));
}

TEST_F(DadosSegurancaTest, AuditLines)
{
    TDadosSeguranca u;
    u.setUsuario("SYSDBA");
    // The text is 140 'a', then 15 marker characters, then 45 'z', giving 200 in all. The first
    // 150 characters end at "k", so a cut at 150 drops the XXXXX and every z.
    const QString longo = QString(140, 'a') + QStringLiteral("bcdefghijkXXXXX") + QString(45, 'z');
    ASSERT_EQ(longo.size(), 200);

    // The first argument lands in ST_EMPRESA_AUD, giving the "3" of the first row.
    u.WriteAudit(3, longo);
    // Five writes but only four expected rows: the empty text leaves no row. The three
    // registrarAuditoria rows carry company 1.
    u.WriteAudit(1, "");
    u.registrarAuditoria("Cliente D'Ávila alterado");
    // Exactly 150 apostrophes must come back as 150. Quoting them for SQL must neither double them
    // in the stored text nor push the text past the cut.
    u.registrarAuditoria(QString(150, '\''));
    u.registrarAuditoria("Texto com ´acento agudo´");

    EXPECT_EQ(textosDeAuditoria(),
              QStringList({longo.left(150), "Cliente D'Ávila alterado", QString(150, '\''),
                           "Texto com ´acento agudo´"}));
    EXPECT_EQ(linhas("SELECT ST_EMPRESA_AUD FROM AUDITORIA ORDER BY ID_AUDITORIA_AUD", "ST_EMPRESA_AUD"),
              QStringList({"3", "1", "1", "1"}));
    EXPECT_EQ(linhas("SELECT DISTINCT ID_USUARIO_USU FROM AUDITORIA", "ID_USUARIO_USU"),
              QStringList({"SYSDBA"}));
    // Every row written gets a date; the count of rows with a null DT_DATA_AUD must be zero.
    EXPECT_EQ(linhas("SELECT COUNT(*) AS N FROM AUDITORIA WHERE DT_DATA_AUD IS NULL", "N"),
              QStringList({"0"}));
}

TEST_F(DadosSegurancaTest, AuditFailureNeverReachesTheCaller)
{
    // With the table gone every insert into AUDITORIA fails, and registrarAuditoria must keep that
    // failure from the caller.
    banco.exec("DROP TRIGGER AUDITORIA_BI");
    banco.exec("DROP TABLE AUDITORIA");
    TDadosSeguranca u;
    u.setUsuario("SYSDBA");
    EXPECT_NO_THROW(u.registrarAuditoria("sem tabela"));
}

TEST_F(DadosSegurancaTest, MonthClosing)
{
    // Company 1 closes on 31/01/2024. The far 'boleto.taxa' date shows that only the closing
    // setting's name is read. Company 3 has the setting but with an empty value.
    banco.exec("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
               "VALUES (1, 'fecharmes.anterior.a', '31/01/2024')");
    banco.exec("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
               "VALUES (1, 'boleto.taxa', '01/01/2099')");
    banco.exec("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
               "VALUES (3, 'fecharmes.anterior.a', '')");

    // The date equal to the closing date counts as closed, like the earlier one. A date after it,
    // company 2 with no row, and company 3 with an empty value are all open and leave the message
    // empty.
    const struct { int empresa; QDate data; bool fechado; const char *mensagem; } casos[] = {
        {1, QDate(2024, 1, 31), true, " Mês fechado: 31/01/2024 é menor \r\nque a data de fechamento 31/01/2024"},
        {1, QDate(2023, 12, 15), true, " Mês fechado: 15/12/2023 é menor \r\nque a data de fechamento 31/01/2024"},
        {1, QDate(2024, 2, 1), false, ""},
        {2, QDate(2000, 1, 1), false, ""},
        {3, QDate(2000, 1, 1), false, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data.toString().toStdString() + " empresa " + std::to_string(c.empresa));
        // A new object per case, since a refusal's message outlives later checks on the same
        // object.
        TDadosSeguranca u;
        EXPECT_EQ(u.CheckMonthClosed(c.empresa, c.data), c.fechado);
        EXPECT_EQ(u.mensagemFechamento(), QString::fromUtf8(c.mensagem));
    }

    // A refusal's message stays until the next refusal.
    TDadosSeguranca u;
    ASSERT_TRUE(u.CheckMonthClosed(1, QDate(2024, 1, 2)));
    // 01/03/2024 is open, yet the text of the refusal for 02/01/2024 is still there after it.
    EXPECT_FALSE(u.CheckMonthClosed(1, QDate(2024, 3, 1)));
    EXPECT_TRUE(u.mensagemFechamento().contains("02/01/2024"));
}

// A batch reads the closing date once per company; after it the stored one counts again.
TEST_F(DadosSegurancaTest, BatchRemembersTheClosingDateUntilItEnds)
{
    banco.exec("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
               "VALUES (1, 'fecharmes.anterior.a', '31/01/2024')");
    TDadosSeguranca u;
    // Turns remembering on. Company 2 has no setting, so it stays open inside the batch too.
    u.lembrarFechamentos(true);
    EXPECT_TRUE(u.CheckMonthClosed(1, QDate(2024, 1, 15)));
    EXPECT_FALSE(u.CheckMonthClosed(2, QDate(2024, 1, 15)));
    // The stored date changes mid-batch. Company 1 still answers from the remembered 31/01/2024,
    // as its message shows.
    banco.exec("UPDATE EMPRESA_CONF SET ST_VALOR_CONF = '31/12/2023'");
    EXPECT_TRUE(u.CheckMonthClosed(1, QDate(2024, 1, 15)));
    EXPECT_TRUE(u.mensagemFechamento().contains("31/01/2024"));
    u.lembrarFechamentos(false);
    // Once remembering ends, the new 31/12/2023 is read, so 15/01/2024 is open.
    EXPECT_FALSE(u.CheckMonthClosed(1, QDate(2024, 1, 15)));
}

TEST_F(DadosSegurancaTest, StoredClosingDateThatIsNoDateRaises)
{
    banco.exec("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
               "VALUES (1, 'fecharmes.anterior.a', '31/13/2024')");
    TDadosSeguranca u;
    // Month 13 does not parse, and the check raises ConversionError instead of treating the month
    // as open, unlike company 3's empty value above.
    EXPECT_THROW(u.CheckMonthClosed(1, QDate(2024, 1, 1)), ConversionError);
}
