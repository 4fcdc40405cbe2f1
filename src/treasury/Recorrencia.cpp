/*
 * Expands a recurring template into due dates: mesesDoPeriodo gives the step, diaNoMes clamps the
 * due day to each month, and chave builds the key by which a stored occurrence hides its month's
 * computed date.
 */
#include "Recorrencia.h"

namespace Recorrencia {

int mesesDoPeriodo(int codigo)
{
    switch (codigo) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 6;
    case 5: return 12;
    default: return 0;
    }
}

QDate diaNoMes(int dia, const QDate &mes)
{
    const QDate primeiro(mes.year(), mes.month(), 1);
    // Day 31 in February 2023 gives 28 February; day 0 gives the 1st.
    return QDate(mes.year(), mes.month(), qBound(1, dia, primeiro.daysInMonth()));
}

QString chave(int idModelo, const QDate &data)
{
    return QString::number(idModelo) + QLatin1Char(':') + data.toString(QStringLiteral("MM/yyyy"));
}

QList<QDate> ocorrencias(const Modelo &modelo, const QDate &de, const QDate &ate,
                         const QSet<QString> &suprimidas)
{
    QList<QDate> datas;
    const int meses = mesesDoPeriodo(modelo.periodicidade);
    if (meses == 0 || !modelo.vencimento.isValid() || !modelo.inicio.isValid() || !ate.isValid())
        return datas;

    // The first date can fall before inicio, as with day 5 in a month starting on the 20th; the
    // loop then skips it.
    const QDate primeira = diaNoMes(modelo.vencimento.day(), modelo.inicio);
    const QDate fim = modelo.fim.isValid() ? modelo.fim : primeira.addMonths(24);

    // Each step starts from the previous candidate, so a day clipped once stays clipped.
    for (QDate d = primeira; d <= ate && d <= fim; d = d.addMonths(meses)) {
        if ((de.isValid() && d < de) || d < modelo.inicio)
            continue;
        if (!suprimidas.contains(chave(modelo.id, d)))
            datas << d;
    }
    return datas;
}

} // namespace Recorrencia
