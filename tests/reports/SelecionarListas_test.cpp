/*
 * Exercises two checkable-list windows over the fixture database: the spreadsheet and
 * additional-field picker, and the product/service picker. Each test seeds rows with SQL, loads a
 * window from a comma-separated id string, reads the tree back as "[x] name=id" lines through
 * itens, and checks the id string that selecionar writes or that reject leaves untouched. The
 * spreadsheet picker is loaded twice in a row, first with spreadsheets and then with columns, to
 * show it switches title and contents while keeping the earlier result.
 */
#include "ScriptedDialogs.h"
#include "SelecionarPlanilha.h"
#include "SelecionarProdServ.h"
#include "support/RelatorioFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTreeWidget>

namespace {

class SelecionarListas : public RelatorioFixture
{
protected:
    // Reads only top-level rows, as check mark, column 0, '=' and column 1; a checked
    // "Dependentes" row with id 5 becomes "[x] Dependentes=5".
    static QStringList itens(const TListaMarcavel &janela)
    {
        QStringList linhas;
        for (int i = 0; i < janela.lista()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = janela.lista()->topLevelItem(i);
            linhas << (item->checkState(0) == Qt::Checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] "))
                          + item->text(0) + QLatin1Char('=') + item->text(1);
        }
        return linhas;
    }
    // Inserts a text column with id 0 and returns the id read back through ultimoId rather than
    // assuming one.
    int coluna(int planilha, const QString &nome)
    {
        banco.exec(QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_COLUNA_PLC, ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) "
                                  "VALUES (0, %1, '%2', 'Texto')").arg(planilha).arg(nome));
        return ultimoId(QStringLiteral("PLANILHA_COLUNAS"), QStringLiteral("ID_COLUNA_PLC"));
    }
};

} // namespace

TEST_F(SelecionarListas, PlanilhasEColunasDosCamposAdicionais)
{
    // Spreadsheet 1 is renamed, yet the list below still expects it as "Campos Adicionais=1", not
    // under its stored name.
    banco.exec(QStringLiteral("UPDATE PLANILHA SET ST_NOME_PLAN=' Sacado ' WHERE ID_PLANILHA_PLAN=1"));
    banco.exec(QStringLiteral("INSERT INTO PLANILHA (ID_PLANILHA_PLAN, ST_NOME_PLAN, ST_TABELA_PLAN) VALUES (0, 'Dependentes', 'sacado')"));
    const int dependentes = ultimoId(QStringLiteral("PLANILHA"), QStringLiteral("ID_PLANILHA_PLAN"));
    const int placa = coluna(1, QStringLiteral("Placa"));
    const int cor = coluna(1, QStringLiteral("Cor"));
    coluna(dependentes, QStringLiteral("Nome"));

    TFormSelecionarPlanilha janela;
    // The preselection names 99, which has no row: only Dependentes comes up checked, and
    // selecionar writes back just its id.
    janela.carregarPlanilhas(QStringLiteral("%1,99").arg(dependentes));
    EXPECT_EQ(janela.findChild<QGroupBox *>()->title(), QStringLiteral("Planilhas"));
    const QStringList planilhas = itens(janela);
    EXPECT_TRUE(planilhas.contains(QStringLiteral("[ ] Campos Adicionais=1"))) << planilhas.join(' ').toStdString();
    EXPECT_TRUE(planilhas.contains(QStringLiteral("[x] Dependentes=%1").arg(dependentes)));
    // the id no longer listed is dropped
    janela.selecionar();
    EXPECT_EQ(janela.planilhasSelecionadas, QString::number(dependentes));
    EXPECT_EQ(janela.result(), QDialog::Accepted);

    // Only Placa and Cor are listed, not the Nome column of Dependentes; with Cor preselected,
    // marcarTodos checks the remaining Placa too, giving two ids.
    janela.carregarCampos(QStringLiteral("%1").arg(cor));
    EXPECT_EQ(janela.findChild<QGroupBox *>()->title(), QStringLiteral("Campos Adicionais"));
    EXPECT_EQ(janela.lista()->topLevelItemCount(), 2);
    janela.marcarTodos()->click();
    janela.selecionar();
    EXPECT_EQ(janela.camposSelecionados.split(',').size(), 2);
    EXPECT_TRUE(janela.camposSelecionados.split(',').contains(QString::number(placa)));
    EXPECT_EQ(janela.planilhasSelecionadas, QString::number(dependentes)); // kept
}

TEST_F(SelecionarListas, ProdutosMarcadosECancelar)
{
    // Three products with flags 0, 1 and 2; only the first two are listed, ordered by description,
    // so Condomínio comes before Mensalidade.
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, FL_SERVICO_PRD) VALUES (1, 'Mensalidade', 0)"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, FL_SERVICO_PRD) VALUES (2, 'Condomínio', 1)"));
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, FL_SERVICO_PRD) VALUES (3, 'Reservado', 2)"));
    TUsuario usuario;
    TFormSelecionarProdServ janela(&usuario);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Selecionar Produtos/Serviços"));
    janela.idsSelecionados = QStringLiteral("2");
    janela.carregar();
    EXPECT_EQ(itens(janela), QStringList({"[x] Condomínio=2", "[ ] Mensalidade=1"}));

    // Everything is checked but the window is rejected, so idsSelecionados keeps the loaded "2".
    janela.marcarTodos()->click();
    janela.reject();
    EXPECT_EQ(janela.idsSelecionados, QStringLiteral("2"));

    janela.marcarTodos()->click(); // unchecks all
    // With nothing checked, selecionar writes an empty string.
    janela.selecionar();
    EXPECT_EQ(janela.idsSelecionados, QString());
}
