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
class TGalhoArvorePlc;
class TDadosSeguranca;
class TGenericoGlobalInfo;
class TTesourariaClass;
class TcustomDados;

namespace Demonstrativo {

TDadosSeguranca *usuario(TGenericoGlobalInfo *sessao);

// The balance of the account (-1 for all open accounts) at the end of the day,
// settled only (status "1") or with the open entries too ("0"); a refused or
// failed query reads as 0, and the report is still produced.
Currency saldoEm(TGenericoGlobalInfo *sessao, int conta, const QDate &dia,
                 const QString &status = QStringLiteral("1"));

// What came into and what left one account by transfers between the company's
// accounts in the period, as its balance counts them. None for all accounts (-1),
// where they cancel out; a refused or failed query reads as none.
struct Transferencias
{
    Currency recebidas, enviadas;
};
Transferencias transferencias(TGenericoGlobalInfo *sessao, int conta, const QDate &inicio, const QDate &fim);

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

// "; Detalhado", "; Agrupado pelo nivel " n and "; Com subTotal", as they apply.
QString sufixoSubtitulo(bool detalhado, int nivel, int subTotal);

// The number before the first "." of the code.
int grupoDe(const QString &conta);
int pontos(const QString &conta);
// The groups of the top-level accounts of the tree, ascending.
QList<int> grupos(const TArvorePlc &arvore);

// Whether the node shows when the statement groups at that level (0 for none):
// grouping at level 2 keeps the accounts of levels 1 and 2, at level 3 those of
// levels 1 to 3.
bool visivelNoNivel(const TArvorePlc &arvore, const TGalhoArvorePlc &g, int nivel);

} // namespace Demonstrativo
