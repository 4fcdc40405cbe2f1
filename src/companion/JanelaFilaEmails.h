#pragma once

// The queue of outgoing e-mails: what waits, to whom and about what, why the last
// try of a message failed and when; and sending it now.

#include "FilaEmails.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTreeView;

class JanelaFilaEmails : public QDialog
{
    Q_OBJECT
public:
    enum Coluna { ColDestinatario, ColAssunto, ColSituacao, ColTentativa, ColResposta, ColArquivo, NumColunas };

    explicit JanelaFilaEmails(const FilaEmails::Envio &envio = {}, QWidget *parent = nullptr);

    QStandardItemModel *modelo() const { return m_modelo; }
    QTreeView *lista() const { return m_lista; }
    QPushButton *botaoEnviar() const { return m_enviar; }
    // The chosen message whole, the server's answer unabridged.
    QLabel *detalhe() const { return m_detalhe; }

    // The queue as it is on disk now.
    void atualizar();
    // Sends the queue; the messages that failed stay listed with their reason.
    void enviar();

private:
    void mostrarDetalhe();

    FilaEmails::Envio m_envio;
    QStandardItemModel *m_modelo;
    QTreeView *m_lista;
    QLabel *m_detalhe;
    QPushButton *m_enviar;
};
