#pragma once

// One event of a bank return file: the row the return dialog lists, and what the
// settlement and the reversal act on.

#include "ContaDoArquivo.h"
#include "Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What the return dialog does with a row.
enum class OperacaoRetorno {
    Nenhuma = 0,
    Liquidar = 1,
    EntradaConfirmada = 2,
    Rejeitado = 3,
    BaixaConfirmada = 4,
    Protesto = 5,
    // The bank refused an instruction: the write-off, once it went out; never the entry.
    InstrucaoRecusada = 6,
    // Part of the amount paid, the rest still due: not booked, the clerk is told.
    LiquidacaoParcial = 7,
    // The bank took back a settlement or a write-off of the slip.
    BaixaOuLiquidacaoEstornada = 8,
    // The bank took the new due date it was sent.
    VencimentoAlterado = 9,
    // The bank refused the new due date it was sent.
    VencimentoRecusado = 10,
};

struct TLinhaRetorno
{
    QString nossoNumero;     // caption "Nosso número"
    QDate liquidacao;        // the payment's date; null on a row that pays nothing
    Currency valorPago;
    QString mensagem;        // the occurrence text, then the outcome of the row
    Currency acrescimo;
    Currency desconto;
    Currency taxa;
    Currency original;
    QDate credito;           // the bank's credit date, or the payment's date plus the spread
    int operacao = 0;
    QString motivo;
    // The reason codes are the bank's own, not those of the common table.
    bool motivoDoBanco = false;
    // The reasons of the common 240-column layout (two characters each, listed apart).
    bool motivoFebraban = false;
    // A rejection that answers any instruction, not only the entry: the stored
    // charge tells whether it was its entry or its write-off that the bank refused.
    bool recusaDeComando = false;
    // A payment of the balance left by an earlier partial payment.
    bool liquidacaoPorSaldo = false;
    // Moves nothing, but the clerk must decide on it: the summary tells it too.
    bool avisar = false;
    QString seuNumero;
    // What the remittance wrote in the company's own fields, as the bank gives it
    // back (the charge's id): 38-62 at 400 columns, the T segment's 106-130 and
    // 59-73 at 240 (Santander's 101-125 and 55-69). With the file's bank, it finds
    // the slip the bank numbers.
    QStringList daEmpresa;
    QString banco;
    // The account the file's header names.
    ContaDoArquivo conta;
    QString codMov;
    QString arquivo;
    // Why the line cannot be acted on ("Linha N: ..."), empty when it can: an
    // amount that is not a number, a payment without its date, a record of the
    // wrong length. Such a row shows its reason, settles, confirms and reverses
    // nothing.
    QString recusa;

    // The caption and the thirteen columns, as the list shows them.
    QStringList colunas() const;
};

// The captions of the list: "Nosso número" and the thirteen columns.
QStringList titulosRetorno();
// Columns from "operacao" on are kept but not shown.
constexpr int PrimeiraColunaOcultaRetorno = 9;
