#pragma once

// What the treasury statements share: the treasury's balance and trial balance
// read with the session's user, and the months of the monthly statements summed
// into the account tree.

#include "Currency.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class TArvorePlc;
class TDadosSeguranca;
class TGenericoGlobalInfo;
class TTesourariaClass;
class TcustomDados;

namespace Demonstrativo {

TDadosSeguranca *usuario(TGenericoGlobalInfo *sessao);

// The settled balance of the account (-1 for all open accounts) at the end of the
// day; a refused or failed query reads as 0, and the report is still produced.
Currency saldoEm(TGenericoGlobalInfo *sessao, int conta, const QDate &dia);

// Runs the trial balance of the period on t with the extra parameters; false when
// it failed (no rows).
bool balancete(TTesourariaClass &t, TGenericoGlobalInfo *sessao, const QDate &inicio, const QDate &fim,
               const QList<QPair<QString, QString>> &extras = {});

// The line text of a trial-balance row in the monthly statements: with detalhado
// an "Outros" account takes its complement, any other the complement appended.
QString textoDetalhado(TcustomDados &d, bool detalhado);

// Sums the trial balance of each month (from its first to its last day) into the
// tree as months 1, 2, ... and sorts the tree by ordering key.
void carregarMeses(TArvorePlc &arvore, TGenericoGlobalInfo *sessao, const QList<QDate> &meses, bool detalhado);

} // namespace Demonstrativo
