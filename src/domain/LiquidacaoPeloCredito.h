#pragma once

// A charge its customer's waiting credit covers in full (0,00 once the credit is
// taken) has nothing for a bank to collect: it is issued settled by that credit on
// its issue date, with no money received in any account, and never goes to a bank
// as a slip to pay. Undone (deleted, cancelled, its settlement reversed), the credit
// waits again, so it is given once. Decided on the stored rows inside the caller's
// transaction.

#include <QString>

class ConexaoDados;

namespace LiquidacaoPeloCredito {

// True on a RECEBIMENTO row (under alias, "R." or "") settled by a credit: settled,
// never at a bank, at 0,00 with a credit taken from a settlement's difference.
QString condicao(const QString &alias = QString());

// Whether the stored charge is settled by a credit.
bool liquidada(ConexaoDados *conexao, qint64 idCobranca);

// The charge just took its waiting lines: settled by the credit when that covers
// it whole and the charge is open (also in the earlier versions' open status 3)
// and unknown to the bank. True when settled.
bool liquidar(ConexaoDados *conexao, qint64 idCobranca);

// The settlement by credit of the charge reversed (its row already open again):
// the credit leaves it to wait for the customer's next charge and the charge bills
// its own amount. What the clerk is told; empty when it was no such charge.
QString desfazer(ConexaoDados *conexao, qint64 idCobranca);

// The settlement's text, naming the charges whose payment left the credit.
QString texto(ConexaoDados *conexao, qint64 idCobranca);

// What the clerk is told of the charge settled by the credit.
QString aviso(ConexaoDados *conexao, qint64 idCobranca);

} // namespace LiquidacaoPeloCredito
