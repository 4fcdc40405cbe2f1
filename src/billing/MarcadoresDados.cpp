/*
 * Reads and writes the markers table TAGS, and for deletion TAG_OCORRENCIAS, through TcustomDados
 * and Principal::executarSQL. Each statement is built as text, with values quoted by
 * SqlTexto::literal and keys normalised by chave. Rows become Marcador values through atual. ler
 * gives an empty Marcador when no row matches, and writes report success as a bool or, for
 * inserir, as a non-empty new id.
 */
#include "MarcadoresDados.h"

#include "PrincipalUteis.h"
#include "SqlTexto.h"
#include "customDados.h"

namespace MarcadoresDados {

namespace {

// Maps the current row only; the caller advances the cursor.
Marcador atual(TcustomDados &dados)
{
    return {dados.AsString(QStringLiteral("ID_TAG_TAG")), dados.AsString(QStringLiteral("ST_NOME_TAG")),
            dados.AsString(QStringLiteral("ST_GRUPO_TAG"))};
}

Marcador primeiro(const QString &sql)
{
    TcustomDados dados;
    dados.OpenSql(sql);
    // An empty result gives Marcador{}, whose empty id callers test for "not found".
    return dados.Eof() ? Marcador{} : atual(dados);
}

// A key as the statements quote it; anything but digits is no marker.
QString chave(const QString &id)
{
    // For example " 07" becomes 7 and is quoted as "7"; "" or "abc" becomes "-1".
    bool ok = false;
    const int n = id.trimmed().toInt(&ok);
    return SqlTexto::literal(ok ? QString::number(n) : QStringLiteral("-1"));
}

} // namespace

QList<Marcador> listar()
{
    TcustomDados dados;
    dados.OpenSql(QStringLiteral("SELECT * FROM TAGS ORDER BY ST_GRUPO_TAG, ST_NOME_TAG"));
    QList<Marcador> lista;
    for (; !dados.Eof(); dados.Next())
        lista.append(atual(dados));
    return lista;
}

QStringList grupos()
{
    TcustomDados dados;
    // GROUP BY yields each group once; the count column is not read.
    dados.OpenSql(QStringLiteral("SELECT COUNT(*), ST_GRUPO_TAG FROM TAGS GROUP BY ST_GRUPO_TAG"));
    QStringList lista;
    for (; !dados.Eof(); dados.Next())
        lista << dados.AsString(QStringLiteral("ST_GRUPO_TAG"));
    return lista;
}

Marcador ler(const QString &id)
{
    return primeiro(QStringLiteral("SELECT * FROM TAGS WHERE ID_TAG_TAG=") + chave(id));
}

QString inserir(const QString &nome, const QString &grupo)
{
    try {
        TcustomDados dados;
        // InsertReturning gives the generated ID_TAG_TAG of the new row.
        return dados.InsertReturning(QStringLiteral("INSERT INTO TAGS (ST_NOME_TAG, ST_GRUPO_TAG) values(")
                                         + SqlTexto::literal(nome) + QStringLiteral(", ") + SqlTexto::literal(grupo)
                                         + QLatin1Char(')'),
                                     QStringLiteral("ID_TAG_TAG"));
    } catch (const ErroDados &) {
        // A data error turns into an empty id, which Button1Click reports as a failed save.
        return QString();
    }
}

bool alterar(const QString &id, const QString &nome, const QString &grupo)
{
    return Principal::executarSQL(QStringLiteral("UPDATE TAGS SET ST_NOME_TAG=") + SqlTexto::literal(nome)
                                       + QStringLiteral(", ST_GRUPO_TAG=") + SqlTexto::literal(grupo)
                                       + QStringLiteral(" WHERE ID_TAG_TAG=") + chave(id));
}

bool excluir(const QString &id)
{
    // With &&, the TAGS row is deleted only after its uses in TAG_OCORRENCIAS were deleted
    // successfully.
    return Principal::executarSQL(QStringLiteral("DELETE FROM TAG_OCORRENCIAS WHERE ID_TAG_TAG=") + chave(id))
           && Principal::executarSQL(QStringLiteral("DELETE FROM TAGS WHERE ID_TAG_TAG=") + chave(id));
}

} // namespace MarcadoresDados
