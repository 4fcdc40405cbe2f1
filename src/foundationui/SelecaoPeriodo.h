#pragma once

#include "Dialogs.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The rules of the period dialog, apart from its window.
namespace SelecaoPeriodo {

// The choices of the period page, in the order of its radio group.
enum class Forma { Mes = 0, Ano = 1, Periodo = 2 };

// From the first day of the month to the last moment of its last day.
Dialogs::Period doMes(int mes, int ano);
// From 1 January to the last moment of 31 December.
Dialogs::Period doAno(int ano);

// The "Início" field read as a date. A blank field is first filled with the current
// month's first day; an unreadable one gives that day and is cleared.
QDateTime lerInicio(QString &campo);
// The "Final" field read as a date. A blank field is first filled with the current
// month's last day; an unreadable one gives that day and is cleared.
QDateTime lerFim(QString &campo);

// "<<" (delta -1) and ">>" (+1) of the month box, across the turn of the year.
void passoMes(int &mes, int &ano, int delta);

// «mm/yy» and «dd/mm/yy», the forms the dialog's date fields show.
QString mesAno(const QDate &data);
QString dataCurta(const QDate &data);

} // namespace SelecaoPeriodo
