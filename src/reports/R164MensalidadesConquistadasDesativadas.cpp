// Recurring charges won (started) or lost (ended, or customer deactivated) in a
// period, month by month.

#include "KxRelatorio.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "MensalidadeClass.h"
#include "RelatorioApoio.h"

#include <algorithm>

using namespace RelatorioApoio;

namespace {

// One printed row. Variant A fills it from the query and variant B from the sorted deactivation
// records; data holds the start date in A and the effective end in B.
struct LinhaMensalidade
{
    // Used only to count customers in escreverMeses.
    int idSacado = 0;
    QString cliente; // identifier or id, "/" and name
    QString descricao;
    QDate data;
    Currency valor;
};

// Falls back to ID_CLIENTE_MENS when ST_SINCRO_SAC is blank: a blank identifier with id 42 gives
// "42/" followed by the name.
QString clienteDaLinha(TcustomDados &d)
{
    return codigoSacado(d, QStringLiteral("ID_CLIENTE_MENS")) + QLatin1Char('/') + d.AsString(QStringLiteral("ST_NOME_SAC"));
}

// Value times quantity, as money.
Currency valorDaLinha(TcustomDados &d)
{
    // A value of 150,00 with quantity 2.5 gives 375,00. The quantity is read as a float.
    return d.AsCurrency(QStringLiteral("ST_VALOR_MENS")) * d.AsFloat(QStringLiteral("ST_QNTD_MENS"));
}

} // namespace

// Report 164 has two variants that share the title and query set-up in abrir and the month
// grouping in escreverMeses. They differ in the date each row is filed under.
class TR164 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Mensalidades"); }
    QString tituloSeletor(const QString &letra) const override
    {
        return letra == QLatin1String("A")   ? QStringLiteral("Mensalidades conquistadas")
               : letra == QLatin1String("B") ? QStringLiteral("Mensalidades desativadas")
                                             : QString();
    }

    // The period's name follows the letter, and abrir reads it back as name_inicio and name_fim,
    // so it must match Variante::periodo. Other letters have no parameters.
    std::optional<QStringList> parametros(const QString &letra) override
    {
        const QString periodo = letra == QLatin1String("A") ? QStringLiteral("Conquista")
                              : letra == QLatin1String("B") ? QStringLiteral("Desativação")
                                                            : QString();
        if (periodo.isEmpty())
            return std::nullopt;
        return QStringList{
            periodo + QStringLiteral("=Periodo"),
            periodo + QStringLiteral("_Padrão=Inteiro, meses do atual."),
            QStringLiteral("Apenas_Sacados=Sacados"),
            QStringLiteral("Orientação=Combo,0. Retrato ,1. Paisagem"),
        };
    }

    // Rows stay in query order and are filed under DT_INICIO_MENS. escreverMeses depends on that
    // order to form its months.
    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        TMensalidadeClass mensalidades;
        abrir(mensalidades, sessao, rel, params,
              {"Conquista", "Mensalidades conquistadas", "164A", "Conquistadas de ",
               &TMensalidadeClass::listarMensalidadesConquistadasGp, &TMensalidadeClass::listarMensalidadesConquistadas});
        QList<LinhaMensalidade> linhas;
        // A failed or empty listing skips the loop, and then only the closing totals, all zero,
        // are written.
        if (mensalidades.HasResult())
            for (; !mensalidades.Eof(); mensalidades.Next())
                linhas << LinhaMensalidade{mensalidades.AsInteger(QStringLiteral("ID_CLIENTE_MENS")),
                                           clienteDaLinha(mensalidades),
                                           mensalidades.AsString(QStringLiteral("ST_DESCRICAO_MENS")),
                                           mensalidades.AsDateTime(QStringLiteral("DT_INICIO_MENS")).date(),
                                           valorDaLinha(mensalidades)};
        escreverMeses(rel, linhas, QStringLiteral("Início"));
    }

    // Unlike A, rows are first collected with their effective end and sorted by it before being
    // printed.
    void TS_ExecuteB(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        TMensalidadeClass mensalidades;
        abrir(mensalidades, sessao, rel, params,
              {"Desativação", "Mensalidades desativadas", "164B", "Desativadas de ",
               &TMensalidadeClass::listarMensalidadesDesativadasGp, &TMensalidadeClass::listarMensalidadesDesativadas});
        QList<TBancoDeDadosDesativadas> registros;
        if (mensalidades.HasResult())
            for (; !mensalidades.Eof(); mensalidades.Next()) {
                const QDate fimMens = mensalidades.AsDateTime(QStringLiteral("DT_FIM_MENS")).date();
                const QDate desativacao = mensalidades.AsDateTime(QStringLiteral("DT_DESATIVACAO_SAC")).date();
                // A customer deactivated before its recurring charge ends stops it then.
                QDate efetivo = fimMens;
                // The earlier of the two dates wins, and a missing end takes the deactivation
                // date. An end in month 12 with deactivation in month 5 gives month 5; an end in
                // month 3 with deactivation in month 5 keeps month 3. With neither date valid, the
                // result stays invalid.
                if (desativacao.isValid() && (!fimMens.isValid() || fimMens > desativacao))
                    efetivo = desativacao;
                // Only idSacado, codigoSacado, descricao, fimEfetivo and total are read back from
                // this record below.
                registros.append(TBancoDeDadosDesativadas(
                    mensalidades.AsInteger(QStringLiteral("ID_MENSALIDADE_MENS")), clienteDaLinha(mensalidades),
                    efetivo, desativacao, mensalidades.AsString(QStringLiteral("ST_NOME_SAC")),
                    valorDaLinha(mensalidades), fimMens, mensalidades.AsString(QStringLiteral("ST_DESCRICAO_MENS")),
                    mensalidades.AsInteger(QStringLiteral("ID_CLIENTE_MENS"))));
            }
        // Sorting by effective end brings rows of the same month together for escreverMeses. The
        // stable sort keeps query order among equal dates.
        std::stable_sort(registros.begin(), registros.end(),
                         [](const auto &a, const auto &b) { return a.fimEfetivo < b.fimEfetivo; });
        QList<LinhaMensalidade> linhas;
        for (const TBancoDeDadosDesativadas &r : registros)
            linhas << LinhaMensalidade{r.idSacado, r.codigoSacado, r.descricao, r.fimEfetivo, r.total};
        escreverMeses(rel, linhas, QStringLiteral("Desativação"));
    }

private:
    // Holds what tells the two variants apart: the parameter prefix, title, report code, subtitle
    // prefix, and the listing's template and query methods.
    struct Variante
    {
        const char *periodo, *titulo, *codigo, *prefixo;
        TKxParams (TMensalidadeClass::*parametros)(TDadosSeguranca *);
        QStringList (TMensalidadeClass::*listar)(const TKxParams &);
    };

    // Writes the title block and opens the variant's rows; an error is shown and
    // the report goes on.
    static void abrir(TMensalidadeClass &mensalidades, TGenericoGlobalInfo *sessao, TKxRelatorio &rel,
                      const QStringList &params, const Variante &v)
    {
        // periodo and the texts can hold non-ASCII letters, as in "Desativação", hence fromUtf8.
        // The code is plain ASCII, so fromLatin1 is used for it.
        const QString periodo = QString::fromUtf8(v.periodo);
        const QDate inicio = data(params, periodo + QStringLiteral("_inicio"));
        const QDate fim = data(params, periodo + QStringLiteral("_fim"));
        rel.conf.titulo = QString::fromUtf8(v.titulo);
        rel.conf.tituloC = rel.conf.titulo;
        rel.conf.tituloP.clear();
        rel.conf.descricao.clear();
        rel.conf.codigo = QString::fromLatin1(v.codigo);
        rel.conf.subtitulo = QString::fromUtf8(v.prefixo) + dataCurta(inicio) + QStringLiteral(" até ") + dataCurta(fim);
        // In this report's combo, index 1 is Paisagem.
        rel.conf.horizontal = KxUteis::ToInt(valor(params, QStringLiteral("Orientação"))) == 1;
        tituloAdd(rel, sessao);

        // Calls the variant's template method through the member pointer, for the session's user.
        TKxParams p = (mensalidades.*v.parametros)(usuario(sessao));
        p.SetParam(QStringLiteral("DT_INICIO"), inicio.toString(QStringLiteral("dd/MM/yyyy")));
        p.SetParam(QStringLiteral("DT_FIM"), fim.toString(QStringLiteral("dd/MM/yyyy")));
        const QString sacados = valor(params, QStringLiteral("Apenas_Sacados"));
        // The customer filter is set only when something was chosen; otherwise SACADOS is left as
        // the template gives it.
        if (!sacados.trimmed().isEmpty())
            p.SetParam(QStringLiteral("SACADOS"), sacados);
        mostrarErro((mensalidades.*v.listar)(p.CheckParams()));
    }

    // The three blank cells push the label and the sum to the right. The widths add up to 100.
    static void subtotal(TKxRelatorio &rel, int clientes, Currency soma)
    {
        celula(rel, QString(), 8);
        celula(rel, QString(), 8);
        celula(rel, QString(), 35);
        celula(rel, QStringLiteral("Subtotal: ") + QString::number(clientes) + QStringLiteral("  cliente(s)"), 35,
               TKxColuna::Esquerda, QStringLiteral("negrito"));
        celula(rel, KxUteis::CurrencyToText(soma), 14, TKxColuna::Direita, QStringLiteral("negrito"));
        linha(rel);
    }

    // Groups by the month number alone, as the rows come.
    static void escreverMeses(TKxRelatorio &rel, const QList<LinhaMensalidade> &linhas, const QString &colunaData)
    {
        // mes starts at 0, outside 1 to 12, so the first dated row always opens a group.
        int mes = 0, escritas = 0, clientesMes = 0, clientes = 0, ultimoSacado = 0;
        bool primeiroMes = true;
        Currency somaMes, soma;
        for (const LinhaMensalidade &l : linhas) {
            if (l.data.month() != mes) {
                mes = l.data.month();
                // The previous month's subtotal is written before the new heading. Nothing is
                // written before the first heading.
                if (clientesMes > 0)
                    subtotal(rel, clientesMes, somaMes);
                somaMes = Currency();
                clientesMes = 0;
                // The spacer only separates groups. The first group follows the title block
                // directly.
                if (escritas > 0) {
                    celula(rel, QStringLiteral(" "), 5);
                    linha(rel);
                }
                // The month and year come from the group's first row. Because grouping uses the
                // month alone, a same-numbered month of another year that follows directly is
                // listed under this heading.
                celula(rel, KxUteis::MonthName(mes, false) + QStringLiteral("  ") + QString::number(l.data.year()),
                       20, TKxColuna::Esquerda, QStringLiteral("negrito"));
                // The first heading keeps the style the title block leaves.
                if (primeiroMes)
                    rel.LinhaAdd();
                else
                    linha(rel);
                primeiroMes = false;
                celula(rel, QStringLiteral(" "), 5);
                linha(rel);
                celula(rel, QStringLiteral("Cod/Cliente"), 35);
                celula(rel, QStringLiteral("Produto/Serviço"), 35);
                celula(rel, colunaData, 15, TKxColuna::Centro);
                celula(rel, QStringLiteral("Valor"), 22, TKxColuna::Direita);
                linha(rel, QStringLiteral("cabecalho"));
            }
            celula(rel, l.cliente, 35);
            celula(rel, l.descricao, 35);
            celula(rel, l.data.toString(QStringLiteral("MM/yyyy")), 15, TKxColuna::Centro);
            celula(rel, KxUteis::CurrencyToText(l.valor), 22, TKxColuna::Direita);
            linha(rel);
            somaMes += l.valor;
            soma += l.valor;
            ++escritas;
            // A customer is counted when its id differs from the previous row's, across months
            // too: ids 7, 7, 9, 7 count as 3 customers.
            if (l.idSacado != ultimoSacado) {
                ++clientesMes;
                ++clientes;
                ultimoSacado = l.idSacado;
            }
        }
        // Writes the last month's subtotal, which the loop leaves unwritten.
        if (clientesMes > 0)
            subtotal(rel, clientesMes, somaMes);
        // The closing line counts all rows and customers and shows the grand total.
        celula(rel, QString::number(escritas) + QStringLiteral(" Mensalidade(s)  ") + QString::number(clientes)
                        + QStringLiteral(" cliente(s)"), 70, TKxColuna::Esquerda, QStringLiteral("negrito"));
        celula(rel, QStringLiteral("Total"), 10, TKxColuna::Direita);
        celula(rel, KxUteis::CurrencyToText(soma), 20, TKxColuna::Direita, QStringLiteral("negrito"));
        linha(rel, QStringLiteral("rodape"));
    }
};

// Registers both variants, A and B.
KX_REGISTRAR_RELATORIO(TR164, TS_ExecuteA, TS_ExecuteB)
