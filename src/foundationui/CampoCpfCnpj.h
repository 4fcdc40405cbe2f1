#pragma once

#include "CampoVerificado.h"

// A CPF/CNPJ field: digits alone or fully punctuated ("123.456.789-09",
// "11.222.333/0001-81"), as TCheckDoc takes them. The check digits are checked as the clerk types: the
// field stays light yellow until the number is a valid one of the kinds it takes.
class CampoCpfCnpj : public CampoVerificado
{
    Q_OBJECT

public:
    enum Tipo { Cpf = 1, Cnpj = 2, CpfOuCnpj = Cpf | Cnpj };

    explicit CampoCpfCnpj(QWidget *parent = nullptr, Tipo tipo = CpfOuCnpj);

    Tipo tipo() const { return m_tipo; }
    void setTipo(Tipo tipo);

    // The digits typed, without punctuation.
    QString digitos() const;
    // The number punctuated as a CPF or CNPJ; the text as typed when it is neither length.
    QString formatado() const;
    // What the valid number is: Cpf, Cnpj, or 0 for a blank or invalid field.
    int tipoValido() const;
    // Puts the number punctuated in the field when it is valid, on leaving it too.
    void setPontuarAoSair(bool pontuar) { m_pontuar = pontuar; }

protected:
    bool valido() const override { return tipoValido() != 0; }

private:
    Tipo m_tipo;
    bool m_pontuar = false;
};
