#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

class TFormBackup;

// Runs one backup, backup of every database, or restore for the backup window.
// It makes its own engine and connection on its own thread and changes the window
// only through calls run on the window's thread.
class TThrBackup : public QThread
{
    Q_OBJECT

public:
    // The password the server's administrator has unless told otherwise.
    static inline const QString SenhaPadrao = QStringLiteral("plumtoken");
    static inline const QString Usuario = QStringLiteral("SYSDBA");

    // modo "backup", "backupall", or anything else for a restore.
    TThrBackup(TFormBackup *janela, const QString &modo, const QStringList &bases,
               const QString &pasta, const QString &selecionado, const QString &senha);

protected:
    void run() override;

private:
    void backup();
    void backupGeral();
    void restaurar();
    // Calls on the window's thread.
    bool ocupado();
    void definirOcupado(bool ocupado);
    void status(const QString &texto);
    void informar(const QString &texto);

    TFormBackup *m_janela;
    QString m_modo;
    QStringList m_bases;
    QString m_pasta;
    QString m_selecionado;
    QString m_senha;
};
