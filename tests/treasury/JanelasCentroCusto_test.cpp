/*
 * Tests the cost-centre register window and the cost-centre selector against a database from the
 * account-plan fixture. SetUp grants right 67 and resets the shared scripted dialogs with auto-OK
 * turned on. Each test queues its dialog answers with answer() before the action that asks, and
 * TearDown expects none of them left pending. Centres are created either through the window or
 * directly through TCentroCustoClass with the centro helper. The tests then read grid columns and
 * database rows to check codes, ordering keys, ids, defaults and deletions.
 */
#include "CadCentroCusto.h"
#include "SelCentroCusto.h"

#include "CentroCustoClass.h"
#include "ScriptedDialogs.h"
#include "support/PlanoContasFixture.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Shared setup for the cost-centre window tests; the helpers below all work on the fixture's user
// and database connection.
class JanelasCentroCusto : public PlanoContasFixture
{
protected:
    void SetUp() override
    {
        PlanoContasFixture::SetUp();
        // Right 67 opens the register window; CadastroSemDireitoNaoAbre turns it off and expects
        // the window not to load.
        usuario.setRight(67, true);
        // current() is one object shared by every test, so its queued answers and recorded
        // questions are cleared before auto-OK is set again.
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
    }

    // A queued answer still pending means the window asked fewer questions than the test scripted.
    void TearDown() override { EXPECT_FALSE(ScriptedDialogs::current().pending()); }

    // Creates a centre without the window: it starts from the parameters gravarCentroCustoGp
    // builds for the user, then overrides the text and kind. Because ASSERT_EQ sits inside a void
    // helper, a failed save ends only this helper and the calling test goes on.
    void centro(const QString &texto, int tipo)
    {
        TCentroCustoClass centros;
        TKxParams p = centros.gravarCentroCustoGp(&usuario);
        p.SetParam(QStringLiteral("centrocusto"), texto);
        p.SetParam(QStringLiteral("FL_TIPO_CC"), QString::number(tipo));
        ASSERT_EQ(centros.gravarCentroCusto(p), sucesso()) << texto.toStdString();
    }

    // Looks up an id by code and kind together, because the same code can exist in both kinds (for
    // example "1" is used for kind 0 and kind 1 in the selector test). The values are formatted
    // straight into the SQL, so callers pass only plain test literals.
    QString idDe(const QString &codigo, int tipo)
    {
        return valor(QStringLiteral("SELECT ID_CENTRO_CUSTO_CC FROM CENTRO_CUSTO WHERE ST_NOME_CC = '%1' AND FL_TIPO_CC = %2")
                         .arg(codigo)
                         .arg(tipo));
    }

    // Collects the text of column c for every row, so every row must have an item in that column.
    static QStringList linhas(const QTableWidget *grade, int c = 0)
    {
        QStringList valores;
        for (int i = 0; i < grade->rowCount(); ++i)
            valores << grade->item(i, c)->text();
        return valores;
    }

    // Selects whole rows and makes the first listed row current, which need not be the lowest one:
    // {2, 0} makes row 2 current. The list must not be empty, because its first element is read.
    static void selecionar(QTableWidget *grade, std::initializer_list<int> linhasEscolhidas)
    {
        grade->clearSelection();
        for (int l : linhasEscolhidas)
            grade->selectionModel()->select(grade->model()->index(l, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without changing the row selection made above.
        grade->selectionModel()->setCurrentIndex(grade->model()->index(*linhasEscolhidas.begin(), 0),
                                                 QItemSelectionModel::NoUpdate);
    }

    ScriptedDialogs &dialogos() { return ScriptedDialogs::current(); }
};

} // namespace

// Each case gives an ordering key and the number of spaces expected: 001.002.003 is two levels
// below the first, so it gets 6 spaces. The empty key gets none.
TEST(IndentacaoCentro, TresBrancosPorNivelAbaixoDoPrimeiro)
{
    const struct
    {
        const char *ordenacao;
        int brancos;
    } casos[] = {{"001.000.000", 0}, {"001.002.000", 3}, {"001.002.003", 6}, {"002.010.000", 0}, {"", 0}};
    for (const auto &c : casos)
        EXPECT_EQ(TFormCadCentroCusto::indentacaoCentro(QLatin1String(c.ordenacao)), QString(c.brancos, QLatin1Char(' ')))
            << c.ordenacao;
}

TEST_F(JanelasCentroCusto, CadastroNovoRenomearEPadrao)
{
    TFormCadCentroCusto janela(nullptr, &usuario);
    // With right 67 granted in SetUp the window loads and starts with an empty grid.
    ASSERT_TRUE(janela.carregado);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro Centro de Custo"));
    EXPECT_EQ(janela.CxGridCCTableView1->rowCount(), 0);

    // The answer is queued before the trigger because acNovo asks for the text while it runs.
    dialogos().answer(QStringLiteral("Financeiro"));
    janela.acNovo->trigger();
    EXPECT_EQ(dialogos().asked().last().text, QStringLiteral("Digite o Centro de Custo (Ex. 1 Financeiro)"));
    dialogos().answer(QStringLiteral("1.2 Vendas"));
    janela.acNovo->trigger();
    // 1.2 is already used, so the new description is refused whatever it says, and the grid keeps
    // its two rows.
    dialogos().answer(QStringLiteral("1.2 Outra"));
    janela.acNovo->trigger();
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Centro de Custo já cadastrado."));
    // The child row starts with the three spaces indentacaoCentro gives to 001.002.000.
    EXPECT_EQ(linhas(janela.CxGridCCTableView1), QStringList({"1 Financeiro", "   1.2 Vendas"}));
    // Column 1 holds the ordering key and column 4 the id; the ids are checked against the
    // database by code and kind.
    EXPECT_EQ(linhas(janela.CxGridCCTableView1, 1), QStringList({"001.000.000", "001.002.000"}));
    EXPECT_EQ(linhas(janela.CxGridCCTableView1, 4), QStringList({idDe("1", 0), idDe("1.2", 0)}));
    // Row 1 is painted with the light-yellow background that the supplier list also uses for its
    // second row.
    EXPECT_EQ(janela.CxGridCCTableView1->item(1, 0)->background().color(), QColor(255, 255, 198));

    // The other kind has its own tree and codes.
    janela.paginas->setCurrentIndex(1);
    EXPECT_EQ(janela.CxGridCCTableView1->rowCount(), 0);
    dialogos().answer(QStringLiteral("Obra Centro"));
    janela.acNovo->trigger();
    // The sample text in the prompt depends on the tab, so it shows which kind the new centre
    // gets.
    EXPECT_EQ(dialogos().asked().last().text, QStringLiteral("Digite o Centro de Custo (Ex. 1 Produto/Projeto)"));
    EXPECT_EQ(linhas(janela.CxGridCCTableView1), QStringList({"1 Obra Centro"}));
    janela.paginas->setCurrentIndex(0);

    // Renaming keeps the code and the ordering key.
    janela.CxGridCCTableView1->setCurrentCell(1, 0);
    dialogos().answer(QStringLiteral("Comercial"));
    // A double-click on the current row renames it. The prompt's example has no code, and the code
    // and ordering key stay as they were.
    emit janela.CxGridCCTableView1->cellDoubleClicked(1, 0);
    EXPECT_EQ(dialogos().asked().last().text, QStringLiteral("Digite o Centro de Custo (Ex. Financeiro)"));
    EXPECT_EQ(linhas(janela.CxGridCCTableView1), QStringList({"1 Financeiro", "   1.2 Comercial"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_ORDENACAO_CC FROM CENTRO_CUSTO WHERE ST_DESCRICAO_CC = 'Comercial'")),
              QStringLiteral("001.002.000"));

    janela.CxGridCCTableView1->setCurrentCell(0, 0);
    // btPadrao and acPadrao both mark the current row as the default, so the next steps switch
    // between them.
    janela.btPadrao->click();
    EXPECT_EQ(linhas(janela.CxGridCCTableView1, 2), QStringList({"Sim", ""}));
    janela.CxGridCCTableView1->setCurrentCell(1, 0);
    // Marking a second centre moves the mark from row 0 to row 1.
    janela.acPadrao->trigger();
    EXPECT_EQ(linhas(janela.CxGridCCTableView1, 2), QStringList({"", "Sim"}));
    janela.CxGridCCTableView1->setCurrentCell(1, 0);
    // Marking the centre that already holds the mark clears it, so no row of this kind is the
    // default.
    janela.acPadrao->trigger();
    EXPECT_EQ(linhas(janela.CxGridCCTableView1, 2), QStringList({"", ""}));
    // The other kind's default is another matter.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CENTRO_CUSTO WHERE FL_PADRAO_CC = 1")), QStringLiteral("0"));
}

// Three centres are created, and centre 3 is linked to a bank movement so that deleting it is
// refused.
TEST_F(JanelasCentroCusto, CadastroExcluiOsSelecionados)
{
    centro(QStringLiteral("1 Financeiro"), 0);
    centro(QStringLiteral("2 Vendas"), 0);
    centro(QStringLiteral("3 Compras"), 0);
    // The insert below points at movement 1, which is the entry this call is expected to create.
    lancamento(1, QString());
    banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV_CC (ID_CONTABANCO_MOV, ID_CENTROCUSTO_CC, NM_PARTICIPACAO_MOVC) "
                              "VALUES (1, %1, 100)")
                   .arg(idDe(QStringLiteral("3"), 0)));
    TFormCadCentroCusto janela(nullptr, &usuario);
    selecionar(janela.CxGridCCTableView1, {0, 1, 2});
    // One answer per selected row in grid order: Financeiro Yes, Vendas No, Compras Yes. Compras
    // is in use, so its Yes ends in the refusal message.
    dialogos().answer(ScriptedDialogs::Yes);
    dialogos().answer(ScriptedDialogs::No);
    dialogos().answer(ScriptedDialogs::Yes);
    janela.acExcluir->trigger();
    EXPECT_EQ(dialogos().asked().at(0).text, QStringLiteral("Deseja excluir o centro de custo selecionado?"));
    EXPECT_TRUE(dialogos().asked().at(0).caption.isEmpty());
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Impossível excluir esta conta. pois esta sendo usada."));
    EXPECT_EQ(linhas(janela.CxGridCCTableView1), QStringList({"2 Vendas", "3 Compras"}));
    // The audit line for this deletion names the centre by its description alone.
    EXPECT_TRUE(auditoria().contains(QStringLiteral("Excluir : Centro de Custo \"Financeiro\" excluido.")));

    // Ctrl+Del: one confirmation, the centre in use stays without a word.
    selecionar(janela.CxGridCCTableView1, {0, 1});
    dialogos().answer(ScriptedDialogs::Yes);
    QTest::keyClick(janela.CxGridCCTableView1, Qt::Key_Delete, Qt::ControlModifier);
    // Worked count: the first round asked 3 confirmations plus 1 refusal, 4 in all; Ctrl+Del adds
    // its single confirmation, making 5, and adds no refusal for Compras.
    EXPECT_EQ(dialogos().asked().size(), 5);
    EXPECT_EQ(linhas(janela.CxGridCCTableView1), QStringList({"3 Compras"}));
    // Unlike the first round, the audit text here includes the code.
    EXPECT_TRUE(auditoria().contains(QStringLiteral("Excluir : Centro de Custo \"2 Vendas\" excluido.")));
}

TEST_F(JanelasCentroCusto, CadastroSemDireitoNaoAbre)
{
    // Turning off the right before construction is enough to keep the window from loading.
    usuario.setRight(67, false);
    TFormCadCentroCusto janela(nullptr, &usuario);
    EXPECT_FALSE(janela.carregado);
    EXPECT_EQ(dialogos().lastText(), QStringLiteral("Acesso negado."));
}

// The selector lists one kind at a time, without the register window's indentation, and returns
// several rows.
TEST_F(JanelasCentroCusto, SeletorDeUmTipoSoEVariasLinhas)
{
    centro(QStringLiteral("1 Financeiro"), 0);
    centro(QStringLiteral("1 Obra"), 1);
    centro(QStringLiteral("1.1 Fundacao"), 1);
    centro(QStringLiteral("2 Reforma"), 1);
    TFormSelCentroCusto seletor(nullptr, &usuario);
    EXPECT_EQ(seletor.windowTitle(), QStringLiteral("Selecionar Centro de Custo"));
    seletor.paginas->setTabVisible(0, false);
    seletor.show();
    // When tab 0 is hidden before show, the tab widget moves to the other visible tab, so kind 1
    // is listed.
    EXPECT_EQ(seletor.paginas->currentIndex(), 1);
    EXPECT_EQ(linhas(seletor.CxGridCCTableView1), QStringList({"1 Obra", "1.1 Fundacao", "2 Reforma"}));
    selecionar(seletor.CxGridCCTableView1, {2, 0});
    // Rows 2 and 0 were selected in that order, but the result follows row order. Each entry has
    // the form ID_DESCRICAO_MOV=<text>;ID_CENTROCUSTO_MOV=<id>.
    EXPECT_EQ(seletor.selecionados(),
              QStringList({QStringLiteral("ID_DESCRICAO_MOV=1 Obra;ID_CENTROCUSTO_MOV=") + idDe(QStringLiteral("1"), 1),
                           QStringLiteral("ID_DESCRICAO_MOV=2 Reforma;ID_CENTROCUSTO_MOV=") + idDe(QStringLiteral("2"), 1)}));
    seletor.btSelecionar->click();
    EXPECT_EQ(seletor.result(), int(QDialog::Accepted));

    seletor.paginas->setTabVisible(0, true);
    seletor.paginas->setCurrentIndex(0);
    // Going back to tab 0 reloads the grid with kind 0 only.
    EXPECT_EQ(linhas(seletor.CxGridCCTableView1), QStringList({"1 Financeiro"}));
    seletor.show();
    seletor.btFechar->click();
    EXPECT_EQ(seletor.result(), int(QDialog::Rejected));
}

// carregarCentrosCusto fills another window's combo without showing the selector.
TEST_F(JanelasCentroCusto, ListaDeOutraJanelaComOPadrao)
{
    centro(QStringLiteral("1 Financeiro"), 0);
    centro(QStringLiteral("2 Vendas"), 0);
    centro(QStringLiteral("1 Obra"), 1);
    banco.exec(QStringLiteral("UPDATE CENTRO_CUSTO SET FL_PADRAO_CC = 1 WHERE ID_CENTRO_CUSTO_CC = %1")
                   .arg(idDe(QStringLiteral("2"), 0)));
    TFormSelCentroCusto seletor(nullptr, &usuario);
    QComboBox lista;
    lista.addItem(QStringLiteral("antigo"));
    // The old "antigo" item is gone afterwards, so the method replaces the combo's items. Each
    // item carries the centre id as data, and the default centre (2 Vendas) becomes current.
    seletor.carregarCentrosCusto(&lista, 0);
    ASSERT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.itemText(0), QStringLiteral("1 Financeiro"));
    EXPECT_EQ(lista.itemData(1).toString(), idDe(QStringLiteral("2"), 0));
    EXPECT_EQ(lista.currentText(), QStringLiteral("2 Vendas"));
    seletor.carregarCentrosCusto(&lista, 1);
    EXPECT_EQ(lista.count(), 1);
    // Kind 1 has no default, so nothing is selected and the index is -1.
    EXPECT_EQ(lista.currentIndex(), -1);
    EXPECT_FALSE(seletor.isVisible());
}
