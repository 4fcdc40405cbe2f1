/*
 * Builds SQL condition fragments for searches in the customer table. Text columns are compared
 * with CONTAINING or LIKE under the WIN_PTBR collation. Document columns have their punctuation
 * stripped by nested REPLACE calls and are compared with the typed digits. campo picks one of
 * these per column. Every value the clerk typed reaches the SQL through SqlTexto::literal.
 */
#include "BuscaSacados.h"

#include "SqlTexto.h"
#include "Win1252.h"

#include <QRegularExpression>

namespace BuscaSacados {

namespace {

// PT_BR belongs to ISO8859_1; the database is WIN1252, whose Brazilian collation
// is WIN_PTBR.
const QString Colacao = QStringLiteral(" COLLATE WIN_PTBR ");

} // namespace

QString contem(const QString &coluna, const QString &texto)
{
    return coluna + Colacao + QStringLiteral("CONTAINING ") + SqlTexto::literal(texto);
}

QString semelhante(const QString &coluna, const QString &padrao)
{
    return coluna + Colacao + QStringLiteral("LIKE ") + SqlTexto::literal(padrao);
}

bool ehDocumento(const QString &texto)
{
    // For example, "12.345.678/0001-90" and "123 456" match. "abc", "" and "./-" do not, since at
    // least one digit is required.
    static const QRegularExpression documento(QStringLiteral("^[\\d.\\-/\\s]*\\d[\\d.\\-/\\s]*$"));
    return documento.match(texto).hasMatch();
}

QString digitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

QString documentoContem(const QString &coluna, const QString &numeros)
{
    QString semPontuacao = coluna;
    // Four nested layers come out: the innermost REPLACE removes '.', the next '-', then '/', and
    // the outermost removes blanks.
    for (const char *sinal : {".", "-", "/", " "})
        semPontuacao = QStringLiteral("REPLACE(%1, '%2', '')").arg(semPontuacao, QLatin1String(sinal));
    // The typed side keeps only its digits, so "123.456" and "123456" search for the same thing.
    return semPontuacao + QStringLiteral(" CONTAINING ") + SqlTexto::literal(digitos(numeros));
}

QString campo(const QString &coluna, const QString &padrao)
{
    if (coluna == QLatin1String("ID_SACADO_SAC"))
        return coluna + QStringLiteral(" like ") + SqlTexto::literal(padrao);
    if (coluna == QLatin1String("ST_CGC_SAC")) {
        // The picker's '%' wildcards are dropped before the test. "%123.456%" therefore becomes
        // "123.456" and is searched by digits, while a pattern with letters falls through to
        // semelhante as typed.
        const QString texto = QString(padrao).remove(QLatin1Char('%'));
        if (ehDocumento(texto))
            return documentoContem(coluna, texto);
    }
    return semelhante(coluna, padrao);
}

bool pesquisavel(const QString &texto)
{
    return Win1252::canEncode(texto);
}

} // namespace BuscaSacados
