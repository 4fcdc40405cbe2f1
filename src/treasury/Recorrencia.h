#pragma once

// The occurrences of a recurring entry: a template row whose day of the due date
// repeats every 1, 2, 3, 6 or 12 months from the month of its start, up to its end
// (or 24 months past the first date when it has none). A stored occurrence stands
// for the computed one of its month and keeps it from being counted twice.

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

namespace Recorrencia {

struct Modelo
{
    int id = 0;
    int periodicidade = 0;
    QDate vencimento; // only its day is used
    QDate inicio;
    QDate fim;        // invalid: no end
};

// Months between occurrences of a period code; 0 for an unknown code.
int mesesDoPeriodo(int codigo);

// That day in the month of mes, or the month's last day when it has no such day.
QDate diaNoMes(int dia, const QDate &mes);

// The key a stored occurrence leaves: template id + ":" + MM/yyyy.
QString chave(int idModelo, const QDate &data);

// The occurrence dates within [de, ate] (de invalid: no lower bound) that no key
// in suprimidas stands for, in order.
QList<QDate> ocorrencias(const Modelo &modelo, const QDate &de, const QDate &ate,
                         const QSet<QString> &suprimidas);

} // namespace Recorrencia
