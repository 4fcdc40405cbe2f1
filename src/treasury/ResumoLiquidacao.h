#pragma once

// What a settlement adds to or takes from an entry's value, as the settle window
// shows it. Amounts are signed: an income positive, an expense negative.

#include "Currency.h"

#include <QColor>
#include <QString>

struct ResumoLiquidacao
{
    ResumoLiquidacao(Currency original, Currency pago, int sinal);

    Currency original;
    Currency pago;
    int sinal; // +1 for an income, -1 for an expense
    Currency acrescimos;
    Currency desconto;

    // The summary's lines, in fixed widths for a fixed-pitch font.
    QString texto(const QString &vencimento) const;
    // Navy when more than the original is paid, maroon when less, black when equal.
    QColor cor() const;

    // The typed amount carrying the entry's sign, whatever sign was typed.
    static QString comSinal(const QString &texto, int sinal);
};
