/*
 * Runs the program only for a backup: a session and user built on the stack serve as the globals
 * while the backup window runs modally, then the globals are cleared.
 */
#include "BackupInicio.h"

#include "Backup.h"
#include "ConexaoDados.h"
#include "KxUteisArquivos.h"
#include "ReDararoraraThread.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace BackupInicio {

int executar(bool todas, bool encerrarTodos)
{
    TUsuario usuario;
    TGlobalInfo sessao;
    sessao.inicializar(&ConexaoDados::compartilhada(), nullptr, &usuario);
    usuarioGlobal = &usuario;
    globalInfo = &sessao;
    {
        TFormBackup janela(&sessao);
        if (todas)
            janela.prepararBackupGeral();
        janela.exec();
    }
    globalInfo = nullptr;
    usuarioGlobal = nullptr;
    if (encerrarTodos)
        encerrarProcessos(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    return 0;
}

void encerrarProcessos(const QString &executavel)
{
    KxUteis::KillProcess(executavel);
}

} // namespace BackupInicio
