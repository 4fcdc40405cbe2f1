/*
 * Implements the width arithmetic the renderers share, along with saving and the chart address.
 * colunasExibidas picks a row's columns by their ".exib" value. parteDe and partesDe split a total
 * among those columns in proportion to their ".t" values, rounding halves to even. Salvar writes
 * Windows-1252 text, and EnderecoGraficos reads the chart setting.
 */
#include "xml2rel.h"
#include "xml2relComum.h"

#include "Currency.h"
#include "Errors.h"
#include "KxUteisConversoes.h"
#include "PrincipalUteis.h"
#include "Win1252.h"

#include <QFile>

namespace xml2rel {

namespace comum {

qint64 campoInteiro(const TLeitorRelatorio &leitor, int coluna, const char *nome)
{
    return KxUteis::ToInt64(leitor.campo(coluna, nome));
}

QList<int> colunasExibidas(const TLeitorRelatorio &leitor, int exibOculta)
{
    QList<int> colunas;
    const qint64 cont = xml2cob::ValorInteiro(leitor, QStringLiteral("cont"));
    // "cont" is read through the reader's valor, so it may come from the options or from the row.
    // A missing "cont" reads as 0, which gives no columns.
    for (int n = 1; n <= cont; ++n)
        if (campoInteiro(leitor, n, "exib") != exibOculta)
            colunas << n;
    return colunas;
}

int parteDe(const TLeitorRelatorio &leitor, int coluna, int exibOculta, qint64 total, bool menosColunas)
{
    const QList<int> colunas = colunasExibidas(leitor, exibOculta);
    qint64 soma = 0;
    for (int n : colunas)
        soma += campoInteiro(leitor, n, "t");
    // The blanks between columns come off the total first. For example, 3 shown columns and a
    // total of 80 share 78.
    if (menosColunas)
        total -= colunas.size() - 1;
    // A row that gives no widths at all: its columns split the line evenly.
    const qint64 parte = soma == 0 ? 1 : campoInteiro(leitor, coluna, "t");
    if (soma == 0)
        soma = colunas.size();
    // With no shown columns there is nothing to share, and this return avoids a division by zero.
    if (soma == 0)
        return 0;
    // Worked example: ".t" values of 1 and 3 with a total of 10 give 2.5, rounded to 2, and 7.5,
    // rounded to 8.
    return static_cast<int>(roundHalfEven(static_cast<long double>(parte) * total / soma));
}

QList<int> partesDe(const TLeitorRelatorio &leitor, const QList<int> &colunas, qint64 total, bool menosColunas)
{
    QList<qint64> larguras;
    larguras.reserve(colunas.size());
    qint64 soma = 0;
    for (int n : colunas) {
        larguras << campoInteiro(leitor, n, "t");
        soma += larguras.last();
    }
    if (menosColunas)
        total -= colunas.size() - 1;
    QList<int> partes;
    partes.reserve(colunas.size());
    for (qint64 largura : larguras) {
        // Each share is rounded on its own, so the parts need not add up to the total. For
        // example, three equal columns sharing 10 get 3 each.
        const qint64 parte = soma == 0 ? 1 : largura;
        const qint64 divisor = soma == 0 ? colunas.size() : soma;
        partes << static_cast<int>(roundHalfEven(static_cast<long double>(parte) * total / divisor));
    }
    return partes;
}

} // namespace comum

void Salvar(const QString &arquivo, const QString &texto)
{
    QFile saida(arquivo);
    // A write that fails returns a negative count, so it raises the same FileError as a failed
    // open.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || saida.write(Win1252::fromUnicode(texto)) < 0)
        throw FileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
}

QString EnderecoGraficos()
{
    QString valor = Principal::lerIniGlobal(QStringLiteral("graficos"), QStringLiteral("endereco"))
                        .trimmed();
    while (valor.endsWith(QLatin1Char('/')))
        valor.chop(1);
    return valor.isEmpty() ? EnderecoGraficosPadrao : valor;
}

} // namespace xml2rel
