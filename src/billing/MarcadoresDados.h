#pragma once

// The markers ("marcadores") of the occurrence book: table TAGS, and their use on
// entries in TAG_OCORRENCIAS. Reads raise the data layer's error; writes answer
// false when the statement failed, so no window reports a change that was not made.

#include <QList>
#include <QString>
#include <QStringList>

struct Marcador
{
    QString id;
    QString nome;
    QString grupo;
};

namespace MarcadoresDados {

// By group, then name.
QList<Marcador> listar();
// Each group in use once.
QStringList grupos();
// The marker of the id; an empty id when there is none.
Marcador ler(const QString &id);
// The new marker's id; empty when it was not written.
QString inserir(const QString &nome, const QString &grupo);
bool alterar(const QString &id, const QString &nome, const QString &grupo);
// The marker and its use on every entry.
bool excluir(const QString &id);

} // namespace MarcadoresDados
