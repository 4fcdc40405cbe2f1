/*
 * Drives a TCartasXml writer under a fresh file name per document. When asked, it also mirrors
 * options, fields and row closes into a TDocumentoLinhas. The calls run as Nova, then SetGlobalVar
 * before any rows are flushed, SetVar for each field, Adicionar for each row, and finally
 * ObterXML, Visualizar or Fim. Mirroring happens only while the writer is open. SetPngVar abandons
 * the mirror.
 */
#include "CartaXMLFacil.h"

#include "Deruvuzova.h"
#include "Errors.h"
#include "KxUteisSeguranca.h"
#include "Paths.h"
#include "Win1252.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

constexpr int LimiteSorteio = 90923823;

// A name in the program folder that no file holds yet: builders running side by
// side (the comparison of two outputs) must never share a document.
QString novoNomeArquivo()
{
    QString nome;
    do {
        // Names are drawn until one is not taken, and each name is the MD5 hex of the drawn
        // number.
        const int sorteio = QRandomGenerator::global()->bounded(-LimiteSorteio, LimiteSorteio);
        nome = Paths::programDir() + QLatin1Char('/') + KxUteis::Md5Hex(QString::number(sorteio))
               + QStringLiteral(".xml");
    } while (QFileInfo::exists(nome));
    return nome;
}

} // namespace

TCartaXMLFacil::TCartaXMLFacil() = default;

TCartaXMLFacil::~TCartaXMLFacil() = default;

void TCartaXMLFacil::Nova(int tipoimpressao, int tipoentrega, const QString &logo)
{
    // The old writer is destroyed before its file is removed.
    m_carta.reset();
    if (!m_arquivo.isEmpty())
        QFile::remove(m_arquivo);
    m_arquivo = novoNomeArquivo();
    std::optional<QImage> imagem;
    // The logo is read only when it names a file, and lerImagem throws if that file is not a
    // readable image.
    if (!logo.isEmpty() && QFileInfo(logo).isFile())
        imagem = TCartasXml::lerImagem(logo);
    m_linhas.reset();
    // The writer's constructor writes the header with the three options at once.
    m_carta = std::make_unique<TCartasXml>(m_arquivo, imagem, tipoentrega, tipoimpressao);
    // The mirror starts only if guardarLinhas was called, and it receives the same three options
    // as the header.
    if (m_guardarLinhas) {
        m_linhas = std::make_unique<TDocumentoLinhas>();
        m_linhas->opcao(QStringLiteral("tipoentrega"), QString::number(tipoentrega));
        m_linhas->opcao(QStringLiteral("tipoimpressao"), QString::number(tipoimpressao));
        m_linhas->opcao(QStringLiteral("versaoxml"), QStringLiteral("2"));
    }
}

const TDocumentoLinhas *TCartaXMLFacil::linhasGuardadas() const
{
    return m_linhas && m_linhas->regular() ? m_linhas.get() : nullptr;
}

int TCartaXMLFacil::SetGlobalVar(const QString &nome, const QString &valor)
{
    if (m_carta) {
        const bool guardar = m_linhas && aberto();
        // The same normalized value goes to both the file and the mirror.
        const QString v = TCartasXml::normalizarVariaveis(valor);
        m_carta->adicionarOpcao(nome, v);
        if (guardar)
            m_linhas->opcao(nome, v);
    }
    return 0;
}

int TCartaXMLFacil::SetVar(const QString &nome, const QString &valor)
{
    if (m_carta) {
        const QString v = TCartasXml::normalizarVariaveis(valor);
        if (m_linhas && aberto())
            m_linhas->campo(nome, v);
        m_carta->adicionarCampo(nome, v);
    }
    return 0;
}

int TCartaXMLFacil::SetPngVar(const QString &nome, const QString &arquivo)
{
    if (m_carta) {
        // a picture lands wherever the file stands: only the file tells where
        if (m_linhas)
            m_linhas->desistir();
        m_carta->adicionarPng(nome, TCartasXml::normalizarVariaveis(arquivo));
    }
    return 0;
}

void TCartaXMLFacil::Adicionar()
{
    if (m_carta) {
        if (m_linhas && aberto())
            m_linhas->fecharLinha();
        // The writer buffers the row and writes to the file once more than ten rows are pending.
        m_carta->fecharLinha();
    }
}

void TCartaXMLFacil::Fechar()
{
    if (m_carta) {
        // closing writes the row being built as the last one
        if (m_linhas && aberto())
            m_linhas->fecharLinha();
        m_carta->fechar();
    }
}

QString TCartaXMLFacil::ObterXML()
{
    // Fechar comes first so that the file read next holds the closing root tag. Closing a writer
    // that is already closed writes nothing.
    Fechar();
    m_carta.reset(); // nothing uses the closed writer afterwards
    QFile arquivo(m_arquivo);
    if (m_arquivo.isEmpty() || !arquivo.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Não foi possível ler o relatório \"%1\".").arg(m_arquivo));
    const QString texto = Win1252::toUnicode(arquivo.readAll());
    arquivo.close();
    // the lines joined with CR LF, a final one included (by hand: large documents)
    QString xml;
    xml.reserve(texto.size() + 2);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // CR LF, a lone CR and a lone LF each become CR LF. For example, "a\rb\n" becomes
        // "a\r\nb\r\n".
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            xml += QStringLiteral("\r\n");
            if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            xml += c;
        }
    }
    if (!xml.isEmpty() && !xml.endsWith(QLatin1Char('\n')))
        xml += QStringLiteral("\r\n");
    // m_arquivo keeps the name, so the removal in the next Nova finds nothing to delete.
    QFile::remove(m_arquivo);
    return xml;
}

void TCartaXMLFacil::Visualizar()
{
    if (!m_carta)
        return;
    // Closing writes the pending rows and the root end before the file is handed over.
    m_carta->fechar();
    Deruvuzova::imprimir(m_arquivo);
    Fim();
}

void TCartaXMLFacil::Fim()
{
    // rows still pending never reach the file
    if (m_linhas && aberto())
        m_linhas->desistir();
    // After this, temDocumento is false and every Set call does nothing until the next Nova.
    m_carta.reset();
}
