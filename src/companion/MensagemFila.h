#pragma once

// A queued message file as the SMTP server gets it. The system writes the sender's
// name only (the address lives in "deruvuzova.ini") and the blind copies as a
// header, so the header is completed and the blind copies leave it.

#include <QByteArray>
#include <QStringList>

struct MensagemFila
{
    QStringList destinatarios; // To, Cc and Bcc addresses
    QByteArray conteudo;       // the message to transmit, CR LF line ends

    // Raises KxError when the file holds no header.
    static MensagemFila preparar(const QByteArray &arquivo, const QString &remetente,
                                 const QString &email);

    // What the queue window says of a message: its To and Subject decoded
    // ("Ana Lúcia <ana@exemplo.com.br>"); both empty for a file without a header.
    struct Resumo
    {
        QString destinatario;
        QString assunto;
    };
    static Resumo resumir(const QByteArray &arquivo);
};
