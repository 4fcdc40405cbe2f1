// The trial balance: settled entries and received charges of a period, split by
// account of the chart, department and product/project.

#include "TesourariaClass.h"

#include "TesourariaComum.h"

using namespace Tesouraria;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

// A share in percent as a fraction. Six decimals: a share of 33,33 % must count
// as 0,3333, not as 0,33, or a third of a cent per real goes missing.
QString fracao(const QString &coluna)
{
    return QStringLiteral("CAST((") + coluna + QStringLiteral("/100) AS DECIMAL(18,6))");
}

QString produto(const QString &a, const QString &b)
{
    return QStringLiteral("CAST(") + a + QStringLiteral(" * ") + b + QStringLiteral(" AS DECIMAL(18,6))");
}

QString filtroCentros(const QString &departamento, const QString &produtoProjeto)
{
    const QString d = departamento.isEmpty()
                          ? QStringLiteral("(D1.ST_DESCRICAO_CC <>'')")
                          : QStringLiteral("(D1.ST_DESCRICAO_CC LIKE ") + SqlTexto::literal(departamento + QLatin1Char('%'))
                                + QStringLiteral(")");
    const QString p = produtoProjeto.isEmpty()
                          ? QStringLiteral("(D2.ST_DESCRICAO_CC <> '')")
                          : QStringLiteral("(D2.ST_DESCRICAO_CC LIKE ")
                                + SqlTexto::literal(produtoProjeto + QLatin1Char('%')) + QStringLiteral(")");
    return QStringLiteral("AND ( ") + d + QStringLiteral(" AND ") + p + QStringLiteral(")");
}

} // namespace

TKxParams TTesourariaClass::balanceteGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("ID_CONTA_CB;DT_FIM*;DT_INICIO*;TIPO;ST_DEPARTAMENTO;ST_PRODUTO;FL_TIPO;"
                                    "DESCRICAO_INDIVIDUAL;IS_APROPRIACAO;ID_MOV"),
                     usuario);
}

QStringList TTesourariaClass::balancete(const TKxParams &params)
{
    if (!permitido(params, 73))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    try {
        const QString periodo = data(param(params, "DT_INICIO")) + QStringLiteral(" AND ") + data(param(params, "DT_FIM"));
        const int conta = KxUteis::ToInt(param(params, "ID_CONTA_CB"));
        const QString tipo = param(params, "FL_TIPO").trimmed();
        const QString individual = param(params, "DESCRICAO_INDIVIDUAL").trimmed();
        const bool detalhe = !individual.isEmpty();
        const QString centros = filtroCentros(param(params, "ST_DEPARTAMENTO").trimmed(),
                                              param(params, "ST_PRODUTO").trimmed());
        const QString apropriacao = param(params, "IS_APROPRIACAO").trimmed();
        const QString item = apropriacao == QLatin1String("1") || apropriacao == QLatin1String("2")
                                 ? OperacaoDominio::chaveInteira(param(params, "ID_MOV"))
                                 : QString();

        const auto cabeca = [&](const QString &id, const QString &tipoItem) {
            return detalhe ? QStringLiteral(" ") + id + QStringLiteral(" AS ID_CONTABANCO_MOV,CAST(") + tipoItem
                                 + QStringLiteral(" AS INTEGER) AS TIPO, ")
                           : QString();
        };
        const QString colunasConta = QStringLiteral("CONTAS.ST_CONTAS_CONT AS CONTA, CONTAS.ST_DESCRICAO_CONT AS "
                                                    "DESCRICAO, CONTAS.FL_NATUREZA_CONT AS NATUREZA, ");
        const QString colunasCentros =
            detalhe ? QString() : QStringLiteral("D1.ST_DESCRICAO_CC AS DEP, D2.ST_DESCRICAO_CC AS PRODUTO, ");
        const QString grupoCentros = detalhe ? QString() : QStringLiteral(", D1.ST_DESCRICAO_CC, D2.ST_DESCRICAO_CC");

        QString sql = QStringLiteral("/*******  BALANCETE  *******/") + Crlf + QStringLiteral("SELECT")
                      + cabeca(QStringLiteral("CONTABANCO_MOV.ID_CONTABANCO_MOV"), QStringLiteral("1")) + Crlf
                      + colunasConta + QStringLiteral("CAST((VL_VALOR_MOV * SUM(")
                      + produto(produto(fracao(QStringLiteral("NM_PARTICIPACAO_MOVA")),
                                        fracao(QStringLiteral("C1.NM_PARTICIPACAO_MOVC"))),
                                fracao(QStringLiteral("C2.NM_PARTICIPACAO_MOVC")))
                      + QStringLiteral(")) AS DECIMAL(18,2)) AS VALOR, CONTAS.ST_ORDENACAO_CONT, ") + Crlf
                      + QStringLiteral("CONTABANCO_MOV_APROPRIACAO.ST_COMPLEMENTO_MOV, ") + colunasCentros
                      + QStringLiteral("CONTABANCO_MOV.ST_HISTORICO_MOV AS MOVIMENTACAO, CONTABANCO_MOV.DT_LIQUIDACAO_MOV "
                                       "AS CREDITO, CONTABANCO_MOV.DT_VENCIMENTO_MOV AS VENCIMENTO")
                      + Crlf + QStringLiteral("FROM CONTABANCO_MOV") + Crlf
                      + QStringLiteral("INNER JOIN CONTA_BANCO ON CONTA_BANCO.ID_CONTA_CB = CONTABANCO_MOV.ID_CONTA_CB")
                      + Crlf
                      + QStringLiteral("INNER JOIN CONTABANCO_MOV_APROPRIACAO ON CONTABANCO_MOV_APROPRIACAO.ID_CONTABANCO_MOV "
                                       "= CONTABANCO_MOV.ID_CONTABANCO_MOV")
                      + Crlf
                      + QStringLiteral("INNER JOIN CONTAS ON CONTAS.ST_CONTAS_CONT = CONTABANCO_MOV_APROPRIACAO.ST_CONTAS_CONT "
                                       "AND CONTAS.ID_PLANOCONTA_PLC = CONTABANCO_MOV_APROPRIACAO.ID_PLANOCONTA_PLC")
                      + Crlf
                      + QStringLiteral("INNER JOIN CONTABANCO_MOV_CC C1 ON C1.ID_CONTABANCO_MOV = "
                                       "CONTABANCO_MOV.ID_CONTABANCO_MOV")
                      + Crlf
                      + QStringLiteral("INNER JOIN CENTRO_CUSTO D1 ON D1.ID_CENTRO_CUSTO_CC = C1.ID_CENTROCUSTO_CC AND "
                                       "D1.FL_TIPO_CC = 0")
                      + Crlf
                      + QStringLiteral("INNER JOIN CONTABANCO_MOV_CC C2 ON C2.ID_CONTABANCO_MOV = "
                                       "CONTABANCO_MOV.ID_CONTABANCO_MOV")
                      + Crlf
                      + QStringLiteral("INNER JOIN CENTRO_CUSTO D2 ON D2.ID_CENTRO_CUSTO_CC = C2.ID_CENTROCUSTO_CC AND "
                                       "D2.FL_TIPO_CC = 1")
                      + Crlf
                      + QStringLiteral("where ") + liquidadoDesdeAbertura() + QStringLiteral(" AND DT_SALDOFINAL_CB IS NULL")
                      + Crlf + QStringLiteral("AND FL_STATUS_MOV = 1 ") + Crlf
                      + QStringLiteral("AND DT_LIQUIDACAO_MOV between ") + periodo + Crlf;
        sql += daConta(QStringLiteral("CONTABANCO_MOV.ID_CONTA_CB"), conta);
        if (tipo == QLatin1String("1"))
            sql += QStringLiteral(" AND VL_VALOR_MOV > 0") + Crlf;
        else if (tipo == QLatin1String("2"))
            sql += QStringLiteral("AND VL_VALOR_MOV < 0") + Crlf;
        sql += centros + Crlf;
        if (detalhe)
            sql += QStringLiteral(" AND CONTABANCO_MOV_APROPRIACAO.ST_CONTAS_CONT=") + SqlTexto::literal(individual)
                   + QStringLiteral(" ") + Crlf;
        if (apropriacao == QLatin1String("1"))
            sql += QStringLiteral("AND CONTABANCO_MOV.ID_CONTABANCO_MOV=") + item + Crlf;
        else if (apropriacao == QLatin1String("2"))
            sql += QStringLiteral("AND CONTABANCO_MOV.ID_CONTABANCO_MOV=-1") + Crlf;
        sql += QStringLiteral("GROUP BY ") + (detalhe ? QStringLiteral("CONTABANCO_MOV.ID_CONTABANCO_MOV, ") : QString())
               + QStringLiteral("CONTAS.ST_CONTAS_CONT, CONTAS.ST_DESCRICAO_CONT, CONTAS.FL_NATUREZA_CONT, "
                                "CONTAS.ST_ORDENACAO_CONT, CONTABANCO_MOV.ST_HISTORICO_MOV")
               + grupoCentros
               + QStringLiteral(", CONTABANCO_MOV_APROPRIACAO.ST_COMPLEMENTO_MOV, CONTABANCO_MOV.DT_LIQUIDACAO_MOV, "
                                "CONTABANCO_MOV.DT_VENCIMENTO_MOV, VL_VALOR_MOV")
               + Crlf;

        sql += QStringLiteral("UNION ALL") + Crlf + QStringLiteral("SELECT")
               + cabeca(QStringLiteral("RECEBIMENTO.ID_RECEBIMENTO_RECB"), QStringLiteral("2")) + Crlf + colunasConta
               + QStringLiteral("CAST(  SUM((ST_VALOR_COMP)  *  ")
               + produto(fracao(QStringLiteral("C1.NM_PARTICIPACAO_MOVC")), fracao(QStringLiteral("C2.NM_PARTICIPACAO_MOVC")))
               + QStringLiteral(" ) AS DECIMAL(18,2)) as Valor, CONTAS.ST_ORDENACAO_CONT, ") + Crlf
               + QStringLiteral("CAST('' AS VARCHAR(200)), ") + colunasCentros
               + QStringLiteral("COMPO_RECEBIMENTO.ST_COMPLEMENTO_COMP, RECEBIMENTO.DT_RECEBIMENTO_RECB, "
                                "RECEBIMENTO.DT_VENCIMENTO_RECB")
               + Crlf + QStringLiteral("FROM RECEBIMENTO") + Crlf
               + QStringLiteral("INNER JOIN CONTA_BANCO ON CONTA_BANCO.ID_CONTA_CB = RECEBIMENTO.ID_CONTA_CB") + Crlf
               + QStringLiteral("INNER JOIN COMPO_RECEBIMENTO ON COMPO_RECEBIMENTO.ID_BOLETO_COMP = "
                                "RECEBIMENTO.ID_RECEBIMENTO_RECB")
               + Crlf
               + QStringLiteral("INNER JOIN PRODUTOS ON PRODUTOS.ID_PRODUTO_PRD = COMPO_RECEBIMENTO.ID_PRODUTO_PRD") + Crlf
               + QStringLiteral("INNER JOIN CONTAS ON CONTAS.ST_CONTAS_CONT = PRODUTOS.ST_CONTAS_CONT AND "
                                "CONTAS.ID_PLANOCONTA_PLC = PRODUTOS.id_planoconta_plc")
               + Crlf
               + QStringLiteral("INNER JOIN PRODUTO_CC C1 ON C1.ID_PRODUTO_PRD = PRODUTOS.ID_PRODUTO_PRD") + Crlf
               + QStringLiteral("INNER JOIN CENTRO_CUSTO D1 ON D1.ID_CENTRO_CUSTO_CC = C1.ID_CENTRO_CUSTO_CC AND "
                                "D1.FL_TIPO_CC = 0")
               + Crlf
               + QStringLiteral("INNER JOIN PRODUTO_CC C2 ON C2.ID_PRODUTO_PRD = PRODUTOS.ID_PRODUTO_PRD") + Crlf
               + QStringLiteral("INNER JOIN CENTRO_CUSTO D2 ON D2.ID_CENTRO_CUSTO_CC = C2.ID_CENTRO_CUSTO_CC AND "
                                "D2.FL_TIPO_CC = 1")
               + Crlf + QStringLiteral("WHERE FL_STATUS_RECB = 1 ") + Crlf
               + QStringLiteral("AND DT_SALDOINICIAL_CB <= DT_RECEBIMENTO_RECB") + Crlf
               + QStringLiteral("AND DT_SALDOFINAL_CB IS NULL ") + Crlf
               + QStringLiteral("AND DT_RECEBIMENTO_RECB between ") + periodo + Crlf;
        sql += daConta(QStringLiteral("RECEBIMENTO.ID_CONTA_CB"), conta);
        if (tipo == QLatin1String("1"))
            sql += QStringLiteral(" AND ST_VALOR_COMP > 0") + Crlf;
        else if (tipo == QLatin1String("2"))
            sql += QStringLiteral("AND ST_VALOR_COMP < 0") + Crlf;
        sql += centros + Crlf;
        if (detalhe)
            sql += QStringLiteral(" AND PRODUTOS.ST_CONTAS_CONT=") + SqlTexto::literal(individual) + QStringLiteral(" ")
                   + Crlf;
        if (apropriacao == QLatin1String("1"))
            sql += QStringLiteral("AND RECEBIMENTO.ID_RECEBIMENTO_RECB=-1") + Crlf;
        else if (apropriacao == QLatin1String("2"))
            sql += QStringLiteral("AND RECEBIMENTO.ID_RECEBIMENTO_RECB=") + item + Crlf;
        sql += QStringLiteral("GROUP BY ") + (detalhe ? QStringLiteral("RECEBIMENTO.ID_RECEBIMENTO_RECB, ") : QString())
               + QStringLiteral("CONTAS.ST_CONTAS_CONT, CONTAS.ST_DESCRICAO_CONT, CONTAS.FL_NATUREZA_CONT, "
                                "CONTAS.ST_ORDENACAO_CONT, COMPO_RECEBIMENTO.ST_COMPLEMENTO_COMP")
               + grupoCentros
               + QStringLiteral(", RECEBIMENTO.DT_RECEBIMENTO_RECB, RECEBIMENTO.DT_VENCIMENTO_RECB") + Crlf
               + QStringLiteral("ORDER BY 5");
        abrir(sql);
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Impossível carregar o balancete."));
    }
    return TKxParams::ReturnResult(-1);
}
