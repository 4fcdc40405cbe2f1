#include "ImpostoClass.h"

#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"

using OperacaoDominio::auditar;
using OperacaoDominio::chaveInteira;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

const int DireitoNovoImposto = 65;
const int DireitoImposto = 70;
const QString Crlf = QStringLiteral("\r\n");

QStringList negado() { return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado.")); }

QString colunasImposto()
{
    return QStringLiteral("SELECT ID_COD_IMP, ST_CODRETECAO_IMP, ST_NOME_IMP, ST_CONTAS_CONT, ID_PLANOCONTA_PLC, "
                          "ID_FAVORECIDO_FAV, NM_ALIQUOTA_IMP\r\nFROM IMPOSTO\r\n");
}

QString camposImposto()
{
    return QStringLiteral("ST_CODRETECAO_IMP*(15);ST_NOME_IMP*(30);ST_CONTAS_CONT*(15);ID_PLANOCONTA_PLC*;"
                          "ID_FAVORECIDO_FAV*;NM_ALIQUOTA_IMP*(18);");
}

} // namespace

TKxParams TImpostoClass::listarImpostosGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_COD_IMP"), usuario);
}

QStringList TImpostoClass::listarImpostos(const TKxParams &params)
{
    if (!permitido(params, DireitoImposto))
        return negado();
    try {
        m_sql = colunasImposto();
        const QString id = param(params, "ID_COD_IMP");
        if (!id.trimmed().isEmpty())
            m_sql += QStringLiteral("WHERE ID_COD_IMP=") + chaveInteira(id) + Crlf;
        m_sql += QStringLiteral("ORDER BY ST_NOME_IMP");
        Open(m_sql);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(3, QStringLiteral("Erro ao carregar os impostos"));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TImpostoClass::carregarImpostoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_COD_IMP*"), usuario);
}

QStringList TImpostoClass::carregarImposto(const TKxParams &params)
{
    if (!permitido(params, DireitoImposto))
        return negado();
    try {
        m_sql = colunasImposto() + QStringLiteral("WHERE ID_COD_IMP = ") + chaveInteira(param(params, "ID_COD_IMP"));
        Open(m_sql);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao carregar dados do imposto."));
    }
    return TKxParams::ReturnResult(-1);
}

bool TImpostoClass::prepararCampos(const TKxParams &params)
{
    const QString plano = chaveInteira(param(params, "ID_PLANOCONTA_PLC"));
    const QString favorecido = chaveInteira(param(params, "ID_FAVORECIDO_FAV"));
    const QString conta = param(params, "ST_CONTAS_CONT");
    // A retention booked to an account or a payee that does not exist would be lost.
    OpenSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM CONTAS WHERE ID_PLANOCONTA_PLC = ")
            + plano + QStringLiteral(" AND ST_CONTAS_CONT = ") + SqlTexto::literal(conta)
            + QStringLiteral(") AND EXISTS (SELECT 1 FROM FAVORECIDO WHERE ID_FAVORECIDO_FAV = ") + favorecido
            + QLatin1Char(')'));
    if (Eof())
        return false;
    BeginFields();
    AddTextField(QStringLiteral("ST_CODRETECAO_IMP"), param(params, "ST_CODRETECAO_IMP"));
    AddTextField(QStringLiteral("ST_NOME_IMP"), param(params, "ST_NOME_IMP"));
    AddTextField(QStringLiteral("ST_CONTAS_CONT"), conta);
    AddField(QStringLiteral("ID_PLANOCONTA_PLC"), plano);
    AddField(QStringLiteral("ID_FAVORECIDO_FAV"), favorecido);
    // every digit of the rate, to the column's ten-thousandths
    AddField(QStringLiteral("NM_ALIQUOTA_IMP"), KxUteis::ToCurrency(param(params, "NM_ALIQUOTA_IMP")).toDecimalText());
    return true;
}

TKxParams TImpostoClass::novoImpostoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, camposImposto(), usuario);
}

QStringList TImpostoClass::novoImposto(const TKxParams &params)
{
    if (!permitido(params, DireitoNovoImposto))
        return negado();
    try {
        if (!prepararCampos(params))
            return TKxParams::ErrorResult(2, QStringLiteral("Erro ao cadastrar imposto."));
        InsertFields(QStringLiteral("IMPOSTO"), false, &m_sql);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao cadastrar imposto."));
    }
    auditar(params, QStringLiteral("Novo imposto cadastrado.  Imposto: ") + param(params, "ST_NOME_IMP"));
    return TKxParams::ReturnResult(-1);
}

TKxParams TImpostoClass::alterarImpostoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_COD_IMP*;") + camposImposto(), usuario);
}

QStringList TImpostoClass::alterarImposto(const TKxParams &params)
{
    if (!permitido(params, DireitoImposto))
        return negado();
    try {
        const QString id = chaveInteira(param(params, "ID_COD_IMP"));
        if (!prepararCampos(params))
            return TKxParams::ErrorResult(2, QStringLiteral("Erro ao editar este imposto."));
        AddField(QStringLiteral("ID_COD_IMP"), id);
        UpdateFields(QStringLiteral("IMPOSTO"), QStringLiteral("ID_COD_IMP = ") + id, &m_sql);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao editar este imposto."));
    }
    auditar(params, QStringLiteral("Alteração no cadastro do imposto ") + param(params, "ST_NOME_IMP"));
    return TKxParams::ReturnResult(-1);
}

TKxParams TImpostoClass::excluirImpostoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_COD_IMP*;ST_NOME_IMP*"), usuario);
}

QStringList TImpostoClass::excluirImposto(const TKxParams &params)
{
    if (!permitido(params, DireitoImposto))
        return negado();
    const QStringList emUso = TKxParams::ErrorResult(2, QStringLiteral("Impossível excluir este imposto."));
    try {
        const QString id = chaveInteira(param(params, "ID_COD_IMP"));
        // Retentions name their tax; no key in the database guards them.
        OpenSql(QStringLiteral("SELECT FIRST 1 ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ID_RET_COD_IMP = ") + id);
        if (!Eof())
            return emUso;
        m_sql = QStringLiteral("DELETE FROM IMPOSTO\r\nWHERE 1=1 \r\n AND ID_COD_IMP = '") + id + QStringLiteral("'\r\n");
        exe(m_sql);
    } catch (const KxError &) {
        return emUso;
    }
    auditar(params, QStringLiteral("Imposto excluído.  Imposto: ") + param(params, "ST_NOME_IMP"));
    return TKxParams::ReturnResult(-1);
}
