#include "Programa.h"

#include "AppExit.h"
#include "BackupInicio.h"
#include "Dialogs.h"
#include "Paths.h"
#include "JanelasDoPrograma.h"
#include "KxMainMenu.h"
#include "Login.h"
#include "PluginsUteis.h"
#include "Principal.h"
#include "ReDararoraraThread.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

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
    app.setApplicationVersion(VersionText());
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
    AppExit::clearTerminationRequest();
    const CommandLine cl = parseCommandLine(app.arguments().mid(1));

    // The main window builds the session; its first activation runs the login.
    TFormPrincipal janela;
    if (cl.mode != Mode::Normal)
        return BackupInicio::executar(cl.mode == Mode::BackupAll, cl.endAllProcesses);
    // The plug-in libraries get the session and add their menu items; the login's
    // "&Configurações" runs their connection test.
    PluginsUteis::SetPluginGlobalInfo(globalInfo);
    TKxMainMenu(janela.menuBar()).BuildPluginMenus();
    JanelasDoPrograma::registrar();
    TFormLogin::definirTesteConexao([] {
        if (PluginsUteis::temExportacao(QStringLiteral("testeConexao"))) {
            PluginsUteis::CallPluginExport(QStringLiteral("testeConexao"));
            return;
        }
        // without the plug-in library the button still answers
        Dialogs::information(QStringLiteral("Nenhum teste de conexão está instalado.\r\nAs bases de dados ficam em: ")
                                 + QDir::toNativeSeparators(Paths::resolve(QStringLiteral("DB\\"))),
                             QStringLiteral("Configurações"));
    });
    janela.show();
    const int rc = app.exec();
    // the main window's own request to end is still queued: it has done its work
    QCoreApplication::removePostedEvents(&app, QEvent::MetaCall);
    return rc;
}

} // namespace Programa
