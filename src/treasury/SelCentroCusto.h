#pragma once

// The cost-centre picker "Selecionar Centro de Custo": several centres of one kind
// at a time for an apportionment; also fills other windows' cost-centre lists.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TDadosSeguranca;

class TFormSelCentroCusto : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSelCentroCusto(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // Lists the centres of the active page's kind.
    void carregarLista();
    // One "ID_DESCRICAO_MOV=<row text>;ID_CENTROCUSTO_MOV=<id>" line per selected
    // row, in the grid's order.
    QStringList selecionados() const;
    // Fills a drop-down list with the centres of a kind (each item's data its id)
    // and selects the kind's default centre, none when it has none.
    void carregarCentrosCusto(QComboBox *lista, int tipo);

    // Pages: 0 "Departamento", 1 "Projeto/Produto"; a caller may hide one.
    QTabWidget *paginas;
    QTableWidget *CxGridCCTableView1;
    QPushButton *btSelecionar, *btFechar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDadosSeguranca *m_usuario;
};

// The picker a caller keeps allocated.
extern TFormSelCentroCusto *FormSelCentroCusto;
