#include "LinhasAguardando.h"

#include "CreditoNaCobranca.h"
#include "LiquidacaoPeloCredito.h"

#include "AlteracaoNoBanco.h"
#include "CobrancaClass.h"
#include "ComandoPreparado.h"
#include "Errors.h"
#include "KxUteis.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"

#include <QMap>

#include <algorithm>

namespace LinhasAguardando {

namespace {

// A settlement's difference that waits: no charge yet, unknown to the online service.
QString condicaoAguardando(const QString &alias)
{
    return alias + QStringLiteral("ID_BOLETO_COMP IS NULL AND ") + alias
           + QStringLiteral("ID_PGMTINDEVIDO_COMP IS NOT NULL AND COALESCE(") + alias
           + QStringLiteral("ST_SINCRO_COMP, '') = ''");
}

// The columns a line split in two keeps in both parts: what it is and where it
// comes from; a waiting line's also the cancelled charge that gave it back.
const QString ColunasDaLinha =
    QStringLiteral("ID_SACADO_COMP, ID_PRODUTO_PRD, ID_MENSALIDADE_COMP, ST_MESANO_COMP, ST_COMPLEMENTO_COMP, "
                   "ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, ID_CONTA_CB, ID_EMPRESA_COMP, FL_ESPECIAL_COMP, "
                   "ID_PGMTINDEVIDO_COMP, ST_DESCRICAO_COMP");
const QString ColunasCopiadas = ColunasDaLinha + QStringLiteral(", ID_BOLETOPMM_COMP");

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

// What a charge's amount comes to once the credit it no longer uses waits again
// (CreditoNaCobranca::reequilibrar): never below zero.
Currency depoisDoCredito(Currency valor)
{
    return valor < Currency() ? Currency() : valor;
}

// The clerk's word on a charge whose amount a difference changed (or, settled by
// the credit, kept at 0,00).
QString avisoValor(qint64 id, bool cancelada, Currency de, Currency para, const QString &porque)
{
    if (de == para)
        return QStringLiteral("A cobrança #%1%2 continua com %3: %4")
            .arg(id)
            .arg(cancelada ? QStringLiteral(", cancelada,") : QString())
            .arg(KxUteis::CurrencyToText(de), porque);
    return QStringLiteral("A cobrança #%1%2 passou de %3 para %4: %5")
        .arg(id)
        .arg(cancelada ? QStringLiteral(", cancelada,") : QString())
        .arg(KxUteis::CurrencyToText(de), KxUteis::CurrencyToText(para), porque);
}

QString saiuPeloEstorno(Currency soma, qint64 idOrigem)
{
    return QStringLiteral("a diferença de %1 deixada pela liquidação da cobrança #%2 saiu dela com o estorno "
                          "dessa liquidação.")
        .arg(KxUteis::CurrencyToText(soma))
        .arg(idOrigem);
}

// Where each kind of difference comes from, before the settled charge's number.
QString prefixoOrigem(Origem origem)
{
    switch (origem) {
    case Origem::MultaNaoCobrada:
        return QStringLiteral("Multa não cobrada pelo banco na cobrança #");
    case Origem::Credito:
        return QStringLiteral("Crédito do pagamento a maior da cobrança #");
    case Origem::PagamentoAMenor:
        break;
    }
    return QStringLiteral("Pagamento a menor da cobrança #");
}

constexpr qint64 ProdutoConsumoMenor = 999999990;
constexpr qint64 ProdutoConsumoMaior = 999999991;
constexpr qint64 ProdutoMulta = 999999996;

QString tomadaPorOutro(const Linha &linha)
{
    return QStringLiteral("A diferença \"%1\" de %2 foi lançada em outra cobrança por outro usuário enquanto esta "
                          "era gerada. Nada foi gravado: gere a cobrança novamente.")
        .arg(linha.descricao.trimmed(), KxUteis::CurrencyToText(linha.valor));
}

} // namespace

QString textoDeixadas(const QList<Deixada> &deixadas)
{
    QStringList partes;
    for (const Deixada &d : deixadas) {
        if (d.valor.isZero())
            continue;
        QString tipo;
        switch (d.origem) {
        case Origem::MultaNaoCobrada:
            tipo = QStringLiteral("multa não cobrada pelo banco");
            break;
        case Origem::Credito:
            tipo = QStringLiteral("crédito do pagamento a maior");
            break;
        case Origem::PagamentoAMenor:
            tipo = QStringLiteral("pagamento a menor");
            break;
        }
        partes << tipo + QStringLiteral(" de ") + KxUteis::CurrencyToText(d.valor.abs());
    }
    if (partes.size() < 2)
        return partes.value(0);
    const QString ultima = partes.takeLast();
    return partes.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima;
}

QString textoOrigem(Origem origem, qint64 idCobranca, const QDate &pagamento)
{
    return prefixoOrigem(origem) + QString::number(idCobranca)
           + (pagamento.isValid() ? QStringLiteral(" em ") + pagamento.toString(QStringLiteral("dd/MM/yyyy"))
                                  : QString());
}

QString sqlComplemento(const QString &a)
{
    // Such rows never said their kind. A fine the bank did not collect is known only
    // where the bank settled a slip it held (its entry's amounts kept) whose entry
    // carried no fine, and the shortfall is the fine line the settlement wrote (the
    // payer paid what the bank asked): one within it may be interest short of a
    // payment that added the fine, one beyond it mixes both. A counter payment is a
    // short payment whatever the amounts.
    const QString multaNaoCobrada =
        SituacaoBanco::condicao({SituacaoBanco::Estado::LiquidadaPeloBanco}, QStringLiteral("O."))
        + QStringLiteral(" AND O.VL_JUROSBANCO_RECB IS NOT NULL AND COALESCE(O.VL_MULTABANCO_RECB, 0) = 0 AND ")
        + QStringLiteral("EXISTS (SELECT 1 FROM COMPO_RECEBIMENTO M WHERE M.ID_BOLETO_COMP = O.ID_RECEBIMENTO_RECB AND "
                       "M.ID_PRODUTO_PRD = %1 AND M.ST_VALOR_COMP > 0 AND M.ST_VALOR_COMP = (SELECT "
                       "SUM(D.ST_VALOR_COMP) "
                       "FROM COMPO_RECEBIMENTO D WHERE D.ID_PGMTINDEVIDO_COMP = O.ID_RECEBIMENTO_RECB AND "
                       "D.ID_PRODUTO_PRD = %2 AND D.FL_ESPECIAL_COMP = 1))")
            .arg(ProdutoMulta)
            .arg(ProdutoConsumoMenor);
    const QString data = QStringLiteral("CAST(CAST(O.DT_LIQUIDACAO_RECB AS DATE) AS VARCHAR(10))");
    // as text of its own length, not a literal padded to the longest
    const auto prefixo = [](Origem origem) {
        return QStringLiteral("CAST(") + SqlTexto::literal(prefixoOrigem(origem)) + QStringLiteral(" AS VARCHAR(80))");
    };
    const QString derivado =
        QStringLiteral("(SELECT CASE WHEN ") + a + QStringLiteral("ID_PRODUTO_PRD = %1 THEN ").arg(ProdutoConsumoMaior)
        + prefixo(Origem::Credito) + QStringLiteral(" WHEN ") + multaNaoCobrada + QStringLiteral(" THEN ")
        + prefixo(Origem::MultaNaoCobrada) + QStringLiteral(" ELSE ") + prefixo(Origem::PagamentoAMenor)
        + QStringLiteral(" END || O.ID_RECEBIMENTO_RECB || COALESCE(' em ' || SUBSTRING(") + data
        + QStringLiteral(" FROM 9 FOR 2) || '/' || SUBSTRING(") + data + QStringLiteral(" FROM 6 FOR 2) || '/' || SUBSTRING(")
        + data + QStringLiteral(" FROM 1 FOR 4), '') FROM RECEBIMENTO O WHERE O.ID_RECEBIMENTO_RECB = ") + a
        + QStringLiteral("ID_PGMTINDEVIDO_COMP)");
    return QStringLiteral("CASE WHEN ") + a + QStringLiteral("ID_PGMTINDEVIDO_COMP IS NOT NULL AND ") + a
           + QStringLiteral("ID_PRODUTO_PRD IN (%1, %2) AND COALESCE(").arg(ProdutoConsumoMenor).arg(ProdutoConsumoMaior)
           + a + QStringLiteral("FL_ESPECIAL_COMP, 0) = 1 AND COALESCE(") + a
           + QStringLiteral("ST_COMPLEMENTO_COMP, '') = '' THEN ") + derivado + QStringLiteral(" ELSE ") + a
           + QStringLiteral("ST_COMPLEMENTO_COMP END");
}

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
                                        "C.ST_VALOR_COMP, ")
                             + sqlComplemento(QStringLiteral("C."))
                             + QStringLiteral(" AS ST_COMPLEMENTO_COMP FROM COMPO_RECEBIMENTO C "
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

QString tomar(ConexaoDados *conexao, qint64 idCobranca, const QList<Parte> &partes, QStringList *avisos)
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
    // each part a cancelled charge gave back: the charge, its amount before, the part
    struct DaCancelada
    {
        qint64 id;
        Currency de, parte;
    };
    QList<DaCancelada> daCancelada;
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
        if (!marca.vazio()) {
            const qint64 cancelada = marca.inteiro(0, QStringLiteral("ID_RECEBIMENTO_RECB"));
            const Currency emitido = marca.dinheiro(0, QStringLiteral("VL_EMITIDO_RECB"));
            if (!tirarDoValor(conexao, cancelada, QStringLiteral("= 2"), parte.valor, emitido,
                              marca.dinheiro(0, QStringLiteral("VL_TOTAL_RECB"))))
                return tomadaPorOutro(parte.linha);
            daCancelada << DaCancelada{cancelada, emitido, parte.valor};
        }
        ComandoPreparado(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_BOLETOPMM_COMP = NULL WHERE "
                                        "ID_COMPOSICAO_COMP = ? AND ID_BOLETOPMM_COMP IS NOT NULL"),
                         conexao)
            .executar({id});
    }
    // A cancelled charge left holding more credit than it would use (this charge took
    // a debt it gave back, and not its credit): the rest waits free. Each charge is
    // named with the amount it comes to.
    QMap<qint64, CreditoNaCobranca::Resultado> canceladas;
    for (const DaCancelada &d : std::as_const(daCancelada)) {
        if (canceladas.contains(d.id))
            continue;
        const CreditoNaCobranca::Resultado credito = CreditoNaCobranca::reequilibrar(conexao, d.id);
        if (!credito.recusa.isEmpty())
            return credito.recusa;
        canceladas.insert(d.id, credito);
    }
    for (qsizetype i = 0; avisos && i < daCancelada.size(); ++i) {
        const DaCancelada &d = daCancelada.at(i);
        const bool ultima = std::none_of(daCancelada.cbegin() + i + 1, daCancelada.cend(),
                                         [&](const DaCancelada &outra) { return outra.id == d.id; });
        *avisos << avisoValor(d.id, true, d.de, ultima ? canceladas.value(d.id).valor : d.de - d.parte,
                              QStringLiteral("a diferença de %1 que ela devolveu foi lançada na cobrança #%2, e "
                                             "desfeito o cancelamento ela não a cobra mais.")
                                  .arg(KxUteis::CurrencyToText(d.parte))
                                  .arg(idCobranca));
        if (ultima)
            *avisos << canceladas.value(d.id).avisos;
    }
    return {};
}

QList<Parte> paraCobranca(ConexaoDados *conexao, qint64 idSacado, Currency base, int idEmpresa)
{
    return repartir(base, doSacado(conexao, idSacado, idEmpresa));
}

Currency soma(const QList<Parte> &partes)
{
    Currency total;
    for (const Parte &parte : partes)
        total += parte.valor;
    return total;
}

Currency tomarTodas(ConexaoDados *conexao, qint64 idCobranca, QStringList *avisos)
{
    const ResultadoSql r = ComandoPreparado(QStringLiteral("SELECT ID_SACADO_SAC, ID_EMPRESA_EMP, VL_TOTAL_RECB FROM "
                                                           "RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ?"),
                                            conexao)
                               .consultar({ValorSql::inteiro(idCobranca)});
    if (r.vazio())
        return {};
    const QList<Parte> partes = paraCobranca(conexao, r.inteiro(0, QStringLiteral("ID_SACADO_SAC")),
                                             r.dinheiro(0, QStringLiteral("VL_TOTAL_RECB")),
                                             int(r.inteiro(0, QStringLiteral("ID_EMPRESA_EMP"))));
    if (const QString recusa = tomar(conexao, idCobranca, partes, avisos); !recusa.isEmpty())
        throw KxError(recusa);
    const Currency somadas = soma(partes);
    if (!somadas.isZero())
        ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET VL_TOTAL_RECB = VL_TOTAL_RECB + CAST(? AS "
                                        "NUMERIC(18,4)), VL_EMITIDO_RECB = VL_EMITIDO_RECB + CAST(? AS NUMERIC(18,4)) WHERE ID_RECEBIMENTO_RECB = ?"),
                         conexao)
            .executar({ValorSql::dinheiro(somadas), ValorSql::dinheiro(somadas), ValorSql::inteiro(idCobranca)});
    return somadas;
}

namespace {

// The lines (C) billing another customer's difference than the one in
// colunaSacado: one taken of that customer's waiting ones, or one a settlement
// wrote on a new charge for what its own charge (of that customer) left unpaid.
QString sqlDeOutroSacado(const QString &colunaSacado)
{
    return QStringLiteral("LEFT JOIN RECEBIMENTO O ON O.ID_RECEBIMENTO_RECB = C.ID_PGMTINDEVIDO_COMP "
                          "AND O.ID_RECEBIMENTO_RECB <> C.ID_BOLETO_COMP WHERE ((C.ID_SACADO_COMP IS DISTINCT FROM ")
           + colunaSacado + QStringLiteral(" AND ") + condicaoTomada(QStringLiteral("C."))
           + QStringLiteral(") OR (O.ID_RECEBIMENTO_RECB IS NOT NULL AND O.ID_SACADO_SAC IS DISTINCT FROM ") + colunaSacado
           + QStringLiteral(" AND NOT ") + condicaoTomada(QStringLiteral("C.")) + QStringLiteral("))");
}

} // namespace

QString diferencaQueFica(ConexaoDados *conexao, qint64 idCobranca, qint64 idSacadoNovo)
{
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT FIRST 1 C.ST_VALOR_COMP, C.ID_PGMTINDEVIDO_COMP FROM COMPO_RECEBIMENTO C ")
                             + sqlDeOutroSacado(QStringLiteral("CAST(? AS BIGINT)"))
                             + QStringLiteral(" AND C.ID_BOLETO_COMP = ? AND NOT ") + condicaoTomada(QStringLiteral("C."))
                             + QStringLiteral(" ORDER BY C.ID_COMPOSICAO_COMP"),
                         conexao)
            .consultar({ValorSql::inteiro(idSacadoNovo), ValorSql::inteiro(idSacadoNovo), ValorSql::inteiro(idCobranca)});
    if (r.vazio())
        return {};
    return QStringLiteral("A cobrança #%1 foi emitida para cobrar a diferença de %2 deixada pela liquidação da cobrança "
                          "#%3, de outro cliente: ela não pode passar para este cliente. Mantenha-a com o cliente dela "
                          "e emita uma nova cobrança para este cliente.")
        .arg(idCobranca)
        .arg(KxUteis::CurrencyToText(r.dinheiro(0, QStringLiteral("ST_VALOR_COMP"))))
        .arg(r.inteiro(0, QStringLiteral("ID_PGMTINDEVIDO_COMP")));
}

QString recusaDeOutroSacado(ConexaoDados *conexao, qint64 idCobranca)
{
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT FIRST 1 C.ST_VALOR_COMP, C.ID_PGMTINDEVIDO_COMP FROM COMPO_RECEBIMENTO C "
                                        "JOIN RECEBIMENTO R ON R.ID_RECEBIMENTO_RECB = C.ID_BOLETO_COMP ")
                             + sqlDeOutroSacado(QStringLiteral("R.ID_SACADO_SAC"))
                             + QStringLiteral(" AND C.ID_BOLETO_COMP = ? ORDER BY C.ID_COMPOSICAO_COMP"),
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    if (r.vazio())
        return {};
    // taken out of the composition, the debt would be lost: it stays with its customer
    return QStringLiteral("A cobrança #%1 cobra a diferença de %2 deixada pela liquidação da cobrança #%3, de outro "
                          "cliente, e continua com esse cliente: mantenha-a como está e emita uma nova cobrança para "
                          "o outro cliente. Nada foi gravado.")
        .arg(idCobranca)
        .arg(KxUteis::CurrencyToText(r.dinheiro(0, QStringLiteral("ST_VALOR_COMP"))))
        .arg(r.inteiro(0, QStringLiteral("ID_PGMTINDEVIDO_COMP")));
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
QString recolherDasCanceladas(ConexaoDados *conexao, qint64 idOrigem, QStringList *avisos)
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
        if (!AlteracaoNoBanco::recusaTrocaDeValor(conexao, id, KxUteis::CurrencyToText(depoisDoCredito(emitido - soma)))
                 .isEmpty())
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
        // its cancellation undone, it would take no more of its credits than it uses
        const CreditoNaCobranca::Resultado credito = CreditoNaCobranca::reequilibrar(conexao, id);
        if (!credito.recusa.isEmpty())
            return credito.recusa;
        if (avisos)
            *avisos << avisoValor(id, true, emitido, credito.valor, saiuPeloEstorno(soma, idOrigem)) << credito.avisos;
    }
    return {};
}

} // namespace

QString recolher(ConexaoDados *conexao, qint64 idOrigem, QStringList *avisos)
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
        // settled by the credit alone, the charge keeps no debt it no longer has: the
        // credit that covered it waits again
        const bool peloCredito =
            status == 1 && soma > Currency() && LiquidacaoPeloCredito::liquidada(conexao, id);
        if (const QString recusa = recusaPelaSituacao(cobranca, status); !recusa.isEmpty() && !peloCredito)
            return recusa;
        bool reequilibrar = false;
        switch (status) {
        case 1:
            if (!tirarDoValor(conexao, id, QStringLiteral("= 1"), soma, emitido, total))
                return cobranca + QStringLiteral("foi alterada por outro usuário. Tente novamente.");
            reequilibrar = true;
            break;
        case 0:
        case 3: {
            // what the bank registered is not changed here alone
            const QString novo = KxUteis::CurrencyToText(depoisDoCredito(emitido - soma));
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
            reequilibrar = true;
            break;
        }
        default:
            // a cancelled charge bills nothing
            break;
        }
        apagar.executar({ValorSql::inteiro(idOrigem), ValorSql::inteiro(id)});
        if (!reequilibrar)
            continue;
        // below zero, the credit it no longer uses waits again; at 0,00 the credit settles it
        const CreditoNaCobranca::Resultado credito = CreditoNaCobranca::reequilibrar(conexao, id);
        if (!credito.recusa.isEmpty())
            return credito.recusa;
        if (avisos) {
            *avisos << avisoValor(id, false, emitido, credito.valor, saiuPeloEstorno(soma, idOrigem)) << credito.avisos;
            if (!credito.liquidacao.isEmpty())
                *avisos << credito.liquidacao;
        }
        // Left open at 0,00 with nothing covering it (it billed only this difference):
        // no slip to pay, and none the bank registers; cancelled as the list cancels.
        if (status == 0 && credito.valor.isZero() && credito.liquidacao.isEmpty()) {
            if (ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = 2 WHERE ID_RECEBIMENTO_RECB = ? "
                                                "AND FL_STATUS_RECB = 0 AND VL_EMITIDO_RECB = 0"),
                                 conexao)
                    .executar({ValorSql::inteiro(id)})
                != 1)
                return cobranca + QStringLiteral("foi alterada por outro usuário. Tente novamente.");
            ComandoPreparado(TCobranca::sqlBaixaAposCancelamento(int(id)), conexao).executar({});
            ComandoPreparado(sqlDevolver(id), conexao).executar({});
            if (avisos)
                *avisos << QStringLiteral("A cobrança #%1 ficou sem valor a cobrar e foi cancelada: não há boleto a "
                                          "pagar.")
                               .arg(id);
        }
    }
    return recolherDasCanceladas(conexao, idOrigem, avisos);
}

namespace {

// The credit the charge holds: taken by it, or (cancelled) given back by it and
// still waiting for its cancellation undone.
QString condicaoCreditoDa(bool cancelada, const QString &alias)
{
    return (cancelada ? alias + QStringLiteral("ID_BOLETOPMM_COMP = ? AND ") + condicaoAguardando(alias)
                      : alias + QStringLiteral("ID_BOLETO_COMP = ? AND ") + condicaoTomada(alias))
           + QStringLiteral(" AND ") + alias + QStringLiteral("ST_VALOR_COMP < 0");
}

} // namespace

QList<Linha> creditosDa(ConexaoDados *conexao, qint64 idCobranca, bool cancelada)
{
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT C.ID_COMPOSICAO_COMP, C.ID_PRODUTO_PRD, C.ST_VALOR_COMP FROM "
                                        "COMPO_RECEBIMENTO C WHERE ")
                             + condicaoCreditoDa(cancelada, QStringLiteral("C."))
                             + QStringLiteral(" ORDER BY C.ID_COMPOSICAO_COMP"),
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    QList<Linha> linhas;
    for (int i = 0; i < r.linhas(); ++i)
        linhas << Linha{r.inteiro(i, QStringLiteral("ID_COMPOSICAO_COMP")), r.texto(i, QStringLiteral("ID_PRODUTO_PRD")),
                        QString(), QString(), r.dinheiro(i, QStringLiteral("ST_VALOR_COMP"))};
    return linhas;
}

bool devolver(ConexaoDados *conexao, qint64 idCobranca, bool cancelada, const Linha &credito, Currency fica)
{
    const ValorSql cobranca = ValorSql::inteiro(idCobranca);
    const ValorSql id = ValorSql::inteiro(credito.id);
    const ValorSql inteira = ValorSql::dinheiro(credito.valor);
    const QString estaLinha = QStringLiteral(" WHERE ID_COMPOSICAO_COMP = ? AND ST_VALOR_COMP = ? AND ")
                              + condicaoCreditoDa(cancelada, QString());
    if (fica.isZero())
        return ComandoPreparado((cancelada ? QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_BOLETOPMM_COMP = NULL")
                                           : QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_BOLETO_COMP = NULL, "
                                                            "ID_BOLETOPMM_COMP = NULL"))
                                    + estaLinha,
                                conexao)
                   .executar({id, inteira, cobranca})
               == 1;
    // the rest waits free, a line of its own with the same origin; the part kept stays
    if (ComandoPreparado(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (") + ColunasDaLinha
                             + QStringLiteral(", ST_VALOR_COMP) SELECT ") + ColunasDaLinha
                             + QStringLiteral(", CAST(? AS NUMERIC(18,4)) FROM COMPO_RECEBIMENTO") + estaLinha,
                         conexao)
            .executar({ValorSql::dinheiro(credito.valor - fica), id, inteira, cobranca})
        != 1)
        return false;
    return ComandoPreparado(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ST_VALOR_COMP = ?") + estaLinha, conexao)
               .executar({ValorSql::dinheiro(fica), id, inteira, cobranca})
           == 1;
}

} // namespace LinhasAguardando
