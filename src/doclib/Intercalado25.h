#pragma once

// The bank slip's bar code: Interleaved 2 of 5 over the 44 digits. Our own
// encoder rather than a general bar-code library: the symbology is a table of ten
// patterns, and the slip needs its bars as exact rectangles in millimetres (the
// banks fix the narrow bar, the 3:1 ratio and the height), which is what this
// hands the page directly, with no raster or scaling step in between.

#include <QByteArray>
#include <QList>

namespace Intercalado25 {

// Narrow element 0.254 mm (the banks ask for at least 0.25 mm), wide three times
// that, 13 mm high, with quiet zones of ten narrow elements before and after.
constexpr double Estreita = 0.254;
constexpr double Razao = 3.0;
constexpr double Altura = 13.0;
constexpr double ZonaMuda = 10 * Estreita;

struct Barra
{
    double x;       // from the start of the first bar, in mm
    double largura; // in mm
};

// The bars of an even number of digits (start and stop patterns included); empty
// for an odd count or a text with anything but digits.
QList<Barra> Barras(const QByteArray &digitos, double estreita = Estreita, double razao = Razao);
// Length from the first bar's start to the last bar's end.
double Comprimento(int quantidadeDigitos, double estreita = Estreita, double razao = Razao);

} // namespace Intercalado25
