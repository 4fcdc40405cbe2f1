#include "CadProdServ.h"
#include "ProdServ.h"

#include "support/ProdServFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

class ProdServ : public ProdServFixture
{
protected:
    static QStringList linhas(const QTreeWidget *lista, int c = 2)
    {
        QStringList valores;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            valores << lista->topLevelItem(i)->text(c);
        return valores;
    }

    static void marcar(QTreeWidget *lista, const QString &descricao)
    {
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            if (lista->topLevelItem(i)->text(2) == descricao)
                lista->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }

    // Waits out the search timer.
    static void buscar(TFormProdServ &janela, const QString &texto)
    {
        janela.EdBusca->clear();
        QTest::keyClicks(janela.EdBusca, texto);
        QTRY_VERIFY(!janela.Timer->isActive());
    }
};

TEST_F(ProdServ, ListaPorTipoAtivosEBusca)
{
    produto(QStringLiteral("Caneta"));
    const QString lapis = produto(QStringLiteral("Lápis velho"), 0, 1);
    produto(QStringLiteral("Aula"), 1);
    TFormProdServ janela(nullptr, &usuario);
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Produtos / Serviços"));
    EXPECT_FALSE(janela.BtSelecionar->isVisible());
    EXPECT_EQ(linhas(janela.ListViewPrds), QStringList{QStringLiteral("Caneta")});
    EXPECT_EQ(linhas(janela.ListViewPrds, 1), QStringList{QStringLiteral("Produto")});

    // "Ativos" counts at the next load only
    janela.CbAtivos->setChecked(false);
    EXPECT_EQ(linhas(janela.ListViewPrds).size(), 1);
    janela.TbAtualizar->click();
    EXPECT_EQ(linhas(janela.ListViewPrds), (QStringList{QStringLiteral("Caneta"), QStringLiteral("Lápis velho")}));
    EXPECT_EQ(janela.ListViewPrds->topLevelItem(1)->foreground(2).color(), QColor(128, 128, 128));
    EXPECT_EQ(janela.ListViewPrds->topLevelItem(0)->foreground(2).color(), QColor(Qt::black));

    buscar(janela, QStringLiteral("LÁP"));
    EXPECT_EQ(janela.campoBusca, QStringLiteral("ST_DESCRICAO_PRD"));
    EXPECT_EQ(linhas(janela.ListViewPrds), QStringList{QStringLiteral("Lápis velho")});
    // the last key decides: the whole text is sought among the codes
    buscar(janela, QStringLiteral("a") + lapis);
    EXPECT_EQ(janela.campoBusca, QStringLiteral("ID_PRODUTO_PRD"));
    EXPECT_TRUE(linhas(janela.ListViewPrds).isEmpty());
    buscar(janela, lapis);
    EXPECT_EQ(linhas(janela.ListViewPrds, 0), QStringList{lapis});
    janela.EdBusca->clear();
    EXPECT_TRUE(janela.filtroBusca.isEmpty());
    EXPECT_EQ(linhas(janela.ListViewPrds).size(), 2);

    janela.TabControl1->setCurrentIndex(1);
    EXPECT_EQ(linhas(janela.ListViewPrds), QStringList{QStringLiteral("Aula")});
    EXPECT_TRUE(janela.BTNovo->isEnabled());
    janela.TabControl1->setCurrentIndex(2);
    EXPECT_TRUE(linhas(janela.ListViewPrds).contains(QStringLiteral("Juros")));
    for (QPushButton *b : {janela.BTNovo, janela.BTEditar, janela.BTApagar})
        EXPECT_FALSE(b->isEnabled());
    for (QAction *a : {janela.MnNovo, janela.MnEditar, janela.MnDesativar, janela.MnReativar})
        EXPECT_FALSE(a->isEnabled());
}

TEST_F(ProdServ, SeletorDevolveIdMaisVinte)
{
    const QString id = produto(QStringLiteral("Caneta"));
    TFormProdServ janela(nullptr, &usuario);
    janela.BtSelecionar->show();
    aoAbrir<TFormProdServ>([](TFormProdServ &j) {
        // nothing selected: nothing chosen, the window stays
        j.BtSelecionar->click();
        EXPECT_TRUE(j.isVisible());
        j.ListViewPrds->setCurrentItem(j.ListViewPrds->topLevelItem(0));
        j.BtSelecionar->click();
    });
    EXPECT_EQ(janela.exec(), id.toInt() + TFormProdServ::ResultadoEscolha);
    aoAbrir<TFormProdServ>([](TFormProdServ &j) { j.BTFechar->click(); });
    EXPECT_EQ(janela.exec(), -1);
}

TEST_F(ProdServ, NovoEEditarPelaLista)
{
    TFormProdServ janela(nullptr, &usuario);
    janela.show();
    janela.TabControl1->setCurrentIndex(1);
    aoAbrir<TFormCadProdServ>([](TFormCadProdServ &editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Serviços"));
        EXPECT_FALSE(editor.Panel3->isVisible());
        editor.EdNome->setText(QStringLiteral("Aula"));
        editor.EDValorUni->setText(QStringLiteral("80,00"));
        editor.Button1->click();
    });
    janela.BTNovo->click();
    EXPECT_EQ(linhas(janela.ListViewPrds), QStringList{QStringLiteral("Aula")});
    EXPECT_EQ(partes(ultimoId()),
              (QStringList{QStringLiteral("1:100.0000000000"), QStringLiteral("3:100.0000000000")}));

    janela.ListViewPrds->setCurrentItem(janela.ListViewPrds->topLevelItem(0));
    aoAbrir<TFormCadProdServ>([](TFormCadProdServ &editor) {
        EXPECT_EQ(editor.EdNome->text(), QStringLiteral("Aula"));
        editor.EdNome->setText(QStringLiteral("Aula particular"));
        editor.Button1->click();
    });
    janela.BTEditar->click();
    EXPECT_EQ(linhas(janela.ListViewPrds), QStringList{QStringLiteral("Aula particular")});

    usuario.setRight(32, false);
    janela.BTNovo->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Acesso não permitido."));
}

TEST_F(ProdServ, DesativarEReativarMarcados)
{
    const QString caneta = produto(QStringLiteral("Caneta"));
    const QString lapis = produto(QStringLiteral("Lápis"));
    banco.exec(QStringLiteral("INSERT INTO MENSALIDADE (ID_PRODUTO_PRD) VALUES (%1)").arg(lapis));
    TFormProdServ janela(nullptr, &usuario);
    janela.show();
    janela.marcarTodos(true);
    ScriptedDialogs::current().answer(Dialogs::No);
    janela.desativarMarcados(1);
    EXPECT_EQ(linhas(janela.ListViewPrds).size(), 2);

    janela.MnMarcar->trigger();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    janela.MnDesativar->trigger();
    EXPECT_EQ(ScriptedDialogs::current().asked().at(1).text, QStringLiteral("Deseja desativar os marcados?"));
    EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(QStringLiteral("1 Produto(s) desativado(s) com sucesso.")))
        << ScriptedDialogs::current().lastText().toStdString();
    EXPECT_EQ(linhas(janela.ListViewPrds), QStringList{QStringLiteral("Lápis")});
    EXPECT_EQ(auditoria().last(), QStringLiteral("Produtos/Serviços desativados \"Lápis,Caneta\" id: \"%1,%2\".")
                                      .arg(lapis, caneta));

    janela.CbAtivos->setChecked(false);
    janela.TbAtualizar->click();
    janela.MnMarcar->trigger();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    janela.MnReativar->trigger();
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_DESATIVADO_PRD FROM PRODUTOS WHERE ID_PRODUTO_PRD = ") + caneta),
              QStringLiteral("0"));
    EXPECT_TRUE(auditoria().last().startsWith(QStringLiteral("Produtos/Serviços reativados :")));

    janela.MnDesmarcar->trigger();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    janela.desativarMarcados(1);
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Nenhum produto ou serviço marcado"));
}

TEST_F(ProdServ, ExcluirApagaDesativaOuMantem)
{
    const QString livre = produto(QStringLiteral("Livre"));
    const QString usadoCobranca = produto(QStringLiteral("Cobrado"));
    const QString usadoMensalidade = produto(QStringLiteral("Mensal"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTO_CC (ID_PRODUTO_PRD, ID_CENTRO_CUSTO_CC, NM_PARTICIPACAO_MOVC) "
                              "VALUES (%1, 1, 100)")
                   .arg(livre));
    banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_PRODUTO_PRD) VALUES (%1)").arg(usadoCobranca));
    banco.exec(QStringLiteral("INSERT INTO MENSALIDADE (ID_PRODUTO_PRD) VALUES (%1)").arg(usadoMensalidade));
    TFormProdServ janela(nullptr, &usuario);
    janela.show();

    janela.BTApagar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Nenhum produto ou serviço marcado."));

    janela.marcarTodos(true);
    ScriptedDialogs::current().answer(Dialogs::Yes);
    janela.BTApagar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("1 excluido(s) com sucesso.\r\n1 não foram excluídos pois possuem vínculos com "
                             "mensalidades\r\n1 foram desativados."));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_DESCRICAO_PRD || ':' || FL_DESATIVADO_PRD FROM PRODUTOS "
                                    "WHERE FL_SERVICO_PRD = 0 ORDER BY ID_PRODUTO_PRD")),
              (QStringList{QStringLiteral("Cobrado:1"), QStringLiteral("Mensal:0")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PRODUTO_CC")), QStringLiteral("0"));
    EXPECT_TRUE(auditoria().contains(QStringLiteral("Excluído produto/serviço: \"Livre\", id: \"%1\" .").arg(livre)));
    EXPECT_EQ(linhas(janela.ListViewPrds), QStringList{QStringLiteral("Mensal")});
}

} // namespace
