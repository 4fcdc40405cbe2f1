#pragma once

// The queue of outgoing e-mails: what waits, and sending it now.

#include "FilaEmails.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class JanelaFilaEmails : public QDialog
{
    Q_OBJECT
public:
    explicit JanelaFilaEmails(const FilaEmails::Envio &envio = {}, QWidget *parent = nullptr);

    QListWidget *lista() const { return m_lista; }
    QPushButton *botaoEnviar() const { return m_enviar; }

    void atualizar();
    // Sends the queue; the messages that failed stay listed with their error.
    void enviar();

private:
    FilaEmails::Envio m_envio;
    QListWidget *m_lista;
    QPushButton *m_enviar;
};
