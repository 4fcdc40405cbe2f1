#pragma once

// The outgoing e-mail queue as the letter windows of this folder reach it: the
// queue and the companion program live in the integration layer, which installs
// these at start-up (app). Without them nothing is queued and queue() answers false.

#include <QString>
#include <QStringList>
#include <functional>

namespace EmailCartas {

struct Mensagem
{
    QString nomeDestinatario;
    QString enderecos; // "," or ";" between addresses
    QString assunto;
    QString copiaOculta;
    QString texto;  // the plain-text part; also the HTML template's %texto%
    QString rodape; // the HTML template's %rodape%
    QStringList anexos; // files attached to the message
};

struct Servicos
{
    // Puts the message into the queue as HTML (template "template-email.html")
    // with its plain-text part; false when it could not be written.
    std::function<bool(const Mensagem &)> enfileirar;
    std::function<void()> executarEnvio;
    std::function<void()> abrirConfiguracao;
    std::function<void()> abrirFila;
    std::function<QString()> nomeRemetente;
    std::function<QString()> emailRemetente;
    std::function<void(const QString &nome, const QString &email)> gravarRemetente;
    // Writes the slip of the charge as a PDF file (the main window's print job)
    // and answers the file; empty when the slip could not be made.
    std::function<QString(int idCobranca)> boletoPdf;
};

void instalar(Servicos servicos);
const Servicos &servicos();

// True when the list ("," or ";" between addresses) holds an address: a customer
// without one gets no message, and is told apart from a message the queue refused.
bool temEndereco(const QString &enderecos);
// False, queueing nothing, for a message without an address or without the service.
bool enfileirar(const Mensagem &mensagem);
void executarEnvio();
void abrirConfiguracao();
void abrirFila();
// Empty without the service.
QString boletoPdf(int idCobranca);

} // namespace EmailCartas
