#pragma once

// A new due date for a charge, as the main window's marked charges and the charge
// editor set it: one rule for both. A slip the bank never received goes out later
// as an entry with the new date; a slip the bank holds keeps its old date there
// until the bank's instruction for the new one reaches it, so the charge is queued
// for the account's next remittance with it (SituacaoBanco::Evento::AlterarVencimento),
// keeping the date the bank holds in DT_VENCIMENTOBANCO_RECB. Where the bank's
// remittance in the program carries no such instruction, a held slip keeps its
// date and the clerk is told to cancel it and issue a new charge. Where the program
// writes no remittance for the bank, only the date changes; a slip that bank holds
// (its return said so) keeps the old date there, and the clerk is told to change it
// at the bank.
// Decided on the stored row inside the caller's transaction.

#include <QDate>
#include <QString>
#include <QStringList>

class TKxBDados;

namespace AlteracaoVencimento {

enum class Destino {
    Nenhum,   // the charge already had that date
    SoAqui,   // the date changed; nothing goes to the bank for it
    AoBanco,  // the date changed and the bank's instruction waits for the next remittance
    SemRemessa, // the date changed here; the bank holds the slip, and the program sends it nothing
    Recusada, // nothing changed
};

struct Resultado
{
    Destino destino = Destino::Nenhum;
    // Recusada: why, as the clerk reads it after "Cobrança #n: "; empty when the row
    // no longer met the caller's condition (the caller tells why).
    QString motivo;
    // SemRemessa: the bank's code and the date its slip still has.
    QString banco;
    QDate vencimentoNoBanco;
};

// condicao: what the stored row must still meet besides (SQL on RECEBIMENTO's
// columns, e.g. "FL_STATUS_RECB=0"); empty for nothing.
Resultado aplicar(TKxBDados &dados, qint64 idCobranca, const QDate &vencimento, const QString &condicao = {});

// What the clerk is told of the charges whose new date goes to the bank.
QString avisoAoBanco(const QStringList &ids);
// One charge of a SemRemessa result, as avisoSemRemessa lists it.
QString semRemessa(const QString &id, const Resultado &resultado);
// What the clerk is told of the charges whose new date the bank was not told.
QString avisoSemRemessa(const QStringList &linhas);
// The refusal as the clerk reads it of one charge: "Cobrança #12: " and why.
QString recusaDaCobranca(const QString &id, const QString &motivo);
// Why a held slip's date is not changed where the bank's remittance has no
// instruction for it.
QString recusaSemInstrucao();
// Why it is not changed while a write-off sent to the bank waits for its answer.
QString recusaBaixaEnviada();
// Why it is not changed while the bank has not answered the last one sent.
QString recusaVencimentoEnviado(const QDate &enviado);
// A charge back in the bank's plain registered standing (reopened, its write-off
// refused or taken back, the bank's settlement or write-off reversed), in the
// caller's transaction: where the bank holds another date than the charge's (its
// instruction was dropped by the write-off queued meanwhile, or refused since), the
// instruction waits again.
QString sqlReenviarAposReabertura(qint64 idCobranca);
// The date the bank holds is kept while it differs from the charge's, also while
// the bank has let the slip go: its reversal gives the slip back with that date.
QString sqlEsquecerVencimentoDoBanco(qint64 idCobranca);
// An entry just sent carries the charge's own date: the bank holds no other.
QString sqlEntradaLevaOVencimento(qint64 idCobranca);
// What the return row says when the bank refused the new date.
QString recusadaPeloBanco(const QDate &pedido, const QDate &mantido, const QString &motivo);

} // namespace AlteracaoVencimento
