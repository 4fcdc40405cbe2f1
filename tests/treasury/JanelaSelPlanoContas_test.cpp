/*
 * Drives the chart-of-accounts selector window against the fixture's database: it builds the
 * shared account cache, lists the default chart as an indented tree, searches by text, returns a
 * chosen account and looks up a description. The selector is one shared instance from
 * planoContasClass::seletorContas, so contaSelecionada and idPlanoContasAtual carry from one step
 * of a test to the next. Callbacks given to aoAbrir act on the window while selecionarConta has it
 * open, and each ends with the click or double-click that closes it.
 */
#include "SelPlanoContas.h"

#include "support/JanelasPlanoContasFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using JanelaSelPlanoContas = JanelasPlanoContasFixture;

// Finds a row by its column-0 text after trimming, because the grids indent each level with
// spaces: "    1.1 Vendas" matches "1.1 Vendas". It returns -1 when no row matches, and every row
// must hold an item in column 0.
int linhaDe(const QTableWidget *grade, const QString &texto)
{
    for (int i = 0; i < grade->rowCount(); ++i)
        if (grade->item(i, 0)->text().trimmed() == texto)
            return i;
    return -1;
}

} // namespace

TEST_F(JanelaSelPlanoContas, ArvoreDoPlanoPadraoMontaOCache)
{
    banco.exec(QStringLiteral("INSERT INTO PLANOCONTAS (ID_PLANOCONTA_PLC, ST_NOME_PLC) VALUES (2, 'Outro')"));
    conta(2, QStringLiteral("1"), QStringLiteral("Entradas"), 0);
    conta(2, QStringLiteral("1.1"), QStringLiteral("Vendas"), 3);
    conta(2, QStringLiteral("1.1.1"), QStringLiteral("Balcao"), 3);
    definirPlanoPadrao(2);
    // The cache is still empty here, so the first seletorContas call below is what fills it, and
    // only from chart 2.
    ASSERT_EQ(contasGlobal, nullptr);

    TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
    EXPECT_EQ(&seletor, FormSelPlanoContas);
    EXPECT_EQ(&planoContasClass::seletorContas(), &seletor);
    EXPECT_EQ(seletor.windowTitle(), QStringLiteral("Selecionar Plano de Contas"));
    ASSERT_NE(contasGlobal, nullptr);
    EXPECT_EQ(contasGlobal->size(), 3);
    // The tree indents four spaces per level below the first: "1" has none, "1.1" four and "1.1.1"
    // eight.
    EXPECT_EQ(coluna(seletor.GridTable),
              QStringList({"1 Entradas", "    1.1 Vendas", "        1.1.1 Balcao"}));
    EXPECT_EQ(coluna(seletor.GridTable, 1), QStringList({"0", "3", "3"}));
    EXPECT_EQ(coluna(seletor.GridTable, 2), QStringList({"001.000.000.000", "001.001.000.000", "001.001.001.000"}));
    EXPECT_TRUE(seletor.GridTable->isColumnHidden(1));
    EXPECT_TRUE(seletor.GridTable->isColumnHidden(2));
    // The row with 0 in hidden column 1 is bold; the rows with 3 are plain and take the highlight
    // background.
    EXPECT_TRUE(seletor.GridTable->item(0, 0)->font().bold());
    EXPECT_FALSE(seletor.GridTable->item(1, 0)->font().bold());
    EXPECT_EQ(seletor.GridTable->item(1, 0)->background().color(), QColor(255, 255, 198));
    EXPECT_EQ(seletor.GridTable->currentRow(), 0);
    EXPECT_EQ(seletor.idPlanoContasAtual, QStringLiteral("2"));
    EXPECT_FALSE(seletor.Timer->isActive());
    EXPECT_FALSE(seletor.btImprimir->isVisibleTo(&seletor));

    // Without a default chart nothing changes.
    definirPlanoPadrao(0);
    // The false result, with the three rows and plan "2" left intact, shows that loading stops
    // before it touches the grid.
    EXPECT_FALSE(seletor.carregarContas(-1));
    EXPECT_EQ(seletor.GridTable->rowCount(), 3);
    EXPECT_EQ(seletor.idPlanoContasAtual, QStringLiteral("2"));
}

TEST_F(JanelaSelPlanoContas, BuscaPorTexto)
{
    TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
    seletor.show();
    EXPECT_EQ(seletor.paginas->currentIndex(), 0);
    QTest::keyClicks(seletor.EdBusca, QStringLiteral("inss"));
    // The search waits for the timer, started by the first character.
    EXPECT_TRUE(seletor.Timer->isActive());
    EXPECT_EQ(seletor.Timer->interval(), 1000);
    EXPECT_EQ(seletor.GridBuscaTable->rowCount(), 0);
    // carregarContas runs the search at once instead of waiting for the timer, and it switches to
    // the search page.
    ASSERT_TRUE(seletor.carregarContas(-1));
    EXPECT_EQ(seletor.paginas->currentIndex(), 1);
    QStringList esperado;
    // The expected rows come straight from the table: chart 1, a description or code containing
    // INSS, in ordering-key order. Each row is indented four spaces per dot plus four, so "2.1.9",
    // with two dots, gets twelve spaces. Unlike the tree, a top-level code is indented here too.
    for (const QString &c : coluna(QStringLiteral("SELECT ST_CONTAS_CONT || ' ' || ST_DESCRICAO_CONT FROM CONTAS "
                                                  "WHERE ID_PLANOCONTA_PLC = 1 AND (UPPER(ST_DESCRICAO_CONT) LIKE '%INSS%' "
                                                  "OR ST_CONTAS_CONT LIKE '%INSS%') ORDER BY ST_ORDENACAO_CONT")))
        esperado << QString(4 * (c.section(QLatin1Char(' '), 0, 0).count(QLatin1Char('.')) + 1), QLatin1Char(' ')) + c;
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(coluna(seletor.GridBuscaTable), esperado);
    EXPECT_TRUE(esperado.contains(QStringLiteral("            2.1.9 INSS")));

    // A blank search text goes back to the tree.
    seletor.EdBusca->setText(QStringLiteral("  "));
    ASSERT_TRUE(seletor.carregarContas(-1));
    EXPECT_EQ(seletor.paginas->currentIndex(), 0);
    // Two spaces count as blank, so the whole default chart comes back to the tree.
    EXPECT_EQ(seletor.GridTable->rowCount(), 87);
    // Showing again starts on the tree with an empty search page.
    seletor.hide();
    seletor.paginas->setCurrentIndex(1);
    seletor.show();
    EXPECT_EQ(seletor.paginas->currentIndex(), 0);
    EXPECT_EQ(seletor.GridBuscaTable->rowCount(), 0);
}

TEST_F(JanelaSelPlanoContas, SelecionaUmItemNuncaUmTitulo)
{
    TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
    aoAbrir<TFormSelPlanoContas>([](TFormSelPlanoContas &janela) {
        // This is a title row: neither the button nor the double-click below closes the window on
        // it.
        janela.GridTable->setCurrentCell(linhaDe(janela.GridTable, QStringLiteral("2 Custeio")), 0);
        janela.btSelecionar->click();
        emit janela.GridTable->cellDoubleClicked(janela.GridTable->currentRow(), 0);
        EXPECT_TRUE(janela.isVisible());
        janela.GridTable->setCurrentCell(linhaDe(janela.GridTable, QStringLiteral("2.1.9 INSS")), 0);
        janela.btSelecionar->click();
    });
    // This is true only because the last click was on an account, which the window accepts before
    // hiding itself.
    ASSERT_TRUE(seletor.selecionarConta(-1));
    EXPECT_EQ(seletor.contaSelecionada, QStringLiteral("2.1.9"));
    EXPECT_EQ(seletor.descricaoSelecionada, QStringLiteral("INSS"));
    EXPECT_FALSE(seletor.isVisible());

    // Cancelling keeps the previous choice.
    aoAbrir<TFormSelPlanoContas>([](TFormSelPlanoContas &janela) {
        janela.GridTable->setCurrentCell(linhaDe(janela.GridTable, QStringLiteral("1.2.2 Juros")), 0);
        janela.btCancelar->click();
    });
    EXPECT_FALSE(seletor.selecionarConta(-1));
    EXPECT_EQ(seletor.contaSelecionada, QStringLiteral("2.1.9"));

    // From the search page, by a double-click; the search text is emptied.
    aoAbrir<TFormSelPlanoContas>([](TFormSelPlanoContas &janela) {
        janela.EdBusca->setText(QStringLiteral("juros"));
        janela.carregarContas(-1);
        const int linha = linhaDe(janela.GridBuscaTable, QStringLiteral("1.2.2 Juros"));
        janela.GridBuscaTable->setCurrentCell(linha, 0);
        emit janela.GridBuscaTable->cellDoubleClicked(linha, 0);
    });
    ASSERT_TRUE(seletor.selecionarConta(-1));
    EXPECT_EQ(seletor.contaSelecionada, QStringLiteral("1.2.2"));
    EXPECT_EQ(seletor.descricaoSelecionada, QStringLiteral("Juros"));
    EXPECT_TRUE(seletor.EdBusca->text().isEmpty());
}

TEST_F(JanelaSelPlanoContas, ContaQueComecaPorZeroVoltaInteira)
{
    conta(1, QStringLiteral("0"), QStringLiteral("Abertura"), 0);
    conta(1, QStringLiteral("0.1"), QStringLiteral("Saldo inicial"), 3);
    // The cache is renewed so that the window sees the two accounts just inserted.
    planoContasClass::renovarContasGlobal(nullptr, 1);
    TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
    aoAbrir<TFormSelPlanoContas>([](TFormSelPlanoContas &janela) {
        janela.GridTable->setCurrentCell(linhaDe(janela.GridTable, QStringLiteral("0.1 Saldo inicial")), 0);
        janela.btSelecionar->click();
    });
    ASSERT_TRUE(seletor.selecionarConta(-1));
    EXPECT_EQ(seletor.contaSelecionada, QStringLiteral("0.1"));
    EXPECT_EQ(seletor.descricaoSelecionada, QStringLiteral("Saldo inicial"));
}

TEST_F(JanelaSelPlanoContas, DescricaoDeUmaConta)
{
    TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
    seletor.idPlanoContasAtual.clear();
    EXPECT_EQ(seletor.descricaoConta(QStringLiteral("2.1.9")), QStringLiteral("INSS"));
    // An empty plan id is filled from the default chart before the lookup, without showing the
    // window.
    EXPECT_EQ(seletor.idPlanoContasAtual, QStringLiteral("1"));
    EXPECT_EQ(seletor.descricaoConta(QStringLiteral("9.9.9")), QString());
    // A code carrying quotes and an OR clause finds nothing, so the text is matched as one whole
    // code.
    EXPECT_EQ(seletor.descricaoConta(QStringLiteral("2.1.9' OR '1'='1")), QString());
    EXPECT_FALSE(seletor.isVisible());
}
