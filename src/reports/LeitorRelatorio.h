#pragma once

// What the renderers read a report document through: its rows one after the
// other, each field by name. TXML2Cob reads them from a document's file;
// TLeitorLinhas straight from the rows the builder kept while writing.

#include <QString>

class TLeitorRelatorio
{
public:
    virtual ~TLeitorRelatorio() = default;

    virtual bool fim() const = 0;
    // Advances to the next row to deliver.
    virtual void proximo() = 0;
    // A field of the options, else of the current row (names in any case); "" when absent.
    virtual QString valor(const QString &nome) const = 0;
    // Field "cN.nome" of the current row: the renderers ask this for every cell.
    virtual QString campo(int coluna, const char *nome) const
    {
        return valor(QLatin1Char('C') + QString::number(coluna) + QLatin1Char('.') + QLatin1String(nome));
    }
};
