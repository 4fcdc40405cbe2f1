#include "TextoImportado.h"

#include "Errors.h"
#include "Win1252.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace TextoImportado {

QString decodificar(const QByteArray &bytes)
{
    QByteArrayView dados(bytes);
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados = dados.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(dados);
    if (!utf8.hasError())
        return texto;
    return Win1252::toUnicode(bytes);
}

QStringList linhas(const QString &texto)
{
    QStringList resultado;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            resultado << texto.mid(inicio, i - inicio);
            if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            inicio = i + 1;
        }
    }
    if (inicio < texto.size())
        resultado << texto.mid(inicio);
    return resultado;
}

QStringList lerLinhas(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Não foi possível abrir o arquivo ") + arquivo);
    return linhas(decodificar(f.readAll()));
}

QByteArray win1252PorCaractere(const QString &texto)
{
    if (std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isLowSurrogate(); }))
        return Win1252::fromUnicode(texto);
    QString semPares = texto;
    // the high half of a pair stands for the character; the code page has none of them
    semPares.removeIf([](QChar c) { return c.isLowSurrogate(); });
    return Win1252::fromUnicode(semPares);
}

struct LeitorLinhas::Dados
{
    QFile arquivo;
    bool utf8 = true;
    QByteArray pendente; // bytes read but not yet handed out as lines
    qsizetype inicio = 0;
    bool fim = false;
    qint64 lidos = 0;
};

namespace {

constexpr qint64 Bloco = 1 << 20;

// Where a block can be cut without splitting a UTF-8 sequence: before a lead byte
// whose sequence does not end inside the block.
qsizetype corteUtf8(const QByteArray &bloco)
{
    const qsizetype n = bloco.size();
    for (qsizetype volta = 1; volta <= 4 && volta <= n; ++volta) {
        const uchar c = uchar(bloco.at(n - volta));
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: the lead is further back
        const int tamanho = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return tamanho > volta ? n - volta : n;
    }
    return n;
}

// Whether the whole file is valid UTF-8, read a block at a time.
bool utf8Inteiro(QFile &f)
{
    QByteArray resto;
    for (;;) {
        const QByteArray lido = f.read(Bloco);
        if (lido.isEmpty() && f.error() != QFileDevice::NoError)
            throw FileError(QStringLiteral("Não foi possível ler o arquivo ") + f.fileName());
        QByteArray bloco = resto + lido;
        // at the end of the file a cut sequence is decoded as it is, and fails
        const qsizetype corte = lido.isEmpty() ? bloco.size() : corteUtf8(bloco);
        resto = bloco.mid(corte);
        bloco.truncate(corte);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString descarte = utf8.decode(bloco);
        if (utf8.hasError())
            return false;
        if (lido.isEmpty())
            return true;
    }
}

} // namespace

bool arquivoUtf8(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Não foi possível abrir o arquivo ") + arquivo);
    return utf8Inteiro(f);
}

LeitorLinhas::LeitorLinhas(const QString &arquivo) : d(new Dados)
{
    d->arquivo.setFileName(arquivo);
    if (!d->arquivo.open(QIODevice::ReadOnly)) {
        delete d;
        throw FileError(QStringLiteral("Não foi possível abrir o arquivo ") + arquivo);
    }
    try {
        d->utf8 = utf8Inteiro(d->arquivo);
    } catch (...) {
        delete d;
        throw;
    }
    d->arquivo.seek(0);
    if (d->utf8 && d->arquivo.peek(3) == QByteArray("\xEF\xBB\xBF")) {
        d->arquivo.read(3);
        d->lidos = 3;
    }
}

LeitorLinhas::~LeitorLinhas()
{
    delete d;
}

qint64 LeitorLinhas::tamanho() const
{
    return d->arquivo.size();
}

qint64 LeitorLinhas::lidos() const
{
    return d->lidos;
}

bool LeitorLinhas::proxima(QString &linha)
{
    for (;;) {
        const char *bytes = d->pendente.constData();
        const qsizetype n = d->pendente.size();
        qsizetype i = d->inicio;
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        // a CR at the end of the buffer may be the first half of CR LF
        const bool quebraCompleta = i < n && (bytes[i] == '\n' || i + 1 < n || d->fim);
        if (quebraCompleta || (d->fim && i > d->inicio)) {
            const QByteArrayView trecho(bytes + d->inicio, i - d->inicio);
            linha = d->utf8 ? QString::fromUtf8(trecho) : Win1252::toUnicode(trecho.toByteArray());
            if (i < n && bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            d->inicio = i < n ? i + 1 : i;
            return true;
        }
        if (d->fim)
            return false;
        // keep the unfinished line and read the next block behind it
        d->pendente.remove(0, d->inicio);
        d->inicio = 0;
        const QByteArray bloco = d->arquivo.read(Bloco);
        if (bloco.isEmpty()) {
            if (d->arquivo.error() != QFileDevice::NoError)
                throw FileError(QStringLiteral("Não foi possível ler o arquivo ") + d->arquivo.fileName());
            d->fim = true;
        }
        d->lidos += bloco.size();
        d->pendente += bloco;
    }
}

namespace {

// The character at i as a reader sees it: a pair of surrogates whole, with its code
// point; a lone surrogate, which stands for nothing, as "?".
std::pair<QString, char32_t> caractereEm(const QString &texto, qsizetype i)
{
    const QChar c = texto.at(i);
    if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate())
        return {texto.mid(i, 2), QChar::surrogateToUcs4(c, texto.at(i + 1))};
    return {c.isSurrogate() ? QStringLiteral("?") : QString(c), c.unicode()};
}

} // namespace

QString foraDoWin1252(const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (!Win1252::canEncode(QString(texto.at(i))))
            return caractereEm(texto, i).first;
    return QString();
}

QString caractereRecusado(const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto.at(i).unicode();
        if (u == 0)
            return QStringLiteral("o caractere nulo");
        // C0 and C1 controls: the C1 ones are what Windows-1252 leaves unassigned.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return QStringLiteral("o caractere de controle 0x")
                   + QString::number(int(u), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        if (Win1252::canEncode(QString(texto.at(i))))
            continue;
        const auto [caractere, ponto] = caractereEm(texto, i);
        return QStringLiteral("o caractere \"%1\" (U+%2)")
            .arg(caractere, QString::number(uint(ponto), 16).rightJustified(4, QLatin1Char('0')).toUpper());
    }
    return QString();
}

std::optional<Currency> valor(const QString &texto)
{
    static const QRegularExpression forma(
        QStringLiteral("^(?:([0-9]{1,13})|([0-9]{1,3}(?:\\.[0-9]{3}){1,4}))(?:,([0-9]{1,2}))?$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    QString inteiros = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    inteiros.remove(QLatin1Char('.'));
    if (inteiros.size() > 13)
        return std::nullopt;
    const QString decimais = m.captured(3);
    return Currency::fromDigits(inteiros, decimais, false);
}

std::optional<QDate> data(const QString &texto)
{
    static const QRegularExpression forma(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const int ano = m.captured(3).toInt();
    const QDate d(ano, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid() || ano < 1900 || ano > 2099)
        return std::nullopt;
    return d;
}

std::optional<int> inteiro(const QString &texto)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9]{1,10}$"));
    if (!forma.match(texto).hasMatch())
        return std::nullopt;
    const qint64 numero = texto.toLongLong();
    if (numero > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(numero);
}

} // namespace TextoImportado
