#pragma once

// A MIME message as the e-mail queue writes it: a multipart/related message
// holding a multipart/alternative part (plain text, then HTML) and the inline
// images the HTML refers to by content id; with attachments, that message is
// the first part of a multipart/mixed one and each file follows it. Built and
// written with GMime 3, which folds and encodes the headers and the parts as the
// standards ask.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct ImagemInline
{
    QString arquivo;   // file name as the message names it, e.g. "logo.png"
    QString contentId; // without the angle brackets
    QByteArray dados;
};

struct AnexoMime
{
    QString arquivo; // file name as the message names it, e.g. "boleto-12.pdf"
    QString tipo;    // content type, e.g. "application/pdf"
    QByteArray dados;
};

struct MensagemMime
{
    QString nomeDestinatario;
    QStringList destinatarios;
    QString nomeRemetente;
    QStringList copiasOcultas;
    QString assunto;
    // One whole header line ("Name: value"); a line break ends it.
    QString cabecalhoExtra;
    QString textoPlano;
    // The HTML body; empty: no HTML part.
    QString html;
    QList<ImagemInline> imagens;
    QList<AnexoMime> anexos;
    QDateTime data;

    // The message file's bytes, lines ended by CR LF.
    QByteArray montar() const;
};

namespace Mime {
// A header text as itself when it is printable ASCII, else as UTF-8 encoded words.
QByteArray palavraCodificada(const QString &texto);
QByteArray quotedPrintable(const QByteArray &dados);
// Base64 in lines of 76 characters.
QByteArray base64(const QByteArray &dados);
} // namespace Mime
