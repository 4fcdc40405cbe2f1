#pragma once

// The companion program beside the executable that prints and previews report
// documents and sends the e-mail queue. The system only starts it; it never waits
// for it nor reads anything back. A missing program is not reported.

#include <QString>

namespace Deruvuzova {

// The program in the program folder: "deruvuzova.exe" when that file exists, else
// the executable "deruvuzova" as built here.
QString programa();
// The check token of a finished document: the MD5 of the file's bytes followed by
// the MD5 of its full path with the salt "qmw47"; 64 upper-case hex digits.
QString tokenImpressao(const QString &arquivo);
// Starts the program on the document (print or preview) and returns at once.
void imprimir(const QString &arquivo);

} // namespace Deruvuzova
