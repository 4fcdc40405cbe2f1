// Products and services of the composition lines: PRODUTOS and their
// apportionment to cost centres, PRODUTO_CC.

#include "CobrancaClass.h"

#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"

using OperacaoDominio::auditar;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

// The right that permitido checks before any product is read or written; alterarContaProduto
// checks DireitoApropriacao instead.
const int DireitoProdutos = 32;
const int DireitoApropriacao = 78;
const QString Crlf = QStringLiteral("\r\n");

// The field list TKxParams is built from for inserting a product, and for editing one after the
// ID_PRODUTO_PRD column. The last two names are the indexed share lines that gravarProduto reads
// one by one.
const QString ColunasProduto =
    QStringLiteral("ST_SINCRO_PRD(50);FL_SERVICO_PRD;ST_DESCRICAO_PRD(1000);VL_UNITARIO_PRD*;ST_UNIDADE_PRD(10);"
                   "VL_ALIQICMS_PRD;VL_ALIQIPI_PRD;VL_BASEICMS_PRD;ST_CLFISCAL_PRD(10);ST_SISTTRIB_PRD(10);"
                   "FL_INSIDEICMS_PRD;FL_DESATIVADO_PRD;ST_CONTAS_CONT(15);ID_PLANOCONTA_PLC;"
                   "PRODUTO_APRO.ID_CENTRO_CUSTO_CC;PRODUTO_APRO.NM_PARTICIPACAO_MOVC");

// A decimal typed as money ("1.234,56") as exact SQL text; empty is null.
QString decimalSql(const QString &texto)
{
    // Text of blanks only also counts as empty, so "   " gives a null QString and the column is
    // written as null rather than as zero.
    return texto.trimmed().isEmpty() ? QString() : KxUteis::ToSqlDecimal(texto);
}

// The product's own columns, in the order the register writes them.
void adicionarColunas(TcustomDados &dados, const TKxParams &params)
{
    // The prefix decides how each value is written. ST_ columns go as text, VL_ columns as exact
    // decimals through decimalSql, and FL_ and ID_ columns as the raw parameter. For example,
    // VL_UNITARIO_PRD "1.234,56" goes through decimalSql, while FL_SERVICO_PRD is passed
    // unchanged.
    for (const char *coluna : {"ST_SINCRO_PRD", "FL_SERVICO_PRD", "ST_DESCRICAO_PRD", "VL_UNITARIO_PRD",
                               "ST_UNIDADE_PRD", "VL_ALIQICMS_PRD", "VL_ALIQIPI_PRD", "VL_BASEICMS_PRD",
                               "ST_CLFISCAL_PRD", "ST_SISTTRIB_PRD", "FL_INSIDEICMS_PRD", "FL_DESATIVADO_PRD",
                               "ST_CONTAS_CONT", "ID_PLANOCONTA_PLC"}) {
        const QLatin1String nome(coluna);
        const QString valor = param(params, coluna);
        if (nome.startsWith(QLatin1String("ST_")))
            dados.AddTextField(nome, valor);
        else if (nome.startsWith(QLatin1String("VL_")))
            dados.AddField(nome, decimalSql(valor), true);
        else
            dados.AddField(nome, valor);
    }
}

// Wraps the description in double quotes for the audit messages. Quotes inside the description are
// not escaped.
QString descricao(const TKxParams &params)
{
    return QLatin1Char('"') + param(params, "ST_DESCRICAO_PRD") + QLatin1Char('"');
}

// Code 1 marks a missing right. In this file, failures raised by the database come back with code
// 2, except in alterarContaProduto and listarProdutos.
QStringList acessoNegado()
{
    return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
}

} // namespace

// Inserts one PRODUTO_CC row per share line, at indexes 1 to the line count. With no lines,
// nothing is inserted. The caller must already hold a transaction so that the product and its
// shares are kept or lost together.
void TCobranca::gravarProduto(const TKxParams &params, const QString &idProduto)
{
    const QString prefixo = QStringLiteral("PRODUTO_APRO.");
    const int linhas = params.MaxValueCount(QStringLiteral("PRODUTO_APRO"));
    for (int i = 1; i <= linhas; ++i) {
        const QString centro = params.GetParamAt(prefixo + QStringLiteral("ID_CENTRO_CUSTO_CC"), i);
        const QString parte = params.GetParamAt(prefixo + QStringLiteral("NM_PARTICIPACAO_MOVC"), i);
        // A line is skipped only when both the centre and the share are blank. A line that has
        // only one of them is still inserted.
        if (centro.trimmed().isEmpty() && parte.trimmed().isEmpty())
            continue;
        // The field list is restarted for each row so that the previous row's centre and share, or
        // the caller's product columns, are not written again.
        BeginFields();
        AddField(QStringLiteral("ID_PRODUTO_PRD"), idProduto);
        AddField(QStringLiteral("ID_CENTRO_CUSTO_CC"), centro);
        // Exact: shares such as 33,3333333333 must still add up to 100.
        AddField(QStringLiteral("NM_PARTICIPACAO_MOVC"), decimalSql(parte), true);
        InsertFields(QStringLiteral("PRODUTO_CC"));
    }
}

// Checks the products right, then runs the given SQL with the product id appended as a whole
// number. On success the rows stay open on this object for the caller to read. The result -1 is
// the same one every listing here returns.
QStringList TCobranca::abrirDoProduto(const TKxParams &params, const QString &sqlAteId)
{
    if (!permitido(params, DireitoProdutos))
        return acessoNegado();
    try {
        // The id as a number: whatever else the text holds stays out.
        OpenSql(sqlAteId + QString::number(KxUteis::ToInt(param(params, "ID_PRODUTO_PRD"))));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao carregar os itens."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::inserirProdutoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, ColunasProduto, usuario);
}

// Writes the product row and its shares in one transaction. The commit is reached only when the
// product insert and every share insert succeeded, and the audit entry is written only after it.
QStringList TCobranca::inserirProduto(const TKxParams &params)
{
    if (!permitido(params, DireitoProdutos))
        return acessoNegado();
    try {
        // A product kept without the shares it was given would be charged to no
        // cost centre, and saving again would make a second product.
        TransacaoDados transacao(conexao());
        BeginFields();
        adicionarColunas(*this, params);
        // The id returned by the insert on PRODUTOS becomes the ID_PRODUTO_PRD of each share row.
        gravarProduto(params, InsertFieldsReturning(QStringLiteral("PRODUTOS"), QStringLiteral("ID_PRODUTO_PRD")));
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao cadastrar produto"));
    }
    auditar(params, QStringLiteral("Novo produto cadastrado: ") + descricao(params));
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::editarProdutoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_PRODUTO_PRD*;") + ColunasProduto, usuario);
}

// Updates the product's columns, then replaces its shares: every PRODUTO_CC row of the product is
// deleted before the current lines are inserted. If the order were reversed, the new shares would
// be deleted, and without the delete the old ones would remain next to them. All three steps share
// one transaction.
QStringList TCobranca::editarProduto(const TKxParams &params)
{
    if (!permitido(params, DireitoProdutos))
        return acessoNegado();
    const QString id = param(params, "ID_PRODUTO_PRD").trimmed();
    try {
        TransacaoDados transacao(conexao());
        BeginFields();
        adicionarColunas(*this, params);
        UpdateFields(QStringLiteral("PRODUTOS"), QStringLiteral("ID_PRODUTO_PRD=") + SqlTexto::literal(id));
        ExecSql(QStringLiteral("DELETE FROM PRODUTO_CC WHERE ID_PRODUTO_PRD = ") + SqlTexto::literal(id));
        gravarProduto(params, id);
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro!"));
    }
    auditar(params, QStringLiteral("Produto ") + descricao(params) + QStringLiteral(" editado."));
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::carregarProdutoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_PRODUTO_PRD"), usuario);
}

QStringList TCobranca::carregarProduto(const TKxParams &params)
{
    return abrirDoProduto(params, QStringLiteral("SELECT PRODUTOS.*") + Crlf + QStringLiteral("FROM PRODUTOS") + Crlf
                                      + QStringLiteral("WHERE PRODUTOS.ID_PRODUTO_PRD = "));
}

TKxParams TCobranca::listarCentrosCustoProdutoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_PRODUTO_PRD"), usuario);
}

// The LEFT JOIN keeps a share whose centre has no CENTRO_CUSTO row, with the centre's columns
// null.
QStringList TCobranca::listarCentrosCustoProduto(const TKxParams &params)
{
    return abrirDoProduto(params, QStringLiteral("SELECT CENTRO_CUSTO.*,PRODUTO_CC.*") + Crlf
                                      + QStringLiteral("FROM PRODUTO_CC") + Crlf
                                      + QStringLiteral("LEFT JOIN CENTRO_CUSTO ON CENTRO_CUSTO.ID_CENTRO_CUSTO_CC = "
                                                       "PRODUTO_CC.ID_CENTRO_CUSTO_CC")
                                      + Crlf + QStringLiteral("WHERE PRODUTO_CC.ID_PRODUTO_PRD = "));
}

TKxParams TCobranca::alterarContaProdutoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_CONTAS_CONT*;ID_PLANOCONTA_PLC*;ID_PRODUTO_PRD*"), usuario);
}

// Changes only the account and the chart-of-accounts columns of one product, under the
// apportionment right. A single UPDATE needs no transaction. The audit entry quotes the id as it
// arrived, untrimmed.
QStringList TCobranca::alterarContaProduto(const TKxParams &params)
{
    if (!permitido(params, DireitoApropriacao))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    const QString id = param(params, "ID_PRODUTO_PRD");
    const QString conta = param(params, "ST_CONTAS_CONT");
    try {
        BeginFields();
        AddTextField(QStringLiteral("ST_CONTAS_CONT"), conta);
        AddField(QStringLiteral("ID_PLANOCONTA_PLC"), param(params, "ID_PLANOCONTA_PLC"));
        UpdateFields(QStringLiteral("PRODUTOS"), QStringLiteral("ID_PRODUTO_PRD = ") + SqlTexto::literal(id.trimmed()));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao alterar apropriação do produto."));
    }
    auditar(params, QStringLiteral("Apropriação do produto \"") + id + QStringLiteral("\" aletrado para \"") + conta
                        + QLatin1Char('"'));
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::listarProdutosGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("FL_SERVICO_PRD"), usuario);
}

// The parameters are not read. The list leaves out products with FL_SERVICO_PRD = 2 and rows with
// a null id. It also leaves out descriptions that are empty or null, because a comparison with
// NULL is not true in SQL. Rows are ordered by description.
QStringList TCobranca::listarProdutos(const TKxParams &)
{
    try {
        OpenSql(QStringLiteral("SELECT * FROM PRODUTOS WHERE FL_SERVICO_PRD <> 2 AND ID_PRODUTO_PRD IS NOT NULL "
                               "AND ST_DESCRICAO_PRD <> ''")
                + Crlf + QStringLiteral("ORDER BY ST_DESCRICAO_PRD"));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao carregar produtos."));
    }
    return TKxParams::ReturnResult(-1);
}
