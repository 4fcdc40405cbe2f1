// "Enviar boletos por e-mail" end to end: the window queues the message with the
// slip the main window's print job writes, the companion's queue sends it to a
// real SMTP server on 127.0.0.1, and what arrived is read as a mail reader reads
// it: GMime parses the message, the logo is found by its content id inside the
// related part, the attached PDF's bar code is read by zbar.

#include "ConfigCompanheiro.h"
#include "EmailCartas.h"
#include "EnviarBoletos.h"
#include "FilaEmails.h"
#include "ServidorSmtpReal.h"
#include "support/LeituraBoletos.h"
#include "support/PrincipalAberto.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <fcntl.h>

// GLib names a struct member "signals", which Qt's keyword macro would rewrite.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

namespace {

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

QByteArray tipoDe(GMimeObject *objeto)
{
    GMimeContentType *t = g_mime_object_get_content_type(objeto);
    return QByteArray(g_mime_content_type_get_media_type(t)) + '/' + g_mime_content_type_get_media_subtype(t);
}

void lerPartes(GMimeObject *objeto, const QByteArray &pai, QList<ParteLida> &saida)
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

QList<ParteLida> lerMensagem(const QString &arquivo)
{
    g_mime_init();
    QList<ParteLida> partes;
    GMimeStream *fluxo = g_mime_stream_fs_open(QFile::encodeName(arquivo).constData(), O_RDONLY, 0644, nullptr);
    if (!fluxo)
        return partes;
    GMimeParser *leitor = g_mime_parser_new_with_stream(fluxo);
    GMimeMessage *mensagem = g_mime_parser_construct_message(leitor, nullptr);
    if (mensagem) {
        lerPartes(g_mime_message_get_mime_part(mensagem), QByteArray(), partes);
        g_object_unref(mensagem);
    }
    g_object_unref(leitor);
    g_object_unref(fluxo);
    return partes;
}

class EmailBoletos : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        ASSERT_TRUE(caixa.isValid());
        QFile logo(programa.filePath(QStringLiteral("logo.png")));
        ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
        logo.write(QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
        logo.close();
        // The queue is sent below, by the test: the companion is not started.
        anteriores = EmailCartas::servicos();
        EmailCartas::Servicos s = anteriores;
        s.executarEnvio = [] {};
        EmailCartas::instalar(s);
    }
    void TearDown() override
    {
        EmailCartas::instalar(anteriores);
        PrincipalAberto::TearDown();
    }

    EmailCartas::Servicos anteriores;
    QTemporaryDir caixa;
};

} // namespace

TEST_F(EmailBoletos, SlipGoesAsPdfAttachmentWithItsLinkAndTheInlineLogo)
{
    // The account as the slip tests of the print job have it (the agency's account, no separate code).
    exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CODIGOACENTE_CB='' WHERE ID_CONTA_CB=%1").arg(idConta));
    const int ana = sacado(QStringLiteral("Ana Lúcia"));
    exec(QStringLiteral("UPDATE SACADO SET ST_EMAIL_SAC='ana@exemplo.com.br' WHERE ID_SACADO_SAC=%1").arg(ana));
    const int id = cobranca(ana, 0, QStringLiteral("2024-03-28"), QStringLiteral("150.75"));
    // The company's own second-copy page.
    Principal::gravarIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("link"), true,
                               QStringLiteral("https://sol.exemplo.com.br/boleto.php"));
    carregarTodas();
    marcar({id});
    QList<_TDado> marcadas;
    for (const _TDado &d : janela->dadosCobrancas())
        if (d.idRecebimento == id)
            marcadas << d;
    ASSERT_EQ(marcadas.size(), 1);

    TFormEnviarBoletos enviar([&marcadas] { return marcadas; }, janela.get());
    // The first page's own text names the link; the subject is the clerk's.
    EXPECT_TRUE(enviar.MemoCarta[0]->toPlainText().contains(QStringLiteral("%endereco_boleto%")));
    enviar.EdTitulo[0]->setText(QStringLiteral("Boleto %id_cobranca%"));
    enviar.Button2Click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("1 e-mail(s) foram adicionado(s) com sucesso na fila de envio e 0 falharam."));
    // The slip was numbered and counted as printed.
    EXPECT_EQ(valor(QStringLiteral("SELECT NM_IMPRESSOES_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
              QStringLiteral("1"));
    const QString nossoNumero =
        valor(QStringLiteral("SELECT ST_NOSSONUMERO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    EXPECT_FALSE(nossoNumero.isEmpty());

    ServidorSmtpReal servidor(QStringLiteral("normal"), caixa.path());
    ASSERT_NE(servidor.porta(), 0);
    ConfigCompanheiro c;
    c.email = QStringLiteral("cobranca@sol.com.br");
    c.servidor = QStringLiteral("127.0.0.1");
    c.porta = servidor.porta();
    c.seguranca = ConfigCompanheiro::Nenhuma;
    c.usuario = QStringLiteral("loja");
    c.senha = QStringLiteral("segredo");
    const QList<FilaEmails::Resultado> r = FilaEmails::enviarTodos(c);
    ASSERT_EQ(r.size(), 1);
    ASSERT_TRUE(r.first().enviado) << r.first().erro.toStdString();

    const QStringList recebidas = QDir(caixa.path()).entryList({QStringLiteral("*.eml")}, QDir::Files);
    ASSERT_EQ(recebidas.size(), 1);
    const QList<ParteLida> partes = lerMensagem(caixa.filePath(recebidas.first()));

    QString texto, html;
    const ParteLida *logo = nullptr, *pdf = nullptr;
    for (const ParteLida &p : partes) {
        if (p.tipo == "text/plain")
            texto = QString::fromUtf8(p.dados);
        else if (p.tipo == "text/html")
            html = QString::fromUtf8(p.dados);
        else if (p.tipo == "image/png")
            logo = &p;
        else if (p.tipo == "application/pdf")
            pdf = &p;
    }
    TCobranca cobrancas;
    QString link;
    cobrancas.linkSegundaVia(marcadas.first().md5Conta, marcadas.first().idSacado, link, false, QStringLiteral("0"),
                             QString::number(id));
    EXPECT_TRUE(link.startsWith(QStringLiteral("https://sol.exemplo.com.br/boleto.php?"))) << link.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Prezado(a) Ana Lúcia"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(link)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 150,75"))) << texto.toStdString();

    // The logo shows in place: an image of the related part whose content id the HTML names.
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pai, QByteArray("multipart/related"));
    EXPECT_FALSE(logo->contentId.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("cid:") + QString::fromLatin1(logo->contentId))) << html.toStdString();

    // The slip itself, attached as a PDF whose bar code a reader takes.
    ASSERT_NE(pdf, nullptr);
    EXPECT_TRUE(pdf->anexo);
    EXPECT_EQ(pdf->arquivo, QByteArray("boleto-") + QByteArray::number(id) + ".pdf");
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("anexo.pdf")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(pdf->dados);
    arquivo.close();
    const QStringList codigos = lerCodigos(arquivo.fileName());
    ASSERT_EQ(codigos.size(), 1) << codigos.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(codigos.first().size(), 44);
    EXPECT_TRUE(codigos.first().startsWith(QStringLiteral("3419"))) << codigos.first().toStdString();
    EXPECT_TRUE(codigos.first().mid(9, 10) == QStringLiteral("0000015075")) << codigos.first().toStdString();
    // The temporary slip file is gone once queued.
    EXPECT_FALSE(QFile::exists(Paths::resolve(QStringLiteral("TEMP\\")) + QStringLiteral("boleto-%1.pdf").arg(id)));
}
