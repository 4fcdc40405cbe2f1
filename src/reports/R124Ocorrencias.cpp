// The occurrences of a period by customer (124A), and how often each marker was
// applied in a period, by marker group (124B).

#include "KxRelatorio.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "KxUteisListas.h"
#include "OperacaoDominio.h"
#include "RelatorioApoio.h"
#include "SacadoClass.h"

using namespace RelatorioApoio;

namespace {

// "BETWEEN 'start' AND 'end' " on the column, dates as the database reads them.
QString periodo(const QString &coluna, const QDate &inicio, const QDate &fim)
{
    // Both ends are inclusive under SQL BETWEEN, and the trailing space lets another condition
    // follow. For DT_OCORRENCIA_OCO the result reads "DT_OCORRENCIA_OCO BETWEEN '<start>' AND
    // '<end>' ", with each date in KxUteis::SqlDate form.
    return coluna + QStringLiteral(" BETWEEN '") + KxUteis::SqlDate(inicio) + QStringLiteral("' AND '")
         + KxUteis::SqlDate(fim) + QStringLiteral("' ");
}

} // namespace

// Two variants share this class: A lists occurrences per customer and B counts markers per group.
// Each variant reads its rows through a TSacado whose filters iniciar sets up first.
class TR124 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Clientes"); }
    QString tituloSeletor(const QString &letra) const override
    {
        // Any letter other than A or B gets an empty title.
        return letra == QLatin1String("A")   ? QStringLiteral("Ocorrências")
               : letra == QLatin1String("B") ? QStringLiteral("Estatísticas das Ocorrências")
                                             : QString();
    }

    // Both variants take the period and its default. A adds its customer, observation,
    // customer-details and occurrence-type options, and an unknown letter gets nullopt rather than
    // a list.
    std::optional<QStringList> parametros(const QString &letra) override
    {
        QStringList p{QStringLiteral("Período=Periodo"), QStringLiteral("Período_Padrão=Inteiro, meses do atual.")};
        if (letra == QLatin1String("A"))
            return p << QStringLiteral("Apenas_Sacados=Sacados") << QStringLiteral("Com_Observação=Sim")
                     << QStringLiteral("Com_Informações_do_Sacado=Não")
                     << QStringLiteral("Tipo_da_Ocorrência=TipoOcorrencia");
        if (letra == QLatin1String("B"))
            return p;
        return std::nullopt;
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        TSacado sacados;
        iniciar(sacados, sessao, rel, params, QStringLiteral("Ocorrências"), QStringLiteral("124A"),
                QStringLiteral("DT_OCORRENCIA_OCO"));
        // A type of 0 leaves the occurrence type unfiltered.
        const int tipo = KxUteis::ToInt(valor(params, QStringLiteral("Tipo_da_Ocorrência")));
        if (tipo != 0)
            sacados.AddFilter(QStringLiteral("TIPO_OCORRENCIA.ID_TIPO_OCORRENCIA_TOCO=") + QString::number(tipo));
        // A blank list means every customer; otherwise listaDeChaves builds the contents of the IN
        // clause.
        const QString ids = valor(params, QStringLiteral("Apenas_Sacados")).trimmed();
        if (!ids.isEmpty())
            sacados.AddFilter(QStringLiteral("ID_SACADO_SAC IN(") + OperacaoDominio::listaDeChaves(ids)
                              + QLatin1Char(')'));
        // Every filter must be in place before this call, and iniciar has already cleared any left
        // from an earlier run.
        sacados.listarOcorrenciasPorFiltro();

        const bool comObservacao = KxUteis::ToBool(valor(params, QStringLiteral("Com_Observação")));
        const bool comSacado = KxUteis::ToBool(valor(params, QStringLiteral("Com_Informações_do_Sacado")));
        QString nomeAnterior;
        // The flag forces a header for the first row even when its name equals the empty starting
        // value of nomeAnterior.
        bool primeiro = true;
        for (; !sacados.Eof(); sacados.Next()) {
            // The name is the grouping key: namesakes share a block.
            const QString nome = sacados.AsString(QStringLiteral("ST_NOME_SAC"));
            // Only neighbouring rows are compared, so rows of one name that are not adjacent open
            // a second block.
            if (primeiro || nome != nomeAnterior) {
                primeiro = false;
                nomeAnterior = nome;
                // With customer details, the customer's id is added to TSacado's selection around
                // the embedded report 145C, which takes the place of the plain name line.
                if (comSacado) {
                    TSacado::adicionarIdSelecionado(sacados.AsInteger(QStringLiteral("ID_SACADO_SAC")));
                    rel.AddById(QStringLiteral("145C"), QStringLiteral("Posicão_Em=30/12/1899"), QDate(1899, 12, 30),
                                sessao);
                    TSacado::liberarListaIds(idsSelecionados);
                } else {
                    celula(rel, nome, 100);
                    linha(rel, QStringLiteral("cabecalho"));
                }
                // The three widths add up to 100, the same as the data row below.
                celula(rel, QStringLiteral("Data"), 12);
                celula(rel, QStringLiteral("Categoria"), 29);
                celula(rel, QStringLiteral("Titulo"), 59);
                linha(rel, QStringLiteral("cabecalho"));
            }
            celula(rel, sacados.AsString(QStringLiteral("DT_OCORRENCIA_OCO")), 12);
            celula(rel, sacados.AsString(QStringLiteral("ST_DESCRICAO_TOCO")), 29);
            celula(rel, sacados.AsString(QStringLiteral("ST_TITULO_UOC")), 59);
            linha(rel);
            // The observation row indents 10 and gives the text 90. autoAjuste is set on the row
            // being built, before linha adds it.
            if (comObservacao) {
                celula(rel, QString(), 10);
                celula(rel, KxUteis::UnescapeTokens(sacados.AsString(QStringLiteral("TX_TEXTO_UOC"))), 90);
                rel.linha.autoAjuste = true;
                linha(rel);
            }
        }
    }

    // The period filters DT_ENTRADA_TAO, and listarTotaisTags then yields one row per marker with
    // its TOTAL. A group's block closes when ST_GRUPO_TAG changes.
    void TS_ExecuteB(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        TSacado sacados;
        iniciar(sacados, sessao, rel, params, QStringLiteral("Estatísticas das Ocorrências"), QStringLiteral("124B"),
                QStringLiteral("DT_ENTRADA_TAO"));
        sacados.listarTotaisTags();

        // The first header comes from the first row, before the loop. With no rows the report
        // still shows "Grupo: ", a subtotal of 0 and a Total of 0.
        QString grupo = sacados.Eof() ? QString() : sacados.AsString(QStringLiteral("ST_GRUPO_TAG"));
        celula(rel, QStringLiteral("Grupo: ") + grupo, 100);
        linha(rel, QStringLiteral("cabecalho"));
        int somaGrupo = 0, soma = 0;
        for (; !sacados.Eof(); sacados.Next()) {
            const QString atual = sacados.AsString(QStringLiteral("ST_GRUPO_TAG"));
            // Rows (G1,a,3), (G1,b,2), (G2,c,4) give G1, a 3, b 2 and subtotal 5, then G2 and c 4.
            // Subtotal 4 is written after the loop, and Total is 9.
            if (atual != grupo) {
                fecharGrupo(rel, somaGrupo);
                celula(rel, QStringLiteral("Grupo: ") + atual, 100);
                linha(rel, QStringLiteral("cabecalho"));
                grupo = atual;
                somaGrupo = 0;
            }
            const int total = sacados.AsInteger(QStringLiteral("TOTAL"));
            celula(rel, sacados.AsString(QStringLiteral("ST_NOME_TAG")), 80);
            celula(rel, QString::number(total), 20, TKxColuna::Direita);
            linha(rel);
            somaGrupo += total;
            soma += total;
        }
        // The last group has no following change to close it, so its subtotal is written here.
        fecharGrupo(rel, somaGrupo);
        celula(rel, QStringLiteral(" "), 100);
        linha(rel, QStringLiteral("vazia"));
        celula(rel, QStringLiteral("Total"), 80);
        celula(rel, QString::number(soma), 20, TKxColuna::Direita);
        linha(rel, QStringLiteral("rodape"));
    }

private:
    // The title block, and the period's filter on the date column.
    static void iniciar(TSacado &sacados, TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params,
                        const QString &texto, const QString &codigo, const QString &colunaData)
    {
        // Sets the titles, code and subtitle and adds the title block, then clears the TSacado
        // filters and adds the period one. Callers add their own filters only after this call,
        // since the clear would drop them.
        const QDate inicio = data(params, QStringLiteral("Período_inicio"));
        const QDate fim = data(params, QStringLiteral("Período_fim"));
        rel.conf.titulo = texto;
        rel.conf.tituloC = texto;
        rel.conf.tituloP.clear();
        rel.conf.descricao.clear();
        rel.conf.codigo = codigo;
        rel.conf.subtitulo = QStringLiteral("Período de ") + dataCurta(inicio) + QStringLiteral(" até ") + dataCurta(fim);
        tituloAdd(rel, sessao);
        sacados.ClearFilter();
        sacados.AddFilter(periodo(colunaData, inicio, fim));
    }

    // Writes the subtotal in the same 80/20 split as the marker rows, so it lines up under the
    // TOTAL column.
    static void fecharGrupo(TKxRelatorio &rel, int soma)
    {
        celula(rel, QString(), 80);
        celula(rel, QString::number(soma), 20, TKxColuna::Direita);
        linha(rel, QStringLiteral("rodape"));
    }
};

KX_REGISTRAR_RELATORIO(TR124, TS_ExecuteA, TS_ExecuteB)
