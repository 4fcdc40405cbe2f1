#include "IdsSelecionados.h"
#include "support/CobrancaFixture.h"

#include <gtest/gtest.h>

namespace {

// Two customers (the second deactivated) and one account.
class RemessaTest : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        Clock::fix(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_SINCRO_SAC) VALUES ('Beatriz', 'B-1')"));
        ativo = QString::number(ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC")));
        banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, DT_DESATIVACAO_SAC) VALUES ('Ana', '01/01/2024')"));
        inativo = QString::number(ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC")));
        idConta = QString::number(conta());
    }

    // Dates as SQL takes them, mm/dd/yyyy.
    QString nova(const QString &sacado, int status, const char *vencimento, const char *liquidacao = nullptr,
                 int remessa = 0)
    {
        QStringList extras = {QStringLiteral("NM_REMESSA_RECB=%1").arg(remessa),
                              QStringLiteral("FL_REMESSASTATUS_RECB=0")};
        if (liquidacao)
            extras << QStringLiteral("DT_LIQUIDACAO_RECB='%1'").arg(QLatin1String(liquidacao))
                   << QStringLiteral("DT_RECEBIMENTO_RECB='%1'").arg(QLatin1String(liquidacao));
        return QString::number(cobranca(sacado.toInt(), idConta.toInt(), status, QLatin1String(vencimento),
                                        QStringLiteral("10"), extras));
    }

    QString ativo, inativo, idConta;
};

TEST_F(RemessaTest, MarksFollowTheStoredRemittanceState)
{
    const QString id = nova(ativo, 0, "03/10/2024", nullptr, 57);
    const auto marcar = [&](const char *status) {
        TCobranca c;
        TKxParams p = c.marcarRemessaGp(&usuario);
        p.SetParam(QStringLiteral("ID_BOLETO"), id);
        p.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QLatin1String(status));
        const std::string r = lista(c.marcarRemessa(p));
        return r + " "
               + valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB || '/' || NM_REMESSA_RECB FROM RECEBIMENTO "
                                      "WHERE ID_RECEBIMENTO_RECB = ") + id).toStdString();
    };
    // carried by a remittance and registered: not marked again
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB = 3"));
    EXPECT_EQ(marcar("1"), "id_retorno=0|alerta= 3/57");
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB = 0, NM_REMESSA_RECB = 0"));
    EXPECT_EQ(marcar("1"), "id_retorno=1|alerta= 1/0");
    EXPECT_EQ(marcar("0"), "id_retorno=1|alerta= 0/0");
    // a write-off waiting for the remittance is not taken back
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB = 6, NM_REMESSA_RECB = 58"));
    EXPECT_EQ(marcar("0"), "id_retorno=0|alerta= 6/58");
    // rejected: marked again for a new entry
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB = -1"));
    EXPECT_EQ(marcar("1"), "id_retorno=1|alerta= 1/0");
    EXPECT_EQ(marcar("2"), "id_retorno=1|alerta= 2/0");
    EXPECT_EQ(marcar("x"), "id_erro=1|msg_erro=Impossível desmarcar da remessa as cobranças marcadas 2/0");
}

TEST_F(RemessaTest, MarkedListIsPerCompanyAndAccount)
{
    const QString marcada = nova(ativo, 0, "03/10/2024");
    nova(ativo, 0, "03/10/2024");
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB = 1 WHERE ID_RECEBIMENTO_RECB = ") + marcada);
    TCobranca c;
    TKxParams p = c.listarMarcadasRemessaGp(&usuario);
    p.SetParam(QStringLiteral("ID_EMPRESA_EMP"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("ID_CONTA_CB"), idConta);
    EXPECT_EQ(lista(c.listarMarcadasRemessa(p)), "id_retorno=-1|alerta=");
    EXPECT_EQ(linhas(c, "ID_RECEBIMENTO_RECB"), QStringList{marcada});
    // Without an account the statement cannot run.
    p.SetParam(QStringLiteral("ID_CONTA_CB"), QString());
    EXPECT_EQ(lista(c.listarMarcadasRemessa(p)), "id_erro=1|msg_erro=Erro ao abrir tabela .");
}

TEST_F(RemessaTest, PendingChargesOfACustomer)
{
    const QString antiga = nova(ativo, 0, "01/05/2024");
    const QString aberta = nova(ativo, 3, "02/05/2024");
    const QString futura = nova(ativo, 0, "06/05/2024");
    nova(ativo, 1, "01/01/2024", "01/02/2024");
    nova(inativo, 0, "01/01/2024");

    TCobranca c;
    TKxParams p = c.listarCobrancasPendentesGp(&usuario);
    p.SetParam(QStringLiteral("ID_SACADO_SAC"), ativo);
    p.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), antiga);
    EXPECT_EQ(lista(c.listarCobrancasPendentes(p)), "id_retorno=-1|alerta=");
    // Without DATA the charge id is ignored: every unpaid charge of the active customer.
    EXPECT_EQ(linhas(c, "ID_RECEBIMENTO_RECB").size(), 3);

    p.SetParam(QStringLiteral("DATA"), QStringLiteral("05/02/2024"));
    c.listarCobrancasPendentes(p);
    EXPECT_EQ(linhas(c, "ID_RECEBIMENTO_RECB"), QStringList{aberta}); // not the later one, nor itself
    Q_UNUSED(futura);

    p.SetParam(QStringLiteral("ID_SACADO_SAC"), inativo);
    p.SetParam(QStringLiteral("DATA"), QString());
    c.listarCobrancasPendentes(p);
    EXPECT_TRUE(c.Eof());
}

TEST_F(RemessaTest, OldestPendencyAndDefaultSummary)
{
    nova(ativo, 0, "01/05/2024");
    nova(ativo, 0, "02/10/2024");
    banco.exec(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (0, 'Carlos')"));
    const QString terceiro = valor(QStringLiteral("SELECT MAX(ID_SACADO_SAC) FROM SACADO"));
    nova(terceiro, 0, "02/20/2024");
    // Settled after the date: still overdue at that date.
    nova(terceiro, 1, "02/01/2024", "03/05/2024");
    nova(inativo, 0, "01/01/2024");

    TCobranca c;
    ASSERT_TRUE(c.listarPendenciaMaisAntiga(2, QDate(2024, 3, 1)));
    EXPECT_EQ(linhas(c, "ID_SACADO_SAC"), (QStringList{terceiro, ativo}));

    ASSERT_TRUE(c.listarResumoInadimplencia(2, QString(), true, QDate(2024, 3, 1)));
    EXPECT_EQ(linhas(c, "QUANTIDADE"), (QStringList{"2", "2"}));
    ASSERT_TRUE(c.listarResumoInadimplencia(0, ativo + QStringLiteral(",") + inativo, false, QDate(2024, 3, 1)));
    EXPECT_EQ(linhas(c, "ID_SACADO_SAC"), (QStringList{ativo, inativo}));
    // A list that is not a list of keys never reaches the database.
    EXPECT_FALSE(c.listarResumoInadimplencia(0, QStringLiteral("1) OR (1=1"), false, QDate(2024, 3, 1)));
}

TEST_F(RemessaTest, CustomerChargesByMode)
{
    nova(ativo, 0, "03/01/2024");
    nova(ativo, 3, "04/01/2024");
    nova(ativo, 2, "01/01/2024");
    TCobranca c;
    const int id = ativo.toInt();
    ASSERT_TRUE(c.listarCobrancasSacado(id, 0));
    EXPECT_EQ(linhas(c, "FL_STATUS_RECB").size(), 3);
    ASSERT_TRUE(c.listarCobrancasSacado(id, 1));
    EXPECT_EQ(linhas(c, "FL_STATUS_RECB").size(), 2);
    ASSERT_TRUE(c.listarCobrancasSacado(id, 2));
    EXPECT_EQ(linhas(c, "FL_STATUS_RECB"), QStringList{"0"});
}

// Every listing runs against the company schema.
TEST_F(RemessaTest, EveryListingRuns)
{
    const QString id = nova(ativo, 0, "03/01/2024");
    usuario.setRight(9, true);
    usuario.setRight(38, true);
    TCobranca c;
    const QDate dia(2024, 3, 1);
    EXPECT_TRUE(c.listarCobrancasPorFiltro(3));
    EXPECT_EQ(linhas(c, "ID_RECEBIMENTO_RECB"), QStringList{id});
    EXPECT_TRUE(c.listarMensalidadesVigentes(1, QStringLiteral("1,2"), false, dia, ativo));
    EXPECT_TRUE(c.listarMensalidadesVigentes(0, QString(), true, dia, QString()));
    EXPECT_TRUE(c.listarResumoRecebimentos());
    EXPECT_TRUE(c.listarCobrancasEmpresa(QStringLiteral("1"), true, false));
    EXPECT_EQ(linhas(c, "ID_RECEBIMENTO_RECB"), QStringList{id});
    EXPECT_TRUE(c.listarCobrancasEmpresa(QStringLiteral("1"), false, true));
    EXPECT_TRUE(c.contaBancariaCobranca(id.toInt()));
    EXPECT_EQ(c.AsString(QStringLiteral("ID_CONTA_CB")), idConta);
    EXPECT_EQ(c.identificadorSacado(ativo), QStringLiteral("B-1"));
    EXPECT_EQ(c.identificadorSacado(QString()), QString());

    const auto roda = [&](TKxParams p, QStringList (TCobranca::*op)(const TKxParams &),
                          std::initializer_list<std::pair<const char *, QString>> valores) {
        for (const auto &v : valores)
            p.SetParam(QLatin1String(v.first), v.second);
        return lista((c.*op)(p));
    };
    const std::string ok = "id_retorno=-1|alerta=";
    EXPECT_EQ(roda(c.ultimaRemessaGp(&usuario), &TCobranca::ultimaRemessa, {}), ok);
    EXPECT_EQ(roda(c.listarAcordosGp(&usuario), &TCobranca::listarAcordos,
                   {{"ID_EMPRESA_EMP", "1"}, {"ID_SACADO_SAC", ativo}, {"NAO_DESFEITO", "1"}, {"DT_ACORDO_ACO", "03/01/2024"}}),
              ok);
    EXPECT_EQ(roda(c.listarAcordosGp(&usuario), &TCobranca::listarAcordos, {{"ID_EMPRESA_EMP", "1"}}), ok);
    EXPECT_EQ(roda(c.listarItensAcordoGp(&usuario), &TCobranca::listarItensAcordo, {{"ID_RECEBIMENTO_RECB", id}}), ok);
    EXPECT_EQ(roda(c.listarMensalidadesReajusteGp(&usuario), &TCobranca::listarMensalidadesReajuste,
                   {{"DT_INICIO_MENS", "01/01/2024"}, {"DT_FIM_MENS", "31/01/2024"}}),
              ok);
    banco.exec(QStringLiteral("INSERT INTO MENSALIDADE (ID_MENSALIDADE_MENS, ID_CLIENTE_MENS, ST_VALOR_MENS) VALUES (0, %1, 10)").arg(ativo));
    const QString mensalidade = valor(QStringLiteral("SELECT MAX(ID_MENSALIDADE_MENS) FROM MENSALIDADE"));
    EXPECT_EQ(roda(c.reajustarMensalidadeGp(&usuario), &TCobranca::reajustarMensalidade,
                   {{"ID_MENSALIDADE_MENS", mensalidade}, {"ST_VALOR_MENS", "12,34"}, {"DT_ATUALIZACAO_MENS", "15/03/2024"}}),
              ok);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_VALOR_MENS || ' ' || DT_ATUALIZACAO_MENS FROM MENSALIDADE")),
              QStringLiteral("12.3400 2024-03-15"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA")),
              QStringLiteral("Mensalidade reajustada, id \"") + mensalidade + QStringLiteral("\""));

    usuario.setRight(9, false);
    usuario.setRight(38, false);
    const std::string negado = "id_erro=1|msg_erro=Acesso negado.";
    EXPECT_EQ(roda(c.listarAcordosGp(&usuario), &TCobranca::listarAcordos, {{"ID_EMPRESA_EMP", "1"}}), negado);
    EXPECT_EQ(roda(c.reajustarMensalidadeGp(&usuario), &TCobranca::reajustarMensalidade,
                   {{"ID_MENSALIDADE_MENS", mensalidade}, {"ST_VALOR_MENS", "1"}, {"DT_ATUALIZACAO_MENS", "15/03/2024"}}),
              negado);
}

TEST_F(RemessaTest, CompositionLinesOfTheSelectedChargesOrOfTheFilter)
{
    const QString primeira = nova(ativo, 0, "03/01/2024");
    const QString segunda = nova(inativo, 1, "03/02/2024");
    for (const QString &boleto : {primeira, segunda, QStringLiteral("NULL")})
        banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                  "ST_VALOR_COMP) VALUES (%1, %2, 999999997, 5)")
                       .arg(boleto, ativo));
    const auto selecionar = [](const QStringList &ids) {
        idsSelecionados.clear();
        for (const QString &id : ids)
            idsSelecionados.append({id});
    };
    TCobranca c;

    selecionar({segunda});
    ASSERT_TRUE(c.listarComposicoesPorFiltro(2));
    EXPECT_EQ(linhas(c, "ID_BOLETO_COMP"), QStringList{segunda});
    EXPECT_TRUE(idsSelecionados.isEmpty());

    // Filter conditions win over the selection, which is emptied all the same.
    selecionar({segunda});
    c.AddFilter(QStringLiteral("ID_BOLETO_COMP=") + primeira);
    ASSERT_TRUE(c.listarComposicoesPorFiltro(0));
    c.ClearFilter();
    EXPECT_EQ(linhas(c, "ST_DESCRICAO_COMP"), QStringList{"Juros"});
    EXPECT_TRUE(idsSelecionados.isEmpty());

    // Neither: every line, pending ones too.
    ASSERT_TRUE(c.listarComposicoesPorFiltro(1));
    EXPECT_EQ(linhas(c, "ID_COMPOSICAO_COMP").size(), 3);

    // An id that is not a key never reaches the statement; the list stays.
    selecionar({QStringLiteral("1) OR (1=1")});
    EXPECT_FALSE(c.listarComposicoesPorFiltro(2));
    EXPECT_EQ(idsSelecionados.size(), 1);
    TCobranca::liberarListaIds();
    EXPECT_TRUE(idsSelecionados.isEmpty());
}

// A charge of an undone agreement renegotiated again sits in two agreements: the
// company's list (remittance, slips, second-copy file) still has it once, and tells
// it belongs to an agreement.
TEST_F(RemessaTest, CompanyListHasEachChargeOnceWhateverItsAgreements)
{
    const QString duasVezes = nova(ativo, 0, "03/01/2024");
    const QString semAcordo = nova(ativo, 0, "03/02/2024");
    const QString umaVez = nova(ativo, 0, "03/03/2024");
    for (int acordo : {1, 2})
        banco.exec(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_EMPRESA_EMP, ID_SACADO_SAC) VALUES (%1, 1, %2)")
                       .arg(acordo)
                       .arg(ativo));
    for (const auto &[acordo, cobranca] : {std::pair{1, duasVezes}, std::pair{2, duasVezes}, std::pair{2, umaVez}})
        banco.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) "
                                  "VALUES (%1, %2, 10)")
                       .arg(acordo)
                       .arg(cobranca));

    TCobranca c;
    ASSERT_TRUE(c.listarCobrancasEmpresa(QStringLiteral("1"), false, false));
    QStringList lidas;
    for (c.First(); !c.Eof(); c.Next())
        lidas << c.AsString(QStringLiteral("ID_RECEBIMENTO_RECB")) + QLatin1Char(':')
                     + c.AsString(QStringLiteral("ID_ACORDO_ACO")) + QLatin1Char(':')
                     + c.AsString(QStringLiteral("ST_NOME_SAC"));
    EXPECT_EQ(lidas, (QStringList{duasVezes + QStringLiteral(":2:Beatriz"), semAcordo + QStringLiteral("::Beatriz"),
                                  umaVez + QStringLiteral(":2:Beatriz")}));
    ASSERT_TRUE(c.listarCobrancasEmpresa(QStringLiteral("1"), false, true));
    EXPECT_EQ(c.AsIntegerAt(0), 3);

    // Filtered to the one charge, as a slip is printed.
    TCobranca uma;
    uma.AddFilter(QStringLiteral("RECEBIMENTO.ID_RECEBIMENTO_RECB = ") + duasVezes);
    ASSERT_TRUE(uma.listarCobrancasEmpresa(QStringLiteral("1"), false, false));
    EXPECT_EQ(linhas(uma, "ID_RECEBIMENTO_RECB"), QStringList{duasVezes});
}

TEST_F(RemessaTest, AgreementChargesByKindAndSelectedCustomers)
{
    const QString aberta = nova(ativo, 0, "03/01/2024");
    const QString paga = nova(ativo, 1, "03/02/2024", "03/05/2024");
    const QString deOutro = nova(inativo, 0, "03/01/2024");
    const QString desfeita = nova(ativo, 0, "03/03/2024");
    const auto acordo = [&](int id, const QString &sacado, const QStringList &cobrancas, const char *desfeito) {
        banco.exec(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_EMPRESA_EMP, ID_SACADO_SAC, DT_DESFEITO_ACO) "
                                  "VALUES (%1, 1, %2, %3)")
                       .arg(id).arg(sacado, QLatin1String(desfeito)));
        for (const QString &cobranca : cobrancas)
            banco.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB) VALUES (%1, %2)")
                           .arg(id).arg(cobranca));
    };
    acordo(1, ativo, {aberta, paga}, "NULL");
    acordo(2, inativo, {deOutro}, "NULL");
    acordo(3, ativo, {desfeita}, "'03/04/2024'");

    TCobranca c;
    const struct { int tipo; QStringList ids; } casos[] = {
        {0, {aberta, paga, deOutro}}, {1, {aberta, deOutro}}, {2, {paga}}};
    for (const auto &caso : casos) {
        ASSERT_TRUE(c.listarCobrancasAcordos(true, 2, caso.tipo));
        EXPECT_EQ(linhas(c, "ID_RECEBIMENTO_RECB"), caso.ids) << caso.tipo;
    }
    ASSERT_TRUE(c.listarCobrancasAcordos(false, 0, 0));
    EXPECT_EQ(c.AsString(QStringLiteral("TOTAL")), QStringLiteral("30"));

    // Restricted to the selected customers; the selection stays for its caller.
    idsSelecionados = {{inativo}};
    ASSERT_TRUE(c.listarCobrancasAcordos(true, 1, 0));
    EXPECT_EQ(linhas(c, "ID_RECEBIMENTO_RECB"), QStringList{deOutro});
    EXPECT_EQ(idsSelecionados.size(), 1);
    TCobranca::liberarListaIds();
}

} // namespace
