#include "RtfEngine.h"

#include "Win1252.h"

#include <QSet>

namespace {

bool letra(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool digito(char c)
{
    return c >= '0' && c <= '9';
}

int valorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Groups whose content is never text of the document.
const QSet<QByteArray> &destinos()
{
    static const QSet<QByteArray> nomes = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "headerl", "headerr",
        "headerf", "footerl", "footerr", "footerf", "object", "listtable", "listoverridetable",
        "revtbl", "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping",
        "latentstyles", "datastore", "fldinst", "bkmkstart", "bkmkend"};
    return nomes;
}

} // namespace

void RtfEngine::carregar(const QByteArray &rtf)
{
    m_rtf = rtf;
    // Every change to m_rtf must be followed by analisar, because search and replacement rely on
    // the text and the positions that it rebuilds.
    analisar();
}

void RtfEngine::analisar()
{
    m_texto.clear();
    m_posicoes.clear();
    const QByteArray &r = m_rtf;
    const qsizetype n = r.size();

    struct Grupo
    {
        bool oculto = false;
        int uc = 1; // characters that stand in for a \uN
    };
    QList<Grupo> pilha{Grupo{}};
    int pularFallback = 0; // characters of a \uN fallback still to skip
    bool colado = false;   // the last token was a control word without delimiter
    bool inicioDeGrupo = false;

    auto emitir = [&](QChar c, qsizetype inicio, qsizetype fim) {
        if (pilha.last().oculto)
            return;
        if (pularFallback > 0) {
            --pularFallback;
            return;
        }
        m_texto += c;
        m_posicoes.append(Caractere{inicio, fim, colado});
    };

    qsizetype i = 0;
    while (i < n) {
        const char c = r.at(i);
        if (c == '{') {
            pilha.append(pilha.last());
            inicioDeGrupo = true;
            colado = false;
            ++i;
            continue;
        }
        if (c == '}') {
            if (pilha.size() > 1)
                pilha.removeLast();
            inicioDeGrupo = false;
            colado = false;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // Only the first token after '{' can mark the group as a destination, for \* or for a name
        // in destinos.
        const bool eraInicio = inicioDeGrupo;
        inicioDeGrupo = false;
        if (c != '\\') {
            const qsizetype inicio = i;
            // A plain byte is decoded as one code-page character, and its range is that single
            // byte.
            emitir(Win1252::toUnicode(QByteArray(1, c)).at(0), inicio, i + 1);
            colado = false;
            ++i;
            continue;
        }
        // A backslash: control symbol or control word.
        const qsizetype inicio = i;
        if (i + 1 >= n)
            break;
        const char s = r.at(i + 1);
        if (!letra(s)) {
            i += 2;
            switch (s) {
            case '\\':
            case '{':
            case '}': emitir(QLatin1Char(s), inicio, i); break;
            case '~': emitir(QChar(0x00A0), inicio, i); break;
            case '_': emitir(QLatin1Char('-'), inicio, i); break;
            // \'hh takes two hex digits. For example, \'e9 decodes byte 0xE9, and the range covers
            // all four bytes. If either digit is not hex, nothing is emitted.
            case '\'': {
                const int alto = i < n ? valorHex(r.at(i)) : -1;
                const int baixo = i + 1 < n ? valorHex(r.at(i + 1)) : -1;
                if (alto >= 0 && baixo >= 0) {
                    i += 2;
                    emitir(Win1252::toUnicode(QByteArray(1, char(alto * 16 + baixo))).at(0), inicio, i);
                }
                break;
            }
            case '*':
                if (eraInicio)
                    pilha.last().oculto = true;
                break;
            case '\r':
            case '\n': emitir(QLatin1Char('\n'), inicio, i); break;
            default: break; // \- \| \: and the like show nothing
            }
            colado = false;
            continue;
        }
        // A control word is its letters, an optional '-' when a digit follows, and then digits.
        // For "\fs24 x", palavra is "fs", parametro is 24, and the single space is consumed as the
        // delimiter.
        qsizetype j = i + 1;
        while (j < n && letra(r.at(j)))
            ++j;
        const QByteArray palavra = r.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && r.at(k) == '-' && k + 1 < n && digito(r.at(k + 1)))
            ++k;
        while (k < n && digito(r.at(k)))
            ++k;
        const bool temParametro = k > j;
        const int parametro = temParametro ? r.mid(j, k - j).toInt() : 0;
        bool delimitado = false;
        if (k < n && r.at(k) == ' ') {
            ++k;
            delimitado = true;
        }
        i = k;
        if (eraInicio && destinos().contains(palavra))
            pilha.last().oculto = true;
        // A paragraph-like word becomes '\n', and its range covers the word and its delimiter.
        // Replacing that character therefore removes the word itself.
        if (palavra == "par" || palavra == "line" || palavra == "sect" || palavra == "page") {
            colado = false;
            emitir(QLatin1Char('\n'), inicio, i);
        } else if (palavra == "tab") {
            colado = false;
            emitir(QLatin1Char('\t'), inicio, i);
        } else if (palavra == "uc" && temParametro) {
            pilha.last().uc = parametro;
        } else if (palavra == "u" && temParametro) {
            colado = false;
            emitir(QChar(char16_t(parametro < 0 ? parametro + 65536 : parametro)), inicio, i);
            pularFallback = pilha.last().uc;
            continue;
        }
        // A word with no delimiting space marks the next character as colado. In "\b%", the '%' is
        // colado.
        colado = !delimitado;
    }
}

QString RtfEngine::textoPlano() const
{
    // Splitting "a\nb\n" gives "a", "b" and "", and dropping the empty tail gives "a\r\nb\r\n".
    // Empty text gives an empty string.
    QStringList linhas = m_texto.split(QLatin1Char('\n'));
    if (linhas.last().isEmpty())
        linhas.removeLast();
    QString plano;
    for (const QString &linha : linhas)
        plano += linha + QStringLiteral("\r\n");
    return plano;
}

qsizetype RtfEngine::localizar(const QString &procurado, qsizetype inicio) const
{
    if (procurado.isEmpty() || inicio < 0)
        return -1;
    // The index that is returned can go straight to substituir, because text indices and position
    // indices are aligned.
    return m_texto.indexOf(procurado, inicio, Qt::CaseInsensitive);
}

void RtfEngine::substituir(qsizetype posicao, qsizetype tamanho, const QString &novo)
{
    // A negative position, an empty length or a range past the text does nothing.
    if (posicao < 0 || tamanho <= 0 || posicao + tamanho > m_posicoes.size())
        return;
    const Caractere primeiro = m_posicoes.at(posicao);
    // After a control word without delimiter a blank keeps what follows from
    // lengthening the word; the blank itself is swallowed as the delimiter.
    QByteArray insercao = escapar(novo);
    if (primeiro.colado)
        insercao.prepend(' ');
    // From the last character back, so earlier offsets stay right; between the
    // characters the control words stay where they are.
    for (qsizetype p = posicao + tamanho - 1; p > posicao; --p) {
        const Caractere &c = m_posicoes.at(p);
        // When a removed character was colado, a blank is left in its place, so the control word
        // before it keeps a delimiter and does not merge with whatever follows.
        m_rtf.replace(c.inicio, c.fim - c.inicio, c.colado ? QByteArray(" ") : QByteArray());
    }
    // The first character's range is replaced last, so the new text sits where the control words
    // in effect there still apply.
    m_rtf.replace(primeiro.inicio, primeiro.fim - primeiro.inicio, insercao);
    analisar();
}

QByteArray RtfEngine::escapar(const QString &texto)
{
    QByteArray rtf;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        const char16_t u = c.unicode();
        // CR LF counts as one break, while a lone CR or a lone LF each becomes its own \par.
        if (u == '\r') {
            if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            rtf += "\\par ";
        } else if (u == '\n') {
            rtf += "\\par ";
        } else if (u == '\t') {
            rtf += "\\tab ";
        } else if (u == '\\' || u == '{' || u == '}') {
            rtf += '\\';
            rtf += char(u);
        } else if (u >= 0x20 && u < 0x80) {
            rtf += char(u);
        } else if (Win1252::canEncode(QString(c))) {
            // For example, 'é' encodes to byte 0xE9 and is written as \'e9.
            rtf += "\\'" + Win1252::fromUnicode(QString(c)).toHex();
        } else {
            rtf += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return rtf;
}
