// Settlement and reversal of entries, and storing an occurrence of a recurring
// template (or a copy of an entry) as a row of its own.

#include "TesourariaClass.h"

#include "TesourariaComum.h"
#include "TransacaoDados.h"

using namespace Tesouraria;
using OperacaoDominio::auditar;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

// Settlement refuses an entry whose account shares (tipo 0) or cost-centre shares
// (tipo 1) are wrong.
QString sqlRateioErrado(const QString &id)
{
    const QString condicao = QStringLiteral("WHERE CONTABANCO_MOV.ID_CONTABANCO_MOV = ") + id;
    const QString grupo = QStringLiteral("CONTABANCO_MOV.ID_CONTABANCO_MOV");
    return Tesouraria::sqlRateioErrado(grupo + QStringLiteral(", CAST(0 AS INTEGER) AS tipo"),
                                       QStringLiteral("CONTABANCO_MOV_APROPRIACAO"),
                                       QStringLiteral("NM_PARTICIPACAO_MOVA"), 100, condicao, grupo)
           + Crlf + QStringLiteral("UNION") + Crlf
           + Tesouraria::sqlRateioErrado(grupo + QStringLiteral(", CAST(1 AS INTEGER) AS tipo"),
                                         QStringLiteral("CONTABANCO_MOV_CC"), QStringLiteral("NM_PARTICIPACAO_MOVC"), 200,
                                         condicao, grupo);
}

} // namespace

TKxParams TTesourariaClass::liquidarLancamentoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("ID_CONTABANCO_MOV*;VL_VALOR_MOV*(9);ID_CONTA_CB*;DT_LIQUIDACAO_MOV*;DT_VENCIMENTO_MOV"),
                     usuario);
}

QStringList TTesourariaClass::liquidarLancamento(const TKxParams &params)
{
    if (!permitido(params, 72))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    const QString falhou = QStringLiteral("Erro ao liquidar lançamento.");
    try {
        QString mensagem;
        if (mesFechado(params, param(params, "DT_LIQUIDACAO_MOV"), &mensagem))
            return TKxParams::ErrorResult(2, mensagem);
        const QString id = OperacaoDominio::chaveInteira(param(params, "ID_CONTABANCO_MOV"));

        TransacaoDados transacao(conexao());
        abrir(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ") + id);
        if (Eof())
            return TKxParams::ErrorResult(3, falhou);
        abrir(sqlRateioErrado(id));
        bool contas = false, centros = false;
        for (; !Eof(); Next())
            (AsInteger(QStringLiteral("tipo")) == 0 ? contas : centros) = true;
        if (contas)
            return TKxParams::ErrorResult(5, QStringLiteral("Erro na participação da apropriação das contas(categoria)."));
        if (centros)
            return TKxParams::ErrorResult(6, QStringLiteral("Erro na participação da apropriação do centro de custo."));

        const QString valor = param(params, "VL_VALOR_MOV");
        const QString vencimento = param(params, "DT_VENCIMENTO_MOV");
        BeginFields();
        AddField(QStringLiteral("VL_VALOR_MOV"), KxUteis::CurrencyToDecimalText(KxUteis::ToCurrency(valor)), true);
        AddField(QStringLiteral("ID_CONTA_CB"), OperacaoDominio::chaveInteira(param(params, "ID_CONTA_CB")));
        AddField(QStringLiteral("DT_LIQUIDACAO_MOV"), dataCampo(param(params, "DT_LIQUIDACAO_MOV")));
        AddField(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("1"));
        AddField(QStringLiteral("DT_VENCIMENTOORIGINAL_MOV"), dataCampo(vencimento));
        m_sql.clear();
        UpdateFields(QStringLiteral("CONTABANCO_MOV"), QStringLiteral("ID_CONTABANCO_MOV = ") + id, &m_sql);
        auditar(params, QStringLiteral("Liquidação de lançamento. ID: ") + id + QStringLiteral("; Valor: ") + valor
                            + QStringLiteral("; Venc.:") + vencimento);
        transacao.commit();
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(3, falhou);
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TTesourariaClass::estornarLancamentoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_CONTABANCO_MOV*"), usuario);
}

QStringList TTesourariaClass::estornarLancamento(const TKxParams &params)
{
    if (!permitido(params, 72))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    const QString falhou = QStringLiteral("Erro ao estornar lançamento.");
    QString original;
    try {
        const QString id = OperacaoDominio::chaveInteira(param(params, "ID_CONTABANCO_MOV"));

        TransacaoDados transacao(conexao());
        abrir(QStringLiteral("SELECT CONTABANCO_MOV.VL_ORIGINAL_MOV, CONTABANCO_MOV.VL_VALOR_MOV, "
                             "CONTABANCO_MOV.DT_LIQUIDACAO_MOV FROM CONTABANCO_MOV "
                             "WHERE CONTABANCO_MOV.ID_CONTABANCO_MOV = ")
              + id);
        if (Eof())
            return TKxParams::ErrorResult(3, falhou);
        // The closing guards the day the money moved, as stored, whoever asks; an
        // entry without that day has nothing to reverse.
        const QDate liquidacao = AsDate(QStringLiteral("DT_LIQUIDACAO_MOV"));
        if (!liquidacao.isValid())
            return TKxParams::ErrorResult(3, falhou);
        QString mensagem;
        if (mesFechado(params, liquidacao, &mensagem))
            return TKxParams::ErrorResult(2, mensagem);
        // A copy of an entry keeps no value as entered; its amount then stays.
        const QString coluna = AsString(QStringLiteral("VL_ORIGINAL_MOV")).isEmpty() ? QStringLiteral("VL_VALOR_MOV")
                                                                                      : QStringLiteral("VL_ORIGINAL_MOV");
        const Currency valor = AsCurrency(coluna);
        original = KxUteis::CurrencyToText(valor);
        BeginFields();
        AddField(QStringLiteral("VL_VALOR_MOV"), KxUteis::CurrencyToDecimalText(valor), true);
        AddField(QStringLiteral("DT_LIQUIDACAO_MOV"), QString());
        AddField(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("0"));
        m_sql.clear();
        UpdateFields(QStringLiteral("CONTABANCO_MOV"), QStringLiteral("ID_CONTABANCO_MOV = ") + id, &m_sql);
        auditar(params, QStringLiteral("Estorno de lançamento. ID: ") + id + QStringLiteral("; Valor: ") + original);
        transacao.commit();
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(3, falhou);
    }
    return TKxParams::ReturnResult(-1) << QStringLiteral("ValorOriginal=") + original;
}

TKxParams TTesourariaClass::materializarOcorrenciaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_CONTABANCO_MOV*;DT_VENCIMENTO_MOV*;DT_LIQUIDACAO_MOV;IS_EDITAR;IS_CLONAR"),
                     usuario);
}

QStringList TTesourariaClass::materializarOcorrencia(const TKxParams &params)
{
    if (!permitido(params, 71))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    try {
        if (param(params, "IS_EDITAR").trimmed() != QLatin1String("1")) {
            const QString liquidacao = param(params, "DT_LIQUIDACAO_MOV");
            if (liquidacao.trimmed().isEmpty())
                return TKxParams::ErrorResult(2, QStringLiteral("Data de liquidação não foi informada."));
            QString mensagem;
            if (mesFechado(params, liquidacao, &mensagem))
                return TKxParams::ErrorResult(3, mensagem);
        }
        const QString origem = OperacaoDominio::chaveInteira(param(params, "ID_CONTABANCO_MOV"));
        const QString vencimento = data(param(params, "DT_VENCIMENTO_MOV"));
        const bool clone = param(params, "IS_CLONAR").trimmed() == QLatin1String("1");

        // The row without its shares could not be settled: all or nothing.
        TransacaoDados transacao(conexao());
        const QString chave = novaChaveGrupo();
        QString colunas = QStringLiteral("ST_DOCUMENTO_MOV, ID_FAVORECIDO_FAV, DT_LANCAMENTO_MOV, DT_VENCIMENTO_MOV,")
                          + Crlf
                          + QStringLiteral("ID_CONTA_CB, VL_VALOR_MOV, FL_STATUS_MOV, ID_RET_COD_IMP, "
                                           "VL_RET_VALORRETIDO_MOV, VL_RET_SUBEMPREITADA_MOV, VL_RET_MATERIAL_MOV, "
                                           "VL_RET_MAODEOBRA_MOV, VL_RET_TOTALNF_MOV, ST_HISTORICO_MOV, "
                                           "ST_RET_ORIGEMMD5PARCELA_MOV, ST_MD5PARCELA_MOV");
        QString valores = QStringLiteral("SELECT ST_DOCUMENTO_MOV, ID_FAVORECIDO_FAV, DT_LANCAMENTO_MOV, ") + vencimento
                          + QStringLiteral(",") + Crlf
                          + QStringLiteral("ID_CONTA_CB, VL_VALOR_MOV, 0, ID_RET_COD_IMP, VL_RET_VALORRETIDO_MOV, "
                                           "VL_RET_SUBEMPREITADA_MOV, VL_RET_MATERIAL_MOV, VL_RET_MAODEOBRA_MOV, "
                                           "VL_RET_TOTALNF_MOV, ST_HISTORICO_MOV, ST_RET_ORIGEMMD5PARCELA_MOV, '")
                          + chave + QStringLiteral("'");
        if (!clone) {
            colunas += QStringLiteral(", DT_LIQUIDACAO_MOV, VL_ORIGINAL_MOV, ID_ORIGEMVIRTUAL_MOV, "
                                      "DT_VENCIMENTOORIGINAL_MOV");
            valores += QStringLiteral(", DT_LIQUIDACAO_MOV, VL_ORIGINAL_MOV, ") + origem + QStringLiteral(", ")
                       + vencimento;
        }
        m_sql = QStringLiteral("INSERT INTO CONTABANCO_MOV(") + colunas + QStringLiteral(")") + Crlf + valores + Crlf
                + QStringLiteral("FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ") + origem;
        const QString novo = InsertReturning(m_sql, QStringLiteral("ID_CONTABANCO_MOV"));
        if (novo.isEmpty())
            throw ErroDados(QStringLiteral("Lançamento de origem não encontrado."));
        executar(QStringLiteral("INSERT INTO CONTABANCO_MOV_APROPRIACAO(NM_PARTICIPACAO_MOVA, ST_CONTAS_CONT, "
                                "ID_PLANOCONTA_PLC, ID_CONTABANCO_MOV, ST_COMPLEMENTO_MOV)")
                 + Crlf + QStringLiteral("SELECT NM_PARTICIPACAO_MOVA, ST_CONTAS_CONT, ID_PLANOCONTA_PLC, ") + novo
                 + QStringLiteral(", ST_COMPLEMENTO_MOV FROM CONTABANCO_MOV_APROPRIACAO") + Crlf
                 + QStringLiteral("WHERE ID_CONTABANCO_MOV = ") + origem);
        executar(QStringLiteral("INSERT INTO CONTABANCO_MOV_CC(NM_PARTICIPACAO_MOVC, ID_CENTROCUSTO_CC, "
                                "ID_CONTABANCO_MOV)")
                 + Crlf + QStringLiteral("SELECT NM_PARTICIPACAO_MOVC, ID_CENTROCUSTO_CC, ") + novo
                 + QStringLiteral(" FROM CONTABANCO_MOV_CC") + Crlf + QStringLiteral("WHERE ID_CONTABANCO_MOV = ")
                 + origem);
        transacao.commit();
        abrir(QStringLiteral("SELECT ID_CONTABANCO_MOV, ST_MD5PARCELA_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ")
              + novo);
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(4, QStringLiteral("Erro ao carregar os itens."));
    }
    return TKxParams::ReturnResult(-1);
}
