// Repairs that bring charges and products into the shape the treasury needs: the
// composition totals, the settlement dates and the products' cost-centre shares.

#include "CobrancaClass.h"

#include "CentroCustoClass.h"
#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"

namespace {

// Line break joined between the SQL fragments, so each composed statement reads line by line
// wherever it is shown.
const QString Crlf = QStringLiteral("\r\n");
// Returned with the success result only when corrigirDatasLiquidacao acted on at least one row,
// pointing the clerk at the audit lines it wrote.
const QString VerifiqueLog = QStringLiteral("Verifique as mensagens no visualizador de logs.");

using OperacaoDominio::auditar;
using OperacaoDominio::param;

// The period as two quoted SQL dates; empty when either date is missing.
bool periodo(const TKxParams &params, QString *inicio, QString *fim)
{
    const QString de = param(params, "DATA_INICIO").trimmed();
    const QString ate = param(params, "DATA_FIM").trimmed();
    // Both ends are trimmed first, so a blank parameter counts as missing; the callers then add no
    // date filter at all and scan every row.
    if (de.isEmpty() || ate.isEmpty())
        return false;
    *inicio = OperacaoDominio::dataSqlQuoted(de);
    *fim = OperacaoDominio::dataSqlQuoted(ate);
    // True only after both outputs are written; callers read inicio and fim only when this returns
    // true.
    return true;
}

} // namespace

TKxParams TCobranca::corrigirTotaisComposicaoGp(TDadosSeguranca *usuario)
{
    // Both period ends are optional: without both, corrigirTotaisComposicao groups every charge.
    return TKxParams(this, QStringLiteral("DATA_INICIO;DATA_FIM"), usuario);
}

QStringList TCobranca::corrigirTotaisComposicao(const TKxParams &params)
{
    try {
        QString inicio, fim;
        // The left join keeps charges that have no composition lines in the grouping, so they can
        // be picked and balanced too.
        QString sql =
            QStringLiteral("SELECT sum(CAST(udf_nvl(COMPO_RECEBIMENTO.ST_VALOR_COMP) AS NUMERIC(18,2))) AS ST_VALOR_COMP, "
                           "recebimento.vl_total_recb, recebimento.vl_emitido_recb,  recebimento.id_recebimento_recb,")
            + Crlf
            + QStringLiteral("id_sacado_sac,  recebimento.ST_BANCO_CB as ST_BANCO_CB, recebimento.ST_AGENCIABANCO_CB as "
                             "ST_AGENCIABANCO_CB , ID_EMPRESA_EMP, recebimento.ID_CONTA_CB, recebimento.ST_CONTA_CB")
            + Crlf + QStringLiteral("FROM recebimento") + Crlf
            + QStringLiteral(" left join COMPO_RECEBIMENTO on (COMPO_RECEBIMENTO.ID_BOLETO_COMP = "
                             "recebimento.ID_RECEBIMENTO_RECB) ")
            + Crlf;
        // With a period, settled charges (status 1) are picked by receipt date and open ones
        // (status 0) by due date; charges in any other status fall outside both branches.
        if (periodo(params, &inicio, &fim))
            sql += QStringLiteral("Where (") + Crlf + QStringLiteral("        (RECEBIMENTO.dt_recebimento_recb between ")
                   + inicio + QStringLiteral(" and ") + fim + QStringLiteral(" AND FL_STATUS_RECB = 1)") + Crlf
                   + QStringLiteral("      or (") + Crlf + QStringLiteral("        RECEBIMENTO.dt_vencimento_recb between ")
                   + inicio + QStringLiteral(" and ") + fim + QStringLiteral(" AND FL_STATUS_RECB = 0)") + Crlf
                   + QStringLiteral("    )") + Crlf;
        // Every selected charge column is grouped so it can be read beside the sum; HAVING keeps
        // only charges whose lines differ from VL_TOTAL_RECB. The line inserted below carries
        // exactly that gap, so a second run no longer picks the same charge.
        sql += QStringLiteral("group by recebimento.id_recebimento_recb, recebimento.vl_total_recb, "
                              "recebimento.vl_emitido_recb, id_sacado_sac,  recebimento.ST_BANCO_CB, "
                              "recebimento.ST_AGENCIABANCO_CB, ID_EMPRESA_EMP, recebimento.ID_CONTA_CB, "
                              "recebimento.ST_CONTA_CB ")
               + Crlf
               + QStringLiteral("having ((sum(CAST(udf_nvl(COMPO_RECEBIMENTO.ST_VALOR_COMP) AS NUMERIC(18,2)))) <> "
                                "recebimento.vl_total_recb) ")
               + Crlf + QStringLiteral("order by  recebimento.id_recebimento_recb");
        OpenSql(sql);
        for (; !Eof(); Next()) {
            const Currency soma = AsCurrency(QStringLiteral("ST_VALOR_COMP"));
            const Currency total = AsCurrency(QStringLiteral("VL_TOTAL_RECB"));
            const Currency emitido = AsCurrency(QStringLiteral("VL_EMITIDO_RECB"));
            // The amount the new line must carry: a total of 150,00 with lines summing 120,00
            // gives 30,00, while lines summing 170,00 give -20,00.
            const Currency diferenca = total - soma;
            // Kept when the lines sum to zero or when the charge's total still equals its issued
            // amount.
            QString produto = QStringLiteral("999999998");
            // Example: sum 120,00, total 150,00, issued 140,00 gives diferenca 30,00, which is
            // above zero, so product 999999989; with total 100,00 instead it is -20,00 and
            // 999999988.
            if (!soma.isZero() && emitido != total)
                produto = diferenca > Currency() ? QStringLiteral("999999989") : QStringLiteral("999999988");
            // Writes go through the auxiliary handle while this object keeps walking its own
            // result set with Next().
            TKxBDados *gravar = auxiliar();
            gravar->BeginFields();
            gravar->AddField(QStringLiteral("ID_PRODUTO_PRD"), produto);
            // Passed as an unquoted decimal, so the column receives the signed amount exactly.
            gravar->AddField(QStringLiteral("ST_VALOR_COMP"), KxUteis::CurrencyToDecimalText(diferenca), true);
            // The balancing line copies the charge's customer, bank, agency, account and company,
            // so it is filed like the charge's other lines.
            gravar->AddField(QStringLiteral("ID_BOLETO_COMP"), AsString(QStringLiteral("ID_RECEBIMENTO_RECB")));
            gravar->AddField(QStringLiteral("ID_SACADO_COMP"), AsString(QStringLiteral("ID_SACADO_SAC")));
            gravar->AddField(QStringLiteral("ST_BANCO_CB"), AsString(QStringLiteral("ST_BANCO_CB")));
            gravar->AddField(QStringLiteral("ST_CONTA_CB"), AsString(QStringLiteral("ST_CONTA_CB")));
            gravar->AddField(QStringLiteral("ST_AGENCIABANCO_CB"), AsString(QStringLiteral("ST_AGENCIABANCO_CB")));
            gravar->AddField(QStringLiteral("ID_EMPRESA_COMP"), AsString(QStringLiteral("ID_EMPRESA_EMP")));
            gravar->AddField(QStringLiteral("ID_CONTA_CB"), AsString(QStringLiteral("ID_CONTA_CB")));
            // Only lines under the two signed products are flagged special; a line under 999999998
            // goes in as an ordinary line.
            if (produto != QLatin1String("999999998"))
                gravar->AddField(QStringLiteral("FL_ESPECIAL_COMP"), QStringLiteral("1"));
            gravar->InsertFields(QStringLiteral("COMPO_RECEBIMENTO"));
        }

        // Second pass: the left join leaves the PRODUTOS columns NULL for composition lines whose
        // product id matches no product. This includes lines just inserted, if their product is
        // absent from PRODUTOS.
        OpenSql(QStringLiteral("SELECT COMPO_RECEBIMENTO.*, PRODUTOS.*") + Crlf + QStringLiteral("FROM COMPO_RECEBIMENTO ")
                + Crlf
                + QStringLiteral("     LEFT JOIN PRODUTOS ON (COMPO_RECEBIMENTO.ID_PRODUTO_PRD = PRODUTOS.ID_PRODUTO_PRD)")
                + Crlf + QStringLiteral("WHERE PRODUTOS.ID_PRODUTO_PRD IS NULL "));
        // Each such line is repointed one at a time by its own key, while the outer result set is
        // walked.
        for (; !Eof(); Next())
            auxiliar()->ExecSql(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_PRODUTO_PRD = 999999998 WHERE "
                                               "ID_COMPOSICAO_COMP=")
                                + OperacaoDominio::chaveInteira(AsString(QStringLiteral("ID_COMPOSICAO_COMP"))));
    } catch (const std::exception &) {
        // Any std::exception from either pass ends the run with code 0 and a fixed message; the
        // cause is not passed on.
        return TKxParams::ErrorResult(0, QStringLiteral("Erro ao tentar corrigir os lançantos de desconto e acréscimo."));
    }
    // -1 is the success code returned by every correction in this file.
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::corrigirDatasLiquidacaoGp(TDadosSeguranca *usuario)
{
    // The same optional period as the totals correction; without it, both tables are scanned in
    // full.
    return TKxParams(this, QStringLiteral("DATA_INICIO;DATA_FIM"), usuario);
}

// The rows chosen are those a step acts on: settled without a date (reported) and
// open with a date (cleared). Templates of recurring entries keep theirs: there a
// settlement date means the occurrences count as settled.
QStringList TCobranca::corrigirDatasLiquidacao(const TKxParams &params)
{
    // Set by every row handled, so the log hint is returned only when there is something to read.
    bool alguma = false;
    try {
        QString inicio, fim;
        const bool comPeriodo = periodo(params, &inicio, &fim);
        // Filters each half on its own date column: generation date for charges, entry date for
        // bank movements. Without a period it yields an empty string.
        const auto noPeriodo = [&](const char *coluna) {
            return comPeriodo ? QStringLiteral("AND ") + QLatin1String(coluna) + QStringLiteral(" BETWEEN ") + inicio
                                    + QStringLiteral(" AND ") + fim + Crlf
                              : QString();
        };
        // Both halves return the same six columns so UNION ALL can stack them. TIPO 0 marks a
        // charge and 1 a bank movement, whose single settlement date fills both DATA1 and DATA2.
        // ORDER BY 3 lists every row by DATA.
        OpenSql(QStringLiteral("SELECT ID_RECEBIMENTO_RECB AS COD, CAST(0 AS INTEGER) AS TIPO, CAST(DT_GERACAO_RECB AS "
                               "TIMESTAMP) AS DATA, CAST(FL_STATUS_RECB AS INTEGER) AS STATUS, CAST(DT_RECEBIMENTO_RECB "
                               "AS TIMESTAMP) AS DATA1, CAST(DT_LIQUIDACAO_RECB AS TIMESTAMP) AS DATA2")
                + Crlf + QStringLiteral("FROM RECEBIMENTO") + Crlf
                + QStringLiteral("WHERE ((FL_STATUS_RECB = 1 AND (DT_RECEBIMENTO_RECB IS NULL OR DT_LIQUIDACAO_RECB IS NULL))")
                + Crlf
                + QStringLiteral("   OR (FL_STATUS_RECB = 0 AND (DT_RECEBIMENTO_RECB IS NOT NULL OR DT_LIQUIDACAO_RECB IS "
                                 "NOT NULL)))")
                + Crlf + noPeriodo("DT_GERACAO_RECB") + QStringLiteral("UNION ALL") + Crlf
                + QStringLiteral("SELECT ID_CONTABANCO_MOV, CAST(1 AS INTEGER), CAST(DT_LANCAMENTO_MOV AS TIMESTAMP), "
                                 "CAST(FL_STATUS_MOV AS INTEGER), CAST(DT_LIQUIDACAO_MOV AS TIMESTAMP), CAST(DT_LIQUIDACAO_MOV AS TIMESTAMP)")
                + Crlf + QStringLiteral("FROM CONTABANCO_MOV") + Crlf
                + QStringLiteral("WHERE FL_PERIODICIDADE_MOV IS NULL") + Crlf
                + QStringLiteral("AND ((FL_STATUS_MOV = 1 AND DT_LIQUIDACAO_MOV IS NULL) OR (FL_STATUS_MOV = 0 AND "
                                 "DT_LIQUIDACAO_MOV IS NOT NULL))")
                + Crlf + noPeriodo("DT_LANCAMENTO_MOV") + QStringLiteral(" ORDER BY 3"));
        for (; !Eof(); Next()) {
            const QString cod = OperacaoDominio::chaveInteira(AsString(QStringLiteral("COD")));
            // TIPO and STATUS pick one of four branches: settled rows are only reported, open rows
            // have their dates cleared.
            const bool cobranca = AsInteger(QStringLiteral("TIPO")) == 0;
            const bool liquidado = AsInteger(QStringLiteral("STATUS")) == 1;
            // A settled charge is reported, not changed: the code has no date to put in its place.
            if (cobranca && liquidado) {
                auditar(params, QStringLiteral("Teste: O boleto ") + cod
                                    + QStringLiteral(" está liquidado e não possui data de crédito."));
            } else if (cobranca) {
                // Both dates are cleared together, since the select picks an open charge when
                // either one is set.
                auxiliar()->ExecSql(QStringLiteral("UPDATE RECEBIMENTO SET DT_RECEBIMENTO_RECB = NULL, "
                                                   "DT_LIQUIDACAO_RECB = NULL WHERE ID_RECEBIMENTO_RECB=")
                                    + cod);
                auditar(params, QStringLiteral("Teste: A data de crédito e liquidação do boleto ") + cod
                                    + QStringLiteral(" foi limpa."));
            } else if (liquidado) {
                auditar(params, QStringLiteral("Teste: O lançamento ") + cod
                                    + QStringLiteral(" está liquidado e não possui data de crédito"));
            } else {
                // Only open movements reach here, because the select takes movements only when
                // settled without a date or open with one.
                auxiliar()->ExecSql(QStringLiteral("UPDATE CONTABANCO_MOV SET DT_LIQUIDACAO_MOV = NULL WHERE "
                                                   "ID_CONTABANCO_MOV=")
                                    + cod);
                auditar(params, QStringLiteral("Teste: A data de liquidação do lançamento ") + cod
                                    + QStringLiteral(" foi limpa."));
            }
            alguma = true;
        }
    } catch (const std::exception &) {
        // Code 0 with a fixed message; the rows updated before the exception are not listed.
        return TKxParams::ErrorResult(0, QStringLiteral("Erro ao tentar corrigir data de liquidação das cobranças."));
    }
    // The result is always success; the message is added only when at least one row was reported
    // or cleared.
    return TKxParams::ReturnResult(-1, alguma ? VerifiqueLog : QString());
}

TKxParams TCobranca::corrigirRateioProdutosGp(TDadosSeguranca *usuario)
{
    // No parameters: the check covers every product.
    return TKxParams(this, QString(), usuario);
}

QStringList TCobranca::corrigirRateioProdutos(const TKxParams &params)
{
    // Built once, so the failed default-centre load and the catch return the same code-1 result.
    const QStringList falhou =
        TKxParams::ErrorResult(1, QStringLiteral("Erro ao tentar corrigir o rateio dos produtos."));
    try {
        // For one centre type, keeps products whose shares of that type, minus 100, fall outside
        // the 0.009 band tested through UDF_ABS. Example: shares 60 and 30 sum to 90, so the
        // product is returned with PARTICIPACAO 90.
        const auto somaPorTipo = [](int tipo) {
            return QStringLiteral("SELECT P.ID_PRODUTO_PRD, CAST(SUM(UDF_NVL(C.NM_PARTICIPACAO_MOVC)) AS NUMERIC(18,6)) "
                                  "AS PARTICIPACAO, CAST(%1 AS INTEGER) AS TIPO")
                       .arg(tipo)
                   + Crlf + QStringLiteral("FROM PRODUTOS P") + Crlf
                   + QStringLiteral("INNER JOIN PRODUTO_CC C ON C.ID_PRODUTO_PRD = P.ID_PRODUTO_PRD") + Crlf
                   + QStringLiteral("INNER JOIN CENTRO_CUSTO CC ON CC.ID_CENTRO_CUSTO_CC = C.ID_CENTRO_CUSTO_CC") + Crlf
                   + QStringLiteral("WHERE CC.FL_TIPO_CC = %1").arg(tipo) + Crlf
                   + QStringLiteral("GROUP BY P.ID_PRODUTO_PRD") + Crlf
                   + QStringLiteral("HAVING (UDF_ABS(SUM(UDF_NVL(C.NM_PARTICIPACAO_MOVC)) - 100) NOT BETWEEN -0.009 AND "
                                    "0.009)");
        };
        // Besides the two sum rows, TIPO 2 marks products without a share in a centre of known
        // type. A product with exactly one share row gets that centre's type and a NULL sum, and
        // TIPO 3 marks products whose account is missing from CONTAS. One product may appear in
        // several rows.
        OpenSql(somaPorTipo(0) + Crlf + QStringLiteral("UNION ALL") + Crlf + somaPorTipo(1) + Crlf
                + QStringLiteral("UNION ALL") + Crlf
                + QStringLiteral("SELECT P.ID_PRODUTO_PRD, CAST(NULL AS NUMERIC(18,6)), CAST(2 AS INTEGER)") + Crlf
                + QStringLiteral("FROM PRODUTOS P") + Crlf
                + QStringLiteral("LEFT JOIN PRODUTO_CC C ON C.ID_PRODUTO_PRD = P.ID_PRODUTO_PRD") + Crlf
                + QStringLiteral("LEFT JOIN CENTRO_CUSTO CC ON CC.ID_CENTRO_CUSTO_CC = C.ID_CENTRO_CUSTO_CC") + Crlf
                + QStringLiteral("WHERE CC.FL_TIPO_CC IS NULL") + Crlf + QStringLiteral("UNION ALL") + Crlf
                + QStringLiteral("SELECT P.ID_PRODUTO_PRD, CAST(NULL AS NUMERIC(18,6)), CAST(MAX(CC.FL_TIPO_CC) AS INTEGER)")
                + Crlf + QStringLiteral("FROM PRODUTOS P") + Crlf
                + QStringLiteral("INNER JOIN PRODUTO_CC C ON C.ID_PRODUTO_PRD = P.ID_PRODUTO_PRD") + Crlf
                + QStringLiteral("INNER JOIN CENTRO_CUSTO CC ON CC.ID_CENTRO_CUSTO_CC = C.ID_CENTRO_CUSTO_CC") + Crlf
                + QStringLiteral("GROUP BY P.ID_PRODUTO_PRD") + Crlf + QStringLiteral("HAVING COUNT(*) = 1") + Crlf
                + QStringLiteral("UNION ALL") + Crlf
                + QStringLiteral("SELECT P.ID_PRODUTO_PRD, CAST(NULL AS NUMERIC(18,6)), CAST(3 AS INTEGER)") + Crlf
                + QStringLiteral("FROM PRODUTOS P") + Crlf
                + QStringLiteral("LEFT JOIN CONTAS ON CONTAS.ST_CONTAS_CONT = P.ST_CONTAS_CONT AND "
                                 "CONTAS.ID_PLANOCONTA_PLC = P.ID_PLANOCONTA_PLC")
                + Crlf + QStringLiteral("WHERE CONTAS.ST_CONTAS_CONT IS NULL"));
        // Nothing to fix: returns before the default centres are loaded.
        if (Eof())
            return TKxParams::ReturnResult(-1);

        TCentroCustoClass centros(conexao());
        // Any first result line not starting with "id_retorno=" counts as failure, and the method
        // returns before inserting anything.
        if (!centros.carregarCentroCustoPadrao(centros.carregarCentroCustoPadraoGp(params.user()))
                 .value(0)
                 .startsWith(QLatin1String("id_retorno=")))
            return falhou;
        QString departamento, projeto;
        // A row whose FL_TIPO_CC is "0" fills departamento and any other fills projeto; if one
        // type has several rows, the last wins. A type with no row stays empty, and parte then
        // inserts nothing for it.
        for (; !centros.Eof(); centros.Next())
            (centros.AsString(QStringLiteral("FL_TIPO_CC")) == QLatin1String("0") ? departamento : projeto) =
                centros.AsString(QStringLiteral("ID_CENTRO_CUSTO_CC"));

        // Inserts one PRODUTO_CC share for the product under the given centre.
        const auto parte = [this](const QString &produto, const QString &centro, Currency participacao) {
            if (centro.isEmpty()) // a tree without a default centre has nowhere to put the share
                return;
            TKxBDados *gravar = auxiliar();
            gravar->BeginFields();
            gravar->AddField(QStringLiteral("ID_PRODUTO_PRD"), produto);
            gravar->AddField(QStringLiteral("ID_CENTRO_CUSTO_CC"), centro);
            gravar->AddField(QStringLiteral("NM_PARTICIPACAO_MOVC"), KxUteis::CurrencyToDecimalText(participacao), true);
            gravar->InsertFields(QStringLiteral("PRODUTO_CC"));
        };
        // Shares are percentages of this 100.
        const Currency cem = Currency::fromUnits(100);
        for (; !Eof(); Next()) {
            const QString produto = OperacaoDominio::chaveInteira(AsString(QStringLiteral("ID_PRODUTO_PRD")));
            // PARTICIPACAO is NULL only in rows from the last three selects, so an empty text
            // tells the sum rows apart from the others.
            const bool comSoma = !AsString(QStringLiteral("PARTICIPACAO")).isEmpty();
            const Currency soma = AsCurrency(QStringLiteral("PARTICIPACAO"));
            switch (AsInteger(QStringLiteral("TIPO"))) {
            case 0:
                // With a sum, the gap goes to the default department: a sum of 90 inserts 10, and
                // 110 inserts -10. Without one (the product's only share is a department), a full
                // 100 goes to the default project.
                comSoma ? parte(produto, departamento, cem - soma) : parte(produto, projeto, cem);
                break;
            case 1:
                // Mirror of the department case: a project gap goes to the default project, and a
                // project-only product gets 100 under the default department.
                comSoma ? parte(produto, projeto, cem - soma) : parte(produto, departamento, cem);
                break;
            // No centre of known type: a full 100 goes under each default centre.
            case 2:
                parte(produto, projeto, cem);
                parte(produto, departamento, cem);
                break;
            // TIPO 3 and any other value insert nothing.
            default:
                break;
            }
        }
    } catch (const std::exception &) {
        // An exception during the loop returns the same code-1 failure as a failed default-centre
        // load.
        return falhou;
    }
    // Success carries no message, even when shares were inserted.
    return TKxParams::ReturnResult(-1);
}
