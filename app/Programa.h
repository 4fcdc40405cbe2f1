#pragma once

#include <QString>
#include <QStringList>

class QApplication;

// The program's entry: formatting settings, command line, message loop.
namespace Programa {

// "3-8-14", shown on the login window.
QString VersionText();
inline constexpr const char *ApplicationTitle = "ReDararorara";

// Fixes the process-wide formatting: "," decimal, "." thousands, "/" dates,
// ":" times, short date "dd/MM/yyyy"; and the application's title.
void applyFormatSettings(QApplication &app);

enum class Mode { Normal, Backup, BackupAll };
struct CommandLine
{
    Mode mode = Mode::Normal;
    // True unless the second argument is "APPLICATIONBACKUP": closing the backup
    // window then ends every running process of the program's executable.
    bool endAllProcesses = true;
};
// arguments without the program's name.
CommandLine parseCommandLine(const QStringList &arguments);

// Creates the main window, which logs in on its first activation, and runs the
// message loop, or only the backup window. The program ends when the login window
// is left with "&Sair" or the main window closes.
int run(QApplication &app);

} // namespace Programa
