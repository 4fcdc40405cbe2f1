#pragma once

// The utility unit: stateless free functions in namespace KxUteis, one header per
// theme. Include this one to have them all.
#if __has_include("KxUteisConversoes.h")
#include "KxUteisConversoes.h"
#endif
#if __has_include("KxUteisTexto.h")
#include "KxUteisTexto.h"
#endif
#if __has_include("KxUteisSeguranca.h")
#include "KxUteisSeguranca.h"
#endif
#if __has_include("KxUteisListas.h")
#include "KxUteisListas.h"
#endif
#if __has_include("KxUteisArquivos.h")
#include "KxUteisArquivos.h"
#endif
#if __has_include("KxUteisHex.h")
#include "KxUteisHex.h"
#endif
