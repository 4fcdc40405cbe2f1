#pragma once

// The late-payment amounts a bank holds for a slip the program's remittance
// registered: the interest of one day late and the fine, as the entry sent them.
// A bank asks the payer the days late times that interest, plus that fine; the
// program expects, prints and offers the same interest, so that the bank's sum and
// the program's agree. The company's rates may change after the entry went out;
// the bank keeps what it received, so the charge keeps it too (VL_JUROSBANCO_RECB,
// VL_MULTABANCO_RECB), written when the entry goes out.
// What the entry did not register stays the company's: a fine the entry carried
// none of is the charge's own or the company's, computed as for any charge, and
// owed on top of what the bank asks.

#include "Currency.h"

#include <QDate>
#include <QString>
#include <optional>

class TcustomDados;

namespace EncargosNoBanco {

// What the bank registered.
struct Registrado
{
    Currency jurosPorDia;
    // None where the entry carried no fine (VL_MULTABANCO_RECB NULL, or 0 as the
    // entries of layouts without a fine were kept before).
    std::optional<Currency> multa;
    // The due date the bank holds while a new one waits for its answer
    // (DT_VENCIMENTOBANCO_RECB); the bank counts the days late from it.
    QDate vencimento;
};

// The interest of one day late the remittance sends for an amount at a monthly
// rate (percent): a thirtieth of the month's, in the bank file's cents.
Currency jurosPorDia(Currency valor, Currency taxaMensal);

// A charge's own rate (the column as stored) goes to the bank whenever it has one,
// a fraction of a percent (0,50) and zero (waived) too; none is the company's, as
// the slip and the late-payment amounts read it.
bool taxaPropria(const QString &taxa);

// The interest rate the remittance sends for the charge on the current row of its
// statement (VL_TXJUROS_RECB, VL_TXJUROS_EMP): the charge's own unless it has none,
// else the company's.
Currency taxaJurosDaRemessa(TcustomDados &linha);
// The day's interest the remittance sends for that row (on VL_TOTAL_RECB).
Currency jurosPorDiaDaRemessa(TcustomDados &linha);

// What the entry of that row registers at its account's bank (ST_BANCO_CB,
// NM_CNAB_CB); nothing when the bank's writer sends rates (the bank computes) or
// there is no writer.
std::optional<Registrado> registrado(TcustomDados &linha);

// What the bank holds for a charge, from its stored row: the registered amounts
// while the bank holds the slip, or may (statusRemessa: FL_REMESSASTATUS_RECB);
// nothing for a slip the bank does not hold, or one registered before the amounts
// were kept (juros empty: NULL), whose amounts are computed as for any charge.
std::optional<Registrado> doBanco(int statusRemessa, const QString &juros, const QString &multa,
                                  const QDate &vencimentoNoBanco = QDate());

// Keeps what the entry of the charge registered; only on a charge whose entry went
// out (the standing the remittance just gave it). Clears it where nothing known
// was registered, so an earlier entry's amounts are not taken for this one's.
QString sqlGuardar(qint64 idCobranca, const std::optional<Registrado> &r);

// Forgets what an earlier entry registered once the charge changes while the bank
// holds no slip of it (rejected, written off, never sent): an amount, rate or
// account changed since then is not what that entry carried, and a slip the bank
// registers later (its own channel, or the next entry) holds its own amounts.
QString sqlEsquecer(qint64 idCobranca);

// The columns `registrado` reads, of one charge: for an entry marked as sent by
// hand, which registered what the remittance would have sent.
QString sqlLinhaDaEntrada(qint64 idCobranca);

// The same from the charge's row (FL_REMESSASTATUS_RECB, VL_JUROSBANCO_RECB,
// VL_MULTABANCO_RECB, DT_VENCIMENTOBANCO_RECB; a statement without them reads
// nothing).
std::optional<Registrado> doBanco(TcustomDados &linha);
// The date the bank holds, from the charge's row (DT_VENCIMENTOBANCO_RECB; none
// while it holds the charge's own, or in a statement without the column).
QDate vencimentoNoBanco(TcustomDados &linha);

// The fine owed late: the registered one, or, where the entry carried none, the
// one computed from the charge's or the company's rate (calculada).
Currency multa(const Registrado &r, Currency calculada);

// The slip's instruction of what is owed after the due date:
// "Multa= 2,00.  Juros= 0,03/dia." (either alone when the other is 0; empty with
// neither); the fine as `multa` gives it; moeda goes before each amount ("R$ " on
// the printed slip).
QString instrucao(const Registrado &r, Currency multaCalculada, const QString &moeda = QString());

// The interest of `dias` days late, as the bank asks it.
Currency juros(const Registrado &r, std::int64_t dias);

} // namespace EncargosNoBanco
