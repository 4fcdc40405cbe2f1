// The trial balance: settled entries and received charges of a period, split by
// account of the chart, department and product/project.
//
// The shares are read as they are stored and split here, not in the statement:
// rounded row by row, two halves of 100,01 would make 100,02. Each entry is split
// over its accounts, each account's part over the departments and that over the
// products/projects, every step to the cent with the parts adding up to what they
// split (Repartir); a charge is split line by line over its products' shares. The
// filters on cost centres and on one account only then pick among the parts.

#include "TesourariaClass.h"

#include "KxBDados.h"
#include "Repartir.h"
#include "TesourariaComum.h"
#include "TransacaoDados.h"

#include <QHash>
#include <algorithm>

using namespace Tesouraria;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

// A cost-centre share of an entry or a product: FL_TIPO_CC 0 a department, 1 a
// product/project; noFiltro when the window's filter on descriptions takes it.
struct Centro
{
    Currency parte;
    QString descricao;
    bool noFiltro = false;
};

struct Centros
{
    QList<Centro> departamentos, produtos;
};

// What one account share (or one charge line) carries to the rows.
struct Origem
{
    QString id, tipo; // entry or charge id; "1" entry, "2" charge
    QString conta, descricao, natureza, ordenacao, complemento, movimentacao, credito, vencimento, valorItem;
    bool incluida = true; // false for a charge line of the other sign than asked
};

struct Linha
{
    Origem origem;
    QString departamento, produto;
    Currency valor;
};

// "12,5", "-100", as the statement gave NUMERIC columns.
QString textoDecimal(Currency valor)
{
    QString t = valor.toDecimalText(2);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QList<Currency> partes(const QList<Centro> &centros)
{
    QList<Currency> r;
    for (const Centro &c : centros)
        r << c.parte;
    return r;
}

// The filter on cost-centre descriptions as a column: 1 when the share's
// description passes for its kind. Shares of no kind never get here.
QString colunaFiltro(const QString &departamento, const QString &produtoProjeto)
{
    const auto condicao = [](const QString &inicio) {
        return inicio.isEmpty() ? QStringLiteral("D.ST_DESCRICAO_CC <> ''")
                                : QStringLiteral("D.ST_DESCRICAO_CC LIKE ") + SqlTexto::literal(inicio + QLatin1Char('%'));
    };
    return QStringLiteral("CASE WHEN (D.FL_TIPO_CC = 0 AND ") + condicao(departamento)
           + QStringLiteral(") OR (D.FL_TIPO_CC = 1 AND ") + condicao(produtoProjeto)
           + QStringLiteral(") THEN 1 ELSE 0 END AS NO_FILTRO");
}

// The cost-centre shares of the query's rows, by the row's ID.
QHash<QString, Centros> lerCentros(TKxBDados &d, const QString &sql)
{
    QHash<QString, Centros> centros;
    for (d.Open(sql); !d.Eof(); d.Next()) {
        Centros &c = centros[d.AsString(QStringLiteral("ID"))];
        (d.AsInteger(QStringLiteral("FL_TIPO_CC")) == 0 ? c.departamentos : c.produtos)
            << Centro{d.AsCurrency(QStringLiteral("PARTE")), d.AsString(QStringLiteral("ST_DESCRICAO_CC")),
                      d.AsInteger(QStringLiteral("NO_FILTRO")) == 1};
    }
    return centros;
}

Origem origemDaLinha(TKxBDados &d, const QString &tipo)
{
    Origem o;
    o.id = d.AsString(QStringLiteral("ID"));
    o.tipo = tipo;
    o.conta = d.AsString(QStringLiteral("CONTA"));
    o.descricao = d.AsString(QStringLiteral("DESCRICAO"));
    o.natureza = d.AsString(QStringLiteral("NATUREZA"));
    o.ordenacao = d.AsString(QStringLiteral("ST_ORDENACAO_CONT"));
    o.complemento = d.AsString(QStringLiteral("ST_COMPLEMENTO_MOV"));
    o.movimentacao = d.AsString(QStringLiteral("MOVIMENTACAO"));
    o.credito = d.AsString(QStringLiteral("CREDITO"));
    o.vencimento = d.AsString(QStringLiteral("VENCIMENTO"));
    return o;
}

// The part of one account share (or line) split over the departments, then
// each department's over the products/projects. Nothing without both kinds: such
// a movement never was part of the trial balance.
void repartirNosCentros(const Origem &origem, Currency parte, const Centros &centros, QList<Linha> &linhas)
{
    if (centros.departamentos.isEmpty() || centros.produtos.isEmpty())
        return;
    const QList<Currency> porDepartamento = Repartir::percentuais(parte, partes(centros.departamentos));
    for (qsizetype i = 0; i < centros.departamentos.size(); ++i) {
        const Centro &dep = centros.departamentos.at(i);
        const QList<Currency> porProduto = Repartir::percentuais(porDepartamento.at(i), partes(centros.produtos));
        for (qsizetype j = 0; j < centros.produtos.size(); ++j) {
            const Centro &prod = centros.produtos.at(j);
            if (dep.noFiltro && prod.noFiltro)
                linhas << Linha{origem, dep.descricao, prod.descricao, porProduto.at(j)};
        }
    }
}

// The rows of the query, consecutive rows of the same ID as one item: an entry
// with its account shares (valores the percentages) or a charge with its lines
// (valores the amounts, produtos their products).
struct Item
{
    Currency total;
    QList<Origem> origens;
    QList<Currency> valores;
    QStringList produtos;
};

QList<Item> lerItens(TKxBDados &d, const QString &sql, const QString &tipo, const QString &sinal)
{
    QList<Item> itens;
    QString atual;
    for (d.Open(sql); !d.Eof(); d.Next()) {
        const QString id = d.AsString(QStringLiteral("ID"));
        if (itens.isEmpty() || id != atual)
            itens << Item();
        atual = id;
        Item &item = itens.last();
        Origem o = origemDaLinha(d, tipo);
        const Currency total = d.AsCurrency(QStringLiteral("TOTAL"));
        if (tipo == QLatin1String("1")) {
            item.total = total;
            o.valorItem = d.AsString(QStringLiteral("TOTAL"));
            item.valores << d.AsCurrency(QStringLiteral("PARTE"));
        } else {
            // the sign asked picks lines, but every line of the charge takes part in its cents
            o.incluida = sinal == QLatin1String("1") ? total > Currency()
                         : sinal == QLatin1String("2") ? total < Currency()
                                                       : true;
            item.valores << total;
            item.produtos << d.AsString(QStringLiteral("PRODUTO_ID"));
        }
        item.origens << o;
    }
    return itens;
}

// The rows as the statement grouped them: one per account, history, department,
// product/project, complement and dates (and entry value, and with the detail
// of one account per item instead of cost centres), in the chart's order, or by
// nature for the detail.
void publicar(TcustomDados &destino, const QList<Linha> &linhas, bool detalhe, const QString &individual)
{
    QList<Linha> grupos;
    QHash<QString, qsizetype> indice;
    for (const Linha &l : linhas) {
        const Origem &o = l.origem;
        if (o.conta.isEmpty() || (detalhe && o.conta.trimmed() != individual))
            continue;
        const QStringList partes{detalhe ? o.tipo + QLatin1Char(':') + o.id : QString(),
                                 o.conta, o.descricao, o.natureza, o.ordenacao, o.movimentacao,
                                 detalhe ? QString() : l.departamento, detalhe ? QString() : l.produto,
                                 o.complemento, o.credito, o.vencimento, o.tipo + QLatin1Char(':') + o.valorItem};
        const QString chave = partes.join(QChar(0x1f));
        const auto it = indice.constFind(chave);
        if (it != indice.constEnd()) {
            grupos[*it].valor += l.valor;
            continue;
        }
        indice.insert(chave, grupos.size());
        grupos << l;
    }
    std::stable_sort(grupos.begin(), grupos.end(), [detalhe](const Linha &a, const Linha &b) {
        return detalhe ? a.origem.natureza.toInt() < b.origem.natureza.toInt()
                       : a.origem.ordenacao < b.origem.ordenacao;
    });

    destino.OpenSql(QStringLiteral("SELECT ")
                    + (detalhe ? QStringLiteral("CAST(0 AS INTEGER) AS ID_CONTABANCO_MOV, CAST(0 AS INTEGER) AS TIPO, ")
                               : QString())
                    + QStringLiteral("CAST('' AS VARCHAR(15)) AS CONTA, CAST('' AS VARCHAR(200)) AS DESCRICAO, "
                                     "CAST(0 AS INTEGER) AS NATUREZA, CAST(0 AS NUMERIC(18,2)) AS VALOR, "
                                     "CAST('' AS VARCHAR(100)) AS ST_ORDENACAO_CONT, "
                                     "CAST('' AS VARCHAR(200)) AS ST_COMPLEMENTO_MOV, ")
                    + (detalhe ? QString()
                               : QStringLiteral("CAST('' AS VARCHAR(200)) AS DEP, CAST('' AS VARCHAR(200)) AS PRODUTO, "))
                    + QStringLiteral("CAST('' AS VARCHAR(200)) AS MOVIMENTACAO, CAST(NULL AS TIMESTAMP) AS CREDITO, "
                                     "CAST(NULL AS TIMESTAMP) AS VENCIMENTO")
                    + Crlf + QStringLiteral("FROM RDB$DATABASE WHERE 1<>1"));
    for (const Linha &g : grupos) {
        const Origem &o = g.origem;
        destino.AppendRow();
        if (detalhe) {
            destino.SetValue(QStringLiteral("ID_CONTABANCO_MOV"), o.id);
            destino.SetValue(QStringLiteral("TIPO"), o.tipo);
        }
        destino.SetValue(QStringLiteral("CONTA"), o.conta);
        destino.SetValue(QStringLiteral("DESCRICAO"), o.descricao);
        destino.SetValue(QStringLiteral("NATUREZA"), o.natureza);
        destino.SetValue(QStringLiteral("VALOR"), textoDecimal(g.valor));
        destino.SetValue(QStringLiteral("ST_ORDENACAO_CONT"), o.ordenacao);
        destino.SetValue(QStringLiteral("ST_COMPLEMENTO_MOV"), o.complemento);
        if (!detalhe) {
            destino.SetValue(QStringLiteral("DEP"), g.departamento);
            destino.SetValue(QStringLiteral("PRODUTO"), g.produto);
        }
        destino.SetValue(QStringLiteral("MOVIMENTACAO"), o.movimentacao);
        destino.SetValue(QStringLiteral("CREDITO"), o.credito);
        destino.SetValue(QStringLiteral("VENCIMENTO"), o.vencimento);
    }
    destino.First();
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
        const QString filtro = colunaFiltro(param(params, "ST_DEPARTAMENTO").trimmed(), param(params, "ST_PRODUTO").trimmed());
        const QString apropriacao = param(params, "IS_APROPRIACAO").trimmed();
        const QString item = apropriacao == QLatin1String("1") || apropriacao == QLatin1String("2")
                                 ? OperacaoDominio::chaveInteira(param(params, "ID_MOV"))
                                 : QString();

        const QString colunasConta =
            QStringLiteral("CONTAS.ST_CONTAS_CONT AS CONTA, CONTAS.ST_DESCRICAO_CONT AS DESCRICAO, "
                           "CONTAS.FL_NATUREZA_CONT AS NATUREZA, CONTAS.ST_ORDENACAO_CONT, ");

        // Settled entries of open accounts, settled in the period.
        QString lancamentos =
            QStringLiteral("FROM CONTABANCO_MOV") + Crlf
            + QStringLiteral("INNER JOIN CONTA_BANCO ON CONTA_BANCO.ID_CONTA_CB = CONTABANCO_MOV.ID_CONTA_CB") + Crlf;
        QString condicoesLancamentos = QStringLiteral("WHERE ") + liquidadoDesdeAbertura()
                                       + QStringLiteral(" AND DT_SALDOFINAL_CB IS NULL") + Crlf
                                       + QStringLiteral("AND FL_STATUS_MOV = 1 ") + Crlf
                                       + QStringLiteral("AND DT_LIQUIDACAO_MOV between ") + periodo + Crlf
                                       + daConta(QStringLiteral("CONTABANCO_MOV.ID_CONTA_CB"), conta);
        if (tipo == QLatin1String("1"))
            condicoesLancamentos += QStringLiteral("AND VL_VALOR_MOV > 0") + Crlf;
        else if (tipo == QLatin1String("2"))
            condicoesLancamentos += QStringLiteral("AND VL_VALOR_MOV < 0") + Crlf;
        if (apropriacao == QLatin1String("1"))
            condicoesLancamentos += QStringLiteral("AND CONTABANCO_MOV.ID_CONTABANCO_MOV=") + item + Crlf;
        else if (apropriacao == QLatin1String("2"))
            condicoesLancamentos += QStringLiteral("AND CONTABANCO_MOV.ID_CONTABANCO_MOV=-1") + Crlf;

        // Settled charges of open accounts, received in the period.
        const QString cobrancas =
            QStringLiteral("FROM RECEBIMENTO") + Crlf
            + QStringLiteral("INNER JOIN CONTA_BANCO ON CONTA_BANCO.ID_CONTA_CB = RECEBIMENTO.ID_CONTA_CB") + Crlf
            + QStringLiteral("INNER JOIN COMPO_RECEBIMENTO ON COMPO_RECEBIMENTO.ID_BOLETO_COMP = "
                             "RECEBIMENTO.ID_RECEBIMENTO_RECB")
            + Crlf;
        QString condicoesCobrancas = QStringLiteral("WHERE FL_STATUS_RECB = 1 ") + Crlf
                                     + QStringLiteral("AND DT_SALDOINICIAL_CB <= DT_RECEBIMENTO_RECB") + Crlf
                                     + QStringLiteral("AND DT_SALDOFINAL_CB IS NULL ") + Crlf
                                     + QStringLiteral("AND DT_RECEBIMENTO_RECB between ") + periodo + Crlf
                                     + daConta(QStringLiteral("RECEBIMENTO.ID_CONTA_CB"), conta);
        if (apropriacao == QLatin1String("1"))
            condicoesCobrancas += QStringLiteral("AND RECEBIMENTO.ID_RECEBIMENTO_RECB=-1") + Crlf;
        else if (apropriacao == QLatin1String("2"))
            condicoesCobrancas += QStringLiteral("AND RECEBIMENTO.ID_RECEBIMENTO_RECB=") + item + Crlf;

        const QString colunasCentro = QStringLiteral("C.NM_PARTICIPACAO_MOVC AS PARTE, D.FL_TIPO_CC, D.ST_DESCRICAO_CC, ")
                                      + filtro + Crlf;
        const QString doCentro = QStringLiteral("INNER JOIN CENTRO_CUSTO D ON D.ID_CENTRO_CUSTO_CC = C.%1 AND "
                                                "D.FL_TIPO_CC IN (0, 1)")
                                 + Crlf;

        QList<Linha> linhas;
        // The four reads in one snapshot: an entry settled, reversed or apportioned
        // anew meanwhile is split as it was in all of them, or not at all.
        TransacaoDados leitura(conexao());
        TKxBDados d(conexao());
        const Centros nenhum;

        // Entries: one row per account share. Each entry over its accounts, each
        // account's part over the entry's cost centres.
        const QHash<QString, Centros> centrosLancamentos = lerCentros(
            d, QStringLiteral("SELECT C.ID_CONTABANCO_MOV AS ID, ") + colunasCentro + QStringLiteral("FROM CONTABANCO_MOV_CC C")
                   + Crlf + doCentro.arg(QStringLiteral("ID_CENTROCUSTO_CC"))
                   + QStringLiteral("WHERE C.ID_CONTABANCO_MOV IN (SELECT CONTABANCO_MOV.ID_CONTABANCO_MOV ") + lancamentos
                   + condicoesLancamentos + QStringLiteral(")") + Crlf
                   + QStringLiteral("ORDER BY C.ID_CONTABANCO_MOV, C.ID_CENTROCUSTO_CC, C.NM_PARTICIPACAO_MOVC"));
        const QList<Item> lidos = lerItens(
            d,
            QStringLiteral("SELECT CONTABANCO_MOV.ID_CONTABANCO_MOV AS ID, VL_VALOR_MOV AS TOTAL, ")
                + QStringLiteral("CONTABANCO_MOV_APROPRIACAO.NM_PARTICIPACAO_MOVA AS PARTE, ") + colunasConta + Crlf
                + QStringLiteral("CONTABANCO_MOV_APROPRIACAO.ST_COMPLEMENTO_MOV, CONTABANCO_MOV.ST_HISTORICO_MOV AS "
                                 "MOVIMENTACAO, CONTABANCO_MOV.DT_LIQUIDACAO_MOV AS CREDITO, "
                                 "CONTABANCO_MOV.DT_VENCIMENTO_MOV AS VENCIMENTO")
                + Crlf + lancamentos
                + QStringLiteral("INNER JOIN CONTABANCO_MOV_APROPRIACAO ON "
                                 "CONTABANCO_MOV_APROPRIACAO.ID_CONTABANCO_MOV = CONTABANCO_MOV.ID_CONTABANCO_MOV")
                + Crlf
                + QStringLiteral("LEFT JOIN CONTAS ON CONTAS.ST_CONTAS_CONT = CONTABANCO_MOV_APROPRIACAO.ST_CONTAS_CONT "
                                 "AND CONTAS.ID_PLANOCONTA_PLC = CONTABANCO_MOV_APROPRIACAO.ID_PLANOCONTA_PLC")
                + Crlf + condicoesLancamentos
                + QStringLiteral("ORDER BY CONTABANCO_MOV.ID_CONTABANCO_MOV, CONTABANCO_MOV_APROPRIACAO.ID_CONTABANCO_MOVA"),
            QStringLiteral("1"), tipo);
        for (const Item &lancamento : lidos) {
            const QList<Currency> porConta = Repartir::percentuais(lancamento.total, lancamento.valores);
            for (qsizetype i = 0; i < lancamento.origens.size(); ++i) {
                const Origem &o = lancamento.origens.at(i);
                repartirNosCentros(o, porConta.at(i), centrosLancamentos.value(o.id, nenhum), linhas);
            }
        }

        // Charges: one row per line. Each line to the cent within its charge, then
        // over its product's cost centres.
        const QHash<QString, Centros> centrosProdutos = lerCentros(
            d, QStringLiteral("SELECT C.ID_PRODUTO_PRD AS ID, ") + colunasCentro + QStringLiteral("FROM PRODUTO_CC C") + Crlf
                   + doCentro.arg(QStringLiteral("ID_CENTRO_CUSTO_CC"))
                   + QStringLiteral("WHERE C.ID_PRODUTO_PRD IN (SELECT COMPO_RECEBIMENTO.ID_PRODUTO_PRD ") + cobrancas
                   + condicoesCobrancas + QStringLiteral(")") + Crlf
                   + QStringLiteral("ORDER BY C.ID_PRODUTO_PRD, C.ID_PRODUTO_PROC"));
        const QList<Item> recebidas = lerItens(
            d,
            QStringLiteral("SELECT RECEBIMENTO.ID_RECEBIMENTO_RECB AS ID, COMPO_RECEBIMENTO.ST_VALOR_COMP AS TOTAL, "
                           "COMPO_RECEBIMENTO.ID_PRODUTO_PRD AS PRODUTO_ID, ")
                + colunasConta + Crlf
                + QStringLiteral("CAST('' AS VARCHAR(200)) AS ST_COMPLEMENTO_MOV, COMPO_RECEBIMENTO.ST_COMPLEMENTO_COMP "
                                 "AS MOVIMENTACAO, RECEBIMENTO.DT_RECEBIMENTO_RECB AS CREDITO, "
                                 "RECEBIMENTO.DT_VENCIMENTO_RECB AS VENCIMENTO")
                + Crlf + cobrancas
                + QStringLiteral("LEFT JOIN PRODUTOS ON PRODUTOS.ID_PRODUTO_PRD = COMPO_RECEBIMENTO.ID_PRODUTO_PRD") + Crlf
                + QStringLiteral("LEFT JOIN CONTAS ON CONTAS.ST_CONTAS_CONT = PRODUTOS.ST_CONTAS_CONT AND "
                                 "CONTAS.ID_PLANOCONTA_PLC = PRODUTOS.id_planoconta_plc")
                + Crlf + condicoesCobrancas
                + QStringLiteral("ORDER BY RECEBIMENTO.ID_RECEBIMENTO_RECB, COMPO_RECEBIMENTO.ID_COMPOSICAO_COMP"),
            QStringLiteral("2"), tipo);
        for (const Item &cobranca : recebidas) {
            const QList<Currency> porLinha = Repartir::aoCentavo(cobranca.valores);
            for (qsizetype i = 0; i < cobranca.origens.size(); ++i)
                if (cobranca.origens.at(i).incluida)
                    repartirNosCentros(cobranca.origens.at(i), porLinha.at(i),
                                       centrosProdutos.value(cobranca.produtos.at(i), nenhum), linhas);
        }
        d.CloseQuery();
        leitura.commit();

        publicar(*this, linhas, detalhe, individual);
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Impossível carregar o balancete."));
    }
    return TKxParams::ReturnResult(-1);
}
