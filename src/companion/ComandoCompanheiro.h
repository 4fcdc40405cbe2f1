#pragma once

// The command lines the system starts the companion program with.

#include <QString>
#include <QStringList>

struct ComandoCompanheiro
{
    enum Tipo { Invalido, Imprimir, EnviarEmails, ConfigurarEmails, FilaEmails };

    Tipo tipo = Invalido;
    QString documento; // Imprimir: the report document's full path
    QString token;     // Imprimir: its check token

    // The arguments after the program's name: a mode word ("ENVIAREMAILS",
    // "CONFIGEMAILS", "FILAEMAILS") or a document and its token. A path given
    // without quotes arrives split at its blanks: every argument but the last is
    // part of it.
    static ComandoCompanheiro interpretar(const QStringList &argumentos);
    // True when the token is the one the system computes for the document as it
    // is now; a changed or missing document does not match.
    bool tokenConfere() const;
};
