#pragma once

// The ASBACE pair of check digits that closes the bar-code free field of banks 151,
// 035 and 047 (bank 453 publishes the routines too): a modulo-10 digit and a
// modulo-11 digit over the 23 digits before them. And the weighted sums of the
// nosso-número check digits of those banks, whose weights are fixed texts.

#include <QByteArray>

namespace rkAsbace {

// The weights of bank 151's nosso-número digit (23 positions; bank 035 uses the first
// 22). Not a repeating cycle: positions 13 to 16 read 3, 1, 3, 1.
inline constexpr const char *PesosNossoNumero = "31973197319731319731973";

// The sum of each digit times the weight at the same position (weights written as
// a text of digits). A character that is not a digit counts as 0; positions beyond
// either text count nothing.
int SomaPonderada(const QByteArray &numero, const char *pesos);

// 10 minus (sum modulo 10); a multiple of 10 gives "0".
QByteArray Modulo10DaSoma(int soma);
// Sum modulo 11: remainders 0 and 1 give "0", any other r gives 11 - r.
QByteArray Modulo11DaSoma(int soma);

// The first digit, over the 23 digits: weights 2, 1, 2, ..., a product above 9
// counting as the product minus 9.
QByteArray Digito1(const QByteArray &numero);
// The second digit, over the 23 digits and the first one: weights 7 down to 2,
// repeated, modulo 11. At remainder 1 the 24th character (the first digit) goes up
// by one, 9 becoming 0, in `numero` itself, which then holds the first 23
// characters and the corrected digit; the digit is computed again from it.
// `aparar` trims `numero` first (bank 151 does, the others do not).
QByteArray Digito2(QByteArray &numero, bool aparar);

// The 23 digits followed by their pair, the first digit as corrected by the second
// (computed with `aparar` as Digito2 does).
QByteArray ComPar(const QByteArray &numero23, bool aparar);

} // namespace rkAsbace
