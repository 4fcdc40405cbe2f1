/*
 * Shows a CalendarioMes as a 7 x 7 QTableWidget. Every change of date or look rebuilds all 49
 * items in atualizarCalendario and moves the current cell to the date's day. The day, month and
 * year setters try the change on a copy of the CalendarioMes; a changed date goes to mudarData,
 * which stores it, rebuilds the grid and emits OnChange. A click on a cell comes back through
 * currentCellChanged to celulaMudou and setDay. m_reconstruindo keeps the cell moves the control
 * makes itself from being read as the user's choice.
 */
#include "Calendario_vcl.h"

#include "Clock.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

TKxCalendarVCL::TKxCalendarVCL(QWidget *parent) : QTableWidget(7, 7, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::Box);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    // currentCellChanged fires both for the user's moves and for the setCurrentCell calls in the
    // rebuild; celulaMudou tells them apart by m_reconstruindo.
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int linha, int coluna, int, int) { celulaMudou(linha, coluna); });
    // Fills the grid for the date CalendarioMes started with, today unless told otherwise, before
    // the control is shown.
    atualizarCalendario();
}

void TKxCalendarVCL::setCalendarDate(const QDate &data)
{
    // An invalid date or the date already shown changes nothing and emits no OnChange.
    if (!data.isValid() || data == m_mes.data())
        return;
    m_mes.definirData(data);
    atualizarCalendario();
    emit OnChange();
}

void TKxCalendarVCL::mudarData(const QDate &data)
{
    // A date picked through the day, month or year setters turns UseCurrentDate off;
    // setCalendarDate leaves that flag as it is.
    m_usarDataAtual = false;
    m_mes.definirData(data);
    atualizarCalendario();
    emit OnChange();
}

void TKxCalendarVCL::setDay(int dia)
{
    // The copy lets CalendarioMes's range and sameness checks decide first; an ignored value
    // leaves the grid and the signal untouched.
    CalendarioMes novo = m_mes;
    if (novo.definirDia(dia))
        mudarData(novo.data());
}

void TKxCalendarVCL::setMonth(int mes)
{
    CalendarioMes novo = m_mes;
    if (novo.definirMes(mes))
        mudarData(novo.data());
}

void TKxCalendarVCL::setYear(int ano)
{
    CalendarioMes novo = m_mes;
    if (novo.definirAno(ano))
        mudarData(novo.data());
}

void TKxCalendarVCL::setStartOfWeek(TDayOfWeekName inicio)
{
    m_mes.definirInicioSemana(inicio);
    atualizarCalendario();
}

void TKxCalendarVCL::setUseCurrentDate(bool valor)
{
    m_usarDataAtual = valor;
    if (valor)
        setCalendarDate(Clock::today());
}

void TKxCalendarVCL::setWeekendColor(const QColor &cor)
{
    m_corFimSemana = cor;
    atualizarCalendario();
}

void TKxCalendarVCL::setWeekends(int diaSemana)
{
    m_fimSemana = diaSemana;
    atualizarCalendario();
}

void TKxCalendarVCL::mudarMes(int delta)
{
    // Goes through setCalendarDate, so a month step that lands on the date already shown rebuilds
    // nothing and signals nothing.
    setCalendarDate(CalendarioMes::mudarMes(m_mes.data(), delta));
}

void TKxCalendarVCL::atualizarCalendario()
{
    // Rebuilding the items and moving the current cell emit currentCellChanged; the flag makes
    // celulaMudou ignore them.
    m_reconstruindo = true;
    const QLocale locale;
    for (int coluna = 0; coluna < 7; ++coluna) {
        const int diaSemana = m_mes.diaSemanaDaColuna(coluna);
        const bool fimSemana = diaSemana == m_fimSemana;
        for (int linha = 0; linha < 7; ++linha) {
            // setItem gives the table ownership of the new item and replaces the one at that cell,
            // so each rebuild swaps all 49 items.
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (linha == 0) {
                // Qt counts Monday as 1 and Sunday as 7.
                item->setText(locale.dayName(diaSemana == 0 ? 7 : diaSemana, QLocale::ShortFormat));
                // The weekday row and blank cells lack ItemIsSelectable, so a click cannot select
                // them; the keyboard can still move the current cell there, which celulaMudou
                // handles.
                item->setFlags(Qt::ItemIsEnabled);
            } else if (const int dia = m_mes.diaDaCelula(coluna, linha)) {
                item->setText(QString::number(dia));
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            } else {
                item->setFlags(Qt::ItemIsEnabled);
            }
            // The weekend colour covers the whole column, the weekday name included.
            if (fimSemana)
                item->setForeground(m_corFimSemana);
            setItem(linha, coluna, item);
        }
    }
    const QPoint celula = m_mes.celulaDoDia(m_mes.data().day());
    // setCurrentCell takes the row first, so y comes before x.
    setCurrentCell(celula.y(), celula.x());
    m_reconstruindo = false;
    viewport()->update();
}

void TKxCalendarVCL::celulaMudou(int linha, int coluna)
{
    if (m_reconstruindo)
        return;
    const int dia = m_mes.diaDaCelula(coluna, linha);
    // Reached, for instance, when the arrow keys move onto the weekday row or a blank cell; the
    // selection jumps back to the current day.
    if (dia == 0) {
        // A cell without a day cannot hold the selection.
        const QPoint celula = m_mes.celulaDoDia(m_mes.data().day());
        m_reconstruindo = true;
        setCurrentCell(celula.y(), celula.x());
        m_reconstruindo = false;
        return;
    }
    // setDay ignores the day already selected, so moving back onto the same cell emits nothing.
    setDay(dia);
}

void TKxCalendarVCL::keyPressEvent(QKeyEvent *event)
{
    // Compared by text, so both "t" and "T" work, and this comes before the read-only check, so a
    // read-only calendar still jumps to today.
    if (event->text().compare(QLatin1String("t"), Qt::CaseInsensitive) == 0) {
        setCalendarDate(Clock::today());
        event->accept();
        return;
    }
    // Enter belongs to the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Ignored keys propagate to the parent, where the dialog's default button takes Enter.
        event->ignore();
        return;
    }
    // Read-only blocks keyboard navigation and, below, mouse presses; a double click still reaches
    // mouseDoubleClickEvent and emits OnDblClick.
    if (m_somenteLeitura) {
        event->ignore();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TKxCalendarVCL::mousePressEvent(QMouseEvent *event)
{
    if (m_somenteLeitura)
        return;
    QTableWidget::mousePressEvent(event);
}

void TKxCalendarVCL::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    emit OnDblClick();
}

void TKxCalendarVCL::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // With the grid shown, six one-pixel lines sit between the seven cells. Example: a viewport
    // 216 pixels wide gives (216 - 6) / 7 = 30 pixels per column.
    const int linha = showGrid() ? 1 : 0;
    const int largura = (viewport()->width() - 6 * linha) / 7;
    const int altura = (viewport()->height() - 6 * linha) / 7;
    for (int i = 0; i < 7; ++i) {
        setColumnWidth(i, largura);
        setRowHeight(i, altura);
    }
}
