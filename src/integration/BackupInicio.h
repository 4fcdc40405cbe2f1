#pragma once

#include <QString>

// The program started only for a backup: the backup window alone, then the end.
namespace BackupInicio {

// Shows the window (with todas, set for every database) until it closes; then, with
// encerrarTodos, ends every running process of this user with the program's
// executable, this one last. Answers the program's exit code otherwise.
int executar(bool todas, bool encerrarTodos);

// Ends the processes of this user running executavel (by file name).
void encerrarProcessos(const QString &executavel);

} // namespace BackupInicio
