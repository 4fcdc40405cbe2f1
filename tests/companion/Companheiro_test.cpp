#include "Aplicacao.h"
#include "ClienteSmtp.h"
#include "ComandoCompanheiro.h"
#include "ConfigCompanheiro.h"
#include "Deruvuzova.h"
#include "Errors.h"
#include "FilaEmails.h"
#include "IniFile.h"
#include "JanelaConfigEmails.h"
#include "JanelaFilaEmails.h"
#include "JanelaVisualizacao.h"
#include "KxRelatorio.h"
#include "MensagemFila.h"
#include "Paths.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

class Companheiro : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        Paths::setProgramDir(pasta.path());
        ScriptedDialogs::current().reset();
    }
    void TearDown() override { Paths::setProgramDir(QString()); }

    void gravar(const QString &nome, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(pasta.filePath(nome)).path());
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static ConfigCompanheiro config(quint16 porta)
    {
        ConfigCompanheiro c;
        c.remetente = QStringLiteral("Condomínio Sol");
        c.email = QStringLiteral("cobranca@sol.com.br");
        c.servidor = QStringLiteral("127.0.0.1");
        c.porta = porta;
        c.seguranca = ConfigCompanheiro::Nenhuma;
        return c;
    }

    QTemporaryDir pasta;
};

const QByteArray mensagem = "From: \"Sol\"\r\n"
                            "To: \"Silva, Jose\" <jose@x.com>,\r\n"
                            "  maria@y.com\r\n"
                            "Bcc: copia@sol.com.br\r\n"
                            "Subject: Boleto\r\n"
                            "\r\n"
                            "Linha 1\r\n"
                            ".linha com ponto\r\n";

// A mail server that takes one connection, answers every command and keeps what it got.
class ServidorSmtp
{
public:
    // comoProxy: the connection first asks, as through a web proxy, for a tunnel.
    explicit ServidorSmtp(bool comoProxy = false)
        : m_comoProxy(comoProxy)
    {
        std::promise<quint16> porta;
        m_porta = porta.get_future();
        m_thread = std::thread([this, p = std::move(porta)]() mutable { atender(p); });
        m_portaValor = m_porta.get();
    }
    ~ServidorSmtp()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    quint16 porta() const { return m_portaValor; }
    // Commands and message data, after the client is done.
    QList<QByteArray> recebido()
    {
        m_thread.join();
        return m_recebido;
    }

private:
    void atender(std::promise<quint16> &porta)
    {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        porta.set_value(servidor.serverPort());
        if (!servidor.waitForNewConnection(10000))
            return;
        QTcpSocket *s = servidor.nextPendingConnection();
        if (m_comoProxy) {
            for (QByteArray linha; linha != "\r\n";) {
                while (!s->canReadLine())
                    if (!s->waitForReadyRead(10000))
                        return;
                linha = s->readLine();
                if (linha.startsWith("CONNECT"))
                    m_recebido << linha.trimmed();
            }
            s->write("HTTP/1.1 200 Connection established\r\n\r\n");
        }
        s->write("220 pronto\r\n");
        bool dados = false;
        QByteArray mensagem;
        for (;;) {
            while (!s->canReadLine())
                if (!s->waitForReadyRead(10000))
                    return;
            const QByteArray linha = s->readLine();
            if (dados) {
                if (linha == ".\r\n") {
                    dados = false;
                    m_recebido << mensagem;
                    s->write("250 aceita\r\n");
                } else {
                    mensagem += linha;
                }
                continue;
            }
            m_recebido << linha.trimmed();
            if (linha.startsWith("EHLO"))
                s->write("250-ola\r\n250 SIZE 1000000\r\n");
            else if (linha.startsWith("DATA")) {
                dados = true;
                s->write("354 envie\r\n");
            } else if (linha.startsWith("QUIT")) {
                s->write("221 tchau\r\n");
                s->waitForBytesWritten(1000);
                return;
            } else
                s->write("250 ok\r\n");
            s->waitForBytesWritten(1000);
        }
    }

    bool m_comoProxy = false;
    std::future<quint16> m_porta;
    quint16 m_portaValor = 0;
    std::thread m_thread;
    QList<QByteArray> m_recebido;
};

} // namespace

TEST_F(Companheiro, LinhasDeComando)
{
    const struct
    {
        QStringList argumentos;
        ComandoCompanheiro::Tipo tipo;
        const char *documento;
        const char *token;
    } casos[] = {
        {{QStringLiteral("ENVIAREMAILS")}, ComandoCompanheiro::EnviarEmails, "", ""},
        {{QStringLiteral("configemails")}, ComandoCompanheiro::ConfigurarEmails, "", ""},
        {{QStringLiteral("FILAEMAILS")}, ComandoCompanheiro::FilaEmails, "", ""},
        {{QStringLiteral("OUTRA")}, ComandoCompanheiro::Invalido, "", ""},
        {{}, ComandoCompanheiro::Invalido, "", ""},
        {{QStringLiteral("/p/Relatórios/A B.xml"), QStringLiteral("ab12")},
         ComandoCompanheiro::Imprimir, "/p/Relatórios/A B.xml", "AB12"},
        {{QStringLiteral("\"/p/A.xml\""), QStringLiteral("CD")}, ComandoCompanheiro::Imprimir, "/p/A.xml", "CD"},
        // "Visualizar Antigo": the path unquoted, split at its blanks.
        {{QStringLiteral("/p/meus"), QStringLiteral("relatorios/A.xml"), QStringLiteral("EF")},
         ComandoCompanheiro::Imprimir, "/p/meus relatorios/A.xml", "EF"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumentos.join(QLatin1Char('|')).toStdString());
        const ComandoCompanheiro comando = ComandoCompanheiro::interpretar(c.argumentos);
        EXPECT_EQ(comando.tipo, c.tipo);
        EXPECT_EQ(comando.documento, QString::fromUtf8(c.documento));
        EXPECT_EQ(comando.token, QString::fromUtf8(c.token));
    }
}

TEST_F(Companheiro, TokenDoDocumento)
{
    gravar(QStringLiteral("A.xml"), "<cobrancas>\r\n</cobrancas>\r\n");
    const QString documento = pasta.filePath(QStringLiteral("A.xml"));
    ComandoCompanheiro c = ComandoCompanheiro::interpretar(
        {documento, Deruvuzova::tokenImpressao(documento)});
    EXPECT_TRUE(c.tokenConfere());
    gravar(QStringLiteral("A.xml"), "<cobrancas>\r\n<x/></cobrancas>\r\n");
    EXPECT_FALSE(c.tokenConfere());
    c.documento = pasta.filePath(QStringLiteral("nao-existe.xml"));
    EXPECT_FALSE(c.tokenConfere());
}

TEST_F(Companheiro, MensagemGanhaRemetenteEPerdeCopiaOculta)
{
    const MensagemFila m = MensagemFila::preparar(mensagem, QStringLiteral("Condomínio Sol"),
                                                  QStringLiteral("cobranca@sol.com.br"));
    EXPECT_EQ(m.destinatarios, (QStringList{QStringLiteral("jose@x.com"), QStringLiteral("maria@y.com"),
                                            QStringLiteral("copia@sol.com.br")}));
    EXPECT_EQ(m.conteudo, "From: =?UTF-8?B?" + QStringLiteral("Condomínio Sol").toUtf8().toBase64()
                              + "?= <cobranca@sol.com.br>\r\n"
                                "To: \"Silva, Jose\" <jose@x.com>,\r\n"
                                "  maria@y.com\r\n"
                                "Subject: Boleto\r\n"
                                "\r\n"
                                "Linha 1\r\n"
                                ".linha com ponto\r\n");
    EXPECT_THROW(MensagemFila::preparar("sem cabecalho", QString(), QString()), KxError);
}

TEST_F(Companheiro, FilaEnviadaPeloServidorSaiDaFila)
{
    gravar(QStringLiteral("enviar-emails/email-000001.eml"), mensagem);
    ServidorSmtp servidor;
    const QList<FilaEmails::Resultado> r = FilaEmails::enviarTodos(config(servidor.porta()));
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r.first().enviado) << r.first().erro.toStdString();
    const QList<QByteArray> recebido = servidor.recebido();
    ASSERT_EQ(recebido.size(), 8);
    EXPECT_TRUE(recebido.at(0).startsWith("EHLO "));
    // The server offers SIZE, so the sender line declares the message's size.
    const qsizetype tamanho = MensagemFila::preparar(mensagem, config(0).remetente, config(0).email).conteudo.size();
    EXPECT_EQ(recebido.mid(1, 5),
              (QList<QByteArray>{"MAIL FROM:<cobranca@sol.com.br> SIZE=" + QByteArray::number(tamanho),
                                 "RCPT TO:<jose@x.com>", "RCPT TO:<maria@y.com>", "RCPT TO:<copia@sol.com.br>",
                                 "DATA"}));
    // The blind copy is not in the message; a line beginning with "." travels doubled.
    EXPECT_FALSE(recebido.at(6).contains("Bcc"));
    EXPECT_TRUE(recebido.at(6).endsWith("\r\nLinha 1\r\n..linha com ponto\r\n"));
    EXPECT_EQ(recebido.at(7), "QUIT");
    EXPECT_TRUE(FilaEmails::pendentes().isEmpty());
    EXPECT_TRUE(QFile::exists(FilaEmails::pastaEnviados() + QStringLiteral("/email-000001.eml")));
}

TEST_F(Companheiro, EnvioPeloProxyDoEscritorio)
{
    IniFile ini(ConfigCompanheiro::arquivo());
    ServidorSmtp proxy(true);
    ini.writeString(QStringLiteral("proxy"), QStringLiteral("server"), QStringLiteral("127.0.0.1"));
    ini.writeString(QStringLiteral("proxy"), QStringLiteral("port"), QString::number(proxy.porta()));
    ConfigCompanheiro c = ConfigCompanheiro::ler();
    EXPECT_EQ(c.proxyServidor, QStringLiteral("127.0.0.1"));
    const ConfigCompanheiro smtp = config(2525);
    c.remetente = smtp.remetente;
    c.email = smtp.email;
    c.servidor = QStringLiteral("smtp.sol.com.br");
    c.porta = 2525;
    c.seguranca = ConfigCompanheiro::Nenhuma;
    ClienteSmtp(c).enviar(MensagemFila::preparar(mensagem, c.remetente, c.email));
    const QList<QByteArray> recebido = proxy.recebido();
    ASSERT_FALSE(recebido.isEmpty());
    EXPECT_EQ(recebido.first(), "CONNECT smtp.sol.com.br:2525 HTTP/1.1");
    EXPECT_EQ(recebido.last(), "QUIT");
}

TEST_F(Companheiro, FilaQueFalhaContinuaNaFila)
{
    gravar(QStringLiteral("enviar-emails/email-000001.eml"), mensagem);
    quint16 fechada = 0;
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        fechada = s.serverPort();
    }
    ConfigCompanheiro c = config(fechada);
    QList<FilaEmails::Resultado> r = FilaEmails::enviarTodos(c);
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(r.first().enviado);
    EXPECT_TRUE(r.first().erro.startsWith(QStringLiteral("Não foi possível conectar")));
    c.email.clear();
    r = FilaEmails::enviarTodos(c);
    EXPECT_EQ(r.first().erro, QStringLiteral("Configure o servidor e o endereço do remetente antes de enviar."));
    EXPECT_EQ(FilaEmails::pendentes(), QStringList{QStringLiteral("email-000001.eml")});
}

// A run sends what is whole and each message once: a message still being written
// (under its temporary name) waits, and a message sent that could not leave the
// queue (here: its file put back, as if the move had failed) is not sent again,
// while a new message under the freed name is.
TEST_F(Companheiro, FilaEnviaCadaMensagemInteiraUmaVez)
{
    QByteArray outra = mensagem;
    outra.replace("Subject: Boleto", "Subject: Outro boleto");
    const struct {
        const char *nome;
        QByteArray devolvida; // written under the first name while the second goes
        int envios;
        QStringList restantes;
    } casos[] = {
        {"a mesma mensagem", mensagem, 2, {QStringLiteral("email-000001.eml")}},
        {"uma nova mensagem", outra, 3, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(pasta.filePath(QStringLiteral("enviar-emails"))).removeRecursively();
        gravar(QStringLiteral("enviar-emails/email-000001.eml"), mensagem);
        gravar(QStringLiteral("enviar-emails/email-000002.eml"), outra);
        gravar(QStringLiteral("enviar-emails/email-Xq3k9Z.tmp"), mensagem.left(30));
        QStringList assuntos;
        const QList<FilaEmails::Resultado> r = FilaEmails::enviarTodos(config(25), [&](const MensagemFila &m) {
            assuntos << MensagemFila::resumir(m.conteudo).assunto;
            if (assuntos.size() == 2)
                gravar(QStringLiteral("enviar-emails/email-000001.eml"), caso.devolvida);
        });
        EXPECT_EQ(assuntos.size(), caso.envios) << assuntos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(r.size(), caso.envios);
        EXPECT_EQ(FilaEmails::pendentes(), caso.restantes);
        EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("enviar-emails/email-Xq3k9Z.tmp"))));
    }
}

// The queue reserved by another run names it, so that a run left behind on another
// computer can be cleared; a queue that cannot be reserved at all is an error.
TEST_F(Companheiro, JanelaDaFilaDizQuemEstaEnviandoOuPorQueNaoEnvia)
{
    gravar(QStringLiteral("enviar-emails/email-000001.eml"), mensagem);
    gravar(QStringLiteral("enviar-emails/envio.lock"), "4242\ncompanheiro\nOUTRO-PC\n");
    const QString trava = pasta.filePath(QStringLiteral("enviar-emails/envio.lock"));
    int envios = 0;
    {
        JanelaFilaEmails janela([&](const MensagemFila &) { ++envios; });
        janela.botaoEnviar()->click();
    }
    EXPECT_EQ(envios, 0);
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Outro envio da fila está em andamento (computador OUTRO-PC, processo 4242, desde %1): os "
                             "e-mails serão enviados por ele. Se esse envio não estiver mais em andamento, apague o "
                             "arquivo \"%2\" e envie novamente.")
                  .arg(QFileInfo(trava).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                       QDir::toNativeSeparators(trava)));
    EXPECT_EQ(FilaEmails::pendentes(), QStringList{QStringLiteral("email-000001.eml")});

    // the queue's folder is a file: nothing can reserve it
    QDir(pasta.filePath(QStringLiteral("enviar-emails"))).removeRecursively();
    gravar(QStringLiteral("enviar-emails"), "x");
    try {
        FilaEmails::enviarTodos(config(25), [&](const MensagemFila &) { ++envios; });
        ADD_FAILURE() << "a fila sem reserva foi tida como ocupada";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Não foi possível criar o arquivo \"%1\" que reserva a fila de e-mails para este envio.")
                      .arg(QDir::toNativeSeparators(trava)));
    }
}

TEST_F(Companheiro, JanelaDaFilaMostraOQueFalhou)
{
    gravar(QStringLiteral("enviar-emails/email-000001.eml"), mensagem);
    gravar(QStringLiteral("enviar-emails/email-000002.eml"), "quebrada");
    JanelaFilaEmails janela([](const MensagemFila &) {});
    const auto texto = [&janela](int linha, int coluna) { return janela.modelo()->index(linha, coluna).data().toString(); };
    ASSERT_EQ(janela.modelo()->rowCount(), 2);
    // each message by its recipients and subject, as it waits
    EXPECT_EQ(texto(0, JanelaFilaEmails::ColDestinatario), QStringLiteral("\"Silva, Jose\" <jose@x.com>, maria@y.com"));
    EXPECT_EQ(texto(0, JanelaFilaEmails::ColAssunto), QStringLiteral("Boleto"));
    EXPECT_EQ(texto(0, JanelaFilaEmails::ColSituacao), QStringLiteral("Aguardando envio"));
    EXPECT_TRUE(texto(0, JanelaFilaEmails::ColTentativa).isEmpty());
    EXPECT_EQ(texto(1, JanelaFilaEmails::ColArquivo), QStringLiteral("email-000002.eml"));
    EXPECT_TRUE(texto(1, JanelaFilaEmails::ColDestinatario).isEmpty());
    janela.botaoEnviar()->click();
    ASSERT_EQ(janela.modelo()->rowCount(), 1);
    EXPECT_EQ(texto(0, JanelaFilaEmails::ColArquivo), QStringLiteral("email-000002.eml"));
    EXPECT_EQ(texto(0, JanelaFilaEmails::ColSituacao), QStringLiteral("A mensagem não tem cabeçalho."));
    EXPECT_FALSE(texto(0, JanelaFilaEmails::ColTentativa).isEmpty());
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("1 de 2 e-mail(s) não foram enviados e continuam na fila."));
    EXPECT_EQ(FilaEmails::pendentes(), QStringList{QStringLiteral("email-000002.eml")});

    // a new message under the name of one taken out of the queue is not the one that failed
    gravar(QStringLiteral("enviar-emails/email-000002.eml"), mensagem);
    janela.atualizar();
    ASSERT_EQ(janela.modelo()->rowCount(), 1);
    EXPECT_EQ(texto(0, JanelaFilaEmails::ColSituacao), QStringLiteral("Aguardando envio"));
    EXPECT_TRUE(texto(0, JanelaFilaEmails::ColTentativa).isEmpty());
    // and a failure whose message is gone goes at the next sending
    QFile::remove(pasta.filePath(QStringLiteral("enviar-emails/email-000002.eml")));
    FilaEmails::enviarTodos(config(25), [](const MensagemFila &) {});
    EXPECT_EQ(QDir(FilaEmails::pasta()).entryList(QDir::Files), QStringList());
}

TEST_F(Companheiro, JanelaDeConfiguracaoGravaOIni)
{
    IniFile(ConfigCompanheiro::arquivo())
        .writeString(QStringLiteral("proxy"), QStringLiteral("server"), QStringLiteral("px"));
    JanelaConfigEmails janela;
    janela.remetente->setText(QStringLiteral("Condomínio Sol"));
    janela.email->setText(QStringLiteral("sem-arroba"));
    janela.servidor->setText(QStringLiteral("smtp.sol.com.br"));
    janela.salvar();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Informe um e-mail válido para o remetente."));
    EXPECT_TRUE(ConfigCompanheiro::ler().email.isEmpty());

    janela.email->setText(QStringLiteral("cobranca@sol.com.br"));
    janela.salvar();
    const IniFile ini(ConfigCompanheiro::arquivo());
    EXPECT_EQ(ini.readString(QStringLiteral("email"), QStringLiteral("sender")), QStringLiteral("Condomínio Sol"));
    EXPECT_EQ(ini.readString(QStringLiteral("email"), QStringLiteral("email")), QStringLiteral("cobranca@sol.com.br"));
    EXPECT_EQ(ini.readString(QStringLiteral("proxy"), QStringLiteral("server")), QStringLiteral("px"));
    const ConfigCompanheiro lido = ConfigCompanheiro::ler();
    EXPECT_EQ(lido.servidor, QStringLiteral("smtp.sol.com.br"));
    EXPECT_EQ(lido.porta, 587);
    EXPECT_EQ(lido.seguranca, ConfigCompanheiro::StartTls);
}

// The SMTP password is neither in clear text in the file nor readable by other
// users; a file of an older version with the clear password still works and loses
// it at the next save.
TEST_F(Companheiro, SenhaSmtpSoDoDonoECifrada)
{
    const QString arquivo = ConfigCompanheiro::arquivo();
    IniFile antigo(arquivo);
    antigo.writeString(QStringLiteral("smtp"), QStringLiteral("senha"), QStringLiteral("antiga-123"));
    EXPECT_EQ(ConfigCompanheiro::ler().senha, QStringLiteral("antiga-123"));
    QFile::setPermissions(arquivo, QFile::permissions(arquivo) | QFileDevice::ReadOther | QFileDevice::ReadGroup);

    ConfigCompanheiro c = config(2525);
    c.senha = QStringLiteral("s3nh@ Secreta");
    ASSERT_TRUE(c.gravar());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_FALSE(conteudo.contains("s3nh@")) << conteudo.toStdString();
    EXPECT_FALSE(conteudo.contains("antiga-123")) << conteudo.toStdString();
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(arquivo) & outros, QFileDevice::Permissions());
    EXPECT_EQ(ConfigCompanheiro::ler().senha, QStringLiteral("s3nh@ Secreta"));

    // the proxy's password, written by the main program into the same file, stays private too
    QFile::remove(arquivo);
    IniFile(arquivo, IniFile::Acesso::SoDono).writeString(QStringLiteral("proxy"), QStringLiteral("password"), QStringLiteral("px"));
    EXPECT_EQ(QFile::permissions(arquivo) & outros, QFileDevice::Permissions());
}

TEST_F(Companheiro, VisualizacaoMostraORelatorio)
{
    TKxRelatorio rel(false, QString(), false);
    rel.conf.titulo = QStringLiteral("Cobranças em aberto");
    rel.Add();
    rel.coluna.setTxt(QStringLiteral("José da Silva"));
    rel.ColunaAdd();
    rel.LinhaAdd();
    rel.Fechar();
    JanelaVisualizacao janela(rel.arquivo());
    const QString texto = janela.texto()->toPlainText();
    EXPECT_TRUE(texto.contains(QStringLiteral("Cobranças em aberto")));
    EXPECT_TRUE(texto.contains(QStringLiteral("José da Silva")));
}

// The companion speaks Portuguese as the program does: Qt's own texts through its
// translation, its own windows, and the queue's errors in our words (libcurl's
// English stays in the debug log).
TEST_F(Companheiro, JanelasEErrosEmPortugues)
{
    ASSERT_TRUE(TAplicacao::carregarTraducaoQt(*qApp));
    JanelaConfigEmails janelaConfig;
    QStringList botoes;
    for (const QPushButton *b : janelaConfig.findChildren<QPushButton *>())
        botoes << b->text().remove(QLatin1Char('&'));
    botoes.sort();
    EXPECT_EQ(botoes, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("Salvar")}));
    QPrinter impressora;
    QPrintDialog impressao(&impressora);
    EXPECT_NE(impressao.windowTitle(), QStringLiteral("Print"));
    const QString capturas = qEnvironmentVariable("GRAVAR_JANELAS");
    if (!capturas.isEmpty()) {
        janelaConfig.show();
        janelaConfig.grab().save(capturas + QStringLiteral("/companheiro-config.png"));
        impressao.show();
        impressao.grab().save(capturas + QStringLiteral("/companheiro-impressao.png"));
        impressao.hide();
    }

    QTemporaryDir dados;
    const QByteArray anterior = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dados.path()));
    gravar(QStringLiteral("enviar-emails/email-000001.eml"), mensagem);
    ConfigCompanheiro c = config(25);
    c.servidor = QStringLiteral("servidor-que-nao-existe.invalid");
    const QList<FilaEmails::Resultado> r = FilaEmails::enviarTodos(c);
    qputenv("XDG_DATA_HOME", anterior);
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(r.first().enviado);
    EXPECT_EQ(r.first().erro, QStringLiteral("Servidor de e-mail não encontrado; confira o endereço."));
    QFile log(dados.filePath(QStringLiteral("Telmarune/Debug/debug-email.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("servidor-que-nao-existe.invalid"));

    JanelaFilaEmails fila;
    if (!capturas.isEmpty()) {
        fila.show();
        fila.grab().save(capturas + QStringLiteral("/companheiro-fila.png"));
    }
}
