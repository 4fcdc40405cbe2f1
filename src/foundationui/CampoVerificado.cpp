/*
 * Keeps a line edit's colour in step with aceito(): each text change and each change of the
 * required flag repaint it through BoundControl, and recusa() turns the same test into the clerk's
 * warning.
 */
#include "CampoVerificado.h"

#include "BoundControl.h"

CampoVerificado::CampoVerificado(QWidget *parent) : QLineEdit(parent)
{
    // Painted on every change, so a field mended by typing loses its colour at once.
    connect(this, &QLineEdit::textChanged, this, &CampoVerificado::atualizarCor);
}

void CampoVerificado::setObrigatorio(bool obrigatorio)
{
    m_obrigatorio = obrigatorio;
    // Repainted at once, since an empty field turns acceptable or not by this flag alone.
    atualizarCor();
}

bool CampoVerificado::vazio() const
{
    return text().trimmed().isEmpty();
}

void CampoVerificado::atualizarCor()
{
    m_pintado = !aceito();
    BoundControl(this).paint(m_pintado);
}

QString CampoVerificado::recusa(const QString &rotulo) const
{
    if (aceito())
        return {};
    if (vazio())
        return QStringLiteral("Preencha o campo \"%1\".").arg(rotulo);
    return QStringLiteral("O campo \"%1\" não contém %2: '%3'.").arg(rotulo, esperado(), text().trimmed());
}
