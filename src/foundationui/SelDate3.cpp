/*
 * Builds a modal date picker in which the calendar widget holds the date. The month buttons and
 * the year spin drive the calendar, and calendarioMudou copies the calendar's date back into the
 * tab title and the spin. The static selecionar* helpers do not build this window: they ask the
 * Dialogs layer for a date and only choose what to answer on cancel.
 */
#include "SelDate3.h"

#include "Calendario_vcl.h"
#include "Clock.h"
#include "Constantes.h"
#include "Dialogs.h"
#include "LinhaBotoes.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

QDate TFormSelData3::selecionarData(const QDate &data)
{
    // Cancel falls back to the given date, so a null date comes back null.
    return Dialogs::instance().date(Titulo, data).value_or(data);
}

QDate TFormSelData3::selecionarDataOuZero(const QDate &data)
{
    return Dialogs::instance().date(Titulo, data).value_or(QDate());
}

TFormSelData3::TFormSelData3(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Titulo);
    auto *layout = new QVBoxLayout(this);

    auto *navegacao = new QHBoxLayout;
    BtAnterior = new QPushButton(QStringLiteral("<"), this);
    BtProximo = new QPushButton(QStringLiteral(">"), this);
    SpinEdit1 = new QSpinBox(this);
    // The calendar's year is pushed into this range; a year outside it is clamped by QSpinBox when
    // calendarioMudou sets it.
    SpinEdit1->setRange(1900, 3000);
    // The year changes by the arrows only.
    SpinEdit1->findChild<QLineEdit *>()->setReadOnly(true);
    // Without autoDefault, a focused "<" or ">" does not become the dialog's default button, so
    // Enter cannot trigger a month step.
    for (QPushButton *b : {BtAnterior, BtProximo})
        b->setAutoDefault(false);
    navegacao->addWidget(BtAnterior);
    navegacao->addWidget(BtProximo);
    navegacao->addStretch();
    navegacao->addWidget(SpinEdit1);
    layout->addLayout(navegacao);

    PageControl1 = new QTabWidget(this);
    KxCalendar1 = new TKxCalendarVCL(PageControl1);
    KxCalendar1->setMinimumSize(240, 160);
    // A single tab whose text calendarioMudou keeps set to the shown month's name.
    PageControl1->addTab(KxCalendar1, QString());
    layout->addWidget(PageControl1);

    const LinhaBotoes botoes = LinhaBotoes::criar(this, layout, QStringLiteral("&Selecionar"),
                                                  QStringLiteral("&Cancelar"));
    BtSelecionar = botoes.ok;
    BtCancelar = botoes.cancelar;

    connect(BtAnterior, &QPushButton::clicked, KxCalendar1, &TKxCalendarVCL::mesAnterior);
    connect(BtProximo, &QPushButton::clicked, KxCalendar1, &TKxCalendarVCL::proximoMes);
    connect(KxCalendar1, &TKxCalendarVCL::OnDblClick, this, &QDialog::accept);
    connect(KxCalendar1, &TKxCalendarVCL::OnChange, this, &TFormSelData3::calendarioMudou);
    // Changing the year here moves the calendar, whose change signal comes back to
    // calendarioMudou.
    connect(SpinEdit1, &QSpinBox::valueChanged, KxCalendar1, &TKxCalendarVCL::setYear);

    // A null date shows today and fills the tab title and the spin before the window is first
    // shown.
    mostrarData(QDate());
    constantes::posicionarJanela(this);
}

void TFormSelData3::mostrarData(const QDate &data)
{
    KxCalendar1->setCalendarDate(data.isValid() ? data : Clock::today());
    calendarioMudou();
}

QDate TFormSelData3::dataSelecionada() const
{
    return KxCalendar1->CalendarDate();
}

void TFormSelData3::calendarioMudou()
{
    const QDate data = KxCalendar1->CalendarDate();
    PageControl1->setTabText(0, QLocale().standaloneMonthName(data.month(), QLocale::LongFormat));
    // The blocker keeps setValue from emitting valueChanged, so writing the spin does not call
    // setYear a second time.
    const QSignalBlocker bloqueio(SpinEdit1);
    SpinEdit1->setValue(data.year());
}
