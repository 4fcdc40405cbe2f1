/*
 * Tests the correction routines of TCobranca that rebalance charge compositions, reconcile
 * settlement dates with status, and complete product cost-centre shares. Each test builds its rows
 * through the fixture's helpers and raw SQL on banco. It then takes a parameter set from the
 * matching Gp method for the test user, fills in the period where one is used, and runs the
 * operation. Finally it checks the joined result list, the rows left behind and, where relevant,
 * the audit entries.
 */
#include "CobrancaClass.h"
#include "support/CobrancaFixture.h"

namespace {

class CorrecoesTest : public CobrancaFixture
{
protected:
    // The base SetUp runs first so the database and helpers exist; one client and one account are
    // then shared by every charge the test creates.
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        cliente = sacado(QStringLiteral("Fulano"));
        idConta = conta();
    }

    // A charge received on 12/03/2024 with composition lines of those values.
    int cobrancaCom(const QString &total, const QString &emitido, const QStringList &linhasComposicao)
    {
        // Status 1, due on 2024-03-08, with receipt and settlement dates inside March; the emitted
        // value is spliced into the SQL fragment unquoted, so it must be a numeric literal.
        const int id = cobranca(cliente, idConta, 1, QStringLiteral("2024-03-08"), total,
                                {QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-12'"),
                                 QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-12'"),
                                 QStringLiteral("VL_EMITIDO_RECB=") + emitido});
        // Every line uses product 999999998, and its value goes in as a raw literal; an empty list
        // leaves the charge with no composition.
        for (const QString &v : linhasComposicao)
            banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_PRODUTO_PRD, ST_VALOR_COMP) "
                                      "VALUES (%1, 999999998, %2)")
                           .arg(id)
                           .arg(v));
        return id;
    }


    // Zero until SetUp fills them.
    int cliente = 0, idConta = 0;
};

TEST_F(CorrecoesTest, ACompositionThatDoesNotAddUpGetsItsBalancingLine)
{
    // One charge per case; esperado is compared with the newest composition line of that charge
    // after the correction.
    struct Caso
    {
        const char *total, *emitido;
        QStringList linhas;
        const char *esperado; // product:value:special of the new line
    };
    const Caso casos[] = {
        {"100", "100", {"90"}, "999999998:10.0000:0"},
        {"100", "95", {"90"}, "999999989:10.0000:1"},
        {"100", "95", {"60", "50"}, "999999988:-10.0000:1"},
        {"100", "95", {}, "999999998:100.0000:0"},
    };
    QList<int> ids;
    for (const Caso &c : casos)
        ids << cobrancaCom(QLatin1String(c.total), QLatin1String(c.emitido), c.linhas);
    // Status 0 and due in May, so it lies outside the March period given below.
    const int fora = cobranca(cliente, idConta, 0, QStringLiteral("2024-05-08"), QStringLiteral("70"));
    banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_PRODUTO_PRD, ST_VALOR_COMP) "
                              "VALUES (%1, 123, 70)")
                   .arg(fora));

    TCobranca c;
    TKxParams p = c.corrigirTotaisComposicaoGp(&usuario);
    // Dates are passed as dd/MM/yyyy and cover all of March.
    p.SetParam(QStringLiteral("DATA_INICIO"), QStringLiteral("01/03/2024"));
    p.SetParam(QStringLiteral("DATA_FIM"), QStringLiteral("31/03/2024"));
    // An empty alerta means the run wrote no warnings.
    EXPECT_EQ(lista(c.corrigirTotaisComposicao(p)), "id_retorno=-1|alerta=");
    // FIRST 1 with a descending composition id picks the line the run added; COALESCE makes an
    // unset special flag read as 0, and the streamed index names the failing case.
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(valor(QStringLiteral("SELECT FIRST 1 ID_PRODUTO_PRD || ':' || ST_VALOR_COMP || ':' || "
                                       "COALESCE(FL_ESPECIAL_COMP, 0) FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = %1 "
                                       "ORDER BY ID_COMPOSICAO_COMP DESC")
                            .arg(ids.at(i))),
                  QLatin1String(casos[i].esperado))
            << i;
    // Outside the period nothing is added, but a line of a missing product is mended.
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_PRODUTO_PRD FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP = %1").arg(fora)),
              QStringList(QStringLiteral("999999998")));
}

TEST_F(CorrecoesTest, SettlementDatesThatContradictTheStatusAreReportedOrCleared)
{
    // Status 1 with no receipt date, so it can only be reported.
    const int semData = cobranca(cliente, idConta, 1, QStringLiteral("2024-03-08"), QStringLiteral("10"),
                                 {QStringLiteral("DT_GERACAO_RECB='2024-03-01'")});
    // Status 0 yet carrying a receipt date, so its dates are cleared.
    const int abertaComData = cobranca(cliente, idConta, 0, QStringLiteral("2024-03-08"), QStringLiteral("10"),
                                       {QStringLiteral("DT_GERACAO_RECB='2024-03-02'"),
                                        QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-05'")});
    // Open and dated consistently; it is checked at the end to show the run left it alone.
    const int certa = cobranca(cliente, idConta, 0, QStringLiteral("2024-03-08"), QStringLiteral("10"),
                               {QStringLiteral("DT_GERACAO_RECB='2024-03-03'")});
    // A settled bank movement with no credit date, reported under its own id.
    banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV (DT_LANCAMENTO_MOV, FL_STATUS_MOV, VL_VALOR_MOV) "
                              "VALUES ('2024-03-04', 1, -10)"));
    // The insert returns no id, so the newest one is read back.
    const QString lancamento = valor(QStringLiteral("SELECT MAX(ID_CONTABANCO_MOV) FROM CONTABANCO_MOV"));

    TCobranca c;
    TKxParams p = c.corrigirDatasLiquidacaoGp(&usuario);
    p.SetParam(QStringLiteral("DATA_INICIO"), QStringLiteral("01/03/2024"));
    p.SetParam(QStringLiteral("DATA_FIM"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(lista(c.corrigirDatasLiquidacao(p)), "id_retorno=-1|alerta=Verifique as mensagens no visualizador de logs.");
    EXPECT_EQ(auditoria(),
              QStringList({QStringLiteral("Teste: O boleto %1 está liquidado e não possui data de crédito.").arg(semData),
                           QStringLiteral("Teste: A data de crédito e liquidação do boleto %1 foi limpa.").arg(abertaComData),
                           QStringLiteral("Teste: O lançamento %1 está liquidado e não possui data de crédito")
                               .arg(lancamento)}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(DT_RECEBIMENTO_RECB, 'vazia') FROM RECEBIMENTO WHERE "
                                   "ID_RECEBIMENTO_RECB = %1")
                        .arg(abertaComData)),
              QStringLiteral("vazia"));
    // A second run reports again what it cannot mend and clears nothing more.
    c.corrigirDatasLiquidacao(p);
    // Five entries: the three of the first run plus the two reports repeated, since the cleared
    // charge no longer contradicts its status.
    EXPECT_EQ(auditoria().size(), 5);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1 AND "
                                   "DT_VENCIMENTO_RECB = '2024-03-08'")
                        .arg(certa)),
              QStringLiteral("1"));
}

TEST_F(CorrecoesTest, ProductSharesAreCompletedOnTheDefaultCentres)
{
    // Each tuple is centre id, kind and default flag: centre 1 is kind 0 and default, centre 3
    // kind 1 and default.
    for (const auto &cc : {std::tuple{1, 0, 1}, std::tuple{2, 0, 0}, std::tuple{3, 1, 1}, std::tuple{4, 1, 0}})
        banco.exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, FL_TIPO_CC, "
                                  "FL_PADRAO_CC) VALUES (%1, '%1', 'Centro %1', %2, %3)")
                       .arg(std::get<0>(cc))
                       .arg(std::get<1>(cc))
                       .arg(std::get<2>(cc)));
    // 10: departments 60 + 30 and a project of 100; 11: only a project share.
    banco.exec(QStringLiteral("DELETE FROM PRODUTOS"));
    for (int produto : {10, 11})
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (%1, 'P%1')").arg(produto));
    // Each tuple is product, centre and share.
    for (const auto &s : {std::tuple{10, 2, 60}, std::tuple{10, 1, 30}, std::tuple{10, 4, 100}, std::tuple{11, 4, 100}})
        banco.exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, NM_PARTICIPACAO_MOVC) "
                                  "VALUES (%1, %2, %3)")
                       .arg(std::get<0>(s))
                       .arg(std::get<1>(s))
                       .arg(std::get<2>(s)));
    // Right 67 is enabled on the test user before the run.
    usuario.setRight(67, true);
    TCobranca c;
    EXPECT_EQ(lista(c.corrigirRateioProdutos(c.corrigirRateioProdutosGp(&usuario))), "id_retorno=-1|alerta=");
    // Existing rows stay in order; product 10 gains 10 on centre 1 (60+30=90 brought to 100), and
    // product 11, with only a kind 1 share, gains 100 on centre 1; centre 3 gets nothing.
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_PRODUTO_PRD || ':' || ID_CENTRO_CUSTO_CC || ':' || "
                                    "CAST(NM_PARTICIPACAO_MOVC AS INTEGER) FROM PRODUTO_CC ORDER BY ID_PRODUTO_PROC")),
              QStringList({QStringLiteral("10:2:60"), QStringLiteral("10:1:30"), QStringLiteral("10:4:100"),
                           QStringLiteral("11:4:100"), QStringLiteral("10:1:10"), QStringLiteral("11:1:100")}));
}

} // namespace
