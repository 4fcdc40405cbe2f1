#pragma once

// The report builder: the one object through which reports are composed. A caller
// sets the layout (conf), fills the current row (linha) cell by cell (coluna,
// ColunaAdd), closes each row (LinhaAdd), and hands the finished report document
// to the companion program or renders it. Reports are also run by code ("101A")
// through the registry of report classes (AddById).

#include "CartaXMLFacil.h"
#include "Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TGenericoGlobalInfo;
class TLeitorRelatorio;
class TSaidaRelatorio;
class TXML2Cob;

// The layout configuration, written as row keys of the title block and as the
// document's layout globals.
struct TKxRelatorioConf
{
    QString titulo, tituloC, tituloP, subtitulo, codigo, condominio, rodape, descricao;
    bool horizontal = false; // landscape
    int entrecolunas = 7;    // space between columns
    bool naozebrar = false;  // no alternate row shading
    // 0 normal, 1 no page break between reports, 2 compact print, 3 compact titles
    int compactacao = 0;
    QString emitidoem; // issue date and time; empty for none
    QString emitidopor;
    bool sempagina = false; // no page numbers
};

// The row being built.
struct TKxLinha
{
    int altura = 20;
    int valorMinimo = 0; // only on chart rows
    QString estilo;      // "cabecalho", "rodape", "vazia", "grafico", ...
    bool quebraPagina = false;
    bool autoAjuste = false;
    int tipoGrafico = 0; // 0 pie, 1 to 3 line chart
};

// The cell being built.
struct TKxColuna
{
    enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

    QString texto;
    int alinhamento = Esquerda;
    int largura = 100; // the column's share of the row's width
    bool proporcional = true;
    QString estilo; // "negrito"
    // 1 only in the text and CSV renderings, 2 only in print, RTF and HTML
    int exibicao = 0;
    double valor = 0;

    void setTxt(const QString &t);
    // The money text, right-aligned.
    void setValor(Currency v);
};

class TKxRelatorio : public TCartaXMLFacil
{
public:
    // Starts the document (with the program folder's "logo.png" when comLogo).
    TKxRelatorio(bool logoRetangular, const QString &mesRef, bool comLogo);

    TKxRelatorioConf conf;
    TKxLinha linha;
    TKxColuna coluna;

    void ColunaAdd();
    // Closes the current row; the first call writes the layout globals.
    void LinhaAdd();
    void PaginaAdd();
    // The title block.
    void Add();
    void CapaAdd(const QString &sobretitulo, const QString &subtitulo, const QString &titulo,
                 const QString &modelo, const QString &logoGrande, bool comLogo, bool fonteGrande,
                 bool numCapa);
    void GraficoItemAdd(const QString &rotulo, double valor);
    void GraficoAdd(int tipo, int valorMinimo);

    // The closed document's text; its file is deleted.
    QString GetXML();
    // Renders the finished document: a copy of its text is read by TXML2Cob and
    // handed to the renderer; the result is returned and, when fileName is not
    // empty, saved there (Windows-1252). It may be called again, for another format.
    QString Renderizar(const std::function<QString(TXML2Cob &)> &renderizador, const QString &fileName);
    // The finished document as text of the given width, CSV, RTF or HTML; saved
    // to fileName when it is not empty. RTF and HTML give "" for a document with a
    // cover, and save nothing.
    QString SaveTXT(int columns, const QString &fileName);
    QString SaveCSV(const QString &fileName);
    QString SaveRTF(const QString &fileName);
    QString SaveHTML(const QString &fileName);
    // The same renderings written straight to the file as the rows are read, with
    // no text of the whole output; false, with nothing saved, where RTF and HTML
    // give nothing (a document with a cover).
    bool GravarTXT(int columns, const QString &fileName);
    bool GravarCSV(const QString &fileName);
    bool GravarRTF(const QString &fileName);
    bool GravarHTML(const QString &fileName);

    int linhasFechadas() const { return m_linhas; }

    // The registry and runner ---------------------------------------------------

    // The declarations of the code's class and variant, ending with
    // "Inserir_nota=Texto"; none for an unknown class.
    static std::optional<QStringList> Parametros(const QString &codigo);
    // The given name=value pairs completed from the declared defaults, relative to
    // the reference date; empty for a code without declarations.
    static QStringList ResolverParametros(const QString &codigo, const QString &parametros,
                                          const QDate &referencia);
    // Runs the variant into this builder. An unknown code or variant writes
    // nothing; an error of the report class passes on.
    void ExecutarRelatorio(const QString &codigo, const QStringList &parametros,
                           const QDate &referencia, TGenericoGlobalInfo *sessao);
    // The parameters as one text of pairs joined by ";".
    void AddById(const QString &codigo, const QString &parametros, const QDate &referencia,
                 TGenericoGlobalInfo *sessao);
    // Runs the report with reference date 0, closes it, answers the document's
    // MD5 and copies it to the destination (never over an existing file); then Fim.
    void ExecutarParaArquivo(const QString &codigo, const QString &parametros, QString &md5,
                             const QString &destino, TGenericoGlobalInfo *sessao);

private:
    using Renderizador = std::function<bool(TLeitorRelatorio &, TSaidaRelatorio &)>;

    void escreverGlobais();
    // Closes the document and hands the renderer its rows: those kept while it was
    // built when they match the file, else the file read back (Renderizar's way).
    void lerDocumento(const std::function<void(TLeitorRelatorio &)> &leitura);
    QString renderizarTexto(const Renderizador &renderizador, const QString &fileName);
    bool renderizarArquivo(const Renderizador &renderizador, const QString &fileName);

    // The finished document's text, kept after the first rendering took it (its
    // file is gone by then) so that it can be rendered again in another format.
    QString m_xmlRenderizado;
    // "cN.t", "cN.prop", ... of cell N, made once: a report writes them for every cell
    const std::array<QString, 7> &nomesCelula(int n);
    std::vector<std::array<QString, 7>> m_nomesCelula;
    int m_celulas = 0;
    int m_linhas = 0;
    bool m_globaisEscritas = false;
};
