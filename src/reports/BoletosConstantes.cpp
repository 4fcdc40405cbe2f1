/*
 * Picks the body capacities of a slip model from a fixed table and chooses a font code. montar
 * makes one attempt for given options. layoutPrestacao retries with the reduced font when an
 * attempt at the normal font answers "1". Models missing from the table use the capacities 68 and
 * 136 with a step of 0.
 */
#include "BoletosConstantes.h"

namespace BoletosConstantes {

namespace {

struct Capacidade
{
    int col1;
    int col2;
    int passo;
};

struct Layout
{
    Capacidade normal;
    Capacidade reduzida;
};

// Returns false for unlisted models and leaves the layout unset; montar then keeps its defaults.
bool capacidades(int modelo, Layout &layout)
{
    switch (modelo) {
    case 19:
    case 24:
    case 25:
        layout = {{57, 114, 29}, {68, 136, 35}};
        return true;
    case 21:
        layout = {{62, 119, 34}, {72, 138, 40}};
        return true;
    case 22:
        layout = {{71, 142, 40}, {84, 168, 47}};
        return true;
    case 28:
        layout = {{50, 95, 25}, {58, 110, 29}};
        return true;
    case 29:
        layout = {{85, 170, 26}, {98, 196, 30}};
        return true;
    case 30:
        layout = {{98, 196, 34}, {114, 228, 40}};
        return true;
    default:
        return false;
    }
}

bool brancoOuControle(QChar c)
{
    // Values up to 32 cover the space and every C0 control, including CR, LF and tab.
    return c.unicode() <= 32;
}

int larguraAparada(const QString &linha)
{
    qsizetype inicio = 0;
    qsizetype fim = linha.size();
    while (inicio < fim && brancoOuControle(linha.at(inicio)))
        ++inicio;
    while (fim > inicio && brancoOuControle(linha.at(fim - 1)))
        --fim;
    return int(fim - inicio);
}

QStringList montar(int modelo, const QString &texto, bool duplex, bool tentarNormal)
{
    const int maior = maiorLinha(texto);
    const int linhas = contarLinhas(texto);
    Capacidade c{68, 136, 0};
    Layout layout;
    if (capacidades(modelo, layout))
        c = (tentarNormal && maior <= LarguraFonteNormal) ? layout.normal : layout.reduzida;
    // For model 19 with the normal font, col2 is 114 and passo is 29. That gives Pag2Col1 143 and
    // Pag2Col2 172, so the duplex capacity is 172 and the simplex capacity is 114.
    const int pag2Col1 = c.col2 + c.passo;
    const int pag2Col2 = pag2Col1 + c.passo;
    const int capacidade = duplex ? pag2Col2 : c.col2;
    QString fonte = QStringLiteral("1");
    // The font is "1" unless every line fits in width and the capacity covers the line count. In
    // that case it is "2" when the normal font was tried, and "0" otherwise.
    if (maior <= LarguraFonteNormal && capacidade >= linhas)
        fonte = tentarNormal ? QStringLiteral("2") : QStringLiteral("0");
    return {QStringLiteral("Pag1Col1=%1").arg(c.col1),    QStringLiteral("Pag1Col2=%1").arg(c.col2),
            QStringLiteral("Pag2Col1=%1").arg(pag2Col1),  QStringLiteral("Pag2Col2=%1").arg(pag2Col2),
            QStringLiteral("TotalSimplex=%1").arg(c.col2), QStringLiteral("TotalDuplex=%1").arg(pag2Col2),
            QStringLiteral("fonte=") + fonte};
}

} // namespace

QStringList layoutPrestacao(int modelo, const QString &texto, bool duplex, bool tentarNormal)
{
    QStringList lista = montar(modelo, texto, duplex, tentarNormal);
    // On a failed normal attempt, the reduced capacities are recomputed. Their own font code may
    // come out "0", so it is overwritten with "1".
    if (!tentarNormal || lista.last() != QLatin1String("fonte=1"))
        return lista;
    lista = montar(modelo, texto, duplex, false);
    lista.last() = QStringLiteral("fonte=1");
    return lista;
}

int maiorLinha(const QString &texto)
{
    int maior = 0;
    // The text is split only on CR LF, and a lone LF stays inside a line. Trimming removes blanks
    // and controls at the ends only.
    for (const QString &linha : texto.split(QStringLiteral("\r\n")))
        maior = qMax(maior, larguraAparada(linha));
    return maior;
}

int contarLinhas(const QString &texto)
{
    // Only CR characters are counted, so a last line without one is not counted: "a\r\nb" gives 1.
    return int(texto.count(QLatin1Char('\r')));
}

} // namespace BoletosConstantes
