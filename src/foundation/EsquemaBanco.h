#pragma once

#include <QString>
#include <QStringList>

// The empty company database: the schema scripts under schema/ (carried as
// resources) run on a freshly created WIN1252 file. The login writes
// "Nova_empresa.GDB" with it when the database folder is empty.
namespace EsquemaBanco {

// Schema version the program works with (generator VERSAO).
inline constexpr int Versao = 125;

// Creates the file at path (it must not exist) and runs every schema script on it.
// On failure the half-made file is removed and *erro says which statement failed.
bool criarBancoVazio(const QString &path, QString *erro = nullptr);

// Resource paths of the schema scripts, in the order they run.
QStringList scripts();

// Statements of one script, split the way isql does: ";" ends a statement
// unless SET TERM chose another terminator; comments and isql's own commands
// (SET TERM, SET NAMES, ...) are left out. COMMIT stays: the statements between
// two COMMITs run in one transaction.
QStringList dividirScript(const QString &texto);

} // namespace EsquemaBanco
