/*
 * Integration tests for the transfer window TFormUpload. A test adds form fields and sends them
 * with Send, or sends a file with SendFile, to a fake server. It then checks the recorded request
 * (method, fields, body order, headers, uploaded bytes) and the reply lines kept in resposta.
 * Every failure path must end in the ErroConexao box and a false result, and dialog answers come
 * from ScriptedDialogs. Further tests cover GetServerDate, LoadProxy reading the global ini, and
 * the privacy button resizing the window.
 */
#include "upload.h"

#include "support/OnlineFixture.h"

#include <QFile>
#include <QPushButton>

namespace {

using Transferencia = OnlineFixture;

TEST_F(Transferencia, PostsTheFieldsInOrderAndKeepsTheReplyLines)
{
    // The accented bytes in the second line must come back as the accented text expected below.
    servidor.responder(QStringLiteral("/eco.php"), QByteArray("a=1\r\nb=Informa\xe7\xe3o\r\n"));
    TFormUpload janela;
    janela.LoadProxy();
    janela.ClearRequest();
    janela.AddField(QStringLiteral("MD5Empresa"), QStringLiteral("EMP-MD5"));
    janela.AddField(QStringLiteral("FULL"), QStringLiteral("1"));
    // Most tests here set segundoPlano; its default is false.
    janela.segundoPlano = true;
    // With both flags false, no prompt appears and the request is a POST. The call below with both
    // true asks first and sends a GET.
    ASSERT_TRUE(janela.Send(servidor.endereco() + QStringLiteral("/eco.php"), QString(), false, false));
    // The trailing CRLF adds no empty third line.
    EXPECT_EQ(janela.resposta, (QStringList{QStringLiteral("a=1"), QString::fromUtf8("b=Informação")}));
    ASSERT_EQ(servidor.pedidos().size(), 1);
    const ServidorOnline::Pedido &p = servidor.pedidos().first();
    EXPECT_EQ(p.metodo, QStringLiteral("POST"));
    EXPECT_EQ(p.campos.value(QStringLiteral("MD5Empresa")), QStringLiteral("EMP-MD5"));
    EXPECT_EQ(p.campos.value(QStringLiteral("FULL")), QStringLiteral("1"));
    // Fields go into the body in the order AddField was called.
    EXPECT_LT(p.corpo.indexOf("MD5Empresa"), p.corpo.indexOf("FULL"));
    EXPECT_EQ(p.cabecalhos.value(QStringLiteral("accept-language")), QStringLiteral("pt-br"));
    EXPECT_EQ(p.cabecalhos.value(QStringLiteral("referer")), servidor.endereco() + QStringLiteral("/varnel/sib.htm"));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(Transferencia, AskingToConnectIsSilencedByTheNoPromptFlagAndCancelSendsNothing)
{
    servidor.responder(QStringLiteral("/x"), QByteArray("ok"));
    TFormUpload janela;
    janela.segundoPlano = true;
    ScriptedDialogs::current().answer(Dialogs::Cancel);
    // A Cancel answer to the connection prompt makes Send return false before any request is made.
    EXPECT_FALSE(janela.Send(servidor.endereco() + QStringLiteral("/x"), QString(), true, true));
    EXPECT_EQ(ScriptedDialogs::current().lastText(), TFormUpload::PedidoConexao);
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    janela.semPergunta = true;
    // With semPergunta set, the prompt is skipped, so asked() still holds only the earlier
    // question.
    EXPECT_TRUE(janela.Send(servidor.endereco() + QStringLiteral("/x"), QString(), true, true));
    EXPECT_EQ(ScriptedDialogs::current().asked().size(), 1);
    EXPECT_EQ(servidor.pedidos().first().metodo, QStringLiteral("GET"));
}

TEST_F(Transferencia, APostedFileArrivesAsUserfileAndTheWholeReplyFollowsTheLines)
{
    servidor.responder(QStringLiteral("/download.php"), QByteArray("ERRO=0\r\nMSG=ok"));
    const QString arquivo = banco.dir() + QStringLiteral("/dados.gz");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The non-text bytes check that the file arrives unchanged.
    f.write("conteudo\x01\x02");
    f.close();
    TFormUpload janela;
    janela.segundoPlano = true;
    janela.AddField(QStringLiteral("CNPJ"), QStringLiteral("LOJA"));
    ASSERT_TRUE(janela.SendFile(arquivo, servidor.endereco() + QStringLiteral("/download.php"), QString()));
    // resposta holds each line of the reply, then the whole reply as its last entry.
    EXPECT_EQ(janela.resposta,
              (QStringList{QStringLiteral("ERRO=0"), QStringLiteral("MSG=ok"), QStringLiteral("ERRO=0\r\nMSG=ok")}));
    const ServidorOnline::Pedido &p = servidor.pedidos().first();
    EXPECT_EQ(p.arquivo, QByteArray("conteudo\x01\x02"));
    // Only the file's base name is sent, not its directory.
    EXPECT_EQ(p.nomeArquivo, QStringLiteral("dados.gz"));
    EXPECT_EQ(p.campos.value(QStringLiteral("CNPJ")), QStringLiteral("LOJA"));
    // the file comes before the fields
    EXPECT_LT(p.corpo.indexOf("userfile"), p.corpo.indexOf("CNPJ"));
}

// Every way a transfer can fail ends in the same box and a false result; a file
// post also leaves "erro=1" last.
TEST_F(Transferencia, FailuresEndInTheConnectionBox)
{
    enum class Caso { SemServidor, Erro500, Cortada, Cancelada, TempoEsgotado };
    // Each case uses a fresh local server and window, so no reply or aoReceber hook carries over
    // to the next case.
    for (Caso caso : {Caso::SemServidor, Caso::Erro500, Caso::Cortada, Caso::Cancelada, Caso::TempoEsgotado}) {
        ScriptedDialogs::current().reset();
        ServidorOnline local;
        QString base = local.endereco();
        TFormUpload janela;
        janela.segundoPlano = true;
        switch (caso) {
        case Caso::SemServidor:
            base = ServidorOnline::enderecoSemServidor();
            break;
        case Caso::Erro500:
            local.responder(QStringLiteral("/p"), ServidorOnline::Resposta{500, "falhou"});
            break;
        case Caso::Cortada:
            local.responder(QStringLiteral("/p"), ServidorOnline::Resposta{200, QByteArray(4000, 'x'),
                                                                          ServidorOnline::Modo::Cortada});
            break;
        case Caso::Cancelada:
            local.responder(QStringLiteral("/p"), ServidorOnline::Resposta{200, "", ServidorOnline::Modo::Segurada});
            // aoReceber runs when the request arrives, so the cancel happens while the window is
            // still waiting for the reply.
            local.aoReceber = [&janela](const ServidorOnline::Pedido &) { janela.btCancelar->click(); };
            break;
        case Caso::TempoEsgotado:
            local.responder(QStringLiteral("/p"), ServidorOnline::Resposta{200, "", ServidorOnline::Modo::Segurada});
            // Same timing, but the wait ends through the timeout path.
            local.aoReceber = [&janela](const ServidorOnline::Pedido &) { janela.expirarTempo(); };
            break;
        }
        EXPECT_FALSE(janela.Send(base + QStringLiteral("/p"), QString(), false, false)) << int(caso);
        EXPECT_EQ(ScriptedDialogs::current().lastText(), TFormUpload::ErroConexao) << int(caso);
        if (caso == Caso::Erro500) {
            // Only the status 500 case also tries a file post; any existing file serves for it.
            EXPECT_FALSE(janela.SendFile(QStringLiteral(PROJECT_SOURCE_DIR "/CMakeLists.txt"),
                                         base + QStringLiteral("/p"), QString()));
            EXPECT_EQ(janela.resposta.last(), QStringLiteral("erro=1"));
        }
    }
}

TEST_F(Transferencia, ServerDateIsTheZeroDateWhenTheReplyLacksIt)
{
    servidor.responder(QStringLiteral("/hpserver/data.php"), QByteArray("data=28/02/2025\r\n"));
    TFormUpload janela;
    // The date comes from a data= line, so 28/02/2025 gives that QDate.
    EXPECT_EQ(janela.GetServerDate(), QDate(2025, 2, 28));
    EXPECT_FALSE(janela.segundoPlano);
    servidor.responder(QStringLiteral("/hpserver/data.php"), QByteArray("<html>manutenção</html>"));
    // A reply without that line gives dataZero() and no dialog, even though segundoPlano is false
    // here.
    EXPECT_EQ(janela.GetServerDate(), TFormUpload::dataZero());
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(Transferencia, ProxyAuthenticatesOnlyWithUserAndPassword)
{
    // Writes host, port, user and password to the global ini, then returns the proxy that a fresh
    // window loads.
    const auto proxy = [](const char *usuario, const char *senha) {
        Principal::gravarIniGlobal(QStringLiteral("proxy"), QStringLiteral("server"), false, QStringLiteral("proxy.local"));
        Principal::gravarIniGlobal(QStringLiteral("proxy"), QStringLiteral("port"), false, QStringLiteral("3128"));
        Principal::gravarIniGlobal(QStringLiteral("proxy"), QStringLiteral("username"), false, QLatin1String(usuario));
        Principal::gravarIniGlobal(QStringLiteral("proxy"), QStringLiteral("password"), false, QLatin1String(senha));
        TFormUpload janela;
        janela.LoadProxy();
        return janela.proxy;
    };
    QNetworkProxy p = proxy("ana", "");
    EXPECT_EQ(p.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(p.hostName(), QStringLiteral("proxy.local"));
    EXPECT_EQ(p.port(), 3128);
    // A user without a password sets no credentials; both must be present.
    EXPECT_TRUE(p.user().isEmpty());
    p = proxy("ana", "segredo");
    EXPECT_EQ(p.user(), QStringLiteral("ana"));
    EXPECT_EQ(p.password(), QStringLiteral("segredo"));
    // Empties the server key, since the ini is global and other tests load the proxy too.
    Principal::gravarIniGlobal(QStringLiteral("proxy"), QStringLiteral("server"), false, QString());
}

TEST_F(Transferencia, PrivacyButtonUnfoldsThePolicy)
{
    TFormUpload janela;
    janela.show();
    // The window is 134 pixels high folded and 357 unfolded; a second click folds it back.
    EXPECT_EQ(janela.height(), 134);
    janela.btPrivacidade->click();
    EXPECT_EQ(janela.height(), 357);
    EXPECT_EQ(janela.btPrivacidade->text(), QStringLiteral("<< &Privacidade"));
    fotografar(janela, "upload");
    janela.btPrivacidade->click();
    EXPECT_EQ(janela.height(), 134);
}

} // namespace
