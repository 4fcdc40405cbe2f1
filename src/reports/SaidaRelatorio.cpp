#include "SaidaRelatorio.h"

#include "Errors.h"
#include "Win1252.h"

namespace {

constexpr qsizetype TamanhoDescarga = 1 << 18;

} // namespace

TSaidaRelatorio::TSaidaRelatorio(QString *texto) : m_texto(texto) {}

TSaidaRelatorio::TSaidaRelatorio(const QString &arquivo)
    : m_arquivo(std::make_unique<QSaveFile>(arquivo)), m_nome(arquivo)
{
    if (!m_arquivo->open(QIODevice::WriteOnly))
        falhar();
    m_bytes.reserve(TamanhoDescarga + 4096);
}

TSaidaRelatorio::~TSaidaRelatorio()
{
    if (m_arquivo)
        m_arquivo->cancelWriting();
}

void TSaidaRelatorio::linha(QStringView texto)
{
    if (m_texto) {
        m_texto->append(texto);
        m_texto->append(QLatin1String("\r\n"));
        return;
    }
    // Latin-1 and ASCII pass as they are; the rest through the code page
    const qsizetype inicio = m_bytes.size();
    m_bytes.resize(inicio + texto.size());
    char *d = m_bytes.data() + inicio;
    bool simples = true;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if ((u >= 0x80 && u < 0xA0) || u > 0xFF) {
            simples = false;
            break;
        }
        *d++ = static_cast<char>(u);
    }
    if (!simples) {
        m_bytes.truncate(inicio);
        m_bytes += Win1252::fromUnicode(texto.toString());
    }
    m_bytes += "\r\n";
    if (m_bytes.size() >= TamanhoDescarga)
        descarregar();
}

void TSaidaRelatorio::descarregar()
{
    if (m_arquivo && !m_bytes.isEmpty() && m_arquivo->write(m_bytes) != m_bytes.size())
        falhar();
    m_bytes.truncate(0);
}

void TSaidaRelatorio::concluir()
{
    if (!m_arquivo)
        return;
    descarregar();
    if (!m_arquivo->commit())
        falhar();
    m_arquivo.reset();
}

void TSaidaRelatorio::falhar()
{
    throw FileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(m_nome));
}
