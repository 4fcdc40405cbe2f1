/*
 * Tests the date selection window under HojeFixo, where today is 17 May 2012. Direct tests check
 * that the month buttons, year spin box and tab caption follow the calendar. Layer tests drive the
 * real window through aoAbrir under DialogosJanelas, or answer through ScriptedDialogs.
 * selecionarData gives the chosen date, or the one passed in on cancel. selecionarDataOuZero gives
 * a null date on cancel.
 */
#include "SelDate3.h"

#include "Calendario_vcl.h"
#include "Clock.h"
#include "DialogosJanelas.h"
#include "support/HojeFixo.h"
#include "support/JanelaModal.h"
#include "ScriptedDialogs.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SeletorData : public HojeFixo
{
};

} // namespace

TEST_F(SeletorData, TheWindowFollowsTheCalendar)
{
    TFormSelData3 janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Selecione a Data"));
    // A new window opens on the fixed today.
    EXPECT_EQ(janela.dataSelecionada(), QDate(2012, 5, 17));
    EXPECT_EQ(janela.PageControl1->tabText(0), QStringLiteral("maio"));
    EXPECT_EQ(janela.SpinEdit1->value(), 2012);

    janela.mostrarData(QDate(2011, 1, 31));
    janela.BtProximo->click();
    // Moving from 31 January to February keeps the day within the month, which gives 28 February
    // 2011.
    EXPECT_EQ(janela.dataSelecionada(), QDate(2011, 2, 28));
    EXPECT_EQ(janela.PageControl1->tabText(0), QStringLiteral("fevereiro"));
    janela.BtAnterior->click();
    janela.BtAnterior->click();
    // Two steps back keep the clamped day 28, crossing into December 2010, and the year spin box
    // follows.
    EXPECT_EQ(janela.dataSelecionada(), QDate(2010, 12, 28));
    EXPECT_EQ(janela.SpinEdit1->value(), 2010);

    janela.SpinEdit1->setValue(2015);
    // Changing the year keeps the month and day.
    EXPECT_EQ(janela.dataSelecionada(), QDate(2015, 12, 28));
}

TEST_F(SeletorData, SelectCancelAndDoubleClickThroughTheProgramsLayer)
{
    DialogosJanelas camada;
    ComCamadaDialogos instalada(camada);

    aoAbrir<TFormSelData3>([](TFormSelData3 &j) {
        j.KxCalendar1->setDay(3);
        j.BtSelecionar->click();
    });
    // Selecting keeps the month of the date passed in and takes the day clicked.
    EXPECT_EQ(TFormSelData3::selecionarData(QDate(2012, 8, 20)), QDate(2012, 8, 3));

    aoAbrir<TFormSelData3>([](TFormSelData3 &j) {
        j.KxCalendar1->setDay(3);
        j.BtCancelar->click();
    });
    EXPECT_EQ(TFormSelData3::selecionarData(QDate(2012, 8, 20)), QDate(2012, 8, 20));

    // A null date opens on today; a cancel gives it back null.
    aoAbrir<TFormSelData3>([](TFormSelData3 &j) {
        EXPECT_EQ(j.dataSelecionada(), QDate(2012, 5, 17));
        j.BtCancelar->click();
    });
    EXPECT_EQ(TFormSelData3::selecionarData(QDate()), QDate());

    aoAbrir<TFormSelData3>([](TFormSelData3 &j) { j.BtCancelar->click(); });
    EXPECT_EQ(TFormSelData3::selecionarDataOuZero(QDate(2012, 8, 20)), QDate());

    // Double-clicking a day or Enter selects.
    aoAbrir<TFormSelData3>([](TFormSelData3 &j) {
        // The cell at row 2, column 0 of the calendar model is 7 May 2012 in this layout.
        const QRect celula = j.KxCalendar1->visualRect(j.KxCalendar1->model()->index(2, 0));
        QTest::mouseDClick(j.KxCalendar1->viewport(), Qt::LeftButton, {}, celula.center());
    });
    EXPECT_EQ(TFormSelData3::selecionarData(QDate(2012, 5, 17)), QDate(2012, 5, 7));

    aoAbrir<TFormSelData3>([](TFormSelData3 &j) {
        j.KxCalendar1->setDay(9);
        QTest::keyClick(j.KxCalendar1, Qt::Key_Return);
    });
    EXPECT_EQ(TFormSelData3::selecionarData(QDate(2012, 5, 17)), QDate(2012, 5, 9));
}

TEST_F(SeletorData, ScriptedAnswers)
{
    ScriptedDialogs &d = ScriptedDialogs::current();
    d.answer(QDate(2013, 1, 2));
    EXPECT_EQ(TFormSelData3::selecionarData(QDate(2012, 8, 20)), QDate(2013, 1, 2));
    d.answer(ScriptedDialogs::Cancelled{});
    EXPECT_EQ(TFormSelData3::selecionarData(QDate(2012, 8, 20)), QDate(2012, 8, 20));
    d.answer(ScriptedDialogs::Cancelled{});
    EXPECT_EQ(TFormSelData3::selecionarDataOuZero(QDate(2012, 8, 20)), QDate());
    // The scripted layer records each request, and the first one carries the window's caption.
    EXPECT_EQ(d.asked().first().caption, QStringLiteral("Selecione a Data"));
}
