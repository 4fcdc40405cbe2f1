#pragma once

// Settling charges by hand: the marked charges of the list, each for the amount
// the settlement dialog gives (or its own issued amount when several are settled
// at once). Each charge is settled whole or not at all: a new charge for the
// missing amount, the lines that record a difference and the settlement itself
// stand or fall together.

#include "PedidoLiquidacao.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ConexaoDados;
class TDadosSeguranca;
struct _TDado;

class LiquidacaoManual
{
public:
    struct Resumo
    {
        int liquidadas = 0;
        int falhas = 0;     // refused settlements, plus those the caller counted before
        int mesFechado = 0; // refused because their month is closed
        bool ultimaLiquidada = false;
        // A refused new charge or missing required values ended the run.
        bool interrompida = false;
        // Settled charges whose write-off the clerk must ask the bank for, the program
        // writing no remittance for it (BaixaNoBanco::aPedir).
        QStringList baixasAPedir;

        // "%d itens liquidados com sucesso. ..." of the run.
        QString mensagem() const;
    };

    // usuario: the session user, whose rights, closed months and audit lines count;
    // conexao: its connection (nullptr the shared one).
    LiquidacaoManual(TDadosSeguranca *usuario, ConexaoDados *conexao = nullptr);

    // Called with the number of charges handled so far.
    std::function<void(int)> progresso;

    // Settles the records in order on the chosen account; a settled record takes
    // the charge as its settlement stored it (read before the commit), a refused one
    // stays as it was. falhasAnteriores starts the count of failures.
    Resumo liquidar(QList<_TDado> &registros, const PedidoLiquidacao &pedido, int falhasAnteriores = 0);

private:
    // The chosen account as the bank accounts table holds it.
    struct Conta
    {
        QString id, banco, agencia, conta;
    };
    enum class Desfecho { Liquidada, Recusada, MesFechado, Interromper };
    Desfecho liquidarUma(_TDado &dado, const PedidoLiquidacao &pedido, const Conta *escolhida,
                         QStringList &baixasAPedir);

    TDadosSeguranca *m_usuario;
    ConexaoDados *m_conexao;
};
