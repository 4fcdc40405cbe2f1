// Charge listings: the charges whose due, issue, settlement or credit date falls in
// a period, one per row, with the issued and received amounts.

#include "CobrancaClass.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "OperacaoDominio.h"
#include "RelatorioComum.h"

using namespace RelatorioComum;

namespace {

// periodo is the parameter prefix and coluna the SQL date column of the period. liquidadas
// restricts the listing to status 1 and adds the Valor Recebido column.
struct Variante
{
    QChar letra;
    const char *periodo;
    const char *coluna;
    const char *titulo;
    const char *subtitulo;
    bool liquidadas;
};

// The table has no D entry; the registration at the end lists only A, B, C and E.
const Variante Variantes[] = {
    {QLatin1Char('A'), "Vencimento", "DT_VENCIMENTO_RECB", "Cobranças Geradas (por Vencimento)", "Vencimento de ", false},
    {QLatin1Char('B'), "Geração", "DT_GERACAO_RECB", "Cobranças Geradas (por Geração)", "Geração de ", false},
    {QLatin1Char('C'), "Liquidação", "DT_LIQUIDACAO_RECB", "Cobranças Geradas (por Liquidação)", "Liquidação de ", true},
    {QLatin1Char('E'), "Crédito", "DT_RECEBIMENTO_RECB", "Cobranças Geradas (por Crédito)", "Crédito de ", true},
};

// A linear search over the four entries. It returns nullptr for any letter not in the table.
const Variante *variante(const QString &letra)
{
    for (const Variante &v : Variantes)
        if (letra == v.letra)
            return &v;
    return nullptr;
}

} // namespace

class TR106 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Cobranças"); }
    QString tituloSeletor(const QString &letra) const override
    {
        const Variante *v = variante(letra);
        return v ? QString::fromUtf8(v->titulo) : QString();
    }

    std::optional<QStringList> parametros(const QString &letra) override
    {
        const Variante *v = variante(letra);
        if (!v)
            return QStringList{};
        const QString periodo = QString::fromUtf8(v->periodo);
        QStringList lista{periodo + QStringLiteral("=Periodo"),
                          periodo + QStringLiteral("_Padrão=Inteiro, meses do atual."),
                          QStringLiteral("Apenas_Sacados=Sacados"), QStringLiteral("Com_Vencimento=Sim"),
                          QStringLiteral("Com_Liquidação=Sim")};
        // Only C declares Com_Diferença. listar reads it for every liquidadas variant, so E shows
        // the difference only if the parameter is supplied.
        if (letra == QLatin1String("C"))
            lista << QStringLiteral("Com_Diferença=Não");
        // The key here is "Ordenar_por" with a lower-case p. listar reads it with the same
        // spelling.
        lista << QStringLiteral("Ordenar_por=ComboTexto,0. Código,1. Cliente,2. Cobrança,3. Vencimento,"
                                "4. Liquidação,5. Crédito, 6. Valor");
        return lista;
    }

    void TS_ExecuteA(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { listar(s, rel, p, "A"); }
    void TS_ExecuteB(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { listar(s, rel, p, "B"); }
    void TS_ExecuteC(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { listar(s, rel, p, "C"); }
    void TS_ExecuteE(TGenericoGlobalInfo *s, TKxRelatorio &rel, const QStringList &p) { listar(s, rel, p, "E"); }

private:
    void listar(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params,
                const char *letra);
};

void TR106::listar(TGenericoGlobalInfo *sessaoGlobal, TKxRelatorio &rel, const QStringList &params,
                   const char *letra)
{
    // The result is dereferenced without a check. The letter must be one of the table's entries,
    // as the four wrappers pass.
    const Variante &v = *variante(QString::fromLatin1(letra));
    const QString periodo = QString::fromUtf8(v.periodo);
    const QDate inicio = data(params, periodo + QStringLiteral("_inicio"));
    const QDate fim = data(params, periodo + QStringLiteral("_fim"));
    const QString idsTexto = valor(params, QStringLiteral("Apenas_Sacados"));
    const QString ids = idsTexto.trimmed().isEmpty() ? QString() : OperacaoDominio::listaDeChaves(idsTexto);
    const bool comVencimento = sim(params, QStringLiteral("Com_Vencimento"));
    const bool comLiquidacao = sim(params, QStringLiteral("Com_Liquidação"));
    const bool comCredito = sim(params, QStringLiteral("Com_Crédito"));
    // The difference column can only appear for variants that list settled charges.
    const bool comDiferenca = v.liquidadas && sim(params, QStringLiteral("Com_Diferença"));
    const int ordem = inteiro(params, QStringLiteral("Ordenar_por"));

    const Sessao sessao(sessaoGlobal);
    const QString nome = QString::fromUtf8(v.titulo);
    titulo(rel, sessao, nome, nome, QStringLiteral("106") + v.letra,
           QString::fromUtf8(v.subtitulo) + inicio.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" até ")
               + fim.toString(QStringLiteral("dd/MM/yy")));

    // larguraRotulo becomes the width of the footer's "Total " cell for liquidadas variants. It
    // grows by 13 each for Vencimento and Liquidação and by 10 for Crédito; for example, both of
    // the first two give 26. Other variants use a fixed 28.
    int larguraRotulo = 0;
    coluna(rel, 10, QStringLiteral("Número"));
    coluna(rel, 20, QStringLiteral("Cód/Cliente"));
    if (comVencimento) {
        coluna(rel, 11, QStringLiteral("Vencimento"), TKxColuna::Centro);
        larguraRotulo += 13;
    }
    if (comLiquidacao) {
        coluna(rel, 11, QStringLiteral("Liquidação"), TKxColuna::Centro);
        larguraRotulo += 13;
    }
    if (comCredito) {
        coluna(rel, 10, QStringLiteral("Crédito"), TKxColuna::Centro);
        larguraRotulo += 10;
    }
    // The Diferença slot always takes 10 columns and is blank when off, so the money columns after
    // it keep their positions.
    if (comDiferenca)
        coluna(rel, 10, QStringLiteral("Diferença"), TKxColuna::Direita);
    else
        coluna(rel, 10, QString());
    if (v.liquidadas)
        coluna(rel, 14, QStringLiteral("Valor Recebido"), TKxColuna::Direita);
    coluna(rel, 14, QStringLiteral("Valor Emitido"), TKxColuna::Direita);
    linha(rel, QStringLiteral("cabecalho"));

    TCobranca cobranca(sessao.conexao);
    cobranca.ClearFilter();
    // Settled-only is added first, then the period's BETWEEN on its date column, then the optional
    // customer list.
    if (v.liquidadas)
        cobranca.AddFilter(QStringLiteral("FL_STATUS_RECB = 1"));
    cobranca.AddFilter(QString::fromLatin1(v.coluna) + QStringLiteral(" BETWEEN '") + KxUteis::SqlDate(inicio)
                       + QStringLiteral("' AND '") + KxUteis::SqlDate(fim) + QStringLiteral("' "));
    if (!ids.isEmpty())
        cobranca.AddFilter(QStringLiteral("(SACADO.ID_SACADO_SAC IN(") + ids + QStringLiteral(")) "));
    cobranca.listarCobrancasPorFiltro(ordem);
    cobranca.ClearFilter();

    Currency emitido, diferenca, recebido;
    int quantidade = 0;
    for (; cobranca.HasResult() && !cobranca.Eof(); cobranca.Next()) {
        const bool liquidada = cobranca.AsInteger(QStringLiteral("FL_STATUS_RECB")) == 1;
        const Currency vlEmitido = cobranca.AsCurrency(QStringLiteral("VL_EMITIDO_RECB"));
        const Currency vlTotal = cobranca.AsCurrency(QStringLiteral("VL_TOTAL_RECB"));
        const QString identificador = cobranca.AsString(QStringLiteral("ST_SINCRO_SAC"));
        coluna(rel, 10, cobranca.AsString(QStringLiteral("ID_RECEBIMENTO_RECB")));
        // A non-empty ST_SINCRO_SAC is printed as text, otherwise the internal customer id,
        // followed by the name.
        coluna(rel, 20,
               (identificador.isEmpty() ? cobranca.AsString(QStringLiteral("ID_SACADO_SAC")) : identificador)
                   + QStringLiteral(" / ") + cobranca.AsString(QStringLiteral("ST_NOME_SAC")));
        if (comVencimento)
            coluna(rel, 11, textoData(cobranca, QStringLiteral("DT_VENCIMENTO_RECB")), TKxColuna::Centro);
        if (comLiquidacao)
            colunaData(rel, 11, cobranca, QStringLiteral("DT_LIQUIDACAO_RECB"), liquidada);
        if (comCredito)
            colunaData(rel, 10, cobranca, QStringLiteral("DT_RECEBIMENTO_RECB"), liquidada);
        // The difference is the amount received minus the amount issued. For example, 105.00
        // received on 100.00 issued shows 5.00.
        if (comDiferenca)
            dinheiro(rel, 10, vlTotal - vlEmitido);
        else
            coluna(rel, 10, QString());
        if (v.liquidadas)
            dinheiro(rel, 14, vlTotal);
        dinheiro(rel, 14, vlEmitido);
        linha(rel);
        emitido += vlEmitido;
        // diferenca and recebido are summed on every row, even when their columns are not shown.
        diferenca += vlTotal - vlEmitido;
        recebido += vlTotal;
        ++quantidade;
    }

    // The footer mirrors the row layout: count, the "Total " label, the difference slot of 10,
    // then the received and issued totals.
    coluna(rel, 30, QString::number(quantidade) + QStringLiteral(" Cobrança(s)"));
    coluna(rel, v.liquidadas ? larguraRotulo : 28, QStringLiteral("Total "));
    if (comDiferenca)
        dinheiro(rel, 10, diferenca);
    else
        coluna(rel, 10, QString(), TKxColuna::Direita);
    if (v.liquidadas)
        dinheiro(rel, 14, recebido);
    dinheiro(rel, 14, emitido);
    linha(rel, QStringLiteral("rodape"));
}

KX_REGISTRAR_RELATORIO(TR106, TS_ExecuteA, TS_ExecuteB, TS_ExecuteC, TS_ExecuteE)
