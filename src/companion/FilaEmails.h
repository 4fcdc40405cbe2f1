#pragma once

// The outgoing queue: "enviar-emails" in the program folder, one ".eml" file per
// message. A message sent moves to "enviar-emails/enviados"; one that fails stays
// in the queue for the next sending, so none is lost.

#include "ConfigCompanheiro.h"

#include <QString>
#include <QStringList>
#include <functional>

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
};

using Envio = std::function<void(const MensagemFila &)>;

// Sends every queued file through envio (by default the SMTP client on the
// configuration) and answers one result per file.
QList<Resultado> enviarTodos(const ConfigCompanheiro &config, const Envio &envio = {});

} // namespace FilaEmails
