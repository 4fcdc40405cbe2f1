/*
 * Handles cost centres in CENTRO_CUSTO, kept per kind (FL_TIPO_CC): new centres, description
 * changes, listing, deletion, and the default per kind. Each operation has a Gp companion that
 * builds the TKxParams naming the parameters it reads. Each operation first checks the access
 * right, then runs SQL through the class's own dataset, holding the statement in m_sql. It answers
 * with an ErrorResult carrying a code, or with ReturnResult(-1). The changing operations audit
 * only after their SQL succeeds. Codes are dotted hierarchies of at most three levels, stored with
 * an ordering key that listings sort by.
 */
#include "CentroCustoClass.h"

#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"

#include <QRegularExpression>

using OperacaoDominio::auditar;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

// The access right that every operation here checks before touching the table.
const int DireitoCentroCusto = 67;
const QString Crlf = QStringLiteral("\r\n");

// An optional dotted code and a description ("1.2 Vendas Norte"); the code is
// only recognised where the match begins.
const QRegularExpression &formatoCentro()
{
    // Group 1 is the optional code: a number followed by up to nine ".n" groups of one to five
    // digits. Group 3 has to match for the text to be accepted, but novoCentro takes the
    // description from the text itself, not from group 3.
    static const QRegularExpression formato(QStringLiteral(
        "([0-9]{1,}(\\.[0-9]{1,5}){0,9})?"
        "([ ]?[0-9 \\-éÉíÍóÓúÚàÀèÈìÌòÒùÙâÂêÊîÎôÔûÛäÄëËãÃïÏöÖõÕüÜçÇñÑáÁa/-zA-z-\\.]{1,124})"));
    return formato;
}

QString formatoInvalido() { return QStringLiteral("Formato inválido."); }

} // namespace

TKxParams TCentroCustoClass::gravarCentroCustoGp(TDadosSeguranca *usuario)
{
    // These names are the ones the operation reads through param. "centrocusto" carries the whole
    // typed text, code and description together.
    return TKxParams(this,
                     QStringLiteral("ST_DESCRICAO_CC;ST_NOME_CC;FL_TIPO_CC;ST_ORDENACAO_CC;ISUPDATE;"
                                    "ID_CENTRO_CUSTO_CC;centrocusto;"),
                     usuario);
}

QStringList TCentroCustoClass::gravarCentroCusto(const TKxParams &params)
{
    if (!permitido(params, DireitoCentroCusto))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    const QString texto = param(params, "centrocusto");
    // The windows never send an empty text; nothing is written for one.
    if (texto.trimmed().isEmpty())
        return TKxParams::ErrorResult(2, formatoInvalido());
    const QString tipo = param(params, "FL_TIPO_CC");
    // An update changes only the description. The text is not parsed for a code, so typing "1.2
    // Vendas" there stores all of it as the description.
    if (KxUteis::ToBool(param(params, "ISUPDATE")))
        return alterarDescricao(params, texto.trimmed(), tipo);
    return novoCentro(params, texto, tipo);
}

QStringList TCentroCustoClass::alterarDescricao(const TKxParams &params, const QString &descricao,
                                                const QString &tipo)
{
    try {
        // Found by its ordering key within its kind: code and key stay.
        BeginFields();
        AddTextField(QStringLiteral("ST_DESCRICAO_CC"), descricao);
        // The row is found by its ordering key and kind, not by ID_CENTRO_CUSTO_CC. Any row of
        // that kind sharing the key gets the new description.
        UpdateFields(QStringLiteral("CENTRO_CUSTO"),
                     QStringLiteral("ST_ORDENACAO_CC=") + SqlTexto::literal(param(params, "ST_ORDENACAO_CC"))
                         + QStringLiteral(" AND FL_TIPO_CC=") + SqlTexto::literal(tipo),
                     &m_sql, true);
        ExecSql(m_sql);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(5, QStringLiteral("Impossóvel alterar o centro de custo ") + descricao
                                             + QStringLiteral(" ."));
    }
    auditar(params, QStringLiteral("Alteração do centro de custo ") + descricao + QStringLiteral(" ."));
    return TKxParams::ReturnResult(-1);
}

QStringList TCentroCustoClass::novoCentro(const TKxParams &params, const QString &texto, const QString &tipo)
{
    // For example, "1.2 Vendas Norte" gives code "1.2", and the description starts at
    // capturedEnd(1) = 3, giving "Vendas Norte". For "Vendas Norte" the code is empty and the
    // whole text is the description.
    const QRegularExpressionMatch m = formatoCentro().match(texto);
    if (!m.hasMatch())
        return TKxParams::ErrorResult(2, formatoInvalido());
    QString codigo = m.captured(1);
    // The description is all that follows the code, whatever it holds: a name with
    // an apostrophe, a comma or parentheses is kept whole, not cut where the
    // pattern's letters end.
    const QString descricao = (codigo.isEmpty() ? texto : texto.mid(m.capturedEnd(1))).trimmed();
    if (descricao.isEmpty())
        return TKxParams::ErrorResult(2, formatoInvalido());
    const QString tipoSql = SqlTexto::literal(tipo);
    try {
        if (codigo.isEmpty()) {
            // The next first-level code: one past the highest first group of the
            // kind's codes (1.2.3 counts as 1; an empty tree gives 1).
            int maior = 0;
            try {
                // For example, codes 1, 1.2 and 3.1 give a highest first group of 3, so the new
                // code is "4".
                m_sql = QStringLiteral("SELECT ST_NOME_CC FROM CENTRO_CUSTO WHERE FL_TIPO_CC=") + tipoSql;
                for (OpenSimple(m_sql); !Eof(); Next())
                    maior = qMax(maior, KxUteis::ToInt(AsString(QStringLiteral("ST_NOME_CC")).section(QLatin1Char('.'), 0, 0)));
            } catch (const KxError &) {
                return TKxParams::ErrorResult(3, QStringLiteral("Impossível selecionar o centro de custo."));
            }
            codigo = QString::number(maior + 1);
        }
        if (codigo.count(QLatin1Char('.')) > 2)
            return TKxParams::ErrorResult(4, QStringLiteral("Não é permitido cadastrar contas com mais de 3 niveis."));

        // This key goes to ST_ORDENACAO_CC, which listings sort by and which alterarDescricao uses
        // to locate the row.
        const QString chave = KxUteis::HierarchyOrderKey(codigo);
        try {
            // Any row with the same code in the same kind makes this a duplicate. The read uses
            // the same dataset, so Eof below reflects this query.
            m_sql = QStringLiteral("SELECT * FROM CENTRO_CUSTO WHERE ST_NOME_CC=") + SqlTexto::literal(codigo)
                    + QStringLiteral(" AND FL_TIPO_CC=") + tipoSql + QStringLiteral(" ORDER BY ST_ORDENACAO_CC DESC");
            OpenSimple(m_sql);
        } catch (const KxError &) {
            return TKxParams::ErrorResult(5, QStringLiteral("Impossível listar o centro de custo ") + codigo);
        }
        if (!Eof())
            return TKxParams::ErrorResult(5, QStringLiteral("Centro de Custo já cadastrado."));

        try {
            BeginFields();
            AddTextField(QStringLiteral("ST_DESCRICAO_CC"), descricao);
            AddField(QStringLiteral("ST_NOME_CC"), codigo);
            AddField(QStringLiteral("FL_TIPO_CC"), tipo);
            AddField(QStringLiteral("ST_ORDENACAO_CC"), chave);
            InsertFields(QStringLiteral("CENTRO_CUSTO"), true, &m_sql);
            ExecSql(m_sql);
        } catch (const KxError &) {
            // A refused insert (a description too long for the column, a kind that
            // is not a number) must not read like the success line.
            return TKxParams::ErrorResult(4, QStringLiteral("Impossível cadastrar este centro de custo") + descricao
                                                 + QLatin1Char(' ') + codigo);
        }
        // Reached only after the insert ran, so a refused insert leaves no audit line.
        auditar(params, QStringLiteral("Novo centro de custo cadastrado: \"") + descricao + QLatin1Char(' ') + codigo
                            + QLatin1Char('"'));
    } catch (const KxError &) {
        // Catches a KxError from steps that the inner try blocks do not wrap.
        return TKxParams::ErrorResult(6, QStringLiteral("Impossível cadastrar este centro de custo") + descricao
                                             + QLatin1Char(' ') + codigo);
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TCentroCustoClass::listarCentrosCustoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("ID_CENTRO_CUSTO_CC;ST_DESCRICAO_CC;ST_NOME_CC;ST_ORDENACAO_CC;FL_TIPO_CC;"
                                    "ST_ORDENACAO_CC"),
                     usuario);
}

QStringList TCentroCustoClass::listarCentrosCusto(const TKxParams &params)
{
    if (!permitido(params, DireitoCentroCusto))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    const QString codigo = param(params, "ST_NOME_CC");
    const QString tipo = SqlTexto::literal(param(params, "FL_TIPO_CC"));
    try {
        // An empty ST_NOME_CC lists the whole kind in hierarchy order, and a code lists only its
        // rows. The rows stay open in the dataset for the caller to read.
        abrir(codigo.trimmed().isEmpty()
                  ? QStringLiteral("SELECT * FROM CENTRO_CUSTO WHERE FL_TIPO_CC=") + tipo
                        + QStringLiteral(" ORDER BY ST_ORDENACAO_CC")
                  : QStringLiteral("SELECT * FROM CENTRO_CUSTO WHERE ST_NOME_CC=") + SqlTexto::literal(codigo)
                        + QStringLiteral(" AND FL_TIPO_CC=") + tipo + QStringLiteral(" ORDER BY ST_ORDENACAO_CC"));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Imppossível carregar centro de custo."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TCentroCustoClass::excluirCentroCustoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_CENTRO_CUSTO_CC*;ST_NOME_CC*"), usuario);
}

QStringList TCentroCustoClass::excluirCentroCusto(const TKxParams &params)
{
    if (!permitido(params, DireitoCentroCusto))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    try {
        // The row is deleted by id. ST_NOME_CC serves only the audit text.
        m_sql = QStringLiteral("DELETE FROM CENTRO_CUSTO\n\rWHERE ID_CENTRO_CUSTO_CC=")
                + SqlTexto::literal(param(params, "ID_CENTRO_CUSTO_CC"));
        exe(m_sql);
    } catch (const KxError &) {
        // Above all a centre an apportionment of a product or an entry still uses.
        return TKxParams::ErrorResult(2, QStringLiteral("Impossível excluir esta conta. pois esta sendo usada."));
    }
    auditar(params, QStringLiteral("Excluir : Centro de Custo \"") + param(params, "ST_NOME_CC")
                        + QStringLiteral("\" excluido."));
    return TKxParams::ReturnResult(-1);
}

TKxParams TCentroCustoClass::definirCentroCustoPadraoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_CENTRO_CUSTO_CC*;FL_TIPO_CC*;PADRAO*"), usuario);
}

QStringList TCentroCustoClass::definirCentroCustoPadrao(const TKxParams &params)
{
    if (!permitido(params, DireitoCentroCusto))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    // "1" makes this centre the default, "0" clears the kind's default, and any other value
    // changes nothing but still commits and audits.
    const QString padrao = param(params, "PADRAO").trimmed();
    const QString limpar = QStringLiteral("UPDATE CENTRO_CUSTO SET FL_PADRAO_CC=NULL WHERE FL_TIPO_CC=")
                           + SqlTexto::literal(param(params, "FL_TIPO_CC"));
    try {
        // Both or neither: a kind must not lose its default to a centre that was
        // then refused.
        TransacaoDados transacao(conexao());
        if (padrao == QLatin1String("1")) {
            // Clearing the kind first leaves at most one default per kind once the chosen row is
            // marked.
            ExecSql(limpar);
            m_sql = QStringLiteral("UPDATE CENTRO_CUSTO SET FL_PADRAO_CC='1' WHERE ID_CENTRO_CUSTO_CC=")
                    + SqlTexto::literal(param(params, "ID_CENTRO_CUSTO_CC"));
            ExecSql(m_sql);
        } else if (padrao == QLatin1String("0")) {
            m_sql = limpar;
            ExecSql(m_sql);
        }
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao alterar centro de custo padrão."));
    }
    auditar(params, QStringLiteral("Centro de Custo padrão alterado."));
    return TKxParams::ReturnResult(-1);
}

TKxParams TCentroCustoClass::carregarCentroCustoPadraoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QString(), usuario);
}

QStringList TCentroCustoClass::carregarCentroCustoPadrao(const TKxParams &params)
{
    if (!permitido(params, DireitoCentroCusto))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    try {
        abrirCentrosCustoPadrao();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao carregar centro de custo padrão."));
    }
    return TKxParams::ReturnResult(-1);
}

void TCentroCustoClass::abrirCentrosCustoPadrao()
{
    // Reads the defaults of every kind at once, one per kind as definirCentroCustoPadrao keeps
    // them.
    abrir(QStringLiteral("SELECT *") + Crlf + QStringLiteral("FROM CENTRO_CUSTO") + Crlf
          + QStringLiteral("WHERE CENTRO_CUSTO.FL_PADRAO_CC = 1"));
}

void TCentroCustoClass::abrir(const QString &sql)
{
    // m_sql keeps the last statement. OpenSql's KxError goes up to the callers, which turn it into
    // their ErrorResult.
    m_sql = sql;
    OpenSql(m_sql);
}
