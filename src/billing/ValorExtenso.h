#pragma once

#include <QString>
#include <QtGlobal>

// Amounts in Portuguese words for documents such as the settlement receipt. The
// pieces are joined as they come, blanks included: callers print the text as is.
namespace ValorExtenso {

// A whole number in words; 0 gives an empty text.
QString NumeroPorExtenso(quint32 n);

// Reais and centavos in words, from 0,01 to 4.294.967.295,99; outside that range
// raises KxError "<valor> Valor fora da faixa 0,01..4294967295,99".
QString ValorPorExtenso(double valor);

} // namespace ValorExtenso
