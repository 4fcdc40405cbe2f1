#pragma once

// What the program may not change alone on a charge the bank holds, or may hold:
// the bank keeps what it registered with the entry (the account it was sent
// through, the amount, the interest and fine rates, the customer as the payer),
// and nothing the program writes afterwards reaches it but a write-off (and, where
// the bank's remittance has it, a new due date). Such a change is made by
// cancelling the charge and issuing a new one.
//
// Decided on the stored row inside the caller's transaction: the statement's
// condition carries the bank's standing (SituacaoBanco::detidos()) and its row count
// decides, so a remittance sent or a return read after the charge was loaded counts.
// A slip of a bank the program writes no remittance for reaches the bank by the
// bank's own channel; once the bank's return says it holds it, it is held alike.

#include "Currency.h"

#include <QString>
#include <optional>

class ConexaoDados;

namespace AlteracaoNoBanco {

// Why the charge may not pass to account novaConta; empty when it may (the same
// account, or a slip the bank does not hold).
QString recusaTrocaDeConta(ConexaoDados *conexao, qint64 idCobranca, const QString &novaConta);

// Why the charge's amount may not become novoValor; empty when it may (the same
// amount, or a slip the bank does not hold). novoValor is a money text ("150,00").
QString recusaTrocaDeValor(ConexaoDados *conexao, qint64 idCobranca, const QString &novoValor);

enum class Taxa { Juros, Multa };
// Why the charge's interest or fine rate (percent) may not become nova; empty when
// it may. No rate is the company's rate, as the charge stores it (NULL).
QString recusaTrocaDeTaxa(ConexaoDados *conexao, qint64 idCobranca, Taxa taxa, std::optional<Currency> nova);

// Why the charge may not pass to customer novoCliente (its id); empty when it may.
QString recusaTrocaDeCliente(ConexaoDados *conexao, qint64 idCobranca, const QString &novoCliente);

// What the charge editor saves of what the bank registered.
struct Edicao
{
    QString conta, valor, cliente;
    std::optional<Currency> juros, multa;
};
// The first of the refusals above the save meets; empty when it may go on.
QString recusaDaEdicao(ConexaoDados *conexao, qint64 idCobranca, const Edicao &edicao);

// A rate as the clerk types it ("2,5"; blank: the company's rate). ok false for a
// text that is no rate.
std::optional<Currency> taxaDoTexto(const QString &texto, bool *ok = nullptr);

} // namespace AlteracaoNoBanco
