#pragma once

#include "PlugIn.h"

#include <QDate>
#include <QString>

// Makes, checks and restores copies of the connected company database with the
// server's backup, restore and validation services. A backup goes to a temporary
// file, is restored into a scratch database and validated; only a copy that passed
// becomes the file of the day of the week in the backup folder. A lock file there
// keeps two machines from backing up into it at the same time.
class TBackupPlugIn : public TPlugIn
{
public:
    // The copy of a weekday: "backup-" + the short weekday name + ".gbk".
    static QString arquivoDoDia(const QDate &data);
    // "backup.txt", "Temp/backup.gbk" and "Temp/restauracao.gdb" of the program folder.
    static QString arquivoLog();
    static QString backupTemporario();
    static QString bancoDeTeste();
    // A folder name with '/' separators and one closing '/'.
    static QString pastaComBarra(QString pasta);
    // This machine in the lock file: the volume serial as eight hex digits.
    static QString identificadorMaquina();

    // Backs the connected database up into the weekday file of pasta. False when
    // another machine holds the lock, or when the copy could not be made or verified.
    bool Backup(const QString &pasta);
    // The new database's file name in database, empty on failure.
    void Restore(const QString &backupFile, QString &database, bool testMode);
    bool ValidateDatabase(const QString &database, int mode);

    bool BackupLockedElsewhere() const;
    void WriteBackupLock() const;
    void CleanupBackupTemp();

    QString lockFile() const { return m_lockFile; }
    void setLockFile(const QString &arquivo) { m_lockFile = arquivo; }
    bool done() const { return m_done; }

private:
    struct DadosConexao
    {
        QString servidor, banco, usuario, senha;
    };
    DadosConexao dadosConexao();
    bool servidorEmbutido();
    QString acao(const QString &nome, const QString &parametros = QString());
    void setConf(const QString &ident, const QString &valor);
    void executarBackup(const QString &arquivoDoDia);

    bool m_done = false;
    QString m_lockFile;
};
