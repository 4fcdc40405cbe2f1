#include "MensagemFila.h"

#include "Errors.h"

#include <QRegularExpression>

#include <mutex>

// GLib names a struct member "signals", which Qt's keyword macro would rewrite.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

namespace {

// The addresses of an address header: "<a@b>" when bracketed, else the item;
// commas inside quotes belong to display names.
QStringList enderecos(const QString &valor)
{
    QStringList itens;
    QString atual;
    bool aspas = false;
    for (QChar c : valor) {
        if (c == QLatin1Char('"'))
            aspas = !aspas;
        if ((c == QLatin1Char(',') || c == QLatin1Char(';')) && !aspas) {
            itens << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    itens << atual;
    QStringList resultado;
    static const QRegularExpression entre(QStringLiteral("<([^>]*)>"));
    for (const QString &item : std::as_const(itens)) {
        const QRegularExpressionMatch m = entre.match(item);
        const QString endereco = (m.hasMatch() ? m.captured(1) : item).trimmed();
        if (endereco.contains(QLatin1Char('@')))
            resultado << endereco;
    }
    return resultado;
}

QByteArray cabecalhoDe(const QString &remetente, const QString &email)
{
    QByteArray nome;
    bool ascii = true;
    for (QChar c : remetente)
        ascii = ascii && c.unicode() < 128 && c != QLatin1Char('"');
    if (remetente.isEmpty())
        return "From: <" + email.toUtf8() + ">";
    nome = ascii ? '"' + remetente.toLatin1() + '"'
                 : "=?UTF-8?B?" + remetente.toUtf8().toBase64() + "?=";
    return "From: " + nome + " <" + email.toUtf8() + ">";
}

} // namespace

MensagemFila MensagemFila::preparar(const QByteArray &arquivo, const QString &remetente,
                                    const QString &email)
{
    QByteArray texto = arquivo;
    texto.replace("\r\n", "\n");
    const qsizetype fim = texto.indexOf("\n\n");
    if (fim <= 0)
        throw KxError(QStringLiteral("A mensagem não tem cabeçalho."));
    // Header fields with their folded continuation lines.
    QList<QByteArray> campos;
    for (const QByteArray &linha : texto.left(fim).split('\n')) {
        if (!campos.isEmpty() && (linha.startsWith(' ') || linha.startsWith('\t')))
            campos.last() += "\r\n" + linha;
        else
            campos << linha;
    }
    MensagemFila m;
    QByteArray cabecalho;
    bool comDe = false;
    for (const QByteArray &campo : std::as_const(campos)) {
        const qsizetype doisPontos = campo.indexOf(':');
        const QByteArray nome = campo.left(doisPontos).trimmed().toLower();
        const QString valor = QString::fromLatin1(campo.mid(doisPontos + 1)).simplified();
        if (nome == "to" || nome == "cc" || nome == "bcc")
            m.destinatarios << enderecos(valor);
        if (nome == "bcc")
            continue;
        if (nome == "from") {
            comDe = true;
            cabecalho += cabecalhoDe(remetente, email) + "\r\n";
            continue;
        }
        cabecalho += campo + "\r\n";
    }
    if (!comDe)
        cabecalho.prepend(cabecalhoDe(remetente, email) + "\r\n");
    QByteArray corpo = texto.mid(fim + 2);
    corpo.replace('\n', "\r\n");
    m.conteudo = cabecalho + "\r\n" + corpo;
    return m;
}

MensagemFila::Resumo MensagemFila::resumir(const QByteArray &arquivo)
{
    Resumo resumo;
    qsizetype fim = arquivo.indexOf("\r\n\r\n");
    if (fim < 0)
        fim = arquivo.indexOf("\n\n");
    if (fim <= 0)
        return resumo;
    static std::once_flag iniciada;
    std::call_once(iniciada, [] { g_mime_init(); });
    // the header alone: the parts (slips in PDF) are not needed to name the message
    const QByteArray cabecalho = arquivo.left(fim) + "\r\n\r\n";
    GMimeStream *fluxo = g_mime_stream_mem_new_with_buffer(cabecalho.constData(), size_t(cabecalho.size()));
    GMimeParser *leitor = g_mime_parser_new_with_stream(fluxo);
    if (GMimeMessage *mensagem = g_mime_parser_construct_message(leitor, nullptr)) {
        resumo.assunto = QString::fromUtf8(g_mime_message_get_subject(mensagem));
        if (InternetAddressList *para = g_mime_message_get_to(mensagem)) {
            char *texto = internet_address_list_to_string(para, nullptr, FALSE);
            resumo.destinatario = QString::fromUtf8(texto);
            g_free(texto);
        }
        g_object_unref(mensagem);
    }
    g_object_unref(leitor);
    g_object_unref(fluxo);
    return resumo;
}
