// Yearly statement of income and expenses: 2 to 12 consecutive months side by
// side, the accounts under their top-level groups, with each month's net movement
// and closing balance.

#include "Demonstrativo.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "PlanoContasClass.h"
#include "RelatorioComum.h"

#include <QList>

#include <algorithm>
#include <array>

using namespace RelatorioComum;

namespace {

using Meses = std::array<Currency, 13>; // months 1 to 12, as the account tree keeps them

class Anual
{
public:
    Anual(TKxRelatorio &rel, int meses, bool comMedia) : m_rel(rel), m_n(meses), m_media(comMedia) {}

    // One cell per month, then the average and the total.
    void valores(const Meses &v, bool negrito, bool mediaNegrito)
    {
        // The sum starts from a default Currency and collects exactly the months that get a cell,
        // so the total and the average cover the same months as the header, no more and no fewer.
        Currency soma;
        // Months are read from index 1 up to m_n. Index 0 of Meses is never read here, so month k
        // sits in slot k, matching the header's meses.at(k - 1).
        for (int k = 1; k <= m_n; ++k) {
            dinheiro(m_rel, 8, v[std::size_t(k)], negrito);
            soma += v[std::size_t(k)];
        }
        if (m_media)
            dinheiro(m_rel, 7, Currency::fromDouble(soma.toLongDouble() / m_n), mediaNegrito);
        dinheiro(m_rel, 9, soma, negrito);
    }

    // The average and total cells of a row without them.
    void semTotais(bool negrito)
    {
        // Empty cells in the average and total positions keep a row's columns lined up with the
        // header, which has the average column only when comMedia is set.
        if (m_media)
            coluna(m_rel, 7, QString(), TKxColuna::Esquerda, negrito);
        coluna(m_rel, 9, QString(), TKxColuna::Direita, negrito);
    }

private:
    // The report is held by reference, so every cell is written into the caller's report; an Anual
    // must not outlive it.
    TKxRelatorio &m_rel;
    // Number of months per row: the loop bound for the cells and the divisor of the average.
    int m_n;
    bool m_media;
};

} // namespace

class TR111 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Receitas e Despesas"); }
    QString tituloSeletor(const QString &letra) const override
    {
        // Only letter A has a selector title; any other letter gets an empty one.
        return letra == QLatin1String("A") ? QStringLiteral("Demonstrativo de Receitas e Despesas Anual")
                                           : QString();
    }

    std::optional<QStringList> parametros(const QString &letra) override
    {
        // Every letter gets the same parameter list.
        Q_UNUSED(letra);
        return QStringList{QStringLiteral("Mês_inicial=Mês"),
                           QStringLiteral("Mês_inicial_Padrão=Inteiro, meses do atual."),
                           QStringLiteral("Detalhado=Não"),
                           QStringLiteral("Com_média=Não"),
                           QStringLiteral("Agrupar_Valores=Combo,Nenhum,Nivel 2,Nivel 3"),
                           QStringLiteral("SubTotal=Combo,Sem subTotal,2° Nível,3° Nível"),
                           QStringLiteral("Quantidade_de_meses=Inteiro,,12,2,12"),
                           QStringLiteral("Orientação=Combo,0. Paisagem,1. Retrato")};
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params);
};

void TR111::TS_ExecuteA(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params)
{
    const QDate inicial = data(params, QStringLiteral("Mês_inicial"));
    // The month count is forced into 2..12. A request for 0 becomes 2 and one for 15 becomes 12,
    // which also keeps k within the 13 slots of Meses.
    const int n = std::clamp(inteiro(params, QStringLiteral("Quantidade_de_meses")), 2, 12);
    const bool detalhado = sim(params, QStringLiteral("Detalhado"));
    const bool comMedia = sim(params, QStringLiteral("Com_média"));
    const bool comNumero = sim(params, QStringLiteral("Com_Numero_da_Conta"));
    const int agrupar = inteiro(params, QStringLiteral("Agrupar_Valores"));
    // The Agrupar_Valores combo index becomes a depth: 0 (Nenhum) gives 0, meaning no grouping; 1
    // gives 2; 2 gives 3.
    const int nivel = agrupar > 0 ? agrupar + 1 : 0;
    const int subTotal = inteiro(params, QStringLiteral("SubTotal"));

    QList<QDate> meses;
    // Each month starts on its first day, and addMonths rolls across the year. A start in November
    // with n = 3 yields November, December and January of the next year.
    for (int k = 0; k < n; ++k)
        meses << QDate(inicial.year(), inicial.month(), 1).addMonths(k);

    // The subtitle spans the first and last month of the list as month/year, so a range that
    // crosses a year shows both years.
    QString subtitulo = KxUteis::MonthName(meses.first().month(), false) + QLatin1Char('/')
                        + QString::number(meses.first().year()) + QStringLiteral(" até ")
                        + KxUteis::MonthName(meses.last().month(), false) + QLatin1Char('/')
                        + QString::number(meses.last().year());
    subtitulo += Demonstrativo::sufixoSubtitulo(detalhado, nivel, subTotal);
    // Combo index 0 ("0. Paisagem") selects the horizontal layout; any other index selects the
    // vertical one.
    rel.conf.horizontal = inteiro(params, QStringLiteral("Orientação")) == 0;
    const Sessao sessao(sessaoGlobal);
    titulo(rel, sessao, QStringLiteral("Demonstrativo de Receitas e Despesas Anual"), QString(),
           QStringLiteral("111A"), subtitulo);

    TArvorePlc arvore;
    // The tree is loaded with each month's amounts, which are read back below as g.valores[k] for
    // meses.at(k - 1).
    Demonstrativo::carregarMeses(arvore, sessaoGlobal, meses, detalhado);
    const QList<int> grupos = Demonstrativo::grupos(arvore);

    Anual celulas(rel, n, comMedia);
    // The header widths (28 for the description, 8 per month, then 7 and 9) must stay equal to the
    // widths Anual writes, or the columns drift.
    coluna(rel, 28, QStringLiteral("Descrição"));
    for (const QDate &m : std::as_const(meses))
        coluna(rel, 8, KxUteis::MonthName(m.month(), true) + QLatin1Char('/') + KxUteis::TwoDigitYear(m.year()),
               TKxColuna::Direita);
    if (comMedia)
        coluna(rel, 7, QStringLiteral("Média do período"), TKxColuna::Direita);
    coluna(rel, 9, QStringLiteral("Total do período"), TKxColuna::Direita);
    rel.linha.autoAjuste = true;
    linha(rel, QStringLiteral("cabecalhofixo"));

    // The balance before each month; the month's group totals bring it to its close.
    Meses saldos{};
    // saldos[k] starts as the balance on the day before month k, which is the last day of the
    // previous month, because addDays(-1) is applied to the 1st. Each group's month totals are
    // added to it further on.
    coluna(rel, 28, QStringLiteral("Saldo anterior"));
    for (int k = 1; k <= n; ++k) {
        saldos[std::size_t(k)] = Demonstrativo::saldoEm(sessaoGlobal, -1, meses.at(k - 1).addDays(-1));
        dinheiro(rel, 8, saldos[std::size_t(k)]);
    }
    // This row holds balances, not movements, so it gets blank average and total cells instead of
    // summing them.
    celulas.semTotais(false);
    linha(rel);

    // Grouped amounts hold their descendants', so only the deepest shown account
    // (or one that receives amounts) feeds the totals.
    Meses movimento{};
    // movimento collects the net movement of every group, including groups without a root account,
    // which print no total and leave saldos unchanged.
    for (const int grupo : std::as_const(grupos)) {
        // Only this group's accounts that are visible at the chosen depth are kept, in tree order.
        QList<const TGalhoArvorePlc *> nos;
        for (int i = 0; i < arvore.count(); ++i)
            if (Demonstrativo::grupoDe(arvore.galho(i)->conta) == grupo && Demonstrativo::visivelNoNivel(arvore, *arvore.galho(i), nivel))
                nos << arvore.galho(i);
        // The first root account among the group's rows names the group total line.
        const TGalhoArvorePlc *raiz = nullptr;
        Meses doGrupo{}, sub{};
        // contador counts the rows fed into the totals since the last account that receives no
        // amounts, or since the last printed subtotal.
        int contador = 0;
        QString rotulo;
        for (qsizetype i = 0; i < nos.size(); ++i) {
            const TGalhoArvorePlc &g = *nos.at(i);
            const bool topo = TArvorePlc::ehContaRaiz(g.conta);
            if (topo && !raiz)
                raiz = &g;
            const int p = Demonstrativo::pontos(g.conta);
            // The indent is 6 spaces per point in the account code: an account with 2 points gets
            // 12 spaces.
            const QString recuo(6 * p, QLatin1Char(' '));
            // An account that receives no amounts starts a new subtotal run. When its depth equals
            // the SubTotal choice, its description becomes the label of that run's total.
            if (g.natureza == 0) {
                contador = 0;
                sub = {};
                if (subTotal > 0 && p == subTotal)
                    rotulo = g.descricao.trimmed();
            }
            QString nome;
            // Without grouping, each row shows its full indent, its account number and its
            // description. With grouping, a non-root row gets one fixed 6-space indent, the number
            // cut to nivel - 1 levels, and the description with its asterisks removed.
            if (nivel == 0)
                nome = recuo + (comNumero ? g.conta + QLatin1Char(' ') : QStringLiteral(" ")) + g.descricao.trimmed();
            else
                nome = (p > 0 ? QStringLiteral("      ") : QString())
                       + (comNumero ? TPlanoContasClass::contaAteNivel(g.conta, nivel - 1) + QLatin1Char(' ')
                                    : QStringLiteral(" "))
                       + QString(g.descricao).remove(QLatin1Char('*')).trimmed();
            coluna(rel, 28, nome, TKxColuna::Esquerda, topo);
            // Without grouping, only accounts that receive amounts show values. With grouping,
            // every non-root row shows values.
            const bool comValores = nivel == 0 ? g.natureza != 0 : !topo;
            if (comValores)
                celulas.valores(g.valores, false, false);
            linha(rel);
            // With grouping, a row feeds the totals only if it receives amounts or sits at depth
            // nivel - 1. With nivel 3, that means p == 2. This keeps rows that already include
            // their descendants from being added twice.
            if (comValores && (nivel == 0 || g.natureza != 0 || p == nivel - 1)) {
                for (int k = 1; k <= n; ++k) {
                    const Currency v = g.valores[std::size_t(k)];
                    movimento[std::size_t(k)] += v;
                    doGrupo[std::size_t(k)] += v;
                    // The subtotal takes the rows at the SubTotal depth and one level below it.
                    if (subTotal > 0 && (p == subTotal || p == subTotal + 1))
                        sub[std::size_t(k)] += v;
                }
                ++contador;
            }
            // A subtotal prints only after at least 2 rows have been fed into it. It closes at the
            // group's last row, or when the next row is an account at the SubTotal depth that
            // receives no amounts. For example, a header followed by two accounts and then another
            // header prints "Total de <header>" after the second account.
            if (subTotal > 0 && contador >= 2) {
                const bool ultimo = i + 1 == nos.size();
                // nos.at(i + 1) is evaluated only when this is not the last row, because of the
                // short-circuit of ||.
                const bool fecha = ultimo
                                   || (Demonstrativo::pontos(nos.at(i + 1)->conta) == subTotal && nos.at(i + 1)->natureza == 0);
                if (fecha) {
                    coluna(rel, 28, recuo + QStringLiteral(" Total de ") + rotulo, TKxColuna::Esquerda, true);
                    celulas.valores(sub, true, true);
                    rel.linha.autoAjuste = true;
                    linha(rel);
                    sub = {};
                    contador = 0;
                }
            }
        }
        // A group without a root account gets no total line and no effect on saldos, but its
        // amounts already went into movimento.
        if (!raiz)
            continue;
        coluna(rel, 28, QStringLiteral("       Total de ") + raiz->descricao.trimmed());
        celulas.valores(doGrupo, true, false);
        linha(rel);
        // Adding the group's month totals moves each month's balance from its opening toward its
        // close.
        for (int k = 1; k <= n; ++k)
            saldos[std::size_t(k)] += doGrupo[std::size_t(k)];
        linhaVazia(rel, QString());
    }

    coluna(rel, 28, QStringLiteral("Movimento Líquido(Receitas - Despesas)"), TKxColuna::Esquerda, true);
    celulas.valores(movimento, true, true);
    linha(rel);
    linhaVazia(rel, QString());

    coluna(rel, 28, QStringLiteral("Saldo Final"), TKxColuna::Esquerda, true);
    // The final balance is per month only, so its average and total cells stay blank.
    for (int k = 1; k <= n; ++k)
        dinheiro(rel, 8, saldos[std::size_t(k)], true);
    celulas.semTotais(true);
    linha(rel);
    coluna(rel, 100, QString(), TKxColuna::Direita);
    linha(rel, QStringLiteral("rodape"));
}

// Registers the report class with its entry for letter A.
KX_REGISTRAR_RELATORIO(TR111, TS_ExecuteA)
