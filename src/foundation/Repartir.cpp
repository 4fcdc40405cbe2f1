/*
 * Carries out the splits declared in Repartir.h on exact integers. Money is carried as raw
 * Currency units with four decimals, and cent targets are whole counts. Each public function turns
 * its input into numerators over one common denominator and hands them to distribuir, which floors
 * each share and spreads the missing cents by remainder. Negative totals are split as positive
 * ones and then negated.
 */
#include "Repartir.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Repartir {

namespace {

using Inteiro = __int128;

const Currency Cem = Currency::fromUnits(100);
const Currency Tolerancia = Currency::fromRaw(90); // 0,009

std::int64_t centavos(Currency c)
{
    // Raw values hold four decimals, so a cent is 100 raw units: 12.34 is raw 123400 and gives
    // 1234.
    return c.rounded(2).raw() / 100;
}

Inteiro piso(Inteiro a, Inteiro b) // b > 0
{
    // C++ division truncates toward zero; this steps down for negative quotients, so -7 / 2 gives
    // -4 with remainder 1.
    Inteiro q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

// The exact amounts numeradores[i] / denominador cents, rounded so that they add
// up to alvo cents: cut down, then the largest remainders take one cent each.
QList<Currency> distribuir(const std::vector<Inteiro> &numeradores, Inteiro denominador, std::int64_t alvo)
{
    const std::size_t n = numeradores.size();
    std::vector<Inteiro> partes(n), restos(n);
    Inteiro soma = 0;
    for (std::size_t i = 0; i < n; ++i) {
        partes[i] = piso(numeradores[i], denominador);
        // Because piso floors, each remainder lies in 0 to denominador - 1.
        restos[i] = numeradores[i] - partes[i] * denominador;
        soma += partes[i];
    }
    std::vector<std::size_t> ordem(n);
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
        // Largest remainder first, and among equal remainders the later index first.
        return restos[a] > restos[b] || (restos[a] == restos[b] && a > b);
    });
    Inteiro falta = alvo - soma;
    // Only a total the parts cannot reach (never with a consistent target) goes
    // round more than once.
    for (std::size_t k = 0; n > 0 && falta != 0; ++k) {
        const int passo = falta > 0 ? 1 : -1;
        // Cents are added in that order and removed from its other end, smallest remainders first.
        // For 10.00 over three equal weights, each share floors to 3.33 with one cent missing and
        // all remainders equal, so the third share becomes 3.34.
        partes[ordem[falta > 0 ? k % n : n - 1 - k % n]] += passo;
        falta -= passo;
    }
    QList<Currency> r;
    r.reserve(qsizetype(n));
    for (const Inteiro &p : partes)
        r << Currency::fromCents(std::int64_t(p));
    return r;
}

QList<Currency> negados(QList<Currency> valores)
{
    for (Currency &v : valores)
        v = -v;
    return valores;
}

} // namespace

QList<Currency> proporcional(Currency total, const QList<Currency> &pesos)
{
    if (total.isNegative())
        return negados(proporcional(-total, pesos));
    Inteiro soma = 0;
    for (const Currency &p : pesos)
        soma += std::max<std::int64_t>(p.raw(), 0);
    if (soma == 0)
        return QList<Currency>(pesos.size(), Currency());
    const std::int64_t alvo = centavos(total);
    std::vector<Inteiro> numeradores;
    numeradores.reserve(pesos.size());
    for (const Currency &p : pesos)
        numeradores.push_back(Inteiro(alvo) * std::max<std::int64_t>(p.raw(), 0));
    return distribuir(numeradores, soma, alvo);
}

QList<Currency> percentuais(Currency total, const QList<Currency> &percentuais)
{
    Currency soma;
    for (const Currency &p : percentuais)
        soma += p;
    if ((soma - Cem).abs() <= Tolerancia)
        return proporcional(total, percentuais);
    // Percentages 30 and 20 sum to 50, so a total of 100.00 shares 50.00, giving 30.00 and 20.00.
    return proporcional((total * (soma.toLongDouble() / 100.0L)).rounded(2), percentuais);
}

QList<Currency> aoCentavo(const QList<Currency> &valores)
{
    Currency soma;
    for (const Currency &v : valores)
        soma += v;
    if (soma.isNegative())
        return negados(aoCentavo(negados(valores)));
    std::vector<Inteiro> numeradores;
    numeradores.reserve(valores.size());
    for (const Currency &v : valores)
        numeradores.push_back(v.raw());
    // Raw units over 100 are exact cents: {0.3333, 0.3333, 0.3334} floor to 33 cents each. The one
    // missing cent goes to the largest remainder, giving 0.33, 0.33, 0.34.
    return distribuir(numeradores, 100, centavos(soma));
}

} // namespace Repartir
