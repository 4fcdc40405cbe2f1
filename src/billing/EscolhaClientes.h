#pragma once

// How the recurring-charge, agreement and default windows choose customers. The
// customer picker plugs itself in with definir(); until then the clerk types the
// customer's code (several codes separated by "," when several are asked).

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
