/*
 * Reads and writes the occurrence book's supporting tables, using TcustomDados queries and
 * Principal::executarSQL statements. These cover letter models, the markers of an entry, customers
 * by code or id, and the company's reference name. Most ids that reach a WHERE clause pass through
 * chave. Letter text goes through textoGravado on the way in and textoLido on the way out, so
 * stored letters keep CRLF breaks and escaped separators while callers see plain LF text.
 */
#include "OcorrenciasDados.h"

#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "SqlTexto.h"
#include "customDados.h"

// Joins three lines with CRLF: the name; the address, with ", number" only when the number is not
// blank, then a space and the complement; and the postcode, city and "/" state. A blank number
// leaves the address, a space and the complement.
QString ClienteOcorrencia::blocoDestinatario() const
{
    QString bloco = nome + QStringLiteral("\r\n") + endereco;
    if (!numero.trimmed().isEmpty())
        bloco += QStringLiteral(", ") + numero;
    bloco += QLatin1Char(' ') + complemento + QStringLiteral("\r\n") + cep + QLatin1Char(' ') + cidade
             + QLatin1Char('/') + estado;
    return bloco;
}

namespace OcorrenciasDados {

namespace {

// A trimmed numeric id is normalized (" 007" becomes 7) and quoted. Anything else, empty included,
// becomes the literal of -1.
QString chave(const QString &id)
{
    bool ok = false;
    const int n = id.trimmed().toInt(&ok);
    return SqlTexto::literal(ok ? QString::number(n) : QStringLiteral("-1"));
}

ModeloOcorrencia modeloAtual(TcustomDados &d)
{
    return {d.AsString(QStringLiteral("ID_MODELO_MOD")), d.AsString(QStringLiteral("ST_TITULO_MOD")),
            textoLido(d.AsString(QStringLiteral("ST_CARTA_MOD")))};
}

ClienteOcorrencia clienteAtual(TcustomDados &d)
{
    ClienteOcorrencia c;
    c.id = d.AsString(QStringLiteral("ID_SACADO_SAC"));
    c.nome = d.AsString(QStringLiteral("ST_NOME_SAC"));
    c.sincro = d.AsString(QStringLiteral("ST_SINCRO_SAC"));
    c.telefone = d.AsString(QStringLiteral("ST_TELEFONE_SAC"));
    c.email = d.AsString(QStringLiteral("ST_EMAIL_SAC"));
    c.endereco = d.AsString(QStringLiteral("ST_ENDERECO_SAC"));
    c.numero = d.AsString(QStringLiteral("ST_NUMERO_SAC"));
    c.complemento = d.AsString(QStringLiteral("ST_COMPLEMENTO_SAC"));
    c.cep = d.AsString(QStringLiteral("ST_CEP_SAC"));
    c.cidade = d.AsString(QStringLiteral("ST_CIDADE_SAC"));
    c.estado = d.AsString(QStringLiteral("ST_ESTADO_SAC"));
    c.cgc = d.AsString(QStringLiteral("ST_CGC_SAC"));
    return c;
}

} // namespace

// Returns all models in id order.
QList<ModeloOcorrencia> modelos()
{
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT ID_MODELO_MOD, ST_TITULO_MOD, ST_CARTA_MOD FROM OCORRENCIAS_MODELO OM "
                             "order by OM.ID_MODELO_MOD"));
    QList<ModeloOcorrencia> lista;
    for (; !d.Eof(); d.Next())
        lista << modeloAtual(d);
    return lista;
}

// Returns a default-built ModeloOcorrencia when no row matches.
ModeloOcorrencia modelo(const QString &id)
{
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT * FROM OCORRENCIAS_MODELO WHERE ID_MODELO_MOD=") + chave(id));
    return d.Eof() ? ModeloOcorrencia{} : modeloAtual(d);
}

// Inserts -1 in the id column and the letter in its stored form; the result is executarSQL's
// answer.
bool inserirModelo(const QString &titulo, const QString &carta)
{
    return Principal::executarSQL(
        QStringLiteral("INSERT INTO OCORRENCIAS_MODELO (ID_MODELO_MOD, ST_TITULO_MOD, ST_CARTA_MOD) values(-1, ")
        + SqlTexto::literal(titulo) + QStringLiteral(", ") + SqlTexto::literal(textoGravado(carta))
        + QLatin1Char(')'));
}

bool alterarModelo(const QString &id, const QString &titulo, const QString &carta)
{
    return Principal::executarSQL(QStringLiteral("UPDATE OCORRENCIAS_MODELO SET ST_TITULO_MOD=")
                                  + SqlTexto::literal(titulo) + QStringLiteral(", ST_CARTA_MOD=")
                                  + SqlTexto::literal(textoGravado(carta))
                                  + QStringLiteral(" WHERE ID_MODELO_MOD=") + chave(id));
}

bool excluirModelo(const QString &id)
{
    return Principal::executarSQL(QStringLiteral("DELETE FROM OCORRENCIAS_MODELO WHERE ID_MODELO_MOD=") + chave(id));
}

// A blank id gives an empty list without querying. Each marker comes with the date it was put on
// the entry, in tag id order.
QList<MarcadorOcorrencia> marcadores(const QString &idOcorrencia)
{
    QList<MarcadorOcorrencia> lista;
    if (idOcorrencia.trimmed().isEmpty())
        return lista;
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT * FROM TAG_OCORRENCIAS, TAGS WHERE TAGS.ID_TAG_TAG=TAG_OCORRENCIAS.ID_TAG_TAG "
                             "AND ID_OCORRENCIA_OCO=")
              + chave(idOcorrencia) + QStringLiteral(" ORDER BY TAG_OCORRENCIAS.ID_TAG_TAG"));
    for (; !d.Eof(); d.Next())
        lista << MarcadorOcorrencia{d.AsString(QStringLiteral("ID_TAG_TAG")), d.AsString(QStringLiteral("ST_NOME_TAG")),
                                    d.AsString(QStringLiteral("ST_GRUPO_TAG")),
                                    d.AsDateTime(QStringLiteral("DT_ENTRADA_TAO")).date()};
    return lista;
}

bool limparMarcadores(const QString &idOcorrencia)
{
    return Principal::executarSQL(QStringLiteral("DELETE FROM TAG_OCORRENCIAS WHERE ID_OCORRENCIA_OCO=")
                                  + chave(idOcorrencia));
}

// A code that KxUteis::ToInt reads as positive is searched in its plain number form; any other
// code is searched as trimmed text. The search tries the sync code first, then the customer id,
// but the id only for numbers. Customers deactivated before hoje are skipped, and an empty result
// means no match.
ClienteOcorrencia clientePorCodigo(const QString &codigo, const QDate &hoje)
{
    const int numero = KxUteis::ToInt(codigo);
    const QString procurado = numero > 0 ? QString::number(numero) : codigo.trimmed();
    if (procurado.isEmpty())
        return {};
    for (const QString coluna : {QStringLiteral("ST_SINCRO_SAC"), QStringLiteral("ID_SACADO_SAC")}) {
        if (coluna == QLatin1String("ID_SACADO_SAC") && numero <= 0)
            break; // an id is a number
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT * FROM SACADO WHERE ") + coluna + QLatin1Char('=')
                  + SqlTexto::literal(procurado) + QStringLiteral(" AND (DT_DESATIVACAO_SAC >=")
                  + SqlTexto::literal(KxUteis::SqlDate(hoje)) + QStringLiteral(" OR DT_DESATIVACAO_SAC IS NULL)"));
        if (!d.Eof())
            return clienteAtual(d);
    }
    return {};
}

ClienteOcorrencia cliente(const QString &id)
{
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT * FROM SACADO WHERE ID_SACADO_SAC=") + chave(id));
    return d.Eof() ? ClienteOcorrencia{} : clienteAtual(d);
}

} // namespace OcorrenciasDados

namespace OcorrenciasDados {
// Line breaks are first folded to LF and then all widened to CRLF. Mixed input, such as an LF
// followed by a CRLF, ends as two CRLFs without gaining an extra CR. The result is then escaped
// for storage.
QString textoGravado(const QString &texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return KxUteis::EscapeTokens(t);
}

// Undoes textoGravado: it unescapes first, then turns each CRLF back into LF.
QString textoLido(const QString &gravado)
{
    return KxUteis::UnescapeTokens(gravado).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Uses the first company by id: its reference name, or its name when the reference name is blank.
QString nomeReferenciaEmpresa()
{
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT FIRST 1 ST_NOMEREF_EMP, ST_NOME_EMP FROM EMPRESA ORDER BY ID_EMPRESA_EMP"));
    const QString ref = d.AsString(QStringLiteral("ST_NOMEREF_EMP"));
    return ref.trimmed().isEmpty() ? d.AsString(QStringLiteral("ST_NOME_EMP")) : ref;
}
} // namespace OcorrenciasDados
