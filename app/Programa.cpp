#include "Programa.h"

#include "AppExit.h"
#include "BackupInicio.h"
#include "ConexaoDados.h"
#include "Constantes.h"
#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "Login.h"
#include "PluginsUteis.h"
#include "ReDararoraraThread.h"
#include "SessaoDominio.h"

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

    // Until the shell exists the main window is an empty frame with the title.
    QMainWindow window;
    window.setWindowTitle(QString::fromLatin1(ApplicationTitle));
    window.resize(1024, 700);
    constantes::posicionarJanela(&window);

    if (cl.mode != Mode::Normal)
        return BackupInicio::executar(cl.mode == Mode::BackupAll, cl.endAllProcesses);
    window.show();

    // The session: the user on the shared connection, the company and the shared
    // bank-account object on the user's connection, all bound to the session object,
    // which makes its own customer, charge and bank-account objects. They become
    // usable once the login opens the connection.
    SessaoDominio::instalar();
    TUsuario usuario;
    TEmpresa empresa(usuario.conexao());
    TContaBanco contaBanco(usuario.conexao());
    TGlobalInfo sessao;
    sessao.inicializar(&ConexaoDados::compartilhada(), &empresa, &usuario);
    usuarioGlobal = &usuario;
    empresaGlobal = &empresa;
    contaBancoGlobal = &contaBanco;
    globalInfo = &sessao;
    // The login's "&Configurações" runs the plug-in library's connection test.
    TFormLogin::definirTesteConexao([] { PluginsUteis::CallPluginExport(QStringLiteral("testeConexao")); });
    int rc = 0;
    if (fazerLogin(sessao, &window))
        rc = app.exec();
    usuario.desconectar();
    globalInfo = nullptr;
    contaBancoGlobal = nullptr;
    empresaGlobal = nullptr;
    usuarioGlobal = nullptr;
    return rc;
}

bool fazerLogin(TGlobalInfo &sessao, QWidget *janela)
{
    TUsuario *usuario = sessao.usuario();
    if (usuario->conectado())
        return true;
    for (;;) {
        // The login may ask the program to end (a database newer than the program,
        // a user who may not upgrade it): no further window comes up then.
        if (AppExit::terminationRequested())
            return false;
        TFormLogin login(&sessao, janela);
        if (login.exec() != QDialog::Accepted)
            return false;
        if (janela)
            janela->raise();
        QString chave = login.empresaEscolhida();
        if (chave.trimmed() == TFormLogin::EntradaNovaEmpresa) {
            usuario->listarBasesDeDados();
            chave = TUsuario::NovaEmpresa;
        }
        QString mensagem;
        try {
            mensagem = usuario->efetuarLogin(login.usuarioDigitado(), login.senhaDigitada(), chave);
        } catch (const KxError &e) {
            mensagem = e.message();
        }
        if (AppExit::terminationRequested())
            return false;
        if (mensagem.isEmpty())
            return true;
        Dialogs::error(mensagem);
    }
}

} // namespace Programa
