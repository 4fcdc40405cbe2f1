#pragma once

// The small steps every domain operation shares: reading its parameter set, the
// access right of the set's user and the audit line written after a change.

#include "KxParams.h"
#include "dadosSeguranca.h"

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

} // namespace OperacaoDominio
