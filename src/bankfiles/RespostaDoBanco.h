#pragma once

// What a return row's answer of the bank does to a charge's standing at the bank,
// decided from the stored row alone through the table of SituacaoBanco: the next FL_REMESSASTATUS_RECB and
// NM_REMESSA_RECB, whether the settlement is reversed, and what the clerk hears.
// No SQL here; the return run reads the row and writes the decision in one
// transaction.

#include <QString>

#include <optional>

// The bank's word on one charge.
enum class EventoBanco {
    EntradaConfirmada,
    EntradaRejeitada,
    // Refused whatever was commanded: the entry, or the write-off once it went out.
    ComandoRecusado,
    // Refused an instruction, never the entry: the write-off once it went out.
    InstrucaoRecusada,
    // The bank wrote the slip off.
    Baixada,
    // The bank took back a settlement or a write-off of the slip.
    BaixaOuLiquidacaoEstornada,
    // The bank took the new due date it was sent.
    VencimentoAlterado,
    // Refused the new due date, by a code that refuses nothing else: never read as
    // the refusal of the entry or of a write-off.
    VencimentoRecusado,
};

// The stored charge as the decision reads it.
struct EstadoNoBanco
{
    int status = 0;        // FL_STATUS_RECB
    int statusRemessa = 0; // FL_REMESSASTATUS_RECB
    int remessa = 0;       // NM_REMESSA_RECB
    // Settled here first, then paid at the bank: the settlement is the clerk's, not
    // the bank's, and a reversal by the bank does not undo it.
    bool pagoDepoisDeEncerrada = false;

    bool aberta() const { return status == 0 || status == 3; }
};

// What the clerk reads on the row (and, for those that need him, in the summary).
enum class DesfechoBanco {
    Gravado,              // "Sucesso"
    Rejeitada,            // the entry was refused
    BaixaPendente,        // a write-off waits: the older answer changes nothing
    BaixaSemResposta,     // the write-off went out: an entry's confirmation changes nothing
    BaixaRecusada,        // the write-off goes out again in the next remittance
    BaixaRecusadaEmAberto,// the same for a charge reopened since: the slip stays registered
    InstrucaoRecusada,    // nothing the program sent was refused: nothing changes
    BaixadaEmAberto,      // the bank dropped a slip the program holds open
    BaixadaEntradaMarcada,// the same, a new entry already waits
    LiquidacaoEstornada,  // the settlement is reversed, the slip registered again
    BaixaEstornada,       // the open charge's slip is registered again
    BaixaEstornadaNaFila, // the same for a closed charge, whose write-off goes out again
    EstornoComLiquidacaoAqui, // the same for a charge settled here, maybe on the payment taken back
    PagamentoEstornadoNaFila, // the bank took back its payment of a charge settled here too
    NadaAlterado,         // the answer concerns no slip the program has at the bank
    Ultrapassada,         // a later answer, or the clerk, moved the charge past this one
    VencimentoAlterado,   // the bank took the new due date: the slip stays registered with it
    VencimentoRecusado,   // the bank kept the old due date: the charge takes it back
};

struct DecisaoBanco
{
    DesfechoBanco desfecho = DesfechoBanco::NadaAlterado;
    std::optional<int> statusRemessa; // unset: unchanged
    std::optional<int> remessa;       // unset: unchanged
    bool estornarLiquidacao = false;  // reverse the settlement first, then write the above
    bool gravarMensagem = false;      // TX_REMESSAMSG_RECB takes the outcome's text
    // The entry's confirmation keeps the bank's number of a slip the bank numbers
    // (ST_DOCUMENTOEX_RECB, NumeroDoBanco::daConfirmacao), also where the standing
    // stays: a write-off waiting for it needs it.
    bool gravarNumero = false;
    // The new due date reached the bank: the date it held is forgotten
    // (DT_VENCIMENTOBANCO_RECB), also where a write-off queued since keeps its standing.
    bool esquecerVencimentoDoBanco = false;
    // The bank kept its date: the charge's due date goes back to it.
    bool voltarAoVencimentoDoBanco = false;
};

DecisaoBanco decidirRespostaDoBanco(EventoBanco evento, const EstadoNoBanco &estado);

// What the row and the charge's message say of the outcome; motivo: the bank's reason.
// remessaEscrita: the program writes the bank's remittance; where it does not, a
// write-off queued again is asked of the bank by the clerk.
QString textoDoDesfecho(DesfechoBanco desfecho, const QString &motivo, bool remessaEscrita = true);
// The outcome asks the clerk to act: it goes to the summary too.
bool precisaDoBalconista(DesfechoBanco desfecho);
