/*
 * Checks a CPF or CNPJ field against the kinds m_tipo allows. tipoValido asks TCheckDoc about a
 * CPF first and a CNPJ second, and valido() turns that into the yes or no CampoVerificado colours
 * the field by. When setPontuarAoSair is on, editingFinished rewrites a valid number in its
 * punctuated form.
 */
#include "CampoCpfCnpj.h"

#include "CheckDoc.h"
#include "KxUteisTexto.h"

#include <QRegularExpressionValidator>

CampoCpfCnpj::CampoCpfCnpj(QWidget *parent, Tipo tipo) : CampoVerificado(parent), m_tipo(tipo)
{
    // 18 is the length of a fully punctuated CNPJ such as "11.222.333/0001-81".
    setMaxLength(18);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./\\- ]*")), this));
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // The comparison skips setText when the text is already punctuated.
        if (m_pontuar && valido() && text() != formatado())
            setText(formatado());
    });
}

void CampoCpfCnpj::setTipo(Tipo tipo)
{
    m_tipo = tipo;
    // A new kind can make the same text valid or invalid, so the colour is worked out again.
    atualizarCor();
}

QString CampoCpfCnpj::digitos() const
{
    return KxUteis::OnlyDigits(text());
}

QString CampoCpfCnpj::formatado() const
{
    return KxUteis::FormatCpfCnpj(text().trimmed());
}

int CampoCpfCnpj::tipoValido() const
{
    // The same check the rest of the system makes: bare digits or the full punctuation.
    const QString d = text().trimmed();
    if ((m_tipo & Cpf) && TCheckDoc::cpfValido(d))
        return Cpf;
    if ((m_tipo & Cnpj) && TCheckDoc::cnpjValido(d))
        return Cnpj;
    return 0;
}
