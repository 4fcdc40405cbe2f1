#include "GradeZebrada.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget *GradeZebrada::criar(QWidget *pai, const QStringList &titulos, std::initializer_list<int> ocultas)
{
    auto *grade = new QTableWidget(0, int(titulos.size()), pai);
    grade->setHorizontalHeaderLabels(titulos);
    for (int c : ocultas)
        grade->setColumnHidden(c, true);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

int GradeZebrada::adicionarLinha(QTableWidget *grade, const QStringList &valores)
{
    const int linha = grade->rowCount();
    grade->insertRow(linha);
    for (int c = 0; c < valores.size(); ++c) {
        auto *item = new QTableWidgetItem(valores.at(c));
        if (linha % 2 == 1)
            item->setBackground(QColor(255, 255, 198));
        grade->setItem(linha, c, item);
    }
    return linha;
}

void GradeZebrada::negrito(QTableWidget *grade, int linha, int coluna)
{
    if (QTableWidgetItem *item = grade->item(linha, coluna)) {
        QFont fonte = item->font();
        fonte.setBold(true);
        item->setFont(fonte);
    }
}

QString GradeZebrada::celula(const QTableWidget *grade, int linha, int coluna)
{
    const QTableWidgetItem *item = linha >= 0 ? grade->item(linha, coluna) : nullptr;
    return item ? item->text() : QString();
}
