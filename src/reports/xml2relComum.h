#pragma once

// What the renderers share: row styles, the columns a rendering shows, shares of
// a width and the closing of the output.

#include "SaidaRelatorio.h"
#include "XML2Cob.h"
#include "xml2rel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace xml2rel::comum {

inline const QString CRLF = QStringLiteral("\r\n");

inline QString estilo(const TLeitorRelatorio &leitor)
{
    return leitor.valor(QStringLiteral("sty"));
}
inline bool ehCabecalho(const QString &estilo)
{
    return estilo == QLatin1String("cabecalho") || estilo == QLatin1String("cabecalhofixo");
}
// Heading and footer rows are bold and never shaded.
inline bool ehDestaque(const QString &estilo)
{
    return ehCabecalho(estilo) || estilo == QLatin1String("rodape");
}
// "cN.nome" already upper-cased, as the reader keeps its names: asked for every
// cell, it then needs no case conversion of its own.
inline QString chaveCampo(int coluna, const char *nome)
{
    QString chave = QLatin1Char('C') + QString::number(coluna) + QLatin1Char('.') + QLatin1String(nome);
    return std::move(chave).toUpper();
}
inline QString campo(const TLeitorRelatorio &leitor, int coluna, const char *nome)
{
    return leitor.campo(coluna, nome);
}
qint64 campoInteiro(const TLeitorRelatorio &leitor, int coluna, const char *nome);

// Columns 1 to "cont" of the current row whose ".exib" is not the given value (1
// hides a column from text and CSV, -1 from RTF and HTML).
QList<int> colunasExibidas(const TLeitorRelatorio &leitor, int exibOculta);
// round(tN x total / S), halves to even, where S sums ".t" over the shown columns;
// with menosColunas the total is first reduced by their count less one (the
// blanks between them). Columns whose ".t" are all 0 share the total equally.
int parteDe(const TLeitorRelatorio &leitor, int coluna, int exibOculta, qint64 total, bool menosColunas);
// parteDe for every one of the shown columns at once, in their order.
QList<int> partesDe(const TLeitorRelatorio &leitor, const QList<int> &colunas, qint64 total, bool menosColunas);
// Lines written to the output as a list would take them.
struct Linhas
{
    TSaidaRelatorio &saida;
    Linhas &operator<<(const QString &l)
    {
        saida.linha(l);
        return *this;
    }
    Linhas &operator<<(const QStringList &ls)
    {
        for (const QString &l : ls)
            saida.linha(l);
        return *this;
    }
};
// The renderer's lines as one text, saved when a file is given; "" and nothing
// saved when the renderer gives up.
template<typename Renderizador>
QString renderizarTexto(const QString &arquivo, Renderizador &&renderizador)
{
    QString texto;
    TSaidaRelatorio saida(&texto);
    if (!renderizador(saida))
        return QString();
    if (!arquivo.isEmpty())
        Salvar(arquivo, texto);
    return texto;
}

} // namespace xml2rel::comum
