#pragma once

// The marked rows of the main window's charges list, for the operations that act
// on them. Kept in one place so that the list's marking is read the same way by
// every operation.

#include <QDate>
#include <QList>

class TFormPrincipal;

namespace CobrancasMarcadas {

// The rows whose check box is set, in list order.
QList<int> linhas(const TFormPrincipal &principal);

// Sets or clears one row's check box.
void marcar(TFormPrincipal &principal, int linha, bool marcada);

// The number of marked rows; inicio and fim (when given) receive the earliest and
// latest due date among them (null dates when nothing is marked).
int contar(const TFormPrincipal &principal, QDate *inicio = nullptr, QDate *fim = nullptr);

// Unmarks every marked row that is not open (status 0): liquidadas counts the
// settled ones, falhas every other status.
void desmarcarLiquidadasCanceladas(TFormPrincipal &principal, int &liquidadas, int &falhas);

} // namespace CobrancasMarcadas
