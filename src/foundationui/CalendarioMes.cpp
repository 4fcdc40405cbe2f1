/*
 * Does the date arithmetic of a month calendar. The setters change one part of m_data through
 * comDia, which lowers the day to the last day of the target month. The cell methods convert
 * between a day number and a (column, row) of the 7 x 7 grid through the single offset
 * deslocamento(), which comes from the weekday of the month's first day and the weekday of the
 * first column.
 */
#include "CalendarioMes.h"

#include "Clock.h"

#include <algorithm>

namespace {

QDate comDia(int ano, int mes, int dia)
{
    const QDate primeiro(ano, mes, 1);
    // Example: comDia(2023, 2, 31) gives 28 February 2023.
    return QDate(ano, mes, std::min(dia, primeiro.daysInMonth()));
}

} // namespace

CalendarioMes::CalendarioMes(const QDate &data, TDayOfWeekName inicio)
    : m_data(data.isValid() ? data : Clock::today()), m_inicio(inicio)
{
}

bool CalendarioMes::definirDia(int dia)
{
    if (dia < 1 || dia > m_data.daysInMonth() || dia == m_data.day())
        return false;
    m_data = QDate(m_data.year(), m_data.month(), dia);
    return true;
}

bool CalendarioMes::definirMes(int mes)
{
    if (mes < 1 || mes > 12 || mes == m_data.month())
        return false;
    m_data = comDia(m_data.year(), mes, m_data.day());
    return true;
}

bool CalendarioMes::definirAno(int ano)
{
    // 29 February of a year that is not a leap year becomes the 28th.
    if (ano < 1 || ano == m_data.year())
        return false;
    m_data = comDia(ano, m_data.month(), m_data.day());
    return true;
}

int CalendarioMes::deslocamento() const
{
    // QDate numbers Monday 1 to Sunday 7; % 7 + 1 renumbers them Sunday 1 to Saturday 7. Example:
    // a month starting on a Wednesday (3, renumbered 4) with the week starting Segunda (1) gives d
    // = 2 - 3 = -1, so column 2 holds day -1 + 2 = 1.
    const int diaSemanaPrimeiro = QDate(m_data.year(), m_data.month(), 1).dayOfWeek() % 7 + 1;
    const int d = 2 - (diaSemanaPrimeiro - int(m_inicio) + 7) % 7;
    // A month that starts in the first column begins in row 1, not row 0.
    return d == 2 ? -5 : d;
}

int CalendarioMes::diaDaCelula(int coluna, int linha) const
{
    if (linha < 1)
        return 0;
    const int dia = deslocamento() + coluna + 7 * (linha - 1);
    return dia >= 1 && dia <= m_data.daysInMonth() ? dia : 0;
}

QPoint CalendarioMes::celulaDoDia(int dia) const
{
    const int n = dia - deslocamento();
    // deslocamento() is at most 1, so n is never negative for day 1 and up. Example: offset -5
    // puts day 1 at (6, 1) and day 7 at n = 12, which is (5, 2).
    return QPoint(n % 7, n / 7 + 1);
}

int CalendarioMes::diaSemanaDaColuna(int coluna) const
{
    // Adds the enum's position (Domingo = 0) to the column. Example: Segunda makes column 0
    // weekday 1 (Monday) and column 6 weekday 0 (Sunday).
    return (coluna + int(m_inicio)) % 7;
}

QDate CalendarioMes::mudarMes(const QDate &data, int delta)
{
    // Example: 31 March 2023 with delta -1 steps from 1 March back to 28 February, and comDia
    // keeps day 28. 31 January with delta 1 steps from 31 January to 1 February, which comDia
    // lowers to 28 February.
    const QDate base = delta <= 0 ? QDate(data.year(), data.month(), 1)
                                  : QDate(data.year(), data.month(), data.daysInMonth());
    const QDate alcancado = base.addDays(delta);
    return comDia(alcancado.year(), alcancado.month(), data.day());
}
