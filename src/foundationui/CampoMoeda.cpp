#include "CampoMoeda.h"

#include "Errors.h"
#include "KxUteisConversoes.h"

#include <QRegularExpressionValidator>
#include <QStyle>

CampoMoeda::CampoMoeda(QWidget *parent) : CampoVerificado(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Letters are refused at the keyboard; the reading itself takes any text.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.()\\- ]*")), this));
    connect(this, &QLineEdit::editingFinished, this, &CampoMoeda::formatar);
}

Currency CampoMoeda::valor() const
{
    if (!m_textoMostrado.isNull() && text() == m_textoMostrado)
        return m_valor;
    return KxUteis::ToCurrency(text());
}

void CampoMoeda::setValor(Currency valor)
{
    m_valor = valor;
    m_textoMostrado = KxUteis::CurrencyToText(valor);
    setText(m_textoMostrado);
}

void CampoMoeda::limpar()
{
    m_textoMostrado = QString();
    clear();
}

QSize CampoMoeda::sizeHint() const
{
    QSize tamanho = CampoVerificado::sizeHint();
    const int largura = fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999.999,99"))
                        + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    tamanho.setWidth(qMax(tamanho.width(), largura));
    return tamanho;
}

bool CampoMoeda::valido() const
{
    try {
        KxUteis::ToCurrencyStrict(text());
        return true;
    } catch (const ConversionError &) {
        return false;
    }
}

void CampoMoeda::formatar()
{
    // A blank field stays blank; a text that cannot be an amount stays as typed,
    // painted, for the clerk to mend.
    if (vazio() || !valido() || text() == m_textoMostrado)
        return;
    setValor(valor());
}
