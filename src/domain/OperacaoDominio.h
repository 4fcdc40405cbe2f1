#pragma once

// What every domain operation reads of its parameter set.

#include "KxParams.h"
#include "dadosSeguranca.h"

namespace Dominio {

inline QString param(const TKxParams &params, const char *nome)
{
    return params.GetParam(QLatin1String(nome));
}

// True when the set's user holds the right; a set without a user holds none.
inline bool permitido(const TKxParams &params, int direito)
{
    return params.user() && params.user()->HasRight(direito);
}

} // namespace Dominio
