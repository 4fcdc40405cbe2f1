#include "MensagemMime.h"

#include <QUuid>

#include <mutex>

// GLib names a struct member "signals", which Qt's keyword macro would rewrite.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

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

void iniciarGMime()
{
    static std::once_flag uma;
    std::call_once(uma, [] { g_mime_init(); });
}

// Owns one GObject reference.
template<typename T>
struct Ref
{
    T *p;
    explicit Ref(T *objeto) : p(objeto) {}
    ~Ref()
    {
        if (p)
            g_object_unref(p);
    }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    operator T *() const { return p; }
};

QByteArray fronteira()
{
    return "=_kx_" + QUuid::createUuid().toByteArray(QUuid::Id128);
}

// Line breaks as LF: GMime writes them out as CR LF.
QByteArray semCr(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n");
}

// A leaf part holding the bytes, written with the given transfer encoding.
GMimePart *novaParte(const char *tipo, const char *subtipo, const QByteArray &bytes, GMimeContentEncoding codificacao)
{
    GMimePart *parte = g_mime_part_new_with_type(tipo, subtipo);
    Ref<GMimeStream> fluxo(g_mime_stream_mem_new_with_byte_array(
        g_byte_array_append(g_byte_array_new(), reinterpret_cast<const guint8 *>(bytes.constData()), guint(bytes.size()))));
    Ref<GMimeDataWrapper> conteudo(g_mime_data_wrapper_new_with_stream(fluxo, GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(parte, conteudo);
    g_mime_part_set_content_encoding(parte, codificacao);
    return parte;
}

GMimePart *parteTexto(const char *subtipo, const QString &texto, bool seteBits)
{
    const QByteArray bytes = semCr(texto.toUtf8());
    // 7bit only holds ASCII: anything else would be mangled by a relay.
    GMimePart *parte = novaParte("text", subtipo, bytes,
                                 seteBits && ascii(bytes) ? GMIME_CONTENT_ENCODING_7BIT
                                                          : GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(parte), "charset", "utf-8");
    return parte;
}

void acrescentarEnderecos(GMimeMessage *mensagem, GMimeAddressType tipo, const QString &nome, const QStringList &emails)
{
    const QByteArray nomeUtf8 = nome.toUtf8();
    InternetAddressList *lista = g_mime_message_get_addresses(mensagem, tipo);
    for (const QString &email : emails) {
        Ref<InternetAddress> endereco(internet_address_mailbox_new(nomeUtf8.constData(), email.toUtf8().constData()));
        // Names in UTF-8 like every other header, not in the smallest charset that fits.
        internet_address_set_charset(endereco, "utf-8");
        internet_address_list_add(lista, endereco);
    }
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
    iniciarGMime();
    const QDateTime momento = data.isValid() ? data : QDateTime::currentDateTime();
    Ref<GMimeMessage> mensagem(g_mime_message_new(FALSE));
    GMimeObject *raiz = GMIME_OBJECT(mensagem.p);

    // The sender's name alone: the companion program puts in the address it sends from.
    if (!nomeRemetente.isEmpty())
        g_mime_object_append_header(raiz, "From", Mime::palavraCodificada(nomeRemetente).constData(), nullptr);
    acrescentarEnderecos(mensagem, GMIME_ADDRESS_TYPE_TO, nomeDestinatario, destinatarios);
    acrescentarEnderecos(mensagem, GMIME_ADDRESS_TYPE_BCC, QString(), copiasOcultas);
    g_mime_message_set_subject(mensagem, assunto.toUtf8().constData(), "utf-8");
    GTimeZone *fuso = g_time_zone_new_offset(momento.offsetFromUtc());
    const QDate dia = momento.date();
    const QTime hora = momento.time();
    GDateTime *quando = g_date_time_new(fuso, dia.year(), dia.month(), dia.day(), hora.hour(), hora.minute(), hora.second());
    g_mime_message_set_date(mensagem, quando);
    g_date_time_unref(quando);
    g_time_zone_unref(fuso);
    g_mime_message_set_message_id(
        mensagem, (QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@redararorara").constData());
    // The caller's header ends at its first line break: nothing it holds can
    // become a header or a body of its own.
    const QString extra = cabecalhoExtra.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    const qsizetype doisPontos = extra.indexOf(QLatin1Char(':'));
    const QString nomeExtra = extra.left(doisPontos).trimmed();
    if (doisPontos > 0 && !nomeExtra.isEmpty() && !nomeExtra.contains(QLatin1Char(' ')))
        g_mime_object_append_header(raiz, nomeExtra.toUtf8().constData(),
                                    extra.mid(doisPontos + 1).trimmed().toUtf8().constData(), "utf-8");
    g_mime_object_append_header(raiz, "MIME-Version", "1.0", nullptr);

    // "related": the images belong to the HTML, which shows them in place.
    Ref<GMimeMultipart> relacionada(g_mime_multipart_new_with_subtype("related"));
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(relacionada.p), "type", "multipart/alternative");
    g_mime_multipart_set_boundary(relacionada, fronteira().constData());
    g_mime_multipart_set_prologue(relacionada, "This is a multi-part message in MIME format.");

    Ref<GMimeMultipart> alternativa(g_mime_multipart_new_with_subtype("alternative"));
    g_mime_multipart_set_boundary(alternativa, fronteira().constData());
    {
        Ref<GMimePart> texto(parteTexto("plain", textoPlano, true));
        g_mime_multipart_add(alternativa, GMIME_OBJECT(texto.p));
    }
    if (!html.isEmpty()) {
        Ref<GMimePart> parteHtml(parteTexto("html", html, false));
        g_mime_multipart_add(alternativa, GMIME_OBJECT(parteHtml.p));
    }
    g_mime_multipart_add(relacionada, GMIME_OBJECT(alternativa.p));

    for (const ImagemInline &imagem : imagens) {
        Ref<GMimePart> parte(novaParte("image", "png", imagem.dados, GMIME_CONTENT_ENCODING_BASE64));
        g_mime_object_set_disposition(GMIME_OBJECT(parte.p), GMIME_DISPOSITION_INLINE);
        g_mime_part_set_filename(parte, imagem.arquivo.toUtf8().constData());
        g_mime_object_set_content_id(GMIME_OBJECT(parte.p), imagem.contentId.toUtf8().constData());
        g_mime_multipart_add(relacionada, GMIME_OBJECT(parte.p));
    }
    if (anexos.isEmpty()) {
        g_mime_message_set_mime_part(mensagem, GMIME_OBJECT(relacionada.p));
    } else {
        Ref<GMimeMultipart> mista(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_set_boundary(mista, fronteira().constData());
        g_mime_multipart_set_prologue(mista, "This is a multi-part message in MIME format.");
        g_mime_multipart_add(mista, GMIME_OBJECT(relacionada.p));
        for (const AnexoMime &anexo : anexos) {
            const QByteArray tipo = anexo.tipo.toLatin1();
            const qsizetype barra = tipo.indexOf('/');
            Ref<GMimePart> parte(novaParte(barra > 0 ? tipo.left(barra).constData() : "application",
                                           barra > 0 ? tipo.mid(barra + 1).constData() : "octet-stream", anexo.dados,
                                           GMIME_CONTENT_ENCODING_BASE64));
            g_mime_object_set_disposition(GMIME_OBJECT(parte.p), GMIME_DISPOSITION_ATTACHMENT);
            g_mime_part_set_filename(parte, anexo.arquivo.toUtf8().constData());
            g_mime_multipart_add(mista, GMIME_OBJECT(parte.p));
        }
        g_mime_message_set_mime_part(mensagem, GMIME_OBJECT(mista.p));
    }

    GMimeFormatOptions *formato = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(formato, GMIME_NEWLINE_FORMAT_DOS);
    char *texto = g_mime_object_to_string(raiz, formato);
    g_mime_format_options_free(formato);
    const QByteArray bytes(texto);
    g_free(texto);
    return bytes;
}
