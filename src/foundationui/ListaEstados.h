#pragma once

// A state (UF) in a list of the state codes, as a register loads it.

#include <QComboBox>
#include <QString>

namespace ListaEstados {

// Selects the stored state. One that is none of the list's codes (an import's
// "sp" or "São Paulo") gets an entry of its own after them, so that the register
// shows it and saves it back as stored; codigos: how many entries are the list's
// own (entries after them, left by a row loaded before, go).
inline void mostrar(QComboBox *lista, int codigos, const QString &guardado)
{
    while (lista->count() > codigos)
        lista->removeItem(lista->count() - 1);
    int indice = lista->findText(guardado.trimmed());
    if (indice < 0 && !guardado.trimmed().isEmpty()) {
        lista->addItem(guardado);
        indice = lista->count() - 1;
    }
    lista->setCurrentIndex(indice);
}

} // namespace ListaEstados
