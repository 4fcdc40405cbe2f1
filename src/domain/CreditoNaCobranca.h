#pragma once

// A charge holding its customer's credit after a line left it (the settlement that
// left the line reversed, the line taken out in the editor, a cancelled charge's
// line taken by another charge): the credit is split again as the charge's issue
// splits it. The charge never goes below zero; an open one come to 0,00 is settled
// by the credit; the part of a credit it no longer uses waits for the customer's
// next charge as a line of its own, keeping where it comes from. Decided on the
// stored rows inside the caller's transaction.

#include "Currency.h"

#include <QString>
#include <QStringList>

class ConexaoDados;

namespace CreditoNaCobranca {

struct Resultado
{
    // Why not: the charge stays below zero with no credit to give back, or another
    // clerk changed it meanwhile. The caller rolls back.
    QString recusa;
    Currency valor;     // the charge's issued amount after
    Currency devolvido; // the credit that waits again
    // What the clerk is told of the credit that waits again.
    QStringList avisos;
    // What the clerk is told of the charge settled by the credit; empty when not.
    QString liquidacao;
};

// The stored charge's amount (after the line left it, open, cancelled, or settled
// by the credit alone) balanced again against the credits it holds.
Resultado reequilibrar(ConexaoDados *conexao, qint64 idCobranca);

// Why the stored charge cannot stay as it is: open at 0,00 with nothing covering
// it (no slip to pay, none the bank registers); empty otherwise.
QString recusaSemValor(ConexaoDados *conexao, qint64 idCobranca);

} // namespace CreditoNaCobranca
