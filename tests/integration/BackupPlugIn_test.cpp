/*
 * Runs TBackupPlugIn against a test database from AmbienteBackup with the clock on Saturday
 * 12/12/2026, so the kept copy is named backup-sáb.gbk. After Conectar, Backup takes a lock file
 * and writes a temporary backup. It checks that backup by restoring it into a scratch database,
 * and only then replaces the weekday copy. The outcome goes to the backup section of the settings
 * and to a Windows-1252 log. The tests check the files left behind, the conf values, the log lines
 * and, through travaLivre, that the shared data section is released.
 */
#include "support/AmbienteBackup.h"
#include "BackupPlugIn.h"
#include "Clock.h"
#include "IniFile.h"
#include "ReDararoraraThread.h"
#include "Win1252.h"
#include "customDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class BackupPlugInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ambiente.banco().ok()) << ambiente.banco().erro().toStdString();
        // A Saturday.
        Clock::fix(QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
        // pasta ends with a slash, so file names are appended to it directly, and the lock file
        // sits inside it.
        pasta = ambiente.arquivo(QStringLiteral("copias/"));
        engine.setLockFile(pasta + QStringLiteral("backup.lock"));
    }
    void TearDown() override { Clock::release(); }

    // Runs the list action conf for one key of the backup section and returns its first value. An
    // empty list gives an empty string, because QStringList::value(0) falls back to a default
    // QString.
    QString conf(const QString &ident)
    {
        return engine.ExecuteList(QStringLiteral("conf"),
                                  QStringLiteral("section=backup;ident=") + ident).value(0);
    }
    // Decodes as Windows-1252, splits on CRLF and drops blank lines. A missing file gives an empty
    // list, which the locked-elsewhere case relies on.
    static QStringList linhas(const QString &arquivo)
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return Win1252::toUnicode(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // An older Saturday copy in the backup folder; empty when it cannot be written.
    QString copiaAntiga()
    {
        QDir().mkpath(pasta);
        const QString copia = pasta + QStringLiteral("backup-sáb.gbk");
        QFile velho(copia);
        if (!velho.open(QIODevice::WriteOnly) || velho.write("copia antiga") < 0)
            return QString();
        return copia;
    }
    // setFileTime needs an open handle, so the file is reopened read-write after the text is
    // written. The timestamp set here decides whether the lock counts as today's.
    void escreverTrava(const QString &texto, const QDateTime &quando)
    {
        QDir().mkpath(pasta);
        QFile f(engine.lockFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toLatin1() + "\r\n");
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    }

    AmbienteBackup ambiente;
    TBackupPlugIn engine;
    QString pasta;
};

// Probes secaoCriticaDados from a separate thread, so the result shows whether anyone, the test's
// own thread included, still holds it. A successful probe unlocks at once, so the probe itself
// leaves the section free.
bool travaLivre()
{
    bool livre = false;
    QThread *outra = QThread::create([&livre] {
        livre = secaoCriticaDados.tryLock();
        if (livre)
            secaoCriticaDados.unlock();
    });
    outra->start();
    outra->wait();
    delete outra;
    return livre;
}

} // namespace

// i runs from 0 to 6 starting on Monday 7/12/2026, so index 5 is Saturday 12/12, the name the
// other tests expect.
TEST(BackupArquivoDoDia, NamesEachWeekdayWithItsShortBrazilianName)
{
    // 7 December 2026 is a Monday.
    const QStringList esperados{"backup-seg.gbk", "backup-ter.gbk", "backup-qua.gbk", "backup-qui.gbk",
                                "backup-sex.gbk", "backup-sáb.gbk", "backup-dom.gbk"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(TBackupPlugIn::arquivoDoDia(QDate(2026, 12, 7).addDays(i)), esperados.at(i));
}

TEST_F(BackupPlugInTest, ConnectingLeavesTheProgramsSessionAlone)
{
    // The engine runs on a worker thread: its login is its own.
    TGlobalInfo programa;
    // globalInfo points at a local session to prove that Conectar leaves it alone and gives the
    // engine a distinct one. It is reset to nullptr before the local goes out of scope.
    globalInfo = &programa;
    ASSERT_TRUE(engine.Conectar(QStringLiteral("SYSDBA"), QString(), QStringLiteral("TESTE.GDB")));
    EXPECT_EQ(globalInfo, &programa);
    ASSERT_NE(engine.GetGlobalInfo(), nullptr);
    EXPECT_NE(engine.GetGlobalInfo(), &programa);
    EXPECT_EQ(engine.ExecuteList(QStringLiteral("dbConectado")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(engine.ExecuteList(QStringLiteral("getArqDB")), QStringList{QStringLiteral("TESTE.GDB")});
    globalInfo = nullptr;

    // An unknown action is refused without a warning box.
    QString resposta = QStringLiteral("x");
    // The answer starts as x to show that a refused action clears it.
    EXPECT_FALSE(engine.Execute(QStringLiteral("naoExiste"), QString(), resposta));
    EXPECT_TRUE(resposta.isEmpty());
}

TEST_F(BackupPlugInTest, BacksUpVerifiesAndRestoresARowIntoANewDatabase)
{
    ASSERT_TRUE(engine.Conectar(QStringLiteral("SYSDBA"), QStringLiteral("plumtoken"),
                                QStringLiteral("TESTE.GDB")));
    ASSERT_TRUE(engine.Backup(pasta));
    EXPECT_TRUE(engine.done());

    const QString copia = pasta + QStringLiteral("backup-sáb.gbk");
    EXPECT_TRUE(QFileInfo::exists(copia));
    // Nothing of the run is left behind: lock, temporary backup, scratch database.
    EXPECT_FALSE(QFileInfo::exists(engine.lockFile()));
    EXPECT_FALSE(QFileInfo::exists(TBackupPlugIn::backupTemporario()));
    EXPECT_FALSE(QFileInfo::exists(TBackupPlugIn::bancoDeTeste()));
    // A successful run records the kept copy's path and a corrompido value of 0.
    EXPECT_EQ(conf(QStringLiteral("ultimoarquivo")), copia);
    EXPECT_EQ(conf(QStringLiteral("corrompido")), QStringLiteral("0"));

    // The log: the header, then the service's own lines, then the check's restore.
    const QStringList log = linhas(TBackupPlugIn::arquivoLog());
    ASSERT_GE(log.size(), 2);
    // Both paths in the header are quoted, and the date is the fixed clock's, in dd/MM/yyyy.
    EXPECT_EQ(log.first(), QStringLiteral("12/12/2026 Backup em: \"") + copia + QStringLiteral("\" de \"")
                               + ambiente.banco().path() + QLatin1Char('"'));
    EXPECT_EQ(log.last(), QStringLiteral("12/12/2026 Restauração de ") + TBackupPlugIn::backupTemporario()
                              + QStringLiteral(" em ") + TBackupPlugIn::bancoDeTeste());

    QString restaurado;
    // The restore writes a new database next to the source, with a name starting
    // restauracao-do-dia-12-, and reports its path through restaurado; the row read back shows the
    // data survived.
    engine.Restore(copia, restaurado, false);
    ASSERT_FALSE(restaurado.isEmpty());
    EXPECT_EQ(QFileInfo(restaurado).absolutePath(), QFileInfo(ambiente.banco().path()).absolutePath());
    EXPECT_TRUE(QFileInfo(restaurado).fileName().startsWith(QStringLiteral("restauracao-do-dia-12-")));
    EXPECT_EQ(AmbienteBackup::centroDeCusto(restaurado), AmbienteBackup::NomeCentro);
    EXPECT_EQ(linhas(TBackupPlugIn::arquivoLog()).last(),
              QStringLiteral("12/12/2026 Restauração de ") + copia + QStringLiteral(" em ") + restaurado);
    EXPECT_TRUE(travaLivre());
}

TEST_F(BackupPlugInTest, ASecondRunTheSameDayReplacesTheWeekdayCopy)
{
    ASSERT_TRUE(engine.Conectar(QStringLiteral("SYSDBA"), QString(), QStringLiteral("TESTE.GDB")));
    // The older copy holds only the text copia antiga. A restore that yields the test row
    // therefore shows that Backup overwrote it.
    const QString copia = copiaAntiga();
    ASSERT_FALSE(copia.isEmpty());

    ASSERT_TRUE(engine.Backup(pasta));
    QString restaurado;
    engine.Restore(copia, restaurado, true);
    EXPECT_EQ(AmbienteBackup::centroDeCusto(restaurado), AmbienteBackup::NomeCentro);
}

TEST_F(BackupPlugInTest, ACopyThatCannotBeKeptIsAFailureAndLeavesTheSettings)
{
    ASSERT_TRUE(engine.Conectar(QStringLiteral("SYSDBA"), QString(), QStringLiteral("TESTE.GDB")));
    // The backup folder's name is taken by a file: the verified copy has nowhere to go.
    const QString ocupada = ambiente.arquivo(QStringLiteral("ocupada"));
    QFile arquivo(ocupada);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();

    // Both conf keys stay empty, so a copy that cannot be kept writes neither setting, yet the
    // temporary backup is still removed.
    EXPECT_FALSE(engine.Backup(ocupada));
    EXPECT_TRUE(conf(QStringLiteral("ultimoarquivo")).isEmpty());
    EXPECT_TRUE(conf(QStringLiteral("corrompido")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TBackupPlugIn::backupTemporario()));
}

TEST_F(BackupPlugInTest, ABackupThatFailsItsCheckIsAFailureAndKeepsTheOlderCopy)
{
    ASSERT_TRUE(engine.Conectar(QStringLiteral("SYSDBA"), QString(), QStringLiteral("TESTE.GDB")));
    const QString copia = copiaAntiga();
    ASSERT_FALSE(copia.isEmpty());
    // The scratch database cannot be made: a folder has its name.
    ASSERT_TRUE(QDir().mkpath(TBackupPlugIn::bancoDeTeste()));

    // A failed check leaves the older copy byte for byte, with no last-file setting and no lock.
    EXPECT_FALSE(engine.Backup(pasta));
    QFile depois(copia);
    ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
    EXPECT_EQ(depois.readAll(), QByteArray("copia antiga"));
    EXPECT_TRUE(conf(QStringLiteral("ultimoarquivo")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(engine.lockFile()));
}

TEST_F(BackupPlugInTest, TheLockBlocksOnlyAnotherMachineOfToday)
{
    // The clock is fixed to the real current moment because escreverTrava stamps the lock file
    // relative to that same moment.
    const QDateTime agora = QDateTime::currentDateTime();
    Clock::fix(agora);
    struct Caso
    {
        const char *nome;
        bool existe;
        bool daMaquina;
        int diasAtras;
        bool bloqueia;
    };
    // Each case gives a name, whether a lock exists, whether it carries this machine's identifier,
    // how many days back it is stamped and the expected answer. Only today's lock from another
    // identifier blocks.
    const Caso casos[] = {
        {"no lock file", false, false, 0, false},
        {"this machine, today", true, true, 0, false},
        {"another machine, today", true, false, 0, true},
        {"another machine, yesterday", true, false, 2, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Removing the file first stops a case from inheriting the previous case's lock.
        QFile::remove(engine.lockFile());
        if (c.existe)
            escreverTrava(c.daMaquina ? TBackupPlugIn::identificadorMaquina() : QStringLiteral("0BADF00D"),
                          agora.addDays(-c.diasAtras));
        EXPECT_EQ(engine.BackupLockedElsewhere(), c.bloqueia);
    }

    // Locked elsewhere: no backup, nothing logged, the other machine's lock stays.
    ASSERT_TRUE(engine.Conectar(QStringLiteral("SYSDBA"), QString(), QStringLiteral("TESTE.GDB")));
    escreverTrava(QStringLiteral("0BADF00D"), agora);
    EXPECT_FALSE(engine.Backup(pasta));
    EXPECT_TRUE(linhas(TBackupPlugIn::arquivoLog()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(engine.lockFile()));
    // The copy name comes from agora's weekday, since the clock is no longer on the Saturday.
    EXPECT_FALSE(QFileInfo::exists(pasta + TBackupPlugIn::arquivoDoDia(agora.date())));
}

TEST_F(BackupPlugInTest, AFailingBackupServiceMarksTheCopyCorruptAndLogsWhy)
{
    ASSERT_TRUE(engine.Conectar(QStringLiteral("SYSDBA"), QString(), QStringLiteral("TESTE.GDB")));
    // The service cannot write its temporary backup: "Temp" is a file.
    QFile temp(ambiente.arquivo(QStringLiteral("Temp")));
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    temp.close();

    // A service failure sets corrompido to 1, unlike a copy that cannot be kept, which leaves it
    // empty; the lock is still removed.
    EXPECT_FALSE(engine.Backup(pasta));
    EXPECT_FALSE(engine.done());
    EXPECT_EQ(conf(QStringLiteral("corrompido")), QStringLiteral("1"));
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("backup-sáb.gbk")));
    EXPECT_FALSE(QFileInfo::exists(engine.lockFile()));
    const QStringList log = linhas(TBackupPlugIn::arquivoLog());
    // Exactly two lines, the header and the service's error naming the temporary file; no
    // restore-check line follows.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("12/12/2026 Backup em: ")));
    EXPECT_TRUE(log.last().contains(TBackupPlugIn::backupTemporario())) << log.last().toStdString();
    EXPECT_TRUE(travaLivre());
}

TEST_F(BackupPlugInTest, WithoutASessionNothingIsBackedUp)
{
    // Backup refuses before any Conectar and creates no lock. A failed Conectar to a missing file
    // likewise leaves nothing to back up.
    EXPECT_FALSE(engine.Backup(pasta));
    EXPECT_FALSE(QFileInfo::exists(engine.lockFile()));
    EXPECT_FALSE(engine.Conectar(QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUMIU.GDB")));
    EXPECT_FALSE(engine.Backup(pasta));
    EXPECT_TRUE(travaLivre());
}

TEST_F(BackupPlugInTest, FailedRestoresAndValidationsAnswerEmptyAndFreeTheLock)
{
    ASSERT_TRUE(engine.Conectar(QStringLiteral("SYSDBA"), QString(), QStringLiteral("TESTE.GDB")));
    // ValidateDatabase fails on an empty path and on a missing file, and each failure releases the
    // data section.
    EXPECT_FALSE(engine.ValidateDatabase(QString(), 0));
    EXPECT_TRUE(travaLivre());
    EXPECT_FALSE(engine.ValidateDatabase(ambiente.arquivo(QStringLiteral("nada.gdb")), 0));
    EXPECT_TRUE(travaLivre());

    const QString falso = ambiente.arquivo(QStringLiteral("falso.gbk"));
    QFile f(falso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto nao e um backup");
    f.close();
    // restaurado starts as antes, so the test sees a failed restore actively clear it.
    QString restaurado = QStringLiteral("antes");
    engine.Restore(falso, restaurado, false);
    EXPECT_TRUE(restaurado.isEmpty());
    EXPECT_TRUE(travaLivre());
}

TEST_F(BackupPlugInTest, ARestorePointsTheConfiguredFileAtTheNewDatabase)
{
    ASSERT_TRUE(engine.Conectar(QStringLiteral("SYSDBA"), QString(), QStringLiteral("TESTE.GDB")));
    ASSERT_TRUE(engine.Backup(pasta));
    const QString antigo = QStringLiteral("/srv/dados/EMPRESA.GDB");
    // The old server path goes into both Zelvarino.ini and arquivos.ini; after the restore,
    // arquivos.ini must name the new database.
    IniFile(ambiente.arquivo(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("servidor"), QStringLiteral("arquivo"), antigo);
    QFile ini(ambiente.arquivo(QStringLiteral("arquivos.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[servidor]\r\narquivo=" + antigo + "\r\n").toUtf8());
    ini.close();

    QString restaurado;
    engine.Restore(pasta + QStringLiteral("backup-sáb.gbk"), restaurado, false);
    ASSERT_FALSE(restaurado.isEmpty());
    EXPECT_EQ(IniFile(ambiente.arquivo(QStringLiteral("arquivos.ini")))
                  .readString(QStringLiteral("servidor"), QStringLiteral("arquivo"), QString()),
              restaurado);
}
