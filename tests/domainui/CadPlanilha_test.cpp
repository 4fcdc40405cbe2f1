/*
 * Drives the sheet designer window through its single shared instance, opened either on a named
 * sheet or on the additional fields, and checks the grid, saving and deleting against the rows
 * stored in the database. Messages the window shows are recorded, and answers to its questions
 * queued, by the scripted dialogs the fixture resets. Each test opens the window through abrir,
 * which reloads the shared instance before showing it, and TearDown hides it again, since the same
 * window outlives every test.
 */
#include "CadPlanilha.h"

#include "OutroBalconista.h"
#include "support/JanelaPlanilhaFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

using D = TPlanilhaDesign;

class JanelaDesigner : public JanelaPlanilhaFixture
{
protected:
    TFormCadPlanilha &abrir(bool nomeada, const QString &id = QString(), const QString &nome = QString())
    {
        // The window is one instance kept across opens, so a second abrir in a test acts on the
        // same object the first returned.
        TFormCadPlanilha &janela = TFormCadPlanilha::instancia();
        janela.preparar(nomeada, id, nome);
        janela.show();
        QApplication::setActiveWindow(&janela);
        // EXPECT rather than ASSERT, since ASSERT needs a void function; activation lets the key
        // clicks and focus changes below reach the grid.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
        return janela;
    }
    void TearDown() override
    {
        TFormCadPlanilha::instancia().hide();
        JanelaPlanilhaFixture::TearDown();
    }
    QStringList definicoes(int idPlanilha)
    {
        return coluna(QStringLiteral("SELECT ST_NOME_PLC || '=' || ST_TIPO_PLC FROM PLANILHA_COLUNAS "
                                     "WHERE ID_PLANILHA_PLAN=%1 ORDER BY ID_COLUNA_PLC")
                          .arg(idPlanilha));
    }
};

TEST_F(JanelaDesigner, DesignsANewNamedSheet)
{
    TFormCadPlanilha &janela = abrir(true);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Configurar Planilha"));
    EXPECT_TRUE(janela.btExcluir->isEnabled());
    EXPECT_TRUE(janela.painelNome->isVisible());
    QTableView *grade = janela.GridTiposCamposAdicionais;
    ASSERT_EQ(janela.grade()->linhas(), 1);
    EXPECT_TRUE(grade->isColumnHidden(D::colIdColuna));
    EXPECT_FALSE(grade->isColumnHidden(D::colOpcoes));

    ASSERT_TRUE(digitar(grade, 0, D::colNomecampo, QStringLiteral("Plano")));
    // Editing the last row leaves a free row below it.
    EXPECT_EQ(janela.grade()->linhas(), 2);
    // The type is not typed: three double-clicks make it a selection.
    EXPECT_FALSE(digitar(grade, 0, D::colTipo, QStringLiteral("x")));
    // Each double-click moves the type on by one: three from an empty row give "Seleção", six give
    // "Moeda", as rows 0 and 1 check.
    for (int i = 0; i < 3; ++i)
        duploClique(grade, 0, D::colTipo);
    EXPECT_EQ(janela.grade()->valor(0, D::colTipo), QStringLiteral("Seleção"));
    EXPECT_EQ(janela.grade()->valor(0, D::colOpcoes), QStringLiteral("Itens"));
    ASSERT_TRUE(digitar(grade, 0, D::colOpcoes, QStringLiteral("a;b;c")));
    EXPECT_TRUE(janela.lbMsg->isVisible());
    ASSERT_TRUE(digitar(grade, 1, D::colNomecampo, QStringLiteral("Valor")));
    for (int i = 0; i < 6; ++i)
        duploClique(grade, 1, D::colTipo);
    EXPECT_EQ(janela.grade()->valor(1, D::colTipo), QStringLiteral("Moeda"));
    // Two filled rows plus the free one that editing row 1 left below it.
    ASSERT_EQ(janela.grade()->linhas(), 3);

    janela.edNome->setText(QStringLiteral("Contratos"));
    janela.btSalvar->click();
    // Result 1 is an accepted save; on failure the last dialog text shows why.
    EXPECT_EQ(janela.result(), 1) << ScriptedDialogs::current().lastText().toStdString();
    const int id = ultimoId(QStringLiteral("PLANILHA"), QStringLiteral("ID_PLANILHA_PLAN"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_NOME_PLAN FROM PLANILHA WHERE ID_PLANILHA_PLAN=%1").arg(id)),
              QStringList{"Contratos"});
    // Stored types carry their options with separators spelled out: "a;b;c" becomes
    // "a{ponto-e-virgula}b{ponto-e-virgula}c", and the currency type stores its default as
    // "Padrão{dois-pontos} 0{virgula}00".
    EXPECT_EQ(definicoes(id), (QStringList{"Plano=Seleção,a{ponto-e-virgula}b{ponto-e-virgula}c",
                                           "Valor=Moeda,Padrão{dois-pontos} 0{virgula}00"}));
    EXPECT_EQ(janela.edPlanilha->text(), QString::number(id));

    // Opened again on that sheet, its rows come back.
    abrir(true, QString::number(id), QStringLiteral("Contratos"));
    // Loading adds no free row, so the two saved columns give two rows, and the options read back
    // as "a;b;c".
    ASSERT_EQ(janela.grade()->linhas(), 2);
    EXPECT_EQ(janela.grade()->valor(0, D::colOpcoes), QStringLiteral("a;b;c"));
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("Contratos"));
}

// Another clerk makes a sheet of the same name, and a column, right after each of
// this window's: the columns go to the sheet this window made.
TEST_F(JanelaDesigner, ANewSheetKeepsItsColumnsWhileAnotherClerkMakesOneOfTheSameName)
{
    OutroBalconista outro(banco.path());
    // Each insert the window makes into PLANILHA and PLANILHA_COLUNAS is followed by the other
    // clerk's own insert into that table, opened on the same database file.
    outro.aCadaInsercao(QStringLiteral("PLANILHA"), QStringLiteral("INSERT INTO PLANILHA (ST_NOME_PLAN, ST_TABELA_PLAN) "
                                                                   "VALUES ('Contratos', 'sacado')"));
    outro.aCadaInsercao(QStringLiteral("PLANILHA_COLUNAS"),
                        QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) "
                                       "VALUES (1, 'Do outro', 'Alfanumérico')"));
    TFormCadPlanilha &janela = abrir(true);
    ASSERT_TRUE(digitar(janela.GridTiposCamposAdicionais, 0, D::colNomecampo, QStringLiteral("Plano")));
    duploClique(janela.GridTiposCamposAdicionais, 0, D::colTipo);
    janela.edNome->setText(QStringLiteral("Contratos"));
    janela.btSalvar->click();
    EXPECT_EQ(janela.result(), 1) << ScriptedDialogs::current().lastText().toStdString();
    const QStringList contratos =
        coluna(QStringLiteral("SELECT ID_PLANILHA_PLAN FROM PLANILHA WHERE ST_NOME_PLAN = 'Contratos' ORDER BY 1"));
    // Ordered by key, the window's sheet comes first since its insert ran before the other's; its
    // only column being Plano, with none on the other sheet, shows the columns followed the
    // window's own insert and not a lookup by name.
    ASSERT_EQ(contratos.size(), 2);
    EXPECT_EQ(janela.edPlanilha->text(), contratos.first());
    const QStringList minhas = definicoes(contratos.first().toInt());
    ASSERT_EQ(minhas.size(), 1);
    EXPECT_TRUE(minhas.first().startsWith(QStringLiteral("Plano="))) << minhas.first().toStdString();
    EXPECT_TRUE(definicoes(contratos.last().toInt()).isEmpty());
}

TEST_F(JanelaDesigner, RefusesWhatCannotBeSaved)
{
    auto &dialogos = ScriptedDialogs::current();
    TFormCadPlanilha &janela = abrir(true);
    // A grid whose only row has no field name is refused and the window stays open.
    janela.btSalvar->click();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Impossível continuar, nome do campo não foi preenchido."));
    EXPECT_TRUE(janela.isVisible());

    planilha(QStringLiteral("Vendas"));
    // The save dropped the never-filled row; entering the grid brings one back.
    janela.btSalvar->setFocus();
    EXPECT_EQ(janela.grade()->linhas(), 0);
    janela.GridTiposCamposAdicionais->setFocus();
    EXPECT_EQ(janela.grade()->linhas(), 1);
    ASSERT_TRUE(digitar(janela.GridTiposCamposAdicionais, 0, D::colNomecampo, QStringLiteral("A")));
    duploClique(janela.GridTiposCamposAdicionais, 0, D::colTipo);
    // The first name matches the table's, the second the sheet stored above; both saves are
    // refused and the last two messages are those, in that order.
    for (const char *nome : {"SACADO", "Vendas"}) {
        janela.edNome->setText(QString::fromUtf8(nome));
        janela.btSalvar->click();
        EXPECT_TRUE(janela.isVisible());
    }
    EXPECT_EQ(dialogos.texts().mid(dialogos.texts().size() - 2),
              (QStringList{"Impossível continuar. Nome da planilha é igual ao nome da tabela.",
                           "Impossível continuar. Já existe uma planilha com esse nome."}));

    // A new sheet whose columns fail keeps its id: the next save does not insert it twice.
    janela.edNome->setText(QStringLiteral("Nova"));
    // A 400-character field name makes storing the columns fail: the window shows "Erro!" then the
    // field-name message, while edPlanilha already holds the new sheet's key.
    janela.grade()->setValor(0, D::colNomecampo, QString(400, QLatin1Char('x')));
    janela.btSalvar->click();
    EXPECT_EQ(dialogos.texts().mid(dialogos.texts().size() - 2),
              (QStringList{"Erro!", "Impossível continuar, nome do campo não foi preenchido."}));
    const QString id = janela.edPlanilha->text();
    EXPECT_FALSE(id.isEmpty());
    janela.grade()->setValor(0, D::colNomecampo, QStringLiteral("A"));
    janela.btSalvar->click();
    EXPECT_EQ(janela.result(), 1);
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_PLANILHA_PLAN FROM PLANILHA WHERE ST_NOME_PLAN='Nova'")), QStringList{id});

    // The additional fields: an empty grid is an error of the save; "Excluir" is off.
    abrir(false);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Configurar Campos Adicionais"));
    EXPECT_FALSE(janela.btExcluir->isEnabled());
    EXPECT_FALSE(janela.painelNome->isVisible());
    janela.btSalvar->click();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Erro ao salvar."));
    // Reopening in named mode turns delete back on, so each open sets it again.
    abrir(true);
    EXPECT_TRUE(janela.btExcluir->isEnabled());
}

TEST_F(JanelaDesigner, AdditionalFieldsKeepUsedColumns)
{
    auto &dialogos = ScriptedDialogs::current();
    // Columns of sheet 1, which the additional-fields window opens with id "1"; the cell stored
    // for Ana in Plano marks it as used in colCampoUsado.
    const int usada = colunaPlanilha(1, QStringLiteral("Plano"), QStringLiteral("Seleção,a{ponto-e-virgula}b"));
    colunaPlanilha(1, QStringLiteral("Nota"), QStringLiteral("Alfanumérico"));
    celula(1, usada, sacado(QStringLiteral("Ana")), 0, QStringLiteral("a"));

    TFormCadPlanilha &janela = abrir(false, QStringLiteral("1"));
    QTableView *grade = janela.GridTiposCamposAdicionais;
    ASSERT_EQ(janela.grade()->linhas(), 2);
    EXPECT_EQ(janela.grade()->valor(0, D::colCampoUsado), QStringLiteral("1"));

    // On a used column the type stays put on double-click and the options refuse typing, each with
    // MsgValoresAtribuidos; its name still takes an edit.
    duploClique(grade, 0, D::colTipo);
    EXPECT_EQ(dialogos.lastText(), D::MsgValoresAtribuidos);
    EXPECT_EQ(janela.grade()->valor(0, D::colTipo), QStringLiteral("Seleção"));
    dialogos.reset();
    EXPECT_FALSE(digitar(grade, 0, D::colOpcoes, QStringLiteral("c")));
    EXPECT_EQ(dialogos.lastText(), D::MsgValoresAtribuidos);
    ASSERT_TRUE(digitar(grade, 0, D::colNomecampo, QStringLiteral("Plano novo")));

    // Delete: a used column is refused after the question; a new row goes at once.
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(0, D::colNomecampo));
    // The queued Yes answers the delete question; the refusal comes after it and both rows stay.
    dialogos.answer(Dialogs::Yes);
    QTest::keyClick(grade, Qt::Key_Delete);
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Impossível excluir. O campo adicional já está sendo usado."));
    EXPECT_EQ(janela.grade()->linhas(), 2);
    // Editing the last loaded row appends free row 2, the row deleted next.
    ASSERT_TRUE(digitar(grade, 1, D::colNomecampo, QStringLiteral("Nota")));
    EXPECT_EQ(janela.grade()->linhas(), 3);
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(2, D::colNomecampo));
    QTest::keyClick(grade, Qt::Key_Delete);
    EXPECT_EQ(janela.grade()->linhas(), 2);
    EXPECT_FALSE(dialogos.pending());

    janela.btSalvar->click();
    EXPECT_EQ(janela.result(), 1);
    // The renamed used column keeps its type and options, and the unused column stays.
    EXPECT_EQ(definicoes(1), (QStringList{"Plano novo=Seleção,a{ponto-e-virgula}b", "Nota=Alfanumérico"}));
}

TEST_F(JanelaDesigner, DeletesASheetWithoutCells)
{
    auto &dialogos = ScriptedDialogs::current();
    const int id = planilha(QStringLiteral("Vendas"));
    const int col = colunaPlanilha(id, QStringLiteral("Produto"), QStringLiteral("Alfanumérico"));
    const int ana = sacado(QStringLiteral("Ana"));
    celula(id, col, ana, 1, QStringLiteral("x"));

    // Delete is refused while a cell of the sheet is stored, and the window stays open.
    TFormCadPlanilha &janela = abrir(true, QString::number(id), QStringLiteral("Vendas"));
    janela.btExcluir->click();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Impossivel excluir. Planilha está viculada a um sacado."));
    EXPECT_TRUE(janela.isVisible());

    banco.exec(QStringLiteral("DELETE FROM PLANILHA_DADOS"));
    // With its cells gone, delete closes the window and removes the sheet row.
    janela.btExcluir->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(coluna(QStringLiteral("SELECT ID_PLANILHA_PLAN FROM PLANILHA WHERE ID_PLANILHA_PLAN=%1").arg(id)).isEmpty());

    janela.show();
    // Close gives result 2, against 1 for a successful save.
    janela.btFerchar->click();
    EXPECT_EQ(janela.result(), 2);
}

} // namespace
