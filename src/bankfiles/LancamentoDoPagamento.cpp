#include "LancamentoDoPagamento.h"

#include "KxParams.h"
#include "KxUteis.h"

#include <algorithm>

namespace LancamentoDoPagamento {

namespace {

QString dinheiro(Currency valor)
{
    return KxUteis::CurrencyToText(valor);
}

// The bank's figures for the part of the payment that answers what the bank
// computed, with the fine it holds (none, where its entry carried none).
void lancarDoBanco(TKxParams &params, const Devido &devido, Currency pago, Currency multaDoBanco, bool detido)
{
    const Currency face = devido.face;
    if (face > pago) {
        params.SetParam(QStringLiteral("VALOR_DESCONTO"), dinheiro(face - pago));
    } else if (face < pago && detido) {
        // A slip the bank holds: what it asked over the face is its own interest
        // a day; only what it took beyond that pays the fine, then more interest.
        const Currency jurosDoBanco = std::min(pago - face, devido.juros);
        const Currency multaPaga = std::min(pago - face - jurosDoBanco, multaDoBanco);
        params.SetParam(QStringLiteral("VALOR_JUROS"), dinheiro(pago - face - multaPaga));
        params.SetParam(QStringLiteral("VALOR_MULTA"), dinheiro(multaPaga));
    } else if (face < pago) {
        if (face + multaDoBanco <= pago) {
            params.SetParam(QStringLiteral("VALOR_MULTA"), dinheiro(multaDoBanco));
            if (face + multaDoBanco < pago)
                params.SetParam(QStringLiteral("VALOR_JUROS"), dinheiro(pago - (face + multaDoBanco)));
        } else {
            params.SetParam(QStringLiteral("VALOR_MULTA"), dinheiro(pago - face));
        }
    }
}

} // namespace

QList<LinhasAguardando::Deixada> lancar(TKxParams &params, const Devido &devido, Currency pago,
                                        const std::optional<EncargosNoBanco::Registrado> &noBanco, bool confiarBanco,
                                        Currency tolerancia)
{
    using LinhasAguardando::Origem;
    QList<LinhasAguardando::Deixada> deixadas;
    const Currency esperado = devido.face + devido.multa - devido.desconto + devido.juros;
    const Currency diferenca = (esperado - pago).abs();

    // A fine the entry never carried is not in the bank's sum: what the bank asked
    // is the rest. A payment nearer the sum with the fine (the slip prints it) paid
    // it too.
    const Currency multaForaDoBanco = noBanco && !noBanco->multa ? devido.multa : Currency();
    const Currency pedidoPeloBanco = esperado - multaForaDoBanco;
    const bool multaPagaAParte =
        multaForaDoBanco > Currency() && (esperado - pago).abs() < (pedidoPeloBanco - pago).abs();
    const Currency pagoAoBanco = multaPagaAParte ? pago - multaForaDoBanco : pago;

    // The bank's figures are trusted row by row: one row beyond the tolerance
    // says nothing about the next.
    const Currency diferencaDoBanco = (pedidoPeloBanco - pagoAoBanco).abs();
    const bool confiar = confiarBanco && (tolerancia >= diferencaDoBanco || tolerancia.isZero());
    if (confiar) {
        lancarDoBanco(params, devido, pagoAoBanco, devido.multa - multaForaDoBanco, noBanco.has_value());
        if (multaForaDoBanco > Currency()) {
            // the company's fine, booked whole; unpaid, the customer's next charge bills it
            params.SetParam(QStringLiteral("VALOR_MULTA"), dinheiro(multaForaDoBanco));
            if (!multaPagaAParte) {
                params.SetParam(QStringLiteral("VALOR_PAGAMENTO_MENOR"), dinheiro(-multaForaDoBanco));
                params.SetParam(QStringLiteral("VALOR_MULTA_NAO_COBRADA"), dinheiro(multaForaDoBanco));
                deixadas << LinhasAguardando::Deixada{Origem::MultaNaoCobrada, multaForaDoBanco};
            }
        }
        return deixadas;
    }
    params.SetParam(QStringLiteral("VALOR_MULTA"), dinheiro(devido.multa));
    params.SetParam(QStringLiteral("VALOR_DESCONTO"), dinheiro(devido.desconto));
    params.SetParam(QStringLiteral("VALOR_JUROS"), dinheiro(devido.juros));
    if (pago < esperado) {
        params.SetParam(QStringLiteral("VALOR_PAGAMENTO_MENOR"), dinheiro(-diferenca));
        // Paid nearer what the bank asked, the fine its entry never carried is what it
        // did not collect; the rest of the shortfall, or all of it where the payer
        // added the fine, is short.
        const Currency multa = multaPagaAParte ? Currency() : std::min(diferenca, multaForaDoBanco);
        if (multa > Currency()) {
            params.SetParam(QStringLiteral("VALOR_MULTA_NAO_COBRADA"), dinheiro(multa));
            deixadas << LinhasAguardando::Deixada{Origem::MultaNaoCobrada, multa};
        }
        if (diferenca > multa) {
            params.SetParam(QStringLiteral("VALOR_CONSUMO_MENOR"), dinheiro(diferenca - multa));
            deixadas << LinhasAguardando::Deixada{Origem::PagamentoAMenor, diferenca - multa};
        }
    } else if (pago > esperado) {
        params.SetParam(QStringLiteral("VALOR_PAGAMENTO_MAIOR"), dinheiro(diferenca));
        params.SetParam(QStringLiteral("VALOR_CONSUMO_MAIOR"), dinheiro(-diferenca));
        deixadas << LinhasAguardando::Deixada{Origem::Credito, -diferenca};
    }
    return deixadas;
}

} // namespace LancamentoDoPagamento
