// The invoices issued in a period with their count and total.

#include "KxRelatorio.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "NotaFiscalClass.h"
#include "RelatorioApoio.h"

using namespace RelatorioApoio;

// Report 162 has one variant, A, and builds its rows through the shared cell and row helpers of
// RelatorioApoio.
class TR162 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Notas Fiscais"); }
    QString tituloSeletor(const QString &letra) const override
    {
        return letra == QLatin1String("A") ? QStringLiteral("Notas Fiscais")
                                           : QString();
    }

    // Any letter other than A has no parameter list. The execute below reads the period as
    // Emissão_inicio and Emissão_fim, not under the name Emissão itself.
    std::optional<QStringList> parametros(const QString &letra) override
    {
        if (letra != QLatin1String("A"))
            return std::nullopt;
        return QStringList{
            QStringLiteral("Emissão=Periodo"),
            QStringLiteral("Emissão_Padrão=Inteiro, meses do atual."),
            QStringLiteral("Apenas_Sacados=Sacados"),
            QStringLiteral("Apenas_Emitidas=Sim"),
            QStringLiteral("Ordenar_Por=Combo,0. Número ,1. Emissão, 2. Id Cliente"),
            QStringLiteral("Orientação=Combo,0. Paisagem,1. Retrato"),
        };
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        // An empty or unreadable date comes back as 30/12/1899, and that date then reaches both
        // the subtitle and the query.
        const QDate inicio = data(params, QStringLiteral("Emissão_inicio"));
        const QDate fim = data(params, QStringLiteral("Emissão_fim"));
        rel.conf.titulo = QStringLiteral("Notas Fiscais");
        rel.conf.tituloC = rel.conf.titulo;
        rel.conf.codigo = QStringLiteral("162A");
        rel.conf.subtitulo = QStringLiteral("Emitidas de ") + dataCurta(inicio) + QStringLiteral(" até ") + dataCurta(fim);
        rel.conf.descricao.clear();
        rel.conf.tituloP.clear();
        // Combo index 0 is Paisagem here, so 0 gives a horizontal page. R164 orders its combo the
        // other way round.
        rel.conf.horizontal = KxUteis::ToInt(valor(params, QStringLiteral("Orientação"))) == 0;
        // The configuration above must be complete first, because this call writes the title block
        // from it.
        tituloAdd(rel, sessao);

        // The five widths add up to 100, the same as the data rows below.
        celula(rel, QStringLiteral("Número"), 8);
        celula(rel, QStringLiteral("Emissão"), 8, TKxColuna::Centro);
        celula(rel, QStringLiteral("Cliente"), 35);
        celula(rel, QStringLiteral("Transporte"), 35);
        celula(rel, QStringLiteral("Valor"), 14, TKxColuna::Direita);
        linha(rel, QStringLiteral("cabecalho"));

        TNotaFiscal notas;
        // The template comes from the listing for the session's user. The SetParam calls fill it
        // before CheckParams hands it to listarNotas.
        TKxParams p = notas.listarNotasGp(usuario(sessao));
        p.SetParam(QStringLiteral("CLIENTE"), valor(params, QStringLiteral("Apenas_Sacados")));
        // The order is passed as the combo's index, so "1. Emissão" is sent as "1".
        p.SetParam(QStringLiteral("ORDERBY"), QString::number(KxUteis::ToInt(valor(params, QStringLiteral("Ordenar_Por")))));
        p.SetParam(QStringLiteral("DT_INICIO"), inicio.toString(QStringLiteral("dd/MM/yyyy")));
        p.SetParam(QStringLiteral("DT_FIM"), fim.toString(QStringLiteral("dd/MM/yyyy")));
        p.SetParam(QStringLiteral("APENAS_EMITIDAS"),
                   KxUteis::ToBool(valor(params, QStringLiteral("Apenas_Emitidas"))) ? QStringLiteral("1")
                                                                                     : QStringLiteral("0"));
        // A failed listing shows its error box, and the report still ends with the footer, showing
        // 0 itens and a zero total.
        const bool falhou = mostrarErro(notas.listarNotas(p.CheckParams()));
        Currency total;
        int itens = 0;
        if (!falhou && notas.HasResult()) {
            for (; !notas.Eof(); notas.Next()) {
                celula(rel, notas.AsString(QStringLiteral("ST_NUMERO_NOT")), 8);
                celula(rel, notas.AsString(QStringLiteral("DT_EMISSAO_NOT")), 8, TKxColuna::Centro);
                celula(rel, notas.AsString(QStringLiteral("DESTINO")), 35);
                celula(rel, notas.AsString(QStringLiteral("TRANSPORTE")), 35);
                const Currency v = notas.AsCurrency(QStringLiteral("VL_VALOR_NOT"));
                celula(rel, KxUteis::CurrencyToText(v), 14, TKxColuna::Direita);
                linha(rel);
                // The total adds the Currency values themselves, not their formatted text.
                total += v;
                ++itens;
            }
        }
        celula(rel, QString::number(itens) + QStringLiteral(" itens"), 15, TKxColuna::Esquerda, QStringLiteral("negrito"));
        celula(rel, QStringLiteral("Total"), 35, TKxColuna::Direita);
        celula(rel, KxUteis::CurrencyToText(total), 14, TKxColuna::Direita, QStringLiteral("negrito"));
        linha(rel, QStringLiteral("rodape"));
    }
};

// Registers TR162 with TS_ExecuteA as the runner of variant A.
KX_REGISTRAR_RELATORIO(TR162, TS_ExecuteA)
