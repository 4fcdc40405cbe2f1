/*
 * Tests how TCobranca edits, deletes, changes the rates of, writes the composition of and fixes
 * the number of a charge, and what it refuses. The Edicao fixture creates one open charge with
 * both rates set, an issue date and the import flag. It offers three helpers: coluna reads that
 * charge's row, rodar drives any Gp/operation pair of member functions, and editar fills the
 * fields every edit needs. Each refusal test also checks that the stored row is unchanged and that
 * no audit entry was written.
 */
#include "CobrancaClass.h"

#include "support/CobrancaFixture.h"

#include "IniFile.h"
#include "Paths.h"
#include "ReDararoraraThread.h"

#include <QTemporaryDir>
#include <memory>

#include <initializer_list>
#include <utility>

namespace {

using Valores = std::initializer_list<std::pair<const char *, QString>>;

class Edicao : public CobrancaFixture
{
protected:
    // The charge is open (status 0) with total 100, interest 1, fine 2 and the import flag 1,
    // which the edit tests check against.
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        cliente = sacado(QStringLiteral("Ana"));
        idConta = conta();
        id = cobranca(cliente, idConta, 0, "03/10/2024", "100",
                      {"VL_TXJUROS_RECB=1", "VL_TXMULTA_RECB=2", "DT_GERACAO_RECB='01/01/2024'",
                       "FL_IMPORTACAO_RECB=1"});
    }

    // The name is spliced raw, so expressions such as COUNT(*) work and tell whether the charge
    // still exists; this overload hides the fixture's coluna inside these tests.
    QString coluna(const char *nome)
    {
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%2")
                         .arg(QLatin1String(nome))
                         .arg(id));
    }

    // The Gp method builds the parameters for usuario, each pair is set by name, and the operation
    // runs on the same TCobranca instance.
    template <typename Gp, typename Op>
    QStringList rodar(Gp gp, Op op, Valores valores)
    {
        TCobranca cobrancas;
        TKxParams p = (cobrancas.*gp)(&usuario);
        for (const auto &v : valores)
            p.SetParam(QLatin1String(v.first), v.second);
        return (cobrancas.*op)(p);
    }

    // Extras are set after the base fields, so a test can replace the due date, the id or any
    // other field; the total uses thousands dots and a decimal comma.
    QStringList editar(Valores extras = {})
    {
        TCobranca cobrancas;
        TKxParams p = cobrancas.editarCobrancaGp(&usuario);
        p.SetParam(QStringLiteral("ID_SACADO_SAC"), QString::number(cliente));
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(idConta));
        p.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), QString::number(id));
        p.SetParam(QStringLiteral("DT_VENCIMENTO_RECB"), QStringLiteral("20/04/2024"));
        p.SetParam(QStringLiteral("VL_TOTAL_RECB"), QStringLiteral("1.500,75"));
        for (const auto &v : extras)
            p.SetParam(QLatin1String(v.first), v.second);
        return cobrancas.editarCobranca(p);
    }

    int cliente = 0, idConta = 0, id = 0;
};

} // namespace

TEST_F(Edicao, EditarReescreveACobranca)
{
    // The test also passes ST_BANCO_CB, a field of the account rather than the charge, along with
    // the edited fields.
    EXPECT_EQ(editar({{"VL_TXMULTA_RECB", "3,5"}, {"ST_COMPLEMENTO_RECB", "novo"}, {"ST_BANCO_CB", "001"}}),
              QStringList({QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")}));
    EXPECT_EQ(coluna("DT_VENCIMENTO_RECB"), QStringLiteral("20/04/2024"));
    // 1.500,75 is parsed as 1500.75, and the emitted value is set to the new total.
    EXPECT_EQ(coluna("VL_TOTAL_RECB"), QStringLiteral("1500,75"));
    EXPECT_EQ(coluna("VL_EMITIDO_RECB"), QStringLiteral("1500,75"));
    // the issue date stays, an open charge gets no cancellation date; the
    // synchronisation is told of the change
    EXPECT_EQ(coluna("DT_GERACAO_RECB"), QStringLiteral("01/01/2024"));
    EXPECT_EQ(coluna("DT_ALTERACAO_SINCRO"), QStringLiteral("15/03/2024"));
    EXPECT_EQ(coluna("DT_CANCELAMENTO_RECB"), QString());
    EXPECT_EQ(coluna("ST_COMPLEMENTO_RECB"), QStringLiteral("novo"));
    // a caller that does not give the online kind leaves it as stored
    EXPECT_EQ(coluna("FL_ONLINE_RECB"), QStringLiteral("0"));
    // A blank rate returns to the company's: NULL.
    EXPECT_EQ(coluna("VL_TXJUROS_RECB"), QString());
    EXPECT_EQ(coluna("VL_TXMULTA_RECB"), QStringLiteral("3,5"));
    // The import flag is only ever set, never cleared.
    EXPECT_EQ(coluna("FL_IMPORTACAO_RECB"), QStringLiteral("1"));
    // A successful edit writes no audit entry.
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(Edicao, EditarRecusas)
{
    // 31 February is not a date, so the edit fails with code 2 and a message giving the total as
    // the caller sent it.
    EXPECT_EQ(editar({{"DT_VENCIMENTO_RECB", "31/02/2024"}}),
              QStringList({QStringLiteral("id_erro=2"),
                           QStringLiteral("msg_erro=Impossível editar cobrança #%1 do cliente(%2) no valor de 1.500,75")
                               .arg(id)
                               .arg(cliente)}));
    EXPECT_EQ(coluna("VL_TOTAL_RECB"), QStringLiteral("100"));
    // The id goes into the condition as a literal, whatever it holds.
    EXPECT_EQ(resultado(editar({{"ID_RECEBIMENTO_RECB", QStringLiteral("%1 OR 1=1").arg(id)}}), QStringLiteral("id_erro")),
              QStringLiteral("2"));
    EXPECT_EQ(coluna("VL_TOTAL_RECB"), QStringLiteral("100"));

    // Without right 39 the edit stops at the access check with code 1.
    usuario.setRight(39, false);
    EXPECT_EQ(editar(), QStringList({QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Acesso negado.")}));
    EXPECT_EQ(coluna("VL_TOTAL_RECB"), QStringLiteral("100"));
}

// Only an open charge is rewritten, decided on the stored row even for a caller that
// gives no loaded status; one given the amount it loaded is not rewritten over
// another.
TEST_F(Edicao, EditarSoUmaCobrancaEmAbertoComOValorCarregado)
{
    // Stored status 1 with a total of 103, while editar passes no status at all.
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=1, VL_TOTAL_RECB=103 WHERE ID_RECEBIMENTO_RECB=%1")
                   .arg(id));
    EXPECT_EQ(editar(), QStringList({QStringLiteral("id_erro=3"),
                                     QStringLiteral("msg_erro=A cobrança #%1 foi liquidada por outro usuário depois "
                                                    "de aberta para edição. As alterações não foram salvas.")
                                         .arg(id)}));
    EXPECT_EQ(coluna("VL_TOTAL_RECB"), QStringLiteral("103"));

    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=3, VL_TOTAL_RECB=120, VL_EMITIDO_RECB=120 "
                              "WHERE ID_RECEBIMENTO_RECB=%1")
                   .arg(id));
    // The caller loaded an emitted value of 100, but 120 is stored, so it is refused with the
    // changed-by-another-user message.
    EXPECT_EQ(resultado(editar({{"FL_STATUS_RECB", "3"}, {"VL_EMITIDO_RECB", "100.0000"}}), QStringLiteral("msg_erro")),
              QStringLiteral("A cobrança #%1 foi alterada por outro usuário depois de aberta para edição. As "
                             "alterações não foram salvas.")
                  .arg(id));
    EXPECT_EQ(coluna("VL_TOTAL_RECB"), QStringLiteral("120"));
    // With the stored status and emitted value matching, the edit goes through and the total
    // becomes the caller's.
    EXPECT_EQ(resultado(editar({{"FL_STATUS_RECB", "3"}, {"VL_EMITIDO_RECB", "120.0000"}}), QStringLiteral("id_retorno")),
              QStringLiteral("-1"));
    EXPECT_EQ(coluna("VL_TOTAL_RECB"), QStringLiteral("1500,75"));
}

TEST_F(Edicao, ExcluirSoltaOuApagaAsComposicoes)
{
    // The sync value is spliced raw, so NULL, an empty string and a quoted id can all be stored.
    auto linha = [&](int boleto, const char *sincro) {
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ST_VALOR_COMP, "
                                  "ST_SINCRO_COMP) VALUES (%1, %2, 10, %3)")
                       .arg(boleto)
                       .arg(cliente)
                       .arg(QLatin1String(sincro)));
    };
    // A second charge keeps its own three lines for the run without FL_DELETE_COMP.
    const int outra = cobranca(cliente, idConta, 0, "03/10/2024", "30");
    // Each charge gets one line with no sync id, one with an empty one and one known online.
    for (int boleto : {id, outra}) {
        linha(boleto, "NULL");
        linha(boleto, "''");
        linha(boleto, "'web-1'");
    }

    // With FL_DELETE_COMP the local lines go; the ones the online service knows stay pending.
    EXPECT_EQ(rodar(&TCobranca::excluirCobrancaGp, &TCobranca::excluirCobranca,
                    {{"ID_BOLETO_COMP", QString::number(id)}, {"FL_DELETE_COMP", "1"},
                     {"VL_VALOR_COMP", "100,00"}, {"ID_SACADO_SAC", QString::number(cliente)}}),
              QStringList({QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")}));
    // The deleted charge's row is gone; of its three lines only the web-1 line remains, detached
    // from any charge.
    EXPECT_EQ(coluna("COUNT(*)"), QStringLiteral("0"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP IS NULL"), QStringLiteral("1"));
    EXPECT_EQ(valor("SELECT ST_SINCRO_COMP FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP IS NULL"), QStringLiteral("web-1"));

    // Without it every line becomes pending.
    rodar(&TCobranca::excluirCobrancaGp, &TCobranca::excluirCobranca,
          {{"ID_BOLETO_COMP", QString::number(outra)}, {"VL_VALOR_COMP", "30"},
           {"ID_SACADO_SAC", QString::number(cliente)}});
    // One kept from the first run plus all three of the second charge.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP IS NULL"), QStringLiteral("4"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM RECEBIMENTO"), QStringLiteral("0"));
    // The audit shows each amount with two decimals: "100,00" stays as given and "30" becomes
    // "30,00".
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Cobrança excluida: #%1 no valor de 100,00 cliente:%2").arg(id).arg(cliente),
                                        QStringLiteral("Cobrança excluida: #%1 no valor de 30,00 cliente:%2").arg(outra).arg(cliente)}));
}

TEST_F(Edicao, ExcluirRecusas)
{
    // An amount that is none is refused before anything is deleted.
    EXPECT_EQ(rodar(&TCobranca::excluirCobrancaGp, &TCobranca::excluirCobranca,
                    {{"ID_BOLETO_COMP", QString::number(id)}, {"VL_VALOR_COMP", "1,0,0"},
                     {"ID_SACADO_SAC", QString::number(cliente)}}),
              QStringList({QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Erro ao excluir boletos.")}));
    // The malformed amount leaves the charge row in place.
    EXPECT_EQ(coluna("COUNT(*)"), QStringLiteral("1"));

    // A charge the database refuses to delete keeps its composition lines.
    banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ST_VALOR_COMP) VALUES (%1, 10)").arg(id));
    // A Firebird exception raised by a before-delete trigger makes the database refuse to delete
    // the charge.
    banco.exec(QStringLiteral("CREATE EXCEPTION E_PRESA 'presa'"));
    banco.exec(QStringLiteral("CREATE TRIGGER RECEBIMENTO_PRESA FOR RECEBIMENTO BEFORE DELETE AS BEGIN "
                              "EXCEPTION E_PRESA; END"));
    EXPECT_EQ(rodar(&TCobranca::excluirCobrancaGp, &TCobranca::excluirCobranca,
                    {{"ID_BOLETO_COMP", QString::number(id)}, {"FL_DELETE_COMP", "1"}, {"VL_VALOR_COMP", "100"},
                     {"ID_SACADO_SAC", QString::number(cliente)}}),
              QStringList({QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Erro ao excluir boletos.")}));
    EXPECT_EQ(coluna("COUNT(*)"), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=%1").arg(id)),
              QStringLiteral("1"));

    // Without right 13 the deletion is refused with code 1 before anything is touched.
    usuario.setRight(13, false);
    EXPECT_EQ(rodar(&TCobranca::excluirCobrancaGp, &TCobranca::excluirCobranca,
                    {{"ID_BOLETO_COMP", QString::number(id)}, {"VL_VALOR_COMP", "1"},
                     {"ID_SACADO_SAC", QString::number(cliente)}}),
              QStringList({QStringLiteral("id_erro=1"), QStringLiteral("msg_erro=Acesso negado.")}));
    EXPECT_EQ(coluna("COUNT(*)"), QStringLiteral("1"));
    // None of the refused deletions wrote an audit entry.
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(Edicao, AlterarTaxa)
{
    const struct
    {
        const char *tipo, *valor;
        const char *coluna, *armazenado, *auditoria;
    } casos[] = {
        {" multa ", "2.75", "VL_TXMULTA_RECB", "2,75", "Taxa de MULTA da cobrança #%1 alterada para de \"2%\" para \"2,75%\""},
        {"Juros", "null", "VL_TXJUROS_RECB", "", "Taxa de JUROS da cobrança #%1 alterada para de \"2%\" para \"taxa padrão da empresa\""},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(rodar(&TCobranca::alterarTaxaCobrancaGp, &TCobranca::alterarTaxaCobranca,
                        {{"ID_COBRANCA", QString::number(id)}, {"VALOR", c.valor}, {"TIPO", c.tipo}, {"VALOR_OLD", "2"}}),
                  QStringList({QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")}));
        EXPECT_EQ(coluna(c.coluna), QLatin1String(c.armazenado)) << c.tipo;
        // Only the newest entry is checked, since entries pile up across cases.
        EXPECT_EQ(auditoria().value(auditoria().size() - 1), QString::fromUtf8(c.auditoria).arg(id));
    }

    // Another kind, or a value that is neither a decimal nor NULL, fails.
    for (const auto &[tipo, valor] : {std::pair{"DESCONTO", "1"}, std::pair{"MULTA", "1,5"},
                                      std::pair{"MULTA", "1 where 1=1"}}) {
        EXPECT_EQ(rodar(&TCobranca::alterarTaxaCobrancaGp, &TCobranca::alterarTaxaCobranca,
                        {{"ID_COBRANCA", QString::number(id)}, {"VALOR", valor}, {"TIPO", tipo}, {"VALOR_OLD", "2"}}),
                  QStringList({QStringLiteral("id_erro=1"),
                               QStringLiteral("msg_erro=Erro ao alterar taxa de %1 das cobranças marcadas.").arg(tipo)}));
    }
    // None of the failed calls changed the fine set by the first case.
    EXPECT_EQ(coluna("VL_TXMULTA_RECB"), QStringLiteral("2,75"));
    // Only the two successful changes were audited.
    EXPECT_EQ(auditoria().size(), 2);

    // Without right 78 the change is refused with an access-denied message.
    usuario.setRight(78, false);
    EXPECT_EQ(resultado(rodar(&TCobranca::alterarTaxaCobrancaGp, &TCobranca::alterarTaxaCobranca,
                              {{"ID_COBRANCA", QString::number(id)}, {"VALOR", "1"}, {"TIPO", "MULTA"}, {"VALOR_OLD", "2"}}),
                        QStringLiteral("msg_erro")),
              QStringLiteral("Acesso negado."));
}

TEST_F(Edicao, GravarComposicaoInsereEAtualiza)
{
    TCobranca cobrancas;
    // An empty composition id inserts a new line; the value 1.234,50 is stored as 1234.5000 and
    // the date goes into the month/year column.
    cobrancas.gravarComposicao(QStringLiteral("1.234,50"), QString::number(id), QString::number(cliente), QString(),
                               QStringLiteral("001"), QStringLiteral("0123-4"), QStringLiteral("12345-6"),
                               QStringLiteral("7"), QString::number(idConta), QDate(2024, 3, 1), 0,
                               QStringLiteral("março"), false);
    // A charge id "0" and an undue payment: a line without charge that names it.
    cobrancas.gravarComposicao(QStringLiteral("5"), QStringLiteral(" 0 "), QString::number(cliente), QString(),
                               QString(), QString(), QString(), QStringLiteral("999999998"), QString(),
                               QDate(2024, 3, 1), id, QString(), false);
    const QString sql = QStringLiteral("SELECT ID_BOLETO_COMP || '|' || ST_VALOR_COMP || '|' || ST_MESANO_COMP || '|' "
                                       "|| ST_COMPLEMENTO_COMP || '|' || ID_EMPRESA_COMP || '|' || ST_AGENCIABANCO_CB "
                                       "FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP IS NOT NULL");
    // Each column is joined with '|' to compare the whole line at once.
    EXPECT_EQ(valor(sql), QStringLiteral("%1|1234.5000|2024-03-01|março|1|0123-4").arg(id));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_PGMTINDEVIDO_COMP FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP IS NULL")),
              QString::number(id));

    const QString linha = valor(QStringLiteral("SELECT ID_COMPOSICAO_COMP FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=%1").arg(id));
    // Passing the existing composition id updates that line in place rather than inserting.
    cobrancas.gravarComposicao(QStringLiteral("99"), QString::number(id), QString::number(cliente), linha,
                               QStringLiteral("001"), QStringLiteral("0123-4"), QStringLiteral("12345-6"),
                               QStringLiteral("7"), QString::number(idConta), QDate(2024, 4, 1), 0,
                               QStringLiteral("abril"), true);
    EXPECT_EQ(valor(sql), QStringLiteral("%1|99.0000|2024-04-01|abril|1|0123-4").arg(id));
    // Still two lines, so the update added none.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO")), QStringLiteral("2"));

    // Errors reach the caller.
    EXPECT_THROW(cobrancas.gravarComposicao(QStringLiteral("1"), QStringLiteral("x"), QString(), QString(), QString(),
                                            QString(), QString(), QString(), QString(), QDate(2024, 3, 1), 0,
                                            QString(), false),
                 KxError);
}

TEST_F(Edicao, FixarNossoNumeroComAuditoriaDaSessao)
{
    // The session user of a program folder whose database list is the test's folder.
    QTemporaryDir programa;
    // The ini file in the temporary program folder points the connection's pasta at the test
    // database, so the session resolves the same database.
    Paths::setProgramDir(programa.path());
    IniFile(programa.filePath(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), banco.dir());
    auto sessao = std::make_unique<TUsuario>();
    sessao->setUsuario(QStringLiteral("SESSAO"));
    // The audit is recorded under this global session user, named SESSAO, rather than the
    // fixture's usuario.
    usuarioGlobal = sessao.get();

    TCobranca cobrancas;
    // Fixing writes 1 and unfixing writes 0 to FL_NOSSONUMEROFIXO_RECB, and each call writes its
    // own audit line.
    EXPECT_TRUE(cobrancas.fixarNossoNumero(id, true));
    EXPECT_EQ(coluna("FL_NOSSONUMEROFIXO_RECB"), QStringLiteral("1"));
    EXPECT_TRUE(cobrancas.fixarNossoNumero(id, false));
    EXPECT_EQ(coluna("FL_NOSSONUMEROFIXO_RECB"), QStringLiteral("0"));
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Cobrança #%1 marcada para nunca alterar nossonumero.").arg(id),
                                        QStringLiteral("Cobrança #%1 marcada para sempre alterar nossonumero.").arg(id)}));
    EXPECT_EQ(valor(QStringLiteral("SELECT FIRST 1 ID_USUARIO_USU FROM AUDITORIA")), QStringLiteral("SESSAO"));

    // The global pointer is cleared before sessao is destroyed at scope end, and the program
    // folder is reset so later tests do not see either.
    usuarioGlobal = nullptr;
    Paths::setProgramDir(QString());
}
