#pragma once

// One sample account of each bank the slips are drawn for, shared by the slip
// tests and the slip benchmark.

#include "KxXmlPadrao.h"

#include <QString>

namespace ContasBoleto {

struct Conta
{
    const char *banco, *conta, *digito, *cedente, *agencia, *digitoAgencia, *extra, *carteira;
};

inline const Conta Contas[] = {
    {"001", "12345", "6", "777-1", "0123", "4", "1234567", "18"},
    {"104", "12345", "6", "123456", "0123", "4", "", "SR"},
    {"237", "1234567", "8", "1234567", "1234", "5", "", "09"},
    {"341", "12345", "6", "12345", "0123", "4", "", "109"},
    {"756", "12345", "6", "1234567", "3069", "0", "", "1"},
};

// A slip with the account's fields filled.
inline TKxBoleto boletoDaConta(const Conta &c)
{
    TKxBoleto b;
    b.banco = QString::fromLatin1(c.banco);
    b.numeroConta = QString::fromLatin1(c.conta);
    b.digitoConta = QString::fromLatin1(c.digito);
    b.codigoCedente = QString::fromLatin1(c.cedente);
    b.agencia = QString::fromLatin1(c.agencia);
    b.digitoAgencia = QString::fromLatin1(c.digitoAgencia);
    b.campoExtra = QString::fromLatin1(c.extra);
    b.carteira = QString::fromLatin1(c.carteira);
    return b;
}

} // namespace ContasBoleto
