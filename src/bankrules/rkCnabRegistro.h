#pragma once

// A record of a bank file written field by field at the 1-based positions of its
// layout table, so the writer reads like the table it follows; and the reader of the
// eight-digit dates of 240-column files.

#include "rkCnab.h"

#include <QByteArray>
#include <QDate>
#include <QTime>

namespace rkCnab {

class Registro
{
public:
    // `tamanho` blanks: positions no field is put at stay blank.
    explicit Registro(int tamanho);

    // A text already of its width (a constant, a code from a table). A field that
    // does not fit in the record is a fault of the layout code: logic_error.
    Registro &Fixo(int posicao, const QByteArray &texto);
    // N(w): right-aligned with fill 0. A(w): left-aligned with blank fill.
    Registro &N(int posicao, int largura, const QByteArray &valor);
    Registro &N(int posicao, int largura, qint64 valor);
    Registro &A(int posicao, int largura, const QByteArray &valor);
    // Any other alignment or fill of rkCobranca::Formatar.
    Registro &Campo(int posicao, int largura, const QByteArray &valor, bool alinharEsquerda,
                    char preenchimento);
    // Whole cents, zero-padded (rkCnab::Centavos: a negative amount is refused).
    Registro &Valor(int posicao, int largura, Currency valor);
    // A date by a Qt pattern ("ddMMyyyy", "ddMMyy"); a date not set prints as the
    // zero date 30/12/1899, as bank files always carried it.
    Registro &Data(int posicao, const QDate &data, const char *padrao);
    // A time by a Qt pattern ("HHmmss"); none prints as midnight.
    Registro &Hora(int posicao, const QTime &hora, const char *padrao);

    const QByteArray &Linha() const { return m_linha; }

private:
    QByteArray m_linha;
};

// Eight characters ddmmyyyy read strictly; blanks or zeros are a date not set, an
// impossible date or a field that is not a number raises the conversion error.
QDate LerDDMMAAAA(const QByteArray &campo);

} // namespace rkCnab
