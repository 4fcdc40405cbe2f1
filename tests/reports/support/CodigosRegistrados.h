#pragma once

#include "KxRelatorioRegistro.h"

#include <QStringList>

// Every code the registry runs: the class's three digits and the letter of each
// published variant, sorted.
inline QStringList codigosDoRegistro()
{
    QStringList codigos;
    for (const QByteArray &classe : KxRelatorioRegistro::ClassesRegistradas())
        for (const auto &op : KxRelatorioRegistro::ProcurarClasse(classe)->operacoes)
            codigos << QString::fromLatin1(classe.mid(2) + op.nome.mid(op.nome.startsWith("TS_") ? 10 : 7));
    codigos.sort();
    return codigos;
}
