#pragma once

// Marks of the charges list without widgets: counting and pruning the marks and
// the range markings.

#include "CobrancaClass.h"

#include <QDate>
#include <QList>
#include <QString>

class ModeloCobrancas;

namespace MarcacaoCobrancas {

// The marked rows that have a record, in row order.
QList<int> linhas(const ModeloCobrancas &modelo, const QList<_TDado> &dados);
// The records of the marked rows, in row order.
QList<_TDado> marcadas(const ModeloCobrancas &modelo, const QList<_TDado> &dados);

// The number of marked rows, and their earliest and latest due dates (null when
// nothing is marked).
int contar(const ModeloCobrancas &modelo, QDate *inicio = nullptr, QDate *fim = nullptr);

// Unmarks every marked row whose charge is not open (status 0): settled ones
// count in *liquidadas, the others in *falhas.
void desmarcarLiquidadasCanceladas(ModeloCobrancas &modelo, const QList<_TDado> &dados, int *liquidadas,
                                   int *falhas);

// Range markings: every row is unmarked first, then those inside the range (both
// ends included) are marked. Invalid ranges change nothing (answer false).
bool marcarPorVencimento(ModeloCobrancas &modelo, const QDate &inicio, const QDate &fim);
// Settled rows (status 1, state image 0: not those sent to the bank) by the date
// of their "Rec. / Canc." column.
bool marcarPorLiquidacao(ModeloCobrancas &modelo, const QList<_TDado> &dados, const QDate &inicio,
                         const QDate &fim);
// By the code in the row caption; both answers must be whole numbers.
bool marcarPorCodigo(ModeloCobrancas &modelo, const QString &primeiro, const QString &ultimo);

} // namespace MarcacaoCobrancas
