#pragma once

// Splitting money into shares that add up to it to the cent. Each share is cut
// to the cent below and the cents left over go one each to the shares with the
// largest remainders (of equal remainders, the later share, as an editor puts
// the rest on the last one). Every figure built from an apportionment goes
// through here, so that a split entry and its shares never differ by a cent.

#include "Currency.h"

#include <QList>

namespace Repartir {

// total (rounded to the cent) in proportion to the weights, which must not be
// negative; all zero when the weights are. The parts add up to the total.
QList<Currency> proporcional(Currency total, const QList<Currency> &pesos);

// The shares of total given as percentages. Percentages that make a whole (100
// within 0,009, as the apportionment editor keeps them) share the total itself;
// others share what they cover, total x sum / 100 to the cent.
QList<Currency> percentuais(Currency total, const QList<Currency> &percentuais);

// Amounts of up to four decimals rounded to the cent so that they add up to their
// own sum rounded to the cent.
QList<Currency> aoCentavo(const QList<Currency> &valores);

} // namespace Repartir
