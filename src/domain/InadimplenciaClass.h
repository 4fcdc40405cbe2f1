#pragma once

// The customers in default at a date: for each, the number of its open charges due
// before the date and what it owes at the date (amounts plus fine, interest,
// monetary correction and fees, as the late-payment computation gives them).

#include "Currency.h"

#include <QDate>
#include <QList>
#include <QString>

class TDadosSeguranca;

struct LinhaInadimplente
{
    QString idSacado;
    QString rotulo; // identifier (or id) "/" name
    int cobrancas = 0;
    Currency saldo;
};

namespace Inadimplencia {

// The listing's rows grouped by consecutive customer, in the listing's order
// (ordem as the customer listing takes it). A refused or failing listing answers
// its message in *erro and no rows.
QList<LinhaInadimplente> listar(TDadosSeguranca *usuario, const QString &idEmpresa, const QString &idSacado,
                                int ordem, const QDate &posicao, QString *erro);

// The statement listar runs for those arguments.
QString sqlListar(TDadosSeguranca *usuario, const QString &idEmpresa, const QString &idSacado, int ordem,
                  const QDate &posicao);

} // namespace Inadimplencia
