#pragma once

// Reading what other programs wrote: text files of unknown encoding, and the
// numbers, dates and texts in them, read strictly. Nothing here guesses: a value
// that is not exactly what the field takes is refused, so a bad line is refused
// rather than stored as something else.

#include "Currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace TextoImportado {

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped),
// else Windows-1252, which reads any byte.
QString decodificar(const QByteArray &bytes);

// Lines ended by CR LF, LF or CR alone; a last line break opens no line.
QStringList linhas(const QString &texto);

// The lines of a file, decoded as above. Raises FileError when it cannot be read.
QStringList lerLinhas(const QString &arquivo);

// Whether the whole file is valid UTF-8 (a sequence cut at its end is not), read a
// block at a time. Raises FileError when it cannot be read.
bool arquivoUtf8(const QString &arquivo);

// The text in Windows-1252 one byte per character, as fixed-width layouts count
// their positions: a character the code page lacks is "?", a pair of surrogates
// one "?" as well.
QByteArray win1252PorCaractere(const QString &texto);

// The same lines, one at a time, for files too big to hold as text: a first pass
// over the bytes decides the encoding as decodificar does, the second hands out the
// lines. Memory stays at one line and one read buffer whatever the file's size.
class LeitorLinhas
{
public:
    // Raises FileError when the file cannot be opened or read.
    explicit LeitorLinhas(const QString &arquivo);
    ~LeitorLinhas();
    LeitorLinhas(const LeitorLinhas &) = delete;
    LeitorLinhas &operator=(const LeitorLinhas &) = delete;

    // The next line, without its break; false at the end of the file.
    bool proxima(QString &linha);
    // The file's size in bytes and how many were read so far, for a progress bar.
    qint64 tamanho() const;
    qint64 lidos() const;

private:
    struct Dados;
    Dados *d;
};

// The first character of the text that Windows-1252 (the database's, the files')
// cannot hold, as shown to the user: a pair of surrogates is one character. Empty
// when it holds them all.
QString foraDoWin1252(const QString &texto);

// Empty when the database (Windows-1252) can hold every character of the text;
// otherwise a description of the first one it cannot hold, for the user:
// 'o caractere nulo', 'o caractere de controle 0x1B', 'o caractere "€"'...
// Control characters are refused as well: no field of ours takes them.
QString caractereRecusado(const QString &texto);

// A money amount as people write it here: digits, optionally grouped by '.' in
// threes, and at most two decimals after ','. No sign, no exponent, no blank
// inside; at most 13 digits before the comma.
std::optional<Currency> valor(const QString &texto);

// dd/mm/yyyy (day and month may have one digit), a real date, year 1900 to 2099.
std::optional<QDate> data(const QString &texto);

// Digits only, a number that fits an INTEGER column: an id or code.
std::optional<int> inteiro(const QString &texto);

} // namespace TextoImportado
