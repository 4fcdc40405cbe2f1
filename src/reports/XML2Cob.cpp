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

// The name=value lines by name; the first line of a name wins, as a search would find it.
QHash<QString, QString> indexar(const QStringList &lista)
{
    QHash<QString, QString> indice;
    indice.reserve(lista.size());
    // from the last line back, so the first of a name is the one inserted last
    for (auto linha = lista.crbegin(); linha != lista.crend(); ++linha) {
        const qsizetype igual = linha->indexOf(QLatin1Char('='));
        if (igual >= 0)
            indice.insert(linha->left(igual), linha->mid(igual + 1));
    }
    return indice;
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
    // split at CR LF, CR or LF (by hand: a regular expression is slow on large documents)
    m_texto = Win1252::toUnicode(f.readAll());
    const QStringView todo(m_texto);
    m_linhas.clear();
    qsizetype comeco = 0;
    for (qsizetype i = 0; i < todo.size(); ++i) {
        const QChar c = todo.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        m_linhas << todo.mid(comeco, i - comeco);
        if (c == QLatin1Char('\r') && i + 1 < todo.size() && todo.at(i + 1) == QLatin1Char('\n'))
            ++i;
        comeco = i + 1;
    }
    m_linhas << todo.mid(comeco);
    if (!m_linhas.isEmpty() && m_linhas.last().isEmpty())
        m_linhas.removeLast();
    m_posicao = 0;

    const QString logo = lerElemento(QStringLiteral("logotipo")).trimmed();
    if (!logo.isEmpty())
        m_logotipo = imagemDeHex(logo);
    m_opcoes = xml2cob::ExtrairCampos(lerElemento(QStringLiteral("opcoes")));
    m_indiceOpcoes = indexar(m_opcoes);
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
    m_indiceLinha = indexar(m_linhaAtual);
    m_quantidadeCampos = QString::number(m_linhaAtual.size());
}

QString TXML2Cob::valor(const QString &nome) const
{
    const QString chave = nome.toUpper();
    const auto opcao = m_indiceOpcoes.constFind(chave);
    return tratarValor(opcao != m_indiceOpcoes.constEnd() ? *opcao : m_indiceLinha.value(chave));
}

QString TXML2Cob::tratarValor(QString v)
{
    // most values hold nothing to undo: the renderers ask for every cell's keys
    if (v.contains(QLatin1Char('<')))
        v.remove(QStringLiteral("<br />"));
    if (v.contains(QLatin1Char('&')))
        v.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    if (v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('|')))
        v = KxUteis::UnescapeTokens(v);
    return v;
}

QString TXML2Cob::lerElemento(const QString &nome)
{
    const QString abre = QLatin1Char('<') + nome.toUpper() + QLatin1Char('>');
    const QString fecha = QStringLiteral("</") + nome.toUpper() + QLatin1Char('>');
    // the tags compare as upper case: the lower-case ones of the writer match
    while (!noFim() && m_linhas.at(m_posicao++).trimmed().compare(abre, Qt::CaseInsensitive) != 0) {
    }
    QString texto;
    while (!noFim()) {
        const QStringView linha = m_linhas.at(m_posicao++);
        if (linha.trimmed().compare(fecha, Qt::CaseInsensitive) == 0)
            break;
        texto += linha;
        texto += QStringLiteral("\r\n");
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
    // The common case by hand, as the expression reads it: the name up to the first
    // ">", the value up to the first closing tag of that name. Where that does not
    // close, the expression takes over for the rest.
    qsizetype i = 0;
    while (true) {
        const qsizetype abre = texto.indexOf(QLatin1Char('<'), i);
        if (abre < 0)
            return campos;
        const qsizetype fimNome = texto.indexOf(QLatin1Char('>'), abre + 1);
        if (fimNome < 0)
            return campos;
        const QString nome = texto.mid(abre + 1, fimNome - abre - 1);
        const QString fecha = QStringLiteral("</") + nome + QLatin1Char('>');
        const qsizetype fechamento = texto.indexOf(fecha, fimNome + 1);
        if (fechamento < 0) {
            i = abre;
            break;
        }
        QString campo = nome.toUpper();
        campo += QLatin1Char('=');
        campo += QStringView(texto).mid(fimNome + 1, fechamento - fimNome - 1);
        campos << campo;
        i = fechamento + fecha.size();
    }
    QRegularExpressionMatchIterator it = elemento.globalMatch(texto, i);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        campos << m.captured(1).toUpper() + QLatin1Char('=') + m.captured(2);
    }
    return campos;
}

qint64 ValorInteiro(const TLeitorRelatorio &leitor, const QString &nome)
{
    return KxUteis::ToInt64(leitor.valor(nome));
}

bool ValorLogico(const TLeitorRelatorio &leitor, const QString &nome)
{
    return ValorInteiro(leitor, nome) != 0;
}

} // namespace xml2cob
