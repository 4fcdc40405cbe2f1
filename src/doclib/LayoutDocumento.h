#pragma once

// The layouts of the document kinds: slips of models A and B on office paper, on
// A4 and for ink-jet printers, carnets of two and three slips a sheet, receipts,
// statements, address labels and letters. Each draws the items of a document on a
// Tela; the slip's parts follow the banks' layout (payer's receipt and
// compensation form with the bar code).

#include "KxXmlPadrao.h"

class Tela;

namespace LayoutDocumento {

// True for the kinds that come out on paper.
bool Imprimivel(int tipo);
// Draws every item of the document; answers the number of items drawn.
int Desenhar(Tela &tela, const TKxXmlPadrao::Documento &documento);

// The placeholders %nome% of a text filled from the item's variables, then from
// the document's; a name that is neither stays as it is.
QString Preencher(const QString &texto, const TKxXmlPadrao::Variaveis &item,
                  const TKxXmlPadrao::Variaveis &globais);

} // namespace LayoutDocumento
