#pragma once

// The charges list of the main window without its widgets: the filter state that
// becomes the query's parameters, the paging and sorting arithmetic, the records
// of the page and the texts of each row.

#include "CobrancaClass.h"
#include "Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDadosSeguranca;
class TEmpresa;

// The filter panel's choices.
struct FiltroCobrancas
{
    int status = 1;            // item of CbFiltro, FL_STATUS_RECB
    QString mes;               // "MM/yyyy" or empty for all dates
    int tipoData = 0;          // 0 due date, 1 settlement / cancellation
    QString grupo;             // the group's hierarchy; empty for all groups
    QString idSacado;          // the customer filter's id
    int online = -1;           // -1 all types, 0 own, 1 virtual shop
};

class ListaCobrancas
{
public:
    enum Coluna {
        ColCod, ColVencimento, ColCliente, ColTelefone, ColValorOriginal, ColValorPago,
        ColRecCanc, ColNossoNumero, ColTxJuros, ColTxMulta, ColImpressoes, ColFormaPagamento,
        ColObservacao, ColDataCredito, ColIdSacado, NumColunas
    };
    static const int LimitePadrao = 100;
    static const int LimiteMaximo = 1000;

    static QStringList titulos();

    // The page size typed: empty or 0 gives 100, above 1000 gives 1000 and sets
    // *excedeu so the caller can warn.
    static int tamanhoPagina(const QString &texto, bool *excedeu = nullptr);
    void paginaSeguinte(int passo) { indiceCobrancas += passo; }
    void paginaAnterior(int passo) { indiceCobrancas = qMax(0, indiceCobrancas - passo); }
    // A header click; false when the column does not sort. The offset returns to 0.
    bool ordenarPorColuna(int coluna);
    // A right click: "Cod/Cliente" sorts by the customer's name.
    bool ordenarPorNome(int coluna);
    // The month beside "MM/yyyy" (delta -1 or +1); the current month when none.
    static QString mesVizinho(const QString &mes, int delta);

    void preencherParametros(TKxParams &params) const;
    // Runs the query and reads the page; the error text, or empty. On error the
    // records of the previous load stay.
    QString carregar(TCobranca &cobranca, TDadosSeguranca *usuario, const TEmpresa *empresa);
    // Status-bar text of the page read.
    QString textoStatus() const;

    static QStringList textosLinha(const _TDado &dado, const QString &jurosEmpresa, const QString &multaEmpresa);
    static QString textoNossoNumero(const _TDado &dado);
    static QString textoTaxa(const QString &taxa, const QString &taxaEmpresa);
    // The state image: -1 none.
    static int imagem(const _TDado &dado);
    // The image of a closed charge the bank was paid for too (paid twice).
    static constexpr int ImagemPagoEmDuplicidade = 11;
    // The standing at the bank as the clerk reads it where its colour or image shows
    // it: a charge paid twice names the bank's amount and date.
    static QString situacaoNoBanco(const _TDado &dado);

    int limiteCobrancas = LimitePadrao;
    int indiceCobrancas = 0;
    int ordenacaoCobrancas = 0;
    int colunaOrdenada = 0;
    int ordemComposicao = 2;
    int cobrancaProcurada = 0;
    FiltroCobrancas filtro;
    QList<_TDado> dadosCobrancas;
    Currency total;
};
