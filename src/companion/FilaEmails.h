#pragma once

// The outgoing queue: "enviar-emails" in the program folder, one ".eml" file per
// message. A message sent moves to "enviar-emails/enviados"; one that fails stays
// in the queue for the next sending, so none is lost, and why it failed is kept
// beside it ("<file>.falha") until it goes, so the queue window can tell the clerk
// whichever run tried it.

#include "ConfigCompanheiro.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class MensagemFila;

namespace FilaEmails {

QString pasta();
QString pastaEnviados();
// The queued files, by name.
QStringList pendentes();

struct Resultado
{
    QString arquivo; // the file name
    bool enviado = false;
    QString erro;
    QString resposta; // the mail server's own answer, when it gave one
};

// The last failed try of a queued message.
struct Falha
{
    QString situacao;  // the status the clerk reads ("O servidor de e-mail recusou a mensagem.")
    QString resposta;  // the server's answer ("550 5.1.1 ..."); empty when it gave none
    QDateTime tentativa;
};

// A queued message as the queue window lists it.
struct Item
{
    QString arquivo;
    QString destinatario;
    QString assunto;
    std::optional<Falha> falha;
};

// Every queued message, by file name, with its last failure when it has one.
QList<Item> itens();

using Envio = std::function<void(const MensagemFila &)>;

// Sends every queued file through envio (by default the SMTP client on the
// configuration) and answers one result per file; each failure is kept with its
// message. One run at a time: while another run sends, this one answers nothing
// and leaves the queue to it (it also takes the messages queued meanwhile), and
// ocupada, when given, takes the clerk's text naming that run. Raises FileError
// when the queue cannot be reserved for a reason other than another run.
QList<Resultado> enviarTodos(const ConfigCompanheiro &config, const Envio &envio = {}, QString *ocupada = nullptr);

} // namespace FilaEmails
