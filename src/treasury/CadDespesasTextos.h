#pragma once

// Texts of the entry editor's fields, shared by the files of TFormCadDespesas.

#include "Currency.h"
#include "KxUteis.h"

#include <QString>

namespace CadDespesasTextos {

inline const QString Formato = QStringLiteral("dd/MM/yyyy");

inline QString moeda(Currency c)
{
    return KxUteis::CurrencyToText(c);
}

inline Currency ler(const QString &t)
{
    return KxUteis::ToCurrency(t);
}

// "outros" / "outras" ask for a complement.
inline bool pedeComplemento(const QString &descricao)
{
    const QString d = descricao.trimmed().toLower();
    return d == QLatin1String("outros") || d == QLatin1String("outras");
}

// A retention's status column once it is settled.
inline bool liquidada(const QString &status)
{
    return status == QLatin1String("1");
}

} // namespace CadDespesasTextos
