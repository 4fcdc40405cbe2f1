#pragma once

// A table view over an unbound grid (TGradeDados): the grid's column widths and
// visibility, and the moments the focus enters or leaves the grid (its cell
// editors count as the grid).

#include <functional>

class QTableView;
class TGradeDados;

namespace GradeVisao {

// Shows the grid as the data windows do (no grid lines, no sorting or moving of
// columns, editing started by typing or a click on the current cell) and applies
// widths and hidden columns now and whenever the grid's columns change.
void ligar(QTableView *visao, TGradeDados *grade);
void aoEntrar(QTableView *visao, std::function<void()> acao);
void aoSair(QTableView *visao, std::function<void()> acao);

} // namespace GradeVisao
