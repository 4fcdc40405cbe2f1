#pragma once

#include <QDate>
#include <QPoint>

// The weekday of the calendar's first column.
enum class TDayOfWeekName { Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado };

// The arithmetic of a month calendar of 7 columns and 7 rows (row 0 the weekday
// names, rows 1 to 6 the days), without a window: the calendar control draws it.
class CalendarioMes
{
public:
    explicit CalendarioMes(const QDate &data = QDate(), TDayOfWeekName inicio = TDayOfWeekName::Segunda);

    QDate data() const { return m_data; }
    void definirData(const QDate &data) { m_data = data; }
    TDayOfWeekName inicioSemana() const { return m_inicio; }
    void definirInicioSemana(TDayOfWeekName inicio) { m_inicio = inicio; }

    // Each answers true when the date changed. A value out of range or equal to the
    // current one is ignored; a new month or year keeps the day, lowered to the
    // month's last day when needed.
    bool definirDia(int dia);
    bool definirMes(int mes);
    bool definirAno(int ano);

    // The number of the day shown in rows 1 to 6 of the first column: the day of
    // cell (c, r) is deslocamento() + c + 7 * (r - 1).
    int deslocamento() const;
    // The day a cell shows, 0 for the weekday row and cells outside the month.
    int diaDaCelula(int coluna, int linha) const;
    // The cell (x = column, y = row) of a day of the month.
    QPoint celulaDoDia(int dia) const;
    // The weekday (0 = Sunday) shown in a column.
    int diaSemanaDaColuna(int coluna) const;

    // From the month's first day (delta <= 0) or its last (delta > 0), delta days
    // on, keeping the day number as far as the month reached has it.
    static QDate mudarMes(const QDate &data, int delta);

private:
    QDate m_data;
    TDayOfWeekName m_inicio;
};
