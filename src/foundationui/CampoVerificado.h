#pragma once

#include <QLineEdit>

// The base of the typed fields of the windows: an edit that knows whether its
// text is acceptable and paints itself light yellow, as the parameter sets paint
// bound fields, while it is invalid, or empty and required.
class CampoVerificado : public QLineEdit
{
    Q_OBJECT

public:
    explicit CampoVerificado(QWidget *parent = nullptr);

    // A required field is painted while it is empty.
    void setObrigatorio(bool obrigatorio);
    bool obrigatorio() const { return m_obrigatorio; }

    // Blank or only spaces.
    bool vazio() const;
    // Whether the text as it stands is acceptable (an empty text is, unless the
    // field is required).
    bool aceito() const { return vazio() ? !m_obrigatorio : valido(); }
    // Light yellow while not aceito().
    bool pintado() const { return m_pintado; }
    // The warning for a text that is not acceptable, naming the field by its
    // caption; empty when aceito().
    QString recusa(const QString &rotulo) const;

protected:
    // Whether a text that is not blank holds a value of the field's kind.
    virtual bool valido() const = 0;
    // What the field holds, for the warning: "uma data válida".
    virtual QString esperado() const { return QStringLiteral("um valor válido"); }
    // Paints by aceito(); subclasses call it when the text changes.
    void atualizarCor();

private:
    bool m_obrigatorio = false;
    bool m_pintado = false;
};
