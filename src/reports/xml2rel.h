#pragma once

// The renderers of report documents: fixed-width text, CSV, RTF and HTML. Each one
// reads the rows from the reader's current row to its end, joins its output lines
// with CR LF (each line followed by one), returns the text and, when a file name
// is given, saves it there (Windows-1252).

#include <QList>
#include <QString>

class TXML2Cob;

namespace xml2rel {

// Text ----------------------------------------------------------------------

QString RelatorioParaTexto(TXML2Cob &leitor, int largura, const QString &arquivo);
// The width in characters of column n (from 1) of the current row in a text of
// the given width.
int LarguraColunaTexto(int n, const TXML2Cob &leitor, int largura);

// CSV and RTF ----------------------------------------------------------------

QString RelatorioParaCSV(TXML2Cob &leitor, const QString &arquivo);
// A document with a cover row gives no RTF: "" is returned and nothing is saved.
QString RelatorioParaRTF(TXML2Cob &leitor, const QString &arquivo);
// The share in percent of column n among the columns the RTF shows.
int LarguraColunaRTF(int n, const TXML2Cob &leitor);

struct CelulaRTF
{
    QString texto; // already formatted
    int largura = 0; // share in percent; 0 for a row-wide cell
};
// One RTF table row; its lines are joined with CR LF.
QString LinhaTabelaRTF(const QList<CelulaRTF> &celulas, const QString &estiloLinha);

// HTML -----------------------------------------------------------------------

// A document with a cover row gives no HTML: "" is returned and nothing is saved.
QString RelatorioParaHTML(TXML2Cob &leitor, const QString &arquivo);
// The image address of the current row, a chart row; "" when the items make no
// chart (no items, a pie of total 0, a line chart whose last label is no month).
QString GraficoURL(const TXML2Cob &leitor);
int LarguraColunaHTML(int n, const TXML2Cob &leitor);
int TamanhoFonteHTML(int pontos);

// Setting section "graficos", key "endereco": the chart-image service's scheme and
// host, without the closing "/"; EnderecoGraficosPadrao while the setting is empty.
inline const QString EnderecoGraficosPadrao = QStringLiteral("https://image-charts.com");
QString EnderecoGraficos();

// Shared ---------------------------------------------------------------------

// Writes the text as Windows-1252; raises FileError when the file cannot be written.
void Salvar(const QString &arquivo, const QString &texto);

} // namespace xml2rel
