#pragma once

// The business days of the companies of the open database, for statements and
// listings that call a charge late: each company's local holidays (ST_FERIADOS_EMP)
// on top of the national ones.

#include "CalendarioBancario.h"

#include <QDate>
#include <QString>
#include <memory>

namespace CalendarioDaEmpresa {

// The calendar of one company; the national holidays alone when it has no row.
std::shared_ptr<const CalendarioBancario> daEmpresa(int idEmpresa);

// The SQL condition "the charge is late on referencia" (due before the first due
// date still on time there), each company by its own calendar. The columns are
// the due date's and the company's of the statement.
QString sqlEmAtraso(const QDate &referencia,
                    const QString &colunaVencimento = QStringLiteral("RECEBIMENTO.DT_VENCIMENTO_RECB"),
                    const QString &colunaEmpresa = QStringLiteral("RECEBIMENTO.ID_EMPRESA_EMP"));

// Days late on referencia of a charge due on vencimento: 0 while it is on time
// (the calendar's), else counted from the due date itself.
int diasEmAtraso(const CalendarioBancario &calendario, const QDate &vencimento, const QDate &referencia);

} // namespace CalendarioDaEmpresa
