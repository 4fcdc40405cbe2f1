/*
 * Computes a charge's late-payment amounts (interest, fine, monetary correction, discount and
 * lawyer's fees) and reads the inputs they need. ParametrosEncargos::daLinha turns one row of the
 * statement from sqlEncargos into parameters, and EncargosCobranca::calcular turns those and a
 * reference date-time into amounts. TCobranca::calcularEncargos runs that pair for one charge.
 * EncargosEmLote and encargosDasCobrancas reach the same calcular for many charges: they cache the
 * correction indexes and each company's settings, and correcaoComoOBanco reproduces the
 * statement's correction. The remaining methods read and write the correction index table.
 */
#include "CobrancaEncargos.h"

#include "CobrancaClass.h"
#include "KxUteisConversoes.h"
#include "customDados.h"

#include <algorithm>
#include <cmath>

namespace {

const QString Crlf = QStringLiteral("\r\n");

// Date-times as the day count with its fraction, so differences do not depend on
// the time zone of the machine.
long double diaComFracao(const QDateTime &momento)
{
    // The day number carries the date, and the milliseconds since midnight over the 86 400 000 of
    // a day add the fraction, so 18:00 adds 0.75.
    return KxUteis::DelphiDayNumber(momento.date())
           + momento.time().msecsSinceStartOfDay() / 86400000.0L;
}

// A month of interest without pro rata: the average month length.
constexpr long double DiasPorMes = 30.4375L;

// An empty charge rate (a NULL column read as text) means the company's rate. Any other text is
// parsed, so a charge rate of "0" replaces a nonzero company rate with zero.
Currency taxa(const QString &daCobranca, Currency daEmpresa)
{
    return daCobranca.isEmpty() ? daEmpresa : KxUteis::ToCurrency(daCobranca);
}

} // namespace

ParametrosEncargos ParametrosEncargos::daLinha(TcustomDados &linha)
{
    // Accessors by column name on the current row. The row must carry every column read below,
    // which is why EncargosEmLote::calcular selects the charge's columns as typed NULLs next to
    // the company's.
    const auto texto = [&](const char *coluna) { return linha.AsString(QLatin1String(coluna)); };
    const auto inteiro = [&](const char *coluna) { return linha.AsInteger(QLatin1String(coluna)); };
    const auto dinheiro = [&](const char *coluna) { return KxUteis::ToCurrency(texto(coluna)); };

    ParametrosEncargos p;
    p.valor = dinheiro("VL_EMITIDO_RECB");
    p.vencimento = linha.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB"));
    p.taxaJurosCobranca = texto("VL_TXJUROS_RECB");
    p.taxaMultaCobranca = texto("VL_TXMULTA_RECB");
    p.taxaJurosEmpresa = dinheiro("VL_TXJUROS_EMP");
    p.taxaMultaEmpresa = dinheiro("VL_TXMULTA_EMP");
    p.proRataDia = inteiro("FL_PRORATADIA_EMP");
    p.jurosSobreCorrigido = inteiro("FL_JUROSATUALIZAR_VL_BASE_EMP");
    p.multaSobreCorrigido = inteiro("FL_MULTAATUALIZAR_VL_BASE_EMP");
    p.multaSobreJuros = inteiro("FL_MULTASOBREJUROS_EMP");
    p.diasInadimplente = texto("ST_INADIMPLENTE_EMP");
    p.atualizacaoMonetaria = inteiro("FL_ATUALIZACAO_MONETARIA_EMP");
    p.diasParaAtualizar = inteiro("FL_DIASPARAATUALIZAR_EMP");
    p.taxaDesconto = dinheiro("VL_TXDESCONTO_EMP");
    p.descontoAteDia = inteiro("NM_DESCONTOATEDIA_EMP");
    p.descontoValorFixo = inteiro("FL_DESCONTOVALORFIXO_EMP");
    p.taxaHonorario = texto("NM_TXHONORARIO_EMP");
    p.correcao = dinheiro("CORRECAO");
    // calcular uses the national calendar whenever this pointer is empty.
    p.calendario = CalendarioBancario::compartilhado(texto("ST_FERIADOS_EMP"));
    // Whether this optional is empty chooses, in calcular, between the bank's registered interest
    // and fine and the rates.
    p.banco = EncargosNoBanco::doBanco(inteiro("FL_REMESSASTATUS_RECB"), texto("VL_JUROSBANCO_RECB"),
                                       texto("VL_MULTABANCO_RECB"),
                                       EncargosNoBanco::vencimentoNoBanco(linha));
    return p;
}

EncargosCobranca EncargosCobranca::calcular(const ParametrosEncargos &p, const QDateTime &referencia)
{
    EncargosCobranca e;
    // r and d are day numbers with fractions. A due date taken from the bank has no time, so it
    // counts from the start of that day.
    const long double r = diaComFracao(referencia);
    // A slip the bank holds is late from the date the bank holds, which stays the
    // old one until the bank confirms a new one.
    const bool vencimentoNoBanco = p.banco && p.banco->vencimento.isValid();
    const long double d = vencimentoNoBanco ? KxUteis::DelphiDayNumber(p.banco->vencimento)
                                            : diaComFracao(p.vencimento);
    // On time until the end of the last business day the due date allows.
    static const CalendarioBancario nacional;
    const CalendarioBancario &calendario = p.calendario ? *p.calendario : nacional;
    const QDate vencimento = vencimentoNoBanco ? p.banco->vencimento : p.vencimento.date();
    // An invalid due date is never on time. If the calendar has no banking on a Saturday and
    // Sunday, a charge due that Saturday is on time through Monday and late from Tuesday.
    const bool noPrazo = vencimento.isValid() && referencia.date() <= calendario.ultimoDiaNoPrazo(vencimento);
    // On time, the discount is judged as if paid no later than the due instant, so a grace day
    // past the due date still keeps it.
    const long double rDesconto = noPrazo ? std::min(r, d) : r;

    // Late needs both conditions: past the due instant and past the calendar's grace. A reference
    // later on the due day itself has r > d but is still on time, so it owes nothing.
    if (d < r && !noPrazo) {
        const Currency taxaMulta = taxa(p.taxaMultaCobranca, p.taxaMultaEmpresa);
        const Currency taxaJuros = taxa(p.taxaJurosCobranca, p.taxaJurosEmpresa);
        const long double diferenca = std::fabs(r - d);
        // Whole days late, truncated: 2.9 days count as 2.
        const auto dias = static_cast<std::int64_t>(diferenca);

        // Correction waits the company's days after the due date, and only when the
        // company processes it at all.
        if (p.atualizacaoMonetaria != 0 && dias > p.diasParaAtualizar)
            e.atualizacao = p.correcao;
        // corrigido includes the correction only when the step above applied it; otherwise it
        // equals valor.
        const Currency corrigido = p.valor + e.atualizacao;

        const Currency baseJuros = p.jurosSobreCorrigido != 0 ? corrigido : p.valor;
        if (p.banco) {
            // The bank's interest ignores baseJuros, the rates and the pro rata flag.
            e.juros = EncargosNoBanco::juros(*p.banco, dias);
        } else if (p.proRataDia != 0) {
            // Pro rata spreads the monthly percent over 30 days. Example: 100.00 at 2 for 15 days
            // gives 15 × 100 × 2 / 3000 = 1.00.
            e.juros = Currency::fromDouble(dias * baseJuros.toLongDouble()
                                           * taxaJuros.toLongDouble() / 3000.0L);
        } else {
            // Only whole average months count. 30 days give 0 months and no interest; 45 days give
            // 1 month, so 100.00 at 2 owes 2.00.
            const auto meses = static_cast<std::int64_t>(diferenca / DiasPorMes);
            e.juros = Currency::fromDouble(meses * baseJuros.toLongDouble()
                                           * taxaJuros.toLongDouble() / 100.0L);
        }

        Currency baseMulta = p.multaSobreCorrigido != 0 ? corrigido : p.valor;
        // The fine is charged on the interest too only when the flag is exactly 1 and the days
        // late exceed the company's delinquency days, which are read from text.
        if (p.multaSobreJuros == 1 && dias > KxUteis::ToInt(p.diasInadimplente))
            baseMulta += e.juros;
        // The bank's fine only where its entry registered one; else the rate's, as
        // for a charge the bank does not hold.
        const Currency multa = Currency::fromDouble(baseMulta.toLongDouble() * taxaMulta.toLongDouble() / 100.0L);
        e.multa = p.banco ? EncargosNoBanco::multa(*p.banco, multa) : multa;

        // Fees are on the whole debt except the discount. Example: 100 + 2 + 2 + 0 at a rate of 10
        // gives 10.40.
        const Currency baseHonorario = p.valor + e.juros + e.multa + e.atualizacao;
        if (!p.taxaHonorario.isEmpty()) {
            // The fee rate is read as an integer percent from its text. An empty text leaves the
            // fees at zero.
            e.honorarios = Currency::fromDouble(KxUteis::ToInt(p.taxaHonorario)
                                                * baseHonorario.toLongDouble() / 100.0L);
        }
    }

    // The discount holds until the given number of days after the due date, late
    // or not.
    if (d - rDesconto >= -static_cast<long double>(p.descontoAteDia)) {
        // Example: with descontoAteDia 5, a reference 5.5 days after the due instant gives d − r =
        // −5.5 < −5, so no discount; at 4.5 days the discount holds. A fixed discount takes the
        // rate as the amount; otherwise it is that percent of valor, never of the corrected value.
        e.desconto = p.descontoValorFixo != 0
                         ? p.taxaDesconto
                         : Currency::fromDouble(p.valor.toLongDouble() * p.taxaDesconto.toLongDouble()
                                                / 100.0L);
    }
    return e;
}

QStringList EncargosCobranca::linhas() const
{
    // Readers such as the delinquency statement look each amount up by the name before "=", so
    // these names are part of the contract.
    return {
        QStringLiteral("Juros=") + KxUteis::CurrencyToText(juros),
        QStringLiteral("Multa=") + KxUteis::CurrencyToText(multa),
        QStringLiteral("Atualizacao=") + KxUteis::CurrencyToText(atualizacao),
        QStringLiteral("Desconto=") + KxUteis::CurrencyToText(desconto),
        QStringLiteral("Honorarios=") + KxUteis::CurrencyToText(honorarios),
    };
}

namespace {

QString sqlEncargosOnde(const QString &condicao, const QDateTime &referencia)
{
    // CORRECAO uses the index of the reference month (A) and of the due month (B): V × A cast to
    // six decimals, over B, less V, cast to two. The LEFT JOINs keep the charge when a month has
    // no index, and CORRECAO is then NULL.
    const QStringList linhas = {
        QStringLiteral(" SELECT CAST((CAST((A.NM_INDICE_ATM * VL_EMITIDO_RECB ) AS NUMERIC (18,6))/ B.NM_INDICE_ATM) - VL_EMITIDO_RECB AS NUMERIC (18,2)) As CORRECAO, "),
        QStringLiteral(" RECEBIMENTO.* , EMPRESA.FL_PRORATADIA_EMP, EMPRESA.VL_TXMULTA_EMP, EMPRESA.VL_TXJUROS_EMP, "),
        QStringLiteral(" EMPRESA.FL_JUROSATUALIZAR_VL_BASE_EMP, EMPRESA.FL_JUROSCOMPOSTOS_EMP, EMPRESA.FL_MSGJUROSMULTA_EMP, "),
        QStringLiteral(" EMPRESA.FL_MULTAATUALIZAR_VL_BASE_EMP, EMPRESA.FL_MULTASOBREJUROS_EMP, EMPRESA.FL_ATUALIZACAO_MONETARIA_EMP, "),
        QStringLiteral(" EMPRESA.FL_DIASPARAATUALIZAR_EMP, EMPRESA.VL_TXDESCONTO_EMP, EMPRESA.NM_DESCONTOATEDIA_EMP, "),
        QStringLiteral(" EMPRESA.FL_DESCONTOVALORFIXO_EMP, EMPRESA.NM_TXHONORARIO_EMP, EMPRESA.ST_INADIMPLENTE_EMP, "),
        QStringLiteral(" EMPRESA.ST_FERIADOS_EMP "),
        QStringLiteral(" FROM RECEBIMENTO "),
        QStringLiteral(" LEFT JOIN EMPRESA on RECEBIMENTO.ID_EMPRESA_EMP= EMPRESA.ID_EMPRESA_EMP"),
        QStringLiteral(" LEFT JOIN ATUALIZACAO_MONETARIA A on (A.NM_ANO_ATM=") + referencia.toString(QStringLiteral("yyyy"))
            + QStringLiteral(" AND A.NM_MES_ATM=") + referencia.toString(QStringLiteral("MM")) + QStringLiteral(")"),
        QStringLiteral(" LEFT JOIN ATUALIZACAO_MONETARIA B on (B.NM_ANO_ATM = UDF_COPY(RECEBIMENTO.DT_VENCIMENTO_RECB, 1,4) AND B.NM_MES_ATM = UDF_COPY(RECEBIMENTO.DT_VENCIMENTO_RECB, 6,2)) "),
        QStringLiteral(" WHERE ") + condicao,
    };
    // The condition goes in after WHERE as raw SQL text.
    return linhas.join(Crlf);
}

} // namespace

QString sqlEncargos(int idCobranca, const QDateTime &referencia)
{
    // The id is formatted as a number, so the condition selects at most the rows of that one key.
    return sqlEncargosOnde(QStringLiteral("RECEBIMENTO.ID_RECEBIMENTO_RECB=") + QString::number(idCobranca), referencia);
}

namespace {

// Half away from zero, as the engine rounds when a numeric loses decimals.
__int128 dividirArredondando(__int128 valor, __int128 divisor)
{
    // Example: 15/10 gives q 1 and r 5, and 2 × 5 ≥ 10 rounds it to 2; −15/10 gives −1 and −5 and
    // rounds to −2; 14/10 stays 1. Both callers pass positive divisors, which the comparison with
    // the remainder's magnitude relies on.
    const __int128 q = valor / divisor;
    const __int128 r = valor % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        return q + (valor < 0 ? -1 : 1);
    return q;
}

} // namespace

Currency correcaoComoOBanco(Currency indiceReferencia, Currency indiceVencimento, Currency valor)
{
    // A zero B would divide by zero below; here it yields no correction.
    if (indiceVencimento.isZero())
        return Currency();
    // A x V: four decimals each, eight together; cast to six.
    const __int128 produto6 = dividirArredondando(static_cast<__int128>(indiceReferencia.raw()) * valor.raw(), 100);
    // Six decimals over four: ten decimals, the quotient truncated.
    const __int128 quociente10 = produto6 * 100000000 / indiceVencimento.raw();
    // Example: A 1.1, B 1.0 and V 100.00 give produto6 110 000 000, quociente10 1 100 000 000 000
    // and diferenca10 100 000 000 000, which rounds to 1000 cents and returns 10.0000.
    const __int128 diferenca10 = quociente10 - static_cast<__int128>(valor.raw()) * 1000000;
    // Cast to two decimals, then back to the four of money.
    return Currency::fromRaw(static_cast<std::int64_t>(dividirArredondando(diferenca10, 100000000) * 100));
}

// Every index row is read once here, and later lookups go through the hash. The key is year × 100
// + month, which cannot collide for months 1 to 12.
EncargosEmLote::EncargosEmLote(const QDateTime &referencia) : m_referencia(referencia)
{
    // The correction indexes by year and month, the first row of a month counting.
    TcustomDados dados;
    for (dados.OpenSql(QStringLiteral("SELECT NM_ANO_ATM, NM_MES_ATM, NM_INDICE_ATM FROM ATUALIZACAO_MONETARIA"));
         !dados.Eof(); dados.Next()) {
        const int chave = dados.AsIntegerAt(0) * 100 + dados.AsIntegerAt(1);
        if (!m_indices.contains(chave))
            m_indices.insert(chave, KxUteis::ToCurrency(dados.AsStringAt(2)));
    }
    // The reference month's index is read once. It is zero when that month has no row, which
    // calcular takes as no correction.
    m_indiceReferencia = indice(referencia.date());
}

Currency EncargosEmLote::indice(const QDate &mes) const
{
    // A month without a row gives a default Currency, which calcular and correcaoComoOBanco treat
    // as no index.
    return m_indices.value(mes.year() * 100 + mes.month());
}

EncargosCobranca EncargosEmLote::calcular(int idEmpresa, Currency valor, const QDateTime &vencimento,
                                          const QString &taxaJuros, const QString &taxaMulta,
                                          const std::optional<EncargosNoBanco::Registrado> &banco)
{
    // Each company's settings are read at its first charge and kept for the life of this object,
    // so changes to EMPRESA made afterwards are not seen.
    auto it = m_empresas.constFind(idEmpresa);
    if (it == m_empresas.constEnd()) {
        // The company's settings as the one-charge statement gives them.
        TcustomDados empresa;
        empresa.OpenSql(QStringLiteral("SELECT EMPRESA.*, CAST(NULL AS NUMERIC(18,4)) AS VL_EMITIDO_RECB, "
                                       "CAST(NULL AS DATE) AS DT_VENCIMENTO_RECB, CAST(NULL AS NUMERIC(18,4)) AS "
                                       "VL_TXJUROS_RECB, CAST(NULL AS NUMERIC(18,4)) AS VL_TXMULTA_RECB, "
                                       "CAST(NULL AS NUMERIC(18,2)) AS CORRECAO, CAST(NULL AS INTEGER) AS "
                                       "FL_REMESSASTATUS_RECB, CAST(NULL AS NUMERIC(18,4)) AS VL_JUROSBANCO_RECB, "
                                       "CAST(NULL AS NUMERIC(18,4)) AS VL_MULTABANCO_RECB FROM EMPRESA WHERE "
                                       "ID_EMPRESA_EMP=")
                        + QString::number(idEmpresa));
        // A company id with no row caches default parameters: rates from the charge only and every
        // flag off.
        it = m_empresas.insert(idEmpresa, empresa.Eof() ? ParametrosEncargos() : ParametrosEncargos::daLinha(empresa));
    }
    // This is a copy: the charge's own fields overwrite it without touching the cached company
    // entry.
    ParametrosEncargos p = *it;
    p.valor = valor;
    p.vencimento = vencimento;
    p.taxaJurosCobranca = taxaJuros;
    p.taxaMultaCobranca = taxaMulta;
    p.banco = banco;
    // no index for either month: no correction, as the statement's NULL reads
    p.correcao = m_indiceReferencia.isZero() ? Currency()
                                             : correcaoComoOBanco(m_indiceReferencia, indice(vencimento.date()), valor);
    return EncargosCobranca::calcular(p, m_referencia);
}

EncargosCobranca EncargosEmLote::calcular(int idEmpresa, Currency valor, const QDate &vencimento,
                                          const QString &taxaJuros, const QString &taxaMulta,
                                          const std::optional<EncargosNoBanco::Registrado> &banco)
{
    // Only the day and the time of day count: UTC holds them as given, without
    // asking the system for the time zone.
    return calcular(idEmpresa, valor, vencimento.isValid() ? QDateTime(vencimento, QTime(0, 0), Qt::UTC) : QDateTime(),
                    taxaJuros, taxaMulta, banco);
}

QHash<int, EncargosCobranca> encargosDasCobrancas(TcustomDados &dados, const QString &condicao,
                                                  const QDateTime &referencia)
{
    // One lot serves all the rows, so the indexes and each company are read only once.
    EncargosEmLote lote(referencia);
    QHash<int, EncargosCobranca> encargos;
    // Columns are read by position below: 0 id, 1 value, 2 due date, 3 and 4 the rates, 5 company,
    // 6 to 9 the bank's entry.
    dados.OpenSql(QStringLiteral("SELECT ID_RECEBIMENTO_RECB, VL_EMITIDO_RECB, DT_VENCIMENTO_RECB, VL_TXJUROS_RECB, "
                                 "VL_TXMULTA_RECB, ID_EMPRESA_EMP, FL_REMESSASTATUS_RECB, VL_JUROSBANCO_RECB, "
                                 "VL_MULTABANCO_RECB, DT_VENCIMENTOBANCO_RECB FROM RECEBIMENTO WHERE ")
                  + condicao);
    // A repeated id replaces its earlier entry in the hash.
    for (; !dados.Eof(); dados.Next())
        encargos.insert(dados.AsIntegerAt(0),
                        lote.calcular(dados.AsIntegerAt(5), KxUteis::ToCurrency(dados.AsStringAt(1)),
                                      dados.AsDateAt(2), dados.AsStringAt(3), dados.AsStringAt(4),
                                      EncargosNoBanco::doBanco(dados.AsIntegerAt(6), dados.AsStringAt(7),
                                                               dados.AsStringAt(8), dados.AsDateAt(9))));
    return encargos;
}

QStringList TCobranca::calcularEncargos(int idCobranca, const QDateTime &referencia)
{
    QStringList resultado;
    try {
        // The statement replaces whatever this object had open, so a caller walking rows of its
        // own needs another TCobranca.
        OpenSql(sqlEncargos(idCobranca, referencia));
        for (; !Eof(); Next())
            resultado += EncargosCobranca::calcular(ParametrosEncargos::daLinha(*this), referencia).linhas();
    } catch (const KxError &) {
        // Any KxError gives an empty list rather than a partial one.
        return {};
    }
    return resultado;
}

bool TCobranca::lerProRataDia()
{
    try {
        // Selects the flag from every company row into this object. The return value only tells
        // whether the statement ran; the flag itself is left on the current row.
        OpenSql(QStringLiteral("SELECT FL_PRORATADIA_EMP") + Crlf + QStringLiteral("FROM EMPRESA"));
    } catch (const KxError &) {
        return false;
    }
    return true;
}

void TCobranca::excluirIndicesCorrecao()
{
    // Removes every index row. Errors propagate to the caller, unlike in gravarIndiceCorrecao.
    exe(QStringLiteral(" DELETE FROM ATUALIZACAO_MONETARIA"));
}

bool TCobranca::gravarIndiceCorrecao(int tipo, int mes, const QString &valor, int ano)
{
    try {
        // ano fills %2 and mes fills %3, unlike the parameter order. The index goes through
        // ToSqlDecimal so its decimal text fits the statement.
        exe(QStringLiteral("INSERT INTO ATUALIZACAO_MONETARIA (ID_INDICE_IAM, NM_ANO_ATM, NM_MES_ATM, NM_INDICE_ATM) "
                           "VALUES (%1, %2, %3, %4)")
                .arg(tipo)
                .arg(ano)
                .arg(mes)
                .arg(KxUteis::ToSqlDecimal(valor)));
    } catch (const KxError &) {
        return false;
    }
    return true;
}

void TCobranca::listarIndicesCorrecao()
{
    // Newest year and month first.
    Open(QStringLiteral(" SELECT * FROM ATUALIZACAO_MONETARIA") + Crlf
         + QStringLiteral(" ORDER BY NM_ANO_ATM DESC, NM_MES_ATM DESC"));
}

void TCobranca::listarTiposIndiceCorrecao()
{
    Open(QStringLiteral("SELECT * FROM INDICEATUALIZACAOMONETARIA"));
}
