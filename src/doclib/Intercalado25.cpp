#include "Intercalado25.h"

namespace {

// Wide (1) or narrow (0) for the five elements of each digit.
const char Padroes[10][5] = {{0, 0, 1, 1, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 0},
                             {0, 0, 1, 0, 1}, {1, 0, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 0, 1, 1},
                             {1, 0, 0, 1, 0}, {0, 1, 0, 1, 0}};

} // namespace

namespace Intercalado25 {

QList<Barra> Barras(const QByteArray &digitos, double estreita, double razao)
{
    if (digitos.size() % 2 != 0)
        return {};
    for (char c : digitos)
        if (c < '0' || c > '9')
            return {};
    const double larga = estreita * razao;
    QList<Barra> barras;
    barras.reserve(digitos.size() + 4);
    double x = 0;
    // Start: narrow bar, narrow space, narrow bar, narrow space.
    for (int i = 0; i < 2; ++i) {
        barras.append({x, estreita});
        x += 2 * estreita;
    }
    // Each pair: the first digit in the bars, the second in the spaces between them.
    for (qsizetype i = 0; i < digitos.size(); i += 2) {
        const char *barrasDigito = Padroes[digitos[i] - '0'];
        const char *espacos = Padroes[digitos[i + 1] - '0'];
        for (int k = 0; k < 5; ++k) {
            const double l = barrasDigito[k] ? larga : estreita;
            barras.append({x, l});
            x += l + (espacos[k] ? larga : estreita);
        }
    }
    // Stop: wide bar, narrow space, narrow bar.
    barras.append({x, larga});
    x += larga + estreita;
    barras.append({x, estreita});
    return barras;
}

double Comprimento(int quantidadeDigitos, double estreita, double razao)
{
    // Every digit: two wide and three narrow elements; start 4 narrow; stop wide + 2 narrow.
    return quantidadeDigitos * (2 * razao + 3) * estreita + 4 * estreita + (razao + 2) * estreita;
}

} // namespace Intercalado25
