#pragma once

// What the report selector lists: every variant of every registered report class,
// with the group and title the class gives it. Built from the registry, so a new
// report class is listed as soon as it registers.

#include <QList>
#include <QString>

namespace CatalogoRelatorios {

struct Entrada
{
    QString grupo;
    QString codigo; // the three digits and the letter
    QString titulo; // empty when the class gives none

    // "118A - Livro caixa", or the code alone.
    QString legenda() const;
};

struct Grupo
{
    QString nome;
    QList<Entrada> entradas; // by code
};

// Every registered code, by code.
QList<Entrada> entradas();
// The entries by group; the groups in the order of their first code.
QList<Grupo> grupos();

} // namespace CatalogoRelatorios
