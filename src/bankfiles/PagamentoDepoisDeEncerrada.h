#pragma once

// A payment the bank reports for a charge already settled or cancelled here: the
// customer paid twice, or the clerk checks whether the settlement made here was
// that money. The charge keeps the bank's amount and date, also once the payment
// is taken back (by the bank, or the bank's own settlement reversed here), so that
// an old file read again, or read late, is known for what it is.

#include "Currency.h"
#include "RetornoLinha.h"
#include "RetornoProcessamento.h"
#include "SituacaoBanco.h"

#include <QDate>
#include <QString>
#include <optional>

namespace PagamentoDepoisDeEncerrada {

// The bank's payment a charge keeps: its amount and date, and what it is now.
struct PagamentoNaCobranca
{
    Currency valor;
    QDate data;
    SituacaoBanco::PagamentoGuardado tipo = SituacaoBanco::PagamentoGuardado::Nenhum;
    bool comValor = false;

    // The row's payment is this one: the same file read again, or read late.
    bool mesmo(const TLinhaRetorno &linha) const
    {
        return tipo != SituacaoBanco::PagamentoGuardado::Nenhum && comValor && valor == linha.valorPago
               && data == linha.liquidacao;
    }
};

// The stored charge as these decisions read it.
struct CobrancaGuardada
{
    int status = 0;                                                     // FL_STATUS_RECB
    SituacaoBanco::Estado situacao = SituacaoBanco::Estado::NuncaEnviada; // FL_REMESSASTATUS_RECB
    qint64 remessa = 0;                                                 // NM_REMESSA_RECB
    int forma = -1;                                                     // ID_FORMAPAGAMENTO_RECB (-1: none)
    // FL_REMESSAANTERIOR_RECB: the standing the kept payment replaced (empty: not known)
    std::optional<SituacaoBanco::Estado> anterior;
    PagamentoNaCobranca pagamento;
};

// The stored row, held first by the caller's transaction. Empty: deleted.
std::optional<CobrancaGuardada> ler(qint64 idCobranca);

// A payment row for an open charge whose stored row keeps that very payment as one
// the bank took back: settles nothing (guardado: that payment).
bool estornadoPeloBanco(qint64 idCobranca, const TLinhaRetorno &linha, PagamentoNaCobranca &guardado);
// What the row of such a payment says.
QString textoJaEstornado(const PagamentoNaCobranca &guardado);

// A payment row for a charge the search found settled (liquidada) or cancelled
// here: kept and told, in the row and the summary.
void liquidar(TLinhaRetorno &linha, qint64 idCobranca, bool liquidada, TResumoRetorno &resumo);

// The return window's Estornar of the row: undoes the payment the row recorded
// for a charge closed here. true undone, false failed (texto says why, or what
// was done), empty when the charge keeps no such payment of the row.
std::optional<bool> desfazer(const TLinhaRetorno &linha, qint64 idCobranca, QString &texto);

} // namespace PagamentoDepoisDeEncerrada
