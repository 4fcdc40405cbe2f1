#include "support/TesourariaFixture.h"

namespace {

class LiquidacaoTest : public TesourariaFixture
{
protected:
    void SetUp() override
    {
        TesourariaFixture::SetUp();
        idConta = contaAberta();
        outraConta = contaAberta();
    }

    int idConta = 0, outraConta = 0;
};

TEST_F(LiquidacaoTest, SharesMustTotalHundredAndTwoHundredWithinTheTolerance)
{
    struct Caso
    {
        const char *nome;
        QStringList contas;
        QStringList centros;
        const char *esperado;
    };
    const Caso casos[] = {
        {"accounts 99,995", {"60", "39,995"}, {"100", "100"}, "id_retorno=-1|alerta="},
        {"accounts 99,98", {"60", "39,98"}, {"100", "100"}, "id_erro=5|msg_erro=Erro na participação da apropriação das contas(categoria)."},
        {"accounts and centres wrong", {"50"}, {"100"}, "id_erro=5|msg_erro=Erro na participação da apropriação das contas(categoria)."},
        {"departments only", {"100"}, {"100"}, "id_erro=6|msg_erro=Erro na participação da apropriação do centro de custo."},
        {"no shares at all", {}, {}, "id_erro=5|msg_erro=Erro na participação da apropriação das contas(categoria)."},
    };
    for (const Caso &c : casos) {
        Rateio r;
        r.contas.clear();
        r.participacoesContas = c.contas;
        for (int i = 0; i < c.contas.size(); ++i)
            r.contas << (i ? QStringLiteral("2.02") : QStringLiteral("2.01"));
        r.participacoesCentros = c.centros;
        r.centros = QStringList({QStringLiteral("1"), QStringLiteral("3")}).mid(0, c.centros.size());
        const int id = lancamento(idConta, {}, r);
        if (c.contas.isEmpty()) {
            banco.exec(QStringLiteral("DELETE FROM CONTABANCO_MOV_CC WHERE ID_CONTABANCO_MOV=%1").arg(id));
            banco.exec(QStringLiteral("DELETE FROM CONTABANCO_MOV_APROPRIACAO WHERE ID_CONTABANCO_MOV=%1").arg(id));
        }
        EXPECT_EQ(lista(liquidar(id, QStringLiteral("-98,00"), idConta, QStringLiteral("18/03/2024"))), c.esperado)
            << c.nome;
        EXPECT_EQ(linhaMov(id, QStringLiteral("FL_STATUS_MOV")).endsWith(QLatin1Char('1')),
                  QLatin1String(c.esperado).startsWith(QLatin1String("id_retorno")))
            << c.nome;
    }
}

TEST_F(LiquidacaoTest, SettlementAndReversalKeepWhatEachOneMust)
{
    const int id = lancamento(idConta);
    EXPECT_EQ(lista(liquidar(id, QStringLiteral("-98,50"), outraConta, QStringLiteral("18/03/2024"),
                             QStringLiteral("20/03/2024"))),
              "id_retorno=-1|alerta=");
    const QString colunas = QStringLiteral("VL_VALOR_MOV, ID_CONTA_CB, DT_LIQUIDACAO_MOV, FL_STATUS_MOV, "
                                           "DT_VENCIMENTOORIGINAL_MOV");
    EXPECT_EQ(linhaMov(id, colunas), QStringLiteral("VL_VALOR_MOV=-98,5;ID_CONTA_CB=%1;DT_LIQUIDACAO_MOV=18/03/2024;"
                                                    "FL_STATUS_MOV=1;DT_VENCIMENTOORIGINAL_MOV=20/03/2024")
                                         .arg(outraConta));
    EXPECT_EQ(auditoria().last(),
              QStringLiteral("Liquidação de lançamento. ID: %1; Valor: -98,50; Venc.:20/03/2024").arg(id));

    EXPECT_EQ(estornar(id),
              QStringList({QStringLiteral("id_retorno=-1"), QStringLiteral("alerta="), QStringLiteral("ValorOriginal=-100,00")}));
    EXPECT_EQ(linhaMov(id, colunas), QStringLiteral("VL_VALOR_MOV=-100;ID_CONTA_CB=%1;DT_LIQUIDACAO_MOV=;"
                                                    "FL_STATUS_MOV=0;DT_VENCIMENTOORIGINAL_MOV=20/03/2024")
                                         .arg(outraConta));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Estorno de lançamento. ID: %1; Valor: -100,00").arg(id));

    EXPECT_EQ(lista(liquidar(id, QStringLiteral("-1"), idConta, QStringLiteral("18/03/2024"), QStringLiteral("31/02/2024"))),
              "id_erro=3|msg_erro=Erro ao liquidar lançamento.");
    EXPECT_EQ(lista(liquidar(9999, QStringLiteral("-1"), idConta, QStringLiteral("18/03/2024"))),
              "id_erro=3|msg_erro=Erro ao liquidar lançamento.");
    EXPECT_EQ(lista(estornar(9999)), "id_erro=3|msg_erro=Erro ao estornar lançamento.");
    // reversed, it has no settlement left to reverse
    EXPECT_EQ(lista(estornar(id)), "id_erro=3|msg_erro=Erro ao estornar lançamento.");
}

// A reversal is judged on the settlement date the entry holds.
TEST_F(LiquidacaoTest, AClosedMonthRefusesSettlementReversalAndStoring)
{
    const int id = lancamento(idConta);
    const int noFechamento = lancamento(idConta);
    ASSERT_EQ(lista(liquidar(id, QStringLiteral("-100"), idConta, QStringLiteral("01/03/2024"))), "id_retorno=-1|alerta=");
    ASSERT_EQ(lista(liquidar(noFechamento, QStringLiteral("-100"), idConta, QStringLiteral("29/02/2024"))),
              "id_retorno=-1|alerta=");
    fecharMes(QStringLiteral("29/02/2024"));
    const std::string fechado = "|msg_erro= Mês fechado: 29/02/2024 é menor \r\nque a data de fechamento 29/02/2024";
    EXPECT_EQ(lista(liquidar(id, QStringLiteral("-100"), idConta, QStringLiteral("29/02/2024"))), "id_erro=2" + fechado);
    EXPECT_EQ(lista(estornar(noFechamento)), "id_erro=2" + fechado);
    EXPECT_EQ(lista(materializar(id, QStringLiteral("20/03/2024"), QStringLiteral("29/02/2024"))), "id_erro=3" + fechado);
    EXPECT_EQ(linhaMov(id, QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV")),
              QStringLiteral("FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=01/03/2024"));
    EXPECT_EQ(linhaMov(noFechamento, QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV")),
              QStringLiteral("FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=29/02/2024"));
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 2);
    // The day after the closing date is open.
    EXPECT_EQ(lista(estornar(id)).substr(0, 13), "id_retorno=-1");
}

TEST_F(LiquidacaoTest, AFailingUpdateLeavesTheEntryAsItWas)
{
    const int id = lancamento(idConta);
    const int aberto = lancamento(idConta);
    ASSERT_EQ(lista(liquidar(id, QStringLiteral("-100"), idConta, QStringLiteral("05/03/2024"))), "id_retorno=-1|alerta=");
    const int linhasAuditoria = auditoria().size();
    falhar(QStringLiteral("CONTABANCO_MOV"), QStringLiteral("UPDATE"));
    EXPECT_EQ(lista(estornar(id)), "id_erro=3|msg_erro=Erro ao estornar lançamento.");
    EXPECT_EQ(lista(liquidar(aberto, QStringLiteral("-90"), idConta, QStringLiteral("06/03/2024"))),
              "id_erro=3|msg_erro=Erro ao liquidar lançamento.");
    EXPECT_EQ(linhaMov(id, QStringLiteral("VL_VALOR_MOV, FL_STATUS_MOV, DT_LIQUIDACAO_MOV")),
              QStringLiteral("VL_VALOR_MOV=-100;FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=05/03/2024"));
    EXPECT_EQ(linhaMov(aberto, QStringLiteral("VL_VALOR_MOV, FL_STATUS_MOV, DT_LIQUIDACAO_MOV")),
              QStringLiteral("VL_VALOR_MOV=-100;FL_STATUS_MOV=0;DT_LIQUIDACAO_MOV="));
    EXPECT_EQ(auditoria().size(), linhasAuditoria);
}

// A settled entry is not settled again: the first settlement's amount, account and
// day stay.
TEST_F(LiquidacaoTest, ASecondSettlementIsRefusedAndTheFirstStays)
{
    const int id = lancamento(idConta);
    ASSERT_EQ(lista(liquidar(id, QStringLiteral("-100"), idConta, QStringLiteral("05/03/2024"))), "id_retorno=-1|alerta=");
    const int linhasAuditoria = auditoria().size();
    EXPECT_EQ(lista(liquidar(id, QStringLiteral("-90"), outraConta, QStringLiteral("06/03/2024"))),
              "id_erro=7|msg_erro=Este lançamento já foi liquidado.");
    EXPECT_EQ(linhaMov(id, QStringLiteral("VL_VALOR_MOV, ID_CONTA_CB, DT_LIQUIDACAO_MOV")),
              QStringLiteral("VL_VALOR_MOV=-100;ID_CONTA_CB=%1;DT_LIQUIDACAO_MOV=05/03/2024").arg(idConta));
    EXPECT_EQ(auditoria().size(), linhasAuditoria);
    // Reversed, it settles again.
    ASSERT_EQ(estornar(id).value(0), QStringLiteral("id_retorno=-1"));
    EXPECT_EQ(lista(liquidar(id, QStringLiteral("-90"), outraConta, QStringLiteral("06/03/2024"))),
              "id_retorno=-1|alerta=");
}

// One row stands for a template's occurrence of a month: storing it again answers
// that row, to be edited or, while open, settled; settled, it is not settled again.
TEST_F(LiquidacaoTest, AnOccurrenceIsStoredOnceForItsMonth)
{
    const int modelo = lancamento(idConta, {{QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                                            {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                                            {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("10/01/2024")},
                                            {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("01/01/2024")}});
    const auto guardar = [&](const QString &vencimento, const QString &editar, int *id) {
        TTesourariaClass t;
        const std::string r = lista(materializar(modelo, vencimento, QStringLiteral("12/03/2024"), editar, {}, &t));
        *id = r == "id_retorno=-1|alerta=" ? t.AsInteger(QStringLiteral("ID_CONTABANCO_MOV")) : 0;
        return r;
    };
    int editada = 0, paraLiquidar = 0, abril = 0, outra = 0;
    ASSERT_EQ(guardar(QStringLiteral("10/03/2024"), QStringLiteral("1"), &editada), "id_retorno=-1|alerta=");
    // the stored row may have been moved to another day of the month
    banco.exec(QStringLiteral("UPDATE CONTABANCO_MOV SET DT_VENCIMENTOORIGINAL_MOV = '2024-03-15', "
                              "DT_VENCIMENTO_MOV = '2024-04-02' WHERE ID_CONTABANCO_MOV = %1")
                   .arg(editada));
    ASSERT_EQ(guardar(QStringLiteral("10/03/2024"), {}, &paraLiquidar), "id_retorno=-1|alerta=");
    EXPECT_EQ(paraLiquidar, editada);
    ASSERT_EQ(guardar(QStringLiteral("10/04/2024"), {}, &abril), "id_retorno=-1|alerta=");
    EXPECT_NE(abril, editada);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV WHERE ID_ORIGEMVIRTUAL_MOV = %1").arg(modelo)), 2);

    // settled from the cash book, which shows it due on its own day: it still stands for March
    ASSERT_EQ(lista(liquidar(editada, QStringLiteral("-100"), idConta, QStringLiteral("12/03/2024"),
                             QStringLiteral("02/04/2024"))),
              "id_retorno=-1|alerta=");
    EXPECT_EQ(guardar(QStringLiteral("10/03/2024"), {}, &outra),
              "id_erro=5|msg_erro=Esta ocorrência do lançamento periódico já foi liquidada.");
    // nor handed to the editor, whose save would write it back open
    EXPECT_EQ(guardar(QStringLiteral("10/03/2024"), QStringLiteral("1"), &outra),
              "id_erro=5|msg_erro=" + TTesourariaClass::OcorrenciaLiquidadaNaoEditada.toStdString());
    EXPECT_EQ(outra, 0);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV WHERE ID_ORIGEMVIRTUAL_MOV = %1").arg(modelo)), 2);
}

TEST_F(LiquidacaoTest, StoringAnOccurrenceLinksItToItsTemplateWithItsOwnShares)
{
    const int modelo = lancamento(idConta, {{QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                                            {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                                            {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("10/01/2024")},
                                            {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("01/01/2024")}});
    EXPECT_EQ(lista(materializar(modelo, QStringLiteral("10/03/2024"), QString())),
              "id_erro=2|msg_erro=Data de liquidação não foi informada.");
    TTesourariaClass t;
    EXPECT_EQ(lista(materializar(modelo, QStringLiteral("10/03/2024"), QString(), QStringLiteral("1"), {}, &t)),
              "id_retorno=-1|alerta=");
    const int novo = t.AsInteger(QStringLiteral("ID_CONTABANCO_MOV"));
    const QString chave = t.AsString(QStringLiteral("ST_MD5PARCELA_MOV"));
    EXPECT_EQ(linhaMov(novo, QStringLiteral("ID_ORIGEMVIRTUAL_MOV, DT_VENCIMENTO_MOV, DT_VENCIMENTOORIGINAL_MOV, "
                                            "FL_VIRTUAL_MOV, FL_PERIODICIDADE_MOV, FL_STATUS_MOV, VL_ORIGINAL_MOV, "
                                            "ST_MD5PARCELA_MOV")),
              QStringLiteral("ID_ORIGEMVIRTUAL_MOV=%1;DT_VENCIMENTO_MOV=10/03/2024;DT_VENCIMENTOORIGINAL_MOV=10/03/2024;"
                             "FL_VIRTUAL_MOV=;FL_PERIODICIDADE_MOV=;FL_STATUS_MOV=0;VL_ORIGINAL_MOV=-100;"
                             "ST_MD5PARCELA_MOV=%2")
                  .arg(modelo)
                  .arg(chave));
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_CC WHERE ID_CONTABANCO_MOV = %1").arg(novo)), 2);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_APROPRIACAO WHERE ID_CONTABANCO_MOV = %1").arg(novo)), 1);
    // Stored, it settles like any entry.
    EXPECT_EQ(lista(liquidar(novo, QStringLiteral("-100"), idConta, QStringLiteral("12/03/2024"),
                             QStringLiteral("10/03/2024"))),
              "id_retorno=-1|alerta=");
}

TEST_F(LiquidacaoTest, ACopyIsANewOpenEntryWhoseReversalKeepsItsAmount)
{
    const int id = lancamento(idConta);
    ASSERT_EQ(lista(liquidar(id, QStringLiteral("-100"), idConta, QStringLiteral("05/03/2024"))), "id_retorno=-1|alerta=");
    TTesourariaClass t;
    EXPECT_EQ(lista(materializar(id, QStringLiteral("20/04/2024"), QStringLiteral("15/03/2024"), {}, QStringLiteral("1"), &t)),
              "id_retorno=-1|alerta=");
    const int copia = t.AsInteger(QStringLiteral("ID_CONTABANCO_MOV"));
    EXPECT_NE(t.AsString(QStringLiteral("ST_MD5PARCELA_MOV")),
              valor(QStringLiteral("SELECT ST_MD5PARCELA_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV=%1").arg(id)));
    EXPECT_EQ(linhaMov(copia, QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV, ID_ORIGEMVIRTUAL_MOV, VL_ORIGINAL_MOV, "
                                             "VL_VALOR_MOV, DT_VENCIMENTO_MOV")),
              QStringLiteral("FL_STATUS_MOV=0;DT_LIQUIDACAO_MOV=;ID_ORIGEMVIRTUAL_MOV=;VL_ORIGINAL_MOV=;"
                             "VL_VALOR_MOV=-100;DT_VENCIMENTO_MOV=20/04/2024"));
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_CC WHERE ID_CONTABANCO_MOV = %1").arg(copia)), 2);

    // The copy keeps no value as entered: reversing its settlement must not empty it.
    ASSERT_EQ(lista(liquidar(copia, QStringLiteral("-95"), idConta, QStringLiteral("20/04/2024"))),
              "id_retorno=-1|alerta=");
    EXPECT_EQ(resultado(estornar(copia), QStringLiteral("ValorOriginal")),
              QStringLiteral("-95,00"));
    EXPECT_EQ(linhaMov(copia, QStringLiteral("VL_VALOR_MOV")), QStringLiteral("VL_VALOR_MOV=-95"));
}

TEST_F(LiquidacaoTest, StoringThatFailsAtItsLastStatementStoresNothing)
{
    const int id = lancamento(idConta);
    falhar(QStringLiteral("CONTABANCO_MOV_CC"), QStringLiteral("INSERT"));
    EXPECT_EQ(lista(materializar(id, QStringLiteral("20/04/2024"), QStringLiteral("15/03/2024"), {}, QStringLiteral("1"))),
              "id_erro=4|msg_erro=Erro ao carregar os itens.");
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV")), 1);
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV_APROPRIACAO")), 1);
}

TEST_F(LiquidacaoTest, SettlementAndStoringTestTheirRights)
{
    const int id = lancamento(idConta);
    usuario.setRight(71, false);
    usuario.setRight(72, false);
    EXPECT_EQ(lista(liquidar(id, QStringLiteral("-1"), idConta, QStringLiteral("18/03/2024"))),
              "id_erro=1|msg_erro=Acesso Negado.");
    EXPECT_EQ(lista(estornar(id)), "id_erro=1|msg_erro=Acesso Negado.");
    EXPECT_EQ(lista(materializar(id, QStringLiteral("18/03/2024"), QStringLiteral("18/03/2024"))),
              "id_erro=1|msg_erro=Acesso Negado.");
}

} // namespace
