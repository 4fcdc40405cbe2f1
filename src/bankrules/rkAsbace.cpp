#include "rkAsbace.h"

#include "rkCnab.h"

#include <algorithm>
#include <cstring>

namespace rkAsbace {

namespace {

constexpr const char *kPesos1 = "21212121212121212121212";
constexpr const char *kPesos2 = "765432765432765432765432";

int valor(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

} // namespace

int SomaPonderada(const QByteArray &numero, const char *pesos)
{
    const qsizetype n = std::min<qsizetype>(numero.size(), qsizetype(std::strlen(pesos)));
    int soma = 0;
    for (qsizetype i = 0; i < n; ++i)
        soma += valor(numero[i]) * valor(pesos[i]);
    return soma;
}

QByteArray Modulo10DaSoma(int soma)
{
    return QByteArray::number((10 - soma % 10) % 10);
}

QByteArray Modulo11DaSoma(int soma)
{
    const int resto = soma % 11;
    return resto <= 1 ? QByteArray("0") : QByteArray::number(11 - resto);
}

QByteArray Digito1(const QByteArray &numero)
{
    const qsizetype n = std::min<qsizetype>(numero.size(), qsizetype(std::strlen(kPesos1)));
    int soma = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int produto = valor(numero[i]) * valor(kPesos1[i]);
        soma += produto > 9 ? produto - 9 : produto;
    }
    return Modulo10DaSoma(soma);
}

QByteArray Digito2(QByteArray &numero, bool aparar)
{
    if (aparar)
        numero = rkCnab::Aparar(numero);
    int resto = SomaPonderada(numero, kPesos2) % 11;
    if (resto == 1) {
        // The 24th character goes up by one. Raising it adds its weight 2 to the sum
        // (9 to 0 takes 18 away), so the new remainder is never 1 again. A shorter
        // text is completed with zeros, which add nothing, so the digit lands there.
        const int primeiro = numero.size() >= 24 ? valor(numero[23]) : 0;
        numero = numero.left(23).leftJustified(23, '0') + QByteArray::number((primeiro + 1) % 10);
        resto = SomaPonderada(numero, kPesos2) % 11;
    }
    return resto == 0 ? QByteArray("0") : QByteArray::number(11 - resto);
}

QByteArray ComPar(const QByteArray &numero23, bool aparar)
{
    QByteArray campo = numero23 + Digito1(numero23);
    const QByteArray segundo = Digito2(campo, aparar);
    return campo + segundo;
}

} // namespace rkAsbace
