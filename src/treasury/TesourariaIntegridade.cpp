// The level-1 integrity test: settled entries whose apportionment is wrong would
// distort the trial balance, so they are reversed and the log says which.

#include "TesourariaClass.h"

#include "CobrancaClass.h"
#include "TesourariaComum.h"

using namespace Tesouraria;
using OperacaoDominio::auditar;
using OperacaoDominio::param;

TKxParams TTesourariaClass::corrigirVinculosGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("DATA_INICIO;DATA_FIM"), usuario);
}

QStringList TTesourariaClass::corrigirVinculos(const TKxParams &params)
{
    struct Passo
    {
        const char *tabela;
        const char *participacao;
        int total;
        const char *motivo;
        const char *prefixo;
    };
    static const Passo passos[] = {
        {"CONTABANCO_MOV_APROPRIACAO", "NM_PARTICIPACAO_MOVA", 100,
         " foi estornado pois a apropriação nas contas categorias está incorreta.", "O lançamento "},
        {"CONTABANCO_MOV_CC", "NM_PARTICIPACAO_MOVC", 200, " foi estornado pois o centro custo está incorreto.",
         "Teste: O lançamento "},
    };
    bool estornou = false;
    try {
        const QString inicio = param(params, "DATA_INICIO").trimmed();
        const QString fim = param(params, "DATA_FIM").trimmed();
        const QString condicao = !inicio.isEmpty() && !fim.isEmpty()
                                     ? QStringLiteral("WHERE DT_LIQUIDACAO_MOV BETWEEN ") + data(inicio)
                                           + QStringLiteral(" and ") + data(fim)
                                     : QString();
        const QString colunas = QStringLiteral("CONTABANCO_MOV.ID_CONTABANCO_MOV, DT_LIQUIDACAO_MOV,VL_VALOR_MOV");
        for (const Passo &passo : passos) {
            TKxBDados errados(conexao());
            errados.OpenSql(sqlRateioErrado(colunas, QLatin1String(passo.tabela), QLatin1String(passo.participacao),
                                            passo.total, condicao, colunas));
            for (; !errados.Eof(); errados.Next()) {
                const QString id = errados.AsString(QStringLiteral("ID_CONTABANCO_MOV"));
                const QString liquidacao = errados.AsString(QStringLiteral("DT_LIQUIDACAO_MOV"));
                TKxParams estorno = estornarLancamentoGp(params.user());
                estorno.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), id);
                estorno.SetParam(QStringLiteral("DT_LIQUIDACAO"), liquidacao);
                estornarLancamento(estorno);
                auditar(params, QString::fromUtf8(passo.prefixo) + id + QStringLiteral(", liquidado na data: ") + liquidacao
                                    + QStringLiteral(", com o valor: ")
                                    + KxUteis::CurrencyToText(errados.AsCurrency(QStringLiteral("VL_VALOR_MOV")))
                                    + QString::fromUtf8(passo.motivo));
                estornou = true;
            }
        }
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(0, QStringLiteral("Erro ao tentar corrigir vinculos dos lançamentos do caixa."));
    }
    return TKxParams::ReturnResult(
        -1, estornou ? QStringLiteral("Verifique as mensagens no visualizador de logs.") : QString());
}

TKxParams TTesourariaClass::testeNivel1Gp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("DATA_INICIO;DATA_FIM"), usuario);
}

QStringList TTesourariaClass::testeNivel1(const TKxParams &params)
{
    try {
        const auto periodo = [&](TKxParams p) {
            p.SetParam(QStringLiteral("DATA_INICIO"), param(params, "DATA_INICIO"));
            p.SetParam(QStringLiteral("DATA_FIM"), param(params, "DATA_FIM"));
            return p.CheckParams();
        };
        corrigirVinculos(periodo(corrigirVinculosGp(params.user())));
        TCobranca cobranca(conexao());
        cobranca.corrigirRateioProdutos(cobranca.corrigirRateioProdutosGp(params.user()).CheckParams());
        cobranca.corrigirTotaisComposicao(periodo(cobranca.corrigirTotaisComposicaoGp(params.user())));
        return cobranca.corrigirDatasLiquidacao(periodo(cobranca.corrigirDatasLiquidacaoGp(params.user())));
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(0, QStringLiteral("Erro ao realizar teste nível 1"));
    }
}
