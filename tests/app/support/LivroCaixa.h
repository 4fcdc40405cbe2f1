#pragma once

// The account's cash book of March 2024, settled movements only, as the clerk
// reads it: "date history value" per row (and the running balance, from 0,00, when
// asked).

#include "KxUteis.h"
#include "TesourariaClass.h"
#include "dadosSeguranca.h"

#include <QStringList>

inline QStringList livroCaixaDeMarco(TDadosSeguranca *usuario, int idConta, bool comSaldo = false)
{
    TTesourariaClass caixa;
    TKxParams p = caixa.movimentoCaixaGp(usuario);
    p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(idConta));
    p.SetParam(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("DT_INICIO"), QStringLiteral("01/03/2024"));
    p.SetParam(QStringLiteral("DT_FIM"), QStringLiteral("31/03/2024"));
    if (comSaldo)
        p.SetParam(QStringLiteral("SALDO_ANTERIOR"), QStringLiteral("0,00"));
    const QStringList r = caixa.movimentoCaixa(p);
    if (r.value(0) != QLatin1String("id_retorno=-1"))
        return r;
    QStringList livro;
    for (; !caixa.Eof(); caixa.Next())
        livro << caixa.AsString(QStringLiteral("DT_LIQUIDACAO_MOV")) + QLatin1Char(' ')
                     + caixa.AsString(QStringLiteral("ST_HISTORICO_MOV")) + QLatin1Char(' ')
                     + KxUteis::CurrencyToText(caixa.AsCurrency(QStringLiteral("TotalApro")))
                     + (comSaldo ? QLatin1Char(' ') + KxUteis::CurrencyToText(caixa.AsCurrency(QStringLiteral("SALDO")))
                                 : QString());
    return livro;
}
