// Composition of charges: the product lines of the charges, grouped by customer,
// with what the charges' totals add to or take from their lines.

#include "Clock.h"
#include "CobrancaClass.h"
#include "Conversion.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "OperacaoDominio.h"
#include "RelatorioComum.h"

using namespace RelatorioComum;

namespace {

// The "no date" value for period bounds. ativo() treats a bound equal to it as unset.
const QDate DataZero(1899, 12, 30);

// nome is both the parameter prefix (nome_inicio, nome_fim) and the word in the declarations.
// coluna is the SQL date column the period filters.
struct Periodo
{
    const char *nome;
    const char *coluna;
    QDate inicio, fim;
    // A period counts only when both bounds are set. One bound alone adds no filter and no
    // subtitle.
    bool ativo() const { return inicio != DataZero && fim != DataZero; }
};

// The money text with the currency symbol, as the system's currency format writes it.
QString textoMoeda(Currency valor)
{
    // The absolute value is formatted first and the '-' is put in front. A negative amount
    // therefore reads "-R$ " followed by the text of its absolute value.
    const QString texto = QStringLiteral("R$ ") + KxUteis::CurrencyToText(valor < Currency() ? -valor : valor);
    return valor < Currency() ? QLatin1Char('-') + texto : texto;
}

// The letter's main period comes first with its default, then the other three in the order of the
// array, skipping the main one. For B that gives Vencimento with its default, then Geração,
// Liquidação and Crédito. D and unknown letters get only the common parameters.
QStringList declaracoes(const QString &letra)
{
    static const char *const ordem[] = {"Geração", "Vencimento", "Liquidação", "Crédito"};
    const char *principal = nullptr;
    if (letra == QLatin1String("A"))
        principal = "Geração";
    else if (letra == QLatin1String("B"))
        principal = "Vencimento";
    else if (letra == QLatin1String("C"))
        principal = "Liquidação";
    else if (letra == QLatin1String("E"))
        principal = "Crédito";
    QStringList lista;
    if (principal) {
        lista << QString::fromUtf8(principal) + QStringLiteral("=Periodo")
              << QString::fromUtf8(principal) + QStringLiteral("_Padrão=Inteiro, meses do atual.");
        for (const char *p : ordem)
            if (qstrcmp(p, principal) != 0)
                lista << QString::fromUtf8(p) + QStringLiteral("=Periodo");
    }
    lista << QStringLiteral("Apenas_Sacados=Sacados") << QStringLiteral("Com_Geração=Sim")
          << QStringLiteral("Com_Vencimento=Sim") << QStringLiteral("Com_Liquidação=Sim")
          << QStringLiteral("Com_Crédito=Sim") << QStringLiteral("Ordenar_Por=Combo,0. Código,1. Cliente,2. Cobrança");
    return lista;
}

} // namespace

class TR104 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Cobranças"); }
    QString tituloSeletor(const QString &letra) const override
    {
        return letra == QLatin1String("A")   ? QStringLiteral("Composições das Cobranças por Geração")
               : letra == QLatin1String("B") ? QStringLiteral("Composições das Cobranças por Vencimento")
               : letra == QLatin1String("C") ? QStringLiteral("Composições das Cobranças por Liquidação")
               : letra == QLatin1String("D") ? QStringLiteral("Composições das Cobranças Marcadas")
               : letra == QLatin1String("E") ? QStringLiteral("Composições das Cobranças por Crédito")
                                             : QString();
    }

    std::optional<QStringList> parametros(const QString &letra) override
    {
        // The letter must be exactly one character among A to E. For example, "AB" fails the size
        // test and "F" fails the contains test.
        if (letra.size() != 1 || !QStringLiteral("ABCDE").contains(letra))
            return QStringList{};
        return declaracoes(letra);
    }

    void TS_ExecuteA(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { compor(s, rel, p, 'A'); }
    void TS_ExecuteB(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { compor(s, rel, p, 'B'); }
    void TS_ExecuteC(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { compor(s, rel, p, 'C'); }
    void TS_ExecuteD(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { compor(s, rel, p, 'D'); }
    void TS_ExecuteE(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { compor(s, rel, p, 'E'); }

private:
    void compor(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params, char letra);
};

void TR104::compor(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params, char letra)
{
    // In the order of the subtitle; the filter takes Crédito before Liquidação.
    Periodo periodos[] = {{"Geração", "DT_GERACAO_RECB", {}, {}},
                          {"Vencimento", "DT_VENCIMENTO_RECB", {}, {}},
                          {"Liquidação", "DT_LIQUIDACAO_RECB", {}, {}},
                          {"Crédito", "DT_RECEBIMENTO_RECB", {}, {}}};
    for (Periodo &p : periodos) {
        const QString nome = QString::fromUtf8(p.nome);
        const QString inicio = valor(params, nome + QStringLiteral("_inicio"));
        const QString fim = valor(params, nome + QStringLiteral("_fim"));
        // 104D declares no period: from the selector it gets no bounds at all and
        // lists the selected charges, as with the main window's empty bounds.
        if (letra == 'D') {
            // For D, readDate's empty optional becomes DataZero. A missing or unreadable bound
            // then leaves the period inactive.
            p.inicio = Conversion::readDate(inicio).value_or(DataZero);
            p.fim = Conversion::readDate(fim).value_or(DataZero);
        } else {
            p.inicio = Conversion::toDate(inicio);
            p.fim = Conversion::toDate(fim);
        }
    }
    const bool comGeracao = sim(params, QStringLiteral("Com_Geração"));
    const bool comVencimento = sim(params, QStringLiteral("Com_Vencimento"));
    const bool comLiquidacao = sim(params, QStringLiteral("Com_Liquidação"));
    const bool comCredito = sim(params, QStringLiteral("Com_Crédito"));
    const int ordem = inteiro(params, QStringLiteral("Ordenar_Por"));
    const QString idsTexto = valor(params, QStringLiteral("Apenas_Sacados"));
    const QString ids = idsTexto.trimmed().isEmpty() ? QString() : OperacaoDominio::listaDeChaves(idsTexto);

    const QString nome = tituloSeletor(QString(QLatin1Char(letra)));
    QString subtitulo;
    // D starts with today's position, but the loop below overwrites the subtitle with each active
    // period in turn, so the last active one wins. For example, with Geração and Crédito both set,
    // the subtitle shows the Crédito range.
    if (letra == 'D')
        subtitulo = QStringLiteral("Posição em ") + Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    for (const Periodo &p : periodos)
        if (p.ativo())
            subtitulo = QStringLiteral("Periodo entre ") + p.inicio.toString(QStringLiteral("dd/MM/yyyy"))
                        + QStringLiteral(" até ") + p.fim.toString(QStringLiteral("dd/MM/yyyy"));
    const Sessao sessao(sessaoGlobal);
    titulo(rel, sessao, nome, nome, QStringLiteral("104") + QLatin1Char(letra), subtitulo);

    TCobranca cobranca(sessao.conexao);
    cobranca.ClearFilter();
    // D adds no date filter at all, even if bounds arrived. For the other letters, each active
    // period adds a BETWEEN condition on its column.
    if (letra != 'D')
        for (const int i : {0, 1, 3, 2}) {
            const Periodo &p = periodos[i];
            if (p.ativo())
                cobranca.AddFilter(QString::fromLatin1(p.coluna) + QStringLiteral(" BETWEEN  '")
                                   + KxUteis::SqlDate(p.inicio) + QStringLiteral("' AND '") + KxUteis::SqlDate(p.fim)
                                   + QStringLiteral("' "));
        }
    if (!ids.isEmpty())
        cobranca.AddFilter(QStringLiteral("(SACADO.ID_SACADO_SAC IN(") + ids + QStringLiteral(")) "));
    // C and E list only settled charges, those with status 1.
    if (letra == 'C' || letra == 'E')
        cobranca.AddFilter(QStringLiteral("FL_STATUS_RECB = 1"));
    cobranca.listarComposicoesPorFiltro(ordem);
    cobranca.ClearFilter();

    // somaLinhas sums a customer's composition lines. somaCobrancas adds each charge's
    // VL_TOTAL_RECB once. total sums somaCobrancas over all customers.
    Currency somaLinhas, somaCobrancas, total;
    int clientes = 0;
    bool blocoAberto = false;
    QString sacadoAnterior, cobrancaAnterior;
    auto fecharBloco = [&] {
        // The sums are compared as formatted text, so a difference that disappears at the printed
        // precision prints no row. For example, lines of 90.00 against a charge total of 100.00
        // print "Acréscimos" with 10.00. A negative gap prints "Descontos".
        if (KxUteis::CurrencyToText(somaCobrancas) != KxUteis::CurrencyToText(somaLinhas)) {
            coluna(rel, 7, QString());
            coluna(rel, 53, somaCobrancas > somaLinhas ? QStringLiteral("Acréscimos") : QStringLiteral("Descontos"));
            coluna(rel, 10, QString());
            coluna(rel, 10, QString());
            dinheiro(rel, 20, somaCobrancas - somaLinhas);
            linha(rel);
        }
        // The customer's charge total fills one 100-wide right-aligned cell with the currency
        // symbol, and is then added to the report total.
        coluna(rel, 100, textoMoeda(somaCobrancas), TKxColuna::Direita);
        linha(rel, QStringLiteral("rodape"));
        total += somaCobrancas;
    };
    for (; cobranca.HasResult() && !cobranca.Eof(); cobranca.Next()) {
        const QString sacado = codigoSacado(cobranca);
        // Blocks break on any change of the customer code between consecutive rows, so each
        // customer's lines need to be adjacent in the listing.
        if (!blocoAberto || sacado != sacadoAnterior) {
            if (blocoAberto)
                fecharBloco();
            blocoAberto = true;
            sacadoAnterior = sacado;
            coluna(rel, 100, sacado + QStringLiteral(" / ") + cobranca.AsString(QStringLiteral("ST_NOME_SAC")),
                   TKxColuna::Esquerda, true);
            linha(rel);
            coluna(rel, 7, QStringLiteral("Número"));
            coluna(rel, 50, QStringLiteral("Descrição"));
            if (comGeracao)
                coluna(rel, 10, QStringLiteral("Geração"), TKxColuna::Centro);
            if (comVencimento)
                coluna(rel, 10, QStringLiteral("Vencimento"), TKxColuna::Centro);
            if (comLiquidacao)
                coluna(rel, 10, QStringLiteral("Liquidação"), TKxColuna::Centro);
            if (comCredito)
                coluna(rel, 10, QStringLiteral("Crédito"), TKxColuna::Centro);
            coluna(rel, 10, QStringLiteral("Valor"), TKxColuna::Direita);
            linha(rel, QStringLiteral("cabecalho"));
            // Both sums restart with each customer block, so the Acréscimos/Descontos check
            // compares only that customer's figures.
            somaLinhas = somaCobrancas = Currency();
            ++clientes;
        }
        const QString idCobranca = cobranca.AsString(QStringLiteral("ID_RECEBIMENTO_RECB"));
        // The settled flag is passed along with the settlement and credit dates to colunaData.
        const bool liquidada = cobranca.AsInteger(QStringLiteral("FL_STATUS_RECB")) == 1;
        const Currency valorLinha = cobranca.AsCurrency(QStringLiteral("ST_VALOR_COMP"));
        coluna(rel, 7, idCobranca);
        coluna(rel, 50, cobranca.AsString(QStringLiteral("ST_DESCRICAO_COMP")) + QStringLiteral("    ")
                            + cobranca.AsString(QStringLiteral("ST_COMPLEMENTO_COMP")));
        if (comGeracao)
            coluna(rel, 10, textoData(cobranca, QStringLiteral("DT_GERACAO_RECB")), TKxColuna::Centro);
        if (comVencimento)
            coluna(rel, 10, textoData(cobranca, QStringLiteral("DT_VENCIMENTO_RECB")), TKxColuna::Centro);
        if (comLiquidacao)
            colunaData(rel, 10, cobranca, QStringLiteral("DT_LIQUIDACAO_RECB"), liquidada);
        if (comCredito)
            colunaData(rel, 10, cobranca, QStringLiteral("DT_RECEBIMENTO_RECB"), liquidada);
        dinheiro(rel, 10, valorLinha);
        linha(rel);
        somaLinhas += valorLinha;
        // A charge with several composition lines adds its total only once, as long as its rows
        // are consecutive. For example, charge 7 with three lines adds VL_TOTAL_RECB a single
        // time.
        if (idCobranca != cobrancaAnterior)
            somaCobrancas += cobranca.AsCurrency(QStringLiteral("VL_TOTAL_RECB"));
        cobrancaAnterior = idCobranca;
    }
    // When nothing matched, no block is closed. Only the footer prints, with 0 Clientes and a zero
    // total.
    if (blocoAberto)
        fecharBloco();
    // Footer widths are 60 + 30 + 10, matching the 100 used by the customer lines.
    coluna(rel, 60, QString::number(clientes) + QStringLiteral(" Clientes"));
    coluna(rel, 30, QStringLiteral("Total"));
    dinheiro(rel, 10, total);
    linha(rel, QStringLiteral("rodape"));
}

KX_REGISTRAR_RELATORIO(TR104, TS_ExecuteA, TS_ExecuteB, TS_ExecuteC, TS_ExecuteD, TS_ExecuteE)
