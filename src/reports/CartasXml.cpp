/*
 * TFileXML writes text as code-page bytes straight to its file and keeps a running digest of the
 * bytes. TCartasXml builds the document on top of it. The header, logo and first options are
 * written at construction, and more options may be added until the first flush. Fields gather into
 * the current row, closed rows queue in m_pendentes, and the queue is written once it passes ten
 * rows. fechar writes what remains and the root end, then records the MD5.
 */
#include "CartasXml.h"

#include "Errors.h"
#include "KxUteisHex.h"
#include "Win1252.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString Quebra = QStringLiteral("\r\n");
// Flushing happens when the pending count exceeds this value, that is, at the eleventh row.
constexpr int LinhasPorDescarga = 10;

QString elemento(const QString &nome, const QString &valor)
{
    // Neither the name nor the value is escaped here.
    return QLatin1Char('<') + nome + QLatin1Char('>') + valor + QStringLiteral("</") + nome
           + QLatin1Char('>');
}

} // namespace

TFileXML::TFileXML(const QString &arquivo) : m_arquivo(arquivo)
{
    // The old file is removed and the new one is opened truncated, so the file starts empty.
    QFile::remove(arquivo);
    if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                            .arg(arquivo, m_arquivo.errorString()));
}

void TFileXML::escrever(const QString &texto)
{
    QByteArray bytes = Win1252::fromUnicode(texto);
    bytes.replace('&', 'E');
    // Written through at once, like a file stream: the file holds all written so far.
    if (m_arquivo.write(bytes) != bytes.size() || !m_arquivo.flush())
        throw FileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                            .arg(m_arquivo.fileName(), m_arquivo.errorString()));
    // Since the file starts empty and every write is complete, the digest covers exactly the
    // file's content.
    m_digesto.addData(bytes);
}

TCartasXml::TCartasXml(const QString &arquivo, const std::optional<QImage> &logo, int tipoentrega,
                       int tipoimpressao)
    : m_arquivo(std::make_unique<TFileXML>(arquivo))
{
    // The header leaves <opcoes> open, and the first descarregar closes it.
    QString cabecalho = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>") + Quebra
                        + QStringLiteral("<cobrancas>") + Quebra + QStringLiteral("<logotipo>");
    if (logo)
        cabecalho += Quebra + imagemHex(*logo);
    cabecalho += Quebra + QStringLiteral("</logotipo>") + Quebra + QStringLiteral("<anuncio></anuncio>")
                 + Quebra + QStringLiteral("<opcoes>");
    cabecalho += Quebra + elemento(QStringLiteral("tipoentrega"), QString::number(tipoentrega));
    cabecalho += Quebra + elemento(QStringLiteral("tipoimpressao"), QString::number(tipoimpressao));
    cabecalho += Quebra + elemento(QStringLiteral("versaoxml"), QStringLiteral("2"));
    m_arquivo->escrever(cabecalho);
}

void TCartasXml::adicionarOpcao(const QString &nome, const QString &valor)
{
    // After the first flush has closed <opcoes>, adding an option throws.
    if (!m_opcoesAbertas)
        throw KxError(QStringLiteral("Erro Interno: variável global não pode ser criada após Flush"));
    // After fechar, m_arquivo is null and the option is dropped.
    if (m_arquivo)
        m_arquivo->escrever(Quebra + elemento(nome, valor));
}

void TCartasXml::adicionarCampo(const QString &nome, const QString &valor)
{
    // appended piece by piece: a report writes this for every cell
    m_linhaAtual += Quebra;
    m_linhaAtual += QLatin1Char('<');
    m_linhaAtual += nome;
    m_linhaAtual += QLatin1Char('>');
    m_linhaAtual += valor;
    m_linhaAtual += QStringLiteral("</");
    m_linhaAtual += nome;
    m_linhaAtual += QLatin1Char('>');
}

void TCartasXml::adicionarPng(const QString &nome, const QString &arquivo)
{
    // A missing file writes nothing, not even the element.
    if (!m_arquivo || !QFileInfo(arquivo).isFile())
        return;
    m_arquivo->escrever(Quebra + QLatin1Char('<') + nome + QLatin1Char('>'));
    // The guard writes the closing tag even when reading or converting the image throws, so the
    // element is closed while the exception propagates.
    struct FecharElemento
    {
        TFileXML &arquivo;
        const QString &nome;
        ~FecharElemento() { arquivo.escrever(QStringLiteral("</") + nome + QLatin1Char('>')); }
    } fechar{*m_arquivo, nome};
    const QString hex = imagemHex(lerImagem(arquivo));
    m_arquivo->escrever(Quebra + hex + Quebra);
}

void TCartasXml::fecharLinha()
{
    // Closing a row with no fields adds no cobranca element and leaves the count unchanged.
    if (!m_linhaAtual.isEmpty()) {
        m_pendentes += Quebra;
        m_pendentes += QStringLiteral("<cobranca>");
        m_pendentes += m_linhaAtual;
        m_pendentes += Quebra;
        m_pendentes += QStringLiteral("</cobranca>");
        ++m_quantidadePendentes;
    }
    m_linhaAtual.truncate(0); // keeps its room for the next row
    if (m_quantidadePendentes > LinhasPorDescarga)
        descarregar();
}

void TCartasXml::descarregar()
{
    if (!m_arquivo)
        return;
    // Only the first flush closes the options section, so every option precedes every row.
    if (m_opcoesAbertas) {
        m_arquivo->escrever(Quebra + QStringLiteral("</opcoes>"));
        m_opcoesAbertas = false;
    }
    // A row is still open here only when called from fechar. Fields set since the last Adicionar
    // then become the final row.
    if (!m_linhaAtual.isEmpty())
        fecharLinha();
    m_arquivo->escrever(m_pendentes);
    m_pendentes.truncate(0);
    m_quantidadePendentes = 0;
}

void TCartasXml::fechar()
{
    if (!m_arquivo)
        return; // closing twice must not write past the root's end
    descarregar();
    m_arquivo->escrever(Quebra + QStringLiteral("</cobrancas>"));
    // The hex of the digest is upper-cased.
    m_md5 = QString::fromLatin1(m_arquivo->digesto().toHex().toUpper());
    // Destroying the TFileXML closes the file. Later calls find m_arquivo null and write nothing.
    m_arquivo.reset();
}

QString TCartasXml::normalizarVariaveis(const QString &valor)
{
    // A marker is text between two '%' made of letters, digits, '.', '-', '$' or ':'. Each match
    // is upper-cased everywhere, regardless of case, so "%nome% e %Nome%" becomes "%NOME% e
    // %NOME%".
    static const QRegularExpression marcador(QStringLiteral("%([a-zA-Z0-9.\\-\\$:]{1,})%"));
    // A value without '%' cannot hold a marker and is returned unchanged.
    if (!valor.contains(QLatin1Char('%')))
        return valor;
    QString resultado = valor;
    QRegularExpressionMatchIterator it = marcador.globalMatch(valor);
    while (it.hasNext()) {
        const QString achado = it.next().captured(0);
        resultado.replace(achado, achado.toUpper(), Qt::CaseInsensitive);
    }
    return resultado;
}

QString TCartasXml::imagemHex(const QImage &imagem)
{
    QByteArray png;
    QBuffer saida(&png);
    saida.open(QIODevice::WriteOnly);
    // The image is encoded as PNG in memory, and a failed encoding throws before any hex is
    // produced.
    if (!imagem.save(&saida, "PNG"))
        throw KxError(QStringLiteral("Não foi possível converter a imagem para PNG."));
    return KxUteis::BytesToHex(png);
}

QImage TCartasXml::lerImagem(const QString &arquivo)
{
    QImage imagem;
    // A file that Qt cannot load as an image throws KxError with its path.
    if (!imagem.load(arquivo))
        throw KxError(QStringLiteral("A imagem \"%1\" não pôde ser lida.").arg(arquivo));
    return imagem;
}
