/*
 * Joins CalendarioBancario to the EMPRESA rows. Each company's ST_FERIADOS_EMP text yields a
 * calendar through CalendarioBancario::compartilhado, so companies with the same list share one
 * calendar. sqlEmAtraso turns each company's first on-time due date into a per-company bound in
 * SQL. diasEmAtraso counts the days late of a single charge against a given calendar.
 */
#include "CalendarioDaEmpresa.h"

#include "KxUteisConversoes.h"
#include "SqlTexto.h"
#include "customDados.h"

#include <QMap>
#include <QStringList>

namespace CalendarioDaEmpresa {

std::shared_ptr<const CalendarioBancario> daEmpresa(int idEmpresa)
{
    TcustomDados dados;
    dados.OpenSql(QStringLiteral("SELECT ST_FERIADOS_EMP FROM EMPRESA WHERE ID_EMPRESA_EMP=") + QString::number(idEmpresa));
    // A missing company reads as an empty list, which gives the national holidays alone.
    return CalendarioBancario::compartilhado(dados.Eof() ? QString() : dados.AsStringAt(0));
}

QString sqlEmAtraso(const QDate &referencia, const QString &colunaVencimento, const QString &colunaEmpresa)
{
    const auto antes = [&](const QDate &limite) {
        return colunaVencimento + QStringLiteral(" < ") + SqlTexto::literal(KxUteis::SqlDate(limite));
    };
    // The companies by the first due date still on time for each.
    QMap<QDate, QStringList> porLimite;
    TcustomDados dados;
    // The QMap keeps the bounds in date order, and companies whose calendars give the same bound
    // share one IN list.
    for (dados.OpenSql(QStringLiteral("SELECT ID_EMPRESA_EMP, ST_FERIADOS_EMP FROM EMPRESA")); !dados.Eof(); dados.Next())
        porLimite[CalendarioBancario::compartilhado(dados.AsStringAt(1))->primeiroVencimentoEmDia(referencia)]
            << QString::number(dados.AsIntegerAt(0));
    const QDate nacional = CalendarioBancario::compartilhado(QString())->primeiroVencimentoEmDia(referencia);
    // One calendar for all: one bound.
    if (porLimite.isEmpty() || (porLimite.size() == 1 && porLimite.firstKey() == nacional))
        return QStringLiteral("(") + antes(nacional) + QStringLiteral(")");
    QStringList todas;
    QStringList condicoes;
    for (auto it = porLimite.constBegin(); it != porLimite.constEnd(); ++it) {
        // Suppose referencia is a Monday. A company on national holidays gets the bound Saturday,
        // the day after Friday. A company with a local holiday on that Friday gets the bound
        // Friday, since its last business day was Thursday. Each gets its own "IN (...) AND
        // vencimento < bound" clause.
        condicoes << QStringLiteral("(") + colunaEmpresa + QStringLiteral(" IN (") + it->join(QLatin1Char(','))
                         + QStringLiteral(") AND ") + antes(it.key()) + QStringLiteral(")");
        todas += *it;
    }
    // A charge of no listed company keeps the national calendar.
    condicoes << QStringLiteral("((") + colunaEmpresa + QStringLiteral(" IS NULL OR ") + colunaEmpresa
                     + QStringLiteral(" NOT IN (") + todas.join(QLatin1Char(',')) + QStringLiteral(")) AND ")
                     + antes(nacional) + QStringLiteral(")");
    return QStringLiteral("(") + condicoes.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

int diasEmAtraso(const CalendarioBancario &calendario, const QDate &vencimento, const QDate &referencia)
{
    if (!calendario.emAtraso(vencimento, referencia))
        return 0;
    // Days are counted from the due date itself, not from the end of the grace period. A charge
    // due on a Saturday is on time through Monday; on Tuesday it counts 3 days late.
    return int(vencimento.daysTo(referencia));
}

} // namespace CalendarioDaEmpresa
