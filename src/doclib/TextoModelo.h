#pragma once

// The letter models' text as callers hand it to the library: the letter code
// passes a model as it is stored (the RTF document as hexadecimal text), others
// pass RTF or plain text. The library turns a hex model into its RTF once, when
// the variable is set, so every layout reads RTF or plain text only.

#include <QString>

namespace TextoModelo {

// True for an RTF document written as hexadecimal text ("7B5C727466..." for
// "{\rtf"), blanks and line breaks before it allowed.
bool ehRtfHex(const QString &valor);
// The RTF of a hex model; any other value as it is.
QString decodificar(const QString &valor);
// The plain text of an RTF document, one line per paragraph; any other value as
// it is.
QString textoPlano(const QString &valor);

} // namespace TextoModelo
