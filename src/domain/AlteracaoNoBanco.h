#pragma once

// What the program may not change alone on a charge the bank holds, or may hold:
// the bank keeps what it registered (the account it was sent through, the amount),
// and nothing the program writes afterwards reaches it but a write-off. Such a
// change is made by cancelling the charge and issuing a new one.
//
// Decided on the stored row inside the caller's transaction: the statement's
// condition carries the bank's standing (SituacaoBanco::detidos()) and its row count
// decides, so a remittance sent or a return read after the charge was loaded counts.
// A charge whose bank the program sends no remittance to never leaves "never sent"
// and changes freely.

#include <QString>

class ConexaoDados;

namespace AlteracaoNoBanco {

// Why the charge may not pass to account novaConta; empty when it may (the same
// account, or a slip the bank does not hold).
QString recusaTrocaDeConta(ConexaoDados *conexao, qint64 idCobranca, const QString &novaConta);

// Why the charge's amount may not become novoValor; empty when it may (the same
// amount, or a slip the bank does not hold). novoValor is a money text ("150,00").
QString recusaTrocaDeValor(ConexaoDados *conexao, qint64 idCobranca, const QString &novoValor);

} // namespace AlteracaoNoBanco
