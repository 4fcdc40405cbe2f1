#include "LiquidacaoPeloCredito.h"

#include "ComandoPreparado.h"
#include "KxUteis.h"
#include "LinhasAguardando.h"
#include "SituacaoBanco.h"

#include <QStringList>

namespace LiquidacaoPeloCredito {

namespace {

// A credit (below zero) a charge took from a settlement's difference, on the charge
// named by the column given.
QString creditoTomado(const QString &cobranca)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM COMPO_RECEBIMENTO CC WHERE CC.ID_BOLETO_COMP = ") + cobranca
           + QStringLiteral(" AND CC.ST_VALOR_COMP < 0 AND ") + LinhasAguardando::condicaoTomada(QStringLiteral("CC."))
           + QStringLiteral(")");
}

// The bank holds no slip of the charge: never sent, only queued, refused, or let go.
QString semBoletoNoBanco(const QString &alias)
{
    QList<SituacaoBanco::Estado> estados;
    for (const SituacaoBanco::Estado e : SituacaoBanco::estados())
        if (!SituacaoBanco::bancoDetem(e))
            estados << e;
    return SituacaoBanco::condicao(estados, alias);
}

} // namespace

QString condicao(const QString &alias)
{
    return QStringLiteral("(") + alias + QStringLiteral("FL_STATUS_RECB = 1 AND ") + alias
           + QStringLiteral("VL_TOTAL_RECB = 0 AND ") + alias + QStringLiteral("VL_EMITIDO_RECB = 0 AND ")
           + semBoletoNoBanco(alias) + QStringLiteral(" AND ")
           + creditoTomado(alias + QStringLiteral("ID_RECEBIMENTO_RECB")) + QStringLiteral(")");
}

bool liquidada(ConexaoDados *conexao, qint64 idCobranca)
{
    return !ComandoPreparado(QStringLiteral("SELECT 1 FROM RECEBIMENTO R WHERE R.ID_RECEBIMENTO_RECB = ? AND ")
                                 + condicao(QStringLiteral("R.")),
                             conexao)
                .consultar({ValorSql::inteiro(idCobranca)})
                .vazio();
}

QString texto(ConexaoDados *conexao, qint64 idCobranca)
{
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT DISTINCT C.ID_PGMTINDEVIDO_COMP FROM COMPO_RECEBIMENTO C WHERE "
                                        "C.ID_BOLETO_COMP = ? AND C.ST_VALOR_COMP < 0 AND ")
                             + LinhasAguardando::condicaoTomada(QStringLiteral("C."))
                             + QStringLiteral(" ORDER BY C.ID_PGMTINDEVIDO_COMP"),
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    QStringList origens;
    for (int i = 0; i < r.linhas(); ++i)
        origens << QStringLiteral("#") + r.texto(i, QStringLiteral("ID_PGMTINDEVIDO_COMP"));
    return origens.size() == 1 ? QStringLiteral("Liquidada pelo crédito da cobrança ") + origens.first()
                               : QStringLiteral("Liquidada pelo crédito das cobranças ")
                                     + origens.join(QStringLiteral(", "));
}

QString aviso(ConexaoDados *conexao, qint64 idCobranca)
{
    return QStringLiteral("Cobrança #%1: %2. O crédito cobre todo o valor: não há boleto a pagar nem entrada a "
                          "enviar ao banco.")
        .arg(idCobranca)
        .arg(texto(conexao, idCobranca));
}

bool liquidar(ConexaoDados *conexao, qint64 idCobranca)
{
    const ValorSql id = ValorSql::inteiro(idCobranca);
    // settled on the day it was issued; nothing was received, so no account is
    // credited. A queued entry leaves the queue as unmarking takes it out.
    using SituacaoBanco::Evento;
    return ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = 1, "
                                           "DT_LIQUIDACAO_RECB = COALESCE(DT_GERACAO_RECB, CURRENT_DATE), "
                                           "DT_RECEBIMENTO_RECB = COALESCE(DT_GERACAO_RECB, CURRENT_DATE), "
                                           "FL_REMESSASTATUS_RECB = ")
                                + SituacaoBanco::expressaoStatus(Evento::Desmarcar)
                                + QStringLiteral(", NM_REMESSA_RECB = ") + SituacaoBanco::expressaoNumero(Evento::Desmarcar)
                                + QStringLiteral(", TX_REMESSAMSG_RECB = ? WHERE ID_RECEBIMENTO_RECB = ? AND "
                                                 "FL_STATUS_RECB IN (0, 3) AND VL_TOTAL_RECB = 0 AND VL_EMITIDO_RECB = 0 AND ")
                                + semBoletoNoBanco(QString()) + QStringLiteral(" AND ")
                                + creditoTomado(QStringLiteral("ID_RECEBIMENTO_RECB")),
                            conexao)
               .executar({ValorSql::texto(texto(conexao, idCobranca)), id})
           == 1;
}

QString desfazer(ConexaoDados *conexao, qint64 idCobranca)
{
    const ValorSql id = ValorSql::inteiro(idCobranca);
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT SUM(C.ST_VALOR_COMP) AS CREDITO, MAX(R.VL_TOTAL_RECB) AS VL_TOTAL_RECB "
                                        "FROM COMPO_RECEBIMENTO C JOIN "
                                        "RECEBIMENTO R ON R.ID_RECEBIMENTO_RECB = C.ID_BOLETO_COMP WHERE "
                                        "C.ID_BOLETO_COMP = ? AND C.ST_VALOR_COMP < 0 AND R.VL_EMITIDO_RECB = 0 AND "
                                        "R.FL_STATUS_RECB = 0 AND ")
                             + LinhasAguardando::condicaoTomada(QStringLiteral("C.")),
                         conexao)
            .consultar({id});
    const Currency credito = r.vazio() ? Currency() : r.dinheiro(0, QStringLiteral("CREDITO"));
    if (credito >= Currency())
        return {};
    const QString origens = texto(conexao, idCobranca).mid(QStringLiteral("Liquidada pelo ").size());
    // the credit waits free for the next charge: this one never gives it back again
    ComandoPreparado(QStringLiteral("UPDATE COMPO_RECEBIMENTO C SET ID_BOLETO_COMP = NULL, ID_BOLETOPMM_COMP = NULL "
                                    "WHERE C.ID_BOLETO_COMP = ? AND C.ST_VALOR_COMP < 0 AND ")
                         + LinhasAguardando::condicaoTomada(QStringLiteral("C.")),
                     conexao)
        .executar({id});
    // it bills its own amount: the one it was issued at (0,00) without the credit
    const Currency valor = r.dinheiro(0, QStringLiteral("VL_TOTAL_RECB")) - credito;
    ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET VL_TOTAL_RECB = ?, VL_EMITIDO_RECB = ?, "
                                    "TX_REMESSAMSG_RECB = NULL WHERE ID_RECEBIMENTO_RECB = ? AND VL_EMITIDO_RECB = 0"),
                     conexao)
        .executar({ValorSql::dinheiro(valor), ValorSql::dinheiro(valor), id});
    return QStringLiteral("Cobrança #%1: o %2, de %3, volta a aguardar a próxima cobrança do cliente; a cobrança #%1 "
                          "volta a cobrar %4.")
        .arg(idCobranca)
        .arg(origens, KxUteis::CurrencyToText(credito.abs()), KxUteis::CurrencyToText(valor));
}

} // namespace LiquidacaoPeloCredito
