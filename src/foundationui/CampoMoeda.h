#pragma once

#include "CampoVerificado.h"
#include "Currency.h"

// A money field: the clerk types "1.234,56", "-10", "(10,00)"; the text is read
// leniently as everywhere in the system and, on leaving the field, shown again
// with two decimals ("1.234,56"). The value keeps every decimal it was given:
// an amount set with four decimals and not edited comes back unchanged, even
// though the field shows two. An amount beyond the range of money, or a text with
// two commas, paints the field; a blank text is 0.
class CampoMoeda : public CampoVerificado
{
    Q_OBJECT

public:
    explicit CampoMoeda(QWidget *parent = nullptr);

    Currency valor() const;
    void setValor(Currency valor);
    // Blank, so a required field shows as missing (valor() is then 0).
    void limpar();

    // Wide enough for "-999.999.999.999,99".
    QSize sizeHint() const override;

protected:
    bool valido() const override;

private:
    void formatar();

    // The amount last set and the text it was shown as.
    Currency m_valor;
    QString m_textoMostrado;
};
