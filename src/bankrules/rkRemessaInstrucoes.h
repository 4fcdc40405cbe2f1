#pragma once

// What the program's remittance writer of each bank carries, layout by layout:
// whether it writes the bank's remittance at all, and whether that layout has the
// bank's instruction for a new due date of a slip the bank holds. Kept beside the
// writers (TrkBanco*.cpp): a writer that learns an instruction is listed here.

#include <QString>

namespace rkRemessaInstrucoes {

enum class Remessa {
    Nenhuma,           // the program writes no remittance for the bank in that layout
    SemNovoVencimento, // it writes entries and write-offs only
    ComNovoVencimento, // it also sends the bank a new due date
};

// banco: the bank's code ("341"); cnab: the account's layout ("400" or "240"). A
// bank whose remittance the program writes has one, whatever layout the account
// names (CamposConta's table says which it writes).
Remessa remessa(const QString &banco, const QString &cnab);

// What an entry tells the bank of the late-payment amounts.
enum class Encargos {
    Nenhum,      // no remittance: the bank holds nothing the program sent
    JurosPorDia, // the interest of one day late, in cents (the title's ValorMoraJuros); no fine
    Taxas,       // the monthly interest and fine rates: the bank computes the amounts
};
Encargos encargos(const QString &banco, const QString &cnab);

} // namespace rkRemessaInstrucoes
