#pragma once

// Invoices of table NOTA. No window of the program writes them: the list shows
// what the table holds (an invoice's customer and carrier are both SACADO ids).

#include "KxBDados.h"
#include "KxParams.h"

#include <QStringList>

class TDadosSeguranca;

class TNotaFiscal : public TKxBDados
{
public:
    using TKxBDados::TKxBDados;

    TKxParams listarNotasGp(TDadosSeguranca *usuario);
    // Right 76. The invoices issued between DT_INICIO and DT_FIM (short dates),
    // only those issued (status 0) with APENAS_EMITIDAS "1", of the customers in
    // CLIENTE (ids joined by ","); ORDERBY 0 number, 1 issue date, 2 customer.
    // The rows stay open on the object.
    QStringList listarNotas(const TKxParams &params);
};
