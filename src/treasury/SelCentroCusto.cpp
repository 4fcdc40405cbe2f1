/*
 * Lists the cost centres of one kind in a multi-select grid, the kind being the active tab's index
 * sent as FL_TIPO_CC. Showing the dialog or switching tab reloads the grid; Selecionar or a
 * double-click accepts, after which the caller reads selecionados. carregarCentrosCusto runs the
 * same query into a drop-down list and leaves the grid alone.
 */
#include "SelCentroCusto.h"

#include "CentroCustoClass.h"
#include "GradeZebrada.h"
#include "PlanilhaClass.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

TFormSelCentroCusto *FormSelCentroCusto = nullptr;

namespace {

// Grid columns as carregarLista fills them; ColId is where each row's id is written.
enum Coluna { ColCentro = 0, ColOrdenacao = 1, ColId = 2 };

} // namespace

// Without a user given, the queries run as usuarioGlobal.
TFormSelCentroCusto::TFormSelCentroCusto(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Selecionar Centro de Custo"));
    paginas = new QTabWidget(this);
    paginas->addTab(new QWidget(paginas), QStringLiteral("Departamento"));
    paginas->addTab(new QWidget(paginas), QStringLiteral("Projeto/Produto"));
    // The tabs act only as a kind switch over the one grid below, so the widget is capped at its
    // tab bar's height.
    paginas->setMaximumHeight(paginas->tabBar()->sizeHint().height());
    CxGridCCTableView1 = GradeZebrada::criar(this,
                                             {QStringLiteral("Centro de Custo"), QStringLiteral("Ordenação"),
                                              QStringLiteral("% Padrão"), QStringLiteral("Id")},
                                             {1, 2, 3});
    CxGridCCTableView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Not auto-default, so Enter never triggers Fechar when it has focus.
    btFechar->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btSelecionar);
    botoes->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paginas);
    layout->addWidget(CxGridCCTableView1, 1);
    layout->addLayout(botoes);
    resize(420, 420);

    connect(paginas, &QTabWidget::currentChanged, this, &TFormSelCentroCusto::carregarLista);
    connect(btSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(CxGridCCTableView1, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSelCentroCusto::showEvent(QShowEvent *event)
{
    // With one page hidden the other one is the kind listed.
    if (!paginas->isTabVisible(paginas->currentIndex()))
        paginas->setCurrentIndex(1 - paginas->currentIndex());
    carregarLista();
    QDialog::showEvent(event);
}

void TFormSelCentroCusto::carregarLista()
{
    TCentroCustoClass centros;
    TKxParams p = centros.listarCentrosCustoGp(m_usuario);
    p.SetParam(QStringLiteral("FL_TIPO_CC"), QString::number(paginas->currentIndex()));
    // On a failed query the grid is still cleared and stays empty.
    const bool ok = !ResultadoJanela::falhou(centros.listarCentrosCusto(p));
    CxGridCCTableView1->setRowCount(0);
    for (; ok && !centros.Eof(); centros.Next())
        GradeZebrada::adicionarLinha(CxGridCCTableView1,
                                     {centros.AsString(QStringLiteral("ST_NOME_CC")) + QLatin1Char(' ')
                                          + centros.AsString(QStringLiteral("ST_DESCRICAO_CC")),
                                      centros.AsString(QStringLiteral("ST_ORDENACAO_CC")),
                                      centros.AsString(QStringLiteral("ID_CENTRO_CUSTO_CC")), QString()});
    // Makes the first row current so a row is ready to act on at once.
    if (CxGridCCTableView1->rowCount() > 0)
        CxGridCCTableView1->setCurrentCell(0, ColCentro);
}

QStringList TFormSelCentroCusto::selecionados() const
{
    QList<int> linhas;
    for (const QModelIndex &i : CxGridCCTableView1->selectionModel()->selectedRows())
        linhas << i.row();
    // selectedRows comes in selection order; sorting puts the lines in grid order, top to bottom.
    std::sort(linhas.begin(), linhas.end());
    QStringList lista;
    for (int linha : linhas)
        lista << QStringLiteral("ID_DESCRICAO_MOV=") + GradeZebrada::celula(CxGridCCTableView1, linha, ColCentro)
                     + QStringLiteral(";ID_CENTROCUSTO_MOV=") + GradeZebrada::celula(CxGridCCTableView1, linha, ColId);
    return lista;
}

void TFormSelCentroCusto::carregarCentrosCusto(QComboBox *lista, int tipo)
{
    lista->clear();
    TCentroCustoClass centros;
    TKxParams p = centros.listarCentrosCustoGp(m_usuario);
    p.SetParam(QStringLiteral("FL_TIPO_CC"), QString::number(tipo));
    // On a failed query the list stays cleared.
    if (ResultadoJanela::falhou(centros.listarCentrosCusto(p)))
        return;
    QString padrao;
    for (; !centros.Eof(); centros.Next()) {
        const QString texto = centros.AsString(QStringLiteral("ST_NOME_CC")) + QLatin1Char(' ')
                              + centros.AsString(QStringLiteral("ST_DESCRICAO_CC"));
        lista->addItem(texto, centros.AsString(QStringLiteral("ID_CENTRO_CUSTO_CC")));
        // Of several default centres the last one read wins, and findText picks the first item
        // with that text; -1 leaves nothing selected.
        if (centros.AsInteger(QStringLiteral("FL_PADRAO_CC")) == 1)
            padrao = texto;
    }
    lista->setCurrentIndex(padrao.isEmpty() ? -1 : lista->findText(padrao, Qt::MatchExactly));
}
