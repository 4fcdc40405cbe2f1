// Statement of income and expenses of a period: the settled treasury entries and
// the received charges summed per account of the chart, grouped under the
// top-level accounts, between the opening and the closing balance; for one bank
// account, its transfers to and from the company's other accounts too.

#include "Demonstrativo.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "PlanoContasClass.h"
#include "RelatorioComum.h"
#include "TesourariaClass.h"

#include <vector>

using namespace RelatorioComum;

namespace {

QString textoData(const QDate &d)
{
    // Full four-digit year; the short title uses dd/MM/yy instead.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

using Demonstrativo::pontos;

struct Opcoes
{
    bool detalhado = false;
    bool porcentagem = false;
    // maximo2 drops non-root accounts that receive no amounts and prints rows without indentation.
    bool maximo2 = false;
    // Combo index of Agrupar_Valores; 0 means no grouping.
    int agrupar = 0;
    int subTotal = 0;
    // The suffix is "%" only when percentages are requested.
    QString sufixo() const { return porcentagem ? QStringLiteral("%") : QString(); }
};

// The line text of a row of the trial balance.
QString textoLinha(TcustomDados &d, bool detalhado)
{
    const QString descricao = d.AsString(QStringLiteral("DESCRICAO"));
    const QString complemento = d.AsString(QStringLiteral("ST_COMPLEMENTO_MOV"));
    const QString simples = descricao.trimmed().toLower();
    // A generic "Outras" or "Outros" description, compared trimmed and lowercased, is replaced by
    // the complement when the complement is not blank. For example, "Outras" with complement
    // "Tarifa" prints "Tarifa".
    if (simples == QLatin1String("outras") || simples == QLatin1String("outros"))
        return complemento.trimmed().isEmpty() ? descricao : complemento;
    // When detailed, the complement is appended after a space even when it is empty.
    if (detalhado)
        return descricao + QLatin1Char(' ') + complemento;
    return descricao;
}

// The running subtotal of the accounts under one second-level account.
struct SubGrupo
{
    // The label of the current subtotal run; it is cleared after the subtotal prints.
    const TGalhoArvorePlc *rotulo = nullptr;
    // Account code that opened the current run; a row whose parent differs from it starts a new
    // run.
    QString codigo;
    // Set to -1 on a new run, so the row that opens the run brings it to 0.
    int contador = 0;
    Currency soma;
    Currency somaPercentual;
};

// Writes the tree group by group while m_corrente carries the balance. It starts at the opening
// balance, and each group's total is added when that group closes.
class Escrita
{
public:
    // Both the report and the options are held by reference and must outlive the Escrita.
    Escrita(TKxRelatorio &rel, const Opcoes &o, Currency saldo) : m_rel(rel), m_o(o), m_corrente(saldo) {}

    void escrever(const TArvorePlc &arvore)
    {
        std::vector<const TGalhoArvorePlc *> nos;
        for (int i = 0; i < arvore.count(); ++i) {
            const TGalhoArvorePlc *g = arvore.galho(i);
            if (!TArvorePlc::ehContaRaiz(g->conta)) {
                // Root accounts always stay. With maximo2, non-root accounts that receive no
                // amounts are dropped.
                if (m_o.maximo2 && g->natureza == 0)
                    continue;
                // With grouping, accounts deeper than agrupar points are dropped. With agrupar 1,
                // accounts with 0 or 1 points remain.
                if (m_o.agrupar > 0 && pontos(g->conta) + 1 > m_o.agrupar + 1)
                    continue;
            }
            nos.push_back(g);
        }
        for (std::size_t i = 0; i < nos.size(); ++i) {
            const TGalhoArvorePlc *g = nos[i];
            // Each root account closes the previous group and opens its own.
            if (TArvorePlc::ehContaRaiz(g->conta)) {
                abrirGrupo(*g);
                continue;
            }
            conta(*g);
            if (m_o.subTotal > 0) {
                const bool ultimo = i + 1 == nos.size();
                // At the last row, a subtotal needs more than one counted row. Elsewhere, it needs
                // at least 2, and the next row must have a different parent account.
                if (ultimo ? m_sub.contador > 1
                           : m_sub.contador >= 2 && TArvorePlc::contaPai(nos[i + 1]->conta) != TArvorePlc::contaPai(g->conta))
                    subTotal(*g);
            }
        }
        // Closes the last group so its total also reaches m_corrente.
        fecharGrupo();
    }

    Currency corrente() const { return m_corrente; }

private:
    void abrirGrupo(const TGalhoArvorePlc &g)
    {
        fecharGrupo();
        coluna(m_rel, 70, g.descricao.trimmed());
        coluna(m_rel, 6, QString(), TKxColuna::Direita);
        coluna(m_rel, 20, QStringLiteral("Valor"), TKxColuna::Direita);
        linha(m_rel, QStringLiteral("cabecalho"));
        m_grupo = &g;
        // The subtotal state is reset so no run crosses into the next group.
        m_sub = {};
    }

    void fecharGrupo()
    {
        // Without an open group this does nothing, so the first abrirGrupo call and repeated calls
        // print no total.
        if (!m_grupo)
            return;
        // The group total is the root account's slot 1, the slot executar fills with every value.
        const Currency total = m_grupo->valores[1];
        coluna(m_rel, 63, QStringLiteral("        Total de ") + m_grupo->descricao.trimmed());
        coluna(m_rel, 6, QString(), TKxColuna::Direita, true);
        m_rel.coluna.estilo = QStringLiteral("total");
        dinheiro(m_rel, 22, total);
        linha(m_rel);
        m_corrente += total;
        m_grupo = nullptr;
    }

    void conta(const TGalhoArvorePlc &g)
    {
        const bool recebe = g.natureza != 0;
        const Currency valor = g.valores[1];
        // With no group open, the total is zero and no percentage is computed.
        const Currency total = m_grupo ? m_grupo->valores[1] : Currency();
        // A group that sums to nothing has no shares to show.
        QString percentual;
        Currency parte;
        // A group that totals zero shows no percentages, which avoids dividing by zero.
        if (m_o.porcentagem && total != Currency()) {
            // The share is the value as a percentage of the group total: 250 in a group of 1000
            // gives 25.
            parte = Currency::fromDouble(valor.toLongDouble() * 100.0L / total.toLongDouble());
            percentual = KxUteis::CurrencyToText(parte) + m_o.sufixo();
        }

        if (m_o.subTotal > 0) {
            // The label moves to any account that receives no amounts, or to the first row when no
            // label is set.
            if (!m_sub.rotulo || !recebe)
                m_sub.rotulo = &g;
            // A run restarts at an account that receives no amounts, or at one at the SubTotal
            // depth, when its parent differs from the stored code.
            if ((!recebe || pontos(g.conta) == m_o.subTotal) && TArvorePlc::contaPai(g.conta) != m_sub.codigo) {
                m_sub.contador = -1;
                m_sub.somaPercentual = Currency();
                m_sub.codigo = g.conta;
            }
        }

        const QString nome = (m_o.maximo2 ? QString() : g.indentacao()) + g.descricao.trimmed();
        coluna(m_rel, 74, nome, TKxColuna::Esquerda, !recebe);
        // Values show when grouping is on or when the account receives amounts.
        const bool comValores = m_o.agrupar > 0 || recebe;
        if (comValores) {
            coluna(m_rel, 6, percentual, TKxColuna::Direita);
            // Zero values print as a blank cell.
            coluna(m_rel, 20, valor == Currency() ? QString() : KxUteis::CurrencyToText(valor), TKxColuna::Direita);
        }
        linha(m_rel);

        // Every row is counted, but only rows with values add to the sums.
        ++m_sub.contador;
        if (comValores) {
            m_sub.soma += valor;
            m_sub.somaPercentual += parte;
        }
    }

    void subTotal(const TGalhoArvorePlc &g)
    {
        // No subtotal prints without a label, or when the row's description equals the label's.
        if (!m_sub.rotulo || g.descricao.trimmed() == m_sub.rotulo->descricao.trimmed())
            return;
        coluna(m_rel, 74, (m_o.maximo2 ? QString() : g.indentacao()) + QStringLiteral("Total de ")
                              + m_sub.rotulo->descricao.trimmed(),
               TKxColuna::Esquerda, true);
        coluna(m_rel, 7, KxUteis::CurrencyToText(m_sub.somaPercentual) + m_o.sufixo(), TKxColuna::Direita, true);
        dinheiro(m_rel, 20, m_sub.soma, true);
        linha(m_rel);
        m_sub.soma = Currency();
        m_sub.somaPercentual = Currency();
        // Clearing the label lets the next row become the label of the next run.
        m_sub.rotulo = nullptr;
    }

    TKxRelatorio &m_rel;
    const Opcoes &m_o;
    Currency m_corrente;
    const TGalhoArvorePlc *m_grupo = nullptr;
    SubGrupo m_sub;
};

} // namespace

class TR115 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Receitas e Despesas"); }
    QString tituloSeletor(const QString &letra) const override
    {
        return letra == QLatin1String("A")   ? QStringLiteral("Demonstrativo de Receitas e Despesas")
               : letra == QLatin1String("C") ? QStringLiteral("Demonstrativo de Receitas")
               : letra == QLatin1String("D") ? QStringLiteral("Demonstrativo de Despesas")
                                             : QString();
    }

    std::optional<QStringList> parametros(const QString &letra) override
    {
        // Every letter gets the same parameter list.
        Q_UNUSED(letra);
        return QStringList{QStringLiteral("Período=Periodo"),
                           QStringLiteral("Período_Padrão=Inteiro, meses do atual."),
                           QStringLiteral("Detalhado=Sim"),
                           QStringLiteral("Com_porcentagem=Sim"),
                           QStringLiteral("Conta_bancária=ContaBancaria"),
                           QStringLiteral("Centro_custo_Dpto=String,"),
                           QStringLiteral("Centro_custo_Produto=String,"),
                           QStringLiteral("Agrupar_Valores=Combo,Nenhum,Nivel 2,Nivel 3"),
                           QStringLiteral("SubTotal=Combo,Sem subTotal,2° Nível,3° Nível"),
                           QStringLiteral("Máximo_2_Níveis=Não")};
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        // The letters differ only in code, titles and tipo: empty for A, "1" for C (income) and
        // "2" for D (expenses).
        executar(sessao, rel, params, QStringLiteral("115A"), tituloSeletor(QStringLiteral("A")),
                 QStringLiteral("Receitas e Despesas de "), QString());
    }
    void TS_ExecuteC(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        executar(sessao, rel, params, QStringLiteral("115C"), tituloSeletor(QStringLiteral("C")),
                 QStringLiteral("Receitas de "), QStringLiteral("1"));
    }
    void TS_ExecuteD(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        executar(sessao, rel, params, QStringLiteral("115D"), tituloSeletor(QStringLiteral("D")),
                 QStringLiteral("Despesas de "), QStringLiteral("2"));
    }

private:
    static void executar(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params,
                         const QString &codigo, const QString &nome, const QString &nomeC, const QString &tipo)
    {
        const QDate inicio = data(params, QStringLiteral("Período_inicio"));
        const QDate fim = data(params, QStringLiteral("Período_fim"));
        const QString textoConta = valor(params, QStringLiteral("Conta_bancária"));
        // A blank account becomes -1, which is passed to the opening balance, the trial-balance
        // filter and the transfers.
        const int conta = textoConta.trimmed().isEmpty() ? -1 : KxUteis::ToInt(textoConta);
        Opcoes o;
        o.detalhado = sim(params, QStringLiteral("Detalhado"));
        o.porcentagem = sim(params, QStringLiteral("Com_porcentagem"));
        o.maximo2 = sim(params, QStringLiteral("Máximo_2_Níveis"));
        o.agrupar = inteiro(params, QStringLiteral("Agrupar_Valores"));
        o.subTotal = inteiro(params, QStringLiteral("SubTotal"));

        QString subtitulo = QStringLiteral("De ") + textoData(inicio) + QStringLiteral(" até ") + textoData(fim);
        // The Agrupar_Valores index maps to a depth the same way as in the yearly report: 1 gives
        // 2, 2 gives 3.
        subtitulo += Demonstrativo::sufixoSubtitulo(o.detalhado, o.agrupar > 0 ? o.agrupar + 1 : 0, o.subTotal);
        const Sessao sessao(sessaoGlobal);
        const QString curta = QStringLiteral("dd/MM/yy");
        titulo(rel, sessao, nome, nomeC + inicio.toString(curta) + QStringLiteral(" até ") + fim.toString(curta),
               codigo, subtitulo);

        const QDate vespera = inicio.addDays(-1);
        // The opening balance is taken on the day before the period starts.
        const Currency saldo = Demonstrativo::saldoEm(sessaoGlobal, conta, vespera);
        coluna(rel, 68, QStringLiteral("Saldo em ") + textoData(vespera), TKxColuna::Esquerda, true);
        dinheiro(rel, 30, saldo, true);
        linha(rel);

        TArvorePlc arvore;
        TTesourariaClass t;
        QList<QPair<QString, QString>> filtros{
            {QStringLiteral("ID_CONTA_CB"), QString::number(conta)},
            {QStringLiteral("ST_PRODUTO"), valor(params, QStringLiteral("Centro_custo_Produto"))},
            {QStringLiteral("ST_DEPARTAMENTO"), valor(params, QStringLiteral("Centro_custo_Dpto"))}};
        // The FL_TIPO filter is added only for C and D, so A lists both kinds.
        if (!tipo.isEmpty())
            filtros.append({QStringLiteral("FL_TIPO"), tipo});
        // If balancete returns false, the tree stays empty and only the balances and transfers
        // print.
        if (Demonstrativo::balancete(t, sessaoGlobal, inicio, fim, filtros))
            for (; !t.Eof(); t.Next())
                arvore.adicionarValor(t.AsString(QStringLiteral("CONTA")).trimmed(), textoLinha(t, o.detalhado),
                                      QString(), t.AsCurrency(QStringLiteral("VALOR")), 1,
                                      t.AsInteger(QStringLiteral("NATUREZA")));

        Escrita escrita(rel, o, saldo);
        escrita.escrever(arvore);
        // The balance after all group totals; the transfers are added to it next.
        Currency corrente = escrita.corrente();

        // The trial balance has no transfers, while the balances of one account
        // count them: without these lines its closing would not be its balance.
        // Income takes what came in, expenses what left.
        const Demonstrativo::Transferencias transferencias =
            Demonstrativo::transferencias(sessaoGlobal, conta, inicio, fim);
        const auto transferencia = [&](const QString &texto, Currency valor) {
            // A zero transfer prints no row and leaves the balance unchanged.
            if (valor == Currency())
                return;
            coluna(rel, 68, texto);
            dinheiro(rel, 30, valor);
            linha(rel);
            corrente += valor;
        };
        // Letter C ("1") shows only received transfers, D ("2") only sent ones, and A both. Sent
        // amounts are negated so they lower the balance.
        if (tipo != QLatin1String("2"))
            transferencia(QStringLiteral("Transferências recebidas"), transferencias.recebidas);
        if (tipo != QLatin1String("1"))
            transferencia(QStringLiteral("Transferências enviadas"), -transferencias.enviadas);

        // The closing line is the opening plus every group total plus the transfers shown.
        coluna(rel, 68, QStringLiteral("Saldo em ") + textoData(fim), TKxColuna::Esquerda, true);
        dinheiro(rel, 30, corrente, true);
        linha(rel);
        coluna(rel, 100, QString(), TKxColuna::Direita);
        linha(rel, QStringLiteral("rodape"));
    }
};

KX_REGISTRAR_RELATORIO(TR115, TS_ExecuteA, TS_ExecuteC, TS_ExecuteD)
