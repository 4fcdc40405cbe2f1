#pragma once

// A queued or received message file read as a mail reader reads it: GMime parses
// it, giving its recipients and each leaf part decoded.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <fcntl.h>

// GLib names a struct member "signals", which Qt's keyword macro would rewrite.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

// One leaf part of a parsed message with the subtype of the multipart holding it.
struct ParteLida
{
    QByteArray tipo;    // "text/html", "image/png", "application/pdf"
    QByteArray pai;     // "multipart/related", ...
    QByteArray contentId;
    QByteArray arquivo;
    bool anexo = false; // Content-Disposition: attachment
    QByteArray dados;   // decoded
};

inline QByteArray tipoDe(GMimeObject *objeto)
{
    GMimeContentType *t = g_mime_object_get_content_type(objeto);
    return QByteArray(g_mime_content_type_get_media_type(t)) + '/' + g_mime_content_type_get_media_subtype(t);
}

inline void lerPartes(GMimeObject *objeto, const QByteArray &pai, QList<ParteLida> &saida)
{
    if (GMIME_IS_MULTIPART(objeto)) {
        GMimeMultipart *m = GMIME_MULTIPART(objeto);
        for (int i = 0; i < g_mime_multipart_get_count(m); ++i)
            lerPartes(g_mime_multipart_get_part(m, i), tipoDe(objeto), saida);
        return;
    }
    if (!GMIME_IS_PART(objeto))
        return;
    GMimePart *parte = GMIME_PART(objeto);
    ParteLida p;
    p.tipo = tipoDe(objeto);
    p.pai = pai;
    p.contentId = g_mime_object_get_content_id(objeto);
    p.arquivo = g_mime_part_get_filename(parte);
    const char *disposicao = g_mime_object_get_disposition(objeto);
    p.anexo = disposicao && qstrcmp(disposicao, "attachment") == 0;
    GMimeStream *fluxo = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(parte), fluxo);
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(fluxo));
    p.dados = QByteArray(reinterpret_cast<const char *>(bytes->data), int(bytes->len));
    g_object_unref(fluxo);
    saida << p;
}

// One message file as a mail reader takes it: its recipients and its parts.
struct MensagemLida
{
    QStringList para;  // "name <address>" of each To: recipient
    QList<ParteLida> partes;

    const ParteLida *parte(const QByteArray &tipo) const
    {
        for (const ParteLida &p : partes)
            if (p.tipo == tipo)
                return &p;
        return nullptr;
    }
    QString texto() const
    {
        const ParteLida *p = parte("text/plain");
        return p ? QString::fromUtf8(p->dados) : QString();
    }
};

inline MensagemLida lerArquivo(const QString &arquivo)
{
    g_mime_init();
    MensagemLida lida;
    GMimeStream *fluxo = g_mime_stream_fs_open(QFile::encodeName(arquivo).constData(), O_RDONLY, 0644, nullptr);
    if (!fluxo)
        return lida;
    GMimeParser *leitor = g_mime_parser_new_with_stream(fluxo);
    GMimeMessage *mensagem = g_mime_parser_construct_message(leitor, nullptr);
    if (mensagem) {
        InternetAddressList *para = g_mime_message_get_to(mensagem);
        for (int i = 0; para && i < internet_address_list_length(para); ++i) {
            InternetAddress *a = internet_address_list_get_address(para, i);
            if (INTERNET_ADDRESS_IS_MAILBOX(a))
                lida.para << QString::fromUtf8(internet_address_get_name(a)) + QStringLiteral(" <")
                                 + QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)))
                                 + QLatin1Char('>');
        }
        lerPartes(g_mime_message_get_mime_part(mensagem), QByteArray(), lida.partes);
        g_object_unref(mensagem);
    }
    g_object_unref(leitor);
    g_object_unref(fluxo);
    return lida;
}

inline QList<ParteLida> lerMensagem(const QString &arquivo)
{
    return lerArquivo(arquivo).partes;
}
