#include "Programa.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QStyle>
#include <QScreen>

namespace Programa {

QString VersionText()
{
    return QStringLiteral("3-8-14");
}

void applyFormatSettings(QApplication &app)
{
    // Brazilian Portuguese gives exactly the separators the system writes:
    // "," decimal, "." thousands, "/" in dates and ":" in times.
    QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(locale);
    app.setApplicationName(QString::fromLatin1(ApplicationTitle));
    app.setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine cl;
    const QString first = arguments.value(0).toUpper();
    if (first == QLatin1String("BACKUP"))
        cl.mode = Mode::Backup;
    else if (first == QLatin1String("BACKUPALL"))
        cl.mode = Mode::BackupAll;
    cl.endAllProcesses = arguments.value(1).toUpper() != QLatin1String("APPLICATIONBACKUP");
    return cl;
}

int run(QApplication &app)
{
    applyFormatSettings(app);
    const CommandLine cl = parseCommandLine(app.arguments().mid(1));

    // Until the shell exists the main window is an empty frame with the title.
    QMainWindow window;
    window.setWindowTitle(QString::fromLatin1(ApplicationTitle));
    window.resize(1024, 700);

    if (cl.mode != Mode::Normal) {
        // The backup window belongs to the integration module; without it the
        // backup arguments have no effect and the program just ends.
        return 0;
    }
    window.show();
    return app.exec();
}

} // namespace Programa
