// Whether a number the program keeps for a slip and the number a bank's return line
// gives are the same slip's, bank by bank: every stored form against the forms the
// bank writes, and the neighbours of another magnitude that are other slips.

#include "NumeroDoBanco.h"

#include <gtest/gtest.h>

namespace {

struct Par
{
    const char *banco;
    const char *guardado;
    const char *daLinha;
    bool mesmo;
};

TEST(NumeroDoBanco, TheSameNumberAtTheSameMagnitudeOnly)
{
    const Par pares[] = {
        // Banco do Brasil: a check digit joined to the stored number is no licence
        // to match a number two digits shorter
        {"001", "0000012345", "0000000123", false},
        {"001", "0000012345", "0000012345", true},
        {"001", "12345678901-2", "12345678901", true},
        {"001", "12345678901-2", "00123456789", false},
        // Santander: 7 digits and the digit, written wider at 240
        {"033", "0000032-9", "00000329", true},
        {"033", "0000032-9", "0000000000329", true},
        {"033", "00000329", "0000000000032", true},
        {"033", "0000032-9", "00003299", false},
        {"033", "0003299", "0000032", false},
        // Banrisul 400 (8 digits and both check digits at 63-72) and 240 (8 digits at
        // T 38-45): as issued (10 digits) and as printed (the 8 before the digits)
        {"041", "0001234567", "0001234567", true},
        {"041", "00012345", "0001234567", true},
        {"041", "0001234567", "00012345", true},
        {"041", "00012345", "00012345", true},
        {"041", "00000123", "00012345", false},
        {"041", "00000123", "0001234567", false},
        {"041", "0000012345", "00012345", false},
        {"041", "00000123", "0000012345", true},
        // Besc: 13 digits, "." and three digits, on the slip and in the return
        {"027", "0000000000123.456", "0000000000123.456", true},
        {"027", "0000000000123", "0000000000123.456", true},
        {"027", "0000000000123.456", "0000000000123.457", false},
        {"027", "0000000012345.456", "0000000000123.456", false},
        // Itaú: carteira, 8 digits and the digit, kept fixed or as confirmed
        {"341", "112/12345678-9", "12345678", true},
        {"341", "12345678", "112/12345678-9", true},
        {"341", "112/12345678-9", "00123456", false},
    };
    for (const Par &par : pares) {
        SCOPED_TRACE(std::string(par.banco) + " " + par.guardado + " / " + par.daLinha);
        EXPECT_EQ(NumeroDoBanco::mesmoNumero(QString::fromLatin1(par.banco), QString::fromLatin1(par.guardado),
                                             QString::fromLatin1(par.daLinha)),
                  par.mesmo);
    }
}

// The keys a line's number is searched by begin every stored form of its slip.
TEST(NumeroDoBanco, TheSearchKeysBeginEveryStoredFormOfTheSlip)
{
    const Par pares[] = {
        {"041", "0001234567", "00012345", true},
        {"041", "00012345", "00012345", true},
        {"041", "00000123", "00012345", false},
        {"041", "00012345", "0001234567", true},
        {"041", "0001234567", "0001234567", true},
        {"027", "0000000000123.456", "0000000000123.456", true},
        {"027", "0000000000123", "0000000000123.456", true},
    };
    for (const Par &par : pares) {
        SCOPED_TRACE(std::string(par.banco) + " " + par.guardado + " / " + par.daLinha);
        bool comeca = false;
        for (const QString &chave :
             NumeroDoBanco::chavesDeBusca(QString::fromLatin1(par.banco), QString::fromLatin1(par.daLinha)))
            comeca = comeca || QString::fromLatin1(par.guardado).startsWith(chave);
        EXPECT_EQ(comeca, par.mesmo);
    }
}

} // namespace
