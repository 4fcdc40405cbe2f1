#pragma once

// The read-only lists of the treasury registers: whole rows selected, odd rows
// light yellow, some columns kept hidden for the window's own use.

#include <QStringList>
#include <initializer_list>

class QTableWidget;
class QWidget;

namespace GradeZebrada {

QTableWidget *criar(QWidget *pai, const QStringList &titulos, std::initializer_list<int> ocultas);
// Appends a row of those texts; answers its index.
int adicionarLinha(QTableWidget *grade, const QStringList &valores);
void negrito(QTableWidget *grade, int linha, int coluna);
// The text of a cell; "" outside the grid.
QString celula(const QTableWidget *grade, int linha, int coluna);

} // namespace GradeZebrada
