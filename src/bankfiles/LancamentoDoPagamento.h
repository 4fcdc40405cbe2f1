#pragma once

// What a payment the bank reported books on its charge: the late-payment amounts
// and the difference left for the customer's next charge, as the settlement's
// parameters (VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO, VALOR_PAGAMENTO_MENOR /
// VALOR_CONSUMO_MENOR / VALOR_MULTA_NAO_COBRADA, VALOR_PAGAMENTO_MAIOR /
// VALOR_CONSUMO_MAIOR).
//
// "Confiar nos cálculos do banco" on "nunca": the program's amounts, and what the
// payment missed or passed them by waits for the next charge. On "sempre", row by
// row while the bank's sum is within the tolerance (none: any): the bank's figures
// for what the bank computed. A slip the bank holds from an entry that carried no
// fine leaves the fine to the company: it is booked as the program computes it and,
// unless the payer paid it on top of what the bank asked, waits for the next charge
// whatever the tolerance; the tolerance measures the bank's own sum only. Unpaid,
// that fine waits as the fine the bank did not collect; what else the payment
// missed waits as a short payment.

#include "Currency.h"
#include "EncargosNoBanco.h"
#include "LinhasAguardando.h"

#include <optional>

class TKxParams;

namespace LancamentoDoPagamento {

// The amounts the program computes for the day paid (with the interest the bank
// holds, for a slip it holds).
struct Devido
{
    Currency face;
    Currency juros;
    Currency multa;
    Currency desconto;
};

// What waits for the customer's next charge, by kind, as the parameters pass it.
QList<LinhasAguardando::Deixada> lancar(TKxParams &params, const Devido &devido, Currency pago,
                                        const std::optional<EncargosNoBanco::Registrado> &noBanco, bool confiarBanco,
                                        Currency tolerancia);

} // namespace LancamentoDoPagamento
