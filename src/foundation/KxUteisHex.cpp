/*
 * Turns bytes into the hexadecimal text form and back through QIODevice streams, which BytesToHex
 * and HexToBytes wrap around in-memory buffers. The RTF helpers decode the hex text, let RtfEngine
 * find, replace, extract or save the document, and encode the result again. MergeHexRtf turns
 * name=value lines into "%name%=value" lines for ReplaceInRichText, while HexRtfCourierFont edits
 * the saved RTF text directly.
 */
#include "KxUteisHex.h"

#include "RtfEngine.h"

#include <QBuffer>
#include <QRegularExpression>
#include <cctype>

namespace KxUteis {

namespace {

constexpr int BytesPorLinha = 32;

// The byte of two hexadecimal digits of either case; -1 when they are not.
int byteHex(QChar alto, QChar baixo)
{
    // Characters beyond ASCII are refused before std::isxdigit sees them, so none can pass as a
    // digit through toLatin1.
    if (alto.unicode() > 0x7F || baixo.unicode() > 0x7F || !std::isxdigit(alto.toLatin1())
        || !std::isxdigit(baixo.toLatin1()))
        return -1;
    const char par[] = {alto.toLatin1(), baixo.toLatin1()};
    return QByteArray::fromHex(QByteArray(par, 2)).at(0) & 0xFF;
}

bool branco(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

void StreamToHex(QIODevice &origem, QIODevice &destino, qint64 quantidade)
{
    // A negative amount reads nothing.
    const QByteArray dados = origem.read(qMax<qint64>(quantidade, 0));
    // The layout depends on the total: 40 bytes give lines of 32 and 8 bytes, each after CR LF and
    // four blanks; the 3 bytes AB CD EF give "ABCDEF}" with no break; no bytes give "}".
    const bool emLinhas = dados.size() >= BytesPorLinha;
    QByteArray texto;
    for (qsizetype i = 0; i < dados.size(); i += BytesPorLinha) {
        if (emLinhas)
            texto += "\r\n    ";
        texto += dados.mid(i, BytesPorLinha).toHex().toUpper();
    }
    texto += '}';
    destino.write(texto);
}

void HexToStream(const QString &hex, QIODevice &destino)
{
    qsizetype i = 0;
    const qsizetype n = hex.size();
    while (i < n) {
        while (i < n && branco(hex.at(i)))
            ++i;
        QByteArray linha;
        // A pair needs two characters; a lone last digit fails this test and ends the data with
        // the bytes read so far.
        while (i + 1 < n) {
            const int byte = byteHex(hex.at(i), hex.at(i + 1));
            if (byte < 0)
                break;
            linha += char(byte);
            i += 2;
        }
        destino.write(linha);
        // Only a blank after a line lets the outer loop skip to the next line.
        if (i >= n || !branco(hex.at(i)))
            return; // "}", a foreign character or a lone digit ends the data
    }
}

QString BytesToHex(const QByteArray &dados)
{
    // The copy gives QBuffer a non-const array to read from.
    QByteArray origem = dados;
    QBuffer entrada(&origem);
    entrada.open(QIODevice::ReadOnly);
    QByteArray texto;
    QBuffer saida(&texto);
    saida.open(QIODevice::WriteOnly);
    StreamToHex(entrada, saida, origem.size());
    return QString::fromLatin1(texto);
}

QByteArray HexToBytes(const QString &hex)
{
    QByteArray dados;
    QBuffer saida(&dados);
    saida.open(QIODevice::WriteOnly);
    HexToStream(hex, saida);
    return dados;
}

QString HexRtfToText(const QString &hex)
{
    return RtfEngine(HexToBytes(hex)).textoPlano();
}

std::optional<QByteArray> ReplaceInRichText(const std::optional<QByteArray> &rtf,
                                            const QStringList &substituicoes)
{
    if (!rtf)
        return std::nullopt;
    RtfEngine documento(*rtf);
    for (const QString &linha : substituicoes) {
        // Split at the first '=': "A=B=C" searches "A" and puts in "B=C"; a line without '=' puts
        // in nothing, removing the placeholder; an empty placeholder is skipped.
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        const QString procurado = igual < 0 ? linha : linha.left(igual);
        const QString valor = igual < 0 ? QString() : linha.mid(igual + 1);
        if (procurado.isEmpty())
            continue;
        // The search goes on after the value just put in: a value that holds its
        // own placeholder is not replaced again and again.
        QString visivel = valor;
        // The step past each insert is measured on the value with CR LF and lone CR each reduced
        // to one line break.
        visivel.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (qsizetype p = documento.localizar(procurado); p >= 0;
             p = documento.localizar(procurado, p + visivel.size()))
            documento.substituir(p, procurado.size(), valor);
    }
    return documento.salvar();
}

QString MergeHexRtf(const QString &hex, const QStringList &variaveis)
{
    QStringList substituicoes;
    for (const QString &linha : variaveis) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        // Lines without '=' are dropped; "VALOR=10,00" becomes "%VALOR%=10,00".
        substituicoes << QLatin1Char('%') + linha.left(igual) + QStringLiteral("%=") + linha.mid(igual + 1);
    }
    const std::optional<QByteArray> rtf = ReplaceInRichText(HexToBytes(hex), substituicoes);
    return BytesToHex(RtfEngine(rtf.value_or(QByteArray())).salvar());
}

QString HexRtfCourierFont(const QString &hex, const QString &texto)
{
    QString rtf = QString::fromLatin1(RtfEngine(HexToBytes(hex)).salvar());
    // Matched in any case, so the Courier New entry is put first in the font table however the tag
    // is written.
    rtf.replace(QStringLiteral("{\\fonttbl{"), QStringLiteral("{\\fonttbl{\\f29999\\fmodern\\fprq1\\fcharset0 Courier New;}{"),
                Qt::CaseInsensitive);
    QString restaurar = QStringLiteral("\\f0");
    // The font to restore is the last \fN before the first occurrence, found case-sensitively;
    // when the text is absent or starts at position 0 it stays \f0.
    const qsizetype onde = texto.isEmpty() ? -1 : rtf.indexOf(texto);
    if (onde > 0) {
        static const QRegularExpression fonte(QStringLiteral("\\\\f([0-9]+)"));
        for (QRegularExpressionMatchIterator it = fonte.globalMatch(QStringView(rtf).left(onde)); it.hasNext();)
            restaurar = QStringLiteral("\\f") + it.next().captured(1);
    }
    if (!texto.isEmpty())
        // The blank after the restored font ends its control word, so a digit that
        // follows the text cannot join the font number.
        rtf.replace(texto, QStringLiteral("\\f29999 ") + texto + restaurar + QLatin1Char(' '), Qt::CaseInsensitive);
    return BytesToHex(rtf.toLatin1());
}

} // namespace KxUteis
