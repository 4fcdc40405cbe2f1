#include "LinhasRelatorio.h"

#include "Win1252.h"
#include "XML2Cob.h"

#include <cstring>

namespace {

// The suffixes of cell fields the renderers read for every cell.
constexpr const char *SufixosCelula[] = {"txt", "t", "exib", "Alig", "sty", "font.size", "valor", "prop"};
constexpr int QuantidadeSufixos = 8;

// A name the file holds as written and the reader finds again.
bool nomeSimples(const QString &nome)
{
    if (nome.isEmpty())
        return false;
    for (QChar c : nome) {
        const char16_t u = c.unicode();
        const bool letraOuDigito = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!letraOuDigito && u != '.' && u != '_' && u != '-' && u != '$' && u != ':')
            return false;
    }
    return true;
}

QString decodificar(const char *bytes, qsizetype tamanho)
{
    if (tamanho == 0)
        return QString();
    for (qsizetype i = 0; i < tamanho; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b < 0xA0)
            return Win1252::toUnicode(QByteArray(bytes, tamanho));
    }
    return QString::fromLatin1(bytes, tamanho);
}

} // namespace

int TDocumentoLinhas::numeroNome(const QString &nome)
{
    const auto escrito = m_nomesEscritos.constFind(nome);
    if (escrito != m_nomesEscritos.constEnd())
        return *escrito;
    const int numero = numeroMaiusculo(nome);
    m_nomesEscritos.insert(nome, numero);
    return numero;
}

int TDocumentoLinhas::numeroMaiusculo(const QString &nome)
{
    const QString chave = nome.toUpper();
    const auto achado = m_nomes.constFind(chave);
    if (achado != m_nomes.constEnd())
        return *achado;
    const int numero = int(m_nomes.size());
    m_nomes.insert(chave, numero);
    return numero;
}

// As the file gives the value back: written in the code page with each "&" as "E",
// its line breaks read as CR LF, then what TXML2Cob::valor undoes. False where the
// file would not give it back as one value of its row.
bool TDocumentoLinhas::comoLido(const QString &nome, const QString &valor, QByteArray &bytes) const
{
    bool simples = true;
    for (QChar c : valor) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == '&' || u == '<' || u == '{' || u == '|' || (u >= 0x7F && u < 0xA0) || u > 0xFF) {
            simples = false;
            break;
        }
    }
    if (simples) {
        const qsizetype inicio = bytes.size();
        bytes.resize(inicio + valor.size());
        char *d = bytes.data() + inicio;
        for (QChar c : valor)
            *d++ = static_cast<char>(c.unicode());
        return true;
    }
    QByteArray escrito = Win1252::fromUnicode(valor);
    escrito.replace('&', 'E');
    if (escrito.contains('\r') || escrito.contains('\n')) {
        QByteArray quebras;
        quebras.reserve(escrito.size() + 16);
        for (qsizetype i = 0; i < escrito.size(); ++i) {
            const char c = escrito.at(i);
            if (c == '\r' || c == '\n') {
                quebras += "\r\n";
                if (c == '\r' && i + 1 < escrito.size() && escrito.at(i + 1) == '\n')
                    ++i;
            } else {
                quebras += c;
            }
        }
        escrito = quebras;
        // a line of its own that closes the row or the options ends them there
        for (const QString &linha : Win1252::toUnicode(escrito).split(QStringLiteral("\r\n")))
            if (linha.trimmed().compare(QLatin1String("</cobranca>"), Qt::CaseInsensitive) == 0
                || linha.trimmed().compare(QLatin1String("</opcoes>"), Qt::CaseInsensitive) == 0)
                return false;
    }
    const QString lido = Win1252::toUnicode(escrito);
    if (lido.contains(QStringLiteral("</") + nome + QLatin1Char('>')))
        return false; // the reader would close the field there
    const QString tratado = TXML2Cob::tratarValor(lido);
    if (!Win1252::canEncode(tratado))
        return false;
    bytes += Win1252::fromUnicode(tratado);
    return true;
}

void TDocumentoLinhas::opcao(const QString &nome, const QString &valor)
{
    if (!m_regular)
        return;
    QByteArray bytes;
    // the big logo is read from the options as a picture
    if (!nomeSimples(nome) || nome.compare(QLatin1String("logogrande"), Qt::CaseInsensitive) == 0
        || !comoLido(nome, valor, bytes)) {
        desistir();
        return;
    }
    const int numero = numeroNome(nome);
    if (!m_opcoes.contains(numero))
        m_opcoes.insert(numero, decodificar(bytes.constData(), bytes.size()));
}

void TDocumentoLinhas::campo(const QString &nome, const QString &valor)
{
    if (!m_regular)
        return;
    const auto escrito = m_nomesEscritos.constFind(nome);
    const bool conhecido = escrito != m_nomesEscritos.constEnd();
    const qsizetype antes = m_bytes.size();
    if ((!conhecido && !nomeSimples(nome)) || !comoLido(nome, valor, m_bytes)) {
        m_bytes.truncate(antes);
        desistir();
        return;
    }
    const int numero = conhecido ? *escrito : numeroNome(nome);
    const qsizetype tamanho = m_bytes.size() - antes;
    if (numero > 0xFFFF || tamanho > 0xFFFF) {
        m_bytes.truncate(antes);
        desistir();
        return;
    }
    m_campos.push_back(Campo{quint16(numero), quint16(tamanho)});
}

void TDocumentoLinhas::desistir()
{
    m_regular = false;
    m_campos = {};
    m_linhas = {};
    m_bytes = QByteArray();
}

void TDocumentoLinhas::fecharLinha()
{
    if (!m_regular || qsizetype(m_campos.size()) == m_campoAberto)
        return;
    m_linhas.push_back(Linha{m_campoAberto, m_byteAberto});
    m_campoAberto = qsizetype(m_campos.size());
    m_byteAberto = m_bytes.size();
}

TLeitorLinhas::TLeitorLinhas(const TDocumentoLinhas &documento)
    : m_doc(documento), m_total(documento.linhas()),
      m_inicio(documento.m_nomes.size(), -1), m_tamanho(documento.m_nomes.size(), 0)
{
    carregar();
}

void TLeitorLinhas::carregar()
{
    // forget the previous row's names, then index this one's: the first of a name wins
    for (qsizetype i = m_primeiro; i < m_ultimo; ++i)
        m_inicio[m_doc.m_campos[i].nome] = -1;
    if (fim())
        return;
    const TDocumentoLinhas::Linha &linha = m_doc.m_linhas[m_linha];
    m_primeiro = linha.campo;
    m_ultimo = m_linha + 1 < m_total ? m_doc.m_linhas[m_linha + 1].campo : m_doc.m_campoAberto;
    qsizetype byte = linha.byte;
    for (qsizetype i = m_primeiro; i < m_ultimo; ++i) {
        const TDocumentoLinhas::Campo &c = m_doc.m_campos[i];
        if (m_inicio[c.nome] < 0) {
            m_inicio[c.nome] = byte;
            m_tamanho[c.nome] = c.tamanho;
        }
        byte += c.tamanho;
    }
}

void TLeitorLinhas::proximo()
{
    if (fim())
        return;
    ++m_linha;
    carregar();
}

QString TLeitorLinhas::texto(int nome) const
{
    if (nome < 0)
        return QString();
    const auto opcao = m_doc.m_opcoes.constFind(nome);
    if (opcao != m_doc.m_opcoes.constEnd())
        return *opcao;
    const qsizetype inicio = m_inicio[nome];
    return inicio < 0 ? QString() : decodificar(m_doc.m_bytes.constData() + inicio, m_tamanho[nome]);
}

QString TLeitorLinhas::valor(const QString &nome) const
{
    return texto(m_doc.m_nomes.value(nome.toUpper(), -1));
}

int TLeitorLinhas::numeroCampo(int coluna, const char *nome) const
{
    int sufixo = 0;
    while (sufixo < QuantidadeSufixos && std::strcmp(SufixosCelula[sufixo], nome) != 0)
        ++sufixo;
    const auto procurar = [&] {
        const QString chave = QLatin1Char('C') + QString::number(coluna) + QLatin1Char('.') + QLatin1String(nome);
        return m_doc.m_nomes.value(chave.toUpper(), -1);
    };
    if (sufixo == QuantidadeSufixos || coluna < 0 || coluna > 4096)
        return procurar();
    if (qsizetype(m_nomesCelula.size()) <= coluna) {
        std::array<int, QuantidadeSufixos> desconhecidos;
        desconhecidos.fill(-2);
        m_nomesCelula.resize(coluna + 1, desconhecidos);
    }
    int &numero = m_nomesCelula[coluna][sufixo];
    if (numero == -2)
        numero = procurar();
    return numero;
}

QString TLeitorLinhas::campo(int coluna, const char *nome) const
{
    return texto(numeroCampo(coluna, nome));
}
