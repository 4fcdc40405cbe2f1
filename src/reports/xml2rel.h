#pragma once

// The renderers of report documents: fixed-width text, CSV, RTF and HTML. Each one
// reads the rows from the reader's current row to its end, joins its output lines
// with CR LF (each line followed by one), returns the text and, when a file name
// is given, saves it there (Windows-1252).

#include <QList>
#include <QString>

class TLeitorRelatorio;
class TSaidaRelatorio;

namespace xml2rel {

// Text ----------------------------------------------------------------------

QString RelatorioParaTexto(TLeitorRelatorio &leitor, int largura, const QString &arquivo);
void RelatorioParaTexto(TLeitorRelatorio &leitor, int largura, TSaidaRelatorio &saida);
// The width in characters of column n (from 1) of the current row in a text of
// the given width.
int LarguraColunaTexto(int n, const TLeitorRelatorio &leitor, int largura);

// CSV and RTF ----------------------------------------------------------------

QString RelatorioParaCSV(TLeitorRelatorio &leitor, const QString &arquivo);
void RelatorioParaCSV(TLeitorRelatorio &leitor, TSaidaRelatorio &saida);
// A document with a cover row gives no RTF: "" is returned and nothing is saved.
QString RelatorioParaRTF(TLeitorRelatorio &leitor, const QString &arquivo);
// False, with the output to be discarded, for a document with a cover row.
bool RelatorioParaRTF(TLeitorRelatorio &leitor, TSaidaRelatorio &saida);
// The share in percent of column n among the columns the RTF shows.
int LarguraColunaRTF(int n, const TLeitorRelatorio &leitor);

struct CelulaRTF
{
    QString texto; // already formatted
    int largura = 0; // share in percent; 0 for a row-wide cell
};
// One RTF table row; its lines are joined with CR LF.
QString LinhaTabelaRTF(const QList<CelulaRTF> &celulas, const QString &estiloLinha);

// HTML -----------------------------------------------------------------------

// A document with a cover row gives no HTML: "" is returned and nothing is saved.
QString RelatorioParaHTML(TLeitorRelatorio &leitor, const QString &arquivo);
// False, with the output to be discarded, for a document with a cover row.
bool RelatorioParaHTML(TLeitorRelatorio &leitor, TSaidaRelatorio &saida);
// The image address of the current row, a chart row; "" when the items make no
// chart (no items, a pie of total 0, a line chart whose last label is no month).
QString GraficoURL(const TLeitorRelatorio &leitor);
int LarguraColunaHTML(int n, const TLeitorRelatorio &leitor);
int TamanhoFonteHTML(int pontos);

// Setting section "graficos", key "endereco": the chart-image service's scheme and
// host, without the closing "/"; EnderecoGraficosPadrao while the setting is empty.
inline const QString EnderecoGraficosPadrao = QStringLiteral("https://image-charts.com");
QString EnderecoGraficos();

// Shared ---------------------------------------------------------------------

// Writes the text as Windows-1252; raises FileError when the file cannot be written.
void Salvar(const QString &arquivo, const QString &texto);

} // namespace xml2rel
