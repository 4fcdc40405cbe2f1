#pragma once

// "deruvuzova.ini" in the program folder. The system writes the sender (section
// "email") and the proxy (section "proxy"); the mail server is the companion's own
// section "smtp".

#include <QString>

struct ConfigCompanheiro
{
    enum Seguranca { Nenhuma, StartTls, Ssl };

    QString remetente;   // email/sender: the display name
    QString email;       // email/email: the sender's address
    QString servidor;    // smtp/servidor
    int porta = 587;     // smtp/porta
    QString usuario;     // smtp/usuario; empty for no authentication
    QString senha;       // smtp/senha
    Seguranca seguranca = StartTls; // smtp/seguranca: "nenhuma", "starttls" or "ssl"
    // The office's web proxy, as the system's settings write it (section "proxy":
    // "server", "port", "username", "password"); the mail server is reached
    // through it when a server is set. Read only: the system owns these keys.
    QString proxyServidor, proxyUsuario, proxySenha;
    int proxyPorta = 0;

    static QString arquivo();
    static ConfigCompanheiro ler();
    // False when the file cannot be written.
    bool gravar() const;
};
