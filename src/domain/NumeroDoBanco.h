#pragma once

// Slips whose nosso número the bank gives itself. Their entry leaves the number to
// the bank (zeros, as its layout asks) and the bank tells it in its confirmation of
// the entry, which the return stores on the charge (ST_DOCUMENTOEX_RECB). Every
// later instruction for the slip, the write-off among them, names it by that
// number: the bank finds no slip numbered zero. Until the number is known such an
// instruction waits for the confirmation instead of going out as a refusal.

#include "SituacaoBanco.h"

#include <QString>
#include <QStringList>

class TcustomDados;

namespace NumeroDoBanco {

// The account's slips are numbered by the bank (emission, carteira, layout).
bool bancoNumera(const QString &banco, const QString &emissao, const QString &carteira, const QString &cnab);

// The stored number as the bank's remittance writer takes it for an instruction:
// Itaú's without its carteira, Banco do Brasil's whole with its agreement in front.
QString paraInstrucao(const QString &banco, const QString &campoExtra, const QString &guardado);

// What the entry's confirmation keeps of the number the return gives: nothing where
// the program numbers the slip (the column is the slip's own sequence, a range
// number among them); where the bank numbers it, the sequence the slip prints
// again from: Banco do Brasil's without the agreement in front, Itaú's without
// carteira and digit. paraInstrucao gives the bank's whole number back from it.
QString daConfirmacao(const QString &banco, const QString &emissao, const QString &carteira, const QString &cnab,
                      const QString &campoExtra, const QString &numero);

// The number stored on the charge is the bank's number of the slip it holds: the
// bank answered the entry (a number stored before that, a range number or the
// number of a slip written off since, names no slip the bank holds now) and an
// instruction can name the slip by it (not zeros, nor cut short).
bool guardado(SituacaoBanco::Estado estado, const QString &banco, const QString &campoExtra,
              const QString &numero);

// Why the slip of a charge may not go out yet, printed, e-mailed, put online or as a
// second copy: its account's slips are numbered by the bank, and the number stored
// is not yet the one the bank gave it in the entry's confirmation. Any copy made
// now would carry a number the bank does not hold. Empty when the slip may go (the
// program numbers the account's slips, or the bank's number is stored).
// statusRemessa is FL_REMESSASTATUS_RECB, guardado ST_DOCUMENTOEX_RECB.
QString semNumero(const QString &banco, const QString &emissao, const QString &carteira, const QString &cnab,
                  const QString &campoExtra, int statusRemessa, const QString &guardado);

// A number a return line carries names a slip: it has a digit other than zero.
bool informado(const QString &numero);

// Whether a number the program keeps for a slip (as issued, as printed, fixed by
// the clerk, or as the bank's confirmation left it) and a number a bank's line
// gives are the same slip's number. Every form is taken apart the same way: the
// carteira before a "/" is left out, the check digits after a "-" or a blank (or,
// where the bank writes them joined, its own count of last digits) are compared
// only where both sides carry them, and leading zeros do not count.
bool mesmoNumero(const QString &banco, const QString &guardado, const QString &daLinha);

// The beginnings of the stored forms a line's number can match (for STARTING WITH):
// the number as the line gives it, its sequence without the bank's check digits, at
// the widths the program stores that bank's numbers in, and with each carteira in
// front. mesmoNumero then tells which of the charges found are that slip.
QStringList chavesDeBusca(const QString &banco, const QString &daLinha, const QStringList &carteiras = {});

// Why a write-off of a bank-numbered slip cannot go yet.
enum class Espera {
    Nenhuma,
    Confirmacao,  // the bank has not confirmed the entry: no number yet
    NumeroInutil, // confirmed, but the number stored names no slip
    // a new due date queued before the bank answered the entry: it goes once the
    // bank confirmed it, whoever numbers the slip
    RespostaDaEntrada,
};

// What keeps the charge on the row from going out as a write-off, if anything. The
// row carries the account's ST_BANCO_CB, NM_EMISSAO_CB, ST_CARTEIRA_CB, NM_CNAB_CB and
// ST_CAMPOEXTRA_CB and the charge's FL_REMESSASTATUS_RECB and ST_DOCUMENTOEX_RECB.
Espera espera(TcustomDados &linha);

// What the clerk reads of a write-off that waits.
QString motivoEspera(Espera espera = Espera::Confirmacao);

} // namespace NumeroDoBanco
