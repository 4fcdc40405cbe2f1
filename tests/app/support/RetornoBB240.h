#pragma once

// Banco do Brasil's CNAB 240 return as the bank writes it, answering the segment P
// of the program's remittance: segment T with the movement at 16 and the slip's
// numbers, segment U with the amounts, zeros where the event credits nothing.

#include "../bankfiles/support/ArquivosRetorno.h"
#include "Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <optional>

// A payment the bank credits: the day paid, the amount paid and the interest the
// bank charged.
struct PagoNoBanco
{
    QDate dia;
    Currency valor;
    Currency juros;
};

// Segments T and U answering the segment P `p`: the number at 38-57, the title's
// amount at 82, the company's number at 106-130; for a payment the interest at 18,
// the amount paid at 78 and 93, the day paid at 138 and the credit date at 146.
inline QList<QByteArray> resposta001(const QByteArray &p, const char *movimento,
                                     const std::optional<PagoNoBanco> &pago = std::nullopt)
{
    const QByteArray t = LinhaFixa(240)
                             .em(1, "00100013")
                             .em(14, "T")
                             .em(16, movimento)
                             .em(18, p.mid(17, 20))
                             .em(38, p.mid(37, 20))
                             .em(58, "1")
                             .em(59, p.mid(62, 15))
                             .em(74, p.mid(77, 8))
                             .em(82, p.mid(85, 15))
                             .em(106, p.mid(195, 25))
                             .valor(199, 15, 0)
                             .em(214, "0000000000");
    LinhaFixa u(240);
    u.em(1, "00100013").em(14, "U").em(16, movimento);
    for (int posicao = 18; posicao <= 123; posicao += 15)
        u.valor(posicao, 15, 0);
    if (pago)
        u.valor(18, 15, pago->juros.toCents()).valor(78, 15, pago->valor.toCents()).valor(93, 15, pago->valor.toCents());
    u.em(138, pago ? pago->dia.toString(QStringLiteral("ddMMyyyy")).toLatin1() : QByteArray("00000000"))
        .em(146, pago ? pago->dia.addDays(1).toString(QStringLiteral("ddMMyyyy")).toLatin1() : QByteArray("00000000"));
    return {t, QByteArray(u)};
}

// The file around the detail segments, written on `data` (ddMMyyyy).
inline QList<QByteArray> retorno001(const QList<QByteArray> &detalhes, const QByteArray &data = "20052024")
{
    QList<QByteArray> linhas{LinhaFixa(240).em(1, "00100000").em(143, "2").em(144, data),
                             LinhaFixa(240).em(1, "00100011").em(9, "T")};
    linhas << detalhes << LinhaFixa(240).em(1, "00100015") << LinhaFixa(240).em(1, "00199999");
    return linhas;
}
