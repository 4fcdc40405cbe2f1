// The program's own executable on a company kept on a Firebird server, as a new
// user tries it: logs in, closes the main window, says no to the backup, and the
// process ends normally with status 0.

#include "ConexaoDados.h"
#include "IniFile.h"
#include "ServidorFirebird.h"
#include "TempDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The executable in a folder of its own: the program reads its settings beside it.
bool instalarPrograma(const QString &pasta)
{
    const QString executavel = QStringLiteral(PROGRAMA_REDARARORARA);
    const QString destino = pasta + QStringLiteral("/redararorara");
    const bool ligado = ::link(QFile::encodeName(executavel).constData(), QFile::encodeName(destino).constData()) == 0
                        || QFile::copy(executavel, destino);
    return ligado
           && QFile::copy(QFileInfo(executavel).absolutePath() + QStringLiteral("/skema.sbh"),
                          pasta + QStringLiteral("/skema.sbh"));
}

TEST(SaidaNoServidor, OProgramaTerminaBemDepoisDeEntrarNumaEmpresaDoServidor)
{
    TempDatabase modelo;
    ASSERT_TRUE(modelo.ok()) << modelo.erro().toStdString();
    modelo.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (1, 'Empresa')"));
    ConexaoDados::compartilhada().fechar();
    ServidorFirebird servidor;
    ASSERT_TRUE(servidor.falha().isEmpty()) << servidor.falha().toStdString();
    const QString arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
    ASSERT_TRUE(QFile::copy(modelo.path(), arquivo));

    QTemporaryDir programa;
    ASSERT_TRUE(instalarPrograma(programa.path()));
    IniFile ini(programa.filePath(QStringLiteral("Zelvarino.ini")));
    ini.writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), servidor.pasta());
    ini.writeString(QStringLiteral("Conexao"), QStringLiteral("database"), servidor.nome(arquivo));

    QProcess processo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PILOTO_PROGRAMA));
    env.insert(QStringLiteral("HOME"), programa.path());
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    processo.setProcessEnvironment(env);
    processo.setWorkingDirectory(programa.path());
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa.filePath(QStringLiteral("redararorara")), {});
    ASSERT_TRUE(processo.waitForStarted(-1));
    // the test's own timeout bounds the run
    ASSERT_TRUE(processo.waitForFinished(-1));
    const QString saida = QString::fromUtf8(processo.readAll());
    EXPECT_TRUE(saida.contains(QStringLiteral("MENSAGEM FECHAR?"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("MENSAGEM Deseja criar o BACKUP agora?"))) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QStringLiteral("LOGIN RECUSADO"))) << saida.toStdString();
    EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit) << saida.toStdString();
    EXPECT_EQ(processo.exitCode(), 0) << saida.toStdString();
}

} // namespace
