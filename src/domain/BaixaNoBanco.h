#pragma once

// The write-off of a slip held by a bank whose remittance the program does not
// write (the slip reached the bank by the bank's own channel). Cancelled, replaced
// by an agreement or settled here, the charge has its write-off queued as at any
// bank (SituacaoBanco), but no remittance ever carries it: the clerk asks the bank
// for it, slip by slip, and the bank's return confirming it ends the wait as at the
// other banks. Every path that queues a write-off names such a slip to the clerk
// with these texts.

#include <QString>
#include <QStringList>

class ConexaoDados;

namespace BaixaNoBanco {

// The line naming the charge's slip when its write-off is queued and its bank
// gets no remittance from the program: the bank, the slip's number, the amount and
// the due date the bank holds. Read on the stored row with prepared statements, so
// inside the caller's transaction. Empty otherwise (nothing to ask).
QString aPedir(ConexaoDados *conexao, qint64 idCobranca);
// The same for each charge, the empty lines left out.
QStringList aPedir(ConexaoDados *conexao, const QList<qint64> &ids);

// True on a RECEBIMENTO row (under alias, "RECEBIMENTO." or "") whose write-off
// waits to be asked at a bank the program writes no remittance for.
QString condicaoAPedir(const QString &alias = QString());

// What the clerk is told of those slips, with one line each; empty when none.
QString aviso(const QStringList &linhas);

// A domain answer (a list of "key=value") carries the lines under "baixa_no_banco":
// comLinhas adds them when there are any, linhas reads them back.
QString chave();
QStringList comLinhas(QStringList resposta, const QStringList &linhas);
QStringList linhas(const QStringList &resposta);

// Joins the texts that are not empty, a blank line between them.
QString juntar(const QStringList &textos);

} // namespace BaixaNoBanco
