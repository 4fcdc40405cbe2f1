/*
 * Binds a QTableView to a TGradeDados. ligar() sets the model and copies each column's visibility
 * and width, and copies them again on every colunasRedefinidas. aoEntrar() and aoSair() watch the
 * application's focus changes for the moment the focus crosses the grid's edge.
 */
#include "GradeVisao.h"

#include "GradeDados.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

namespace {

void aplicar(QTableView *visao, TGradeDados *grade)
{
    for (int c = 0; c < grade->colunas(); ++c) {
        const TGradeDados::Coluna &col = grade->coluna(c);
        visao->setColumnHidden(c, !col.visivel);
        if (col.visivel && col.largura > 0)
            visao->setColumnWidth(c, col.largura);
    }
}

bool naGrade(QTableView *visao, QWidget *w)
{
    // The view's children, such as open cell editors, count as inside the grid.
    return w && (w == visao || visao->isAncestorOf(w));
}

void aoMudarFoco(QTableView *visao, bool entrando, std::function<void()> acao)
{
    QObject::connect(qApp, &QApplication::focusChanged, visao, [visao, entrando, acao](QWidget *antes, QWidget *agora) {
        // Only a crossing counts: moving the focus between the view and its own editor fires
        // nothing. The connection's context is the view, so it ends with the view.
        if (naGrade(visao, antes) != naGrade(visao, agora) && naGrade(visao, agora) == entrando)
            acao();
    });
}

} // namespace

void GradeVisao::ligar(QTableView *visao, TGradeDados *grade)
{
    visao->setShowGrid(false);
    visao->setSortingEnabled(false);
    visao->horizontalHeader()->setSectionsMovable(false);
    visao->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::SelectedClicked);
    visao->setModel(grade);
    aplicar(visao, grade);
    QObject::connect(grade, &TGradeDados::colunasRedefinidas, visao, [visao, grade] { aplicar(visao, grade); });
}

void GradeVisao::aoEntrar(QTableView *visao, std::function<void()> acao)
{
    aoMudarFoco(visao, true, std::move(acao));
}

void GradeVisao::aoSair(QTableView *visao, std::function<void()> acao)
{
    aoMudarFoco(visao, false, std::move(acao));
}
