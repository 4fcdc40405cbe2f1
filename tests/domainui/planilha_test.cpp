/*
 * Tests the sheet window over a database fixture: each test seeds the "Vendas" sheet with three
 * typed columns and one customer, opens a window on them, and drives its grid through the view. It
 * then checks what the grid model shows and which cells were stored after saving. SetUp creates
 * the records and keeps their ids for the tests and helpers. abrir prepares, shows and activates a
 * window so that key and mouse events reach it. TearDown clears the report callback, which is set
 * through a static call and would otherwise still be set for the next test.
 */
#include "planilha.h"

#include "support/JanelaPlanilhaFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

class JanelaDados : public JanelaPlanilhaFixture
{
protected:
    void SetUp() override
    {
        JanelaPlanilhaFixture::SetUp();
        // Ids of the created records; celulas and the expected lists below are built from them.
        id = planilha(QStringLiteral("Vendas"));
        produto = colunaPlanilha(id, QStringLiteral("Produto"), QStringLiteral("Alfanumérico"));
        qtde = colunaPlanilha(id, QStringLiteral("Qtde"), QStringLiteral("Inteiro"));
        data = colunaPlanilha(id, QStringLiteral("Entrega"), QStringLiteral("Data,"));
        ana = sacado(QStringLiteral("Ana"));
    }
    void TearDown() override
    {
        TformPlanilha::definirRelatorio(nullptr);
        JanelaPlanilhaFixture::TearDown();
    }

    std::unique_ptr<TformPlanilha> abrir()
    {
        auto janela = std::make_unique<TformPlanilha>();
        // Binds the window to this sheet and this customer; the tests only ever pass "sacado" as
        // the first argument.
        janela->preparar(QStringLiteral("sacado"), QStringLiteral("Vendas"), id, ana);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        // EXPECT rather than ASSERT, because the helper has to return the window either way.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return janela;
    }
    // Reads the stored cells of this sheet and customer as "row:column=value" strings, in the
    // order the expected lists use.
    QStringList celulas() { return PlanilhaFixture::celulas(id, ana); }

    int id = 0, produto = 0, qtde = 0, data = 0, ana = 0;
};

TEST_F(JanelaDados, ShowsTheCustomersRowsWithHiddenShadows)
{
    // One stored value, Qtde in row 3, becomes the grid's only row.
    celula(id, qtde, ana, 3, QStringLiteral("2"));
    auto janela = abrir();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral(" Vendas"));
    EXPECT_EQ(janela->edIdPlanilha->text(), QString::number(id));
    EXPECT_EQ(janela->edFK->text(), QString::number(ana));
    QTableView *grade = janela->GridPlanilha;
    // Six model columns for three sheet columns: 0 to 2 are visible and 3 to 5 are hidden. Column
    // 4 carries the same text as column 1, so each hidden column shadows the visible one three
    // places before it.
    ASSERT_EQ(grade->model()->columnCount(), 6);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grade->isColumnHidden(c), c >= 3) << c;
    EXPECT_EQ(grade->columnWidth(1), 200);
    EXPECT_EQ(grade->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Qtde"));
    ASSERT_EQ(janela->grade()->linhas(), 1);
    EXPECT_EQ(janela->grade()->valor(0, 0), QString());
    // The shown value has a leading space (" 2" for a stored "2"); the date below is shown the
    // same way.
    EXPECT_EQ(janela->grade()->valor(0, 1), QStringLiteral(" 2"));
    EXPECT_EQ(janela->grade()->valor(0, 4), QStringLiteral(" 2"));
}

TEST_F(JanelaDados, CellsAreEditedThroughTheirTypes)
{
    auto &dialogos = ScriptedDialogs::current();
    auto janela = abrir();
    QTableView *grade = janela->GridPlanilha;
    TGradeDados *dados = janela->grade();

    // An integer drops letters; the row below appears as the last row fills.
    ASSERT_TRUE(digitar(grade, 0, 1, QStringLiteral("1a2")));
    // "1a2" typed into the integer column keeps only its digits, so the cell holds "12".
    EXPECT_EQ(dados->valor(0, 1), QStringLiteral("12"));
    EXPECT_EQ(dados->linhas(), 2);
    ASSERT_TRUE(digitar(grade, 1, 0, QStringLiteral("Pao d'agua")));
    EXPECT_EQ(dados->valor(1, 0), QStringLiteral("Pao d'agua"));
    // The text column had no value in the last row when its editing began.
    EXPECT_EQ(dados->linhas(), 2);

    // A date is not typed: a double-click opens the picker.
    EXPECT_FALSE(digitar(grade, 0, 2, QStringLiteral("01")));
    // The scripted dialog returns this date to the next picker the window opens.
    dialogos.answer(QDate(2024, 4, 30));
    duploClique(grade, 0, 2);
    EXPECT_EQ(dados->valor(0, 2), QStringLiteral(" 30/04/2024"));

    janela->btSalvar->click();
    // Saving closes the window with result 1.
    EXPECT_EQ(janela->result(), 1);
    // Only non-empty cells are stored: row 1 has Qtde and the date but no product, and row 2 has
    // only its product.
    EXPECT_EQ(celulas(), (QStringList{QStringLiteral("1:%1=12").arg(qtde), QStringLiteral("1:%1=30/04/2024").arg(data),
                                      QStringLiteral("2:%1=Pao d'agua").arg(produto)}));
}

TEST_F(JanelaDados, LeavingTheGridDropsEmptyRowsAndSavingRenumbers)
{
    // Rows 2, 5 and 9 are not consecutive; the grid shows them as three rows in that order.
    celula(id, produto, ana, 2, QStringLiteral("a"));
    celula(id, qtde, ana, 5, QStringLiteral("7"));
    celula(id, produto, ana, 9, QStringLiteral("c"));
    auto janela = abrir();
    TGradeDados *dados = janela->grade();
    ASSERT_EQ(dados->linhas(), 3);
    // The middle row loses its only value.
    dados->setValor(1, 1, QString());
    // Focus has to enter the grid first, so that moving it to the button is a focus-out that drops
    // the emptied row.
    janela->GridPlanilha->setFocus();
    janela->btFechar->setFocus();
    ASSERT_EQ(dados->linhas(), 2);
    janela->btSalvar->click();
    // Saving numbers the rows again from 1, so the stored rows 2 and 9 become 1 and 2.
    EXPECT_EQ(celulas(), (QStringList{QStringLiteral("1:%1=a").arg(produto), QStringLiteral("2:%1=c").arg(produto)}));
}

TEST_F(JanelaDados, PrintsTheSheetOfTheCustomerAndCloses)
{
    auto semRelatorio = abrir();
    // Without a report callback the print button is disabled.
    EXPECT_FALSE(semRelatorio->btImprimir->isEnabled());

    QStringList pedidos;
    TformPlanilha::definirRelatorio([&](const QString &codigo, const QString &parametros) {
        pedidos << codigo + QLatin1Char('|') + parametros;
    });
    auto janela = abrir();
    janela->btImprimir->click();
    // The callback receives the report code and a parameter string with the sheet id and the
    // customer id.
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("163A|Impressão=0;Planilha/Campos_Adicionais=%1;Apenas_sacados=,%2;")
                                       .arg(id)
                                       .arg(ana)});
    janela->btFechar->click();
    // Closing gives result 2, and nothing is stored because nothing was edited or saved.
    EXPECT_EQ(janela->result(), 2);
    EXPECT_TRUE(celulas().isEmpty());
}

} // namespace
