/*
 * Integration tests for the online synchronisation. The fixture's fake server answers each path
 * with lines of quoted, semicolon-terminated fields. sincronizarOnline imports customers, then
 * charges, then card payments, and returns its counts in a Resultado whose cobrancas is -1 when a
 * request fails. Tests read the database through ConsultaTeste, the recorded requests through
 * servidor and the dialogs through ScriptedDialogs. Comparing retrato() snapshots before and after
 * a run shows that a failure changes nothing and that a rerun adds nothing.
 */
#include "SincronizacaoOnline.h"

#include "OutroBalconista.h"
#include "support/OnlineFixture.h"

namespace {

// Fixture with one online account and product 7. It also holds an existing deactivated customer
// whose sync key W2 appears in the web data, plus canned replies for the four paths a run uses.
class Sincronizacao : public OnlineFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs first because conta, banco and servidor come from it.
        OnlineFixture::SetUp();
        // The account text 'CB-MD5' is the value placed in field 9 of each charge line and field 6
        // of the card line.
        idConta = conta(QStringLiteral("Web"), QStringLiteral("98765-4"),
                        {QStringLiteral("ST_MD5_CB='CB-MD5'"), QStringLiteral("FL_GERARONLINE_CB=1")});
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (7, 'Plano mensal')"));
        // a known customer the web brings back
        banco.exec(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC, ST_SINCRO_SAC, DT_DESATIVACAO_SAC) "
                                  "VALUES (-1, 'Bruno', 'W2', '2024-01-01')"));
        servidor.responder(QStringLiteral("/boletoonline/sincro_clientesb.php"), clientes());
        servidor.responder(QStringLiteral("/boletoonline/sincro_boletosd.php"), cobrancas());
        servidor.responder(QStringLiteral("/boletoonline/sincro_visa.php"), visa());
        servidor.responder(QStringLiteral("/boletoonline/visualizar_boletob.php"), QByteArray("<html></html>"));
    }

    // Builds one reply line: each field quoted and followed by a semicolon, then CRLF, so
    // {"a","b"} becomes "a";"b"; and a line break.
    static QByteArray linha(const QStringList &campos)
    {
        QByteArray l;
        for (const QString &c : campos)
            l += '"' + c.toLatin1() + "\";";
        return l + "\r\n";
    }
    QByteArray clientes() const
    {
        const QString conta = QString::number(idConta);
        // Field positions the tests read back: 1 name, 7 city, 11 due day, 12 product, 13 monthly
        // value, 17 the value stored as CAMPO4, and last the account id.
        return linha({"W1", "Ana Web", "123.456.789-09", "1133334444", "ana@web", "Rua A", "ap 1", "Campinas", "SP",
                      "13000-000", "", "10", "7", "12.50", "c1", "c2", "c3", "c4", conta})
               + linha({"W2", "Bruno", "", "", "", "", "", "", "", "", "", "5", "7", "20.00", "", "", "", "", conta})
               + "\r\n" + linha({"só", "dois"});
    }
    static QByteArray cobrancas()
    {
        // Field 0 is the nosso número, 5 the value, 10 the customer key, 11 the product and 12 the
        // online id.
        const QStringList boleto{"555", "123.456.789-09", "", "", "", "12.50", "2", "1", "10/04/2024", "CB-MD5",
                                 "W1", "7", "9001"};
        QStringList semNumero = boleto;
        semNumero[0] = QString();
        semNumero[12] = QStringLiteral("9002");
        // The same charge twice must yield one RECEBIMENTO row with online id 9001. The copy with
        // no number has online id 9002 and stores no RECEBIMENTO row.
        return linha(boleto) + linha(boleto) + linha(semNumero);
    }
    static QByteArray visa()
    {
        // One card payment for W1 with online id 9100 and value 30.00, read back as
        // 9100/2/30.0000.
        return linha({"9100", "", "", "", "", "30.00", "CB-MD5", "W1", "7", "777"});
    }

    int idConta = 0;
};

TEST(CamposOnline, ReadsEveryQuotedValueFollowedBySemicolon)
{
    // Spaces inside the quotes are trimmed, "" gives an empty string, and text with no quoted
    // field gives an empty list.
    EXPECT_EQ(SincronizacaoOnline::campos(QStringLiteral("\" a \";\"\";\"b\";")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(SincronizacaoOnline::campos(QStringLiteral("<html>")).isEmpty());
}

TEST_F(Sincronizacao, ImportsCustomersChargesAndCardPaymentsAndNothingTwice)
{
    const SincronizacaoOnline::Resultado r = SincronizacaoOnline::sincronizarOnline(true, &usuario);
    EXPECT_EQ(r.clientes, 1);
    EXPECT_EQ(r.cobrancas, 2);
    // One recurring charge per customer line: W1 at 12.50 and W2 at 20.00, stored as "12,5" and
    // "20".
    EXPECT_EQ(r.mensalidades, 2);
    EXPECT_EQ(r.falhas, 0);
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_NOME_SAC || '|' || ST_CIDADE_SAC || '|' || CAMPO4 || '|' || "
                                                  "ST_DIAVENCIMENTO_SAC FROM SACADO WHERE ST_SINCRO_SAC='W1'")),
              QStringLiteral("Ana Web|Campinas|c4|10"));
    // The import clears Bruno's deactivation date.
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM SACADO WHERE DT_DESATIVACAO_SAC IS NOT NULL")),
              QStringLiteral("0"));
    EXPECT_EQ(ConsultaTeste::coluna(QStringLiteral("SELECT ST_VALOR_MENS FROM MENSALIDADE WHERE FL_ONLINE_MENS=1 "
                                                   "ORDER BY ID_MENSALIDADE_MENS")),
              (QStringList{QStringLiteral("12,5"), QStringLiteral("20")}));
    // The online flag is 1 for the charge and 2 for the card payment.
    EXPECT_EQ(ConsultaTeste::coluna(QStringLiteral("SELECT ID_ONLINE_RECB || '/' || FL_ONLINE_RECB || '/' || "
                                                   "VL_EMITIDO_RECB FROM RECEBIMENTO ORDER BY ID_RECEBIMENTO_RECB")),
              (QStringList{QStringLiteral("9001/1/12.5000"), QStringLiteral("9100/2/30.0000")}));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM COMPO_RECEBIMENTO WHERE ID_PRODUTO_PRD=7 AND "
                                                  "ID_CONTA_CB=%1")
                                       .arg(idConta)),
              QStringLiteral("2"));
    // every request carried the first company's key; the charge without nosso
    // número had its second-copy page fetched
    for (const ServidorOnline::Pedido &p : servidor.pedidos())
        if (p.metodo == QLatin1String("POST")) {
            EXPECT_EQ(p.campos.value(QStringLiteral("MD5Empresa")), QStringLiteral("EMP-MD5"));
            EXPECT_EQ(p.campos.value(QStringLiteral("FULL")), QStringLiteral("1"));
        }
    // Exactly one request with a query string goes to the second-copy page.
    EXPECT_EQ(servidor.caminhos().filter(QStringLiteral("/boletoonline/visualizar_boletob.php?")).size(), 1);

    const QString depois = retrato();
    // The rerun passes false and gets the same replies, so any duplicate row would change the
    // snapshot.
    const SincronizacaoOnline::Resultado outra = SincronizacaoOnline::sincronizarOnline(false, &usuario);
    EXPECT_EQ(outra.clientes, 0);
    EXPECT_EQ(outra.cobrancas, 0);
    EXPECT_EQ(outra.mensalidades, 0);
    EXPECT_EQ(retrato(), depois);
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

// Another clerk registers a customer right after each one the run makes: the
// recurring charges and the charges go to the customers the run made.
TEST_F(Sincronizacao, ANewCustomersChargesAreItsOwnWhileAnotherClerkRegistersOne)
{
    // After each insert into SACADO, another connection to the same database file inserts 'Do
    // outro'. Any id the run read back other than its own insert's would therefore point at that
    // row.
    OutroBalconista(banco.path())
        .aCadaInsercao(QStringLiteral("SACADO"), QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC) VALUES ('Do outro')"));
    EXPECT_EQ(SincronizacaoOnline::sincronizarOnline(true, &usuario).clientes, 1);
    // Ana Web is the new W1 and Bruno the existing W2, with one recurring charge each.
    EXPECT_EQ(ConsultaTeste::coluna(QStringLiteral("SELECT S.ST_NOME_SAC FROM MENSALIDADE M JOIN SACADO S ON "
                                                   "S.ID_SACADO_SAC = M.ID_CLIENTE_MENS ORDER BY M.ID_MENSALIDADE_MENS")),
              (QStringList{QStringLiteral("Ana Web"), QStringLiteral("Bruno")}));
    // The charge 9001 and the card payment 9100 both belong to W1.
    EXPECT_EQ(ConsultaTeste::coluna(QStringLiteral("SELECT S.ST_NOME_SAC FROM RECEBIMENTO R JOIN SACADO S ON "
                                                   "S.ID_SACADO_SAC = R.ID_SACADO_SAC ORDER BY R.ID_RECEBIMENTO_RECB")),
              (QStringList{QStringLiteral("Ana Web"), QStringLiteral("Ana Web")}));
}

// A request that fails shows its box and leaves the database as it was.
TEST_F(Sincronizacao, AFailedRequestShowsItsMessageAndChangesNothing)
{
    // The four ways the customers request can fail here: no server listening, status 500, a
    // cut-off reply, and a reply not in the quoted format.
    enum class Caso { SemServidor, Erro500, Cortada, FormatoErrado };
    const QString antes = retrato();
    for (Caso caso : {Caso::SemServidor, Caso::Erro500, Caso::Cortada, Caso::FormatoErrado}) {
        ScriptedDialogs::current().reset();
        const QString caminho = QStringLiteral("/boletoonline/sincro_clientesb.php");
        switch (caso) {
        case Caso::SemServidor:
            // apontar changes the address the run uses. It is restored right after each run so
            // that the next case reaches the server.
            apontar(ServidorOnline::enderecoSemServidor());
            break;
        case Caso::Erro500:
            servidor.responder(caminho, ServidorOnline::Resposta{500, clientes()});
            break;
        case Caso::Cortada:
            servidor.responder(caminho, ServidorOnline::Resposta{200, clientes(), ServidorOnline::Modo::Cortada});
            break;
        case Caso::FormatoErrado:
            servidor.responder(caminho, QByteArray("<html><body>Servidor em manutenção</body></html>"));
            break;
        }
        const SincronizacaoOnline::Resultado r = SincronizacaoOnline::sincronizarOnline(true, &usuario);
        apontar(servidor.endereco());
        EXPECT_EQ(r.cobrancas, -1) << int(caso);
        // The box only has to begin with the customers-failure text.
        EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(SincronizacaoOnline::FalhaClientes)) << int(caso);
        EXPECT_EQ(retrato(), antes) << int(caso);
    }
}

// The charges request failing keeps the customers whole; the next run brings the
// charges and makes no customer again.
TEST_F(Sincronizacao, AFailedChargesRequestLeavesWholeCustomersAndARerunCompletes)
{
    servidor.responder(QStringLiteral("/boletoonline/sincro_boletosd.php"),
                       ServidorOnline::Resposta{200, cobrancas(), ServidorOnline::Modo::Cortada});
    SincronizacaoOnline::Resultado r = SincronizacaoOnline::sincronizarOnline(true, &usuario);
    EXPECT_EQ(r.cobrancas, -1);
    EXPECT_EQ(ScriptedDialogs::current().lastText(), SincronizacaoOnline::FalhaCobrancas);
    EXPECT_EQ(retrato(), QStringLiteral("2/2/0/0/2"));

    ScriptedDialogs::current().reset();
    servidor.responder(QStringLiteral("/boletoonline/sincro_boletosd.php"), cobrancas());
    r = SincronizacaoOnline::sincronizarOnline(true, &usuario);
    // The rerun creates no customer, yet both charges are imported, and only the third and fourth
    // parts of the snapshot change.
    EXPECT_EQ(r.clientes, 0);
    EXPECT_EQ(r.cobrancas, 2);
    EXPECT_EQ(retrato(), QStringLiteral("2/2/2/2/2"));
}

// A charge the domain refuses stops the run after its warning; what the run did
// before stays, and nothing of the refused charge.
TEST_F(Sincronizacao, ARefusedChargeStopsTheRunAfterItsWarning)
{
    // With right 10 turned off, the domain refuses the first charge, and its "Acesso Negado."
    // warning is the only dialog of the run.
    usuario.setRight(10, false);
    const SincronizacaoOnline::Resultado r = SincronizacaoOnline::sincronizarOnline(true, &usuario);
    EXPECT_EQ(r.clientes, 1);
    EXPECT_EQ(r.cobrancas, 0);
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList{QStringLiteral("Acesso Negado.")});
    // Same snapshot as after a failed charges request: the customer made before the refusal stays.
    EXPECT_EQ(retrato(), QStringLiteral("2/2/0/0/2"));
    // no card payment was asked for
    EXPECT_FALSE(servidor.caminhos().contains(QStringLiteral("/boletoonline/sincro_visa.php")));
}

// The product of a charge line is a number: anything else is no product, whatever
// a statement it would make; a number with leading zeros names its product.
TEST_F(Sincronizacao, AProductThatIsNoPlainNumberAddsNoLine)
{
    // Builds a charge line for W1 in which only the number, the product field and the online id
    // vary.
    const auto boleto = [](const char *nn, const char *produto, const char *idOnline) {
        return linha({QLatin1String(nn), "123.456.789-09", "", "", "", "12.50", "2", "1", "10/04/2024", "CB-MD5", "W1",
                      QLatin1String(produto), QLatin1String(idOnline)});
    };
    servidor.responder(QStringLiteral("/boletoonline/sincro_boletosd.php"),
                       boleto("556", "(SELECT MAX(ID_PRODUTO_PRD)-7 FROM PRODUTOS)", "9003")
                           + boleto("557", "7 OR 1=1", "9004") + boleto("558", "007", "9005"));
    // An empty card reply limits RECEBIMENTO to the three charges.
    servidor.responder(QStringLiteral("/boletoonline/sincro_visa.php"), QByteArray());
    const SincronizacaoOnline::Resultado r = SincronizacaoOnline::sincronizarOnline(true, &usuario);
    // All three lines still import as charges; the log is printed if the count differs.
    EXPECT_EQ(r.cobrancas, 3) << r.log.join('\n').toStdString();
    // 9003 and 9004 get no composition line, which COALESCE shows as "-", while "007" reads as
    // product 7.
    EXPECT_EQ(ConsultaTeste::coluna(QStringLiteral("SELECT R.ID_ONLINE_RECB || ':' || COALESCE(C.ID_PRODUTO_PRD, '-') "
                                                   "FROM RECEBIMENTO R LEFT JOIN COMPO_RECEBIMENTO C ON "
                                                   "C.ID_BOLETO_COMP = R.ID_RECEBIMENTO_RECB "
                                                   "ORDER BY R.ID_RECEBIMENTO_RECB")),
              (QStringList{QStringLiteral("9003:-"), QStringLiteral("9004:-"), QStringLiteral("9005:7")}))
        << r.log.join('\n').toStdString();
}

} // namespace
