#include "XML2Cob.h"

#include "Errors.h"
#include "KxUteisConversoes.h"
#include "KxUteisHex.h"
#include "KxUteisListas.h"
#include "Win1252.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString procurar(const QStringList &lista, const QString &nome)
{
    const QString prefixo = nome + QLatin1Char('=');
    for (const QString &linha : lista)
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size());
    return QString();
}

bool contem(const QStringList &lista, const QString &nome)
{
    const QString prefixo = nome + QLatin1Char('=');
    return std::any_of(lista.begin(), lista.end(),
                       [&](const QString &linha) { return linha.startsWith(prefixo); });
}

} // namespace

void TXML2Cob::abrir(const QString &arquivo, int inicio, const QString &linhas, int limite)
{
    *this = TXML2Cob();
    m_arquivo = arquivo;
    QFile f(arquivo);
    m_aberto = f.open(QIODevice::ReadOnly);
    if (!m_aberto)
        return;
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    m_linhas = Win1252::toUnicode(f.readAll()).split(quebra);
    if (!m_linhas.isEmpty() && m_linhas.last().isEmpty())
        m_linhas.removeLast();
    m_posicao = 0;

    const QString logo = lerElemento(QStringLiteral("logotipo")).trimmed();
    if (!logo.isEmpty())
        m_logotipo = imagemDeHex(logo);
    m_opcoes = xml2cob::ExtrairCampos(lerElemento(QStringLiteral("opcoes")));
    const QString grande = valor(QStringLiteral("logogrande")).trimmed();
    if (!grande.isEmpty())
        m_logoGrande = imagemDeHex(grande);

    m_linhasLidas = 0;
    m_inicio = inicio;
    m_limite = limite;
    m_comFiltro = !linhas.isEmpty();
    m_filtro = m_comFiltro ? linhas.split(QLatin1Char(',')) : QStringList();
    std::sort(m_filtro.begin(), m_filtro.end());
    proximo();
}

bool TXML2Cob::fim() const
{
    return !m_aberto || noFim() || (m_limite >= 0 && m_linhasLidas > m_limite);
}

void TXML2Cob::proximo()
{
    if (m_inicio >= 0)
        while (!noFim() && m_linhasLidas < m_inicio)
            lerLinha();
    if (m_comFiltro)
        while (!noFim() && !m_filtro.contains(QString::number(m_linhasLidas + 1)))
            lerLinha();
    if (!noFim())
        lerLinha();
}

void TXML2Cob::lerLinha()
{
    const QString texto = lerElemento(QStringLiteral("cobranca"));
    ++m_linhasLidas;
    m_linhaAtual = xml2cob::ExtrairCampos(texto);
    m_quantidadeCampos = QString::number(m_linhaAtual.size());
}

QString TXML2Cob::valor(const QString &nome) const
{
    const QString chave = nome.toUpper();
    QString v = contem(m_opcoes, chave) ? procurar(m_opcoes, chave) : procurar(m_linhaAtual, chave);
    v.remove(QStringLiteral("<br />"));
    v.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return KxUteis::UnescapeTokens(v);
}

QString TXML2Cob::lerElemento(const QString &nome)
{
    const QString abre = QLatin1Char('<') + nome.toUpper() + QLatin1Char('>');
    const QString fecha = QStringLiteral("</") + nome.toUpper() + QLatin1Char('>');
    while (!noFim() && m_linhas.at(m_posicao++).trimmed().toUpper() != abre) {
    }
    QString texto;
    while (!noFim()) {
        const QString &linha = m_linhas.at(m_posicao++);
        if (linha.trimmed().toUpper() == fecha)
            break;
        texto += linha + QStringLiteral("\r\n");
    }
    texto.replace(QStringLiteral("&amp;"), QStringLiteral("E"));
    texto.replace(QLatin1Char('&'), QLatin1Char('E'));
    return texto;
}

QImage TXML2Cob::imagemDeHex(const QString &hex)
{
    QImage imagem;
    if (!imagem.loadFromData(KxUteis::HexToBytes(hex), "PNG"))
        throw KxError(QStringLiteral("O logotipo do relatório não é uma imagem válida."));
    return imagem;
}

namespace xml2cob {

QStringList ExtrairCampos(const QString &texto)
{
    static const QRegularExpression elemento(QStringLiteral("<(.*?)>(.*?)</(\\1)>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QStringList campos;
    QRegularExpressionMatchIterator it = elemento.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        campos << m.captured(1).toUpper() + QLatin1Char('=') + m.captured(2);
    }
    return campos;
}

qint64 ValorInteiro(const TXML2Cob &leitor, const QString &nome)
{
    return KxUteis::ToInt64(leitor.valor(nome));
}

bool ValorLogico(const TXML2Cob &leitor, const QString &nome)
{
    return ValorInteiro(leitor, nome) != 0;
}

} // namespace xml2cob
