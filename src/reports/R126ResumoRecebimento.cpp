// Receipts summary: of the charges due in a year (by month) or in a period (by
// day), how many and how much came in on time, late, or not at all.

#include "CalendarioDaEmpresa.h"
#include "CobrancaClass.h"
#include "Conversion.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "RelatorioComum.h"

#include <QHash>
#include <vector>

using namespace RelatorioComum;

namespace {

// One charge as read from the summary query: its due date, its value and the bucket it is counted
// in.
struct Cobranca
{
    QDate vencimento;
    int balde = -1; // 0 on time, 1 late, 2 not received, -1 counted nowhere
    Currency valor;
};

// Count and sum of the three buckets.
struct Acumulado
{
    // Both arrays are indexed by bucket number 0, 1 or 2.
    std::array<Currency, 3> soma{};
    std::array<int, 3> quantidade{};

    // Charges left in bucket -1 (statuses other than 0 or 1) add neither value nor count.
    void somar(const Cobranca &c)
    {
        if (c.balde < 0)
            return;
        soma[c.balde] += c.valor;
        ++quantidade[c.balde];
    }
    // The total includes the not-received bucket, so it is the value of every counted charge.
    Currency total() const { return soma[0] + soma[1] + soma[2]; }
    int quantidadeTotal() const { return quantidade[0] + quantidade[1] + quantidade[2]; }
};

std::vector<Cobranca> lerCobrancas(TCobranca &dados, const QDate &inicio, const QDate &fim)
{
    // The due-date range is inclusive at both ends. The filter is cleared right after the query,
    // so the caller's TCobranca carries no leftover condition.
    dados.ClearFilter();
    dados.AddFilter(QStringLiteral("DT_VENCIMENTO_RECB BETWEEN '") + KxUteis::SqlDate(inicio)
                    + QStringLiteral("' AND '") + KxUteis::SqlDate(fim) + QStringLiteral("' "));
    dados.listarResumoRecebimentos();
    dados.ClearFilter();
    std::vector<Cobranca> lista;
    // One calendar per company is loaded, on the first received charge of that company. operator[]
    // inserts an empty pointer, which the null check then fills.
    QHash<int, std::shared_ptr<const CalendarioBancario>> calendarios;
    for (; dados.HasResult() && !dados.Eof(); dados.Next()) {
        Cobranca c;
        c.vencimento = dados.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")).date();
        c.valor = dados.AsCurrency(QStringLiteral("VL_TOTAL_RECB"));
        const int status = dados.AsInteger(QStringLiteral("FL_STATUS_RECB"));
        // Status 1 counts as received, late or not by the company calendar, and status 0 as not
        // received. Any other status stays -1, yet the charge is still kept in the list, so it
        // still marks month and day boundaries for the callers.
        if (status == 1) {
            // A credit on the due day is on time, and on the next business day after a
            // due day without banking.
            const QDate credito = dados.AsDateTime(QStringLiteral("DT_RECEBIMENTO_RECB")).date();
            auto &calendario = calendarios[dados.AsInteger(QStringLiteral("ID_EMPRESA_EMP"))];
            if (!calendario)
                calendario = CalendarioDaEmpresa::daEmpresa(dados.AsInteger(QStringLiteral("ID_EMPRESA_EMP")));
            // A received charge with no valid credit date goes in the on-time bucket without
            // consulting the calendar.
            c.balde = credito.isValid() && calendario->emAtraso(c.vencimento, credito) ? 1 : 0;
        } else if (status == 0) {
            c.balde = 2;
        }
        lista.push_back(c);
    }
    return lista;
}

// The year is compared too, so January of two different years counts as two months.
bool mesmoMes(const QDate &a, const QDate &b)
{
    return a.year() == b.year() && a.month() == b.month();
}

// The first column takes 4, and each of the four labels takes 18 plus an untitled 6-wide count
// column, 100 in all. The asterisks point to the footnote written by resumo.
void cabecalho(TKxRelatorio &rel, const QString &primeira)
{
    coluna(rel, 4, primeira, TKxColuna::Centro);
    for (const char *rotulo : {"Antes Venc.*", "Após Venc.*", "Não Recebidos.*", "Total*"}) {
        coluna(rel, 18, QString::fromUtf8(rotulo), TKxColuna::Direita);
        coluna(rel, 6, QString());
    }
    linha(rel, QStringLiteral("cabecalho"));
}

// Matches the header layout: for each bucket the value and then the count, followed by the totals.
// estilo is empty for detail rows and "rodape" for totals.
void valores(TKxRelatorio &rel, const QString &primeira, const Acumulado &a, const QString &estilo)
{
    coluna(rel, 4, primeira, TKxColuna::Centro);
    for (std::size_t i = 0; i < 3; ++i) {
        dinheiro(rel, 18, a.soma[i]);
        coluna(rel, 6, QString::number(a.quantidade[i]));
    }
    dinheiro(rel, 18, a.total());
    coluna(rel, 6, QString::number(a.quantidadeTotal()));
    linha(rel, estilo);
}

// A zero part returns zero without dividing, which also covers a zero whole when every bucket is
// empty. Otherwise 3 of 4 gives 100 × 3 / 4 = 75.
QString percentual(Currency parte, Currency todo)
{
    if (parte == Currency())
        return KxUteis::CurrencyToText(Currency());
    return KxUteis::CurrencyToText(Currency::fromDouble(100.0L * parte.toLongDouble() / todo.toLongDouble()));
}

// Writes four lines of figures: count and value on time, then count and value late. The
// not-received bucket has no line of its own but is in both totals.
void resumo(TKxRelatorio &rel, const Acumulado &a, bool anual)
{
    coluna(rel, 25, QString());
    coluna(rel, 50, QStringLiteral("Resumo"));
    coluna(rel, 25, QString());
    linha(rel, QStringLiteral("cabecalho"));

    // Counts are turned into Currency so that percentual can divide them like values; the same
    // conversion on both sides leaves the ratio unchanged.
    const Currency qTotal = Currency::fromUnits(a.quantidadeTotal());
    const QString textos[4] = {
        anual && a.quantidade[0] == 0
            ? QStringLiteral("%  da quantidade total de boletos, foram liquidados sem atraso.")
            : QStringLiteral("%  da quantidade total de boletos que foram liquidados sem atraso."),
        anual ? QStringLiteral("%  do valor total, foi recebido sem atraso.")
              : QStringLiteral("%  do valor total foi recebido sem atraso."),
        anual ? QStringLiteral("%  da quantidade total de boletos, foram liquidados com atraso.")
              : QStringLiteral("%  da quantidade total de boletos que foram liquidados com atraso."),
        anual ? QStringLiteral("%  do valor total, foi recebido com atraso.")
              : QStringLiteral("%  do valor total foi recebido com atraso."),
    };
    const QString figuras[4] = {
        percentual(Currency::fromUnits(a.quantidade[0]), qTotal),
        percentual(a.soma[0], a.total()),
        percentual(Currency::fromUnits(a.quantidade[1]), qTotal),
        percentual(a.soma[1], a.total()),
    };
    for (int i = 0; i < 4; ++i) {
        coluna(rel, 25, QString());
        coluna(rel, 50, figuras[i] + textos[i]);
        coluna(rel, 25, QString());
        linha(rel, QStringLiteral("texto"));
    }
    // Explains the asterisks of the column headers.
    coluna(rel, 100, QStringLiteral("(*) Valor e quantidade de cobranças"), TKxColuna::Centro);
    linha(rel, QStringLiteral("texto"));
    coluna(rel, 20, QStringLiteral(" "));
    linha(rel, QStringLiteral("rodape"));
}

} // namespace

class TR126 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Cobranças"); }
    QString tituloSeletor(const QString &letra) const override
    {
        return letra == QLatin1String("A")   ? QStringLiteral("Resumo dos Recebimentos (Anual)")
               : letra == QLatin1String("B") ? QStringLiteral("Resumo dos Recebimentos (Mensal)")
                                             : QString();
    }

    // Unknown letters get an empty list rather than nullopt.
    std::optional<QStringList> parametros(const QString &letra) override
    {
        if (letra == QLatin1String("A"))
            return QStringList{QStringLiteral("Ano=Ano"), QStringLiteral("Ano_Padrão=Inteiro, ano do atual.")};
        if (letra == QLatin1String("B"))
            return QStringList{QStringLiteral("Período=Periodo"),
                               QStringLiteral("Período_Padrão=Inteiro, meses do atual.")};
        return QStringList{};
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params);
    void TS_ExecuteB(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params);

private:
    static void tituloResumo(TKxRelatorio &rel, const Sessao &sessao, const QString &nome, const QString &codigo,
                             const QDate &inicio, const QDate &fim)
    {
        // The subtitle reads "Entre  dd/MM/yyyy  e  dd/MM/yyyy", with two spaces around each
        // joining word.
        titulo(rel, sessao, nome, QString(), codigo,
               QStringLiteral("Entre  ") + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  e  ")
                   + fim.toString(QStringLiteral("dd/MM/yyyy")));
    }
};

void TR126::TS_ExecuteA(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params)
{
    // The year covers 1 January to 31 December, both days included by lerCobrancas.
    const int ano = Conversion::toInt(valor(params, QStringLiteral("Ano")));
    const QDate inicio(ano, 1, 1), fim(ano, 12, 31);
    const Sessao sessao(sessaoGlobal);
    tituloResumo(rel, sessao, QStringLiteral("Resumo dos Recebimentos (Anual)"), QStringLiteral("126A"), inicio, fim);
    cabecalho(rel, QStringLiteral("Mês"));

    TCobranca dados(sessao.conexao);
    const std::vector<Cobranca> cobrancas = lerCobrancas(dados, inicio, fim);
    Acumulado mes, doAno;
    // Grouping only compares each charge with the next, so it depends on the rows arriving in
    // due-date order. Charges due 10 and 25 March, then 5 April, write March after the 25th and
    // April at the end.
    for (std::size_t i = 0; i < cobrancas.size(); ++i) {
        const Cobranca &c = cobrancas[i];
        mes.somar(c);
        doAno.somar(c);
        const bool fimDoMes = i + 1 == cobrancas.size() || !mesmoMes(cobrancas[i + 1].vencimento, c.vencimento);
        // A month whose running total is zero writes no row.
        if (fimDoMes && mes.total() != Currency()) {
            valores(rel, KxUteis::MonthName(c.vencimento.month(), true), mes, QString());
            mes = {};
        }
    }
    // The year's totals go in a footer row with an empty month column, followed by the
    // percentages.
    valores(rel, QString(), doAno, QStringLiteral("rodape"));
    resumo(rel, doAno, true);
}

void TR126::TS_ExecuteB(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params)
{
    const QDate inicio = data(params, QStringLiteral("Período_inicio"));
    const QDate fim = data(params, QStringLiteral("Período_fim"));
    const Sessao sessao(sessaoGlobal);
    tituloResumo(rel, sessao, QStringLiteral("Resumo dos Recebimentos (Mensal)"), QStringLiteral("126B"), inicio, fim);

    TCobranca dados(sessao.conexao);
    const std::vector<Cobranca> cobrancas = lerCobrancas(dados, inicio, fim);
    Acumulado dia, mes, total;
    for (std::size_t i = 0; i < cobrancas.size(); ++i) {
        const Cobranca &c = cobrancas[i];
        // A new month heading and column header open for the first charge, and whenever the due
        // month differs from the previous charge's.
        if (i == 0 || !mesmoMes(cobrancas[i - 1].vencimento, c.vencimento)) {
            coluna(rel, 100,
                   KxUteis::MonthName(c.vencimento.month(), false) + QStringLiteral("    ")
                       + QString::number(c.vencimento.year()),
                   TKxColuna::Esquerda, true);
            linha(rel);
            cabecalho(rel, QStringLiteral("Dia"));
        }
        dia.somar(c);
        mes.somar(c);
        total.somar(c);
        const bool ultima = i + 1 == cobrancas.size();
        // A day row is written when the next charge falls on another date, or this is the last,
        // provided the running month total is non-zero. This check comes before the month check,
        // so the last day's row precedes the month footer while mes still holds its sums.
        if ((ultima || cobrancas[i + 1].vencimento != c.vencimento) && mes.total() != Currency()) {
            // The day is padded to two digits, 5 becoming "05".
            valores(rel, QStringLiteral("%1").arg(c.vencimento.day(), 2, 10, QLatin1Char('0')), dia, QString());
            dia = {};
        }
        // Each month closes with its footer and a blank text row.
        if ((ultima || !mesmoMes(cobrancas[i + 1].vencimento, c.vencimento)) && mes.total() != Currency()) {
            valores(rel, QString(), mes, QStringLiteral("rodape"));
            linhaVazia(rel, QStringLiteral("texto"));
            mes = {};
        }
    }
    // Only the percentages summarise the whole period; unlike A, there is no grand-total row.
    resumo(rel, total, false);
}

KX_REGISTRAR_RELATORIO(TR126, TS_ExecuteA, TS_ExecuteB)
