#include "KxRelatorio.h"

#include "Errors.h"
#include "KxUteisConversoes.h"
#include "KxUteisSeguranca.h"
#include "Paths.h"
#include "XML2Cob.h"
#include "xml2rel.h"

#include <QFile>

namespace {

QString bit(bool valor)
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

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

TKxRelatorio::TKxRelatorio(bool logoRetangular, const QString &mesRef, bool comLogo)
{
    const QString logo = comLogo ? Paths::programDir() + QStringLiteral("/logo.png") : QString();
    Nova(11, 1, logo);
    SetGlobalVar(QStringLiteral("logoretangular"), bit(logoRetangular));
    SetGlobalVar(QStringLiteral("mes.ref"), mesRef);
}

void TKxRelatorio::ColunaAdd()
{
    const QString c = QLatin1Char('c') + QString::number(++m_celulas);
    SetVar(c + QStringLiteral(".t"), QString::number(coluna.largura));
    SetVar(c + QStringLiteral(".prop"), bit(coluna.proporcional));
    SetVar(c + QStringLiteral(".sty"), coluna.estilo);
    SetVar(c + QStringLiteral(".txt"), coluna.texto);
    if (coluna.alinhamento == TKxColuna::Direita)
        SetVar(c + QStringLiteral(".Alig"), QStringLiteral("3"));
    else if (coluna.alinhamento == TKxColuna::Centro)
        SetVar(c + QStringLiteral(".Alig"), QStringLiteral("2"));
    if (coluna.valor != 0)
        SetVar(c + QStringLiteral(".valor"),
               KxUteis::CurrencyToText(Currency::fromDouble(coluna.valor)));
    if (coluna.exibicao == 1)
        SetVar(c + QStringLiteral(".exib"), QStringLiteral("-1"));
    else if (coluna.exibicao == 2)
        SetVar(c + QStringLiteral(".exib"), QStringLiteral("1"));
    coluna.estilo.clear();
    coluna.valor = 0;
}

void TKxRelatorio::escreverGlobais()
{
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
    ++m_linhas;
    if (!m_globaisEscritas)
        escreverGlobais();
    if (m_celulas == 0)
        return;
    SetVar(QStringLiteral("cont"), QString::number(m_celulas));
    SetVar(QStringLiteral("t"), QString::number(linha.altura));
    SetVar(QStringLiteral("sty"), linha.estilo);
    if (linha.estilo == QLatin1String("grafico"))
        SetVar(QStringLiteral("valorminimo"), QString::number(linha.valorMinimo));
    if (linha.tipoGrafico != 0)
        SetVar(QStringLiteral("tipo"), QString::number(linha.tipoGrafico));
    if (linha.quebraPagina)
        SetVar(QStringLiteral("BreakPageAfter"), QStringLiteral("1"));
    if (linha.autoAjuste)
        SetVar(QStringLiteral("AutoSize"), QStringLiteral("1"));
    Adicionar();
    m_celulas = 0;
    linha.autoAjuste = false;
    linha.tipoGrafico = 0;
}

void TKxRelatorio::PaginaAdd()
{
    linha.altura = 1;
    linha.quebraPagina = true;
    linha.estilo = QStringLiteral("vazia");
    ColunaAdd();
    LinhaAdd();
    linha.quebraPagina = false;
}

void TKxRelatorio::Add()
{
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
    SetVar(QStringLiteral("condominio"), conf.condominio);
    Adicionar();
}

void TKxRelatorio::CapaAdd(const QString &sobretitulo, const QString &subtitulo,
                           const QString &titulo, const QString &modelo, const QString &logoGrande,
                           bool comLogo, bool fonteGrande, bool numCapa)
{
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
    coluna.setTxt(rotulo);
    coluna.valor = valor;
    ColunaAdd();
}

void TKxRelatorio::GraficoAdd(int tipo, int valorMinimo)
{
    linha.tipoGrafico = tipo;
    linha.valorMinimo = valorMinimo;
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
    if (m_xmlRenderizado.isEmpty())
        m_xmlRenderizado = GetXML();
    const QString &xml = m_xmlRenderizado;
    const QString copia = Paths::programDir() + QLatin1Char('/') + KxUteis::Md5Hex(xml)
                          + QStringLiteral(".xml");
    xml2rel::Salvar(copia, xml + QStringLiteral("\r\n"));
    QString texto;
    {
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

// The renderers save their own output: RTF and HTML save nothing for a document
// they do not render.
QString TKxRelatorio::SaveTXT(int columns, const QString &fileName)
{
    return Renderizar(
        [&](TXML2Cob &leitor) { return xml2rel::RelatorioParaTexto(leitor, columns, fileName); },
        QString());
}

QString TKxRelatorio::SaveCSV(const QString &fileName)
{
    return Renderizar(
        [&](TXML2Cob &leitor) { return xml2rel::RelatorioParaCSV(leitor, fileName); }, QString());
}

QString TKxRelatorio::SaveRTF(const QString &fileName)
{
    return Renderizar(
        [&](TXML2Cob &leitor) { return xml2rel::RelatorioParaRTF(leitor, fileName); }, QString());
}

QString TKxRelatorio::SaveHTML(const QString &fileName)
{
    return Renderizar(
        [&](TXML2Cob &leitor) { return xml2rel::RelatorioParaHTML(leitor, fileName); }, QString());
}
