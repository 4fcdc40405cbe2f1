#pragma once

// Agreements ("acordos"): a customer's open charges renegotiated into instalments.
// An active agreement holds its original charges at status 4 (item type 10) and
// its instalments as ordinary charges (type 11); undoing it reopens the originals
// (type 13) and cancels the instalments (type 14); only an undone agreement may be
// deleted, and deleting removes its cancelled instalments, never the originals.
// The bank hears of it as of a cancellation: an original it registered waits for
// the next remittance as a write-off, and is registered again (nothing queued) when
// the agreement is undone before that remittance.
//
// Each of the three changes is all or nothing: a renegotiation is never left half
// written, whatever step fails.

#include "Currency.h"
#include "GravacaoConferida.h"
#include "KxBDados.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TDadosSeguranca;

class TAcordoClass : public TKxBDados
{
public:
    // Item types of ACORDO_ITEM.
    enum TipoItem { ItemOriginal = 10, ItemParcela = 11, ItemOriginalCancelado = 13, ItemParcelaCancelada = 14 };

    struct Parcela
    {
        QDate vencimento;
        Currency valor;
    };

    struct NovoAcordo
    {
        int idEmpresa = 1;
        int idSacado = 0;
        QDate data;                 // DT_ACORDO_ACO
        int numeroParcelas = 0;     // NM_PARCELA_ACO, as asked
        QString itens;              // TX_ITENS_ACO: "valor=descrição||" per row
        QString complemento;        // of the first composition row, on each instalment's line
        QList<int> originais;       // the charges replaced
        // The issued amount each original was listed with, in the order of
        // originais; empty: not compared. The instalments were computed from them.
        QList<Currency> emitidos;
        // The due date and rates each original was listed with (encargosDaLista), in
        // the order of originais; empty: not compared. Its interest and fine, part of
        // the debt, were computed from them.
        QList<ValoresCarregados> encargos;
        QList<Parcela> parcelas;
        int idConta = 0;
        QString idFormaPagamento;
    };

    // nullptr means the shared connection.
    explicit TAcordoClass(ConexaoDados *conexao = nullptr);

    // What the interest and fine of the current listed charge are computed from.
    static const QStringList &colunasDosEncargos();

    // Right 50. Answers a result list; on success "id_retorno" is the agreement id
    // and "alerta" the instalments' charge ids, separated by ",".
    QStringList gerarAcordo(const NovoAcordo &acordo, TDadosSeguranca *usuario);
    // Right 51. Refused when already undone, when an instalment is settled, and while
    // an instalment is replaced by another agreement that stands (named). On
    // success "alerta" tells which originals the bank had already written off
    // (TCobranca::avisoBaixadasPeloBanco); empty when none.
    QStringList desfazerAcordo(int idAcordo, TDadosSeguranca *usuario);
    // Right 52. Refused unless undone, and while the write-off of a cancelled
    // instalment the bank holds still waits for the remittance.
    QStringList excluirAcordo(int idAcordo, TDadosSeguranca *usuario);

    // Opens the customer's open charges (status 0), in id order.
    void listarCobrancasAbertas(int idSacado);
    // Opens the payment forms.
    void listarFormasPagamento();
    // Opens the items of an agreement with their charges, in item order.
    void listarItens(int idAcordo);

    // The text of TX_ITENS_ACO for (valor, descrição) rows.
    static QString textoItens(const QList<QPair<Currency, QString>> &linhas);
    // Instalments: total / n rounded to cents, the rest on the first; day `dia` of
    // each month from the first one (the month's last day when it has no such day).
    static QList<Parcela> dividir(Currency total, int n, int dia, int mes, int ano);
};
