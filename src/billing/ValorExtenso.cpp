#include "ValorExtenso.h"

#include "Errors.h"

#include <cmath>

namespace ValorExtenso {

namespace {

const char *const Unidades[] = {"",       "um",    "dois",     "três",      "quatro",   "cinco",    "seis",
                                "sete",   "oito",  "nove",     "dez",       "onze",     "doze",     "treze",
                                "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char *const Dezenas[] = {"", "dez", "vinte", "trinta", "quarenta", "cinqüenta", "sessenta", "setenta", "oitenta",
                               "noventa"};
const char *const Centenas[] = {"",           "cem",        "duzentos",   "trezentos",  "quatrocentos",
                                "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

QString palavra(const char *const tabela[], quint32 i)
{
    return QString::fromUtf8(tabela[i]);
}

const double Minimo = 0.01;
const double Maximo = 4294967295.99;

// As the general number format of the receipts writes it: decimal comma.
QString numeroGeral(double v)
{
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QString NumeroPorExtenso(quint32 n)
{
    if (n == 0)
        return QString();
    if (n < 20)
        return palavra(Unidades, n);
    if (n < 100)
        return n % 10 == 0 ? palavra(Dezenas, n / 10) + QLatin1Char(' ')
                           : palavra(Dezenas, n / 10) + QStringLiteral(" e ") + NumeroPorExtenso(n % 10);
    if (n == 100)
        return QStringLiteral("cem ");
    if (n < 200)
        return QStringLiteral(" cento e ") + NumeroPorExtenso(n % 100);
    if (n < 1000)
        return n % 100 == 0 ? palavra(Centenas, n / 100) + QLatin1Char(' ')
                            : palavra(Centenas, n / 100) + QStringLiteral(" e ") + NumeroPorExtenso(n % 100);
    if (n < 1000000)
        return NumeroPorExtenso(n / 1000) + QStringLiteral(" mil ") + NumeroPorExtenso(n % 1000);
    if (n < 1000000000)
        return NumeroPorExtenso(n / 1000000) + (n < 2000000 ? QStringLiteral(" milhão ") : QStringLiteral(" milhões "))
               + NumeroPorExtenso(n % 1000000);
    return NumeroPorExtenso(n / 1000000000)
           + (n < 2000000000 ? QStringLiteral(" bilhão ") : QStringLiteral(" bilhões "))
           + NumeroPorExtenso(n % 1000000000);
}

QString ValorPorExtenso(double valor)
{
    if (!(valor >= Minimo && valor <= Maximo))
        throw KxError(QStringLiteral("%1 Valor fora da faixa %2..%3")
                          .arg(numeroGeral(valor), numeroGeral(Minimo), numeroGeral(Maximo)));
    // Split in whole cents: the binary fraction of 1,29 is 0,28999..., and a
    // fraction of 0,999 must not read "cem centavos".
    const qint64 total = std::llround(valor * 100.0);
    const auto reais = quint32(total / 100);
    const auto centavos = quint32(total % 100);
    QString texto = NumeroPorExtenso(reais);
    if (reais == 1)
        texto += QStringLiteral(" real ");
    else if (reais != 0)
        texto += QStringLiteral(" reais ");
    if (centavos != 0) {
        if (reais != 0)
            texto += QStringLiteral(" e ");
        texto += NumeroPorExtenso(centavos) + (centavos == 1 ? QStringLiteral(" centavo ") : QStringLiteral(" centavos "));
    }
    return texto;
}

} // namespace ValorExtenso
