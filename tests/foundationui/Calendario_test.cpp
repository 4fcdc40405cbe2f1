/*
 * Tests CalendarioMes, the arithmetic of a month grid, and the TKxCalendarVCL table widget. In
 * CalendarioMes a cell is (column, row), with row 0 holding the weekday header and days starting
 * on row 1. It maps days to cells and back for a chosen first weekday, and it clamps the day when
 * the month or year changes. The widget tests run under HojeFixo, whose today reads as 17 May 2012
 * in these expectations. The widget's item() takes row then column, as in a Qt table; the tests
 * check selection, weekend colour, OnChange, the T key and read-only mode.
 */
#include "Calendario_vcl.h"

#include "Clock.h"
#include "ScriptedDialogs.h"
#include "support/HojeFixo.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Inicio
{
    QDate primeiro;
    TDayOfWeekName inicioSemana;
    // The expected cell is the column from the chosen first weekday, and day 1 is always on row 1.
    QPoint celula; // column, row of day 1
};

} // namespace

TEST(CalendarioMes, WhereTheFirstOfTheMonthStands)
{
    const Inicio casos[] = {
        {QDate(2012, 10, 1), TDayOfWeekName::Segunda, {0, 1}}, // a Monday
        {QDate(2012, 7, 1), TDayOfWeekName::Segunda, {6, 1}},  // a Sunday
        {QDate(2012, 7, 1), TDayOfWeekName::Domingo, {0, 1}},
        {QDate(2012, 2, 1), TDayOfWeekName::Segunda, {2, 1}},  // a Wednesday
        {QDate(2012, 2, 1), TDayOfWeekName::Domingo, {3, 1}},
        {QDate(2012, 9, 1), TDayOfWeekName::Sabado, {0, 1}},   // a Saturday
    };
    for (const Inicio &c : casos) {
        CalendarioMes mes(c.primeiro, c.inicioSemana);
        EXPECT_EQ(mes.celulaDoDia(1), c.celula) << c.primeiro.toString().toStdString();
        EXPECT_EQ(mes.diaDaCelula(c.celula.x(), c.celula.y()), 1);
        // The cell left of day 1 on the same row belongs to no day of this month and answers 0.
        if (c.celula.x() > 0)
            EXPECT_EQ(mes.diaDaCelula(c.celula.x() - 1, 1), 0);
        // The last day fits within the six rows and nothing follows it.
        const int ultimo = c.primeiro.daysInMonth();
        const QPoint fim = mes.celulaDoDia(ultimo);
        // Worked case: July 2012 with Monday first puts day 1 at (6,1). Day 31 is 36 cells on, so
        // it lands at column 1, row 6, the last day row.
        EXPECT_LE(fim.y(), 6);
        EXPECT_EQ(mes.diaDaCelula(fim.x(), fim.y()), ultimo);
        // The header cell is never a day.
        EXPECT_EQ(mes.diaDaCelula(0, 0), 0);
    }
    // The weekday names run from the first column's day.
    EXPECT_EQ(CalendarioMes(QDate(2012, 1, 1), TDayOfWeekName::Segunda).diaSemanaDaColuna(6), 0);
}

TEST(CalendarioMes, SettingDayMonthAndYear)
{
    CalendarioMes abril(QDate(2012, 4, 15));
    EXPECT_FALSE(abril.definirDia(31));
    EXPECT_FALSE(abril.definirDia(0));
    // Setting the day the date already has also answers false; only 30 is both valid for April and
    // a change.
    EXPECT_FALSE(abril.definirDia(15));
    EXPECT_EQ(abril.data(), QDate(2012, 4, 15));
    EXPECT_TRUE(abril.definirDia(30));
    EXPECT_EQ(abril.data(), QDate(2012, 4, 30));

    CalendarioMes janeiro(QDate(2012, 1, 31));
    // From 31 January the day is clamped to February's last: 29 in leap 2012 and 28 in 2011.
    // Months 13 and 0 are refused.
    EXPECT_TRUE(janeiro.definirMes(2));
    EXPECT_EQ(janeiro.data(), QDate(2012, 2, 29));
    CalendarioMes janeiro2011(QDate(2011, 1, 31));
    EXPECT_TRUE(janeiro2011.definirMes(2));
    EXPECT_EQ(janeiro2011.data(), QDate(2011, 2, 28));
    EXPECT_FALSE(janeiro2011.definirMes(13));
    EXPECT_FALSE(janeiro2011.definirMes(0));

    CalendarioMes bissexto(QDate(2012, 2, 29));
    EXPECT_FALSE(bissexto.definirAno(0));
    // Year 0 is refused, and 29 February moved to 2013 becomes the 28th.
    EXPECT_TRUE(bissexto.definirAno(2013));
    EXPECT_EQ(bissexto.data(), QDate(2013, 2, 28));
}

TEST(CalendarioMes, PreviousAndNextMonthKeepTheDayAsFarAsTheMonthHasIt)
{
    const struct
    {
        QDate de;
        int delta;
        QDate para;
    } casos[] = {
        {QDate(2012, 1, 31), 1, QDate(2012, 2, 29)},
        {QDate(2011, 1, 31), 1, QDate(2011, 2, 28)},
        {QDate(2011, 3, 31), -1, QDate(2011, 2, 28)},
        {QDate(2012, 3, 31), -1, QDate(2012, 2, 29)},
        {QDate(2011, 12, 15), 1, QDate(2012, 1, 15)},
        {QDate(2012, 1, 15), -1, QDate(2011, 12, 15)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CalendarioMes::mudarMes(c.de, c.delta), c.para) << c.de.toString().toStdString();
}

class Calendario : public HojeFixo
{
};

TEST_F(Calendario, TheGridShowsTheMonthAndClicksSelectDays)
{
    TKxCalendarVCL calendario;
    calendario.resize(280, 200);
    EXPECT_EQ(calendario.CalendarDate(), QDate(2012, 5, 17));
    EXPECT_TRUE(calendario.UseCurrentDate());
    // May 2012 starts on a Tuesday: column 1 of a Monday-first week.
    EXPECT_EQ(calendario.item(1, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(calendario.item(1, 0)->text(), QString());
    // Today is the 17th. With day 1 at column 1 it is 17 cells past row 1's start, giving row 3,
    // column 3.
    EXPECT_EQ(calendario.currentRow(), 3);
    EXPECT_EQ(calendario.currentColumn(), 3);
    // Sunday, the last column, in the weekend colour, header included.
    EXPECT_EQ(calendario.item(0, 6)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(calendario.item(2, 6)->foreground().color(), QColor(Qt::red));

    QSignalSpy mudou(&calendario, &TKxCalendarVCL::OnChange);
    // Row 2, column 4 is 11 cells on from column 0 of row 1, which is day 11. Picking it stops
    // following today and emits OnChange once.
    calendario.setCurrentCell(2, 4); // Friday 11
    EXPECT_EQ(calendario.CalendarDate(), QDate(2012, 5, 11));
    EXPECT_FALSE(calendario.UseCurrentDate());
    EXPECT_EQ(mudou.count(), 1);
    // An empty cell does not take the selection.
    calendario.setCurrentCell(1, 0);
    EXPECT_EQ(calendario.CalendarDate(), QDate(2012, 5, 11));
    EXPECT_EQ(calendario.currentRow(), 2);
    EXPECT_EQ(calendario.currentColumn(), 4);

    calendario.setMonth(4);
    // April has no 31st, so setDay leaves 11 April; proximoMes then keeps the day and goes to May.
    calendario.setDay(31);
    EXPECT_EQ(calendario.CalendarDate(), QDate(2012, 4, 11));
    calendario.proximoMes();
    EXPECT_EQ(calendario.CalendarDate(), QDate(2012, 5, 11));

    // "T" goes back to today.
    QTest::keyClick(&calendario, Qt::Key_T);
    EXPECT_EQ(calendario.CalendarDate(), QDate(2012, 5, 17));
}

TEST_F(Calendario, StartOfWeekAndReadOnly)
{
    TKxCalendarVCL calendario;
    calendario.setStartOfWeek(TDayOfWeekName::Domingo);
    // With Sunday first, May 2012 starts in column 2 and Sunday is column 0.
    EXPECT_EQ(calendario.item(1, 2)->text(), QStringLiteral("1"));
    EXPECT_EQ(calendario.item(0, 0)->foreground().color(), QColor(Qt::red));

    calendario.setReadOnly(true);
    // The widget is shown so visualRect gives real geometry for the click to land on.
    calendario.show();
    const QRect celula = calendario.visualRect(calendario.model()->index(2, 3));
    QTest::mouseClick(calendario.viewport(), Qt::LeftButton, {}, celula.center());
    // In read-only mode the click on row 2, column 3 (day 9) changes nothing, and the date stays
    // today.
    EXPECT_EQ(calendario.CalendarDate(), QDate(2012, 5, 17));
}
