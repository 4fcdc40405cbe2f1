#include "CampoData.h"
#include "ConexaoDados.h"
#include "MovRateio.h"
#include "support/JanelasCaixaFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using R = TFormCadDespesas;

// The "Retenção" tab of the entry editor driven through its buttons: an expense of
// 1.000,00 due 20/03/2024 on "2.01" with IRRF (1,5 %) withheld.
class RetencoesTest : public EditorLancamentoTest
{
protected:
    // The expense of a new entry, shown on its "Retenção" tab.
    TFormCadDespesas *novaDespesa()
    {
        TFormCadDespesas *e = novo();
        e->EdVencimento->setText(QStringLiteral("20/03/2024"));
        e->EdValor->setText(QStringLiteral("1000"));
        emit e->EdValor->editingFinished();
        e->EdHistorico->setText(QStringLiteral("Serviço"));
        e->show();
        e->paginas->setCurrentWidget(e->TabRetencao);
        return e;
    }

    // Fills a row as the clerk does: the tax, the due date, then the value withheld.
    static void reter(TFormCadDespesas *e, int linha, const QString &vencimento, const QString &valor)
    {
        while (e->GradeRetencao->rowCount() <= linha)
            e->novaRetencao();
        auto *imposto = qobject_cast<QComboBox *>(e->GradeRetencao->cellWidget(linha, R::RetImposto));
        ASSERT_NE(imposto, nullptr);
        imposto->setCurrentIndex(imposto->findText(QStringLiteral("IRRF")));
        e->GradeRetencao->item(linha, R::RetVencimento)->setText(vencimento);
        e->GradeRetencao->setCurrentCell(linha, R::RetValorRetido);
        e->GradeRetencao->item(linha, R::RetValorRetido)->setText(valor);
    }

    // A new expense withholding 15,00 on each due date, saved through the window; its id.
    int despesaComRetencoes(const QStringList &vencimentos)
    {
        TFormCadDespesas *e = novaDespesa();
        for (int i = 0; i < vencimentos.size(); ++i)
            reter(e, i, vencimentos.at(i), QStringLiteral("15,00"));
        e->btSalvar->click();
        EXPECT_EQ(e->result(), QDialog::Accepted);
        delete FormCadDespesas;
        return valor(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP IS NULL")).toInt();
    }

    QStringList retencoes()
    {
        return coluna(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP IS NOT NULL "
                                     "ORDER BY ID_CONTABANCO_MOV"));
    }

    // The editor on a stored entry as the cash book opens it, on its "Retenção" tab.
    TFormCadDespesas *editar(int id)
    {
        FormCadDespesas = new TFormCadDespesas(nullptr, &usuario, 1);
        FormCadDespesas->editando = true;
        FormCadDespesas->dataOcorrencia = QDate(2024, 3, 20);
        EXPECT_TRUE(FormCadDespesas->abrir(QString::number(id)));
        FormCadDespesas->show();
        FormCadDespesas->paginas->setCurrentWidget(FormCadDespesas->TabRetencao);
        return FormCadDespesas;
    }

    static QString celula(TFormCadDespesas *e, int linha, int coluna)
    {
        const QTableWidgetItem *item = e->GradeRetencao->item(linha, coluna);
        return item ? item->text() : QString();
    }

    // The grid row of a stored retention, focused; -1 when the grid has none.
    static int focar(TFormCadDespesas *e, const QString &id)
    {
        for (int i = 0; i < e->GradeRetencao->rowCount(); ++i)
            if (celula(e, i, R::RetId) == id) {
                e->GradeRetencao->setCurrentCell(i, R::RetVencimento);
                return i;
            }
        return -1;
    }

    QString estado(const QString &id)
    {
        return linhaMov(id.toInt(), QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV, VL_VALOR_MOV"));
    }

    QStringList contas(const QString &id)
    {
        return coluna(QStringLiteral("SELECT ST_CONTAS_CONT FROM CONTABANCO_MOV_APROPRIACAO WHERE ID_CONTABANCO_MOV = ")
                      + id);
    }

    static QString aberta() { return QStringLiteral("FL_STATUS_MOV=0;DT_LIQUIDACAO_MOV=;VL_VALOR_MOV=-15"); }
    static QString liquidadaEm(const char *data)
    {
        return QStringLiteral("FL_STATUS_MOV=1;DT_LIQUIDACAO_MOV=%1;VL_VALOR_MOV=-15").arg(QLatin1String(data));
    }
};

// A withheld value that is not the rate of the entry's value, or none yet, is
// pointed out, and "Calcular valor retido" puts the rate's value in its place.
TEST_F(RetencoesTest, AValueOffTheRateIsShownAndCalculatedFromIt)
{
    TFormCadDespesas *e = novaDespesa();
    const struct
    {
        const char *digitado, *retido, *total;
        bool aviso;
    } casos[] = {
        {"15,00", "-15,00", "-1.015,00", false},
        {"0", "0,00", "-1.000,00", true}, // a tax with nothing withheld asks for its value
        {"14,00", "-14,00", "-1.014,00", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        reter(e, 0, QStringLiteral("20/04/2024"), QLatin1String(c.digitado));
        EXPECT_EQ(celula(e, 0, R::RetValorRetido), QLatin1String(c.retido));
        EXPECT_EQ(e->EdTotalNF->text(), QLatin1String(c.total));
        EXPECT_EQ(e->lbVerifique->isVisibleTo(e), c.aviso);
        EXPECT_EQ(e->btCalcularRetido->isVisibleTo(e), c.aviso);
        if (!c.aviso)
            continue;
        guardarImagem(e, QStringLiteral("retencao-verifique-%1.png").arg(QLatin1String(c.digitado).left(1)));
        e->btCalcularRetido->click();
        EXPECT_EQ(celula(e, 0, R::RetValorRetido), QStringLiteral("-15,00"));
        EXPECT_FALSE(e->lbVerifique->isVisibleTo(e));
        EXPECT_FALSE(e->btCalcularRetido->isVisibleTo(e));
        EXPECT_EQ(e->EdTotalNF->text(), QStringLiteral("-1.015,00"));
        EXPECT_EQ(celula(e, 0, R::RetBase), QStringLiteral("-1.015,00"));
    }

    e->btSalvar->click();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_EQ(valor(QStringLiteral("SELECT VL_VALOR_MOV || ';' || VL_RET_VALORRETIDO_MOV FROM CONTABANCO_MOV "
                                   "WHERE ID_RET_COD_IMP IS NOT NULL")),
              QStringLiteral("-15.0000;-15.0000"));
}

// "Excluir &Selecionada" deletes an open retention; a settled one is only offered
// for reversal, and "Não" keeps it.
TEST_F(RetencoesTest, DeletingRemovesAnOpenRetentionAndOffersASettledOneForReversal)
{
    const int id = despesaComRetencoes({QStringLiteral("20/04/2024"), QStringLiteral("20/05/2024")});
    const QStringList ids = retencoes();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(lista(liquidar(ids[1].toInt(), QStringLiteral("-15,00"), a, QStringLiteral("10/03/2024"),
                             QStringLiteral("20/05/2024"))),
              "id_retorno=-1|alerta=");
    TFormCadDespesas *e = editar(id);

    // coming from an open row, the settled one opens no editor and keeps its tax
    ASSERT_GE(focar(e, ids[0]), 0);
    const int liquidada = focar(e, ids[1]);
    ASSERT_GE(liquidada, 0);
    EXPECT_EQ(e->GradeRetencao->indexWidget(e->GradeRetencao->model()->index(liquidada, R::RetVencimento)), nullptr);
    EXPECT_FALSE(e->GradeRetencao->cellWidget(liquidada, R::RetImposto)->isEnabled());

    focar(e, ids[0]);
    e->btExcluirRetencao->click();
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ") + ids[0]), 0);
    EXPECT_EQ(focar(e, ids[0]), -1);

    focar(e, ids[1]);
    ScriptedDialogs::current().answer(Dialogs::No);
    e->btExcluirRetencao->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Está retenção já foi liquidada. Deseja estorna-la?"));
    EXPECT_GE(focar(e, ids[1]), 0);
    EXPECT_EQ(estado(ids[1]), liquidadaEm("10/03/2024"));
}

// The reversal asks on the day the retention was settled: a clerk without the right
// or a closed month is refused and told so, the row stays settled, and saving the
// entry leaves it settled; an allowed reversal reopens it for good.
TEST_F(RetencoesTest, AReversalIsAskedOnTheRetentionsOwnSettlementDate)
{
    const int id = despesaComRetencoes({QStringLiteral("20/04/2024")});
    const QString retencao = retencoes().value(0);
    EXPECT_EQ(lista(liquidar(retencao.toInt(), QStringLiteral("-15,00"), a, QStringLiteral("10/03/2024"),
                             QStringLiteral("20/04/2024"))),
              "id_retorno=-1|alerta=");
    const struct
    {
        const char *nome;
        std::function<void()> preparar;
        QString recusa; // what the refusal says, in part
        QString depois;
    } casos[] = {
        {"a clerk without the right", [this] { usuario.setRight(72, false); }, QStringLiteral("Acesso Negado."),
         liquidadaEm("10/03/2024")},
        // today (15/03) is past the closing; the settlement is not
        {"the settlement's month closed",
         [this] {
             usuario.setRight(72, true);
             fecharMes(QStringLiteral("10/03/2024"));
         },
         QStringLiteral("Mês fechado: 10/03/2024"), liquidadaEm("10/03/2024")},
        {"allowed",
         [this] { banco.exec(QStringLiteral("DELETE FROM EMPRESA_CONF WHERE ST_NOME_CONF = 'fecharmes.anterior.a'")); },
         QString(), aberta()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        ScriptedDialogs::current().reset();
        TFormCadDespesas *e = editar(id);
        const int linha = focar(e, retencao);
        ASSERT_GE(linha, 0);
        ScriptedDialogs::current().answer(Dialogs::Yes);
        e->btExcluirRetencao->click();
        const QList<ScriptedDialogs::Asked> perguntas = ScriptedDialogs::current().asked();
        ASSERT_EQ(perguntas.size(), c.recusa.isEmpty() ? 1 : 2);
        if (!c.recusa.isEmpty()) {
            EXPECT_TRUE(perguntas.last().text.contains(c.recusa)) << perguntas.last().text.toStdString();
            EXPECT_EQ(perguntas.last().icon, Dialogs::Icon::Warning);
        }
        EXPECT_EQ(celula(e, linha, R::RetStatus), c.recusa.isEmpty() ? QString() : QStringLiteral("1"));
        EXPECT_EQ(bool(e->GradeRetencao->item(linha, R::RetVencimento)->flags() & Qt::ItemIsEditable),
                  c.recusa.isEmpty());
        e->btSalvar->click();
        EXPECT_EQ(e->result(), QDialog::Accepted);
        EXPECT_EQ(estado(retencao), c.depois);
        delete FormCadDespesas;
    }
}

// "Liquidar as retenções" settles each open retention on its own due date as the
// entry is saved, new or edited; a settled one keeps its settlement.
TEST_F(RetencoesTest, SavingWithLiquidarAsRetencoesSettlesTheOpenOnesOnTheirDueDates)
{
    TFormCadDespesas *e = novaDespesa();
    reter(e, 0, QStringLiteral("20/04/2024"), QStringLiteral("15,00"));
    e->cbLiquidarRetencoes->setChecked(true);
    e->btSalvar->click();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    delete FormCadDespesas;
    const int id = valor(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP IS NULL")).toInt();
    const QString primeira = retencoes().value(0);
    EXPECT_EQ(estado(primeira), liquidadaEm("20/04/2024"));
    EXPECT_EQ(linhaMov(id, QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV")),
              QStringLiteral("FL_STATUS_MOV=0;DT_LIQUIDACAO_MOV="));

    e = editar(id);
    reter(e, e->GradeRetencao->rowCount() - 1, QStringLiteral("20/05/2024"), QStringLiteral("15,00"));
    e->cbLiquidarRetencoes->setChecked(true);
    e->btSalvar->click();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    const QStringList ids = retencoes();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(estado(ids[0]), liquidadaEm("20/04/2024"));
    EXPECT_EQ(estado(ids[1]), liquidadaEm("20/05/2024"));
}

// A row's "..." opens the apportionment editor: what an open retention's shares
// become is stored on it; a settled retention's are only shown.
TEST_F(RetencoesTest, ARowsEllipsisStoresTheSharesOfAnOpenRetentionOnly)
{
    const int id = despesaComRetencoes({QStringLiteral("20/04/2024"), QStringLiteral("20/05/2024")});
    const QStringList ids = retencoes();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(lista(liquidar(ids[1].toInt(), QStringLiteral("-15,00"), a, QStringLiteral("10/03/2024"),
                             QStringLiteral("20/05/2024"))),
              "id_retorno=-1|alerta=");
    TFormCadDespesas *e = editar(id);
    EXPECT_FALSE(e->GradeRetencao->isColumnHidden(R::RetBotao));
    const auto reticencias = [e](int linha) {
        auto *b = qobject_cast<QPushButton *>(e->GradeRetencao->cellWidget(linha, R::RetBotao));
        EXPECT_NE(b, nullptr);
        return b;
    };
    const auto energia = [](TFormMovRateio &rateio) {
        rateio.limparTabela(rateio.GridTableRateioApro);
        rateio.adicionarRateio(rateio.GridTableRateioApro, QStringLiteral("2.02 Energia"), QStringLiteral("100"),
                               QStringLiteral("-15,00"), QString(), true, QString());
    };

    bool editavel = false;
    aoAbrir<TFormMovRateio>([&](TFormMovRateio &rateio) {
        editavel = rateio.btNovo->isEnabled();
        energia(rateio);
        rateio.btFechar->click();
    });
    reticencias(focar(e, ids[0]))->click();
    EXPECT_TRUE(editavel);
    EXPECT_EQ(contas(ids[0]), QStringList({"2.02"}));
    EXPECT_EQ(estado(ids[0]), aberta());

    aoAbrir<TFormMovRateio>([&](TFormMovRateio &rateio) {
        editavel = rateio.btNovo->isEnabled();
        energia(rateio);
        rateio.btFechar->click();
    });
    reticencias(focar(e, ids[1]))->click();
    EXPECT_FALSE(editavel);
    EXPECT_EQ(contas(ids[1]), QStringList({"2.01"}));
    EXPECT_EQ(estado(ids[1]), liquidadaEm("10/03/2024"));
    guardarImagem(e, QStringLiteral("retencoes.png"));
}

// Another clerk settles the entry or one of its retentions, or changes its
// history, while it is open here: this save writes nothing over that, the entry's
// other rows included, and says so; with no change meanwhile it saves.
TEST_F(RetencoesTest, ASaveWritesNothingOverAnotherClerksSettlementOrChange)
{
    const int id = despesaComRetencoes({QStringLiteral("20/04/2024")});
    const QString retencao = retencoes().value(0);
    ASSERT_FALSE(retencao.isEmpty());
    const QString alterado = QStringLiteral("Este registro foi alterado por outro usuário depois de aberto. Nada foi "
                                            "gravado. Feche e abra novamente para ver as alterações.");
    const QString naEntrada = QStringLiteral(" WHERE ID_CONTABANCO_MOV = %1").arg(id);
    const QString naRetencao = QStringLiteral(" WHERE ID_CONTABANCO_MOV = ") + retencao;
    const QString liquida = QStringLiteral("UPDATE CONTABANCO_MOV SET FL_STATUS_MOV = 1, DT_LIQUIDACAO_MOV = '2024-03-15'");
    const auto entrada = [](const char *status, const char *liquidacao, const char *historico) {
        return QStringLiteral("FL_STATUS_MOV=%1;DT_LIQUIDACAO_MOV=%2;ST_HISTORICO_MOV=%3")
            .arg(QLatin1String(status), QLatin1String(liquidacao), QString::fromUtf8(historico));
    };
    const struct
    {
        const char *caso;
        QString outro;
        QString mensagem;
        QString entrada;
        QString retida;
    } casos[] = {
        {"nothing meanwhile", QString(), QString(), entrada("0", "", "Serviço novo"), aberta()},
        // a row settled as stored is told so, whatever the editor loaded
        {"entry settled", liquida + naEntrada, TTesourariaClass::LiquidadoNaoEditado,
         entrada("1", "15/03/2024", "Serviço"), aberta()},
        {"retention settled", liquida + naRetencao, TTesourariaClass::LiquidadoNaoEditado, entrada("0", "", "Serviço"),
         liquidadaEm("15/03/2024")},
        {"history changed", QStringLiteral("UPDATE CONTABANCO_MOV SET ST_HISTORICO_MOV = 'Serviço de março'") + naEntrada,
         alterado, entrada("0", "", "Serviço de março"), aberta()},
    };
    ConexaoDados outroCaixa;
    ASSERT_TRUE(outroCaixa.abrir(ConexaoDados::compartilhada().banco()));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        banco.exec(QStringLiteral("UPDATE CONTABANCO_MOV SET FL_STATUS_MOV = 0, DT_LIQUIDACAO_MOV = NULL") + naEntrada
                   + QStringLiteral(" OR ID_CONTABANCO_MOV = ") + retencao);
        banco.exec(QStringLiteral("UPDATE CONTABANCO_MOV SET ST_HISTORICO_MOV = 'Serviço'") + naEntrada);
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        TFormCadDespesas *e = editar(id);
        if (!c.outro.isEmpty())
            TcustomDados(&outroCaixa).ExecSql(c.outro);
        e->EdHistorico->setText(QStringLiteral("Serviço novo"));
        e->btSalvar->click();
        EXPECT_EQ(e->result() == QDialog::Accepted, c.mensagem.isEmpty());
        EXPECT_EQ(ScriptedDialogs::current().lastText(), c.mensagem);
        EXPECT_EQ(linhaMov(id, QStringLiteral("FL_STATUS_MOV, DT_LIQUIDACAO_MOV, ST_HISTORICO_MOV")), c.entrada);
        EXPECT_EQ(estado(retencao), c.retida);
        delete FormCadDespesas;
    }
}

// A stored retention is rewritten, by the entry's "Salvar" or by its row's "...",
// only while it holds every column the editor loaded: an amount another clerk
// corrected or a due date moved meanwhile stays, and the clerk is told.
TEST_F(RetencoesTest, ARetentionIsRewrittenOnlyOverWhatTheEditorLoaded)
{
    const QString alterado = QStringLiteral("Este registro foi alterado por outro usuário depois de aberto. Nada foi "
                                            "gravado. Feche e abra novamente para ver as alterações.");
    enum Operacao { Salvar, Reticencias };
    const struct
    {
        const char *caso;
        Operacao operacao;
        const char *outro; // what another clerk sets on the retention meanwhile
        const char *guardada;
    } casos[] = {
        {"nothing, saved", Salvar, nullptr, "VL_VALOR_MOV=-15;DT_VENCIMENTO_MOV=20/04/2024;ST_HISTORICO_MOV=Serviço novo"},
        {"nothing, its row", Reticencias, nullptr,
         "VL_VALOR_MOV=-15;DT_VENCIMENTO_MOV=20/04/2024;ST_HISTORICO_MOV=Serviço novo"},
        {"amount corrected, saved", Salvar, "VL_VALOR_MOV = -20, VL_RET_VALORRETIDO_MOV = -20",
         "VL_VALOR_MOV=-20;DT_VENCIMENTO_MOV=20/04/2024;ST_HISTORICO_MOV=Serviço"},
        {"amount corrected, its row", Reticencias, "VL_VALOR_MOV = -20, VL_RET_VALORRETIDO_MOV = -20",
         "VL_VALOR_MOV=-20;DT_VENCIMENTO_MOV=20/04/2024;ST_HISTORICO_MOV=Serviço"},
        {"due date moved, saved", Salvar, "DT_VENCIMENTO_MOV = '2024-04-25'",
         "VL_VALOR_MOV=-15;DT_VENCIMENTO_MOV=25/04/2024;ST_HISTORICO_MOV=Serviço"},
        {"due date moved, its row", Reticencias, "DT_VENCIMENTO_MOV = '2024-04-25'",
         "VL_VALOR_MOV=-15;DT_VENCIMENTO_MOV=25/04/2024;ST_HISTORICO_MOV=Serviço"},
    };
    ConexaoDados outroCaixa;
    ASSERT_TRUE(outroCaixa.abrir(ConexaoDados::compartilhada().banco()));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        despesaComRetencoes({QStringLiteral("20/04/2024")});
        const int id =
            valor(QStringLiteral("SELECT MAX(ID_CONTABANCO_MOV) FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP IS NULL")).toInt();
        const QString retencao =
            valor(QStringLiteral("SELECT MAX(ID_CONTABANCO_MOV) FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP IS NOT NULL"));
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        TFormCadDespesas *e = editar(id);
        const int linha = focar(e, retencao);
        ASSERT_GE(linha, 0);
        if (c.outro)
            TcustomDados(&outroCaixa)
                .ExecSql(QStringLiteral("UPDATE CONTABANCO_MOV SET %1 WHERE ID_CONTABANCO_MOV = %2")
                             .arg(QLatin1String(c.outro), retencao));
        e->EdHistorico->setText(QStringLiteral("Serviço novo"));
        if (c.operacao == Salvar) {
            e->btSalvar->click();
            EXPECT_EQ(e->result() == QDialog::Accepted, !c.outro);
        } else {
            aoAbrir<TFormMovRateio>([](TFormMovRateio &rateio) { rateio.btFechar->click(); });
            qobject_cast<QPushButton *>(e->GradeRetencao->cellWidget(linha, R::RetBotao))->click();
        }
        EXPECT_EQ(ScriptedDialogs::current().lastText(), c.outro ? alterado : QString());
        EXPECT_EQ(linhaMov(retencao.toInt(), QStringLiteral("VL_VALOR_MOV, DT_VENCIMENTO_MOV, ST_HISTORICO_MOV")),
                  QString::fromUtf8(c.guardada));
        delete FormCadDespesas;
    }
}

// A save undone half-way leaves the editor as it was: the new retentions whose
// inserts were undone are new again, the entry keeps its own shares, and the next
// save stores each retention once, which "Excluir &Selecionada" then deletes.
TEST_F(RetencoesTest, ASaveUndoneHalfWayLeavesTheEditorAsItWas)
{
    const int id = despesaComRetencoes({QStringLiteral("20/04/2024")});
    const QString guardada = retencoes().value(0);
    ASSERT_FALSE(guardada.isEmpty());
    banco.exec(QStringLiteral("UPDATE CONTABANCO_MOV_APROPRIACAO SET ST_CONTAS_CONT = '2.02' WHERE ID_CONTABANCO_MOV = ")
               + guardada);
    TFormCadDespesas *e = editar(id);
    const int nova = e->GradeRetencao->rowCount() - 1;
    reter(e, nova, QStringLiteral("20/05/2024"), QStringLiteral("15,00"));
    reter(e, nova + 1, QStringLiteral("20/06/2024"), QStringLiteral("15,00"));
    const auto vencimentos = [this] {
        return coluna(QStringLiteral("SELECT DT_VENCIMENTO_MOV FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP IS NOT NULL "
                                     "ORDER BY DT_VENCIMENTO_MOV"));
    };

    // the last new retention is refused, then the stored one: nothing is kept
    const struct
    {
        const char *evento;
        QString condicao;
    } recusas[] = {{"INSERT", QStringLiteral("NEW.DT_VENCIMENTO_MOV = '2024-06-20'")},
                   {"UPDATE", QStringLiteral("OLD.ID_CONTABANCO_MOV = ") + guardada}};
    int gatilho = 0;
    for (const auto &r : recusas) {
        SCOPED_TRACE(r.evento);
        falhar(QStringLiteral("CONTABANCO_MOV"), QLatin1String(r.evento), r.condicao);
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        e->btSalvar->click();
        EXPECT_NE(e->result(), QDialog::Accepted);
        EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList({"Erro ao gravar lançamento."}));
        EXPECT_EQ(vencimentos(), QStringList({"20/04/2024"}));
        EXPECT_EQ(celula(e, nova, R::RetId), QString());
        EXPECT_EQ(celula(e, nova + 1, R::RetId), QString());
        banco.exec(QStringLiteral("DROP TRIGGER T_FALHA%1").arg(++gatilho));
    }
    guardarImagem(e, QStringLiteral("retencoes-desfeitas.png"));

    ScriptedDialogs::current().reset();
    e->btSalvar->click();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList());
    EXPECT_EQ(vencimentos(), QStringList({"20/04/2024", "20/05/2024", "20/06/2024"}));
    EXPECT_EQ(contas(QString::number(id)), QStringList({"2.01"}));
    EXPECT_EQ(contas(guardada), QStringList({"2.02"}));

    const QString id2 = celula(e, nova, R::RetId);
    ASSERT_EQ(focar(e, id2), nova);
    e->btExcluirRetencao->click();
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList());
    EXPECT_EQ(vencimentos(), QStringList({"20/04/2024", "20/06/2024"}));
    EXPECT_EQ(contar(QStringLiteral("CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ") + id2), 0);
}

// What the editor settles on saving goes through the settle window without showing
// it: "Liquidar a primeira parcela" stores the entry's amount whole, and "Liquidar
// as retenções" the amount withheld, from a cent to trillions.
TEST_F(RetencoesTest, WhatTheEditorSettlesOnSavingIsStoredWhole)
{
    const char *valores[] = {"0,01", "9.999,99", "12.345,67", "1.234.567,89", "9.999.999.999.999,99"};
    const auto gravado = [this](const QString &condicao) {
        return KxUteis::CurrencyToText(KxUteis::SqlDecimalToCurrency(
                   valor(QStringLiteral("SELECT VL_VALOR_MOV FROM CONTABANCO_MOV WHERE ") + condicao)))
               + QLatin1Char(';') + valor(QStringLiteral("SELECT FL_STATUS_MOV FROM CONTABANCO_MOV WHERE ") + condicao);
    };
    for (const char *texto : valores) {
        SCOPED_TRACE(texto);
        const QString digitado = QString(QLatin1String(texto)).remove(QLatin1Char('.'));
        const QString antes = valor(QStringLiteral("SELECT COALESCE(MAX(ID_CONTABANCO_MOV), 0) FROM CONTABANCO_MOV"));

        // the first instalment, settled on saving a new entry
        TFormCadDespesas *e = novo();
        e->EdVencimento->setText(QStringLiteral("20/03/2024"));
        e->EdValor->setText(digitado);
        emit e->EdValor->editingFinished();
        EXPECT_EQ(e->EdValor->text(), QStringLiteral("-") + QLatin1String(texto));
        e->EdHistorico->setText(QStringLiteral("Parcela"));
        e->cbLiquidarPrimeira->setChecked(true);
        e->btSalvar->click();
        EXPECT_EQ(e->result(), QDialog::Accepted) << ScriptedDialogs::current().lastText().toStdString();
        delete FormCadDespesas;
        EXPECT_EQ(gravado(QStringLiteral("ID_CONTABANCO_MOV > %1 AND ID_RET_COD_IMP IS NULL").arg(antes)),
                  QStringLiteral("-") + QLatin1String(texto) + QStringLiteral(";1"));

        // a retention, settled on saving with "Liquidar as retenções"
        const QString depois = valor(QStringLiteral("SELECT MAX(ID_CONTABANCO_MOV) FROM CONTABANCO_MOV"));
        e = novaDespesa();
        e->EdValor->setText(QStringLiteral("0,01"));
        emit e->EdValor->editingFinished();
        reter(e, 0, QStringLiteral("20/04/2024"), digitado);
        e->cbLiquidarRetencoes->setChecked(true);
        e->btSalvar->click();
        EXPECT_EQ(e->result(), QDialog::Accepted) << ScriptedDialogs::current().lastText().toStdString();
        delete FormCadDespesas;
        EXPECT_EQ(gravado(QStringLiteral("ID_CONTABANCO_MOV > %1 AND ID_RET_COD_IMP IS NOT NULL").arg(depois)),
                  QStringLiteral("-") + QLatin1String(texto) + QStringLiteral(";1"));
    }
}

// Opening one occurrence of a template due on the 31st from the cash book and
// answering "Não" stores it on the day the cash book showed: the 31st where the
// month has it, the month's last day where it has not, and that clipped day from
// then on; the cash book then shows it once, on that day.
TEST_F(EditorLancamentoTest, AnOccurrenceOfATemplateDueOnThe31stIsStoredOnTheDayTheCashBookShows)
{
    const int modelo = lancamento(a, {{QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1")},
                                      {QStringLiteral("FL_PERIODICIDADE_MOV"), QStringLiteral("1")},
                                      {QStringLiteral("DT_VENCIMENTO_MOV"), QStringLiteral("31/01/2024")},
                                      {QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), QStringLiteral("31/01/2024")},
                                      {QStringLiteral("ST_HISTORICO_MOV"), QStringLiteral("Aluguel mensal")},
                                      {QStringLiteral("ID_FAVORECIDO_FAV"), QStringLiteral("7")}});
    const struct
    {
        const char *mes, *vencimento;
    } casos[] = {{"01/2024", "31/01/2024"}, {"02/2024", "29/02/2024"}, {"04/2024", "29/04/2024"}};
    TFormCaixa caixa(nullptr, &usuario, 1);
    caixa.CbConta->setCurrentIndex(caixa.CbConta->findData(QString::number(a)));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mes);
        caixa.mostrarMes(QLatin1String(c.mes));
        ASSERT_TRUE(caixa.carregarCaixa());
        const int linha = linhaDe(caixa, QStringLiteral("Aluguel mensal"));
        ASSERT_GE(linha, 0);
        EXPECT_EQ(caixa.celula(linha, TFormCaixa::ColCodigo), QString::number(modelo));
        const QString mostrado = caixa.celula(linha, TFormCaixa::ColVencimento);
        EXPECT_EQ(mostrado, QLatin1String(c.vencimento));
        caixa.selecionarLinha(linha);
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(Dialogs::No);
        QString vencimento;
        bool salvo = false;
        aoAbrir<TFormCadDespesas>([&](TFormCadDespesas &editor) {
            vencimento = editor.EdVencimento->text();
            editor.btSalvar->click();
            salvo = editor.result() == QDialog::Accepted;
            if (!salvo)
                editor.btCancelar->click();
        });
        caixa.btEditar->click();
        EXPECT_EQ(ScriptedDialogs::current().asked().value(0).text,
                  QStringLiteral("Deseja editar todas as movimentações futuras?"));
        EXPECT_TRUE(salvo) << ScriptedDialogs::current().lastText().toStdString();
        EXPECT_EQ(vencimento, mostrado);
        const int ocorrencia =
            valor(QStringLiteral("SELECT MAX(ID_CONTABANCO_MOV) FROM CONTABANCO_MOV WHERE ID_ORIGEMVIRTUAL_MOV = %1")
                      .arg(modelo))
                .toInt();
        EXPECT_EQ(linhaMov(ocorrencia, QStringLiteral("DT_VENCIMENTO_MOV, DT_VENCIMENTOORIGINAL_MOV")),
                  QStringLiteral("DT_VENCIMENTO_MOV=%1;DT_VENCIMENTOORIGINAL_MOV=%1").arg(mostrado));
        int vezes = 0;
        for (int i = 0; i < caixa.linhas(); ++i)
            if (caixa.celula(i, TFormCaixa::ColHistorico) == QLatin1String("Aluguel mensal")) {
                ++vezes;
                EXPECT_EQ(caixa.celula(i, TFormCaixa::ColVencimento), mostrado);
            }
        EXPECT_EQ(vezes, 1);
    }
}

} // namespace
