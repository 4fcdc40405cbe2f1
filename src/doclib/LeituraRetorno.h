#pragma once

// The number fields of one detail line of a bank return file, read by the bank's
// own line reader (its KxLerRetorno) or, for a bank whose rules are missing, by the
// default reader. Never throws.

#include <QByteArray>

class TrkValores;

namespace LeituraRetorno {

struct Numeros
{
    QByteArray nossoNumero;
    QByteArray seuNumero;
};

// The header the readers expect, rebuilt from what the caller knows of the file's
// first line: its length (400, 120, else 240), the bank code where the layout keeps
// it and bank 399's extra code. Given the file's own 400-column header of that bank,
// its bank name field (80-94) too: Banco do Brasil's reading tells one kind of file
// by it.
QByteArray Cabecalho(const QByteArray &banco, const QByteArray &codigoExtra, bool de400,
                     bool de120, const QByteArray &doArquivo = QByteArray());

// The reader of one file: the header and the bank's reading are found once, and each
// line is read once into values, both numbers at a time.
class Leitor
{
public:
    Leitor(const QByteArray &banco, const QByteArray &codigoExtra, bool de400, bool de120,
           const QByteArray &cabecalhoDoArquivo = QByteArray());
    Numeros ler(const QByteArray &linha) const;

private:
    using LerValores = void(const QByteArray &, const QByteArray &, const QByteArray &, TrkValores &);
    using LerTexto = void(const QByteArray &, const QByteArray &, const QByteArray &, QByteArray &);
    // A bank's reading of the two numbers alone (header, line; out nosso número, out
    // seu número), false where only its full reading can tell them.
    using LerNumeros = bool(const QByteArray &, const QByteArray &, QByteArray &, QByteArray &);

    QByteArray m_cabecalho;
    LerValores *m_valores = nullptr; // the bank's reading, or
    LerTexto *m_texto = nullptr;     // a bank that only answers text; neither: the default
    LerNumeros *m_numeros = nullptr; // the numbers alone, tried first
};

Numeros Ler(const QByteArray &linha, const QByteArray &banco, const QByteArray &codigoExtra,
            bool de400, bool de120);

} // namespace LeituraRetorno
