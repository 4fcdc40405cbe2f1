/*
 * Writes a report reader's rows to a TSaidaRelatorio as an HTML page in which each row is a
 * one-row table. The row style picks what happens: the row is skipped, a title block is written, a
 * rule is added, a chart image is written, or the shown columns become cells. Cells are built by
 * celula, and LargurasLinha works out the widths for each row. GraficoURL turns a chart row's
 * items into a pie or line query on the chart address. Rendering stops with false at a cover row,
 * and the path overload hands the work to renderizarTexto.
 */
#include "xml2rel.h"
#include "xml2relComum.h"

#include "Currency.h"
#include "Errors.h"
#include "KxUteisConversoes.h"
#include "Win1252.h"

#include <algorithm>
#include <optional>

using namespace xml2rel::comum;

namespace {

// Row background colours. RelatorioParaHTML alternates between them, and highlighted or unstriped
// rows use white.
const QString branco = QStringLiteral("#FFFFFF");
const QString cinza = QStringLiteral("#EFEFEF");

// Chart values and percentages go into the query as decimal text through this helper.
QString numero(Currency valor)
{
    return KxUteis::CurrencyToDecimalText(valor);
}

// The widths of a row's shown columns, worked out once at its first cell.
struct LargurasLinha
{
    // Refers to the caller's list of shown columns, so that list must live at least as long as
    // this struct, as the local in RelatorioParaHTML does. partes stays empty until de() is first
    // called. That call computes the width of every column with partesDe(…, 100, true) at once,
    // and later cells read from the same result.
    const QList<int> &colunas;
    std::optional<QList<int>> partes;
    int de(const TLeitorRelatorio &leitor, qsizetype indice)
    {
        if (!partes)
            partes = partesDe(leitor, colunas, 100, true);
        return partes->at(indice);
    }
};

// Appends one <td> for the column at position indice in the row's shown list, where n is that
// column's number in the reader.
void celula(QString &saida, const TLeitorRelatorio &leitor, qsizetype indice, LargurasLinha &larguras,
            const QString &sty)
{
    const int n = larguras.colunas.at(indice);
    QString texto = campo(leitor, n, "txt");
    // Non-breaking spaces keep runs of spaces visible. CRLF line breaks in the cell text become
    // <br>.
    texto.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    texto.replace(CRLF, QStringLiteral("<br>"));
    // An empty cell still gets a non-breaking space as content.
    if (texto.isEmpty())
        texto = QStringLiteral("&nbsp;");
    // The cell is bold when the whole row is highlighted or when the cell's own style is
    // "negrito".
    if (ehDestaque(sty) || campo(leitor, n, "sty") == QLatin1String("negrito"))
        texto = QStringLiteral("<strong>") + texto + QStringLiteral("</strong>");
    // Alig 2 centres the text, 3 right-aligns it, and any other value, 0 included, aligns it left.
    const qint64 alinhamento = campoInteiro(leitor, n, "Alig");
    const QString lado = alinhamento == 2   ? QStringLiteral("center")
                         : alinhamento == 3 ? QStringLiteral("right")
                                            : QStringLiteral("left");
    const int largura = larguras.de(leitor, indice);
    // The size is clamped to -1..100 before the cast to int, so a large value read from the row
    // cannot overflow. See TamanhoFonteHTML for the mapping.
    const int fonte = xml2rel::TamanhoFonteHTML(
        static_cast<int>(std::clamp<qint64>(campoInteiro(leitor, n, "font.size"), -1, 100)));
    saida += QLatin1String("<td valign=\"top\"  width=\"");
    saida += QString::number(largura);
    saida += QLatin1String("%\"><div align=\"");
    saida += lado;
    saida += QLatin1String("\"><font size=\"");
    saida += QString::number(fonte);
    saida += QLatin1String("\">");
    saida += texto;
    saida += QLatin1String("</font></div></td>");
    saida += CRLF;
}

// One chart point: its value and its trimmed label.
struct ItemGrafico
{
    Currency valor;
    QString rotulo;
};

// Reads items 1..cont from the fields "valor" and "txt". A cont of zero or less gives an empty
// list. A value that cannot be read raises KxError, which GraficoURL catches.
QList<ItemGrafico> itensGrafico(const TLeitorRelatorio &leitor)
{
    QList<ItemGrafico> itens;
    const qint64 cont = xml2cob::ValorInteiro(leitor, QStringLiteral("cont"));
    for (int n = 1; n <= cont; ++n)
        itens << ItemGrafico{KxUteis::ToCurrency(campo(leitor, n, "valor")),
                             campo(leitor, n, "txt").trimmed()};
    return itens;
}

// Builds a 3D pie query. A zero total gives no chart. Items below valorMinimo percent of the total
// are merged into an "Outros" slice. Example: values 50, 30, 15, 5 with valorMinimo 10 give a
// total of 100 and a minimum of 10, so the slices are 50, 30, 15 and "Outros 5%".
std::optional<QString> consultaPizza(const QList<ItemGrafico> &itens, qint64 valorMinimo)
{
    Currency total;
    for (const ItemGrafico &item : itens)
        total += item.valor;
    if (total.isZero())
        return std::nullopt;
    const Currency minimo = total * (static_cast<long double>(valorMinimo) / 100);
    QStringList dados, rotulos;
    Currency resto;
    for (const ItemGrafico &item : itens) {
        if (item.valor < minimo) {
            resto += item.valor;
            continue;
        }
        const QString parte = numero(Currency::fromDouble(item.valor / total * 100));
        dados << parte;
        rotulos << item.rotulo + QLatin1Char(' ') + parte + QLatin1Char('%');
    }
    // The merged slice is only added when both the merged sum and the total are positive.
    if (resto > Currency() && total > Currency()) {
        const QString parte = numero(Currency::fromDouble(resto / total * 100));
        dados << parte;
        rotulos << QStringLiteral("Outros ") + parte + QLatin1Char('%');
    }
    // The labels go out as UTF-8 bytes, not URL-encoded, inside the Windows-1252 page.
    return QStringLiteral("cht=p3&chs=700x180&chco=FF6347,FFD700,436EEE,B0E2FF&chd=t:")
           + dados.join(QLatin1Char(',')) + QStringLiteral("&chl=")
           + Win1252::toUnicode(rotulos.join(QLatin1Char('|')).toUtf8());
}

// The month after a "month/year" label, as "Jan/25".
std::optional<QString> mesSeguinte(const QString &rotulo)
{
    // Exactly one "/" is accepted. MonthNumber returning 0 or a year that is not a number gives no
    // label. A December label rolls over to January of the next year.
    const QStringList partes = rotulo.split(QLatin1Char('/'));
    if (partes.size() != 2)
        return std::nullopt;
    int mes = KxUteis::MonthNumber(partes.at(0).trimmed());
    bool ok = false;
    int ano = partes.at(1).trimmed().toInt(&ok);
    if (mes == 0 || !ok)
        return std::nullopt;
    if (++mes > 12) {
        mes = 1;
        ++ano;
    }
    return KxUteis::MonthName(mes, true) + QLatin1Char('/') + KxUteis::TwoDigitYear(ano);
}

// Builds a line chart query. Points are scaled so the reference value maps to 100, or to -100 when
// every value is zero or below. Example: values 20 and 50 give points 40 and 100. Values -10 and
// -40 use -40 as the reference with a factor of -100, so the points are -25 and -100. If every
// value is zero, every point is 0.
std::optional<QString> consultaLinhas(const QList<ItemGrafico> &itens)
{
    if (itens.isEmpty())
        return std::nullopt;
    // The bounds start at opposite extremes and the loop narrows them to the real maximum and
    // minimum.
    Currency maxV = Currency::fromUnits(-2147483648LL), minV = Currency::fromUnits(2147483647LL);
    for (const ItemGrafico &item : itens) {
        maxV = std::max(maxV, item.valor);
        minV = std::min(minV, item.valor);
    }
    const Currency referencia = maxV > Currency() ? maxV : minV;
    const int fator = referencia > Currency() ? 100 : -100;
    // Start inverted so the first point sets both.
    Currency minP = Currency::fromUnits(100), maxP = Currency::fromUnits(-100);
    QStringList dados, marcas, rotulos;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const ItemGrafico &item = itens.at(i);
        const Currency ponto = referencia.isZero()
                                   ? Currency()
                                   : Currency::fromDouble(item.valor / referencia * fator);
        minP = std::min(minP, ponto);
        maxP = std::max(maxP, ponto);
        dados << numero(ponto);
        marcas << QStringLiteral("f") + numero(item.valor) + QStringLiteral(",,0,")
                      + QString::number(i) + QStringLiteral(",10");
        rotulos << item.rotulo;
    }
    // One extra x label is added for the month after the last one. When the last label is not
    // month/year, no chart is produced at all.
    const std::optional<QString> proximo = mesSeguinte(itens.last().rotulo);
    if (!proximo)
        return std::nullopt;
    rotulos << *proximo;
    // The added label gets a marker at index itens.size() and a data value of -1000, so the data,
    // markers and labels stay the same length.
    marcas << QStringLiteral("t,,0,") + QString::number(itens.size()) + QStringLiteral(",10");
    dados << QStringLiteral("-1000");
    // A flat series still needs a range. All points zero give -1..1. All points equal and positive
    // pull the minimum, and the axis minimum, down to 0. All points equal and negative push the
    // maximum up to 0.
    if (minP.isZero() && maxP.isZero()) {
        minP = Currency::fromUnits(-1);
        maxP = Currency::fromUnits(1);
    } else if (minP == maxP && minP > Currency()) {
        minP = Currency();
        minV = Currency();
    } else if (minP == maxP && minP < Currency()) {
        maxP = Currency();
        maxV = Currency();
    }
    // chds sets the scale from the scaled points. chxr sets the y axis from the raw minimum and
    // maximum values.
    return QStringLiteral("cht=lc&chs=700x400&chtt=&chxt=x,y&chds=") + numero(minP)
           + QLatin1Char(',') + numero(maxP) + QStringLiteral("&chxr=1,") + numero(minV)
           + QLatin1Char(',') + numero(maxV) + QStringLiteral("&chg=-1,-1,2,3&chd=t:")
           + dados.join(QLatin1Char(',')) + QStringLiteral("&chm=") + marcas.join(QLatin1Char('|'))
           + QStringLiteral("&chxl=0:|") + rotulos.join(QLatin1Char('|'));
}

} // namespace

namespace xml2rel {

// One column's share, using the same arguments as the per-row widths in celula except for the -1.
int LarguraColunaHTML(int n, const TLeitorRelatorio &leitor)
{
    return parteDe(leitor, n, -1, 100, true);
}

// Maps point sizes to HTML font sizes: 0 counts as 6. Then 5 or less gives -1, 6 gives 1, 7–8 give
// 2, 9–10 give 3, and anything larger gives 4. Example: 12 gives 4.
int TamanhoFonteHTML(int pontos)
{
    if (pontos == 0)
        pontos = 6;
    if (pontos <= 5)
        return -1;
    if (pontos == 6)
        return 1;
    if (pontos <= 8)
        return 2;
    if (pontos <= 10)
        return 3;
    return 4;
}

// tipo 0 gives a pie and 1–3 give a line chart. Any other type, a failed query or a read error
// returns "", so the <img> gets an empty src.
QString GraficoURL(const TLeitorRelatorio &leitor)
{
    std::optional<QString> consulta;
    try {
        const QList<ItemGrafico> itens = itensGrafico(leitor);
        const qint64 tipo = xml2cob::ValorInteiro(leitor, QStringLiteral("tipo"));
        if (tipo == 0)
            consulta = consultaPizza(itens, xml2cob::ValorInteiro(leitor, QStringLiteral("valorminimo")));
        else if (tipo >= 1 && tipo <= 3)
            consulta = consultaLinhas(itens);
    } catch (const KxError &) {
        // A number beyond reading: the chart is left out, the page is still written.
    }
    return consulta ? EnderecoGraficos() + QStringLiteral("/chart?") + *consulta : QString();
}

QString RelatorioParaHTML(TLeitorRelatorio &leitor, const QString &arquivo)
{
    return renderizarTexto(arquivo, [&](TSaidaRelatorio &saida) { return RelatorioParaHTML(leitor, saida); });
}

// A "horizontal" report uses a fixed 1100-pixel table width, otherwise 100%. The same width is
// used for the rule under header rows.
bool RelatorioParaHTML(TLeitorRelatorio &leitor, TSaidaRelatorio &saida)
{
    for (const char *inicio : {"<html>", "<head>",
                               "   <style> body {  font-family: Arial, Verdana, \"Trebuchet MS\";} </style>",
                               "</head>", "<body>"})
        saida.linha(QString::fromLatin1(inicio));
    const QString largura = xml2cob::ValorLogico(leitor, QStringLiteral("horizontal"))
                                ? QStringLiteral("1100")
                                : QStringLiteral("100%");
    const QString tabela = QStringLiteral("table width=\"") + largura
                           + QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
    // With naozebrar set, every row is white.
    const bool naoZebrar = xml2cob::ValorLogico(leitor, QStringLiteral("naozebrar"));
    QString cor;
    // Reused for every row and truncated before each one.
    QString celulas, linha;
    for (; !leitor.fim(); leitor.proximo()) {
        const QString sty = estilo(leitor);
        // Empty rows are skipped without advancing the stripe colour.
        if (sty == QLatin1String("vazia"))
            continue;
        // What a cover should become in HTML is open: the document is not rendered.
        if (sty == QLatin1String("capa"))
            return false;
        // The title block is written as its own table and does not take part in the striping.
        if (sty == QLatin1String("relatorio")) {
            saida.linha(QStringLiteral("<br><") + tabela + QStringLiteral("  <tr>   <td valign=\"top\"> <h1>")
                          + leitor.valor(QStringLiteral("c.titulo"))
                          + QStringLiteral(" </h1></td>  </tr>  <tr>    <td valign=\"top\"><strong>")
                          + leitor.valor(QStringLiteral("c.subtitulo")) + QStringLiteral("<br>      ")
                          + leitor.valor(QStringLiteral("condominio"))
                          + QStringLiteral("</strong></td>  </tr> </table> <br>"));
            continue;
        }
        // A footer row is preceded by a thin rule.
        if (sty == QLatin1String("rodape"))
            saida.linha(QStringLiteral("<hr size=\"1\">"));
        celulas.truncate(0);
        // A chart row writes its image and then still writes a table row with no cells, which also
        // advances the striping.
        if (sty == QLatin1String("grafico"))
            saida.linha(QStringLiteral("<img src=\"") + GraficoURL(leitor) + QStringLiteral("\">"));
        else
        {
            const QList<int> colunas = colunasExibidas(leitor, -1);
            LargurasLinha larguras{colunas, std::nullopt};
            for (qsizetype i = 0; i < colunas.size(); ++i)
                celula(celulas, leitor, i, larguras, sty);
        }
        // cor starts empty, so the first striped row is grey. A highlighted row is forced to
        // white, and the row after it is grey again.
        cor = cor == cinza ? branco : cinza;
        if (naoZebrar || ehDestaque(sty))
            cor = branco;
        linha.truncate(0);
        linha += QLatin1Char('<');
        linha += tabela;
        linha += QLatin1String("  <tr bgcolor=\"");
        linha += cor;
        linha += QLatin1String("\">");
        linha += celulas;
        linha += QLatin1String("  </tr></table>");
        saida.linha(linha);
        // Header rows are followed by a rule as wide as the table.
        if (ehCabecalho(sty))
            saida.linha(QStringLiteral("<hr width=\"") + largura + QStringLiteral("\" size=\"1\" >"));
    }
    saida.linha(QStringLiteral("</body>"));
    saida.linha(QStringLiteral("</html>"));
    return true;
}

} // namespace xml2rel
