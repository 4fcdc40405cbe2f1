/*
 * Exercises the date and period dialog TFormDateEx and the SelecaoPeriodo readers on the day
 * HojeFixo fixes, 17/05/2012, so every default falls in May 2012. The static readers turn field
 * text into a QDateTime and rewrite the field. On the window, the prepare calls choose a page, and
 * OK fills periodo() or data(). The static Select entry points keep their answers in static
 * members. The date picker and message boxes go through ScriptedDialogs, which uses queued answers
 * in order. The last test installs the real window layer and drives each exec() through aoAbrir.
 */
#include "dataEx.h"

#include "Clock.h"
#include "DialogosJanelas.h"
#include "ScriptedDialogs.h"
#include "SelecaoPeriodo.h"
#include "support/HojeFixo.h"
#include "support/JanelaModal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Takes the fixed day and a reset scripted layer from HojeFixo; the helpers take day, month and
// year in that order and reorder them for QDate.
class DialogoPeriodo : public HojeFixo
{
protected:
    static QDateTime dia(int d, int m, int a) { return QDateTime(QDate(a, m, d), QTime(0, 0)); }
    // Month and year periods end on this last millisecond of a day, while dia gives midnight.
    static QDateTime fimDoDia(int d, int m, int a)
    {
        return QDateTime(QDate(a, m, d), QTime(23, 59, 59, 999));
    }
};

} // namespace

TEST_F(DialogoPeriodo, FieldsReadAsDates)
{
    // Each row gives the field text before lerInicio, the date it must read and the text left in
    // the field. An empty field reads as the first of the fixed month and is written back. Text
    // that is not a date, such as 31/02/12, also reads as that first day but empties the field.
    const struct
    {
        QString inicio;
        QDateTime lido;
        QString campoDepois;
    } inicios[] = {
        {QStringLiteral("15/03/12"), dia(15, 3, 2012), QStringLiteral("15/03/12")},
        {QString(), dia(1, 5, 2012), QStringLiteral("01/05/12")},
        {QStringLiteral("31/02/12"), dia(1, 5, 2012), QString()},
        {QStringLiteral("abc"), dia(1, 5, 2012), QString()},
    };
    for (const auto &c : inicios) {
        QString campo = c.inicio;
        EXPECT_EQ(SelecaoPeriodo::lerInicio(campo), c.lido) << c.inicio.toStdString();
        EXPECT_EQ(campo, c.campoDepois);
    }
    // lerFim defaults to the month's last day, 31/05/2012 at midnight rather than at its end, and
    // rewrites or clears the field as lerInicio does.
    QString fim;
    EXPECT_EQ(SelecaoPeriodo::lerFim(fim), dia(31, 5, 2012));
    EXPECT_EQ(fim, QStringLiteral("31/05/12"));
    fim = QStringLiteral("99/99/99");
    EXPECT_EQ(SelecaoPeriodo::lerFim(fim), dia(31, 5, 2012));
    EXPECT_EQ(fim, QString());

    // passoMes moves month and year together: stepping back from 1/2012 gives 12/2011, and
    // stepping forward undoes it.
    int mes = 1, ano = 2012;
    SelecaoPeriodo::passoMes(mes, ano, -1);
    EXPECT_EQ(QPoint(mes, ano), QPoint(12, 2011));
    SelecaoPeriodo::passoMes(mes, ano, 1);
    EXPECT_EQ(QPoint(mes, ano), QPoint(1, 2012));
}

TEST_F(DialogoPeriodo, MonthYearAndFreeRangeOnOk)
{
    TFormDateEx janela;
    janela.prepararPeriodo(QStringLiteral("Período do relatório"));
    EXPECT_EQ(janela.LBTituloData->text(), QStringLiteral("Período do relatório"));
    EXPECT_EQ(janela.PgPrincipal->currentWidget(), janela.TabPeriodo);
    EXPECT_TRUE(janela.RbPeriodo->isChecked());
    EXPECT_EQ(janela.EdInicio->text(), QStringLiteral("01/05/12"));
    EXPECT_EQ(janela.EdFim->text(), QStringLiteral("31/05/12"));
    EXPECT_EQ(janela.CbMes->currentText(), QStringLiteral("Maio"));

    janela.RbMes->setChecked(true);
    EXPECT_FALSE(janela.PnMes->isHidden());
    EXPECT_TRUE(janela.PnPeriodo->isHidden());
    // Index 11 is December. With 2011 in the spin box, OK yields 1/12/2011 00:00 to 31/12/2011
    // 23:59:59.999.
    janela.CbMes->setCurrentIndex(11);
    janela.SpAnoB->setValue(2011);
    janela.BtOk->click();
    ASSERT_TRUE(janela.periodo());
    EXPECT_EQ(janela.periodo()->start, dia(1, 12, 2011));
    EXPECT_EQ(janela.periodo()->end, fimDoDia(31, 12, 2011));

    // ">>" in December goes to January of the next year, "<<" back again.
    janela.BtMesProximo->click();
    EXPECT_EQ(janela.CbMes->currentIndex(), 0);
    EXPECT_EQ(janela.SpAnoB->value(), 2012);
    janela.BtMesAnterior->click();
    EXPECT_EQ(janela.CbMes->currentIndex(), 11);
    EXPECT_EQ(janela.SpAnoB->value(), 2011);

    janela.prepararPeriodo(QStringLiteral("Ano"));
    janela.RbAno->setChecked(true);
    janela.SpAno->setValue(2010);
    janela.BtOk->click();
    EXPECT_EQ(janela.periodo()->start, dia(1, 1, 2010));
    EXPECT_EQ(janela.periodo()->end, fimDoDia(31, 12, 2010));

    // Both fields emptied: the current month.
    janela.prepararPeriodo(QStringLiteral("Livre"));
    janela.EdInicio->clear();
    janela.EdFim->clear();
    janela.BtOk->click();
    // An emptied free range falls back to the reader defaults, so the end is midnight on 31/05 and
    // the start field is refilled.
    EXPECT_EQ(janela.periodo()->start, dia(1, 5, 2012));
    EXPECT_EQ(janela.periodo()->end, dia(31, 5, 2012));
    EXPECT_EQ(janela.EdInicio->text(), QStringLiteral("01/05/12"));

    // The fields keep the last answers.
    janela.EdInicio->setText(QStringLiteral("10/04/12"));
    janela.EdFim->setText(QStringLiteral("20/04/12"));
    janela.BtOk->click();
    // Preparing again shows the range last accepted with OK, not the current month.
    janela.prepararPeriodo(QStringLiteral("De novo"));
    EXPECT_EQ(janela.EdInicio->text(), QStringLiteral("10/04/12"));
    // Closing without OK leaves periodo() empty, so callers must test it before reading start and
    // end.
    janela.BtFechar->click();
    EXPECT_FALSE(janela.periodo());
}

TEST_F(DialogoPeriodo, CalendarButtonsUseTheDatePickerAndReportUnreadableDates)
{
    ScriptedDialogs &d = ScriptedDialogs::current();
    TFormDateEx janela;
    janela.prepararPeriodo(QStringLiteral("Período"));
    d.answer(QDate(2012, 3, 9));
    janela.BtInicio->click();
    EXPECT_EQ(janela.EdInicio->text(), QStringLiteral("09/03/12"));
    EXPECT_EQ(d.asked().last().kind, ScriptedDialogs::Kind::Date);

    // With an unreadable end date the calendar button reports it, quoting the field, and leaves
    // the text as typed.
    janela.EdFim->setText(QStringLiteral("32/01/12"));
    janela.BtFim->click();
    EXPECT_EQ(d.lastText(), QStringLiteral("'32/01/12' não é uma data válida"));
    EXPECT_EQ(janela.EdFim->text(), QStringLiteral("32/01/12"));

    // The single month: "<<", ">>", the picker and OK on the first day.
    janela.prepararData(QStringLiteral("Mês"), true, QDate(2012, 1, 20));
    EXPECT_EQ(janela.EdDataUnica->text(), QStringLiteral("01/12"));
    janela.BtDataAnterior->click();
    EXPECT_EQ(janela.EdDataUnica->text(), QStringLiteral("12/11"));
    d.answer(QDate(2013, 7, 14));
    janela.BtDataUnica->click();
    EXPECT_EQ(janela.EdDataUnica->text(), QStringLiteral("07/13"));
    janela.BtOk->click();
    // OK in month mode returns the first day of the shown month: 1/7/2013 from the picked
    // 14/07/2013.
    EXPECT_EQ(janela.data(), QDate(2013, 7, 1));

    janela.prepararData(QStringLiteral("Mês"), true, QDate(2012, 1, 20));
    janela.EdDataUnica->setText(QStringLiteral("13/12"));
    janela.BtDataProxima->click();
    // The month field is read with 01/ in front, so 13/12 becomes 01/13/12, which has no month 13.
    // The step is refused with that text, and OK then gives no date.
    EXPECT_EQ(d.lastText(), QStringLiteral("'01/13/12' não é uma data válida"));
    janela.BtOk->click();
    EXPECT_FALSE(janela.data());
}

TEST_F(DialogoPeriodo, EntryPointsThroughTheScriptedLayer)
{
    ScriptedDialogs &d = ScriptedDialogs::current();
    // SelectPeriod takes two answers, start then end, and stores them at midnight in the static
    // dataInicial and dataFinal.
    d.answer(QDate(2012, 2, 1));
    d.answer(QDate(2012, 2, 10));
    EXPECT_TRUE(TFormDateEx::SelectPeriod(QStringLiteral("Período")));
    EXPECT_EQ(TFormDateEx::dataInicial, dia(1, 2, 2012));
    EXPECT_EQ(TFormDateEx::dataFinal, dia(10, 2, 2012));
    d.answer(ScriptedDialogs::Cancelled{});
    EXPECT_FALSE(TFormDateEx::SelectPeriod(QStringLiteral("Período")));

    d.answer(QDate(2012, 9, 25));
    EXPECT_TRUE(TFormDateEx::SelectDate(QStringLiteral("Mês"), true, QDate()));
    EXPECT_EQ(TFormDateEx::dataEscolhida, QDate(2012, 9, 1));

    // The year accepted once is offered the next time (a blank answer keeps it).
    TFormDateEx::anoEscolhido = 0;
    d.answer(QStringLiteral("2015"));
    EXPECT_TRUE(TFormDateEx::SelectYear(QStringLiteral("Ano")));
    EXPECT_EQ(TFormDateEx::anoEscolhido, 2015);
    // Accepting a year leaves dataInicial invalid, so a period from an earlier call does not
    // survive.
    EXPECT_FALSE(TFormDateEx::dataInicial.isValid());
    d.answer(QString());
    EXPECT_TRUE(TFormDateEx::SelectYear(QStringLiteral("Ano")));
    EXPECT_EQ(TFormDateEx::anoEscolhido, 2015);
}

TEST_F(DialogoPeriodo, TheProgramsLayerShowsTheKeptWindow)
{
    DialogosJanelas camada;
    // The window layer stays installed for this scope only. Each aoAbrir callback acts on the
    // window once the next modal loop starts.
    ComCamadaDialogos instalada(camada);

    aoAbrir<TFormDateEx>([](TFormDateEx &j) {
        j.RbMes->setChecked(true);
        j.CbMes->setCurrentIndex(11);
        j.SpAnoB->setValue(2011);
        j.BtOk->click();
    });
    EXPECT_TRUE(TFormDateEx::SelectPeriod(QStringLiteral("Mês")));
    EXPECT_EQ(TFormDateEx::dataInicial, dia(1, 12, 2011));
    EXPECT_EQ(TFormDateEx::dataFinal, fimDoDia(31, 12, 2011));

    TFormDateEx::anoEscolhido = 0;
    aoAbrir<TFormDateEx>([](TFormDateEx &j) {
        // With anoEscolhido at 0 the spin box offers the fixed day's year, 2012; once 2009 is
        // accepted, the next call offers 2009, and closing keeps it.
        EXPECT_EQ(j.SpinAno->value(), 2012);
        j.SpinAno->setValue(2009);
        j.BtOk->click();
    });
    EXPECT_TRUE(TFormDateEx::SelectYear(QStringLiteral("Ano")));
    aoAbrir<TFormDateEx>([](TFormDateEx &j) {
        EXPECT_EQ(j.SpinAno->value(), 2009);
        // The year page returns the period fields to the current month.
        EXPECT_EQ(j.EdInicio->text(), QStringLiteral("01/05/12"));
        j.BtFechar->click();
    });
    EXPECT_FALSE(TFormDateEx::SelectYear(QStringLiteral("Ano")));
    EXPECT_EQ(TFormDateEx::anoEscolhido, 2009);
}
