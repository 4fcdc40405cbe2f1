#pragma once

// What the bank holds for a charge, and how each event moves it: the one table
// every path that reads or writes a charge's standing at the bank goes through.
//
// The rule the table keeps: a slip leaves the bank only when the bank says so (a
// write-off it confirmed, a settlement that stands); until then the program acts
// as if the bank holds it.
//
// Stored in RECEBIMENTO.FL_REMESSASTATUS_RECB, one value per state, whatever
// remittance number NM_REMESSA_RECB carries:
//   never sent            0          write-off queued, the bank holds the slip   6
//   entry queued          1          write-off queued, entry not answered yet    7
//   entry sent            2          write-off sent                              4
//   registered            3          written off by the bank                     5
//   rejected             -1          settled by the bank                         8
//                                   write-off sent, entry not answered yet      9
//   new due date queued, the bank holds the slip                            10
//   new due date sent                                                       11
//   new due date queued, entry not answered yet                             12
//   new due date sent, entry not answered yet                               13
// Any other value reads as registered: the safe side. The state is read from the
// column alone, never from the charge's own status, which an undo changes while
// the bank still holds the slip. NM_REMESSA_RECB keeps the number of the last
// remittance that carried the charge (0 for never sent and entry queued).
// A payment the bank reports for a charge already closed here (paid twice) is the
// same standing, settled by the bank, with the mark below in TX_REMESSAMSG_RECB and
// the bank's amount and date in VL_PAGOBANCO_RECB / DT_PAGOBANCO_RECB: what the
// bank holds is the same, the difference is the charge's own story.

#include <QDate>
#include <QList>
#include <QString>

namespace SituacaoBanco {

enum class Estado {
    NuncaEnviada,
    EntradaNaFila,
    EntradaEnviada,
    Registrada,
    BaixaNaFila,            // the bank confirmed the entry, or holds the slip for sure
    BaixaNaFilaSemResposta, // the entry went out and the bank has not answered it yet
    BaixaEnviada,
    BaixaEnviadaSemResposta, // the write-off went out before the bank answered the entry
    BaixadaPeloBanco,
    LiquidadaPeloBanco,
    Rejeitada,
    // The clerk moved the due date of a slip the bank holds: the bank's instruction
    // for the new date waits for, or went out in, a remittance. The date the bank
    // holds meanwhile is in DT_VENCIMENTOBANCO_RECB.
    VencimentoNaFila,
    VencimentoEnviado,
    VencimentoNaFilaSemResposta,  // the entry went out unanswered: waits for that answer, in no remittance
    VencimentoEnviadoSemResposta, // the instruction went out before the bank answered the entry
};

enum class Evento {
    Marcar,
    Desmarcar,
    RemessaGerada,
    // the bank's answers read from a return file
    EntradaConfirmada,
    EntradaRejeitada,
    BaixaConfirmada,
    BaixaRecusada,
    BaixaPeloBanco,     // a write-off the bank made on its own
    Pagamento,          // a settlement the bank reports
    EstornoNoBanco,     // the bank reverses its settlement or write-off
    // the clerk's acts on the charge
    Cancelar,
    DesfazerCancelamento,
    Acordo,             // an original the agreement replaces
    DesfazerAcordo,     // an original given back by the undone agreement
    LiquidacaoManual,
    Estorno,
    Excluir,
    RemessaDevolvida,   // a remittance the bank never received, taken back
    AlterarVencimento,  // the clerk moves the due date of an open charge
    VencimentoConfirmado, // the bank took the new due date
    VencimentoRecusado,   // the bank refused the new due date
};

// What the next remittance carries for the charge.
enum class Comando { Nenhum, Entrada, Baixa, Vencimento };

// Whether a transition needs the charge open (status 0 or 3) or not; only the
// bank's refusal of a write-off depends on it.
enum class Cobranca { Qualquer, Aberta, Fechada };

struct Transicao
{
    Estado de;
    Evento evento;
    Cobranca cobranca;
    Estado para;
};

// The table. An event absent for a state leaves the charge alone (refused).
const QList<Transicao> &tabela();

struct Resultado
{
    bool aceito = false;
    Estado para = Estado::NuncaEnviada;
};

Resultado depois(Estado de, Evento evento, bool aberta);
// The states that take the event (for any charge status).
QList<Estado> aceitam(Evento evento);

Estado estado(int statusRemessa);
// All states, in the order of the enum.
const QList<Estado> &estados();
Comando comando(Estado estado);
// The bank holds the slip, or may, since it has not answered yet.
bool bancoDetem(Estado estado);
// A new due date of the slip waits for the bank, or for its answer.
bool alterandoVencimento(Estado estado);
QList<Estado> comVencimentoNoBanco();
// Reopened, the charge needs a new entry: the bank said it holds it no more.
bool foraDoBanco(Estado estado);

// Stored value of a state; NM_REMESSA_RECB is kept unless the state has none.
int statusGravado(Estado estado);
// The states the next remittance carries something for; those it carries c for.
QList<Estado> naFila();
QList<Estado> comComando(Comando c);
// The states in which the bank holds the slip, or may.
QList<Estado> detidos();
// The bank never received the entry: never sent, only queued, or rejected. Only
// such a slip may still change its number.
QList<Estado> semEntradaNoBanco();
// The entry is queued or went out, or the bank holds the slip: every state but
// never sent, rejected, and the two in which the bank let it go (written off,
// settled by the bank).
QList<Estado> naRemessaOuNoBanco();

// SQL condition on the row's columns for the states; prefixo as "RECEBIMENTO.".
QString condicao(const QList<Estado> &estados, const QString &prefixo = QString());

// The UPDATE that applies the event to one charge, decided on the stored row.
// Only rows whose state accepts the event change (so the statement counts 1 or
// 0); apenas narrows it to some of the starting states; numeroRemessa is the
// number a generated remittance gives; extra is added to the WHERE as it is.
QString sqlAplicar(Evento evento, qint64 idCobranca, const QList<Estado> &apenas = {},
                   qint64 numeroRemessa = 0, const QString &extra = QString());

// The condition on the stored row (charge status included) under which the event
// is taken, for statements that write other columns too.
QString condicaoAceita(Evento evento, const QList<Estado> &apenas = {});

// The new FL_REMESSASTATUS_RECB / NM_REMESSA_RECB of the event as CASE expressions
// on the stored row, for statements that write other columns too.
QString expressaoStatus(Evento evento);
QString expressaoNumero(Evento evento, qint64 numeroRemessa = 0);

// Left in TX_REMESSAMSG_RECB when the bank paid the slip of a charge already
// closed here, by rows stored before the bank's amount was kept; newer rows say it
// with FL_PAGOBANCO_RECB, which no message written later can erase.
QString marcaPagoDepoisDeEncerrada();

// The bank's payment a charge keeps in VL_PAGOBANCO_RECB / DT_PAGOBANCO_RECB, and
// what it is now (FL_PAGOBANCO_RECB). Kept also once reversed: an old file read
// again, or read late, finds it and tells it is that payment, not a new one.
enum class PagamentoGuardado {
    Nenhum = 0,
    EmDuplicidade = 1,      // paid at the bank after the charge was closed here
    EstornadoPeloBanco = 2, // the bank took that payment back
    EstornadoAqui = 3,      // the bank's settlement of the charge, reversed here
    AConferir = 4,          // paid at the bank while settled here, maybe with that money
};
// The payment a stored row keeps: tipo is FL_PAGOBANCO_RECB (-1 for NULL). A row
// kept before the kind was stored (the amount, or before it the mark alone) was
// paid twice.
PagamentoGuardado pagamentoGuardado(int tipo, bool comValor, const QString &mensagem);
// The same, as an SQL expression on the row (prefixo as "RECEBIMENTO.").
QString expressaoPagamentoGuardado(const QString &prefixo = QString());
// The bank was paid for the charge after it was closed here: the payment stands
// whatever the closing was, the charge is not reopened by hand, nor deleted.
bool pagoDepoisDeEncerrada(PagamentoGuardado pagamento);
// SQL condition: the same, on the stored row.
QString condicaoPagoDepoisDeEncerrada(const QString &prefixo = QString());

// The bank reported the charge paid: settled by the bank, paid after it was
// closed here, or its settlement reversed here.
bool pagoNoBanco(Estado estado, PagamentoGuardado pagamento);
// SQL condition: the bank reported the charge paid (settled by the bank, paid
// after it was closed here, or its settlement reversed here). Such a charge is
// never deleted: it is the payment's only record.
QString condicaoPagoNoBanco(const QString &prefixo = QString());
// SQL condition: the charge may be deleted, as far as the bank goes.
QString condicaoExcluivel(const QString &prefixo = QString());
// Why such a charge is not deleted, as the clerk reads it after "Cobrança #n: ".
QString recusaExclusaoPagoNoBanco();
// What the clerk reads of a charge the bank paid after it was closed here.
// valor: the bank's amount as money text (empty: unknown).
QString descricaoPagoDepoisDeEncerrada(PagamentoGuardado pagamento, const QString &valor, const QDate &data);

QString nome(Estado estado);
// What the clerk reads of the state.
QString descricao(Estado estado);
// The same for a charge of a bank whose remittance the program writes or not: where
// it writes none, a write-off queued waits for the clerk to ask the bank for it.
QString descricao(Estado estado, bool remessaEscrita);
QString nome(Evento evento);

} // namespace SituacaoBanco
