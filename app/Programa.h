#pragma once

#include <QString>
#include <QStringList>

class QApplication;
class QWidget;
class TGlobalInfo;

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

// Creates the main window, logs in and runs the message loop, or only the backup
// window. The program ends when the login window is left with "&Sair".
int run(QApplication &app);

// Shows the login window until a login succeeds (true) or the user leaves it (false);
// each failed login's message is shown as an error first.
bool fazerLogin(TGlobalInfo &sessao, QWidget *janela);

} // namespace Programa
