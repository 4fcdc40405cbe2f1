#pragma once

// The program's own e-mail queue under a test: its services installed as the
// program installs them (the companion is not started), and the messages it holds
// read as a mail reader reads them.

#include "EmailCartas.h"
#include "FilaEmails.h"
#include "JanelasDoPrograma.h"
#include "LeituraEmail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

// The messages the program's queue holds, each as a mail reader reads it.
inline QList<MensagemLida> filaLida()
{
    QList<MensagemLida> lidas;
    for (const QString &nome : FilaEmails::pendentes())
        lidas << lerArquivo(QFileInfo(nome).isAbsolute() ? nome : QDir(FilaEmails::pasta()).filePath(nome));
    return lidas;
}

inline void esvaziarFila()
{
    for (const QString &nome : FilaEmails::pendentes())
        QFile::remove(QFileInfo(nome).isAbsolute() ? nome : QDir(FilaEmails::pasta()).filePath(nome));
}

// The program's own e-mail services; the companion is not started (envio, when
// given, is told each time the program would start it).
inline void instalarFilaDoPrograma(std::function<void()> envio = [] {})
{
    EmailCartas::Servicos servicos = JanelasDoPrograma::servicosEmail();
    servicos.executarEnvio = std::move(envio);
    EmailCartas::instalar(servicos);
}

// The queue's folder taken by a file: no message can be written there. False
// when it could not be done.
inline bool ocuparFila()
{
    esvaziarFila();
    if (!QDir(FilaEmails::pasta()).removeRecursively())
        return false;
    QFile ocupada(FilaEmails::pasta());
    return ocupada.open(QIODevice::WriteOnly);
}

inline bool liberarFila()
{
    return QFile::remove(FilaEmails::pasta());
}
