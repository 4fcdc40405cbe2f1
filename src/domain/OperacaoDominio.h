#pragma once

// The small steps every domain operation shares: reading its parameter set, the
// access right of the set's user and the audit line written after a change.

#include "Conversion.h"
#include "KxParams.h"
#include "KxUteisConversoes.h"
#include "SqlTexto.h"
#include "dadosSeguranca.h"

#include <QRegularExpression>
#include <QString>

namespace OperacaoDominio {

inline QString param(const TKxParams &params, const char *nome)
{
    return params.GetParam(QLatin1String(nome));
}

// A set without a user holds no right.
inline bool permitido(const TKxParams &params, int direito)
{
    return params.user() && params.user()->HasRight(direito);
}

inline void auditar(const TKxParams &params, const QString &texto)
{
    if (params.user())
        params.user()->WriteAudit(1, texto);
}

// A date typed as dd/mm/yyyy, as a quoted SQL date ('mm/dd/yyyy'). Raises
// ConversionError for anything else, the empty text included.
inline QString dataSqlQuoted(const QString &texto)
{
    return SqlTexto::literal(KxUteis::SqlDate(Conversion::toDate(texto.trimmed())));
}

// A key that goes into a statement unquoted: a whole number, nothing else.
inline QString chaveInteira(const QString &texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    t.toLongLong(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("Código inválido: ") + texto);
    return t;
}

// A list of keys separated by "," for an IN (...): digits, commas and blanks only.
inline QString listaDeChaves(const QString &texto)
{
    static const QRegularExpression lista(QStringLiteral("^\\s*[0-9]+(\\s*,\\s*[0-9]+)*\\s*$"));
    if (!lista.match(texto).hasMatch())
        throw ConversionError(QStringLiteral("Lista de códigos inválida: ") + texto);
    return texto.trimmed();
}

} // namespace OperacaoDominio
