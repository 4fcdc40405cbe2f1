#pragma once

// The bar code and the digitable line of a bank slip by the Brazilian banks'
// standard (the febraban layout every bank shares):
//
//   bar code (44 digits): bank (3), currency "9", general check digit, due-date
//   factor (4), amount in cents (10), the bank's free field (25);
//   digitable line (47 digits): three fields of the bar code's bank, currency and
//   free field, each closed by its modulo-10 digit, then the general check digit,
//   then factor and amount.

#include "Currency.h"

#include <QByteArray>
#include <QDate>

namespace CodigoBarras {

// Days from 07/10/1997; past 9999 the count starts again at 1000, as the banks
// did on 22/02/2025. A null date or one before the base date gives 0 (no due date).
int FatorVencimento(const QDate &vencimento);

// Modulo 11 over the 43 other digits, weights 2 to 9 from the right; the results
// 0, 10 and 11 become 1.
char DigitoGeral(const QByteArray &semDigito);

// The 44 digits. Throws KxError for a bank code that is not 3 digits, a free field
// that is not 25 digits, or an amount that is negative or does not fit 10 digits
// of cents.
QByteArray Montar(const QByteArray &banco, const QDate &vencimento, Currency valor,
                  const QByteArray &campoLivre);

// True for 44 digits whose general check digit is right.
bool Valido(const QByteArray &codigo);

// "34191.09008 00015.710296 30132.800001 9 43950000002980"; empty unless `codigo`
// is a valid bar code.
QByteArray LinhaDigitavel(const QByteArray &codigo);

} // namespace CodigoBarras
