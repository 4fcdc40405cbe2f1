// The e-mail of slips end to end: the window queues the messages, the companion's
// queue sends them to a real SMTP server on 127.0.0.1 (aiosmtpd, started here) and
// Python's e-mail parser reads what arrived.

#include "../app/support/LeituraBoletos.h"
#include "../app/support/PrincipalAberto.h"
#include "ClienteSmtp.h"
#include "ConfigCompanheiro.h"
#include "EmailCartas.h"
#include "EnviarBoletos.h"
#include "FilaEmails.h"
#include "GravarJanela.h"
#include "JanelaFilaEmails.h"
#include "KxXMLUteis.h"
#include "MensagemFila.h"
#include "Paths.h"
#include "ScriptedDialogs.h"
#include "ServidorSmtpReal.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QSysInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

using ServidorReal = ServidorSmtpReal;

// The main window logged in, the program's own e-mail services installed: the queue
// of the integration layer and the main window's print job for the slips. Only the
// companion is not started: each test sends the queue itself.
class EnvioSmtp : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        ASSERT_TRUE(caixa.isValid());
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        QFile logo(programa.filePath(QStringLiteral("logo.png")));
        ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
        logo.write(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
        logo.close();
        // the account as the slip tests of the print job have it, with its second-copy key
        exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_CODIGOACENTE_CB='', ST_MD5_CB='abc123' WHERE ID_CONTA_CB=%1")
                 .arg(idConta));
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

    ConfigCompanheiro config(quint16 porta) const
    {
        ConfigCompanheiro c;
        c.remetente = QStringLiteral("Condomínio Sol & Mar");
        c.email = QStringLiteral("cobranca@sol.com.br");
        c.servidor = QStringLiteral("127.0.0.1");
        c.porta = porta;
        c.seguranca = ConfigCompanheiro::Nenhuma;
        c.usuario = QStringLiteral("loja");
        c.senha = QStringLiteral("segredo");
        return c;
    }
    QList<QJsonObject> recebidas() const
    {
        QList<QJsonObject> lista;
        for (const QString &nome : QDir(caixa.path()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(caixa.filePath(nome));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            lista << QJsonDocument::fromJson(f.readAll()).object();
        }
        return lista;
    }
    // One checked charge as the main window's list holds it, its customer stored
    // with that name and address (the messages are made from the stored rows).
    _TDado linha(int idSacado, const QString &nome, const QString &email, const QString &valor)
    {
        exec(QStringLiteral("UPDATE SACADO SET ST_NOME_SAC='%1', ST_EMAIL_SAC='%2' WHERE ID_SACADO_SAC=%3")
                 .arg(QString(nome).replace(QLatin1Char('\''), QStringLiteral("''")), email)
                 .arg(idSacado));
        _TDado d;
        d.idRecebimento = cobranca(idSacado, 0, QStringLiteral("2024-04-10"), valor);
        d.idSacado = QString::number(idSacado);
        d.codigoSacado = d.idSacado;
        d.sacadoNome = nome;
        d.sacadoEmail = email;
        // as the list reads the column
        d.valorPago = PrincipalAberto::valor(
            QStringLiteral("SELECT VL_EMITIDO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(d.idRecebimento));
        d.vencimento = QStringLiteral("10/04/2024");
        d.md5Conta = QStringLiteral("abc123");
        return d;
    }
    QStringList pendentes() const { return FilaEmails::pendentes(); }

    EmailCartas::Servicos anteriores;
    QTemporaryDir caixa;
};

} // namespace

TEST_F(EnvioSmtp, TenSlipsArriveAndParseWithAccentsLinkAndInlineLogo)
{
    const QStringList nomes{QStringLiteral("José Ávila"), QStringLiteral("Márcia Conceição"), QStringLiteral("Ana"),
                            QStringLiteral("João d'Ângelo")};
    QList<_TDado> marcadas;
    for (int i = 0; i < 10; ++i) {
        const QString &nome = nomes.at(i % nomes.size());
        marcadas << linha(sacado(QStringLiteral("Cliente %1").arg(i)), nome,
                          QStringLiteral("cliente%1@exemplo.com.br").arg(i), QStringLiteral("%1.50").arg(100 + i));
    }
    // A customer without an address is counted as a failure and named.
    marcadas << linha(sacado(QStringLiteral("Sem e-mail")), QStringLiteral("Sem e-mail"), QString(),
                      QStringLiteral("9.00"));

    TFormEnviarBoletos janela([&marcadas] { return marcadas; });
    janela.EdTitulo[0]->setText(QStringLiteral("Boleto nº %id_cobranca% – condomínio de março"));
    janela.MemoCarta[0]->setPlainText(QStringLiteral("Olá %cliente%,\nseu boleto de R$ %valor% vence em %vencimento%.\n"
                                                     "Segunda via: %endereco_boleto%"));
    janela.Button2Click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("10 e-mail(s) foram adicionado(s) com sucesso na fila de envio e 1 falharam.\r\n\r\n"
                             "Não foram enviados, pois os clientes não têm e-mail cadastrado:\r\nCobrança #%1 (Sem e-mail)")
                  .arg(marcadas.last().idRecebimento));
    ASSERT_EQ(pendentes().size(), 10);

    ServidorReal servidor(QStringLiteral("normal"), caixa.path());
    ASSERT_NE(servidor.porta(), 0);
    const QList<FilaEmails::Resultado> resultados = FilaEmails::enviarTodos(config(servidor.porta()));
    ASSERT_EQ(resultados.size(), 10);
    for (const FilaEmails::Resultado &r : resultados)
        EXPECT_TRUE(r.enviado) << r.erro.toStdString();
    EXPECT_TRUE(pendentes().isEmpty());

    const QList<QJsonObject> mensagens = recebidas();
    ASSERT_EQ(mensagens.size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject m = mensagens.at(i);
        const _TDado &c = marcadas.at(i);
        EXPECT_EQ(m.value(QStringLiteral("assunto")).toString(),
                  QStringLiteral("Boleto nº %1 – condomínio de março").arg(c.idRecebimento));
        const QJsonObject para = m.value(QStringLiteral("para")).toArray().first().toObject();
        EXPECT_EQ(para.value(QStringLiteral("nome")).toString(), c.sacadoNome);
        EXPECT_EQ(para.value(QStringLiteral("email")).toString(), c.sacadoEmail);
        EXPECT_TRUE(m.value(QStringLiteral("de")).toString().contains(QStringLiteral("cobranca@sol.com.br")));
        TCobranca cobrancas;
        QString link;
        cobrancas.linkSegundaVia(c.md5Conta, c.idSacado, link, false, QStringLiteral("0"), QString::number(c.idRecebimento));
        ASSERT_FALSE(link.isEmpty());
        const QString texto = m.value(QStringLiteral("texto")).toString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Olá ") + c.sacadoNome)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("R$ %1,50").arg(100 + i))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(link)) << texto.toStdString();
        const QString html = m.value(QStringLiteral("html")).toString();
        EXPECT_TRUE(html.contains(QString(link).replace(QLatin1Char('&'), QStringLiteral("&amp;"))) || html.contains(link));
        EXPECT_TRUE(html.contains(QStringLiteral("cid:logo-id000")));
        const QJsonArray imagens = m.value(QStringLiteral("imagens")).toArray();
        ASSERT_EQ(imagens.size(), 1);
        EXPECT_EQ(imagens.first().toObject().value(QStringLiteral("cid")).toString(), QStringLiteral("logo-id000"));
        EXPECT_EQ(imagens.first().toObject().value(QStringLiteral("tipo")).toString(), QStringLiteral("image/png"));
        EXPECT_GT(imagens.first().toObject().value(QStringLiteral("bytes")).toInt(), 0);
        EXPECT_TRUE(m.value(QStringLiteral("defeitos")).toArray().isEmpty());
        // the slip attached, as the print job made it: its bar code read from the
        // PDF that arrived states the charge's amount
        const QJsonArray anexos = m.value(QStringLiteral("anexos")).toArray();
        ASSERT_EQ(anexos.size(), 1);
        const QStringList codigos = lerCodigos(anexos.first().toObject().value(QStringLiteral("arquivo")).toString());
        ASSERT_EQ(codigos.size(), 1) << codigos.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(codigos.first().mid(9, 10), QStringLiteral("%1").arg((100 + i) * 100 + 50, 10, 10, QLatin1Char('0')));
    }
}

TEST_F(EnvioSmtp, RefusedSendsStayQueuedAndTheQueueWindowTellsWhyUntilTheMessageGoesOnce)
{
    const QList<_TDado> marcadas{linha(sacado(QStringLiteral("Ana")), QStringLiteral("Ana Lúcia"),
                                       QStringLiteral("ana@exemplo.com.br"), QStringLiteral("10.00"))};
    TFormEnviarBoletos janela([&marcadas] { return marcadas; });
    janela.EdTitulo[0]->setText(QStringLiteral("Boleto de março – condomínio"));
    janela.MemoCarta[0]->setPlainText(QStringLiteral("%endereco_boleto%"));
    janela.Button2Click();
    ASSERT_EQ(pendentes().size(), 1);
    const QString arquivo = pendentes().first();

    quint16 semServidor = 0;
    {
        QTcpServer fechado;
        ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost, 0));
        semServidor = fechado.serverPort();
    }
    // The status the queue window shows for each fault, and the server's own answer.
    const struct
    {
        QString modo;
        QString situacao;
        QString resposta;
    } casos[] = {
        {QStringLiteral("recusa-destinatario"), QStringLiteral("O servidor de e-mail recusou a mensagem."),
         QStringLiteral("550 5.1.1 <ana@exemplo.com.br>: caixa postal inexistente")},
        {QStringLiteral("recusa-login"), QStringLiteral("O servidor de e-mail recusou o usuário ou a senha."),
         QStringLiteral("535 5.7.8 Authentication credentials invalid")},
        {QStringLiteral("cai"), QStringLiteral("A conexão com o servidor de e-mail caiu antes do fim da mensagem."),
         QString()},
        {QString(), QStringLiteral("Não foi possível conectar ao servidor de e-mail."), QString()}};
    int tentativa = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.modo.toStdString());
        // each try at its own time: the window shows the last one
        Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, ++tentativa)));
        std::optional<ServidorReal> servidor;
        quint16 porta = semServidor;
        if (!caso.modo.isEmpty()) {
            servidor.emplace(caso.modo, caixa.path());
            ASSERT_NE(servidor->porta(), 0);
            porta = servidor->porta();
        }
        const QList<FilaEmails::Resultado> r = FilaEmails::enviarTodos(config(porta));
        ASSERT_EQ(r.size(), 1);
        EXPECT_FALSE(r.first().enviado);
        EXPECT_EQ(r.first().arquivo, arquivo);
        EXPECT_EQ(r.first().erro, caso.situacao);
        EXPECT_EQ(r.first().resposta, caso.resposta);
        EXPECT_EQ(pendentes(), QStringList{arquivo});
        EXPECT_FALSE(QDir(FilaEmails::pastaEnviados()).exists() && !QDir(FilaEmails::pastaEnviados()).isEmpty());

        // the queue window of a later run: the message, to whom, about what and why it waits
        JanelaFilaEmails fila;
        const auto texto = [&fila](int coluna) { return fila.modelo()->index(0, coluna).data().toString(); };
        ASSERT_EQ(fila.modelo()->rowCount(), 1);
        EXPECT_EQ(texto(JanelaFilaEmails::ColDestinatario), QStringLiteral("Ana Lúcia <ana@exemplo.com.br>"));
        EXPECT_EQ(texto(JanelaFilaEmails::ColAssunto), QStringLiteral("Boleto de março – condomínio"));
        EXPECT_EQ(texto(JanelaFilaEmails::ColSituacao), caso.situacao);
        EXPECT_EQ(texto(JanelaFilaEmails::ColResposta), caso.resposta);
        EXPECT_EQ(texto(JanelaFilaEmails::ColTentativa), QStringLiteral("15/03/2024 10:%1:00").arg(tentativa, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(texto(JanelaFilaEmails::ColArquivo), arquivo);
        EXPECT_TRUE(fila.detalhe()->text().contains(caso.resposta)) << fila.detalhe()->text().toStdString();
        if (caso.modo == QLatin1String("recusa-destinatario")) {
            fila.show();
            gravarJanela(fila, QStringLiteral("fila-emails-recusado"));
        }
    }
    EXPECT_TRUE(recebidas().isEmpty());

    // The server is back: the message goes, once, and leaves the queue with its failure.
    {
        ServidorReal servidor(QStringLiteral("normal"), caixa.path());
        EXPECT_TRUE(FilaEmails::enviarTodos(config(servidor.porta())).first().enviado);
        EXPECT_TRUE(FilaEmails::enviarTodos(config(servidor.porta())).isEmpty());
    }
    ASSERT_EQ(recebidas().size(), 1);
    EXPECT_EQ(recebidas().first().value(QStringLiteral("para")).toArray().first().toObject().value(QStringLiteral("nome")).toString(),
              QStringLiteral("Ana Lúcia"));
    EXPECT_TRUE(pendentes().isEmpty());
    EXPECT_EQ(QDir(FilaEmails::pasta()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(JanelaFilaEmails().modelo()->rowCount(), 0);
}

// Two sending runs at once: the second starts while the first sends its first
// message, just after one more message was queued. Each message arrives once: the
// second run leaves the queue to the first, which also sends the one queued
// meanwhile. A run that died holding the queue does not keep it from the next.
TEST_F(EnvioSmtp, TwoSendingRunsAtOnceSendEachMessageOnce)
{
    ServidorReal servidor(QStringLiteral("normal"), caixa.path());
    ASSERT_NE(servidor.porta(), 0);
    const ConfigCompanheiro c = config(servidor.porta());
    const auto enfileirar = [](int i) {
        KxXMLUteis::enfileirarEmailHtml(QStringLiteral("Cliente %1").arg(i), QStringLiteral("c%1@exemplo.com.br").arg(i),
                                        QStringLiteral("Mensagem %1").arg(i), QString(), QString(), QString(),
                                        QStringLiteral("<p>%1</p>").arg(i), QString::number(i));
    };
    const auto assuntos = [this] {
        QStringList lista;
        for (const QJsonObject &m : recebidas())
            lista << m.value(QStringLiteral("assunto")).toString();
        lista.sort();
        return lista;
    };
    for (int i = 1; i <= 3; ++i)
        enfileirar(i);

    ClienteSmtp cliente(c);
    QList<FilaEmails::Resultado> segunda;
    bool iniciada = false;
    const QList<FilaEmails::Resultado> primeira = FilaEmails::enviarTodos(c, [&](const MensagemFila &m) {
        if (!iniciada) {
            iniciada = true;
            enfileirar(4);
            segunda = FilaEmails::enviarTodos(c);
        }
        cliente.enviar(m);
    });
    EXPECT_TRUE(segunda.isEmpty());
    EXPECT_EQ(primeira.size(), 4);
    EXPECT_EQ(assuntos(), (QStringList{"Mensagem 1", "Mensagem 2", "Mensagem 3", "Mensagem 4"}));
    EXPECT_TRUE(pendentes().isEmpty());
    EXPECT_EQ(QDir(FilaEmails::pasta()).entryList({QStringLiteral("*.falha")}, QDir::Files), QStringList());

    // the lock of a run whose process is gone
    QProcess morto;
    morto.start(QStringLiteral("true"), {});
    ASSERT_TRUE(morto.waitForStarted());
    const qint64 pid = morto.processId();
    ASSERT_TRUE(morto.waitForFinished());
    QFile trava(FilaEmails::pasta() + QStringLiteral("/envio.lock"));
    ASSERT_TRUE(trava.open(QIODevice::WriteOnly));
    trava.write(QStringLiteral("%1\ncompanheiro\n%2\n").arg(pid).arg(QSysInfo::machineHostName()).toUtf8());
    trava.close();
    enfileirar(5);
    const QList<FilaEmails::Resultado> depois = FilaEmails::enviarTodos(c);
    ASSERT_EQ(depois.size(), 1);
    EXPECT_TRUE(depois.first().enviado) << depois.first().erro.toStdString();
    EXPECT_EQ(assuntos().size(), 5);
}
