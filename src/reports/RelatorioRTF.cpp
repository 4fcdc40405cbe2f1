/*
 * Writes a report reader's rows as an RTF document. It starts with a fixed header holding the code
 * page, colour table and a single font, then adds orientation and margins. The title block and
 * every other shown row become RTF table rows built by LinhaTabelaRTF from cells formatted by
 * celula. Shading alternates between colour index 0 and index 2, which is the light grey
 * (239,239,239) entry of the colour table. Charts and empty rows are left out, and a cover row
 * stops rendering with false.
 */
#include "xml2rel.h"
#include "xml2relComum.h"

using namespace xml2rel::comum;

namespace {

// Colour index 2 in this table is used for row shading. Font f0 is the only font, and every cell
// selects it.
const QStringList cabecalhoRTF{
    QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046"),
    QStringLiteral("{\\colortbl;\\red0\\green0\\blue0;\\red239\\green239\\blue239;\\red0\\green0\\blue255;"
                   "\\red0\\green255\\blue255;\\red0\\green255\\blue0;\\red255\\green0\\blue255;"
                   "\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
                   "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;"
                   "\\red128\\green0\\blue128;\\red128\\green0\\blue0;\\red128\\green128\\blue0;"
                   "\\red128\\green128\\blue128;\\red192\\green192\\blue192;}"),
    QStringLiteral("{\\fonttbl{"),
    QStringLiteral("\\f0\\fnil\\fcharset0 Trebuchet MS;"),
    QStringLiteral("}}"),
};

// Backslashes are escaped first, so the backslashes added in front of braces are not doubled. Line
// breaks become \par.
QString escapar(QString texto)
{
    texto.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    texto.replace(QLatin1Char('{'), QStringLiteral("\\{"));
    texto.replace(QLatin1Char('}'), QStringLiteral("\\}"));
    return texto.replace(CRLF, QStringLiteral("\\par"));
}

// Font size in points (7 for 0), shading colour, bold, alignment (2 centre, 3 right).
QString celula(const QString &texto, qint64 pontos, int sombra, bool negrito, qint64 alinhamento)
{
    // Bold is switched on with \b and off with \b0 around the text only.
    const QString corpo = negrito ? QStringLiteral("\\b ") + texto + QStringLiteral("\\b0") : texto;
    const QChar lado = alinhamento == 2 ? QLatin1Char('c')
                       : alinhamento == 3 ? QLatin1Char('r')
                                          : QLatin1Char('l');
    // \fs takes half-points, so the size is doubled: 0 becomes 7 pt (\fs14) and 10 pt becomes
    // \fs20.
    return QStringLiteral("\\f0\\fs") + QString::number(2 * (pontos == 0 ? 7 : pontos))
           + QStringLiteral("\\cbpat") + QString::number(sombra) + QStringLiteral(" \\q") + lado
           + QLatin1Char(' ') + corpo;
}

} // namespace

namespace xml2rel {

// Same as the HTML width except for the final false argument passed to parteDe.
int LarguraColunaRTF(int n, const TLeitorRelatorio &leitor)
{
    return parteDe(leitor, n, -1, 100, false);
}

// Builds one table row from its cells. Footer rows get a top border on each cell and header rows a
// bottom border. \clwWidth is a percentage in fiftieths, so width 30 becomes 1500, and 0 becomes
// 5000, meaning 100%.
QString LinhaTabelaRTF(const QList<CelulaRTF> &celulas, const QString &estiloLinha)
{
    QString definicoes;
    int borda = 0;
    for (const CelulaRTF &c : celulas) {
        definicoes += QStringLiteral("\\clvertalt");
        if (estiloLinha == QLatin1String("rodape"))
            definicoes += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10");
        if (ehCabecalho(estiloLinha))
            definicoes += QStringLiteral("\\clbrdrb\\brdrs\\brdrw10");
        // Right edges accumulate at 109 twips per percent, so a full row ends at 10900. Example:
        // widths 30 and 70 give edges at 3270 and 10900. A width of 0 always puts the edge at
        // 10900 and leaves the running total unchanged.
        const int direita = c.largura == 0 ? 10900 : (borda += c.largura * 109);
        definicoes += CRLF + QStringLiteral("\\cltxlrtb\\clftsWidth2\\clwWidth")
                      + QString::number(c.largura == 0 ? 5000 : c.largura * 50)
                      + QStringLiteral("\\cellx") + QString::number(direita) + CRLF;
    }
    QString textos;
    for (const CelulaRTF &c : celulas)
        textos += c.texto + QStringLiteral("\\cell ");
    // The cell definitions appear twice, before the texts and again in the closing row group.
    return QStringLiteral("\\trowd\\trftsWidth2") + CRLF + definicoes
           + QStringLiteral("\\pard\\plain\\ql") + CRLF
           + QStringLiteral("\\li0\\ri0\\nowidctlpar\\intbl\\faauto\\rin0\\lin0") + CRLF
           + QStringLiteral("\\fs24\\lang1033\\langfe1033\\cgrid\\langnp1033\\langfenp1033") + CRLF
           + QLatin1Char('{') + textos + QLatin1Char('}') + CRLF
           + QStringLiteral("\\pard\\ql\\li0\\ri0\\widctlpar\\intbl\\aspalpha\\aspnum\\faauto"
                            "\\adjustright\\rin0\\lin0{\\trowd\\trautofit1")
           + CRLF + QStringLiteral("\\intbl") + CRLF + definicoes + QStringLiteral("\\row }");
}

QString RelatorioParaRTF(TLeitorRelatorio &leitor, const QString &arquivo)
{
    return renderizarTexto(arquivo, [&](TSaidaRelatorio &saida) { return RelatorioParaRTF(leitor, saida); });
}

bool RelatorioParaRTF(TLeitorRelatorio &leitor, TSaidaRelatorio &saida)
{
    // Each value written to linhas goes to saida as a line.
    Linhas linhas{saida};
    linhas << cabecalhoRTF;
    if (xml2cob::ValorLogico(leitor, QStringLiteral("horizontal")))
        linhas << QStringLiteral("\\landscape");
    linhas << QStringLiteral("\\viewkind1") << QStringLiteral("\\margl600\\margt600\\margr600\\margb600");
    const bool naoZebrar = xml2cob::ValorLogico(leitor, QStringLiteral("naozebrar"));
    int sombra = 0;
    for (; !leitor.fim(); leitor.proximo()) {
        const QString sty = estilo(leitor);
        // These rows are skipped before the shading toggle, so they do not affect the striping.
        if (sty == QLatin1String("vazia") || sty == QLatin1String("grafico"))
            continue;
        // What a cover should become in RTF is open: the document is not rendered.
        if (sty == QLatin1String("capa"))
            return false;
        // The title block is three full-width single-cell rows: the condominium name at 10 pt, the
        // title at 20 pt and the subtitle at 10 pt. Their text is not escaped and has no shading.
        if (sty == QLatin1String("relatorio")) {
            linhas << QStringLiteral("\\par");
            const std::pair<const char *, int> titulos[] = {
                {"condominio", 10}, {"c.titulo", 20}, {"c.subtitulo", 10}};
            for (const auto &[nome, pontos] : titulos)
                linhas << LinhaTabelaRTF(
                    {{celula(leitor.valor(QLatin1String(nome)), pontos, 0, false, 0), 0}}, sty);
        } else {
            if (sty == QLatin1String("rodape"))
                linhas << QStringLiteral("\\par\\brdrb");
            // Highlighted rows, and every row when naozebrar is set, are unshaded. The toggle
            // below then makes the next row grey.
            if (naoZebrar || ehDestaque(sty))
                sombra = 0;
            QList<CelulaRTF> celulas;
            for (int n : colunasExibidas(leitor, -1)) {
                const bool negrito = ehDestaque(sty) || campo(leitor, n, "sty") == QLatin1String("negrito");
                celulas << CelulaRTF{celula(escapar(campo(leitor, n, "txt")),
                                            campoInteiro(leitor, n, "font.size"), sombra, negrito,
                                            campoInteiro(leitor, n, "Alig")),
                                     LarguraColunaRTF(n, leitor)};
            }
            linhas << LinhaTabelaRTF(celulas, sty);
        }
        // Runs after title blocks as well, so a title block also moves the 0/2 alternation.
        sombra = sombra == 0 ? 2 : 0;
    }
    // Closes the group opened by the first header line.
    linhas << QStringLiteral("}");
    return true;
}

} // namespace xml2rel
