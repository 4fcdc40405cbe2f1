#include "rkRemessaInstrucoes.h"

namespace rkRemessaInstrucoes {

namespace {

struct Escritor
{
    const char *banco;
    bool cnab400;
    bool cnab240;
    bool novoVencimento400;
    bool novoVencimento240;
};

// The writers GerarRemessa has. Each maps toRemessaAlterarVencimento to its bank's
// code: "06", Caixa's 400 table "05". Caixa's 240 writer shares Banco do Brasil's
// table of movements, whose "06" is not Caixa's code for a new due date: there the
// instruction is not sent. Itaú writes its 400 layout whatever the account names.
// A bank whose answer to the instruction the return does not read goes without it:
// Sicoob's return has no code for its refusal, 275's and 409's none for either
// answer, and 356's confirmation is numbered otherwise than its 14. Its held slip's
// date is not changed until its answers are read.
constexpr Escritor Escritores[] = {
    {"001", true, true, true, true},    {"033", true, false, true, false}, {"104", true, true, true, false},
    {"151", false, true, false, true},  {"275", true, false, false, false}, {"341", true, true, true, true},
    {"356", true, false, false, false}, {"409", true, false, false, false}, {"756", true, false, false, false},
};

} // namespace

Remessa remessa(const QString &banco, const QString &cnab)
{
    const bool cnab400 = cnab.trimmed() == QLatin1String("400");
    for (const Escritor &e : Escritores) {
        if (banco.trimmed() != QLatin1String(e.banco))
            continue;
        if (!(cnab400 ? e.cnab400 : e.cnab240))
            return Remessa::Nenhuma;
        return (cnab400 ? e.novoVencimento400 : e.novoVencimento240) ? Remessa::ComNovoVencimento
                                                                     : Remessa::SemNovoVencimento;
    }
    return Remessa::Nenhuma;
}

Encargos encargos(const QString &banco, const QString &cnab)
{
    if (remessa(banco, cnab) == Remessa::Nenhuma)
        return Encargos::Nenhum;
    // Sicoob's 400 detail carries the rates at 161-172; every other writer the day's
    // interest as an amount (ValorMoraJuros) and no fine record.
    return banco.trimmed() == QLatin1String("756") ? Encargos::Taxas : Encargos::JurosPorDia;
}

} // namespace rkRemessaInstrucoes
