/*
 * Tests the supplier (payee) list and the supplier editor windows. The fixture resets the shared
 * scripted dialogs with auto-OK on, and it fills FAVORECIDO with numbered payees in a single
 * database block. The list tests cover paging, searching, page size, selection mode and deletion.
 * The editor tests cover required fields, input masks, the save-another mode, loading a record,
 * editing it and deleting it. Right 69 controls both listing and saving.
 */
#include "CadFornecedor.h"
#include "SelFornecedor.h"

#include "ScriptedDialogs.h"
#include "support/PlanoContasFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class JanelasFornecedor : public PlanoContasFixture
{
protected:
    void SetUp() override
    {
        PlanoContasFixture::SetUp();
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
    }

    // Inserts payees 1..quantos named "Fornecedor i" with address "Rua i". Only even i get the
    // number '10', so row 2 shows "Rua 2,10" and row 1 shows just "Rua 1".
    void fornecedores(int quantos)
    {
        banco.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                                  "INSERT INTO FAVORECIDO (ST_NOME_FAV, ST_ENDERECO_FAV, ST_NUMERO_FAV) "
                                  "VALUES ('Fornecedor ' || :i, 'Rua ' || :i, IIF(MOD(:i, 2) = 0, '10', NULL)); "
                                  "i = i + 1; END END")
                       .arg(quantos));
    }

    // Collects the text of column c for every row, so every row must have an item in that column.
    static QStringList coluna(const QTableWidget *grade, int c)
    {
        QStringList valores;
        for (int i = 0; i < grade->rowCount(); ++i)
            valores << grade->item(i, c)->text();
        return valores;
    }
};

} // namespace

TEST_F(JanelasFornecedor, ListaPaginaEBusca)
{
    // 450 payees at 200 per page make pages 0 and 1 full, page 2 hold 50 rows, and page 3 empty.
    fornecedores(450);
    TFormSelFornecedor lista(nullptr, &usuario);
    EXPECT_EQ(lista.windowTitle(), QStringLiteral("Selecionar Fornecedor"));
    ASSERT_TRUE(lista.pesquisarFornecedores());
    lista.show();
    // Outside selection mode the list offers Novo instead of Selecionar.
    EXPECT_FALSE(lista.btSelecionar->isVisible());
    EXPECT_TRUE(lista.btNovo->isVisible());
    EXPECT_EQ(lista.Grid->rowCount(), 200);
    EXPECT_FALSE(lista.painelVazio->isVisible());
    // Column 6 shows the street joined to the number with a comma whenever a number is present.
    EXPECT_EQ(lista.Grid->horizontalHeaderItem(6)->text(), QStringLiteral("Endereco"));
    EXPECT_EQ(lista.Grid->item(0, 6)->text(), QStringLiteral("Rua 1"));
    EXPECT_EQ(lista.Grid->item(1, 6)->text(), QStringLiteral("Rua 2,10"));
    EXPECT_EQ(lista.Grid->item(1, 0)->background().color(), QColor(255, 255, 198));

    lista.btProximo->click();
    lista.btProximo->click();
    // paginaAtual counts from zero, so two clicks land on the last page, which holds payees
    // 401..450.
    EXPECT_EQ(lista.paginaAtual, 2);
    EXPECT_EQ(lista.Grid->rowCount(), 50);
    EXPECT_EQ(lista.Grid->item(0, 1)->text(), QStringLiteral("Fornecedor 401"));
    lista.btProximo->click();
    EXPECT_EQ(lista.Grid->rowCount(), 0);
    // An empty page hides nothing from the user: it shows painelVazio instead of an empty grid.
    EXPECT_TRUE(lista.painelVazio->isVisible());
    // Five clicks back from page 3 stop at page 0 instead of going below it.
    for (int i = 0; i < 5; ++i)
        lista.btAnterior->click();
    EXPECT_EQ(lista.paginaAtual, 0);
    EXPECT_EQ(lista.Grid->item(0, 1)->text(), QStringLiteral("Fornecedor 1"));

    // Typing searches at once, from the current page.
    QTest::keyClicks(lista.EdBusca, QStringLiteral("or 44"));
    // The substring "or 44" matches 44 and 440..449, which makes 11 rows.
    EXPECT_EQ(coluna(lista.Grid, 1), QStringList({"Fornecedor 44", "Fornecedor 440", "Fornecedor 441", "Fornecedor 442",
                                                  "Fornecedor 443", "Fornecedor 444", "Fornecedor 445", "Fornecedor 446",
                                                  "Fornecedor 447", "Fornecedor 448", "Fornecedor 449"}));
    // The page buttons list without the search.
    lista.btProximo->click();
    // The search left paginaAtual at 0, so Next goes to page 1, which starts at 201.
    EXPECT_EQ(lista.Grid->rowCount(), 200);
    EXPECT_EQ(lista.Grid->item(0, 1)->text(), QStringLiteral("Fornecedor 201"));

    // Changing the page size goes back to the first page; emptied, it is 200 again.
    lista.EdFiltro->setText(QStringLiteral("100"));
    EXPECT_EQ(lista.paginaAtual, 0);
    // The letter is rejected, so the size stays at 100.
    QTest::keyClicks(lista.EdFiltro, QStringLiteral("x"));
    EXPECT_EQ(lista.EdFiltro->text(), QStringLiteral("100"));
    lista.EdFiltro->clear();
    EXPECT_EQ(lista.EdFiltro->text(), QStringLiteral("200"));
    // None of the paging, search or size changes raised a dialog.
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(JanelasFornecedor, SelecionaEExclui)
{
    // Payee 1 gets an expense through lancamento, so it cannot be deleted.
    fornecedores(3);
    lancamento(1, QStringLiteral("1"));
    TFormSelFornecedor lista(nullptr, &usuario);
    // modoSelecao must be set before the search and show so that Selecionar is shown instead of
    // Novo.
    lista.modoSelecao = true;
    ASSERT_TRUE(lista.pesquisarFornecedores());
    lista.show();
    EXPECT_TRUE(lista.btSelecionar->isVisible());
    EXPECT_FALSE(lista.btNovo->isVisible());

    // The payee with an expense stays, with the reason.
    lista.Grid->setCurrentCell(0, 0);
    lista.excluirselecionado();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Impossivel excluir este favorecido. Motivo: \r\nExistem despesas vinculadas à ele."));
    lista.Grid->setCurrentCell(2, 0);
    // Row 2 (Fornecedor 3) has no expense, so it is deleted; the reload that follows shows two
    // rows.
    lista.excluirselecionado();
    ASSERT_TRUE(lista.pesquisarFornecedores());
    EXPECT_EQ(coluna(lista.Grid, 1), QStringList({"Fornecedor 1", "Fornecedor 2"}));

    lista.Grid->setCurrentCell(1, 0);
    lista.btSelecionar->click();
    EXPECT_EQ(lista.result(), int(QDialog::Accepted));
    // Selecting row 1 fills idSelecionado and nomeSelecionado with the second payee created.
    EXPECT_EQ(lista.idSelecionado, QStringLiteral("2"));
    EXPECT_EQ(lista.nomeSelecionado, QStringLiteral("Fornecedor 2"));

    // Without the right the list says so and stays empty.
    usuario.setRight(69, false);
    EXPECT_FALSE(lista.pesquisarFornecedores());
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Acesso negado."));
}

TEST_F(JanelasFornecedor, EditorCadastraOutroEEdita)
{
    TFormCadFornecedor editor(nullptr, &usuario);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Cadastro de Fornecedor"));
    editor.show();
    // A new record has nothing to delete, so btExcluir starts disabled.
    EXPECT_FALSE(editor.btExcluir->isEnabled());

    editor.btGravar->click();
    // An empty name stops the save and keeps the editor open.
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Campo nome é obrigatório."));
    EXPECT_TRUE(editor.isVisible());

    QTest::keyClicks(editor.EdNome, QStringLiteral("Padaria d'Ávila"));
    // The CNPJ field drops the letters and keeps the digits and punctuation: 12.345678/0001-90 is
    // stored.
    QTest::keyClicks(editor.EdCNPJ, QStringLiteral("12.345abc678/0001-90"));
    // The CEP is stored as 88500-000, without the dot.
    QTest::keyClicks(editor.EdCEP, QStringLiteral("88.500-000"));
    editor.CbUF->setCurrentText(QStringLiteral("SC"));
    // With "register another" checked, a save clears the form, resets UF to "--" and keeps the
    // editor open.
    editor.ckCadastrarOutro->setChecked(true);
    editor.btGravar->click();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.EdNome->text().isEmpty());
    EXPECT_EQ(editor.CbUF->currentText(), QStringLiteral("--"));
    // The apostrophe in the name is stored as typed.
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_FAV || '|' || ST_CNPJ_FAV || '|' || ST_CEP_FAV || '|' || ST_ESTADO_FAV "
                                   "FROM FAVORECIDO")),
              QStringLiteral("Padaria d'Ávila|12.345678/0001-90|88500-000|SC"));

    // A refused save keeps what was typed.
    usuario.setRight(69, false);
    QTest::keyClicks(editor.EdNome, QStringLiteral("Outro"));
    // Return in the name field also saves, so the refusal comes from the missing right. The typed
    // text stays in the field.
    QTest::keyClick(editor.EdNome, Qt::Key_Return);
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Acesso negado."));
    EXPECT_EQ(editor.EdNome->text(), QStringLiteral("Outro"));
    usuario.setRight(69, true);
    editor.hide();

    TFormCadFornecedor edicao(nullptr, &usuario);
    // carregar opens an existing record; the MAX id is the only payee saved above.
    ASSERT_TRUE(edicao.carregar(valor(QStringLiteral("SELECT MAX(ID_FAVORECIDO_FAV) FROM FAVORECIDO"))));
    edicao.show();
    EXPECT_TRUE(edicao.btExcluir->isEnabled());
    // In edit mode delete is enabled and the save-another box is hidden.
    EXPECT_FALSE(edicao.ckCadastrarOutro->isVisible());
    EXPECT_EQ(edicao.EdNome->text(), QStringLiteral("Padaria d'Ávila"));
    EXPECT_EQ(edicao.CbUF->currentText(), QStringLiteral("SC"));
    edicao.EdCidade->setText(QStringLiteral("Sant'Ana"));
    edicao.btGravar->click();
    EXPECT_EQ(edicao.result(), int(QDialog::Accepted));
    // Grouping by city checks that a single row remains and that it holds the new city with its
    // apostrophe.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ST_CIDADE_FAV FROM FAVORECIDO GROUP BY ST_CIDADE_FAV")),
              QStringLiteral("1Sant'Ana"));
    edicao.btExcluir->click();
    // Deleting from the editor empties the table.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM FAVORECIDO")), QStringLiteral("0"));
}
