#pragma once

// The letters of a letter window (TFormCarta) to a list of customers, from the
// letter fields the letter dialog set: printed through the document library or
// merged and put into the e-mail queue, optionally with one occurrence per
// customer in the occurrence book.

#include "ModeloTextoClass.h"

#include <QString>
#include <QStringList>

class TDadosSeguranca;
class TFormCarta;

namespace CartasClientes {

// The customers in the order given. The occurrences, when asked, are written all
// together before the letters, or none of them.
void imprimir(const TFormCarta &carta, const QStringList &idsSacados, TDadosSeguranca *usuario);
// One message per customer with an e-mail address; answers how many were queued.
int enviar(const TFormCarta &carta, const QStringList &idsSacados, TDadosSeguranca *usuario);

// Deletes a user model (one just created and then cancelled).
bool excluirModelo(int idModelo);

// The model the letter fields name, with the application it serves.
TDadosModelo modeloDaCarta(const TFormCarta &carta);

} // namespace CartasClientes
