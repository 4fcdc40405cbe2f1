// Comparative statement of income and expenses: two chosen months side by side
// with the difference and the difference in percent.

#include "Demonstrativo.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "PlanoContasClass.h"
#include "RelatorioComum.h"

#include <array>

using namespace RelatorioComum;
using Demonstrativo::grupoDe;
using Demonstrativo::pontos;

namespace {

using Meses = std::array<Currency, 13>; // months 1 and 2, as the account tree keeps them

// The change from the first month to the second in percent; a first month of 0
// counts as a full rise.
Currency variacaoPercentual(Currency primeiro, Currency segundo)
{
    // Equal months give 0, even when both are 0. A first month of 0 gives 100 whatever the second
    // month is. Example: 200 to 250 gives 50 × 100 / 200 = 25.
    if (primeiro == segundo)
        return Currency();
    if (primeiro == Currency())
        return Currency::fromUnits(100);
    return Currency::fromDouble((segundo - primeiro).toLongDouble() * 100.0L / primeiro.toLongDouble());
}

// The two months, then the difference and the percentage.
void comparar(TKxRelatorio &rel, const Meses &v, bool negrito)
{
    // The widths 8, 8, 9 and 7 match the header columns built in TS_ExecuteA.
    dinheiro(rel, 8, v[1], negrito);
    dinheiro(rel, 8, v[2], negrito);
    dinheiro(rel, 9, v[2] - v[1], negrito);
    dinheiro(rel, 7, variacaoPercentual(v[1], v[2]), negrito);
}

QString cabecalhoMes(const QDate &m)
{
    // Short month name and two-digit year, used for the column headings; nomeMes builds the long
    // form for the subtitle.
    return KxUteis::MonthName(m.month(), true) + QLatin1Char('/') + KxUteis::TwoDigitYear(m.year());
}

QString nomeMes(const QDate &m)
{
    return KxUteis::MonthName(m.month(), false) + QStringLiteral(" de ") + QString::number(m.year());
}

} // namespace

class TR161 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Receitas e Despesas"); }
    QString tituloSeletor(const QString &letra) const override
    {
        return letra == QLatin1String("A") ? QStringLiteral("Demonstrativo de Receitas e Despesas (Comparativo)")
                                           : QString();
    }

    std::optional<QStringList> parametros(const QString &letra) override
    {
        Q_UNUSED(letra);
        return QStringList{QStringLiteral("Primeiro_Mês=Mês"),
                           QStringLiteral("Primeiro_Mês_Padrão=Inteiro, meses do atual,-1"),
                           QStringLiteral("Segundo_Mês=Mês"),
                           QStringLiteral("Segundo_Mês_Padrão=Inteiro, meses do atual,0"),
                           QStringLiteral("Detalhado=Não"),
                           QStringLiteral("Máximo_2_Níveis=Não"),
                           QStringLiteral("Agrupar_Valores=Combo,Nenhum,Nivel 2,Nivel 3"),
                           QStringLiteral("SubTotal=Combo,Sem subTotal,2° Nível,3° Nível")};
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params);
};

void TR161::TS_ExecuteA(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params)
{
    const QList<QDate> meses{data(params, QStringLiteral("Primeiro_Mês")), data(params, QStringLiteral("Segundo_Mês"))};
    const bool detalhado = sim(params, QStringLiteral("Detalhado"));
    const bool maximo2 = sim(params, QStringLiteral("Máximo_2_Níveis"));
    const bool comNumero = sim(params, QStringLiteral("Com_Numero_da_Conta"));
    const int agrupar = inteiro(params, QStringLiteral("Agrupar_Valores"));
    // Agrupar_Valores option 0 means no grouping (nivel 0); option 1 gives nivel 2 and option 2
    // gives nivel 3.
    const int nivel = agrupar > 0 ? agrupar + 1 : 0;
    const int subTotal = inteiro(params, QStringLiteral("SubTotal"));

    const Sessao sessao(sessaoGlobal);
    titulo(rel, sessao, QStringLiteral("Demonstrativo de Receitas e Despesas (Comparativo)"), QString(),
           QStringLiteral("161A"),
           QStringLiteral("Entre ") + nomeMes(meses.at(0)) + QStringLiteral(" e ") + nomeMes(meses.at(1))
               + Demonstrativo::sufixoSubtitulo(detalhado, nivel, subTotal));

    TArvorePlc arvore;
    // Fills slots 1 and 2 of each branch's values with the two chosen months.
    Demonstrativo::carregarMeses(arvore, sessaoGlobal, meses, detalhado);

    coluna(rel, 28, QString());
    coluna(rel, 8, cabecalhoMes(meses.at(0)), TKxColuna::Direita);
    coluna(rel, 8, cabecalhoMes(meses.at(1)), TKxColuna::Direita);
    coluna(rel, 9, QStringLiteral("Variação"), TKxColuna::Direita);
    coluna(rel, 7, QStringLiteral("Variação(%)"), TKxColuna::Direita);
    linha(rel, QStringLiteral("titulo"));

    Meses saldos{};
    coluna(rel, 28, QStringLiteral("Saldo anterior"), TKxColuna::Esquerda, true);
    for (int k = 1; k <= 2; ++k) {
        // The opening balance of each month is taken on the day before its first day, for example
        // the last day of month 2 when month 3 is chosen.
        saldos[std::size_t(k)] = Demonstrativo::saldoEm(sessaoGlobal, -1, QDate(meses.at(k - 1).year(),
                                                                                 meses.at(k - 1).month(), 1)
                                                                               .addDays(-1));
        dinheiro(rel, 8, saldos[std::size_t(k)], true);
    }
    coluna(rel, 7, QString());
    coluna(rel, 9, QString(), TKxColuna::Direita);
    linha(rel);

    Meses movimento{};
    // For each group, the visible branches are collected first, then printed, with running totals
    // for the group, for its subtotals and for the overall net movement.
    for (const int grupo : Demonstrativo::grupos(arvore)) {
        QList<const TGalhoArvorePlc *> nos;
        for (int i = 0; i < arvore.count(); ++i) {
            const TGalhoArvorePlc *g = arvore.galho(i);
            const bool topo = TArvorePlc::ehContaRaiz(g->conta);
            if (grupoDe(g->conta) != grupo || !Demonstrativo::visivelNoNivel(arvore, *g, nivel))
                continue;
            // With Máximo_2_Níveis and no grouping, non-root branches of natureza 0 are dropped,
            // leaving roots and value-bearing accounts.
            if (maximo2 && nivel == 0 && !topo && g->natureza == 0)
                continue;
            nos << g;
        }
        const TGalhoArvorePlc *raiz = nullptr;
        Meses doGrupo{}, sub{};
        int contador = 0;
        QString rotulo;
        for (qsizetype i = 0; i < nos.size(); ++i) {
            const TGalhoArvorePlc &g = *nos.at(i);
            const bool topo = TArvorePlc::ehContaRaiz(g.conta);
            // The first root in the group names the group total. A group with no root gets no
            // total line and adds nothing to the final balances, although its values are already
            // in movimento.
            if (topo && !raiz)
                raiz = &g;
            const int p = pontos(g.conta);
            const QString recuo = maximo2 ? (topo ? QString() : QStringLiteral("    ")) : g.indentacao();
            // A branch of natureza 0 starts a new subtotal run. If its dot count equals the
            // SubTotal level, its description becomes the subtotal label.
            if (g.natureza == 0) {
                contador = 0;
                sub = {};
                if (subTotal > 0 && p == subTotal)
                    rotulo = g.descricao.trimmed();
            }
            QString nome;
            QString estilo;
            if (nivel == 0) {
                nome = recuo + QLatin1Char(' ') + (comNumero ? g.conta + QLatin1Char(' ') : QString())
                       + g.descricao.trimmed();
                estilo = g.natureza == 0 && topo ? QStringLiteral("cabecalho") : QStringLiteral("negrito");
            } else {
                nome = (p > 0 ? QStringLiteral("      ") : QString())
                       + (comNumero ? TPlanoContasClass::contaAteNivel(g.conta, nivel - 1) + QLatin1Char(' ')
                                    : QStringLiteral(" "))
                       + QString(g.descricao).remove(QLatin1Char('*')).trimmed();
                if (topo)
                    estilo = QStringLiteral("cabecalho");
            }
            coluna(rel, 28, nome, TKxColuna::Esquerda, topo);
            // Without grouping, only branches of natureza other than 0 show values; with grouping,
            // every non-root branch does.
            const bool comValores = nivel == 0 ? g.natureza != 0 : !topo;
            if (comValores)
                comparar(rel, g.valores, false);
            linha(rel, estilo);
            // Values are summed only for shown rows, and under grouping only for branches of
            // natureza other than 0 or at dot count nivel-1.
            if (comValores && (nivel == 0 || g.natureza != 0 || p == nivel - 1)) {
                for (int k = 1; k <= 2; ++k) {
                    const Currency v = g.valores[std::size_t(k)];
                    movimento[std::size_t(k)] += v;
                    doGrupo[std::size_t(k)] += v;
                    // A subtotal gathers branches at the SubTotal level and one level deeper.
                    if (subTotal > 0 && (p == subTotal || p == subTotal + 1))
                        sub[std::size_t(k)] += v;
                }
                ++contador;
            }
            // A subtotal line is printed once at least two values were summed and the next branch
            // is a natureza 0 heading at the SubTotal level, or the list ends. Example: with
            // SubTotal 2, three accounts followed by a new level-2 heading give one total line.
            if (subTotal > 0 && contador >= 2
                && (i + 1 == nos.size()
                    || (pontos(nos.at(i + 1)->conta) == subTotal && nos.at(i + 1)->natureza == 0))) {
                coluna(rel, 28, recuo + QStringLiteral(" Total de ") + rotulo + QLatin1Char(':'), TKxColuna::Esquerda,
                       true);
                dinheiro(rel, 8, sub[1], true);
                dinheiro(rel, 8, sub[2], true);
                coluna(rel, 9, QString(), TKxColuna::Direita);
                coluna(rel, 7, QString(), TKxColuna::Direita);
                rel.linha.autoAjuste = true;
                linha(rel);
                sub = {};
                contador = 0;
            }
        }
        if (!raiz)
            continue;
        coluna(rel, 28, QStringLiteral("Total de ") + raiz->descricao.trimmed(), TKxColuna::Esquerda, true);
        comparar(rel, doGrupo, true);
        linha(rel);
        // Each group's totals are added to that month's opening balance, which gives the final
        // balances printed below.
        for (int k = 1; k <= 2; ++k)
            saldos[std::size_t(k)] += doGrupo[std::size_t(k)];
        linhaVazia(rel, QString());
    }

    coluna(rel, 28, QStringLiteral("Movimento Líquido(Receitas - Despesas)"), TKxColuna::Esquerda, true);
    comparar(rel, movimento, true);
    linha(rel);
    linhaVazia(rel, QString());

    coluna(rel, 28, QStringLiteral("Saldo Final"), TKxColuna::Esquerda, true);
    dinheiro(rel, 8, saldos[1], true);
    dinheiro(rel, 8, saldos[2], true);
    coluna(rel, 7, QString(), TKxColuna::Esquerda, true);
    coluna(rel, 9, QString(), TKxColuna::Direita, true);
    linha(rel);
    // An empty full-width line carries the footer style.
    coluna(rel, 100, QString(), TKxColuna::Direita);
    linha(rel, QStringLiteral("rodape"));
}

KX_REGISTRAR_RELATORIO(TR161, TS_ExecuteA)
