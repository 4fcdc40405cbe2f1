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
                // only the settlement read here: one a clerk made again since stays
                estorno.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"),
                                 errados.AsDate(QStringLiteral("DT_LIQUIDACAO_MOV")).toString(QStringLiteral("dd/MM/yyyy")));
                estorno.SetParam(QStringLiteral("VL_VALOR_MOV"),
                                 KxUteis::CurrencyToText(errados.AsCurrency(QStringLiteral("VL_VALOR_MOV"))));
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

namespace {

// Two charges of one account with the same nosso número: the bank's return file
// cannot tell them apart. Older versions could issue such pairs when several
// clerks worked at once; nothing is changed, the log says which.
bool relatarNossosNumerosRepetidos(ConexaoDados *conexao, const TKxParams &params)
{
    TKxBDados repetidos(conexao);
    repetidos.OpenSql(QStringLiteral("SELECT R.ID_CONTA_CB, R.ST_NOSSONUMERO_RECB, R.ID_RECEBIMENTO_RECB FROM RECEBIMENTO R "
                                     "WHERE R.ST_NOSSONUMERO_RECB <> '' AND EXISTS (SELECT 1 FROM RECEBIMENTO O "
                                     "WHERE O.ID_CONTA_CB = R.ID_CONTA_CB AND O.ST_NOSSONUMERO_RECB = R.ST_NOSSONUMERO_RECB "
                                     "AND O.ID_RECEBIMENTO_RECB <> R.ID_RECEBIMENTO_RECB) "
                                     "ORDER BY R.ID_CONTA_CB, R.ST_NOSSONUMERO_RECB, R.ID_RECEBIMENTO_RECB"));
    bool relatou = false;
    QString chave;
    QString conta;
    QString numero;
    QStringList cobrancas;
    const auto relatar = [&] {
        if (cobrancas.isEmpty())
            return;
        auditar(params, QStringLiteral("Teste: O nosso número ") + numero + QStringLiteral(" da conta ") + conta
                            + QStringLiteral(" está em mais de uma cobrança: ") + cobrancas.join(QStringLiteral(", "))
                            + QLatin1Char('.'));
        relatou = true;
        cobrancas.clear();
    };
    for (; !repetidos.Eof(); repetidos.Next()) {
        const QString c = repetidos.AsString(QStringLiteral("ID_CONTA_CB"));
        const QString n = repetidos.AsString(QStringLiteral("ST_NOSSONUMERO_RECB"));
        if (c + QLatin1Char('|') + n != chave) {
            relatar();
            chave = c + QLatin1Char('|') + n;
            conta = c;
            numero = n;
        }
        cobrancas << repetidos.AsString(QStringLiteral("ID_RECEBIMENTO_RECB"));
    }
    relatar();
    return relatou;
}

} // namespace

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
        const QStringList resultado =
            cobranca.corrigirDatasLiquidacao(periodo(cobranca.corrigirDatasLiquidacaoGp(params.user())));
        if (!relatarNossosNumerosRepetidos(conexao(), params) || resultado.contains(QStringLiteral("id_erro=0")))
            return resultado;
        return TKxParams::ReturnResult(-1, QStringLiteral("Verifique as mensagens no visualizador de logs."));
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(0, QStringLiteral("Erro ao realizar teste nível 1"));
    }
}
