#pragma once

// The arithmetic of an apportionment: shares of one amount kept as percentages and
// money values in step. Values are money with two decimals; when the percentages
// make a whole (100 within 0,009) the values add up to the amount exactly, split
// as the trial balance splits it (Repartir: the cents left over on the largest
// remainders, of equal ones the later share).

#include "Currency.h"

#include <QList>
#include <QString>
#include <optional>

namespace RateioCalculo {

// A cell of the percentage or value column; empty cells take no part.
using Celula = std::optional<Currency>;

// The money read of a cell text: empty for a blank text, nullopt-with-error when
// the text is no number (*ok false).
Celula ler(const QString &texto, bool *ok);

// Percent as the editor reads it: formatted with six decimals and read back as
// money, so four decimals count.
Currency percentual(const QString &texto);

// 100 x cell / sum for every non-empty cell; unchanged when the sum is zero.
QList<Celula> normalizar(const QList<Celula> &percentuais);

// Values of the percentages: total x p / 100 at two decimals; shares of a whole
// add up to the total (Repartir::proporcional).
QList<Celula> valoresDePercentuais(Currency total, const QList<Celula> &percentuais);

// Percentages of the values (rounded to two decimals), total x 100 at six
// decimals; nothing when the total is zero.
QList<Celula> percentuaisDeValores(Currency total, const QList<Celula> &valores);

Currency soma(const QList<Celula> &celulas);

// "33.3333333333" for the grid: general format, up to ten significant digits,
// the decimal comma of the screen.
QString textoPercentual(Currency valor, int decimais);

} // namespace RateioCalculo
