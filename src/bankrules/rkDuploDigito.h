#pragma once

// The "duplo dígito" that closes the bar-code key of banks 021, 070 and 041: a
// modulo-10 digit and a modulo-11 digit over the key followed by the first.

#include <QByteArray>

namespace rkDuploDigito {

// d1 is modulo 10 of the text. The remainder of modulo 11 (weights 2 to 7) of the text
// and d1 decides d2: 0 gives 0, above 1 gives 11 minus it, and 1 raises d1 by one
// (9 to 0) and computes again. Two digits.
QByteArray DuploDigito(const QByteArray &texto);

} // namespace rkDuploDigito
