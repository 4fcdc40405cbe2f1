#include "ClienteSmtp.h"

#include "Errors.h"

#include <QHostInfo>
#include <QNetworkProxy>
#include <QSslSocket>

ClienteSmtp::ClienteSmtp(const ConfigCompanheiro &config, int limiteMs)
    : m_config(config)
    , m_limiteMs(limiteMs)
{
}

QByteArray ClienteSmtp::resposta(QSslSocket &socket, int esperado)
{
    QByteArray tudo;
    for (;;) {
        while (!socket.canReadLine())
            if (!socket.waitForReadyRead(m_limiteMs))
                throw KxError(QStringLiteral("O servidor de e-mail não respondeu: %1")
                                  .arg(socket.errorString()));
        const QByteArray linha = socket.readLine();
        tudo += linha;
        // "250-..." continues, "250 ..." ends the reply.
        if (linha.size() < 4 || linha.at(3) != '-')
            break;
    }
    if (tudo.left(3).toInt() != esperado)
        throw KxError(QStringLiteral("O servidor de e-mail recusou a mensagem: %1")
                          .arg(QString::fromUtf8(tudo).trimmed()));
    return tudo;
}

void ClienteSmtp::comando(QSslSocket &socket, const QByteArray &linha, int esperado)
{
    socket.write(linha + "\r\n");
    resposta(socket, esperado);
}

void ClienteSmtp::enviar(const MensagemFila &mensagem)
{
    if (m_config.servidor.isEmpty() || m_config.email.isEmpty())
        throw KxError(QStringLiteral("Configure o servidor e o endereço do remetente antes de enviar."));
    if (mensagem.destinatarios.isEmpty())
        throw KxError(QStringLiteral("A mensagem não tem destinatários."));
    QSslSocket socket;
    socket.setProxy(m_config.proxyServidor.isEmpty()
                        ? QNetworkProxy(QNetworkProxy::NoProxy)
                        : QNetworkProxy(QNetworkProxy::HttpProxy, m_config.proxyServidor,
                                        quint16(m_config.proxyPorta > 0 ? m_config.proxyPorta : 8080),
                                        m_config.proxyUsuario, m_config.proxySenha));
    if (m_config.seguranca == ConfigCompanheiro::Ssl) {
        socket.connectToHostEncrypted(m_config.servidor, quint16(m_config.porta));
        if (!socket.waitForEncrypted(m_limiteMs))
            throw KxError(QStringLiteral("Não foi possível conectar ao servidor de e-mail: %1")
                              .arg(socket.errorString()));
    } else {
        socket.connectToHost(m_config.servidor, quint16(m_config.porta));
        if (!socket.waitForConnected(m_limiteMs))
            throw KxError(QStringLiteral("Não foi possível conectar ao servidor de e-mail: %1")
                              .arg(socket.errorString()));
    }
    resposta(socket, 220);
    const QByteArray ehlo = "EHLO " + QHostInfo::localHostName().toUtf8();
    comando(socket, ehlo, 250);
    if (m_config.seguranca == ConfigCompanheiro::StartTls) {
        comando(socket, "STARTTLS", 220);
        socket.startClientEncryption();
        if (!socket.waitForEncrypted(m_limiteMs))
            throw KxError(QStringLiteral("Não foi possível proteger a conexão: %1")
                              .arg(socket.errorString()));
        comando(socket, ehlo, 250);
    }
    if (!m_config.usuario.isEmpty())
        comando(socket,
                "AUTH PLAIN "
                    + ('\0' + m_config.usuario.toUtf8() + '\0' + m_config.senha.toUtf8()).toBase64(),
                235);
    comando(socket, "MAIL FROM:<" + m_config.email.toUtf8() + ">", 250);
    for (const QString &destino : mensagem.destinatarios)
        comando(socket, "RCPT TO:<" + destino.toUtf8() + ">", 250);
    comando(socket, "DATA", 354);
    // Lines beginning with "." are doubled so the server does not take them as the end.
    QByteArray dados = mensagem.conteudo;
    if (dados.startsWith('.'))
        dados.prepend('.');
    dados.replace("\r\n.", "\r\n..");
    if (!dados.endsWith("\r\n"))
        dados += "\r\n";
    socket.write(dados);
    comando(socket, ".", 250);
    // The message is accepted: the goodbye is a courtesy whose answer changes nothing.
    socket.write("QUIT\r\n");
    socket.waitForReadyRead(qMin(m_limiteMs, 5000));
    socket.disconnectFromHost();
}
