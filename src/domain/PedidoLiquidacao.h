#pragma once

// What the settlement dialog hands to the main window's settlement of the marked
// charges: the dates, the amounts received and what to do with a difference.

#include "Currency.h"

#include <QString>
#include <optional>

struct PedidoLiquidacao
{
    enum Diferenca { Desconsiderar = 0, ProximoBoleto = 1, NovoBoleto = 2 };

    QString dataLiquidacao; // "DD/MM/YYYY"
    QString dataCredito;    // "DD/MM/YYYY"; not a date: the records keep theirs
    // The amount paid as typed; empty when several charges are settled, each for
    // its own issued amount.
    QString valorPago;
    int tipoDiferenca = Desconsiderar;
    Currency juros, multa, atualizacao, desconto, honorarios;
    int idConta = 0;
    int formaPagamento = 0; // 0 "Boleto", 1 "Cheque", 2 "Dinheiro", 3 "Cartão"
    // The observation the clerk typed, written to every charge settled; none when
    // the clerk left it as loaded: each charge keeps its own.
    std::optional<QString> complemento;
    // The amount due the dialog computed; an amount paid below it is an
    // under-payment, above it an over-payment.
    Currency valorDevido;
};
