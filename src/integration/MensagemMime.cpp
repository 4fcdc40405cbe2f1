#include "MensagemMime.h"

#include <QLocale>
#include <QUuid>

#include <cstdlib>

namespace {

const QByteArray crlf = "\r\n";

bool asciiImprimivel(const QString &texto)
{
    for (const QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

bool ascii(const QByteArray &dados)
{
    for (const char c : dados)
        if (static_cast<unsigned char>(c) > 0x7e)
            return false;
    return true;
}

QByteArray fronteira()
{
    return "=_kx_" + QUuid::createUuid().toByteArray(QUuid::Id128);
}

// "Nome" <endereco>, the name encoded when it needs to be.
QByteArray endereco(const QString &nome, const QString &email)
{
    QByteArray texto;
    if (!nome.isEmpty()) {
        if (asciiImprimivel(nome)) {
            QString escapado = nome;
            escapado.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
            texto = '"' + escapado.toLatin1() + "\" ";
        } else {
            texto = Mime::palavraCodificada(nome) + ' ';
        }
    }
    return texto + '<' + email.toUtf8() + '>';
}

QByteArray listaEnderecos(const QString &nome, const QStringList &emails)
{
    QList<QByteArray> itens;
    for (const QString &email : emails)
        itens << endereco(nome, email);
    return itens.join("," + crlf + ' ');
}

QByteArray parteTexto(const QByteArray &tipo, const QString &texto, bool seteBits)
{
    const QByteArray bytes = texto.toUtf8();
    QByteArray parte = "Content-Type: " + tipo + "; charset=\"utf-8\"" + crlf;
    // 7bit only holds ASCII: anything else would be mangled by a relay.
    if (seteBits && ascii(bytes))
        return parte + "Content-Transfer-Encoding: 7bit" + crlf + crlf + bytes + crlf;
    return parte + "Content-Transfer-Encoding: quoted-printable" + crlf + crlf + Mime::quotedPrintable(bytes) + crlf;
}

} // namespace

QByteArray Mime::palavraCodificada(const QString &texto)
{
    if (asciiImprimivel(texto))
        return texto.toLatin1();
    // Encoded words of at most 45 bytes, never splitting a character.
    QList<QByteArray> palavras;
    QByteArray atual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        QString c(texto.at(i));
        if (texto.at(i).isHighSurrogate() && i + 1 < texto.size())
            c += texto.at(++i);
        const QByteArray bytes = c.toUtf8();
        if (atual.size() + bytes.size() > 45) {
            palavras << "=?UTF-8?B?" + atual.toBase64() + "?=";
            atual.clear();
        }
        atual += bytes;
    }
    if (!atual.isEmpty())
        palavras << "=?UTF-8?B?" + atual.toBase64() + "?=";
    return palavras.join(crlf + ' ');
}

QByteArray Mime::quotedPrintable(const QByteArray &dados)
{
    QByteArray saida;
    int coluna = 0;
    const auto escrever = [&](const QByteArray &pedaco) {
        if (coluna + pedaco.size() > 75) {
            saida += '=' + crlf;
            coluna = 0;
        }
        saida += pedaco;
        coluna += int(pedaco.size());
    };
    for (qsizetype i = 0; i < dados.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(dados.at(i));
        if (c == '\r' && i + 1 < dados.size() && dados.at(i + 1) == '\n')
            continue;
        if (c == '\n') {
            saida += crlf;
            coluna = 0;
            continue;
        }
        const bool fimDeLinha = i + 1 == dados.size() || dados.at(i + 1) == '\n' || dados.at(i + 1) == '\r';
        if ((c >= 33 && c <= 126 && c != '=') || (c == ' ' && !fimDeLinha) || c == '\t')
            escrever(QByteArray(1, char(c)));
        else
            escrever('=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0'));
    }
    return saida;
}

QByteArray Mime::base64(const QByteArray &dados)
{
    const QByteArray texto = dados.toBase64();
    QByteArray saida;
    for (qsizetype i = 0; i < texto.size(); i += 76)
        saida += texto.mid(i, 76) + crlf;
    return saida;
}

QByteArray MensagemMime::montar() const
{
    const QByteArray externa = fronteira();
    const QByteArray alternativa = fronteira();
    const QDateTime momento = data.isValid() ? data : QDateTime::currentDateTime();

    QByteArray m;
    if (!nomeRemetente.isEmpty())
        m += "From: " + Mime::palavraCodificada(nomeRemetente) + crlf;
    if (!destinatarios.isEmpty())
        m += "To: " + listaEnderecos(nomeDestinatario, destinatarios) + crlf;
    if (!copiasOcultas.isEmpty())
        m += "Bcc: " + listaEnderecos(QString(), copiasOcultas) + crlf;
    m += "Subject: " + Mime::palavraCodificada(assunto) + crlf;
    const int fuso = momento.offsetFromUtc();
    m += "Date: " + QLocale::c().toString(momento, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1()
        + (fuso < 0 ? '-' : '+') + QByteArray::number(std::abs(fuso) / 3600).rightJustified(2, '0')
        + QByteArray::number(std::abs(fuso) % 3600 / 60).rightJustified(2, '0') + crlf;
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@redararorara>" + crlf;
    // The caller's header ends at its first line break: nothing it holds can
    // become a header or a body of its own.
    const QString extra = cabecalhoExtra.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    if (!extra.trimmed().isEmpty())
        m += extra.toUtf8() + crlf;
    m += "MIME-Version: 1.0" + crlf;
    m += "Content-Type: multipart/relative; type=\"multipart/alternative\"; boundary=\"" + externa + '"' + crlf + crlf;
    m += "This is a multi-part message in MIME format." + crlf + crlf;

    m += "--" + externa + crlf;
    m += "Content-Type: multipart/alternative; boundary=\"" + alternativa + '"' + crlf + crlf;
    m += "--" + alternativa + crlf + parteTexto("text/plain", textoPlano, true);
    if (!html.isEmpty())
        m += "--" + alternativa + crlf + parteTexto("text/html", html, false);
    m += "--" + alternativa + "--" + crlf + crlf;

    for (const ImagemInline &imagem : imagens) {
        m += "--" + externa + crlf;
        m += "Content-Type: image/png; name=\"" + imagem.arquivo.toUtf8() + '"' + crlf;
        m += "Content-Transfer-Encoding: base64" + crlf;
        m += "Content-ID: <" + imagem.contentId.toUtf8() + '>' + crlf;
        m += "Content-Disposition: inline; filename=\"" + imagem.arquivo.toUtf8() + '"' + crlf + crlf;
        m += Mime::base64(imagem.dados) + crlf;
    }
    m += "--" + externa + "--" + crlf;
    return m;
}
