#pragma once

// Where a finished document goes. The document's variables choose:
//   "saida"      "visualizar" (the print preview; also when empty), "impressora"
//                (the printer named by "impressora", else the default one), "pdf";
//   "arquivopdf" the PDF file; empty: a new file in the program's TEMP folder.
// A process may set defaults for documents that name no output (TKxXmlPadrao).

#include "KxXmlPadrao.h"

class QPrinter;

namespace SaidaDocumento {

// Writes the document as PDF; throws KxError when the file cannot be written.
void GravarPdf(const TKxXmlPadrao::Documento &documento, const QString &arquivo);
// Draws the document on a printer that has not begun printing.
void Imprimir(const TKxXmlPadrao::Documento &documento, QPrinter &impressora);
// The print preview, modal, with the printer's and "Salvar em PDF" buttons. On a
// platform without a screen (offscreen) nothing can be seen and nothing is shown.
void Visualizar(const TKxXmlPadrao::Documento &documento);
// A new PDF name in the TEMP folder.
QString ArquivoTemporario();

} // namespace SaidaDocumento
