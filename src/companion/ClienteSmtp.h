#pragma once

// A small SMTP client on QtNetwork, enough to hand the queue to the office's mail
// server: EHLO, STARTTLS or implicit TLS, AUTH PLAIN, one message per connection.
// Blocking, with a time limit on every step; failures raise KxError with the
// server's answer.

#include "ConfigCompanheiro.h"
#include "MensagemFila.h"

#include <QByteArray>

class QSslSocket;

class ClienteSmtp
{
public:
    explicit ClienteSmtp(const ConfigCompanheiro &config, int limiteMs = 30000);
    void enviar(const MensagemFila &mensagem);

private:
    // Reads one reply; raises unless its code is the expected one.
    QByteArray resposta(QSslSocket &socket, int esperado);
    void comando(QSslSocket &socket, const QByteArray &linha, int esperado);

    ConfigCompanheiro m_config;
    int m_limiteMs;
};
