// Repair and migration tools: composition totals, settlement dates, the products'
// cost-centre shares, and the migration of the reserved products to the treasury.
//
// Every repair writes in one transaction: a failure leaves the database as it
// was, and a second run finds nothing left to repair, so no charge ever gets a
// second balancing line and no product a second share.

#include "CobrancaClass.h"

#include "CentroCustoClass.h"
#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"

#include <array>

using OperacaoDominio::auditar;
using OperacaoDominio::param;

namespace {

const QString Crlf = QStringLiteral("\r\n");

const QString ProdutoSemComposicao = QStringLiteral("999999998");
const QString ProdutoAcordo = QStringLiteral("999999999");

QString erroTotais() { return QStringLiteral("Erro ao tentar corrigir os lançantos de desconto e acréscimo."); }

// The reserved products, as a new company's database has them.
struct ProdutoEspecial
{
    int id;
    const char *descricao;
    const char *parametroConta;
};

const ProdutoEspecial ProdutosEspeciais[] = {
    {999999988, "Pagamento a menor", "CONTA_PAGAMENTO_MENOR"},
    {999999989, "Pagamento a maior", "CONTA_PAGAMENTO_MAIOR"},
    {999999990, "Consumo de pagamento a menor", "CONTA_CONSUMO_PAGAMENTO_MENOR"},
    {999999991, "Consumo de pagamento a maior", "CONTA_CONSUMO_PAGAMENTO_MAIOR"},
    {999999992, "Outros custos", "CONTA_OUTROS_CUSTOS"},
    {999999993, "Desconto", "CONTA_DESCONTO"},
    {999999994, "Honorários", "CONTA_HONORARIO"},
    {999999995, "Atualização monetária", "CONTA_ATUALIZACAO"},
    {999999996, "Multa", "CONTA_MULTA"},
    {999999997, "Juros", "CONTA_JUROS"},
    {999999998, "Boleto sem composição", "CONTA_SEM_COMPOSICAO"},
    {999999999, "Acordo", "CONTA_ACORDO"},
};

const ProdutoEspecial *produtoEspecial(int id)
{
    for (const ProdutoEspecial &p : ProdutosEspeciais)
        if (p.id == id)
            return &p;
    return nullptr;
}

// The pieces of a result list that a migration step answered; empty on success.
struct Falha
{
    QString id;
    QString mensagem;
};

Falha falhaDe(const QStringList &resultado)
{
    const QString id = Principal::valorDaLista(QStringLiteral("id_erro"), resultado);
    if (id.isEmpty())
        return {};
    return {id, Principal::valorDaLista(QStringLiteral("msg_erro"), resultado)};
}

// A centre's key as the statements carry it.
QString centroSql(const TKxParams &params, const char *nome)
{
    return OperacaoDominio::chave(param(params, nome));
}

// Inserts the reserved products a database lost; they are the products of the
// lines the repairs write.
void garantirProdutosEspeciais(TKxBDados &dados)
{
    dados.OpenSql(QStringLiteral("SELECT ID_PRODUTO_PRD FROM PRODUTOS WHERE ID_PRODUTO_PRD BETWEEN 999999988 AND 999999999"));
    QStringList existentes;
    for (; !dados.Eof(); dados.Next())
        existentes << dados.AsStringAt(0);
    dados.CloseQuery();
    for (const ProdutoEspecial &p : ProdutosEspeciais) {
        if (existentes.contains(QString::number(p.id)))
            continue;
        dados.BeginFields();
        dados.AddField(QStringLiteral("ID_PRODUTO_PRD"), QString::number(p.id));
        dados.AddField(QStringLiteral("FL_SERVICO_PRD"), QStringLiteral("2"));
        dados.AddTextField(QStringLiteral("ST_DESCRICAO_PRD"), QString::fromUtf8(p.descricao));
        dados.AddField(QStringLiteral("VL_UNITARIO_PRD"), QStringLiteral("0"));
        dados.AddField(QStringLiteral("FL_DESATIVADO_PRD"), QStringLiteral("0"));
        dados.InsertFields(QStringLiteral("PRODUTOS"));
    }
}

// Leaves each reserved product with exactly one share of 100 on the centre.
void apropriarProdutosEspeciais(TCobranca &cobranca, const QString &centro)
{
    cobranca.OpenSql(QStringLiteral("SELECT P2.ID_PRODUTO_PRD ,COUNT(C.ID_PRODUTO_PRD)") + Crlf
                     + QStringLiteral("FROM PRODUTOS P1") + Crlf
                     + QStringLiteral("     LEFT JOIN PRODUTO_CC C ON (P1.ID_PRODUTO_PRD = C.ID_PRODUTO_PRD  AND "
                                      "ID_CENTRO_CUSTO_CC = ")
                     + centro + QStringLiteral(")") + Crlf
                     + QStringLiteral("     LEFT JOIN PRODUTOS P2 ON (P1.ID_PRODUTO_PRD = P2.ID_PRODUTO_PRD)") + Crlf
                     + QStringLiteral("WHERE P2.ID_PRODUTO_PRD BETWEEN 999999988 AND 999999999") + Crlf
                     + QStringLiteral("AND P1.FL_SERVICO_PRD = 2") + Crlf + QStringLiteral("AND P2.FL_SERVICO_PRD = 2")
                     + Crlf + QStringLiteral("GROUP BY P2.ID_PRODUTO_PRD"));
    TKxBDados *gravar = cobranca.auxiliar();
    for (; !cobranca.Eof(); cobranca.Next()) {
        const int partes = cobranca.AsIntegerAt(1);
        if (partes == 1)
            continue;
        const QString produto = cobranca.AsStringAt(0);
        if (partes >= 2)
            gravar->ExecSql(QStringLiteral("DELETE FROM PRODUTO_CC") + Crlf + QStringLiteral("WHERE ID_PRODUTO_PRD = ")
                            + produto + Crlf + QStringLiteral("AND ID_CENTRO_CUSTO_CC =") + centro);
        gravar->BeginFields();
        gravar->AddField(QStringLiteral("ID_PRODUTO_PRD"), produto);
        gravar->AddField(QStringLiteral("ID_CENTRO_CUSTO_CC"), centro);
        gravar->AddField(QStringLiteral("NM_PARTICIPACAO_MOVC"), QStringLiteral("100"));
        gravar->InsertFields(QStringLiteral("PRODUTO_CC"));
    }
    cobranca.CloseQuery();
}

// Gives the reserved products without an account the account of their parameter.
bool contasProdutosEspeciais(TCobranca &cobranca, const TKxParams &params)
{
    cobranca.OpenSql(QStringLiteral("SELECT *") + Crlf + QStringLiteral("FROM PRODUTOS") + Crlf
                     + QStringLiteral("WHERE ID_PRODUTO_PRD BETWEEN 999999988 AND 999999999") + Crlf
                     + QStringLiteral("AND ST_CONTAS_CONT IS NULL"));
    QList<int> semConta;
    for (; !cobranca.Eof(); cobranca.Next())
        semConta << cobranca.AsInteger(QStringLiteral("ID_PRODUTO_PRD"));
    cobranca.CloseQuery();
    bool ok = true;
    for (int id : semConta) {
        const ProdutoEspecial *produto = produtoEspecial(id);
        TKxParams conta = cobranca.alterarContaProdutoGp(params.user());
        conta.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), param(params, "ID_PLANOCONTA_PLC"));
        conta.SetParam(QStringLiteral("ST_CONTAS_CONT"), param(params, produto->parametroConta));
        conta.SetParam(QStringLiteral("ID_PRODUTO_PRD"), QString::number(id));
        if (!falhaDe(cobranca.alterarContaProduto(conta)).id.isEmpty())
            ok = false;
    }
    return ok;
}

// The composition lines without product of the charges that agreements created.
void corrigirLinhasAcordo(TCobranca &cobranca)
{
    cobranca.OpenSql(QStringLiteral("SELECT ID_COMPOSICAO_COMP, ID_PRODUTO_PRD") + Crlf + QStringLiteral("FROM ACORDO_ITEM")
                     + Crlf
                     + QStringLiteral("     LEFT JOIN COMPO_RECEBIMENTO ON ACORDO_ITEM.ID_RECEBIMENTO_RECB = "
                                      "COMPO_RECEBIMENTO.ID_BOLETO_COMP")
                     + Crlf + QStringLiteral("WHERE FL_TIPO_ACOI <> 10") + Crlf
                     + QStringLiteral("AND ID_PRODUTO_PRD IS NULL"));
    for (; !cobranca.Eof(); cobranca.Next()) {
        // An agreement's charge without lines comes out of the join with no line
        // at all: nothing to give a product.
        const QString linha = cobranca.AsString(QStringLiteral("ID_COMPOSICAO_COMP"));
        if (linha.isEmpty())
            continue;
        cobranca.auxiliar()->ExecSql(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_PRODUTO_PRD=") + ProdutoAcordo
                                     + QStringLiteral(" WHERE ID_COMPOSICAO_COMP=") + linha);
    }
    cobranca.CloseQuery();
}

// Creates the foreign key unless a key of that name already links the tables.
// Answers the failure's message, written as an audit line too; empty on success.
// The message of a metadata change that failed ("a coluna", "a FOREIGN KEY"),
// written as an audit line too.
QString falhaAoCriar(const TKxParams &params, const QString &objeto, const QString &nome, const QString &tabela)
{
    const QString mensagem = QStringLiteral("Erro ao criar ") + objeto + QStringLiteral(" \"") + nome
                             + QStringLiteral("\" na tabela \"") + tabela + QStringLiteral("\".");
    auditar(params, mensagem);
    return mensagem;
}

// Rows whose columns, all filled, name no row of the referenced table.
bool temLinhasSemReferencia(TcustomDados &dados, const QString &tabela, const QString &referenciada,
                            const QStringList &colunas, const QStringList &referencias)
{
    QStringList preenchidas, iguais;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        preenchidas << QStringLiteral("F.") + colunas.at(i) + QStringLiteral(" IS NOT NULL");
        iguais << QStringLiteral("R.") + referencias.value(i) + QStringLiteral(" = F.") + colunas.at(i);
    }
    dados.OpenSql(QStringLiteral("SELECT FIRST 1 1 FROM ") + tabela + QStringLiteral(" F WHERE ")
                  + preenchidas.join(QStringLiteral(" AND ")) + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ")
                  + referenciada + QStringLiteral(" R WHERE ") + iguais.join(QStringLiteral(" AND "))
                  + QStringLiteral(")"));
    const bool tem = !dados.Eof();
    dados.CloseQuery();
    return tem;
}

// The key's columns are named alike on both sides, except the charge of a line.
QString criarChaveEstrangeira(TKxBDados &dados, const TKxParams &params, const QString &tabela,
                              const QString &referenciada, const QString &colunas, const QString &nome,
                              const QString &colunasReferenciadas)
{
    const QString alvo = colunasReferenciadas.isEmpty() ? colunas : colunasReferenciadas;
    try {
        dados.OpenSql(QStringLiteral("select A.RDB$CONSTRAINT_NAME as nome") + Crlf
                      + QStringLiteral("from  RDB$RELATION_CONSTRAINTS A,RDB$REF_CONSTRAINTS B,") + Crlf
                      + QStringLiteral("RDB$RELATION_CONSTRAINTS C") + Crlf
                      + QStringLiteral("where (A.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY') and") + Crlf
                      + QStringLiteral("(A.RDB$CONSTRAINT_NAME = B.RDB$CONSTRAINT_NAME) and") + Crlf
                      + QStringLiteral("(B.RDB$CONST_NAME_UQ=C.RDB$CONSTRAINT_NAME) and") + Crlf
                      + QStringLiteral("(C.RDB$RELATION_NAME= ") + SqlTexto::literal(referenciada) + QStringLiteral(")")
                      + Crlf + QStringLiteral("and (A.RDB$RELATION_NAME = ") + SqlTexto::literal(tabela)
                      + QStringLiteral(")") + Crlf + QStringLiteral("AND A.RDB$CONSTRAINT_NAME = ")
                      + SqlTexto::literal(nome));
        const bool existe = !dados.Eof();
        dados.CloseQuery();
        if (existe)
            return QString();
        // Rows the key would refuse make the engine refuse it only at the commit,
        // which leaves the refused change pending on the connection: they are
        // looked for first.
        if (temLinhasSemReferencia(dados, tabela, referenciada, colunas.split(QLatin1Char(',')),
                                   alvo.split(QLatin1Char(','))))
            throw ErroDados(QStringLiteral("Linhas sem referência em ") + tabela);
        dados.ExecSql(QStringLiteral("ALTER TABLE ") + tabela + Crlf + QStringLiteral("ADD CONSTRAINT ") + nome + Crlf
                      + QStringLiteral("FOREIGN KEY (") + colunas + QStringLiteral(")") + Crlf
                      + QStringLiteral("REFERENCES ") + referenciada + QStringLiteral("(") + alvo
                      + QStringLiteral(")"));
    } catch (const KxError &) {
        return falhaAoCriar(params, QStringLiteral("a FOREIGN KEY"), nome, tabela);
    }
    return QString();
}

} // namespace

// Composition totals ------------------------------------------------------------

TKxParams TCobranca::corrigirTotaisComposicaoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("DATA_INICIO;DATA_FIM"), usuario);
}

QStringList TCobranca::corrigirTotaisComposicao(const TKxParams &params)
{
    // The lines are summed at the scale they are stored with: a total with four
    // decimals compared with a sum cut to two would never match, and every run
    // would add one more line of the same difference.
    const QString soma =
        QStringLiteral("sum(CAST(udf_nvl(COMPO_RECEBIMENTO.ST_VALOR_COMP) AS NUMERIC(18,4)))");
    try {
        QString sql = QStringLiteral("SELECT ") + soma
                      + QStringLiteral(" AS ST_VALOR_COMP, recebimento.vl_total_recb, recebimento.vl_emitido_recb,  "
                                       "recebimento.id_recebimento_recb,")
                      + Crlf
                      + QStringLiteral("id_sacado_sac,  recebimento.ST_BANCO_CB as ST_BANCO_CB, "
                                       "recebimento.ST_AGENCIABANCO_CB as ST_AGENCIABANCO_CB , ID_EMPRESA_EMP, "
                                       "recebimento.ID_CONTA_CB, recebimento.ST_CONTA_CB")
                      + Crlf + QStringLiteral("FROM recebimento") + Crlf
                      + QStringLiteral(" left join COMPO_RECEBIMENTO on (COMPO_RECEBIMENTO.ID_BOLETO_COMP = "
                                       "recebimento.ID_RECEBIMENTO_RECB) ")
                      + Crlf;
        const QString inicio = param(params, "DATA_INICIO").trimmed();
        const QString fim = param(params, "DATA_FIM").trimmed();
        if (!inicio.isEmpty() && !fim.isEmpty()) {
            const QString periodo = SqlTexto::literal(OperacaoDominio::dataSql(inicio)) + QStringLiteral(" and ")
                                    + SqlTexto::literal(OperacaoDominio::dataSql(fim));
            sql += QStringLiteral("Where (") + Crlf
                   + QStringLiteral("        (RECEBIMENTO.dt_recebimento_recb between ") + periodo
                   + QStringLiteral(" AND FL_STATUS_RECB = 1)") + Crlf + QStringLiteral("      or (") + Crlf
                   + QStringLiteral("        RECEBIMENTO.dt_vencimento_recb between ") + periodo
                   + QStringLiteral(" AND FL_STATUS_RECB = 0)") + Crlf + QStringLiteral("    )") + Crlf;
        }
        sql += QStringLiteral("group by recebimento.id_recebimento_recb, recebimento.vl_total_recb, "
                              "recebimento.vl_emitido_recb, id_sacado_sac,  recebimento.ST_BANCO_CB, "
                              "recebimento.ST_AGENCIABANCO_CB, ID_EMPRESA_EMP, recebimento.ID_CONTA_CB, "
                              "recebimento.ST_CONTA_CB ")
               + Crlf + QStringLiteral("having ((") + soma + QStringLiteral(") <> recebimento.vl_total_recb) ")
               + Crlf + QStringLiteral("order by  recebimento.id_recebimento_recb");

        TransacaoDados transacao(conexao());
        OpenSql(sql);
        TKxBDados *gravar = auxiliar();
        for (; !Eof(); Next()) {
            const Currency linhas = AsCurrency(QStringLiteral("ST_VALOR_COMP"));
            const Currency total = AsCurrency(QStringLiteral("VL_TOTAL_RECB"));
            const Currency emitido = AsCurrency(QStringLiteral("VL_EMITIDO_RECB"));
            const Currency diferenca = total - linhas;
            // Without lines, or with the issued amount unchanged, the charge was
            // never itemised; otherwise the payment differed from what was issued.
            const bool semComposicao = linhas.isZero() || emitido == total;
            gravar->BeginFields();
            gravar->AddField(QStringLiteral("ID_PRODUTO_PRD"),
                             semComposicao                 ? ProdutoSemComposicao
                             : diferenca > Currency()      ? QStringLiteral("999999989")
                                                           : QStringLiteral("999999988"));
            gravar->AddField(QStringLiteral("ST_VALOR_COMP"), diferenca.toDecimalText(), true);
            gravar->AddField(QStringLiteral("ID_BOLETO_COMP"), AsString(QStringLiteral("ID_RECEBIMENTO_RECB")));
            gravar->AddField(QStringLiteral("ID_SACADO_COMP"), AsString(QStringLiteral("ID_SACADO_SAC")));
            gravar->AddField(QStringLiteral("ST_BANCO_CB"), AsString(QStringLiteral("ST_BANCO_CB")));
            gravar->AddField(QStringLiteral("ST_CONTA_CB"), AsString(QStringLiteral("ST_CONTA_CB")));
            gravar->AddField(QStringLiteral("ST_AGENCIABANCO_CB"), AsString(QStringLiteral("ST_AGENCIABANCO_CB")));
            gravar->AddField(QStringLiteral("ID_EMPRESA_COMP"), AsString(QStringLiteral("ID_EMPRESA_EMP")));
            gravar->AddField(QStringLiteral("ID_CONTA_CB"), AsString(QStringLiteral("ID_CONTA_CB")));
            if (!semComposicao)
                gravar->AddField(QStringLiteral("FL_ESPECIAL_COMP"), QStringLiteral("1"));
            gravar->InsertFields(QStringLiteral("COMPO_RECEBIMENTO"));
        }

        OpenSql(QStringLiteral("SELECT COMPO_RECEBIMENTO.*, PRODUTOS.*") + Crlf + QStringLiteral("FROM COMPO_RECEBIMENTO ")
                + Crlf
                + QStringLiteral("     LEFT JOIN PRODUTOS ON (COMPO_RECEBIMENTO.ID_PRODUTO_PRD = PRODUTOS.ID_PRODUTO_PRD)")
                + Crlf + QStringLiteral("WHERE PRODUTOS.ID_PRODUTO_PRD IS NULL "));
        for (; !Eof(); Next())
            gravar->ExecSql(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_PRODUTO_PRD=") + ProdutoSemComposicao
                            + QStringLiteral(" WHERE ID_COMPOSICAO_COMP=")
                            + AsString(QStringLiteral("ID_COMPOSICAO_COMP")));
        CloseQuery();
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(0, erroTotais());
    }
    return TKxParams::ReturnResult(-1);
}

// Settlement dates ----------------------------------------------------------------

TKxParams TCobranca::corrigirDatasLiquidacaoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("DATA_INICIO;DATA_FIM"), usuario);
}

QStringList TCobranca::corrigirDatasLiquidacao(const TKxParams &params)
{
    bool relatou = false;
    try {
        const QString periodo = SqlTexto::literal(OperacaoDominio::dataSql(param(params, "DATA_INICIO")))
                                + QStringLiteral(" AND ")
                                + SqlTexto::literal(OperacaoDominio::dataSql(param(params, "DATA_FIM")));
        // Charges (TIPO 0) generated in the period and treasury entries (TIPO 1)
        // booked in it; the two dates of a charge, the one date of an entry twice.
        const QString sql =
            QStringLiteral("SELECT ID_RECEBIMENTO_RECB AS COD, 0 AS TIPO, FL_STATUS_RECB AS STATUS,") + Crlf
            + QStringLiteral("       CAST(DT_RECEBIMENTO_RECB AS TIMESTAMP) AS DT_CREDITO,") + Crlf
            + QStringLiteral("       CAST(DT_LIQUIDACAO_RECB AS TIMESTAMP) AS DT_LIQUIDACAO") + Crlf
            + QStringLiteral("FROM RECEBIMENTO") + Crlf + QStringLiteral("WHERE DT_GERACAO_RECB BETWEEN ") + periodo
            + Crlf
            + QStringLiteral("AND ((FL_STATUS_RECB = 1 AND (DT_RECEBIMENTO_RECB IS NULL OR DT_LIQUIDACAO_RECB IS NULL))")
            + Crlf + QStringLiteral("  OR (FL_STATUS_RECB = 0 AND DT_VENCIMENTO_RECB IS NULL))") + Crlf
            + QStringLiteral("UNION ALL") + Crlf
            + QStringLiteral("SELECT ID_CONTABANCO_MOV, 1, FL_STATUS_MOV,") + Crlf
            + QStringLiteral("       CAST(DT_LIQUIDACAO_MOV AS TIMESTAMP), CAST(DT_LIQUIDACAO_MOV AS TIMESTAMP)") + Crlf
            + QStringLiteral("FROM CONTABANCO_MOV") + Crlf + QStringLiteral("WHERE DT_LANCAMENTO_MOV BETWEEN ")
            + periodo + Crlf
            + QStringLiteral("AND ((FL_STATUS_MOV = 1 AND DT_LIQUIDACAO_MOV IS NULL)") + Crlf
            + QStringLiteral("  OR (FL_STATUS_MOV = 0 AND DT_VENCIMENTO_MOV IS NULL))") + Crlf
            + QStringLiteral(" ORDER BY 3");

        TransacaoDados transacao(conexao());
        OpenSql(sql);
        TKxBDados *gravar = auxiliar();
        for (; !Eof(); Next()) {
            const QString cod = AsString(QStringLiteral("COD"));
            const bool cobranca = AsInteger(QStringLiteral("TIPO")) == 0;
            const int status = AsInteger(QStringLiteral("STATUS"));
            const bool credito = AsDateTime(QStringLiteral("DT_CREDITO")).isValid();
            const bool liquidacao = AsDateTime(QStringLiteral("DT_LIQUIDACAO")).isValid();
            QString texto;
            if (status == 1 && !(credito && liquidacao)) {
                texto = cobranca ? QStringLiteral("Teste: O boleto ") + cod
                                       + QStringLiteral(" está liquidado e não possui data de crédito.")
                                 : QStringLiteral("Teste: O lançamento ") + cod
                                       + QStringLiteral(" está liquidado e não possui data de crédito");
            } else if (status == 0 && (credito || liquidacao)) {
                // only while still open: one settled since keeps its dates
                if (cobranca) {
                    if (gravar->exe(QStringLiteral("UPDATE RECEBIMENTO SET DT_RECEBIMENTO_RECB = NULL, "
                                                   "DT_LIQUIDACAO_RECB = NULL WHERE FL_STATUS_RECB = 0 AND "
                                                   "ID_RECEBIMENTO_RECB=")
                                    + cod)
                        == 1)
                        texto = QStringLiteral("Teste: A data de crédito e liquidação do boleto ") + cod
                                + QStringLiteral(" foi limpa.");
                } else if (gravar->exe(QStringLiteral("UPDATE CONTABANCO_MOV SET DT_LIQUIDACAO_MOV = NULL "
                                                      "WHERE FL_STATUS_MOV = 0 AND ID_CONTABANCO_MOV=")
                                       + cod)
                           == 1) {
                    texto = QStringLiteral("Teste: A data de liquidação do lançamento ") + cod
                            + QStringLiteral(" foi limpa.");
                }
            }
            if (!texto.isEmpty()) {
                auditar(params, texto);
                relatou = true;
            }
        }
        CloseQuery();
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(0, QStringLiteral("Erro ao tentar corrigir data de liquidação das cobranças."));
    }
    return TKxParams::ReturnResult(
        -1, relatou ? QStringLiteral("Verifique as mensagens no visualizador de logs.") : QString());
}

// Cost-centre shares of the products ---------------------------------------------

TKxParams TCobranca::corrigirRateioProdutosGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QString(), usuario);
}

QStringList TCobranca::corrigirRateioProdutos(const TKxParams &)
{
    // Per product and tree (FL_TIPO_CC 0 departments, 1 projects) the sum of its
    // shares, none read as 0; the trees that do not come to 100.
    const QString sql =
        QStringLiteral("SELECT ID_PRODUTO_PRD, TIPO, PARTICIPACAO FROM (") + Crlf
        + QStringLiteral("  SELECT P.ID_PRODUTO_PRD, T.TIPO,") + Crlf
        + QStringLiteral("    (SELECT SUM(udf_nvl(C.NM_PARTICIPACAO_MOVC)) FROM PRODUTO_CC C") + Crlf
        + QStringLiteral("       JOIN CENTRO_CUSTO CC ON (CC.ID_CENTRO_CUSTO_CC = C.ID_CENTRO_CUSTO_CC)") + Crlf
        + QStringLiteral("     WHERE C.ID_PRODUTO_PRD = P.ID_PRODUTO_PRD AND CC.FL_TIPO_CC = T.TIPO) AS PARTICIPACAO")
        + Crlf + QStringLiteral("  FROM PRODUTOS P") + Crlf
        + QStringLiteral("    CROSS JOIN (SELECT 0 AS TIPO FROM RDB$DATABASE UNION ALL "
                         "SELECT 1 FROM RDB$DATABASE) T")
        + Crlf + QStringLiteral(") R") + Crlf
        + QStringLiteral("WHERE udf_abs(udf_nvl(R.PARTICIPACAO) - 100) NOT BETWEEN -0.009 AND 0.009") + Crlf
        + QStringLiteral("ORDER BY ID_PRODUTO_PRD, TIPO");
    struct Falta
    {
        QString produto;
        int tipo;
        Currency parte;
    };
    try {
        TransacaoDados transacao(conexao());
        OpenSql(sql);
        QList<Falta> faltas;
        for (; !Eof(); Next())
            faltas.append({AsString(QStringLiteral("ID_PRODUTO_PRD")), AsInteger(QStringLiteral("TIPO")),
                           Currency::fromUnits(100) - AsCurrency(QStringLiteral("PARTICIPACAO"))});
        CloseQuery();
        if (faltas.isEmpty())
            return TKxParams::ReturnResult(-1);

        std::array<QString, 2> padrao;
        TCentroCustoClass centros(conexao());
        centros.abrirCentrosCustoPadrao();
        for (; !centros.Eof(); centros.Next()) {
            const QString tipo = centros.AsString(QStringLiteral("FL_TIPO_CC"));
            if (tipo == QLatin1String("0") || tipo == QLatin1String("1"))
                padrao[tipo.toInt()] = centros.AsString(QStringLiteral("ID_CENTRO_CUSTO_CC"));
        }
        centros.CloseQuery();
        // A share without a centre would be found short again on every run.
        for (const Falta &f : faltas)
            if (padrao[f.tipo].isEmpty())
                return TKxParams::ErrorResult(
                    1, QStringLiteral("Defina o centro de custo padrão dos departamentos e o dos "
                                      "produtos/projetos antes de corrigir o rateio dos produtos."));

        TKxBDados *gravar = auxiliar();
        for (const Falta &f : faltas) {
            gravar->BeginFields();
            gravar->AddField(QStringLiteral("ID_PRODUTO_PRD"), f.produto);
            gravar->AddField(QStringLiteral("ID_CENTRO_CUSTO_CC"), padrao[f.tipo]);
            gravar->AddField(QStringLiteral("NM_PARTICIPACAO_MOVC"), KxUteis::CurrencyToDecimalText(f.parte), true);
            gravar->InsertFields(QStringLiteral("PRODUTO_CC"));
        }
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao tentar corrigir o rateio dos produtos."));
    }
    return TKxParams::ReturnResult(-1);
}

// Migration to the treasury -----------------------------------------------------------

TKxParams TCobranca::migrarProdutosEspeciaisGp(TDadosSeguranca *usuario)
{
    return TKxParams(
        this,
        QStringLiteral("ID_CENTRO_CUSTO_CC_PROJ*;ID_CENTRO_CUSTO_CC_DEP*;CONTA_SEM_COMPOSICAO*;CONTA_JUROS*;"
                       "CONTA_MULTA*;CONTA_ATUALIZACAO*;CONTA_HONORARIO*;CONTA_ACORDO*;CONTA_DESCONTO*;"
                       "CONTA_OUTROS_CUSTOS*;ID_PLANOCONTA_PLC*;CONTA_PAGAMENTO_MENOR*;CONTA_PAGAMENTO_MAIOR*;"
                       "CONTA_CONSUMO_PAGAMENTO_MENOR*;CONTA_CONSUMO_PAGAMENTO_MAIOR*"),
        usuario);
}

QStringList TCobranca::migrarProdutosEspeciais(const TKxParams &params)
{
    QList<Falha> falhas;
    auto anotar = [&falhas](const QString &id, const QString &mensagem) {
        if (!mensagem.isEmpty())
            falhas.append({id, mensagem});
    };
    auto anotarResultado = [&falhas](const QStringList &resultado) {
        const Falha falha = falhaDe(resultado);
        if (!falha.id.isEmpty())
            falhas.append(falha);
    };

    // Reserved products with one whole share on each default centre, and their accounts.
    bool apropriados = true;
    try {
        garantirProdutosEspeciais(*auxiliar());
        TransacaoDados transacao(conexao());
        apropriarProdutosEspeciais(*this, centroSql(params, "ID_CENTRO_CUSTO_CC_PROJ"));
        apropriarProdutosEspeciais(*this, centroSql(params, "ID_CENTRO_CUSTO_CC_DEP"));
        transacao.commit();
    } catch (const KxError &) {
        apropriados = false;
    }
    try {
        if (!contasProdutosEspeciais(*this, params))
            apropriados = false;
    } catch (const KxError &) {
        apropriados = false;
    }
    if (!apropriados)
        anotar(QStringLiteral("0"), QStringLiteral("Erro ao lançar apropriação nos produtos padrão."));

    try {
        TransacaoDados transacao(conexao());
        corrigirLinhasAcordo(*this);
        transacao.commit();
    } catch (const KxError &) {
        anotar(QStringLiteral("1"), QStringLiteral("Erro ao tentar corrigir acordos."));
    }

    anotarResultado(corrigirTotaisComposicao(corrigirTotaisComposicaoGp(params.user())));

    try {
        auxiliar()->ExecSql(QStringLiteral("UPDATE compo_recebimento SET id_produto_prd = ") + ProdutoSemComposicao
                            + QStringLiteral(" WHERE ((id_produto_prd=-1) or (id_produto_prd is null))"));
    } catch (const KxError &) {
        anotar(QStringLiteral("0"), erroTotais());
    }

    anotarResultado(corrigirRateioProdutos(corrigirRateioProdutosGp(params.user())));

    CloseQuery();

    struct Chave
    {
        const char *tabela, *referenciada, *colunas, *nome, *referenciadas;
    };
    static const Chave chaves[] = {
        {"COMPO_RECEBIMENTO", "PRODUTOS", "ID_PRODUTO_PRD", "FK_COMPORECEBIMENTO_PRODUTO", ""},
        {"COMPO_RECEBIMENTO", "RECEBIMENTO", "ID_BOLETO_COMP", "FK_COMPORECEBIMENTO_RECB", "ID_RECEBIMENTO_RECB"},
        {"PRODUTOS", "CONTAS", "ST_CONTAS_CONT,ID_PLANOCONTA_PLC", "FK_PRODUTOS_CONTAS", ""},
        {"IMPOSTO", "FAVORECIDO", "ID_FAVORECIDO_FAV", "FK_IMPOSTO_FAVORECIDO", ""},
        {"IMPOSTO", "CONTAS", "ST_CONTAS_CONT,ID_PLANOCONTA_PLC", "FK_IMPOSTO_CONTAS", ""},
        {"PRODUTO_CC", "PRODUTOS", "ID_PRODUTO_PRD", "PRODUTO_PRODUTOCC_FK", ""},
        {"PRODUTO_CC", "CENTRO_CUSTO", "ID_CENTRO_CUSTO_CC", "CENTROCUSTO_PRODUTO_CC_FK", ""},
    };
    int numero = 0;
    for (const Chave &c : chaves)
        anotar(QString::number(++numero),
               criarChaveEstrangeira(*auxiliar(), params, QLatin1String(c.tabela), QLatin1String(c.referenciada),
                                     QLatin1String(c.colunas), QLatin1String(c.nome), QLatin1String(c.referenciadas)));

    auditar(params, QStringLiteral("Migração executada"));
    Principal::gravarIniGlobal(QStringLiteral("Migracao"), QStringLiteral("status"), true, QStringLiteral("1"));

    // The caller shows msg_erro as a warning: every step that failed, first to last.
    if (falhas.isEmpty())
        return TKxParams::ReturnResult(-1);
    QStringList mensagens;
    for (const Falha &f : falhas)
        mensagens << f.mensagem;
    return TKxParams::ErrorResult(falhas.first().id.toInt(), mensagens.join(QLatin1Char('\n')));
}
