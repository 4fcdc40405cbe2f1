#pragma once

// The number fields of one detail line of a bank return file, read by the bank's
// own line reader (its KxLerRetorno) or, for a bank whose rules are missing, by the
// default reader. Never throws.

#include <QByteArray>

namespace LeituraRetorno {

struct Numeros
{
    QByteArray nossoNumero;
    QByteArray seuNumero;
};

// The header the readers expect, rebuilt from what the caller knows of the file's
// first line: its length (400, 120, else 240), the bank code where the layout keeps
// it and bank 399's extra code.
QByteArray Cabecalho(const QByteArray &banco, const QByteArray &codigoExtra, bool de400,
                     bool de120);

Numeros Ler(const QByteArray &linha, const QByteArray &banco, const QByteArray &codigoExtra,
            bool de400, bool de120);

} // namespace LeituraRetorno
