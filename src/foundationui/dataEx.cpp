/*
 * Builds a window with three pages behind a hidden tab bar: a period chooser (month, year or free
 * start/end), a single date or month field, and a year field. accept stores the answer of the
 * shown page in an optional. The static Select* entry points do not show this window themselves;
 * they ask the Dialogs layer and copy its answer into the static fields. The pedir* calls prepare
 * one page, run exec and return what accept stored. The one instance lives for the whole run, so
 * field text survives between calls.
 */
#include "dataEx.h"

#include "Clock.h"
#include "Constantes.h"
#include "Conversion.h"
#include "Errors.h"
#include "KxUteisConversoes.h"
#include "LinhaBotoes.h"
#include "SelDate3.h"
#include "SelecaoPeriodo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QSpinBox *campoAno(QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    // The same year range as the date picker's spin.
    spin->setRange(1900, 3000);
    return spin;
}

QPushButton *botao(const QString &texto, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    // Keeps a focused helper button from becoming the dialog's default button and taking Enter.
    b->setAutoDefault(false);
    return b;
}

} // namespace

bool TFormDateEx::SelectPeriod(const QString &titulo)
{
    const auto p = Dialogs::instance().period(titulo);
    if (!p)
        return false;
    // The static fields change only on OK; after a cancel they keep their previous values.
    dataInicial = p->start;
    dataFinal = p->end;
    return true;
}

bool TFormDateEx::SelectDate(const QString &titulo, bool mes, const QDate &data)
{
    // A null date opens the dialog on today.
    const QDate inicial = data.isValid() ? data : Clock::today();
    const auto d = mes ? Dialogs::instance().month(titulo, inicial)
                       : Dialogs::instance().date(titulo, inicial);
    if (!d)
        return false;
    dataEscolhida = *d;
    return true;
}

bool TFormDateEx::SelectYear(const QString &titulo)
{
    // The period fields are cleared before asking, so they stay empty even when the year dialog is
    // cancelled.
    dataInicial = QDateTime();
    dataFinal = QDateTime();
    // anoEscolhido 0 means no year was chosen yet, so the current year is offered; otherwise the
    // last answer is offered.
    const auto ano = Dialogs::instance().year(titulo, anoEscolhido != 0 ? anoEscolhido
                                                                       : Clock::today().year());
    if (!ano)
        return false;
    anoEscolhido = *ano;
    return true;
}

TFormDateEx &TFormDateEx::instancia()
{
    // Kept for the whole run: the fields remember the last answers.
    static TFormDateEx *janela = new TFormDateEx;
    return *janela;
}

TFormDateEx::TFormDateEx(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Data"));
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(QStringLiteral("Seleção do período"), this);
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    cabecalho->setFont(negrito);
    layout->addWidget(cabecalho);
    LBTituloData = new QLabel(this);
    layout->addWidget(LBTituloData);

    PgPrincipal = new QTabWidget(this);
    // With the tab bar hidden, only the preparar* steps switch pages.
    PgPrincipal->tabBar()->hide();
    montarPeriodo();
    montarData();
    montarAno();
    layout->addWidget(PgPrincipal);

    const LinhaBotoes botoes = LinhaBotoes::criar(this, layout, QStringLiteral("&Próximo >>"),
                                                  QStringLiteral("&Fechar"));
    BtOk = botoes.ok;
    BtFechar = botoes.cancelar;

    // Runs after all three pages exist because it fills widgets on the period and year pages.
    iniciarCampos();
    constantes::posicionarJanela(this);
}

void TFormDateEx::montarPeriodo()
{
    TabPeriodo = new QWidget(PgPrincipal);
    auto *layout = new QVBoxLayout(TabPeriodo);

    RGFormData = new QGroupBox(QStringLiteral("Selecione uma opção"), TabPeriodo);
    auto *radios = new QHBoxLayout(RGFormData);
    auto *grupo = new QButtonGroup(RGFormData);
    RbMes = new QRadioButton(QStringLiteral("Mês"), RGFormData);
    RbAno = new QRadioButton(QStringLiteral("Ano"), RGFormData);
    RbPeriodo = new QRadioButton(QStringLiteral("Período"), RGFormData);
    // The ids 0, 1 and 2 follow the order of SelecaoPeriodo::Forma.
    int id = 0;
    for (QRadioButton *rb : {RbMes, RbAno, RbPeriodo}) {
        grupo->addButton(rb, id++);
        radios->addWidget(rb);
    }
    layout->addWidget(RGFormData);

    PnMes = new QWidget(TabPeriodo);
    auto *mes = new QHBoxLayout(PnMes);
    CbMes = new QComboBox(PnMes);
    // Combo index is month minus one; accept and passoMes both rely on that.
    for (int m = 1; m <= 12; ++m)
        CbMes->addItem(KxUteis::MonthName(m, false));
    SpAnoB = campoAno(PnMes);
    BtMesAnterior = botao(QStringLiteral("<<"), PnMes);
    BtMesProximo = botao(QStringLiteral(">>"), PnMes);
    mes->addWidget(BtMesAnterior);
    mes->addWidget(CbMes);
    mes->addWidget(SpAnoB);
    mes->addWidget(BtMesProximo);
    layout->addWidget(PnMes);

    PnAno = new QWidget(TabPeriodo);
    auto *ano = new QHBoxLayout(PnAno);
    SpAno = campoAno(PnAno);
    ano->addWidget(SpAno);
    ano->addStretch();
    layout->addWidget(PnAno);

    PnPeriodo = new QWidget(TabPeriodo);
    auto *periodo = new QGridLayout(PnPeriodo);
    EdInicio = new QLineEdit(PnPeriodo);
    EdFim = new QLineEdit(PnPeriodo);
    BtInicio = botao(QStringLiteral("..."), PnPeriodo);
    BtFim = botao(QStringLiteral("..."), PnPeriodo);
    periodo->addWidget(new QLabel(QStringLiteral("Início"), PnPeriodo), 0, 0);
    periodo->addWidget(EdInicio, 0, 1);
    periodo->addWidget(BtInicio, 0, 2);
    periodo->addWidget(new QLabel(QStringLiteral("Final"), PnPeriodo), 1, 0);
    periodo->addWidget(EdFim, 1, 1);
    periodo->addWidget(BtFim, 1, 2);
    layout->addWidget(PnPeriodo);
    layout->addStretch();
    PgPrincipal->addTab(TabPeriodo, QStringLiteral("Período"));

    // idToggled also fires for the button being turned off; only the one turned on redraws the
    // panels.
    connect(grupo, &QButtonGroup::idToggled, this, [this](int, bool ligado) {
        if (ligado)
            mostrarForma();
    });
    connect(BtMesAnterior, &QPushButton::clicked, this, [this] { passoMes(-1); });
    connect(BtMesProximo, &QPushButton::clicked, this, [this] { passoMes(1); });
    connect(BtInicio, &QPushButton::clicked, this, [this] { escolherData(EdInicio); });
    connect(BtFim, &QPushButton::clicked, this, [this] { escolherData(EdFim); });
}

void TFormDateEx::montarData()
{
    TabData = new QWidget(PgPrincipal);
    auto *layout = new QHBoxLayout(TabData);
    EdDataUnica = new QLineEdit(TabData);
    BtDataUnica = botao(QStringLiteral("..."), TabData);
    BtDataAnterior = botao(QStringLiteral("<<"), TabData);
    BtDataProxima = botao(QStringLiteral(">>"), TabData);
    layout->addWidget(BtDataAnterior);
    layout->addWidget(EdDataUnica);
    layout->addWidget(BtDataUnica);
    layout->addWidget(BtDataProxima);
    PgPrincipal->addTab(TabData, QStringLiteral("Data"));
    connect(BtDataAnterior, &QPushButton::clicked, this, [this] { passoDataUnica(-1); });
    connect(BtDataProxima, &QPushButton::clicked, this, [this] { passoDataUnica(1); });
    connect(BtDataUnica, &QPushButton::clicked, this, &TFormDateEx::escolherDataUnica);
}

void TFormDateEx::montarAno()
{
    TabAno = new QWidget(PgPrincipal);
    auto *layout = new QHBoxLayout(TabAno);
    SpinAno = campoAno(TabAno);
    layout->addWidget(SpinAno);
    layout->addStretch();
    PgPrincipal->addTab(TabAno, QStringLiteral("Ano"));
}

void TFormDateEx::iniciarCampos()
{
    const QDate hoje = Clock::today();
    // For example 15/03/2024 gives "01/03/24" and "31/03/24".
    EdInicio->setText(SelecaoPeriodo::dataCurta(QDate(hoje.year(), hoje.month(), 1)));
    EdFim->setText(SelecaoPeriodo::dataCurta(QDate(hoje.year(), hoje.month(), hoje.daysInMonth())));
    SpAno->setValue(hoje.year());
    SpAnoB->setValue(hoje.year());
    SpinAno->setValue(hoje.year());
    CbMes->setCurrentIndex(hoje.month() - 1);
}

void TFormDateEx::prepararPeriodo(const QString &titulo)
{
    LBTituloData->setText(titulo);
    // The range fields keep the last period asked and are refilled only when either one is blank.
    if (EdInicio->text().trimmed().isEmpty() || EdFim->text().trimmed().isEmpty())
        iniciarCampos();
    // Each period run opens on the free range choice, whatever was chosen last time.
    RbPeriodo->setChecked(true);
    mostrarForma();
    PgPrincipal->setCurrentWidget(TabPeriodo);
    // The answer is cleared before exec, so closing without OK answers nullopt.
    m_periodo.reset();
}

void TFormDateEx::prepararData(const QString &titulo, bool mes, const QDate &data)
{
    LBTituloData->setText(titulo);
    m_mes = mes;
    const QDate inicial = data.isValid() ? data : Clock::today();
    // Month mode shows "MM/yy", such as "03/24", which lerDataUnica reads back by prefixing "01/".
    EdDataUnica->setText(mes ? SelecaoPeriodo::mesAno(inicial) : SelecaoPeriodo::dataCurta(inicial));
    PgPrincipal->setCurrentWidget(TabData);
    m_data.reset();
}

void TFormDateEx::prepararAno(const QString &titulo, int ano)
{
    LBTituloData->setText(titulo);
    // Also resets the period page's fields and the other year spins to the current month and year.
    iniciarCampos();
    SpinAno->setValue(ano);
    PgPrincipal->setCurrentWidget(TabAno);
    m_ano.reset();
}

std::optional<Dialogs::Period> TFormDateEx::pedirPeriodo(const QString &titulo)
{
    prepararPeriodo(titulo);
    exec();
    return m_periodo;
}

std::optional<QDate> TFormDateEx::pedirData(const QString &titulo, bool mes, const QDate &data)
{
    prepararData(titulo, mes, data);
    exec();
    return m_data;
}

std::optional<int> TFormDateEx::pedirAno(const QString &titulo, int ano)
{
    prepararAno(titulo, ano);
    exec();
    return m_ano;
}

void TFormDateEx::accept()
{
    // The page on show decides which of the three answers is set; the other two keep whatever they
    // held.
    if (PgPrincipal->currentWidget() == TabPeriodo) {
        if (RbMes->isChecked()) {
            // For example, index 2 with 2024 gives 1 March 2024 00:00 to the last moment of 31
            // March 2024.
            m_periodo = SelecaoPeriodo::doMes(CbMes->currentIndex() + 1, SpAnoB->value());
        } else if (RbAno->isChecked()) {
            m_periodo = SelecaoPeriodo::doAno(SpAno->value());
        } else {
            QString inicio = EdInicio->text();
            QString fim = EdFim->text();
            // Copies are passed so lerInicio and lerFim can fill a blank field or clear an
            // unreadable one. Writing them back shows what the period was built from.
            m_periodo = Dialogs::Period{SelecaoPeriodo::lerInicio(inicio), SelecaoPeriodo::lerFim(fim)};
            EdInicio->setText(inicio);
            EdFim->setText(fim);
        }
    } else if (PgPrincipal->currentWidget() == TabData) {
        // An unreadable date keeps the window open with the conversion error.
        m_data = lerDataUnica();
        // Returning before QDialog::accept keeps the window open with m_data empty.
        if (!m_data)
            return;
        // Month mode answers the first day of the month.
        if (m_mes)
            m_data = QDate(m_data->year(), m_data->month(), 1);
    } else {
        m_ano = SpinAno->value();
    }
    QDialog::accept();
}

void TFormDateEx::mostrarForma()
{
    // The radios are exclusive within their group, so once one is checked a single panel shows.
    PnMes->setVisible(RbMes->isChecked());
    PnAno->setVisible(RbAno->isChecked());
    PnPeriodo->setVisible(RbPeriodo->isChecked());
}

void TFormDateEx::passoMes(int delta)
{
    int mes = CbMes->currentIndex() + 1;
    int ano = SpAnoB->value();
    // Across the year turn, for example December 2024 with ">>" gives January 2025 in the combo
    // and the spin.
    SelecaoPeriodo::passoMes(mes, ano, delta);
    CbMes->setCurrentIndex(mes - 1);
    SpAnoB->setValue(ano);
}

void TFormDateEx::escolherData(QLineEdit *campo)
{
    QDate data = Clock::today();
    // A blank field opens the picker on today; an unreadable one reports the error and leaves the
    // field untouched.
    if (!campo->text().trimmed().isEmpty()) {
        try {
            data = Conversion::toDate(campo->text());
        } catch (const ConversionError &e) {
            Dialogs::error(e.message());
            return;
        }
    }
    // A cancelled picker returns the date it opened with, so the field is still rewritten in the
    // short dd/MM/yy form.
    campo->setText(SelecaoPeriodo::dataCurta(TFormSelData3::selecionarData(data)));
}

std::optional<QDate> TFormDateEx::lerDataUnica() const
{
    // In month mode "03/24" is read as "01/03/24".
    const QString texto = m_mes ? QStringLiteral("01/") + EdDataUnica->text() : EdDataUnica->text();
    try {
        return Conversion::toDate(texto);
    } catch (const ConversionError &e) {
        Dialogs::error(e.message());
        return std::nullopt;
    }
}

void TFormDateEx::passoDataUnica(int delta)
{
    const auto data = lerDataUnica();
    if (!data)
        return;
    // Month mode steps by months and day mode by days, for example "31/01/24" with +1 gives
    // "01/02/24".
    if (m_mes)
        EdDataUnica->setText(SelecaoPeriodo::mesAno(data->addMonths(delta)));
    else
        EdDataUnica->setText(SelecaoPeriodo::dataCurta(data->addDays(delta)));
}

void TFormDateEx::escolherDataUnica()
{
    const auto data = lerDataUnica();
    if (!data)
        return;
    // The picker answers the date it was given on cancel, so the field then keeps the same date.
    const QDate escolhida = TFormSelData3::selecionarData(*data);
    EdDataUnica->setText(m_mes ? SelecaoPeriodo::mesAno(escolhida) : SelecaoPeriodo::dataCurta(escolhida));
}
