/*
 * Makes, restores and validates copies of the connected database through ServicoFirebird, taking
 * the connection data from the plug-in's actions. Backup writes the lock file and runs
 * executarBackup into the temporary file. It then restores that file into a scratch database with
 * Restore in test mode and validates it; only then is the copy moved onto the weekday file.
 * CleanupBackupTemp removes the lock and the scratch files afterwards. Each service run holds the
 * data lock through TravaDados; restore and validation release it briefly on each output line so
 * other users of the data get a turn.
 */
#include "BackupPlugIn.h"

#include "Clock.h"
#include "Errors.h"
#include "KxUteis.h"
#include "Paths.h"
#include "ServicoFirebird.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString Crlf = QStringLiteral("\r\n");

// The short weekday names of the Brazilian Windows locale the copies were always
// named with; Qt's own carry a trailing dot.
const char *const NomesDosDias[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};

QString hoje()
{
    return Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
}

// Creates an empty file only when none exists; an existing log keeps its content.
void criarSeAusente(const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo)) {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
    }
}

// Each line is encoded in Windows-1252, ended with CRLF and flushed at once, so the log shows
// progress even when a run fails midway.
void acrescentar(QFile &log, const QString &linha)
{
    log.write(Win1252::fromUnicode(linha + Crlf));
    log.flush();
}

// Returns what follows the first '=' of the first line whose name part, trimmed, matches
// case-insensitively; the value itself is not trimmed. For "Database = srv:/d/a.gdb", asking for
// "database" gives " srv:/d/a.gdb". A line starting with '=', or no match, gives an empty string.
QString valorDe(const QStringList &linhas, const QString &nome)
{
    for (const QString &linha : linhas) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual > 0 && linha.left(igual).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1);
    }
    return QString();
}

// Takes the data lock for the life of a scope through the actions, so that it is
// released on every path.
class TravaDados
{
public:
    explicit TravaDados(TPlugIn &plugin) : m_plugin(plugin) { entrar(); }
    ~TravaDados() { sair(); }
    TravaDados(const TravaDados &) = delete;
    TravaDados &operator=(const TravaDados &) = delete;
    void entrar()
    {
        // m_preso makes entering and leaving idempotent, so the destructor sends no unmatched
        // leave after darVez or an explicit sair.
        if (!m_preso) {
            QString r;
            m_plugin.Execute(QStringLiteral("sqlEnterLock"), QString(), r);
            m_preso = true;
        }
    }
    void sair()
    {
        if (m_preso) {
            QString r;
            m_plugin.Execute(QStringLiteral("sqlLeaveLock"), QString(), r);
            m_preso = false;
        }
    }
    // Between two output lines of a long service others get the data.
    void darVez()
    {
        // Leaves, pauses briefly, then enters again; the restore and validation callbacks call
        // this once per service output line.
        sair();
        KxUteis::Delay(0.001);
        entrar();
    }

private:
    TPlugIn &m_plugin;
    bool m_preso = false;
};
} // namespace

QString TBackupPlugIn::pastaComBarra(QString pasta)
{
    // Backslashes become slashes before the check, so C:\dados gives C:/dados/. An empty folder
    // stays empty rather than becoming "/".
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

QString TBackupPlugIn::arquivoDoDia(const QDate &data)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so index 0 is Monday. A Monday yields
    // "backup-seg.gbk", and Backup replaces that same file one week later.
    return QStringLiteral("backup-") + QString::fromUtf8(NomesDosDias[data.dayOfWeek() - 1])
           + QStringLiteral(".gbk");
}

QString TBackupPlugIn::arquivoLog()
{
    return Paths::resolve(QStringLiteral("backup.txt"));
}

QString TBackupPlugIn::backupTemporario()
{
    return Paths::resolve(QStringLiteral("Temp\\backup.gbk"));
}

QString TBackupPlugIn::bancoDeTeste()
{
    return Paths::resolve(QStringLiteral("Temp\\restauracao.gdb"));
}

QString TBackupPlugIn::identificadorMaquina()
{
    return KxUteis::VolumeSerial(QStringLiteral("C")).trimmed();
}

QString TBackupPlugIn::acao(const QString &nome, const QString &parametros)
{
    QString resposta;
    Execute(nome, parametros, resposta);
    return resposta;
}

void TBackupPlugIn::setConf(const QString &ident, const QString &valor)
{
    try {
        acao(QStringLiteral("setConf"),
             QStringLiteral("section=backup;ident=") + ident + QStringLiteral(";value=") + valor);
    } catch (const KxError &) {
        // Without a session there is nowhere to keep it; the result says enough.
    }
}

TBackupPlugIn::DadosConexao TBackupPlugIn::dadosConexao()
{
    // The database parameter holds the server and the path together, and separarServidor splits
    // them. A non-loopback IP from getIpDB replaces the server part.
    const QStringList parametros = ExecuteList(QStringLiteral("getParametrosDB"));
    DadosConexao d;
    ServicoFirebird::separarServidor(valorDe(parametros, QStringLiteral("database")), &d.servidor,
                                     &d.banco);
    const QString ip = acao(QStringLiteral("getIpDB")).trimmed();
    if (!ip.isEmpty() && ip != QLatin1String("127.0.0.1"))
        d.servidor = ip;
    d.usuario = valorDe(parametros, QStringLiteral("user_name"));
    d.senha = valorDe(parametros, QStringLiteral("password"));
    return d;
}

bool TBackupPlugIn::servidorEmbutido()
{
    return dadosConexao().servidor.isEmpty() && KxUteis::IsEmbeddedServer();
}

bool TBackupPlugIn::BackupLockedElsewhere() const
{
    // No configured or existing lock file means free. The lock counts as held elsewhere only if
    // its text differs from this machine's serial and it was modified less than a day ago. For
    // example, 3600 s gives 3600/86400 = 0, so it is held; 90000 s gives 1, so it is stale.
    if (m_lockFile.isEmpty() || !QFileInfo::exists(m_lockFile))
        return false;
    QFile f(m_lockFile);
    QString texto;
    if (f.open(QIODevice::ReadOnly))
        texto = Win1252::toUnicode(f.readAll()).trimmed();
    if (texto == identificadorMaquina())
        return false;
    const QDateTime escrito = QFileInfo(m_lockFile).lastModified().toUTC();
    // qAbs makes a modification time in the future count by its distance as well.
    const qint64 segundos = qAbs(escrito.secsTo(Clock::now().toUTC()));
    return segundos / 86400 < 1;
}

void TBackupPlugIn::WriteBackupLock() const
{
    QFile f(m_lockFile);
    // The file is truncated, so after a successful open it holds only this machine's serial and a
    // CRLF; a failed open is ignored.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(Win1252::fromUnicode(identificadorMaquina() + Crlf));
}

void TBackupPlugIn::CleanupBackupTemp()
{
    if (!m_lockFile.isEmpty())
        QFile::remove(m_lockFile);
    QFile::remove(backupTemporario());
    // The scratch database of the check holds every row of the company: it goes too.
    QFile::remove(bancoDeTeste());
    // Connection data may be unavailable; then only the files in the program folder are removed,
    // plus none beside the database.
    QString banco;
    try {
        banco = dadosConexao().banco;
    } catch (const KxError &) {
    }
    if (!banco.isEmpty())
        QFile::remove(QFileInfo(Paths::toNative(banco)).absolutePath() + QStringLiteral("/restauracao.gdb"));
}

void TBackupPlugIn::executarBackup(const QString &arquivoDoDia)
{
    TravaDados trava(*this); // held through the whole service run
    const DadosConexao d = dadosConexao();
    // With the embedded server, the program's own connection is dropped through sqlDesconectar
    // after the lock is taken and before the service runs.
    if (servidorEmbutido())
        acao(QStringLiteral("sqlDesconectar"));
    QFile log(arquivoLog());
    // The log is truncated, so each backup starts a fresh log; Restore later appends to it.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw KxError(QStringLiteral("Não foi possível gravar ") + arquivoLog());
    acrescentar(log, hoje() + QStringLiteral(" Backup em: \"") + arquivoDoDia + QStringLiteral("\" de \"")
                         + d.banco + QLatin1Char('"'));
    try {
        ServicoFirebird servico(d.servidor, d.usuario, d.senha);
        // The service writes to backupTemporario, not to the weekday file named in the log header;
        // each output line is added to the log.
        servico.backup(d.banco, backupTemporario(), [&log](const QString &linha) { acrescentar(log, linha); });
    } catch (const KxError &e) {
        // The error is logged and rethrown so that Backup can mark the copy as corrupt.
        acrescentar(log, e.message());
        throw;
    }
}

bool TBackupPlugIn::Backup(const QString &pasta)
{
    // m_done becomes true only after the verification phase ends without an exception, even when
    // that phase rejected the copy.
    m_done = false;
    criarSeAusente(arquivoLog());
    QDir().mkpath(QFileInfo(backupTemporario()).absolutePath());
    QDir().mkpath(pasta);
    if (BackupLockedElsewhere())
        return false;
    WriteBackupLock();

    const QString destino = pastaComBarra(pasta) + arquivoDoDia(Clock::today());
    bool resultado = true;
    try {
        executarBackup(destino);
    } catch (const KxError &) {
        // A failed backup sets the corrupt flag in the configuration and removes the temporary
        // files.
        setConf(QStringLiteral("corrompido"), QStringLiteral("1"));
        CleanupBackupTemp();
        return false;
    }

    try {
        // Only a copy that restores and validates replaces the weekday's file.
        QString restaurado;
        // Restore in test mode puts the scratch database's name in restaurado, or leaves it empty
        // on failure; ValidateDatabase refuses an empty name.
        Restore(backupTemporario(), restaurado, true);
        if (ValidateDatabase(restaurado, 0)) {
            // Copied beside it first: the older copy stays until the new one is whole.
            const QString parcial = destino + QStringLiteral(".tmp");
            // A leftover .tmp is removed first, because CopyFileNoOverwrite will not overwrite it.
            QFile::remove(parcial);
            if (KxUteis::CopyFileNoOverwrite(backupTemporario(), parcial)) {
                QFile::remove(destino);
                resultado = QFile::rename(parcial, destino);
            } else {
                resultado = false;
            }
            // After a successful rename this removes nothing; otherwise it discards the partial
            // copy.
            QFile::remove(parcial);
            if (resultado) {
                // Only a copy that replaced the weekday file is recorded as the last file, and
                // only then is the corrupt flag cleared.
                setConf(QStringLiteral("ultimoarquivo"), destino);
                setConf(QStringLiteral("corrompido"), QStringLiteral("0"));
            }
        } else {
            resultado = false;
        }
        CleanupBackupTemp();
        m_done = true;
    } catch (const KxError &) {
        // An exception thrown during the checks still cleans up, and m_done stays false.
        CleanupBackupTemp();
        resultado = false;
    }
    return resultado;
}

void TBackupPlugIn::Restore(const QString &backupFile, QString &database, bool testMode)
{
    criarSeAusente(arquivoLog());
    QString destino;
    // In test mode with a remote host, the target is Temp/restauracao.gdb under the program folder
    // the server reports, prefixed with "ip:". A local test uses bancoDeTeste.
    if (testMode) {
        const QString ip = acao(QStringLiteral("getIpDB")).trimmed();
        if (!ip.isEmpty() && ip != QLatin1String("127.0.0.1"))
            destino = ip + QLatin1Char(':') + pastaComBarra(acao(QStringLiteral("getDiretorio")))
                      + QStringLiteral("Temp/restauracao.gdb");
        else
            destino = bancoDeTeste();
    } else {
        QString servidor, banco;
        ServicoFirebird::separarServidor(dadosConexao().banco, &servidor, &banco);
        const QString pasta = QFileInfo(Paths::toNative(banco)).absolutePath();
        // A real restore writes beside the company database under a name built from the day and
        // the milliseconds: day 07 at 042 ms gives restauracao-do-dia-07-042.gdb.
        destino = pastaComBarra(pasta) + QStringLiteral("restauracao-do-dia-")
                  + Clock::now().toString(QStringLiteral("dd-zzz")) + QStringLiteral(".gdb");
    }

    database.clear();
    try {
        TravaDados trava(*this);
        const DadosConexao d = dadosConexao();
        QFile log(arquivoLog());
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            acrescentar(log, hoje() + QStringLiteral(" Restauração de ") + backupFile
                                 + QStringLiteral(" em ") + destino);
        log.close();
        QString servidor, caminho;
        ServicoFirebird::separarServidor(destino, &servidor, &caminho);
        ServicoFirebird servico(servidor.isEmpty() ? d.servidor : servidor, d.usuario, d.senha);
        servico.restaurar(backupFile, caminho, testMode, [&trava](const QString &) { trava.darVez(); });
    } catch (const KxError &) {
        // Any service error ends the restore with database left empty; that empty name is the
        // caller's only sign of failure.
        return;
    }

    const QString arquivos = Paths::resolve(QStringLiteral("arquivos.ini"));
    // After a real restore, the configured database path in arquivos.ini is replaced by the new
    // file. QSaveFile commits the rewrite as a whole, so an interrupted write leaves the old file
    // intact. An empty configured value replaces nothing.
    if (!testMode && QFileInfo::exists(arquivos)) {
        const QString configurado = acao(QStringLiteral("conf"),
                                         QStringLiteral("section=servidor;ident=arquivo;default=") + destino);
        QFile f(arquivos);
        if (f.open(QIODevice::ReadOnly)) {
            QString texto = Win1252::toUnicode(f.readAll());
            f.close();
            if (!configurado.isEmpty())
                texto.replace(configurado, destino);
            QSaveFile saida(arquivos);
            if (saida.open(QIODevice::WriteOnly)) {
                saida.write(Win1252::fromUnicode(texto));
                saida.commit();
            }
        }
    }
    // Set last, so a caller gets a name only after the restore succeeded.
    database = destino;
}

bool TBackupPlugIn::ValidateDatabase(const QString &database, int mode)
{
    // The lock is taken before the empty check; its destructor releases it on every return.
    TravaDados trava(*this);
    if (database.isEmpty())
        return false;
    try {
        const DadosConexao d = dadosConexao();
        QString servidor, caminho;
        ServicoFirebird::separarServidor(database, &servidor, &caminho);
        ServicoFirebird servico(servidor.isEmpty() ? d.servidor : servidor, d.usuario, d.senha);
        servico.validar(caminho, mode, [&trava](const QString &) { trava.darVez(); });
    } catch (const KxError &) {
        return false;
    }
    return true;
}
