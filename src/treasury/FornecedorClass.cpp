#include "FornecedorClass.h"

#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"

using OperacaoDominio::auditar;
using OperacaoDominio::chaveInteira;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

const int DireitoFornecedor = 69;
const QString Crlf = QStringLiteral("\r\n");

QStringList negado() { return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado.")); }

} // namespace

QString TfornecedorClass::enderecoComNumero(const QString &endereco, const QString &numero)
{
    if (!endereco.isEmpty() && !numero.isEmpty())
        return endereco + QLatin1Char(',') + numero;
    return endereco.isEmpty() ? numero : endereco;
}

const QStringList &TfornecedorClass::colunasEditaveis()
{
    static const QStringList colunas = QStringLiteral(
        "ST_NOME_FAV;ST_FANTASIA_FAV;ST_NUMERO_FAV;ST_ENDERECO_FAV;ST_BAIRRO_FAV;ST_CIDADE_FAV;ST_ESTADO_FAV;"
        "ST_CEP_FAV;ST_RPA_FAV;ST_RG_FAV;ST_CNPJ_FAV;ST_INSS_FAV;ST_TELEFONE_FAV;ST_FAX_FAV;ST_EMAIL_FAV;ST_IE_FAV;"
        "ST_ORGAO_FAV").split(QLatin1Char(';'));
    return colunas;
}

TKxParams TfornecedorClass::listarFornecedoresGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_FAVORECIDO_FAV;FILTRO;FIRST;SKIP"), usuario);
}

QStringList TfornecedorClass::listarFornecedores(const TKxParams &params)
{
    if (!permitido(params, DireitoFornecedor))
        return negado();
    try {
        QString sql = QStringLiteral("SELECT FIRST ") + chaveInteira(param(params, "FIRST")) + QStringLiteral(" SKIP ")
                      + chaveInteira(param(params, "SKIP")) + QStringLiteral(" * FROM FAVORECIDO WHERE 1=1") + Crlf;
        const QString id = param(params, "ID_FAVORECIDO_FAV");
        if (!id.trimmed().isEmpty())
            sql += QStringLiteral("AND ID_FAVORECIDO_FAV= ") + chaveInteira(id) + Crlf;
        const QString filtro = param(params, "FILTRO");
        if (!filtro.isEmpty()) {
            // Grouped, so that the alternatives stay inside the other conditions.
            QString condicao = QStringLiteral(
                " AND (upper(CAST(ID_FAVORECIDO_FAV AS VARCHAR(11))) like :Sacado or upper(ST_NOME_FAV) like :Sacado or "
                "upper(ST_FANTASIA_FAV) like :Sacado or \r\n upper(ST_CNPJ_FAV) like :Sacado or upper(ST_EMAIL_FAV) "
                "like :Sacado or upper(ST_TELEFONE_FAV) like :Sacado or \r\n upper(ST_ENDERECO_FAV) like :Sacado or "
                "upper(ST_BAIRRO_FAV) like :Sacado or upper(ST_CIDADE_FAV) like :Sacado or \r\n upper(ST_CEP_FAV) "
                "like :Sacado)");
            condicao.replace(QStringLiteral(":Sacado"),
                             SqlTexto::literal(QLatin1Char('%') + KxUteis::UpperCaseAccents(filtro) + QLatin1Char('%')));
            sql += condicao;
        }
        m_sql = sql + Crlf + QStringLiteral("ORDER BY ID_FAVORECIDO_FAV");
        Open(m_sql);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Impossível listar os favorecidos."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TfornecedorClass::carregarFornecedorGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_FAVORECIDO_FAV*"), usuario);
}

QStringList TfornecedorClass::carregarFornecedor(const TKxParams &params)
{
    if (!permitido(params, DireitoFornecedor))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    try {
        m_sql = QStringLiteral("SELECT ID_FAVORECIDO_FAV, ST_NOME_FAV, ST_FANTASIA_FAV, ST_ENDERECO_FAV, ST_BAIRRO_FAV, "
                               "ST_CIDADE_FAV, ST_ESTADO_FAV, ST_CEP_FAV, ST_RG_FAV, ST_CNPJ_FAV, ST_INSS_FAV, "
                               "ST_TELEFONE_FAV, ST_FAX_FAV, ST_EMAIL_FAV, ST_IE_FAV, ST_RPA_FAV, ST_NUMERO_FAV, "
                               "ST_ORGAO_FAV \r\nFROM FAVORECIDO")
                + Crlf + QStringLiteral("WHERE ID_FAVORECIDO_FAV =") + chaveInteira(param(params, "ID_FAVORECIDO_FAV"));
        Open(m_sql);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(5, QStringLiteral("Erro ao carregar dados do fornecedor."));
    }
    params.user()->WriteAudit(0, QStringLiteral("ACAO"));
    return TKxParams::ReturnResult(-1);
}

TKxParams TfornecedorClass::gravarFornecedorGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_NOME_FAV*;") + colunasEditaveis().mid(1).join(QLatin1Char(';'))
                               + QStringLiteral(";EDITAR;ID_FAVORECIDO_FAV"),
                     usuario);
}

QStringList TfornecedorClass::gravarFornecedor(const TKxParams &params)
{
    if (!permitido(params, DireitoFornecedor))
        return negado();
    const QString identificacao = param(params, "ST_NOME_FAV") + QStringLiteral("  CNPJ/CPF: ") + param(params, "ST_CNPJ_FAV");
    try {
        // What the clerk typed, exactly: an apostrophe stays one.
        BeginFields();
        for (const QString &coluna : colunasEditaveis())
            AddTextField(coluna, params.GetParam(coluna));
        if (KxUteis::ToBool(param(params, "EDITAR"))) {
            const QString condicao = QStringLiteral(" ID_FAVORECIDO_FAV= ") + chaveInteira(param(params, "ID_FAVORECIDO_FAV"));
            try {
                UpdateFields(QStringLiteral("FAVORECIDO"), condicao, &m_sql);
            } catch (const KxError &) {
                return TKxParams::ErrorResult(2, QStringLiteral("Impossível fazer a alteração"));
            }
            auditar(params, QStringLiteral("Edição do cadastro de favorecido: Nome: ") + identificacao);
        } else {
            try {
                InsertFields(QStringLiteral("FAVORECIDO"), false, &m_sql);
            } catch (const KxError &) {
                return TKxParams::ErrorResult(2, QStringLiteral("Impossível cadastrar este favorecido."));
            }
            auditar(params, QStringLiteral("Novo favorecido: Nome: ") + identificacao);
        }
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Impossível fazer esta alteração"));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TfornecedorClass::excluirFornecedorGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_FAVORECIDO_FAV*;ST_NOME_FAV"), usuario);
}

QStringList TfornecedorClass::excluirFornecedor(const TKxParams &params)
{
    if (!permitido(params, DireitoFornecedor))
        return negado();
    try {
        const QString id = chaveInteira(param(params, "ID_FAVORECIDO_FAV"));
        OpenSql(QStringLiteral("SELECT * FROM CONTABANCO_MOV WHERE ID_FAVORECIDO_FAV = ") + id);
        if (!Eof())
            return TKxParams::ErrorResult(
                2, QStringLiteral("Impossivel excluir este favorecido. Motivo: \r\nExistem despesas vinculadas à ele."));
        // A tax due to the payee would be left pointing at nobody.
        OpenSql(QStringLiteral("SELECT FIRST 1 ID_COD_IMP FROM IMPOSTO WHERE ID_FAVORECIDO_FAV = ") + id);
        if (!Eof())
            return TKxParams::ErrorResult(3, QStringLiteral("Impossível excluir este favorecido."));
        m_sql = QStringLiteral("DELETE FROM FAVORECIDO WHERE ID_FAVORECIDO_FAV = ") + id;
        exe(m_sql);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(3, QStringLiteral("Impossível excluir este favorecido."));
    }
    auditar(params, QStringLiteral("Favorecido excluido. Nome: ") + param(params, "ST_NOME_FAV"));
    return TKxParams::ReturnResult(-1);
}
