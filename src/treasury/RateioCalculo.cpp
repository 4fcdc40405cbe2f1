/*
 * Converts an apportionment grid's cells between text, percentages and two-decimal money values.
 * ler parses one cell, and the list functions map a column of cells to a column of the same
 * length, leaving each empty cell empty in its place so the rows of both columns stay paired.
 */
#include "RateioCalculo.h"

#include "KxUteis.h"
#include "Repartir.h"

namespace RateioCalculo {

namespace {
const Currency Cem = Currency::fromUnits(100);
const Currency Tolerancia = Currency::fromRaw(90); // 0,009
} // namespace

Celula ler(const QString &texto, bool *ok)
{
    *ok = true;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool numero = false;
    // a grid cell holds either the screen form (1.234,56) or a plain number
    QString limpo = t;
    // Commas mark the screen form, whose dots group thousands: "1.234,56" loses its dots and
    // becomes "1234.56"; text without a comma, such as "1234.56", is read as it stands.
    if (limpo.contains(QLatin1Char(',')))
        limpo.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    const Currency c = Currency::fromDecimalText(limpo, &numero);
    if (!numero) {
        *ok = false;
        return std::nullopt;
    }
    return c;
}

Currency percentual(const QString &texto)
{
    bool ok = false;
    const Celula c = ler(texto, &ok);
    return c ? c->rounded(4) : Currency();
}

Currency soma(const QList<Celula> &celulas)
{
    Currency s;
    for (const Celula &c : celulas)
        if (c)
            s += *c;
    return s;
}

QList<Celula> normalizar(const QList<Celula> &percentuais)
{
    const Currency s = soma(percentuais);
    // A zero sum would divide by zero, so the cells come back as given. Otherwise cells 1 and 3
    // (sum 4) become 25 and 75.
    if (s.isZero())
        return percentuais;
    QList<Celula> r;
    for (const Celula &c : percentuais)
        r << (c ? Celula(Currency::fromDouble(c->toLongDouble() * 100.0L / s.toLongDouble())) : std::nullopt);
    return r;
}

QList<Celula> valoresDePercentuais(Currency total, const QList<Celula> &percentuais)
{
    QList<Currency> partes;
    Currency somaPercentuais;
    for (const Celula &c : percentuais)
        if (c) {
            partes << c->rounded(4);
            somaPercentuais += partes.last();
        }
    // A whole shares the total as the trial balance will (Repartir): to the cent,
    // the cents left over on the largest remainders.
    const bool inteiro = (somaPercentuais - Cem).abs() <= Tolerancia;
    const QList<Currency> valores = inteiro ? Repartir::proporcional(total, partes) : QList<Currency>();
    QList<Celula> r;
    // k indexes partes and valores, which hold only the non-empty cells, so it advances only on
    // those.
    qsizetype k = 0;
    for (const Celula &c : percentuais) {
        if (!c) {
            r << std::nullopt;
            continue;
        }
        r << (inteiro ? valores.at(k) : (total * partes.at(k).toLongDouble() / 100.0L).rounded(2));
        ++k;
    }
    return r;
}

QList<Celula> percentuaisDeValores(Currency total, const QList<Celula> &valores)
{
    if (total.isZero())
        return valores;
    QList<Celula> r;
    for (const Celula &c : valores)
        r << (c ? Celula(Currency::fromDouble(c->rounded(2).toLongDouble() * 100.0L / total.toLongDouble()))
                : std::nullopt);
    return r;
}

QString textoPercentual(Currency valor, int decimais)
{
    QString t = valor.toDecimalText(4);
    // Digits past the fourth are padded zeros: with decimais 6 two zeros follow, and with 4 or
    // fewer the text keeps four decimals.
    if (decimais > 4) {
        // the grid shows six decimals; money holds four
        t += QString(decimais - 4, QLatin1Char('0'));
    }
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace RateioCalculo
