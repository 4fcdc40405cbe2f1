#include "KxUteisArquivos.h"

#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace KxUteis;

namespace {
void escrever(const QString &caminho, const QByteArray &dados)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}
} // namespace

TEST(KxUteisArquivos, FindsCopiesAndDeletesFiles)
{
    QTemporaryDir dir;
    const QString raiz = dir.path();
    escrever(raiz + "/A.GDB", QByteArray(1024 * 1024 + 512 * 1024, 'x'));
    escrever(raiz + "/b.gdb", "1");
    escrever(raiz + "/sem_ponto", "1");
    escrever(raiz + "/sub/c.GDB", "1");
    escrever(raiz + "/sub/fundo/d.GDB", "1");

    QStringList lista;
    FindFiles(raiz, "*.GDB", lista, false, false);
    EXPECT_EQ(lista, QStringList({raiz + "/A.GDB", raiz + "/b.gdb"}));
    lista.clear();
    FindFiles(raiz + "/", "*.*", lista, true, true);
    EXPECT_EQ(lista.size(), 4); // one level down only
    EXPECT_TRUE(lista.contains(raiz + "/A.GDB=1,5"));
    EXPECT_TRUE(lista.contains(raiz + "/sub/c.GDB=0"));
    EXPECT_TRUE(lista.contains(raiz + "/sem_ponto=0"));

    lista.clear();
    ListSubfolders(raiz, lista, false);
    EXPECT_EQ(lista, QStringList({"sub"}));
    lista.clear();
    ListSubfolders(raiz, lista, true);
    EXPECT_EQ(lista, QStringList({raiz + "/sub"}));

    EXPECT_EQ(FileSizeOf(raiz + "/b.gdb"), 1);
    EXPECT_EQ(FileSizeOf(raiz + "/nada"), -1);
    EXPECT_TRUE(FileDate(raiz + "/b.gdb").isValid());
    EXPECT_EQ(FileDate(raiz + "/b.gdb").timeSpec(), Qt::UTC);
    EXPECT_FALSE(FileDate(raiz + "/nada").isValid());

    EXPECT_TRUE(CopyFileNoOverwrite(raiz + "/b.gdb", raiz + "/copia"));
    EXPECT_FALSE(CopyFileNoOverwrite(raiz + "/A.GDB", raiz + "/copia"));
    EXPECT_EQ(FileSizeOf(raiz + "/copia"), 1);
    EXPECT_FALSE(CopyFileNoOverwrite(raiz + "/nada", raiz + "/outra"));

    DeleteFilesInFolder(raiz + "/");
    EXPECT_TRUE(QDir(raiz).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(raiz + "/sub/c.GDB"));
}

TEST(KxUteisArquivos, ReadsOneSchemaSection)
{
    QTemporaryDir dir;
    escrever(dir.filePath("skema.sbh"),
             "[119]\r\nstatement one;\r\n^two\r\n[120]\r\nthree\r\n[121]\r\nlast without a header after\r\n");
    const QString nome = dir.filePath("skema.exe"); // the extension becomes .sbh
    EXPECT_EQ(ReadSchemaSection("119", nome, false), QStringLiteral("\r\nstatement one;\r\n^two"));
    EXPECT_EQ(ReadSchemaSection("120", nome, false), QStringLiteral("\r\nthree"));
    EXPECT_EQ(ReadSchemaSection("121", nome, false), QString());
    EXPECT_EQ(ReadSchemaSection("999", nome, false), QString());
    EXPECT_EQ(ReadSchemaSection("119", dir.filePath("nada.sbh"), false), QString());
    escrever(dir.filePath("longo.sbh"), "[1]\nALTER TABLE X ADD Y VARCHAR(10) DEFAULT 'um texto que nao quebra' NOT NULL\n[2]\n");
    const QString quebrado = ReadSchemaSection("1", dir.filePath("longo.sbh"), true);
    EXPECT_TRUE(quebrado.contains("\n\r")) << quebrado.toStdString();
    EXPECT_TRUE(quebrado.contains("'um texto que nao quebra'"));
    EXPECT_TRUE(quebrado.endsWith("\r\n"));
}

TEST(KxUteisArquivos, SpecialFoldersAndTheSystem)
{
    EXPECT_FALSE(SpecialFolder("allusersprofile").isEmpty());
    EXPECT_FALSE(SpecialFolder("MYDOCUMENTS").isEmpty());
    try {
        SpecialFolder("WINDOWS");
        ADD_FAILURE() << "no error";
    } catch (const KxError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não definido constante para o folder WINDOWS"));
    }
    EXPECT_EQ(WindowsPlatform(), 2);
    const QString serie = VolumeSerial("C");
    EXPECT_TRUE(serie.isEmpty() || QRegularExpression("^[0-9A-F]{8}$").match(serie).hasMatch());
    const quint32 antes = TickCount();
    Delay(0.05);
    EXPECT_GE(TickCount() - antes, 45u);
}

TEST(KxUteisArquivos, DatabaseServersAnswerHonestly)
{
    // Local files open in the embedded engine: no server needed.
    EXPECT_TRUE(IsEmbeddedServer());
    EXPECT_TRUE(DatabaseServerReachable("/tmp/x.gdb"));
    EXPECT_TRUE(ClientLibraryIsV2());
    const int ouvindo = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ASSERT_EQ(::bind(ouvindo, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco), 0);
    ASSERT_EQ(::listen(ouvindo, 4), 0);
    ASSERT_EQ(::getsockname(ouvindo, reinterpret_cast<sockaddr *>(&endereco), &tamanho), 0);
    const QString porta = QString::number(ntohs(endereco.sin_port));
    EXPECT_TRUE(DatabaseServerReachable("127.0.0.1:/db/x.gdb", porta));
    EXPECT_TRUE(DatabaseServerReachable("127.0.0.1/" + porta + ":/db/x.gdb"));
    ::close(ouvindo);
    EXPECT_FALSE(DatabaseServerReachable("127.0.0.1:/db/x.gdb", porta));
    QTemporaryDir vazia;
    StartDatabaseServer(vazia.path(), "3050"); // no server program there: nothing happens
    FixServicesPath();
}

// Only a helper started here is ever ended.
TEST(KxUteisArquivos, ListsCountsAndEndsProcessesByExecutableName)
{
    QTemporaryDir dir;
    const QString programa = dir.filePath("programa");
    ASSERT_TRUE(QFile::copy("/bin/sleep", programa));
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(CountProcesses("PROGRAMA.EXE"), 0);
    QProcess ajudante;
    ajudante.start(programa, {"30"});
    ASSERT_TRUE(ajudante.waitForStarted());
    EXPECT_EQ(CountProcesses("PROGRAMA.EXE"), 1);
    EXPECT_EQ(CountProcesses(programa.toUpper()), 1);
    EXPECT_EQ(ListProcesses("programa"), QStringLiteral("programa; "));
    EXPECT_TRUE(KillProcess("PROGRAMA.EXE"));
    EXPECT_TRUE(ajudante.waitForFinished(120000));
    EXPECT_EQ(ajudante.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(CountProcesses("programa"), 0);
    EXPECT_FALSE(KillProcess("programa"));

    RunProgram(programa, "0.1", 1, true);
    EXPECT_EQ(CountProcesses("programa"), 0);
}

TEST(KxUteisArquivos, KillWindowProcessEndsItsOwnProcess)
{
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        KillWindowProcess(nullptr);
        _exit(0);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    EXPECT_TRUE(WIFSIGNALED(estado));
}
