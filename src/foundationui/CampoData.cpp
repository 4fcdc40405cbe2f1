/*
 * A date line edit with a calendar button inside its right edge. lerData turns the text into a
 * date: text without slashes goes through KxUteis::CompactDateToText first, then everything goes
 * through Conversion::readDate. data(), valido() and formatar() all read the text through lerData.
 * The button, F4 and Alt+Down open the dialog layer's date picker through escolherNoCalendario,
 * which works only while the field is editable or set to take its date from the calendar alone. On
 * editingFinished, a readable date is rewritten as dd/MM/yyyy.
 */
#include "CampoData.h"

#include "Conversion.h"
#include "Dialogs.h"
#include "KxUteisConversoes.h"
#include "SelDate3.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>

namespace {

const QString Formato = QStringLiteral("dd/MM/yyyy");

std::optional<QDate> lerData(const QString &texto)
{
    QString t = texto.trimmed();
    // Typed without bars: "05032012" or "050312".
    if (!t.contains(QLatin1Char('/'))) {
        t = KxUteis::CompactDateToText(t);
        // Digits that CompactDateToText cannot turn into a date give an empty text, which counts
        // as no date.
        if (t.isEmpty())
            return std::nullopt;
    }
    return Conversion::readDate(t);
}

} // namespace

CampoData::CampoData(QWidget *parent) : CampoVerificado(parent)
{
    setProperty("kxDateEdit", true);
    setMaxLength(10);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), this));
    setPlaceholderText(QStringLiteral("dd/mm/aaaa"));

    m_botao = new QToolButton(this);
    m_botao->setObjectName(QStringLiteral("btCalendario"));
    m_botao->setText(QStringLiteral("..."));
    m_botao->setToolTip(QStringLiteral("Escolher no calendário (F4)"));
    m_botao->setCursor(Qt::ArrowCursor);
    m_botao->setFocusPolicy(Qt::NoFocus);
    m_botao->setAutoRaise(true);
    // The right text margin equals the button's width, so typed text never runs under the button.
    setTextMargins(0, 0, m_botao->sizeHint().width(), 0);
    // Room for "00/00/0000" and the button.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + m_botao->sizeHint().width()
                    + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);

    connect(m_botao, &QToolButton::clicked, this, &CampoData::escolherNoCalendario);
    connect(this, &QLineEdit::editingFinished, this, &CampoData::formatar);
}

QDate CampoData::data() const
{
    // A text that does not read as a date gives a null QDate, the same answer as a blank field.
    return lerData(text()).value_or(QDate());
}

void CampoData::setData(const QDate &data)
{
    setText(data.isValid() ? data.toString(Formato) : QString());
}

void CampoData::setSoCalendario(bool so)
{
    m_soCalendario = so;
    // m_soCalendario is stored before setReadOnly, so the ReadOnlyChange handling in changeEvent
    // already sees the new value.
    setReadOnly(so);
    m_botao->setEnabled(calendarioDisponivel());
}

void CampoData::escolherNoCalendario()
{
    // A read-only field that is not calendar-only opens nothing, whether the request came from the
    // button or a key.
    if (!isEnabled() || !calendarioDisponivel())
        return;
    const auto escolhida = Dialogs::instance().date(TFormSelData3::Titulo, data());
    // Cancelling, or getting back an invalid date, leaves the text as it was.
    if (!escolhida || !escolhida->isValid())
        return;
    setData(*escolhida);
    // Emitted only for calendar choices; a typed date does not emit it.
    emit dataEscolhida(*escolhida);
}

bool CampoData::valido() const
{
    return lerData(text()).has_value();
}

void CampoData::resizeEvent(QResizeEvent *evento)
{
    CampoVerificado::resizeEvent(evento);
    const int moldura = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize tamanho = m_botao->sizeHint();
    // Placed inside the frame at the right edge, with the full inner height, and placed again on
    // every resize.
    m_botao->setGeometry(width() - moldura - tamanho.width(), moldura, tamanho.width(), height() - 2 * moldura);
}

void CampoData::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F4 || (evento->key() == Qt::Key_Down && evento->modifiers() & Qt::AltModifier)) {
        escolherNoCalendario();
        return;
    }
    CampoVerificado::keyPressEvent(evento);
}

void CampoData::changeEvent(QEvent *evento)
{
    CampoVerificado::changeEvent(evento);
    // A button that cannot open the calendar does not look as if it could.
    if (evento->type() == QEvent::ReadOnlyChange)
        m_botao->setEnabled(calendarioDisponivel());
}

void CampoData::formatar()
{
    // Text that does not read as a date stays as typed, and a date already written in this format
    // is not set again.
    if (const auto d = lerData(text()); d && d->toString(Formato) != text())
        setText(d->toString(Formato));
}
