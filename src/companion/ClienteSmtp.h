#pragma once

// Hands one queued message to the office's mail server through libcurl's SMTP:
// plain, STARTTLS or implicit TLS, AUTH PLAIN when a user is set, through the
// office's web proxy when one is set. Blocking, with a time limit; failures
// raise FalhaSmtp with a Portuguese status and the server's own answer; libcurl's
// account of the fault goes to the debug log "debug-email.txt".

#include "ConfigCompanheiro.h"
#include "Errors.h"
#include "MensagemFila.h"

// A message the mail server did not take: the status for the clerk (the message)
// and the server's last answer as it wrote it ("550 5.1.1 ..."), empty when the
// server gave none (no connection, a connection cut).
class FalhaSmtp : public KxError
{
public:
    FalhaSmtp(const QString &situacao, const QString &resposta) : KxError(situacao), m_resposta(resposta) {}
    QString resposta() const { return m_resposta; }

private:
    QString m_resposta;
};

class ClienteSmtp
{
public:
    explicit ClienteSmtp(const ConfigCompanheiro &config, int limiteMs = 30000);
    void enviar(const MensagemFila &mensagem);

private:
    ConfigCompanheiro m_config;
    int m_limiteMs;
};
