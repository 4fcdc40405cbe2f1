#pragma once

// What the renderers share: row styles, the columns a rendering shows, shares of
// a width and the closing of the output.

#include "XML2Cob.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace xml2rel::comum {

inline const QString CRLF = QStringLiteral("\r\n");

inline QString estilo(const TXML2Cob &leitor)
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
inline QString campo(const TXML2Cob &leitor, int coluna, const char *nome)
{
    return leitor.valor(chaveCampo(coluna, nome));
}
inline qint64 campoInteiro(const TXML2Cob &leitor, int coluna, const char *nome)
{
    return xml2cob::ValorInteiro(leitor, chaveCampo(coluna, nome));
}

// Columns 1 to "cont" of the current row whose ".exib" is not the given value (1
// hides a column from text and CSV, -1 from RTF and HTML).
QList<int> colunasExibidas(const TXML2Cob &leitor, int exibOculta);
// round(tN x total / S), halves to even, where S sums ".t" over the shown columns;
// with menosColunas the total is first reduced by their count less one (the
// blanks between them). Columns whose ".t" are all 0 share the total equally.
int parteDe(const TXML2Cob &leitor, int coluna, int exibOculta, qint64 total, bool menosColunas);
// parteDe for every one of the shown columns at once, in their order.
QList<int> partesDe(const TXML2Cob &leitor, const QList<int> &colunas, qint64 total, bool menosColunas);
// The lines each followed by CR LF, saved when a file is given.
QString concluir(const QStringList &linhas, const QString &arquivo);

} // namespace xml2rel::comum
