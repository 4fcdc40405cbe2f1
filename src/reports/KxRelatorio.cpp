/*
 * Builds a report document row by row on top of TCartaXMLFacil and renders it as text, CSV, RTF or
 * HTML. Callers fill the public coluna and linha fields. ColunaAdd turns the current cell into
 * numbered variables cN.*, and LinhaAdd closes the row with Adicionar and resets the cell count.
 * The first LinhaAdd also writes the layout globals from conf, so conf must be set before it. Add,
 * CapaAdd, PaginaAdd and GraficoAdd are fixed sequences of those steps. Every rendering goes
 * through lerDocumento, which closes the document and hands a renderer either the rows kept in
 * memory or the file read back by TXML2Cob.
 */
#include "KxRelatorio.h"

#include "Errors.h"
#include "KxUteisConversoes.h"
#include "KxUteisSeguranca.h"
#include "LinhasRelatorio.h"
#include "Paths.h"
#include "SaidaRelatorio.h"
#include "XML2Cob.h"
#include "xml2rel.h"

#include <QFile>

namespace {

// Booleans go into the document as the text "1" or "0", since every variable written here is a
// string.
QString bit(bool valor)
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Setting text always resets the alignment to left, so a centred alignment must be set after this
// call.
void TKxColuna::setTxt(const QString &t)
{
    texto = t;
    alinhamento = Esquerda;
}

void TKxColuna::setValor(Currency v)
{
    texto = KxUteis::CurrencyToText(v);
    alinhamento = Direita;
}

// The logo path is empty when comLogo is false. guardarLinhas comes before Nova so that the rows
// are kept from the first one on; lerDocumento prefers those rows to the file.
TKxRelatorio::TKxRelatorio(bool logoRetangular, const QString &mesRef, bool comLogo)
{
    const QString logo = comLogo ? Paths::programDir() + QStringLiteral("/logo.png") : QString();
    guardarLinhas();
    Nova(11, 1, logo);
    SetGlobalVar(QStringLiteral("logoretangular"), bit(logoRetangular));
    SetGlobalVar(QStringLiteral("mes.ref"), mesRef);
}

// Names are built on demand and cached. Asking for cell 3 with two cached appends only the "c3.*"
// set, so later rows reuse the same strings. n is 1-based and must be at least 1. The returned
// reference is valid only until a larger n makes the vector grow.
const std::array<QString, 7> &TKxRelatorio::nomesCelula(int n)
{
    while (int(m_nomesCelula.size()) < n) {
        const QString c = QLatin1Char('c') + QString::number(m_nomesCelula.size() + 1);
        m_nomesCelula.push_back({c + QStringLiteral(".t"), c + QStringLiteral(".prop"), c + QStringLiteral(".sty"),
                                 c + QStringLiteral(".txt"), c + QStringLiteral(".Alig"),
                                 c + QStringLiteral(".valor"), c + QStringLiteral(".exib")});
    }
    return m_nomesCelula[n - 1];
}

void TKxRelatorio::ColunaAdd()
{
    // Pre-incrementing m_celulas makes the first cell of each row c1.
    const std::array<QString, 7> &c = nomesCelula(++m_celulas);
    SetVar(c[0], QString::number(coluna.largura));
    SetVar(c[1], bit(coluna.proporcional));
    SetVar(c[2], coluna.estilo);
    SetVar(c[3], coluna.texto);
    // Left alignment writes no key, Centro writes "2" and Direita writes "3".
    if (coluna.alinhamento == TKxColuna::Direita)
        SetVar(c[4], QStringLiteral("3"));
    else if (coluna.alinhamento == TKxColuna::Centro)
        SetVar(c[4], QStringLiteral("2"));
    // A zero valor writes no key. Otherwise valor goes through Currency, so it gets the same money
    // text as setValor.
    if (coluna.valor != 0)
        SetVar(c[5], KxUteis::CurrencyToText(Currency::fromDouble(coluna.valor)));
    // exibicao 1 is written as "-1" and 2 as "1"; any other value writes nothing.
    if (coluna.exibicao == 1)
        SetVar(c[6], QStringLiteral("-1"));
    else if (coluna.exibicao == 2)
        SetVar(c[6], QStringLiteral("1"));
    // Only estilo and valor are cleared. texto, largura, alinhamento and proporcional carry over
    // to the next cell.
    coluna.estilo.clear();
    coluna.valor = 0;
}

void TKxRelatorio::escreverGlobais()
{
    // The flag is set first, so the globals are written exactly once per builder.
    m_globaisEscritas = true;
    SetGlobalVar(QStringLiteral("rodape"), conf.rodape);
    SetGlobalVar(QStringLiteral("horizontal"), bit(conf.horizontal));
    SetGlobalVar(QStringLiteral("naozebrar"), bit(conf.naozebrar));
    SetGlobalVar(QStringLiteral("compactacao"), QString::number(conf.compactacao));
    SetGlobalVar(QStringLiteral("entrecolunas"), QString::number(conf.entrecolunas));
    SetGlobalVar(QStringLiteral("sempagina"), bit(conf.sempagina));
    SetGlobalVar(QStringLiteral("emitidopor"), conf.emitidopor);
    SetGlobalVar(QStringLiteral("emitidoem"), conf.emitidoem);
}

void TKxRelatorio::LinhaAdd()
{
    // Every call is counted, including a call with no cells that returns before Adicionar.
    ++m_linhas;
    if (!m_globaisEscritas)
        escreverGlobais();
    if (m_celulas == 0)
        return;
    SetVar(QStringLiteral("cont"), QString::number(m_celulas));
    SetVar(QStringLiteral("t"), QString::number(linha.altura));
    SetVar(QStringLiteral("sty"), linha.estilo);
    // valorminimo is written only on chart rows.
    if (linha.estilo == QLatin1String("grafico"))
        SetVar(QStringLiteral("valorminimo"), QString::number(linha.valorMinimo));
    if (linha.tipoGrafico != 0)
        SetVar(QStringLiteral("tipo"), QString::number(linha.tipoGrafico));
    if (linha.quebraPagina)
        SetVar(QStringLiteral("BreakPageAfter"), QStringLiteral("1"));
    if (linha.autoAjuste)
        SetVar(QStringLiteral("AutoSize"), QStringLiteral("1"));
    // After Adicionar the next row's cells start again at c1. autoAjuste and tipoGrafico are
    // reset, but altura, estilo and quebraPagina stay for the next row.
    Adicionar();
    m_celulas = 0;
    linha.autoAjuste = false;
    linha.tipoGrafico = 0;
}

void TKxRelatorio::PaginaAdd()
{
    // A page break is a one-cell row of height 1 with style "vazia" and BreakPageAfter. Afterwards
    // only quebraPagina is cleared; altura and estilo stay at 1 and "vazia" until the caller
    // changes them.
    linha.altura = 1;
    linha.quebraPagina = true;
    linha.estilo = QStringLiteral("vazia");
    ColunaAdd();
    LinhaAdd();
    linha.quebraPagina = false;
}

void TKxRelatorio::Add()
{
    // This closes an empty full-width text row. The title block is then a second row with no
    // cells, written straight through Adicionar, so it gets no "cont" key and is not counted in
    // m_linhas.
    linha.estilo = QStringLiteral("texto");
    coluna.largura = 100;
    coluna.setTxt(QString());
    ColunaAdd();
    LinhaAdd();

    SetVar(QStringLiteral("sty"), QStringLiteral("relatorio"));
    SetVar(QStringLiteral("c.titulo"), conf.titulo);
    SetVar(QStringLiteral("c.tituloP"), conf.tituloP);
    SetVar(QStringLiteral("c.tituloC"), conf.tituloC);
    SetVar(QStringLiteral("c.subtitulo"), conf.subtitulo);
    SetVar(QStringLiteral("c.condominio"), conf.condominio);
    SetVar(QStringLiteral("c.descricao"), conf.descricao);
    SetVar(QStringLiteral("c.codigo"), conf.codigo);
    // condominio is written both as a title field and as a plain row key.
    SetVar(QStringLiteral("condominio"), conf.condominio);
    Adicionar();
}

void TKxRelatorio::CapaAdd(const QString &sobretitulo, const QString &subtitulo,
                           const QString &titulo, const QString &modelo, const QString &logoGrande,
                           bool comLogo, bool fonteGrande, bool numCapa)
{
    // LinhaAdd with no cells only writes the globals and counts a row, so a cover can be the
    // document's first entry.
    if (!m_globaisEscritas)
        LinhaAdd();
    if (!logoGrande.isEmpty())
        SetPngVar(QStringLiteral("logogrande"), logoGrande);
    if (!modelo.isEmpty())
        SetVar(QStringLiteral("modelo"), modelo);
    SetVar(QStringLiteral("sty"), QStringLiteral("capa"));
    SetVar(QStringLiteral("c.titulo"), titulo);
    SetVar(QStringLiteral("c.sobretitulo"), sobretitulo);
    SetVar(QStringLiteral("c.subtitulo"), subtitulo);
    SetVar(QStringLiteral("c.comlogo"), bit(comLogo));
    SetVar(QStringLiteral("c.fontegrande"), bit(fonteGrande));
    SetVar(QStringLiteral("c.numcapa"), bit(numCapa));
    Adicionar();
}

void TKxRelatorio::GraficoItemAdd(const QString &rotulo, double valor)
{
    // Each chart item is one left-aligned cell. ColunaAdd writes valor as money text and then
    // resets it; GraficoAdd closes the row of items.
    coluna.setTxt(rotulo);
    coluna.valor = valor;
    ColunaAdd();
}

void TKxRelatorio::GraficoAdd(int tipo, int valorMinimo)
{
    linha.tipoGrafico = tipo;
    linha.valorMinimo = valorMinimo;
    // estilo stays "grafico" for the following rows until the caller changes it.
    linha.estilo = QStringLiteral("grafico");
    LinhaAdd();
}

QString TKxRelatorio::GetXML()
{
    return ObterXML();
}

QString TKxRelatorio::Renderizar(const std::function<QString(TXML2Cob &)> &renderizador,
                                 const QString &fileName)
{
    // The document text is taken only once and kept, so a second call for another format reuses
    // it.
    if (m_xmlRenderizado.isEmpty())
        m_xmlRenderizado = GetXML();
    const QString &xml = m_xmlRenderizado;
    // The copy is named by the MD5 of the text, so identical documents get the same file name in
    // the program folder.
    const QString copia = Paths::programDir() + QLatin1Char('/') + KxUteis::Md5Hex(xml)
                          + QStringLiteral(".xml");
    xml2rel::Salvar(copia, xml + QStringLiteral("\r\n"));
    QString texto;
    {
        // Apagar deletes the copy when the block ends, also when the renderer throws, and before
        // the result is saved to fileName.
        struct Apagar
        {
            const QString &arquivo;
            ~Apagar() { QFile::remove(arquivo); }
        } apagar{copia};
        TXML2Cob leitor;
        leitor.abrir(copia, -1, QString(), -1);
        texto = renderizador(leitor);
    }
    if (!fileName.isEmpty())
        xml2rel::Salvar(fileName, texto);
    return texto;
}

void TKxRelatorio::lerDocumento(const std::function<void(TLeitorRelatorio &)> &leitura)
{
    // A document that is still open is closed first.
    if (temDocumento()) {
        Fechar();
        if (linhasGuardadas()) {
            // the rows are at hand: the file is dropped as GetXML drops it
            Fim();
            QFile::remove(arquivo());
        }
    }
    // When rows were kept, they are read directly and the file path is skipped.
    if (const TDocumentoLinhas *linhas = linhasGuardadas()) {
        TLeitorLinhas leitor(*linhas);
        leitura(leitor);
        return;
    }
    // Otherwise the kept rows are dropped and the file is read back through Renderizar. Its
    // renderer returns "" because the output goes to leitura instead.
    descartarLinhas();
    Renderizar(
        [&](TXML2Cob &leitor) {
            leitura(leitor);
            return QString();
        },
        QString());
}

QString TKxRelatorio::renderizarTexto(const Renderizador &renderizador, const QString &fileName)
{
    QString texto;
    // feito stays false when the renderer declines (RTF or HTML with a cover). Then nothing is
    // saved and "" is returned.
    bool feito = false;
    lerDocumento([&](TLeitorRelatorio &leitor) {
        TSaidaRelatorio saida(&texto);
        feito = renderizador(leitor, saida);
    });
    if (!feito)
        return QString();
    if (!fileName.isEmpty())
        xml2rel::Salvar(fileName, texto);
    return texto;
}

bool TKxRelatorio::renderizarArquivo(const Renderizador &renderizador, const QString &fileName)
{
    bool feito = false;
    lerDocumento([&](TLeitorRelatorio &leitor) {
        // The output goes to fileName while the rows are read. concluir runs only after a
        // successful rendering.
        TSaidaRelatorio saida(fileName);
        feito = renderizador(leitor, saida);
        if (feito)
            saida.concluir();
    });
    return feito;
}

QString TKxRelatorio::SaveTXT(int columns, const QString &fileName)
{
    // columns is captured by reference, which is valid because the lambda runs before SaveTXT
    // returns. Text and CSV always report success.
    return renderizarTexto(
        [&](TLeitorRelatorio &leitor, TSaidaRelatorio &saida) {
            xml2rel::RelatorioParaTexto(leitor, columns, saida);
            return true;
        },
        fileName);
}

QString TKxRelatorio::SaveCSV(const QString &fileName)
{
    return renderizarTexto(
        [](TLeitorRelatorio &leitor, TSaidaRelatorio &saida) {
            xml2rel::RelatorioParaCSV(leitor, saida);
            return true;
        },
        fileName);
}

QString TKxRelatorio::SaveRTF(const QString &fileName)
{
    return renderizarTexto(
        [](TLeitorRelatorio &leitor, TSaidaRelatorio &saida) { return xml2rel::RelatorioParaRTF(leitor, saida); },
        fileName);
}

QString TKxRelatorio::SaveHTML(const QString &fileName)
{
    return renderizarTexto(
        [](TLeitorRelatorio &leitor, TSaidaRelatorio &saida) { return xml2rel::RelatorioParaHTML(leitor, saida); },
        fileName);
}

bool TKxRelatorio::GravarTXT(int columns, const QString &fileName)
{
    return renderizarArquivo(
        [&](TLeitorRelatorio &leitor, TSaidaRelatorio &saida) {
            xml2rel::RelatorioParaTexto(leitor, columns, saida);
            return true;
        },
        fileName);
}

bool TKxRelatorio::GravarCSV(const QString &fileName)
{
    return renderizarArquivo(
        [](TLeitorRelatorio &leitor, TSaidaRelatorio &saida) {
            xml2rel::RelatorioParaCSV(leitor, saida);
            return true;
        },
        fileName);
}

bool TKxRelatorio::GravarRTF(const QString &fileName)
{
    return renderizarArquivo(
        [](TLeitorRelatorio &leitor, TSaidaRelatorio &saida) { return xml2rel::RelatorioParaRTF(leitor, saida); },
        fileName);
}

bool TKxRelatorio::GravarHTML(const QString &fileName)
{
    return renderizarArquivo(
        [](TLeitorRelatorio &leitor, TSaidaRelatorio &saida) { return xml2rel::RelatorioParaHTML(leitor, saida); },
        fileName);
}
