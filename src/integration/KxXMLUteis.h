#pragma once

// The outgoing e-mail queue. The program never talks to a mail server: each
// message becomes one file "email-NNNNNN.eml" in "enviar-emails" beside the
// executable, and the companion program sends the queue.

#include <QString>
#include <QStringList>

namespace KxXMLUteis {

inline const QString pastaFila = QStringLiteral("enviar-emails");

// The HTML body of one message: the template "template-email.html" (name matched
// without regard to case; the default one is written when missing) with %texto%,
// %logo%, %logoRps%, %rodape% and each %name% of the name=value variables
// replaced, without regard to case.
void MergeEmailTemplate(const QString &texto, const QString &rodape, const QString &arquivoModelo,
                        QString &html, const QStringList &variaveis = QStringList());

// Writes one message into the queue and answers its file. Address lists take ","
// or ";" between addresses. The logos are attached only when the HTML names their
// content id and the file exists. The files of anexos go as attachments (a PDF as
// "application/pdf"). Raises FileError when a file cannot be read or written.
QString QueueEmail(const QString &nomeDestinatario, const QString &enderecos, const QString &assunto,
                   const QString &nomeRemetente, const QString &copias, const QString &cabecalhoExtra,
                   const QStringList &linhasHtml, const QString &textoPlano, const QStringList &anexos = {});
QString enfileirarEmailHtml(const QString &nomeDestinatario, const QString &enderecos, const QString &assunto,
                            const QString &nomeRemetente, const QString &copias, const QString &cabecalhoExtra,
                            const QString &html, const QString &textoPlano, const QStringList &anexos = {});

// The companion program: sends the queue (hidden), or opens its e-mail settings
// or its queue window. Nothing is reported.
void executarEnvioEmails();
void abrirConfiguracaoEmails();
void abrirFilaEmails();

// The sender kept in "deruvuzova.ini", section "email", keys "sender" and "email".
void gravarRemetenteEmail(const QString &nome, const QString &email);
QString lerNomeRemetente();
QString lerEmailRemetente();

// The default template as written when the template file is missing.
QString modeloPadrao();

} // namespace KxXMLUteis
