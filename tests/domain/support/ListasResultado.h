#pragma once

// Short views of what operations answer, for comparing in one expectation.

#include "customDados.h"

#include <QStringList>
#include <string>

// The lines of a result list joined by "|".
inline std::string lista(const QStringList &linhas)
{
    return linhas.join(QLatin1Char('|')).toStdString();
}

// One column of every row left open on the object.
inline QStringList linhas(TcustomDados &d, const char *nome)
{
    QStringList valores;
    for (; !d.Eof(); d.Next())
        valores << d.AsString(QLatin1String(nome));
    return valores;
}
