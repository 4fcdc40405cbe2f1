#include "LinhasAguardando.h"

#include "AlteracaoNoBanco.h"
#include "ComandoPreparado.h"
#include "Errors.h"
#include "KxUteis.h"
#include "SituacaoBanco.h"

#include <QMap>

namespace LinhasAguardando {

namespace {

// A settlement's difference that waits: no charge yet, unknown to the online service.
QString condicaoAguardando(const QString &alias)
{
    return alias + QStringLiteral("ID_BOLETO_COMP IS NULL AND ") + alias
           + QStringLiteral("ID_PGMTINDEVIDO_COMP IS NOT NULL AND COALESCE(") + alias
           + QStringLiteral("ST_SINCRO_COMP, '') = ''");
}

// The columns a line split in two keeps in both parts.
const QString ColunasCopiadas =
    QStringLiteral("ID_SACADO_COMP, ID_PRODUTO_PRD, ID_MENSALIDADE_COMP, ST_MESANO_COMP, ST_COMPLEMENTO_COMP, "
                   "ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, ID_CONTA_CB, ID_EMPRESA_COMP, FL_ESPECIAL_COMP, "
                   "ID_PGMTINDEVIDO_COMP, ST_DESCRICAO_COMP, ID_BOLETOPMM_COMP");

// The charge's amounts (total and issued) lose what left it, decided on the stored
// row: only from the amounts read and in the status given; false when another
// clerk changed it meanwhile.
bool tirarDoValor(ConexaoDados *conexao, qint64 id, const QString &status, Currency soma, Currency emitido,
                  Currency total)
{
    return ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET VL_TOTAL_RECB = ?, VL_EMITIDO_RECB = ? WHERE "
                                           "ID_RECEBIMENTO_RECB = ? AND FL_STATUS_RECB ")
                                + status + QStringLiteral(" AND VL_EMITIDO_RECB = ? AND VL_TOTAL_RECB = ?"),
                            conexao)
               .executar({ValorSql::dinheiro(total - soma), ValorSql::dinheiro(emitido - soma), ValorSql::inteiro(id),
                          ValorSql::dinheiro(emitido), ValorSql::dinheiro(total)})
           == 1;
}

// A waiting line a charge may take: not one a cancelled charge gave back while the
// bank still holds that charge's slip (its cancellation undone would bill it
// again; the line waits for the bank's write-off).
QString condicaoLivre(const QString &alias)
{
    return condicaoAguardando(alias)
           + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM RECEBIMENTO M WHERE M.ID_RECEBIMENTO_RECB = ") + alias
           + QStringLiteral("ID_BOLETOPMM_COMP AND M.FL_STATUS_RECB = 2 AND ")
           + SituacaoBanco::condicao(SituacaoBanco::detidos(), QStringLiteral("M.")) + QStringLiteral(")");
}

QString tomadaPorOutro(const Linha &linha)
{
    return QStringLiteral("A diferença \"%1\" de %2 foi lançada em outra cobrança por outro usuário enquanto esta "
                          "era gerada. Nada foi gravado: gere a cobrança novamente.")
        .arg(linha.descricao.trimmed(), KxUteis::CurrencyToText(linha.valor));
}

} // namespace

QString recusaPelaSituacao(const QString &cobranca, int status)
{
    switch (status) {
    case 1:
        return cobranca + QStringLiteral("já foi liquidada: estorne-a antes.");
    case 4:
        return cobranca + QStringLiteral("foi substituída por um acordo: desfaça o acordo antes.");
    default:
        return {};
    }
}

QString condicaoTomada(const QString &alias)
{
    return QStringLiteral("(") + alias + QStringLiteral("ID_BOLETO_COMP IS NOT NULL AND ") + alias
           + QStringLiteral("ID_PGMTINDEVIDO_COMP IS NOT NULL AND ") + alias + QStringLiteral("ID_BOLETO_COMP <> ")
           + alias + QStringLiteral("ID_PGMTINDEVIDO_COMP AND COALESCE(") + alias
           + QStringLiteral("FL_ESPECIAL_COMP, 0) = 1)");
}

QList<Linha> doSacado(ConexaoDados *conexao, qint64 idSacado, int idEmpresa)
{
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT C.ID_COMPOSICAO_COMP, C.ID_PRODUTO_PRD, P.ST_DESCRICAO_PRD, "
                                        "C.ST_VALOR_COMP, C.ST_COMPLEMENTO_COMP FROM COMPO_RECEBIMENTO C "
                                        "LEFT JOIN PRODUTOS P ON P.ID_PRODUTO_PRD = C.ID_PRODUTO_PRD "
                                        "WHERE C.ID_SACADO_COMP = ? AND C.ID_EMPRESA_COMP = ? AND C.ST_VALOR_COMP <> 0 "
                                        "AND ")
                             + condicaoLivre(QStringLiteral("C."))
                             + QStringLiteral(" ORDER BY C.ID_COMPOSICAO_COMP"),
                         conexao)
            .consultar({ValorSql::inteiro(idSacado), ValorSql::inteiro(idEmpresa)});
    QList<Linha> linhas;
    for (int i = 0; i < r.linhas(); ++i)
        linhas << Linha{r.inteiro(i, QStringLiteral("ID_COMPOSICAO_COMP")), r.texto(i, QStringLiteral("ID_PRODUTO_PRD")),
                        r.texto(i, QStringLiteral("ST_DESCRICAO_PRD")), r.texto(i, QStringLiteral("ST_COMPLEMENTO_COMP")),
                        r.dinheiro(i, QStringLiteral("ST_VALOR_COMP"))};
    return linhas;
}

QList<Parte> repartir(Currency base, const QList<Linha> &linhas)
{
    QList<Parte> partes;
    Currency saldo = base;
    for (const Linha &linha : linhas)
        if (linha.valor > Currency()) {
            partes << Parte{linha, linha.valor};
            saldo += linha.valor;
        }
    // a charge is never issued below zero: a credit stops where the charge reaches it
    for (const Linha &linha : linhas) {
        if (linha.valor >= Currency() || saldo <= Currency())
            continue;
        const Currency credito = linha.valor.abs() < saldo ? linha.valor.abs() : saldo;
        partes << Parte{linha, -credito};
        saldo -= credito;
    }
    return partes;
}

QString tomar(ConexaoDados *conexao, qint64 idCobranca, const QList<Parte> &partes)
{
    // the rest of a split line waits as it was, taken from the row while it still waits
    ComandoPreparado resto(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (") + ColunasCopiadas
                               + QStringLiteral(", ST_VALOR_COMP) SELECT ") + ColunasCopiadas
                               + QStringLiteral(", CAST(? AS NUMERIC(18,4)) FROM COMPO_RECEBIMENTO WHERE ID_COMPOSICAO_COMP = ? AND "
                                                "ST_VALOR_COMP = ? AND ")
                               + condicaoAguardando(QString()),
                           conexao);
    // Only a line that still waits, whole, for this charge's customer and company: of
    // two clerks issuing at once, one takes it, the other's count is zero. The line
    // goes with the charge's account, as its other lines do.
    ComandoPreparado linha(
        QStringLiteral("UPDATE COMPO_RECEBIMENTO C SET ID_BOLETO_COMP = ?, ST_VALOR_COMP = ?, "
                       "ID_CONTA_CB = (SELECT R.ID_CONTA_CB FROM RECEBIMENTO R WHERE R.ID_RECEBIMENTO_RECB = ?), "
                       "ST_BANCO_CB = (SELECT R.ST_BANCO_CB FROM RECEBIMENTO R WHERE R.ID_RECEBIMENTO_RECB = ?), "
                       "ST_AGENCIABANCO_CB = (SELECT R.ST_AGENCIABANCO_CB FROM RECEBIMENTO R WHERE "
                       "R.ID_RECEBIMENTO_RECB = ?), "
                       "ST_CONTA_CB = (SELECT R.ST_CONTA_CB FROM RECEBIMENTO R WHERE R.ID_RECEBIMENTO_RECB = ?) "
                       "WHERE C.ID_COMPOSICAO_COMP = ? AND C.ST_VALOR_COMP = ? AND ")
            + condicaoLivre(QStringLiteral("C."))
            + QStringLiteral(" AND EXISTS (SELECT 1 FROM RECEBIMENTO R WHERE R.ID_RECEBIMENTO_RECB = ? AND "
                             "R.ID_SACADO_SAC = C.ID_SACADO_COMP AND R.ID_EMPRESA_EMP = C.ID_EMPRESA_COMP)"),
        conexao);
    const ValorSql cobranca = ValorSql::inteiro(idCobranca);
    for (const Parte &parte : partes) {
        const ValorSql id = ValorSql::inteiro(parte.linha.id);
        const ValorSql inteira = ValorSql::dinheiro(parte.linha.valor);
        if (parte.valor != parte.linha.valor
            && resto.executar({ValorSql::dinheiro(parte.linha.valor - parte.valor), id, inteira}) != 1)
            return tomadaPorOutro(parte.linha);
        if (linha.executar({cobranca, ValorSql::dinheiro(parte.valor), cobranca, cobranca, cobranca, cobranca, id,
                            inteira, cobranca})
            != 1)
            return tomadaPorOutro(parte.linha);
        // Taken here, the part leaves the cancelled charge that gave the line back:
        // its cancellation undone bills it no more.
        const ResultadoSql marca =
            ComandoPreparado(QStringLiteral("SELECT R.ID_RECEBIMENTO_RECB, R.VL_EMITIDO_RECB, R.VL_TOTAL_RECB FROM "
                                            "COMPO_RECEBIMENTO C JOIN RECEBIMENTO R ON R.ID_RECEBIMENTO_RECB = "
                                            "C.ID_BOLETOPMM_COMP WHERE C.ID_COMPOSICAO_COMP = ? AND R.FL_STATUS_RECB = 2"),
                             conexao)
                .consultar({id});
        if (!marca.vazio()
            && !tirarDoValor(conexao, marca.inteiro(0, QStringLiteral("ID_RECEBIMENTO_RECB")), QStringLiteral("= 2"),
                             parte.valor, marca.dinheiro(0, QStringLiteral("VL_EMITIDO_RECB")),
                             marca.dinheiro(0, QStringLiteral("VL_TOTAL_RECB"))))
            return tomadaPorOutro(parte.linha);
        ComandoPreparado(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_BOLETOPMM_COMP = NULL WHERE "
                                        "ID_COMPOSICAO_COMP = ? AND ID_BOLETOPMM_COMP IS NOT NULL"),
                         conexao)
            .executar({id});
    }
    return {};
}

Currency tomarTodas(ConexaoDados *conexao, qint64 idCobranca)
{
    const ResultadoSql r = ComandoPreparado(QStringLiteral("SELECT ID_SACADO_SAC, ID_EMPRESA_EMP, VL_TOTAL_RECB FROM "
                                                           "RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ?"),
                                            conexao)
                               .consultar({ValorSql::inteiro(idCobranca)});
    if (r.vazio())
        return {};
    const QList<Parte> partes =
        repartir(r.dinheiro(0, QStringLiteral("VL_TOTAL_RECB")),
                 doSacado(conexao, r.inteiro(0, QStringLiteral("ID_SACADO_SAC")),
                          int(r.inteiro(0, QStringLiteral("ID_EMPRESA_EMP")))));
    if (const QString recusa = tomar(conexao, idCobranca, partes); !recusa.isEmpty())
        throw KxError(recusa);
    Currency soma;
    for (const Parte &parte : partes)
        soma += parte.valor;
    if (!soma.isZero())
        ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET VL_TOTAL_RECB = VL_TOTAL_RECB + ?, "
                                        "VL_EMITIDO_RECB = VL_EMITIDO_RECB + ? WHERE ID_RECEBIMENTO_RECB = ?"),
                         conexao)
            .executar({ValorSql::dinheiro(soma), ValorSql::dinheiro(soma), ValorSql::inteiro(idCobranca)});
    return soma;
}

QString sqlDevolver(qint64 idCobranca)
{
    const QString id = QString::number(idCobranca);
    return QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_BOLETO_COMP = NULL, ID_BOLETOPMM_COMP = ") + id
           + QStringLiteral(" WHERE ID_BOLETO_COMP = ") + id + QStringLiteral(" AND ") + condicaoTomada();
}

QString retomar(ConexaoDados *conexao, qint64 idCobranca)
{
    const ValorSql id = ValorSql::inteiro(idCobranca);
    const ResultadoSql outra =
        ComandoPreparado(QStringLiteral("SELECT FIRST 1 ID_BOLETO_COMP FROM COMPO_RECEBIMENTO WHERE ID_BOLETOPMM_COMP = ? "
                                        "AND ID_BOLETO_COMP <> ? AND ")
                             + condicaoTomada() + QStringLiteral(" ORDER BY ID_BOLETO_COMP"),
                         conexao)
            .consultar({id, id});
    if (!outra.vazio())
        return QStringLiteral("A diferença de pagamento que esta cobrança cobrava foi lançada na cobrança #%1 depois do "
                              "cancelamento: desfeito o cancelamento, ela seria cobrada duas vezes. Exclua ou cancele a "
                              "cobrança #%1 antes.")
            .arg(outra.texto(0, QStringLiteral("ID_BOLETO_COMP")));
    ComandoPreparado(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_BOLETO_COMP = ?, ID_BOLETOPMM_COMP = NULL WHERE "
                                    "ID_BOLETOPMM_COMP = ? AND ")
                         + condicaoAguardando(QString()),
                     conexao)
        .executar({id, id});
    return {};
}

namespace {

// The lines a cancelled charge gave back wait naming it (ID_BOLETOPMM_COMP): its
// cancellation undone would bill them again in the amount it was issued for. With
// the settlement that left them reversed they go, and so does their amount from
// that charge; where the bank still holds its slip, its amount cannot change here
// alone and the reversal waits for the bank's write-off.
QString recolherDasCanceladas(ConexaoDados *conexao, qint64 idOrigem)
{
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT C.ID_BOLETOPMM_COMP, R.VL_EMITIDO_RECB, R.VL_TOTAL_RECB, "
                                        "SUM(C.ST_VALOR_COMP) AS SOMA FROM COMPO_RECEBIMENTO C JOIN RECEBIMENTO R ON "
                                        "R.ID_RECEBIMENTO_RECB = C.ID_BOLETOPMM_COMP WHERE C.ID_PGMTINDEVIDO_COMP = ? "
                                        "AND R.FL_STATUS_RECB = 2 AND ")
                             + condicaoAguardando(QStringLiteral("C."))
                             + QStringLiteral(" GROUP BY C.ID_BOLETOPMM_COMP, R.VL_EMITIDO_RECB, R.VL_TOTAL_RECB "
                                              "ORDER BY C.ID_BOLETOPMM_COMP"),
                         conexao)
            .consultar({ValorSql::inteiro(idOrigem)});
    for (int i = 0; i < r.linhas(); ++i) {
        const qint64 id = r.inteiro(i, QStringLiteral("ID_BOLETOPMM_COMP"));
        const Currency soma = r.dinheiro(i, QStringLiteral("SOMA"));
        const Currency emitido = r.dinheiro(i, QStringLiteral("VL_EMITIDO_RECB"));
        const Currency total = r.dinheiro(i, QStringLiteral("VL_TOTAL_RECB"));
        if (!AlteracaoNoBanco::recusaTrocaDeValor(conexao, id, KxUteis::CurrencyToText(emitido - soma)).isEmpty())
            return QStringLiteral("A liquidação não pode ser estornada: a diferença de %1 que ela deixou foi cobrada "
                                  "na cobrança #%2, cancelada, cujo boleto de %3 o banco ainda tem. Estornada a "
                                  "liquidação agora, desfeito o cancelamento a cobrança #%2 cobraria a diferença de "
                                  "novo.\r\nEstorne a liquidação depois que o banco confirmar a baixa do boleto da "
                                  "cobrança #%2.")
                .arg(KxUteis::CurrencyToText(soma))
                .arg(id)
                .arg(KxUteis::CurrencyToText(emitido));
        if (!tirarDoValor(conexao, id, QStringLiteral("= 2"), soma, emitido, total))
            return QStringLiteral("A cobrança #%1 foi alterada por outro usuário. Tente novamente.").arg(id);
    }
    return {};
}

} // namespace

QString recolher(ConexaoDados *conexao, qint64 idOrigem)
{
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT C.ID_BOLETO_COMP, R.FL_STATUS_RECB, R.VL_EMITIDO_RECB, R.VL_TOTAL_RECB, "
                                        "SUM(C.ST_VALOR_COMP) AS SOMA FROM COMPO_RECEBIMENTO C JOIN RECEBIMENTO R ON "
                                        "R.ID_RECEBIMENTO_RECB = C.ID_BOLETO_COMP WHERE C.ID_PGMTINDEVIDO_COMP = ? AND ")
                             + condicaoTomada(QStringLiteral("C."))
                             + QStringLiteral(" GROUP BY C.ID_BOLETO_COMP, R.FL_STATUS_RECB, R.VL_EMITIDO_RECB, R.VL_TOTAL_RECB "
                                              "ORDER BY C.ID_BOLETO_COMP"),
                         conexao)
            .consultar({ValorSql::inteiro(idOrigem)});
    ComandoPreparado apagar(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO C WHERE C.ID_PGMTINDEVIDO_COMP = ? AND "
                                           "C.ID_BOLETO_COMP = ? AND ")
                                + condicaoTomada(QStringLiteral("C.")),
                            conexao);
    for (int i = 0; i < r.linhas(); ++i) {
        const qint64 id = r.inteiro(i, QStringLiteral("ID_BOLETO_COMP"));
        const Currency soma = r.dinheiro(i, QStringLiteral("SOMA"));
        const Currency emitido = r.dinheiro(i, QStringLiteral("VL_EMITIDO_RECB"));
        const Currency total = r.dinheiro(i, QStringLiteral("VL_TOTAL_RECB"));
        const QString cobranca =
            QStringLiteral("A diferença desta liquidação foi lançada na cobrança #%1, que ").arg(id);
        const int status = int(r.inteiro(i, QStringLiteral("FL_STATUS_RECB")));
        if (const QString recusa = recusaPelaSituacao(cobranca, status); !recusa.isEmpty())
            return recusa;
        switch (status) {
        case 0:
        case 3: {
            // what the bank registered is not changed here alone
            const QString novo = KxUteis::CurrencyToText(emitido - soma);
            if (const QString recusa = AlteracaoNoBanco::recusaTrocaDeValor(conexao, id, novo); !recusa.isEmpty())
                return QStringLiteral("A liquidação não pode ser estornada: a diferença de %1 que ela deixou está "
                                      "na cobrança #%2, e estornada a liquidação, a diferença sai dessa cobrança. ")
                           .arg(KxUteis::CurrencyToText(soma))
                           .arg(id)
                       + recusa
                       + QStringLiteral("\r\nPara estornar a liquidação, cancele antes a cobrança #%1 e espere o banco "
                                        "confirmar a baixa do boleto: a diferença sai com o estorno.")
                             .arg(id);
            if (!tirarDoValor(conexao, id, QStringLiteral("IN (0, 3)"), soma, emitido, total))
                return cobranca + QStringLiteral("foi alterada por outro usuário. Tente novamente.");
            break;
        }
        default:
            // a cancelled charge bills nothing
            break;
        }
        apagar.executar({ValorSql::inteiro(idOrigem), ValorSql::inteiro(id)});
    }
    return recolherDasCanceladas(conexao, idOrigem);
}

} // namespace LinhasAguardando
