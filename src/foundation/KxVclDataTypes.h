#pragma once

// The factory of typed values and their editing gestures. The gestures ask through
// the platform dialog layer, so data classes build typed values without widgets.

#include "KxDataTypes.h"

#include <memory>

// The handlers bound to each typed value; they keep no state.
class TKxVclDataTypes
{
public:
    static void alternarBooleano(TKxDataTypes &valor);
    static void proximaOpcao(TKxDataTypes &valor);
    static void escolherData(TKxDataTypes &valor);
    static void alternarPadraoData(TKxDataTypes &valor);
    static void pedirTextoPadrao(TKxDataTypes &valor);
    static void pedirInteiroPadrao(TKxDataTypes &valor);
    static void pedirMoedaPadrao(TKxDataTypes &valor);
};

namespace KxVclDataTypes {

// The typed value of a definition "type word,default" with its gestures bound;
// nullptr for a type word that is none of "sim_ou_não", "inteiro", "seleção",
// "alfanumérico", "moeda" and "data" (any case, blanks around).
std::unique_ptr<TKxDataTypes> criarValorTipado(const QString &definicao);

} // namespace KxVclDataTypes
