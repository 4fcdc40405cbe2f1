#include "rkRemessaInstrucoes.h"

#include "CamposConta.h"

namespace rkRemessaInstrucoes {

namespace {

struct Escritor
{
    const char *banco;
    bool novoVencimento400;
    bool novoVencimento240;
};

// Whether each writer's layout maps toRemessaAlterarVencimento to its bank's code:
// "06", Caixa's 400 table "05". Caixa's 240 writer shares Banco do Brasil's table of
// movements, whose "06" is not Caixa's code for a new due date: there the
// instruction is not sent. A bank whose answer to the instruction the return does
// not read goes without it: Sicoob's return has no code for its refusal, 275's and
// 409's none for either answer, and 356's confirmation is numbered otherwise than
// its 14. Its held slip's date is not changed until its answers are read.
constexpr Escritor Escritores[] = {
    {"001", true, true},   {"033", true, false},  {"104", true, false}, {"151", false, true},
    {"275", false, false}, {"341", true, true},   {"356", false, false}, {"409", false, false},
    {"756", false, false},
};

} // namespace

Remessa remessa(const QString &banco, const QString &cnab)
{
    // The layouts written are the account table's; an account on another one sends
    // nothing until the clerk moves it to a written one, as the remittance tells
    // him, and then sends in that one.
    const QStringList layouts = CamposConta::LayoutsDaRemessa(banco.trimmed());
    if (layouts.isEmpty())
        return Remessa::Nenhuma;
    const bool cnab400 = (layouts.contains(cnab.trimmed()) ? cnab.trimmed() : layouts.first()) == QLatin1String("400");
    for (const Escritor &e : Escritores)
        if (banco.trimmed() == QLatin1String(e.banco))
            return (cnab400 ? e.novoVencimento400 : e.novoVencimento240) ? Remessa::ComNovoVencimento
                                                                         : Remessa::SemNovoVencimento;
    return Remessa::SemNovoVencimento;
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
