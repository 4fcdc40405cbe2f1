#pragma once

// A letter's body as a reader takes it, printed (pdftotext) or e-mailed (the
// plain-text part): from the greeting "Prezado" up to "Atenciosamente", blanks
// and lines folded, so that paper and message can be laid side by side.

#include <QString>

inline QString corpoDaCarta(const QString &texto)
{
    const QString t = texto.simplified();
    const qsizetype inicio = t.indexOf(QStringLiteral("Prezado"));
    const qsizetype fim = t.indexOf(QStringLiteral("Atenciosamente"));
    return inicio < 0 || fim < inicio ? QString() : t.mid(inicio, fim - inicio);
}
