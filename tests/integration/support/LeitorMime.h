#pragma once

// Reads a queued message back with a standard MIME parser (GMime's), for tests
// that check what the headers say rather than how the writer folded them.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <mutex>

#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

// The headers as a standard MIME parser (GMime's) decodes them: folding and
// encoded words are the writer's choice, the decoded text is what must hold.
struct Cabecalhos
{
    QString de;
    QString assunto;
    QStringList para;   // "name <address>"
    QStringList ocultas;
};

inline QStringList enderecosLidos(InternetAddressList *lista)
{
    QStringList itens;
    for (int i = 0; lista && i < internet_address_list_length(lista); ++i) {
        InternetAddress *a = internet_address_list_get_address(lista, i);
        const char *nome = internet_address_get_name(a);
        itens << QString::fromUtf8(nome ? nome : "") + QStringLiteral(" <")
                     + QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)))
                     + QLatin1Char('>');
    }
    return itens;
}

inline Cabecalhos lerCabecalhos(const QByteArray &arquivo)
{
    static std::once_flag uma;
    std::call_once(uma, [] { g_mime_init(); });
    GMimeStream *fluxo = g_mime_stream_mem_new_with_buffer(arquivo.constData(), size_t(arquivo.size()));
    GMimeParser *parser = g_mime_parser_new_with_stream(fluxo);
    GMimeMessage *m = g_mime_parser_construct_message(parser, nullptr);
    Cabecalhos c;
    if (m) {
        const char *de = g_mime_object_get_header(GMIME_OBJECT(m), "From");
        char *deLido = de ? g_mime_utils_header_decode_text(nullptr, de) : nullptr;
        c.de = QString::fromUtf8(deLido ? deLido : "");
        g_free(deLido);
        const char *assunto = g_mime_message_get_subject(m);
        c.assunto = QString::fromUtf8(assunto ? assunto : "");
        c.para = enderecosLidos(g_mime_message_get_to(m));
        c.ocultas = enderecosLidos(g_mime_message_get_bcc(m));
        g_object_unref(m);
    }
    g_object_unref(parser);
    g_object_unref(fluxo);
    return c;
}
