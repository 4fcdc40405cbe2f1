#pragma once

// How many lines of the statement text ("prestação de contas") each slip layout
// prints in its body, and whether a text fits in the normal font, needs the
// reduced font, or does not fit.

#include <QStringList>

namespace BoletosConstantes {

// Lines wider than this force the reduced font.
inline constexpr int LarguraFonteNormal = 70;

// The name=value list "Pag1Col1", "Pag1Col2", "Pag2Col1", "Pag2Col2",
// "TotalSimplex", "TotalDuplex" and "fonte" ("0", "1" reduced, "2" normal) for
// the layout code. Trying the normal font and failing answers the reduced-font
// capacities with "fonte" "1".
QStringList layoutPrestacao(int modelo, const QString &texto, bool duplex, bool tentarNormal);

// The longest CR LF separated line, trimmed of blanks and control characters.
int maiorLinha(const QString &texto);
// The number of CR characters.
int contarLinhas(const QString &texto);

} // namespace BoletosConstantes
