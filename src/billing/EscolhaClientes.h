#pragma once

// How the recurring-charge and default windows choose customers: through the
// customer picker, unless definir() put another way in its place (tests do).

#include <QString>
#include <functional>

class QWidget;

namespace EscolhaClientes {

// ids: one id, or ids separated by "," when varios; nome: the name of one
// customer, or the ids when several. False when nothing was chosen.
using Escolher = std::function<bool(QWidget *pai, bool varios, QString &ids, QString &nome)>;

void definir(Escolher escolher);
bool escolher(QWidget *pai, bool varios, QString &ids, QString &nome);

// The active customer known by a typed code (identifier first, then id), with
// its name; false when there is none.
bool porCodigo(const QString &codigo, QString &id, QString &nome);

} // namespace EscolhaClientes
