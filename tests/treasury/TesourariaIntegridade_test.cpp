/*
 * Tests the integrity checks that look for settled entries whose shares were changed directly in
 * the database. corrigirVinculos checks a date window, reverses wrong entries in open months and
 * logs each case. testeNivel1 also clears stray settlement dates, completes charge compositions
 * and reports a nosso número used twice in one account. Each test settles entries through the
 * normal operations, corrupts their share rows with SQL, runs a check and reads back the entry
 * rows and the audit log.
 */
#include "support/TesourariaFixture.h"

namespace {

class IntegridadeTest : public TesourariaFixture
{
protected:
    void SetUp() override
    {
        TesourariaFixture::SetUp();
        conta = contaAberta();
    }

    // A settled entry whose shares are then changed behind the operations' back.
    int liquidado(const QString &data, const QString &setCondicao = {})
    {
        // The entry is settled at -100,00 first, and only then are its shares corrupted, so the
        // checks meet a settled entry with wrong shares.
        const int id = lancamento(conta);
        EXPECT_EQ(lista(liquidar(id, QStringLiteral("-100,00"), conta, data)), "id_retorno=-1|alerta=");
        if (!setCondicao.isEmpty())
            banco.exec(setCondicao.arg(id));
        return id;
    }

    QStringList testar(const QString &inicio = QStringLiteral("01/03/2024"), const QString &fim = QStringLiteral("31/03/2024"),
                       bool completo = false)
    {
        TTesourariaClass t;
        // completo selects the level-1 test, otherwise the link repair. Both take the same two
        // date parameters, in dd/MM/yyyy text.
        TKxParams p = completo ? t.testeNivel1Gp(&usuario) : t.corrigirVinculosGp(&usuario);
        p.SetParam(QStringLiteral("DATA_INICIO"), inicio);
        p.SetParam(QStringLiteral("DATA_FIM"), fim);
        return completo ? t.testeNivel1(p) : t.corrigirVinculos(p);
    }

    int conta = 0;
};

// Setting the entry's account share to 90 makes its account shares wrong for the checks below. %1
// takes the entry id.
const QString ContasEm90 = QStringLiteral(
    "UPDATE CONTABANCO_MOV_APROPRIACAO SET NM_PARTICIPACAO_MOVA = 90 WHERE ID_CONTABANCO_MOV = %1");

TEST_F(IntegridadeTest, WrongAccountSharesAreReversedAndLogged)
{
    const int errado = liquidado(QStringLiteral("10/03/2024"), ContasEm90);
    // A department share of 100.005 is still accepted: this entry stays settled after the check.
    const int centrosQuaseCertos = liquidado(
        QStringLiteral("11/03/2024"),
        QStringLiteral("UPDATE CONTABANCO_MOV_CC SET NM_PARTICIPACAO_MOVC = 100.005 WHERE ID_CONTABANCO_MOV = %1 "
                       "AND ID_CENTROCUSTO_CC = 3"));
    const int centrosErrados = liquidado(
        QStringLiteral("12/03/2024"),
        QStringLiteral("DELETE FROM CONTABANCO_MOV_CC WHERE ID_CONTABANCO_MOV = %1 AND ID_CENTROCUSTO_CC = 3"));
    // Same corruption, but settled in February, outside the checked window, so it is left alone.
    const int foraDoPeriodo = liquidado(QStringLiteral("10/02/2024"), ContasEm90);

    // Any logged case makes the answer carry an alert pointing to the log viewer, not an error.
    EXPECT_EQ(lista(testar()), "id_retorno=-1|alerta=Verifique as mensagens no visualizador de logs.");
    const QString colunas = QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV, VL_VALOR_MOV");
    // A reversal clears the settlement date and sets the status back to 0, but keeps the value.
    EXPECT_EQ(linhaMov(errado, colunas), QStringLiteral("FL_STATUS_MOV=0;DT_LIQUIDACAO_MOV=;VL_VALOR_MOV=-100"));
    EXPECT_EQ(linhaMov(centrosErrados, colunas), QStringLiteral("FL_STATUS_MOV=0;DT_LIQUIDACAO_MOV=;VL_VALOR_MOV=-100"));
    EXPECT_EQ(linhaMov(centrosQuaseCertos, colunas),
              QStringLiteral("FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=11/03/2024;VL_VALOR_MOV=-100"));
    EXPECT_EQ(linhaMov(foraDoPeriodo, colunas),
              QStringLiteral("FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=10/02/2024;VL_VALOR_MOV=-100"));
    const QStringList log = auditoria();
    // The account-share message has no "Teste: " prefix. The department message below has one.
    EXPECT_TRUE(log.contains(QStringLiteral("O lançamento %1, liquidado na data: 10/03/2024, com o valor: -100,00 foi "
                                            "estornado pois a apropriação nas contas categorias está incorreta.")
                                 .arg(errado)));
    EXPECT_TRUE(log.contains(QStringLiteral("Teste: O lançamento %1, liquidado na data: 12/03/2024, com o valor: -100,00 "
                                            "foi estornado pois o centro custo está incorreto.")
                                 .arg(centrosErrados)));
}

TEST_F(IntegridadeTest, AClosedMonthKeepsTheEntryButLogsIt)
{
    const int id = liquidado(QStringLiteral("10/03/2024"), ContasEm90);
    // With March closed, the wrong entry is not reversed, but the check still logs it and still
    // alerts.
    fecharMes(QStringLiteral("31/03/2024"));
    EXPECT_EQ(lista(testar()), "id_retorno=-1|alerta=Verifique as mensagens no visualizador de logs.");
    EXPECT_EQ(linhaMov(id, QStringLiteral("FL_STATUS_MOV")), QStringLiteral("FL_STATUS_MOV=1"));
    EXPECT_TRUE(auditoria().last().startsWith(QStringLiteral("O lançamento %1, liquidado na data: ").arg(id)));
}

TEST_F(IntegridadeTest, NothingWrongWritesNothing)
{
    liquidado(QStringLiteral("10/03/2024"));
    // A correct entry must leave the log as long as it was and the alert empty.
    const int linhasAuditoria = auditoria().size();
    EXPECT_EQ(lista(testar()), "id_retorno=-1|alerta=");
    EXPECT_EQ(auditoria().size(), linhasAuditoria);
    // Without dates every entry is examined; an open one with wrong shares cannot be
    // reversed and stays as it is.
    const int aberto = lancamento(conta);
    banco.exec(ContasEm90.arg(aberto));
    // With empty dates the whole table is checked. The open entry cannot be reversed, but it is
    // still reported.
    EXPECT_EQ(lista(testar(QString(), QString())), "id_retorno=-1|alerta=Verifique as mensagens no visualizador de logs.");
    EXPECT_EQ(linhaMov(aberto, QStringLiteral("FL_STATUS_MOV, VL_VALOR_MOV")),
              QStringLiteral("FL_STATUS_MOV=0;VL_VALOR_MOV=-100"));
    // Dates that do not parse give error 0 and the repair's generic message instead of an alert.
    EXPECT_EQ(lista(testar(QStringLiteral("xx"), QStringLiteral("yy"))),
              "id_erro=0|msg_erro=Erro ao tentar corrigir vinculos dos lançamentos do caixa.");
}

TEST_F(IntegridadeTest, TheLevelOneTestRepairsEntriesAndChargesAndAnswersTheDateRepair)
{
    const int errado = liquidado(QStringLiteral("10/03/2024"), ContasEm90);
    // An open entry recorded today, without a due date, that still carries a
    // settlement date.
    const int aberto = lancamento(conta);
    banco.exec(QStringLiteral("UPDATE CONTABANCO_MOV SET DT_LIQUIDACAO_MOV = '2024-03-01', DT_VENCIMENTO_MOV = NULL "
                              "WHERE ID_CONTABANCO_MOV = %1")
                   .arg(aberto));
    // A charge received in the period whose composition is 10,00 short.
    const int cobrancaId = cobranca(sacado(QStringLiteral("Fulano")), conta, 1, QStringLiteral("2024-03-08"),
                                    QStringLiteral("100"), {QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-12'"),
                                                            QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-12'")});
    banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_PRODUTO_PRD, ST_VALOR_COMP) "
                              "VALUES (%1, 999999998, 90)")
                   .arg(cobrancaId));

    // One level-1 run does three repairs: it reverses the wrong settled entry, clears the open
    // entry's settlement date and completes the charge composition.
    EXPECT_EQ(lista(testar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), true)),
              "id_retorno=-1|alerta=Verifique as mensagens no visualizador de logs.");
    EXPECT_EQ(linhaMov(errado, QStringLiteral("FL_STATUS_MOV")), QStringLiteral("FL_STATUS_MOV=0"));
    EXPECT_EQ(linhaMov(aberto, QStringLiteral("DT_LIQUIDACAO_MOV")), QStringLiteral("DT_LIQUIDACAO_MOV="));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Teste: A data de liquidação do lançamento %1 foi limpa.").arg(aberto));
    // The 90 written to the composition is raised to the charge's value of 100.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(ST_VALOR_COMP) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = %1")
                        .arg(cobrancaId)),
              QStringLiteral("100"));
}

// A database written by clerks of an older version may hold two charges of one
// account with the same nosso número: the level-1 test names them in the log.
TEST_F(IntegridadeTest, TheLevelOneTestReportsANossoNumeroOnTwoChargesOfOneAccount)
{
    const int cliente = sacado(QStringLiteral("Fulano"));
    const int outraConta = contaAberta();
    const auto comNumero = [&](int idConta, const char *numero) {
        return cobranca(cliente, idConta, 0, QStringLiteral("2024-03-08"), QStringLiteral("100"),
                        {QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(QLatin1String(numero))});
    };
    const int a = comNumero(conta, "777");
    const int b = comNumero(conta, "777");
    comNumero(outraConta, "777"); // the same number in another account is another slip
    comNumero(conta, "778");
    // Charges with an empty nosso número are never grouped as duplicates, nor is "778", which
    // appears once.
    comNumero(conta, "");
    comNumero(conta, "");

    EXPECT_EQ(lista(testar(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), true)),
              "id_retorno=-1|alerta=Verifique as mensagens no visualizador de logs.");
    const QStringList log = auditoria();
    // Only one log line mentions nosso número. It names the account and both charges of "777" in
    // that account, in the order they were written.
    EXPECT_EQ(log.filter(QStringLiteral("nosso número")),
              QStringList(QStringLiteral("Teste: O nosso número 777 da conta %1 está em mais de uma cobrança: %2, %3.")
                              .arg(conta)
                              .arg(a)
                              .arg(b)));
}

} // namespace
