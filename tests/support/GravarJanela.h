#pragma once

// Windows as the clerk sees them, saved for a look when GRAVAR_JANELAS names a folder.

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QWidget>

inline QString pastaDasJanelas()
{
    return qEnvironmentVariable("GRAVAR_JANELAS");
}

// Saves `janela` as <folder>/<nome>.png after its layout settles; nothing without the folder.
inline void gravarJanela(QWidget &janela, const QString &nome)
{
    const QString pasta = pastaDasJanelas();
    if (pasta.isEmpty())
        return;
    QCoreApplication::processEvents();
    janela.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}
