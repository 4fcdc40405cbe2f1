/*
 * Runs a backup of one database, a backup of every database in a list, or a restore, on a worker
 * thread for the backup window. run picks the job from the mode string. Each job makes its own
 * engine and connects as the fixed user, using the given password or the default one when the
 * given password is empty. Progress and results reach the window through status and informar,
 * which run on the window's thread through blocking queued calls, so the worker waits until each
 * message is shown. The busy flag belongs to the window; each job sets it on start and clears it
 * on every exit.
 */
#include "ThrBackup.h"

#include "Backup.h"
#include "BackupPlugIn.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <exception>

namespace {

// Drops the last extension and trims, e.g. "empresa.fdb " gives "empresa". A name with no dot, or
// whose only dot is its first character, is kept whole.
QString semExtensao(const QString &nome)
{
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    return (ponto > 0 ? nome.left(ponto) : nome).trimmed();
}

// One company's backup into its own folder of pasta; an error is a failed backup.
bool copiar(TBackupPlugIn &engine, const QString &pasta, const QString &base)
{
    const QString raiz = TBackupPlugIn::pastaComBarra(pasta);
    // The lock file is set again before each backup, so during backupGeral it always sits in the
    // folder of the current run.
    engine.setLockFile(raiz + QStringLiteral("backup.lock"));
    try {
        // The backup target is the folder prefix plus the database name without extension.
        // Exceptions become false so that backupGeral can go on with the next database.
        return engine.Backup(raiz + semExtensao(base));
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

TThrBackup::TThrBackup(TFormBackup *janela, const QString &modo, const QStringList &bases,
                       const QString &pasta, const QString &selecionado, const QString &senha)
    : m_janela(janela), m_modo(modo), m_bases(bases), m_pasta(pasta), m_selecionado(selecionado),
      m_senha(senha.isEmpty() ? SenhaPadrao : senha)
{
}

bool TThrBackup::ocupado()
{
    return m_janela->ocupado();
}

void TThrBackup::definirOcupado(bool ocupado)
{
    // With BlockingQueuedConnection the lambda runs on the window's thread while this worker waits
    // for it to finish. Qt deadlocks if the caller is already on that thread, so these helpers
    // belong to run's thread only.
    QMetaObject::invokeMethod(m_janela, [this, ocupado] { m_janela->definirOcupado(ocupado); },
                              Qt::BlockingQueuedConnection);
}

void TThrBackup::status(const QString &texto)
{
    QMetaObject::invokeMethod(m_janela, [this, texto] { m_janela->mostrarStatus(texto); },
                              Qt::BlockingQueuedConnection);
}

void TThrBackup::informar(const QString &texto)
{
    QMetaObject::invokeMethod(m_janela, [this, texto] { m_janela->mostrarInformacao(texto); },
                              Qt::BlockingQueuedConnection);
}

void TThrBackup::run()
{
    // If the window reports a job already running, this thread returns without touching the window
    // at all.
    if (ocupado())
        return;
    try {
        // Any mode other than these two names is treated as a restore.
        if (m_modo == QLatin1String("backup"))
            backup();
        else if (m_modo == QLatin1String("backupall"))
            backupGeral();
        else
            restaurar();
    } catch (const std::exception &) {
        // An exception escaping a job ends with a generic error. The busy flag is then cleared
        // below on every path, even when the job already cleared it.
        status(QStringLiteral("Erro ao processar backup. Por favor entre em contato com o suporte."));
    }
    definirOcupado(false);
}

void TThrBackup::backup()
{
    TBackupPlugIn engine;
    definirOcupado(true);
    status(QStringLiteral("Conectando a base de dados..."));
    if (!engine.Conectar(Usuario, m_senha, m_selecionado)) {
        definirOcupado(false);
        status(QStringLiteral("Erro ao conectar na base de dados."));
        return;
    }
    status(QStringLiteral("Processando backup. Isto pode durar vários minutos..."));
    if (!copiar(engine, m_pasta, m_selecionado)) {
        definirOcupado(false);
        status(QStringLiteral("Erro ao processar backup. Por favor entre em contato com o suporte."));
        return;
    }
    status(QStringLiteral("Backup realizado com sucesso."));
    definirOcupado(false);
}

void TThrBackup::backupGeral()
{
    TBackupPlugIn engine;
    definirOcupado(true);
    const int n = int(m_bases.size());
    int feitos = 0;
    for (int i = 0; i < n; ++i) {
        const QString nome = m_bases.at(i);
        status(QStringLiteral("Conectando ao banco de dados."));
        // A failed connection stops the whole loop. The remaining databases are not tried and no
        // final count is shown.
        if (!engine.Conectar(Usuario, m_senha, nome)) {
            informar(QStringLiteral("Erro ao conectar na base de dados."));
            definirOcupado(false);
            return;
        }
        status(QStringLiteral("Processando backup (%1 de %2): ").arg(i + 1).arg(n) + semExtensao(nome)
               + QStringLiteral(". Isto pode durar vários minutos..."));
        // A failed copy is reported and skipped, and feitos counts only successes. For example,
        // three databases with one failure end with "2 de 3".
        if (copiar(engine, m_pasta, nome))
            ++feitos;
        else
            informar(QStringLiteral("Não foi possível realizar o backup da empresa ") + nome
                     + QStringLiteral("."));
    }
    definirOcupado(false);
    status(QStringLiteral("Backup realizado com sucesso em %1 de %2 arquivos.").arg(feitos).arg(n));
}

void TThrBackup::restaurar()
{
    TBackupPlugIn engine;
    definirOcupado(true);
    status(QStringLiteral("Conectando ao banco de dados."));
    // The restore connects to the first listed database, or to an empty name when the list is
    // empty. The file to restore comes from m_selecionado.
    if (!engine.Conectar(Usuario, m_senha, m_bases.value(0))) {
        definirOcupado(false);
        status(QStringLiteral("Erro ao conectar na base de dados"));
        return;
    }
    status(QStringLiteral("Restaurando backup."));
    QString banco;
    try {
        // Restore writes the restored database's name into banco. An exception here counts as
        // failure, and so does an empty name after a normal return.
        engine.Restore(m_selecionado, banco, false);
    } catch (const std::exception &) {
        definirOcupado(false);
        status(QStringLiteral("Erro ao restaurar backup. Entre em contato com o suporte."));
        return;
    }
    if (banco.isEmpty()) {
        definirOcupado(false);
        status(QStringLiteral("Erro ao restaurar backup."));
        return;
    }
    definirOcupado(false);
    // The information box shows at most 255 characters of the name, while the status line shows it
    // in full.
    informar(QStringLiteral("Sucesso!!! Arquivo restaurado em: \r\n") + banco.left(255).trimmed());
    status(QStringLiteral("Backup restaurado em: ") + banco);
}
