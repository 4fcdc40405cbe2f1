/*
 * Tests how the database engine's error texts are sorted into FalhaServidor kinds, and what the
 * raised ErroDados carries: the kind, the statement and a message. The common kinds get a fixed
 * Portuguese message, and any other kind keeps the engine's own text. The second test opens a real
 * temporary database as a user without a grant on the table. It checks that a refused SELECT is
 * reported as SemPermissao without marking the connection lost. It then reads the debug log, which
 * is written under a temporary XDG_DATA_HOME.
 */
#include "ErroServidor.h"

#include "ConexaoDados.h"
#include "TempDatabase.h"
#include "Win1252.h"
#include "customDados.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The engine's texts as its client library gives them, and what the clerk is told.
TEST(ErroServidor, TheEnginesCommonFailuresAreToldApart)
{
    // Engine texts are multi-line, and the kind can depend on any of their lines, as with
    // "deadlock" at the start or at the end.
    const struct
    {
        const char *texto;
        FalhaServidor falha;
    } casos[] = {
        {"deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 75",
         FalhaServidor::Conflito},
        {"lock conflict on no wait transaction\ndeadlock", FalhaServidor::Conflito},
        {"Error writing data to the connection.\nsend_packet/send", FalhaServidor::ConexaoPerdida},
        {"Error reading data from the connection.", FalhaServidor::ConexaoPerdida},
        {"Unable to complete network request to host \"127.0.0.1\".\nFailed to establish a connection.",
         FalhaServidor::ConexaoPerdida},
        {"connection shutdown", FalhaServidor::ConexaoPerdida},
        {"I/O error during \"write\" operation for file \"/srv/12345678000199.GDB\"\n"
         "Error while trying to write to file\nNo space left on device",
         FalhaServidor::DiscoCheio},
        {"no permission for SELECT access to TABLE ACESSOS", FalhaServidor::SemPermissao},
        {"Dynamic SQL Error\nSQL error code = -204\nTable unknown\nNAO_EXISTE", FalhaServidor::Outra},
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_T\" on table \"T\"", FalhaServidor::Outra},
    };
    for (const auto &caso : casos) {
        const QString texto = QString::fromUtf8(caso.texto);
        EXPECT_EQ(ErrosServidor::classificar(texto), caso.falha) << caso.texto;
        try {
            // lancar is expected to throw; all further checks on the error run inside the catch.
            ErrosServidor::lancar(nullptr, texto, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        } catch (const ErroDados &e) {
            EXPECT_EQ(ErrosServidor::falhaDe(e), caso.falha) << caso.texto;
            // conflito is true only for the Conflito kind.
            EXPECT_EQ(ErrosServidor::conflito(e), caso.falha == FalhaServidor::Conflito) << caso.texto;
            // The statement passed to lancar travels with the error.
            EXPECT_EQ(e.sql(), QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
            // Ours for the common kinds, the engine's own for the rest.
            EXPECT_EQ(e.message(), caso.falha == FalhaServidor::Outra ? texto : ErrosServidor::mensagem(caso.falha));
        }
    }
    EXPECT_EQ(ErrosServidor::mensagem(FalhaServidor::Conflito),
              QStringLiteral("Os dados estão sendo alterados por outro usuário. Tente novamente."));
    EXPECT_EQ(ErrosServidor::mensagem(FalhaServidor::DiscoCheio),
              QStringLiteral("Não há espaço livre no disco do banco de dados. Libere espaço e tente novamente."));
    EXPECT_EQ(ErrosServidor::mensagem(FalhaServidor::SemPermissao),
              QStringLiteral("O usuário do banco de dados não tem permissão para esta operação. "
                             "Procure o administrador do sistema."));
    // Outra has no message of its own, which is why the engine's text is shown for it.
    EXPECT_EQ(ErrosServidor::mensagem(FalhaServidor::Outra), QString());
}

// A statement the engine refuses for want of a grant: the clerk reads ours, the
// debug log keeps the engine's text beside the statement.
TEST(ErroServidor, ARefusedGrantIsOursForTheClerkAndTheEnginesInTheLog)
{
    TempDatabase banco(TempDatabase::Esquema::Vazio);
    ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
    banco.exec(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    QTemporaryDir pasta;
    // XDG_DATA_HOME is pointed at a temporary folder so that pastaDebug resolves there; the old
    // value is put back at the end of the test.
    const QByteArray antigo = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", pasta.path().toLocal8Bit());
    // The log starts empty, so the reads below see only this test's lines.
    QDir().mkpath(TcustomDados::pastaDebug());
    QFile log(TcustomDados::pastaDebug() + QStringLiteral("debug.txt"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();

    QString erro;
    // Opens the shared connection as MARIA, who has no grant on table T.
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(banco.path(), &erro, QStringLiteral("MARIA"), QStringLiteral("x")))
        << erro.toStdString();
    {
        TcustomDados d;
        try {
            d.OpenSql(QStringLiteral("SELECT ID FROM T"));
            ADD_FAILURE() << "no error";
        } catch (const ErroDados &e) {
            EXPECT_EQ(ErrosServidor::falhaDe(e), FalhaServidor::SemPermissao);
            EXPECT_EQ(e.message(), ErrosServidor::mensagem(FalhaServidor::SemPermissao));
        }
    }
    // Refused is not lost: the connection stays as it was.
    EXPECT_TRUE(ConexaoDados::compartilhada().conectado());
    // perdida stays false: a refused grant is not treated as a lost connection.
    EXPECT_FALSE(ConexaoDados::compartilhada().perdida());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is written in Windows-1252, so it is decoded the same way.
    const QString texto = Win1252::toUnicode(log.readAll());
    log.close();
    // The failed statement is logged with CRLF line ends and a timing line of 0 ms.
    EXPECT_TRUE(texto.contains(QStringLiteral("SELECT ID FROM T\r\nExecutado em: 0 ms (Bug!!)\r\n")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("no permission for SELECT access to TABLE T"))) << texto.toStdString();
    // Closes the connection opened as MARIA before the environment is restored.
    ConexaoDados::compartilhada().fechar();
    qputenv("XDG_DATA_HOME", antigo);
}

} // namespace
