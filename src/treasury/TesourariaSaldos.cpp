// Balances, the cash book and the trial balance: read-only figures over entries,
// recurring templates, transfers and the charges of the billing side.

#include "TesourariaClass.h"

#include "OcorrenciasGuardadas.h"
#include "Recorrencia.h"
#include "TesourariaComum.h"

#include <QSet>
#include <algorithm>

using namespace Tesouraria;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

// Builds a recurrence template from the current row of d, so the row must carry the periodicity,
// due, start and end columns by these exact names. Only the id column is passed in: saldo reads
// whole rows where it is ID_CONTABANCO_MOV, while movimentoCaixa aliases it as ID.
Recorrencia::Modelo modeloDaLinha(TcustomDados &d, const QString &colunaId)
{
    Recorrencia::Modelo m;
    m.id = d.AsInteger(colunaId);
    m.periodicidade = d.AsInteger(QStringLiteral("FL_PERIODICIDADE_MOV"));
    m.vencimento = d.AsDateTime(QStringLiteral("DT_VENCIMENTO_MOV")).date();
    m.inicio = d.AsDateTime(QStringLiteral("DT_PERIODICIDADEINICIO_MOV")).date();
    m.fim = d.AsDateTime(QStringLiteral("DT_PERIODICIDADEFIM_MOV")).date();
    return m;
}

// A step of saldo that failed with its own answer.
struct FalhaSaldo : std::exception
{
    int codigo;
    explicit FalhaSaldo(int c) : codigo(c) {}
};

// Written as the due date of a cash-book row whose own due date is invalid, so that column always
// gets a date text; with the dd/MM/yyyy format it prints as 30/12/1899.
const QDateTime DataZero(QDate(1899, 12, 30), QTime(0, 0));

} // namespace

// Names the parameters saldo reads, separated by semicolons and bound to this object and the
// calling user.
TKxParams TTesourariaClass::saldoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_CONTA_CB;FL_STATUS_MOV;DT_SALDO*"), usuario);
}

// Adds up, to the day DT_SALDO, four sources. These are opening balances, non-recurring entries
// with charges, transfers when one account is asked, and projected occurrences of recurring
// templates unless only settled items are asked. The total comes back as a single SALDO=text
// value. Any std::exception is turned into a coded error chosen by the step that was running.
QStringList TTesourariaClass::saldo(const TKxParams &params)
{
    // The permission check comes before any parsing or query; a denial answers with code 1.
    if (!permitido(params, 65))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    // Starts at 5 so that a failure while reading the status or parsing the date, before the first
    // query, falls to the generic code 5 message; it then moves to 2, 3 and 4 as each stage
    // begins.
    int etapa = 5;
    Currency total;
    try {
        const QString status = param(params, "FL_STATUS_MOV").trimmed();
        const QDate dia = Conversion::toDate(param(params, "DT_SALDO").trimmed());
        etapa = 2;
        // The day is quoted once as an SQL date literal and reused in every date comparison below.
        const QString data = QLatin1Char('\'') + KxUteis::SqlDate(dia) + QLatin1Char('\'');
        const int conta = KxUteis::ToInt(param(params, "ID_CONTA_CB"));
        const QString idConta = QString::number(conta);
        // An account id below 1 means every account. The opening-balance part then sums only
        // accounts with no DT_SALDOFINAL_CB, while a single account gets its own opening balance
        // whatever its closing date.
        const bool umaConta = conta >= 1;

        // Three parts joined by UNION ALL each yield one SALDO column that the loop below adds up.
        // UNION ALL is needed because a plain UNION would drop a second row with the same amount,
        // e.g. two entries of 50.00 would count once.
        QString sql = QStringLiteral("/*******  SALDO  *******/") + Crlf
                      + QStringLiteral("SELECT sum (VL_SALDOINICIAL_CB) as SALDO") + Crlf
                      + QStringLiteral("FROM CONTA_BANCO ") + Crlf
                      + (umaConta ? QStringLiteral("WHERE ID_CONTA_CB = ") + idConta
                                  : QStringLiteral("WHERE DT_SALDOFINAL_CB is null"))
                      + Crlf + QStringLiteral("UNION ALL") + Crlf
                      + QStringLiteral("SELECT VL_VALOR_MOV as SALDO FROM CONTABANCO_MOV") + Crlf
                      + QStringLiteral("LEFT JOIN CONTA_BANCO ON CONTA_BANCO.ID_CONTA_CB = CONTABANCO_MOV.ID_CONTA_CB")
                      + Crlf + QStringLiteral("WHERE FL_PERIODICIDADE_MOV IS NULL") + Crlf;
        // Status "1" keeps entries settled on or before the day. Any other status also keeps
        // unsettled entries already due by the day. Status "2" further narrows this to
        // FL_STATUS_MOV = 0.
        if (status == QLatin1String("1"))
            sql += QStringLiteral("AND DT_LIQUIDACAO_MOV IS NOT NULL AND DT_LIQUIDACAO_MOV <=") + data
                   + QStringLiteral(" AND FL_STATUS_MOV= 1 AND ") + liquidadoDesdeAbertura() + Crlf;
        else
            sql += QStringLiteral("AND ((DT_LIQUIDACAO_MOV IS NOT NULL AND DT_LIQUIDACAO_MOV <=") + data
                   + QStringLiteral(" AND ") + liquidadoDesdeAbertura()
                   + QStringLiteral(") OR ((DT_LIQUIDACAO_MOV IS NULL) AND (DT_VENCIMENTO_MOV <= ") + data
                   + QStringLiteral(")))") + Crlf;
        if (status == QLatin1String("2"))
            sql += QStringLiteral("AND FL_STATUS_MOV = 0") + Crlf;
        // Entries are narrowed to the account through their own account column, so the LEFT JOIN
        // to CONTA_BANCO does not decide which account they belong to.
        sql += daConta(QStringLiteral("CONTABANCO_MOV.ID_CONTA_CB"), conta);
        // Charges drop statuses -1 and 2 and count only on accounts with no DT_SALDOFINAL_CB, even
        // when one account is asked. They also count only from the account's opening date.
        sql += QStringLiteral("UNION ALL") + Crlf + QStringLiteral("SELECT VL_TOTAL_RECB as SALDO FROM RECEBIMENTO")
               + Crlf
               + QStringLiteral("INNER JOIN CONTA_BANCO ON CONTA_BANCO.ID_CONTA_CB = RECEBIMENTO.ID_CONTA_CB") + Crlf
               + QStringLiteral("WHERE FL_STATUS_RECB <> -1 AND FL_STATUS_RECB <> 2") + Crlf
               + QStringLiteral("AND DT_SALDOFINAL_CB IS NULL") + Crlf;
        // Status "1" counts received charges by receipt date and status "2" pending charges by due
        // date. Any other status counts both, each against its own date and the account's opening
        // date.
        if (status == QLatin1String("1"))
            sql += QStringLiteral("AND DT_SALDOINICIAL_CB <= DT_RECEBIMENTO_RECB") + Crlf
                   + QStringLiteral("AND FL_STATUS_RECB = 1 AND DT_RECEBIMENTO_RECB <=") + data + Crlf;
        else if (status == QLatin1String("2"))
            sql += QStringLiteral("AND DT_SALDOINICIAL_CB <= DT_VENCIMENTO_RECB") + Crlf
                   + QStringLiteral("AND FL_STATUS_RECB = 0 AND DT_VENCIMENTO_RECB <=") + data + Crlf
                   + QStringLiteral("AND FL_STATUS_RECB = 0") + Crlf;
        else
            sql += QStringLiteral("AND ( (DT_RECEBIMENTO_RECB >=DT_SALDOINICIAL_CB and FL_STATUS_RECB =1 and "
                                  "DT_RECEBIMENTO_RECB <=")
                   + data + QStringLiteral(")") + Crlf
                   + QStringLiteral("    or (DT_VENCIMENTO_RECB >= DT_SALDOINICIAL_CB  and FL_STATUS_RECB =0 and "
                                    "DT_VENCIMENTO_RECB <= ")
                   + data + QStringLiteral(") )") + Crlf;
        sql += daConta(QStringLiteral("RECEBIMENTO.ID_CONTA_CB"), conta);
        // Runs the combined statement on this object's own dataset; each row contributes its
        // SALDO, in whatever order the rows come.
        abrir(sql);
        for (; !Eof(); Next())
            total += AsCurrency(QStringLiteral("SALDO"));

        etapa = 3;
        if (umaConta) {
            // Transfers are added only for a single account, received minus sent, from an open
            // start (null date) up to the day.
            const TotaisTransferencias transferencias = somarTransferencias(conta, QDate(), dia);
            total += transferencias.recebidas - transferencias.enviadas;
        }

        etapa = 4;
        // Projected occurrences are never settled, so they are left out when only settled items
        // (status "1") are asked.
        if (status != QLatin1String("1")) {
            // Keys of template periods that already have a stored occurrence up to the day, handed
            // to the projection so those periods are not counted a second time.
            const QSet<QString> suprimidas = OcorrenciasGuardadas::chaves(conexao(), QDate(), dia);
            QString modelos = QStringLiteral("SELECT * FROM CONTABANCO_MOV") + Crlf
                              + QStringLiteral("WHERE FL_PERIODICIDADE_MOV is not nulL and FL_VIRTUAL_MOV IS NOT NULL")
                              + Crlf;
            modelos += daConta(QStringLiteral("CONTABANCO_MOV.ID_CONTA_CB"), conta);
            // Only templates that start on or before the day can have occurrences up to it.
            abrir(modelos + QStringLiteral("AND DT_PERIODICIDADEINICIO_MOV <=") + data);
            for (; !Eof(); Next()) {
                const auto datas = Recorrencia::ocorrencias(modeloDaLinha(*this, QStringLiteral("ID_CONTABANCO_MOV")),
                                                            QDate(), dia, suprimidas);
                const Currency valor = AsCurrency(QStringLiteral("VL_VALOR_MOV"));
                // Each projected date adds the template's value once: a template of -100.00 with
                // three dates up to the day adds -300.00.
                for (qsizetype k = 0; k < datas.size(); ++k)
                    total += valor;
            }
        }
    } catch (const std::exception &) {
        // Maps the step that was running to its answer, e.g. a failure while reading transfers
        // gives code 3.
        switch (etapa) {
        case 2: return TKxParams::ErrorResult(2, QStringLiteral("Impossível carregar os lançamentos"));
        case 3: return TKxParams::ErrorResult(3, QStringLiteral("Impossível carregar as transferências"));
        case 4: return TKxParams::ErrorResult(4, QStringLiteral("Impossível carregar a perioticidade."));
        default: return TKxParams::ErrorResult(5, QStringLiteral("Impossível carregar o saldo."));
        }
    }
    // The status -1 result carries the total as the text SALDO=<amount>.
    return TKxParams::ReturnResult(-1) << QStringLiteral("SALDO=") + KxUteis::CurrencyToText(total);
}

// Names the parameters the cash book reads; none of them is shown being read by this method
// itself.
TKxParams TTesourariaClass::movimentoCaixaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("ID_CONTA_CB*;FL_STATUS_MOV;APENAS_LIQUIDADOS;DT_FIM;DT_INICIO;"
                                    "ID_CONTABANCOORIGEM_CB;LIMITE;INDEX;CODFORNECEDOR;TIPO;SALDO_ANTERIOR;DETALHADO;"
                                    "DT_SALDOINICIAL_CB"),
                     usuario);
}

// The one statement of the cash book: entries, transfers and charges, in the same
// 23 columns (24 with DETALHADO). For one account every part keeps to that
// account's rows by their own account column, whatever their group key. Which
// periods of templates have their stored occurrence is asked apart
// (OcorrenciasGuardadas), whatever this listing reads.
QString TTesourariaClass::sqlMovimentoCaixa(const TKxParams &params, const QString &status)
{
    // Start and end dates go in as one "X AND Y" text so every part can filter with an inclusive
    // between.
    const QString inicio = data(param(params, "DT_INICIO"));
    const QString fim = data(param(params, "DT_FIM"));
    const QString periodo = inicio + QStringLiteral(" AND ") + fim;
    const int conta = KxUteis::ToInt(param(params, "ID_CONTA_CB"));
    const QString idConta = QString::number(conta);
    // TIPO "1" keeps positive amounts (inflows), "2" negative ones (outflows); any other value
    // keeps both.
    const QString tipo = param(params, "TIPO").trimmed();
    const QString fornecedor = param(params, "CODFORNECEDOR").trimmed();
    const bool detalhado = KxUteis::ToBool(param(params, "DETALHADO"));
    // With DETALHADO every part must add a 24th column, because a UNION matches columns by
    // position; entries add a null payer name here.
    const QString nomeSacado = detalhado ? QStringLiteral(", CAST(NULL AS VARCHAR(100)) AS ST_NOME_SAC") : QString();
    // Supplier and sign filters for the entries part; the supplier key passes through
    // OperacaoDominio::chaveInteira before it reaches the SQL.
    const QString restricaoMov =
        (fornecedor.isEmpty() ? QString()
                              : QStringLiteral("AND ID_FAVORECIDO_FAV=") + OperacaoDominio::chaveInteira(fornecedor) + Crlf)
        + (tipo == QLatin1String("1")   ? QStringLiteral("AND VL_VALOR_MOV > 0") + Crlf
           : tipo == QLatin1String("2") ? QStringLiteral("AND VL_VALOR_MOV < 0") + Crlf
                                        : QString());

    // Column list of the entries part, which also names the columns of the whole UNION. The date
    // column is due date or settlement date depending on status, but it is always labelled
    // DT_LIQUIDACAO_MOV. Transfers and charges must keep the same 23 or 24 positions, e.g.
    // position 9 is the amount and 13 the transfer flag.
    const auto colunasMov = [&](const QString &data, const QString &contaColuna) {
        return QStringLiteral("SELECT CONTABANCO_MOV.ID_CONTABANCO_MOV AS ID, VL_VALOR_MOV AS TotalApro, ") + data
               + QStringLiteral(" AS DT_LIQUIDACAO_MOV, ST_HISTORICO_MOV, ID_FAVORECIDO_FAV AS FAVORECIDO, "
                                "CAST(0 AS NUMERIC(18,4)) AS SALDO,")
               + Crlf
               + contaColuna + QStringLiteral(", CAST(FL_STATUS_MOV AS INTEGER) AS FL_STATUS_MOV, "
                                "VL_VALOR_MOV, CAST(0 AS INTEGER) AS origem, CAST(0 AS INTEGER) AS destino, "
                                "dt_vencimento_mov, CAST(0 AS INTEGER) AS FL_TRANSFERENCIA_TRANS,")
               + Crlf
               + QStringLiteral("ST_MD5PARCELA_MOV AS MD5, FL_PERIODICIDADE_MOV, DT_PERIODICIDADEINICIO_MOV, "
                                "CAST(FL_VIRTUAL_MOV AS INTEGER) AS FL_VIRTUAL_MOV, DT_PERIODICIDADEFIM_MOV, "
                                "ID_ORIGEMVIRTUAL_MOV, CAST(0 AS INTEGER) AS IsRecebimento,")
               + Crlf
               + QStringLiteral("dt_vencimentooriginal_mov, CAST(0 AS INTEGER) AS REMESSASTATUS, "
                                "CONTA_BANCO.DT_SALDOINICIAL_CB")
               + nomeSacado + Crlf + QStringLiteral("FROM CONTABANCO_MOV") + Crlf
               + QStringLiteral("LEFT JOIN CONTA_BANCO ON CONTA_BANCO.ID_CONTA_CB = CONTABANCO_MOV.ID_CONTA_CB") + Crlf;
    };

    QString sql = QStringLiteral("/*******  MOVIMENTO CAIXA  *******/") + Crlf;
    // a. Entries of every account.
    sql += colunasMov(status == QLatin1String("2") ? QStringLiteral("DT_VENCIMENTO_MOV")
                                                   : QStringLiteral("CONTABANCO_MOV.DT_LIQUIDACAO_MOV"),
                      QStringLiteral("CONTABANCO_MOV.ID_CONTA_CB"))
           + QStringLiteral("where FL_PERIODICIDADE_MOV IS NULL") + Crlf
           + daConta(QStringLiteral("CONTABANCO_MOV.ID_CONTA_CB"), conta) + restricaoMov;
    // Status "2" lists pending entries by due date, plus stored occurrences even when settled;
    // movimentoCaixa later drops the settled ones. Status "1" lists settled entries by settlement
    // date and "0" lists both, each by its own date.
    if (status == QLatin1String("2"))
        sql += QStringLiteral("AND ( (DT_LIQUIDACAO_MOV IS NULL) OR (DT_LIQUIDACAO_MOV IS NOT NULL AND "
                              "ID_ORIGEMVIRTUAL_MOV IS NOT NULL) ) ")
               + Crlf
               + QStringLiteral("AND ( (FL_STATUS_MOV = 0) OR (FL_STATUS_MOV = 1 AND ID_ORIGEMVIRTUAL_MOV IS NOT NULL ) )")
               + Crlf + QStringLiteral("AND DT_VENCIMENTO_MOV between ") + periodo + Crlf;
    else if (status == QLatin1String("1"))
        sql += QStringLiteral("AND FL_STATUS_MOV = 1") + Crlf
               + QStringLiteral("AND DT_LIQUIDACAO_MOV IS NOT NULL AND ") + liquidadoDesdeAbertura() + Crlf
               + QStringLiteral("AND DT_LIQUIDACAO_MOV between ") + periodo + Crlf;
    else if (status == QLatin1String("0"))
        sql += QStringLiteral(" AND ( (FL_STATUS_MOV = 0 AND DT_VENCIMENTO_MOV between ") + periodo
               + QStringLiteral(")  or  (") + liquidadoDesdeAbertura()
               + QStringLiteral(" AND DT_LIQUIDACAO_MOV IS NOT NULL AND FL_STATUS_MOV = 1 AND DT_LIQUIDACAO_MOV between ")
               + periodo + QStringLiteral("))") + Crlf;
    else
        throw ErroDados(QStringLiteral("Situação inválida: ") + status);

    // b. Transfers of one account.
    if (conta > 0 && status != QLatin1String("2")) {
        // Transfers appear only for one account and never under status "2"; each is marked status
        // 1 and transfer flag 1, with origin and destination at positions 10 and 11 so
        // movimentoCaixa can set the sign.
        sql += QStringLiteral("UNION ALL") + Crlf
               + QStringLiteral("SELECT ID_TRANSFERENCIA_TRANS AS ID, VL_VALOR_TRANS AS TotalApro, DT_DATA_TRANS, "
                                "ST_OBSERVACAO_TRANS, CAST(NULL AS INTEGER), CAST(0 AS NUMERIC(18,4)),")
               + Crlf
               + QStringLiteral("CAST(0 AS INTEGER), CAST(1 AS INTEGER), VL_VALOR_TRANS, ID_CONTABANCOORIGEM_CB, "
                                "ID_CONTABANCODESTINO_CB, CAST(NULL AS DATE), CAST(1 AS INTEGER),")
               + Crlf
               + QStringLiteral("CAST('' AS VARCHAR(32)), CAST(NULL AS INTEGER), CAST(NULL AS DATE), "
                                "CAST(NULL AS INTEGER), CAST(NULL AS DATE), CAST(NULL AS INTEGER), CAST(0 AS INTEGER),")
               + Crlf + QStringLiteral("CAST(NULL AS DATE), CAST(0 AS INTEGER), CAST(NULL AS DATE)")
               + (detalhado ? QStringLiteral(", CAST(NULL AS VARCHAR(100))") : QString()) + Crlf
               + QStringLiteral("FROM transferencia") + Crlf + QStringLiteral("WHERE 1=1") + Crlf
               + transferenciasDaConta(conta);
        // The sign filter for transfers goes by direction: inflow is the asked account as
        // destination, outflow as origin.
        if (tipo == QLatin1String("1"))
            sql += QStringLiteral(" AND ID_CONTABANCODESTINO_CB = ") + idConta + Crlf;
        else if (tipo == QLatin1String("2"))
            sql += QStringLiteral("AND ID_CONTABANCOORIGEM_CB =") + idConta + Crlf;
        sql += QStringLiteral("AND DT_DATA_TRANS between ") + periodo + Crlf;
    }

    // c. Charges, one row per day (per charge with DETALHADO).
    if (KxUteis::ToInt(fornecedor) == 0) {
        // Builds one charge part, received or pending. Rows are grouped by day, remittance status
        // and charge status, or additionally by charge and payer when DETALHADO is set. The
        // group's sum fills positions 2, 6 and 9, and its count goes into the history column as
        // text.
        const auto cobrancas = [&](bool recebidas) {
            const QString dia = recebidas ? QStringLiteral("DT_RECEBIMENTO_RECB") : QStringLiteral("DT_VENCIMENTO_RECB");
            QString s = QStringLiteral("UNION ALL") + Crlf + QStringLiteral("SELECT ")
                        + (detalhado ? QStringLiteral("RECEBIMENTO.ID_RECEBIMENTO_RECB") : QStringLiteral("CAST(0 AS INTEGER)"))
                        + QStringLiteral(", sum(VL_TOTAL_RECB), ") + dia
                        + QStringLiteral(", CAST(COUNT(*) AS VARCHAR(200)), CAST(NULL AS INTEGER), sum(VL_TOTAL_RECB),")
                        + Crlf
                        + QStringLiteral("CAST(0 AS INTEGER), CAST(FL_STATUS_RECB AS INTEGER), sum(VL_TOTAL_RECB), "
                                         "CAST(0 AS INTEGER), CAST(0 AS INTEGER), CAST(NULL AS DATE), CAST(0 AS INTEGER),")
                        + Crlf
                        + QStringLiteral("CAST('' AS VARCHAR(32)), CAST(NULL AS INTEGER), CAST(NULL AS DATE), "
                                         "CAST(NULL AS INTEGER), CAST(NULL AS DATE), CAST(NULL AS INTEGER), "
                                         "CAST(1 AS INTEGER),")
                        + Crlf
                        + QStringLiteral("CAST(NULL AS DATE), CAST(FL_REMESSASTATUS_RECB AS INTEGER), CAST(NULL AS DATE)")
                        + (detalhado ? QStringLiteral(", SACADO.ST_NOME_SAC") : QString()) + Crlf
                        + QStringLiteral("FROM RECEBIMENTO") + Crlf
                        + QStringLiteral("INNER JOIN CONTA_BANCO ON CONTA_BANCO.ID_CONTA_CB = RECEBIMENTO.ID_CONTA_CB")
                        + Crlf;
            if (detalhado)
                s += QStringLiteral("LEFT JOIN SACADO ON SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC") + Crlf;
            // Received charges need a receipt date on or after the account's opening date; pending
            // ones need a due date on or after it.
            s += recebidas ? QStringLiteral("WHERE FL_STATUS_RECB = 1 AND  FL_STATUS_RECB <> 2") + Crlf
                                 + QStringLiteral("AND DT_RECEBIMENTO_RECB IS NOT NULL") + Crlf
                                 + QStringLiteral("AND DT_SALDOINICIAL_CB <= DT_RECEBIMENTO_RECB") + Crlf
                           : QStringLiteral("WHERE FL_STATUS_RECB = 0 AND  FL_STATUS_RECB <> 2") + Crlf
                                 + QStringLiteral("AND DT_SALDOINICIAL_CB <= DT_VENCIMENTO_RECB") + Crlf;
            // As in saldo, charges count only on accounts with no DT_SALDOFINAL_CB, and only
            // within the period by their own date.
            s += QStringLiteral("AND DT_SALDOFINAL_CB IS NULL") + Crlf + QStringLiteral("AND ") + dia
                 + QStringLiteral(" between ") + periodo + Crlf;
            s += daConta(QStringLiteral("RECEBIMENTO.ID_CONTA_CB"), conta);
            s += QStringLiteral("group by  ") + dia + QStringLiteral(",")
                 + (detalhado ? QStringLiteral("ID_RECEBIMENTO_RECB, SACADO.ST_NOME_SAC,") : QString())
                 + QStringLiteral(" FL_REMESSASTATUS_RECB, FL_STATUS_RECB") + Crlf;
            // The sign filter works on the group total through HAVING, since each row is already a
            // sum.
            if (tipo == QLatin1String("1"))
                s += QStringLiteral("having sum(VL_TOTAL_RECB) > 0") + Crlf;
            else if (tipo == QLatin1String("2"))
                s += QStringLiteral("having sum(VL_TOTAL_RECB) < 0") + Crlf;
            return s;
        };
        // Status "2" leaves out received charges and "1" pending ones; "0" takes both.
        if (status != QLatin1String("2"))
            sql += cobrancas(true);
        if (status != QLatin1String("1"))
            sql += cobrancas(false);
    }
    // Orders by date (position 3) and then amount (position 9); movimentoCaixa sorts the records
    // again afterwards.
    return sql + QStringLiteral("order by 3,9");
}

// Runs the cash-book statement and turns its rows into records, fixing transfer signs and dropping
// rows outside the period. It then adds projected template occurrences, sorts the records and
// rebuilds this dataset with a running balance. The listing is left in the dataset, so the call
// returns only a status.
QStringList TTesourariaClass::movimentoCaixa(const TKxParams &params)
{
    if (!permitido(params, 65))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    // Any std::exception in this method, outside the inner guard below, ends in this single code 2
    // answer.
    const QStringList falhou = TKxParams::ErrorResult(2, QStringLiteral("Impossível carregar o caixa."));
    try {
        const QString status = param(params, "FL_STATUS_MOV").trimmed();
        const QDate inicio = Conversion::toDate(param(params, "DT_INICIO").trimmed());
        const QDate fim = Conversion::toDate(param(params, "DT_FIM").trimmed());
        const int conta = KxUteis::ToInt(param(params, "ID_CONTA_CB"));
        abrir(sqlMovimentoCaixa(params, status));
        const QStringList semDataInicial = TKxParams::ErrorResult(
            4, QStringLiteral("A data inicial da movimentação da conta bancária não foi informada."));
        // Before any row is kept, an account row without an opening date stops the listing with
        // code 4; for all accounts only the first row is checked this way.
        if (!Eof() && AsInteger(QStringLiteral("ID_CONTA_CB")) > 0
            && AsString(QStringLiteral("DT_SALDOINICIAL_CB")).isEmpty())
            return semDataInicial;

        std::vector<TRegistroCaixa> registros;
        for (; !Eof(); Next()) {
            // The asked account's own rows say whether it has an opening date, wherever
            // the order put them.
            if (conta > 0 && AsInteger(QStringLiteral("ID_CONTA_CB")) == conta
                && AsString(QStringLiteral("DT_SALDOINICIAL_CB")).isEmpty())
                return semDataInicial;
            Currency valor = AsCurrency(QStringLiteral("TotalApro"));
            const int transferencia = AsInteger(QStringLiteral("FL_TRANSFERENCIA_TRANS"));
            const int origem = AsInteger(QStringLiteral("origem"));
            const int destino = AsInteger(QStringLiteral("destino"));
            // For a transfer, the asked account as origin turns the amount negative. A transfer
            // touching neither side is skipped, e.g. 500.00 from account 7 to 9 shows as -500.00
            // when account 7 is asked.
            if (transferencia == 1) {
                if (origem == conta)
                    valor = -valor;
                else if (destino != conta)
                    continue;
            }
            // A stored occurrence is recognized by having an origin template id.
            const bool ocorrenciaGuardada = !AsString(QStringLiteral("ID_ORIGEMVIRTUAL_MOV")).isEmpty();
            const int situacao = AsInteger(QStringLiteral("FL_STATUS_MOV"));
            if (status == QLatin1String("2") && ocorrenciaGuardada && situacao == 1)
                continue;
            // Rows whose date falls outside the asked period are dropped here as well; a row with
            // an invalid date passes.
            const QDateTime dia = AsDateTime(QStringLiteral("DT_LIQUIDACAO_MOV"));
            if (dia.isValid() && (dia.date() < inicio || dia.date() > fim))
                continue;
            const QString md5 = AsString(QStringLiteral("MD5"));

            const int recebimento = AsInteger(QStringLiteral("IsRecebimento"));
            QString historico = AsString(QStringLiteral("ST_HISTORICO_MOV"));
            // Charge rows carry their count as history, so 3 received charges read "3 cobrança(s)
            // recebida(s)".
            if (recebimento == 1)
                historico += situacao == 1 ? QStringLiteral(" cobrança(s) recebida(s)")
                                           : QStringLiteral(" cobrança(s) a receber");
            const QDateTime vencimento = AsDateTime(QStringLiteral("dt_vencimento_mov"));
            // The effective date is the row's date, falling back to the due date when that is
            // invalid.
            registros.emplace_back(vencimento, dia.isValid() ? dia : vencimento, situacao,
                                   AsInteger(QStringLiteral("ID")), historico, md5, valor,
                                   AsInteger(QStringLiteral("FL_VIRTUAL_MOV")), destino, origem, recebimento,
                                   transferencia);
        }

        // Projections are pending by nature, so they are added only when settled-only (status "1")
        // is not asked.
        if (status != QLatin1String("1")) {
            // Every period standing in a stored row, wherever its dates put that row.
            const QSet<QString> suprimidas = OcorrenciasGuardadas::chaves(conexao(), inicio, fim);
            try {
                const QString tipo = param(params, "TIPO").trimmed();
                const QString fornecedor = param(params, "CODFORNECEDOR").trimmed();
                // Templates get the same supplier and sign filters as the entries, so projected
                // rows follow the same choice.
                QString sql = QStringLiteral("SELECT contabanco_mov.id_contabanco_mov as ID,  vl_valor_mov as TotalApro,")
                              + Crlf
                              + QStringLiteral("DT_LIQUIDACAO_MOV,  ST_HISTORICO_MOV,FL_VIRTUAL_MOV, ST_MD5PARCELA_MOV as "
                                               "MD5,DT_PERIODICIDADEINICIO_MOV,DT_PERIODICIDADEFIM_MOV,")
                              + Crlf + QStringLiteral("FL_PERIODICIDADE_MOV,dt_vencimento_mov") + Crlf
                              + QStringLiteral("FROM CONTABANCO_MOV") + Crlf
                              + QStringLiteral("WHERE FL_PERIODICIDADE_MOV IS NOT NULL AND FL_VIRTUAL_MOV IS NOT NULL")
                              + Crlf;
                sql += daConta(QStringLiteral("CONTABANCO_MOV.ID_CONTA_CB"), conta);
                if (!fornecedor.isEmpty())
                    sql += QStringLiteral("AND ID_FAVORECIDO_FAV=") + OperacaoDominio::chaveInteira(fornecedor) + Crlf;
                if (tipo == QLatin1String("1"))
                    sql += QStringLiteral("AND VL_VALOR_MOV > 0") + Crlf;
                else if (tipo == QLatin1String("2"))
                    sql += QStringLiteral("AND VL_VALOR_MOV < 0") + Crlf;
                abrir(sql + QStringLiteral("ORDER BY 3,10"));
                // With APENAS_LIQUIDADOS "1", templates with no settlement date are not projected
                // at all.
                const bool apenasLiquidados = param(params, "APENAS_LIQUIDADOS").trimmed() == QLatin1String("1");
                for (; !Eof(); Next()) {
                    if (apenasLiquidados && AsString(QStringLiteral("DT_LIQUIDACAO_MOV")).isEmpty())
                        continue;
                    const Currency valor = AsCurrency(QStringLiteral("TotalApro"));
                    for (const QDate &d : Recorrencia::ocorrencias(modeloDaLinha(*this, QStringLiteral("ID")), inicio,
                                                                   fim, suprimidas)) {
                        // Each occurrence becomes a record dated at midnight of its day, for both
                        // due and effective date, with status 0 and no transfer or charge marks.
                        const QDateTime momento(d, QTime(0, 0));
                        registros.emplace_back(momento, momento, 0, AsInteger(QStringLiteral("ID")),
                                               AsString(QStringLiteral("ST_HISTORICO_MOV")),
                                               AsString(QStringLiteral("MD5")), valor,
                                               AsInteger(QStringLiteral("FL_VIRTUAL_MOV")), 0, 0, 0, 0);
                    }
                }
            } catch (const std::exception &) {
                // The occurrences computed so far stay; the listing goes on without the rest.
            }
        }

        // The stable sort keeps the earlier order for records that compare equal;
        // compararRegistrosCaixa returning below 0 puts a first.
        std::stable_sort(registros.begin(), registros.end(), [](const TRegistroCaixa &a, const TRegistroCaixa &b) {
            return TesourariaClass::compararRegistrosCaixa(a, b) < 0;
        });

        // The condition 1<>1 returns no rows and only opens the dataset with the output columns.
        // This replaces the earlier results, so every record had to be collected before this
        // point.
        abrir(QStringLiteral("SELECT cast(0 as integer) as ID, cast(0 as timeStamp) as DT_VENCIMENTO_MOV,cast(0 as "
                             "timeStamp) as DT_LIQUIDACAO_MOV,cast('' as varchar(200)) as ST_HISTORICO_MOV,cast(0 as "
                             "NUMERIC(18,2)) as TotalApro,")
              + Crlf
              + QStringLiteral("cast('' as varchar(32)) as MD5,cast(0 as integer) as FL_STATUS_MOV,cast(0 as integer) as "
                               "FL_VIRTUAL_MOV,cast(0 as integer) as origem,cast(0 as integer) as destino,cast(0 as "
                               "integer) as FL_TRANSFERENCIA_TRANS,")
              + Crlf
              + QStringLiteral("cast(0 as integer) as isrecebimento, cast(0 as NUMERIC(18,2)) as SALDO") + Crlf
              + QStringLiteral("FROM CONTABANCO_MOV WHERE 1<>1"));
        // Running balance: starting at 1000.00, rows of +200.00 and -50.00 show SALDO 1200.00 and
        // then 1150.00.
        Currency corrente = KxUteis::ToCurrency(param(params, "SALDO_ANTERIOR"));
        const QString formato = QStringLiteral("dd/MM/yyyy");
        for (const TRegistroCaixa &r : registros) {
            corrente += r.valor;
            AppendRow();
            SetValue(QStringLiteral("ID"), QString::number(r.id));
            // Dates leave as dd/MM/yyyy text; an invalid due date is written as DataZero instead
            // of an empty text.
            SetValue(QStringLiteral("DT_VENCIMENTO_MOV"), (r.vencimento.isValid() ? r.vencimento : DataZero).toString(formato));
            SetValue(QStringLiteral("DT_LIQUIDACAO_MOV"), r.efetiva.toString(formato));
            SetValue(QStringLiteral("ST_HISTORICO_MOV"), r.historico);
            SetValue(QStringLiteral("TotalApro"), KxUteis::CurrencyToText(r.valor));
            SetValue(QStringLiteral("MD5"), r.md5);
            SetValue(QStringLiteral("FL_STATUS_MOV"), QString::number(r.status));
            SetValue(QStringLiteral("FL_VIRTUAL_MOV"), QString::number(r.virtualFlag));
            SetValue(QStringLiteral("origem"), QString::number(r.origem));
            SetValue(QStringLiteral("destino"), QString::number(r.destino));
            SetValue(QStringLiteral("FL_TRANSFERENCIA_TRANS"), QString::number(r.transferencia));
            SetValue(QStringLiteral("isrecebimento"), QString::number(r.recebimento));
            SetValue(QStringLiteral("SALDO"), KxUteis::CurrencyToText(corrente));
        }
        // Rewinds so the caller reads the listing from its first row.
        First();
    } catch (const std::exception &) {
        return falhou;
    }
    // A status -1 with no values; the rows themselves are in this object's dataset.
    return TKxParams::ReturnResult(-1);
}
