#pragma once

// The small steps every domain operation shares: reading its parameter set, the
// access right of the set's user, the audit line written after a change, and
// the guards of keys, dates and order clauses that go into a statement as text.

#include "Conversion.h"
#include "KxParams.h"
#include "KxUteisConversoes.h"
#include "SqlTexto.h"
#include "customDados.h"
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

// A date typed in the short date format, as SQL writes it; raises when it is not
// a date (an empty text included).
inline QString dataSql(const QString &texto)
{
    return KxUteis::SqlDate(Conversion::toDate(texto.trimmed()));
}

// A key that goes into a statement as it is: a whole number, optionally in single
// quotes. Anything else could change the statement, so it raises.
inline QString chave(const QString &valor)
{
    static const QRegularExpression inteiro(QStringLiteral("^\\s*'?(-?[0-9]+)'?\\s*$"));
    const QRegularExpressionMatch m = inteiro.match(valor);
    if (!m.hasMatch())
        throw ConversionError(QStringLiteral("'%1' não é um código válido.").arg(valor));
    return m.captured(1);
}

// The program's own ORDER BY text; refused when it could end the statement.
inline QString ordemSegura(const QString &ordem)
{
    if (!SqlTexto::fragmentoSeguro(ordem))
        throw ErroDados(QStringLiteral("Ordenação inválida: ") + ordem);
    return ordem;
}

// A date typed as dd/mm/yyyy, as a quoted SQL date ('mm/dd/yyyy'). Raises
// ConversionError for anything else, the empty text included.
inline QString dataSqlQuoted(const QString &texto)
{
    return SqlTexto::literal(dataSql(texto));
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
