#pragma once

// Hands one queued message to the office's mail server through libcurl's SMTP:
// plain, STARTTLS or implicit TLS, AUTH PLAIN when a user is set, through the
// office's web proxy when one is set. Blocking, with a time limit; failures
// raise KxError with a Portuguese status; libcurl's account of the fault goes
// to the debug log "debug-email.txt".

#include "ConfigCompanheiro.h"
#include "MensagemFila.h"

class ClienteSmtp
{
public:
    explicit ClienteSmtp(const ConfigCompanheiro &config, int limiteMs = 30000);
    void enviar(const MensagemFila &mensagem);

private:
    ConfigCompanheiro m_config;
    int m_limiteMs;
};
