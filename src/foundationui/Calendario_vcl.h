#pragma once

#include "CalendarioMes.h"

#include <QColor>
#include <QTableWidget>

// A month calendar drawn as a 7 x 7 grid: the weekday names on top, the days
// below. Clicking a day selects it; "T" goes to today.
class TKxCalendarVCL : public QTableWidget
{
    Q_OBJECT

public:
    explicit TKxCalendarVCL(QWidget *parent = nullptr);

    QDate CalendarDate() const { return m_mes.data(); }
    // A different date rebuilds the grid and signals OnChange.
    void setCalendarDate(const QDate &data);
    int Day() const { return m_mes.data().day(); }
    int Month() const { return m_mes.data().month(); }
    int Year() const { return m_mes.data().year(); }
    void setDay(int dia);
    void setMonth(int mes);
    void setYear(int ano);

    bool ReadOnly() const { return m_somenteLeitura; }
    void setReadOnly(bool valor) { m_somenteLeitura = valor; }
    TDayOfWeekName StartOfWeek() const { return m_mes.inicioSemana(); }
    void setStartOfWeek(TDayOfWeekName inicio);
    bool UseCurrentDate() const { return m_usarDataAtual; }
    void setUseCurrentDate(bool valor);
    QColor WeekendColor() const { return m_corFimSemana; }
    void setWeekendColor(const QColor &cor);
    // The weekday (0 = Sunday) drawn in WeekendColor.
    int Weekends() const { return m_fimSemana; }
    void setWeekends(int diaSemana);

    // "<" and ">": the previous and the next month.
    void mudarMes(int delta);
    void mesAnterior() { mudarMes(-1); }
    void proximoMes() { mudarMes(1); }

    // The day a cell shows, 0 when none.
    int diaDaCelula(int coluna, int linha) const { return m_mes.diaDaCelula(coluna, linha); }

signals:
    void OnChange();
    void OnDblClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void mudarData(const QDate &data);
    void atualizarCalendario();
    void celulaMudou(int linha, int coluna);

    CalendarioMes m_mes;
    bool m_somenteLeitura = false;
    bool m_usarDataAtual = true;
    QColor m_corFimSemana = Qt::red;
    int m_fimSemana = 0;
    bool m_reconstruindo = false;
};
