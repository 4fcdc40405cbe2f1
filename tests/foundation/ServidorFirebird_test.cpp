#include "ConexaoDados.h"
#include "IniFile.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"
#include "customDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace {

const QString Raiz = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString Servidor = QStringLiteral("/usr/sbin/firebird");
const QString Isql = QStringLiteral("/usr/bin/isql-fb");

// A Firebird 3 server of Debian's firebird3.0-server on a free port of 127.0.0.1,
// with its configuration, lock files and security database (SYSDBA with the login
// window's password) in a folder of its own. Stopped when the object ends.
class ServidorFirebird
{
public:
    ServidorFirebird()
    {
        if (!QFileInfo(Servidor).isExecutable() || !QFileInfo(Isql).isExecutable()) {
            m_falha = QStringLiteral("firebird3.0-server is not installed");
            return;
        }
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        m_porta = livre.serverPort();
        livre.close();

        const QString r = m_pasta.path();
        for (const char *item : {"UDF", "firebird.msg", "intl", "lib", "plugins", "plugins.conf"})
            QFile::link(Raiz + QLatin1Char('/') + QLatin1String(item), r + QLatin1Char('/') + QLatin1String(item));
        escrever(QStringLiteral("firebird.conf"),
                 QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                                "SecurityDatabase = %2/security3.fdb\nServerMode = Super\n")
                     .arg(m_porta)
                     .arg(r));
        escrever(QStringLiteral("databases.conf"), QStringLiteral("security.db = %1/security3.fdb\n").arg(r));

        if (!isql({}, QStringLiteral("create database '%1/security3.fdb' user 'SYSDBA';\n").arg(r))
            || !isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), r + QStringLiteral("/security3.fdb")},
                     QStringLiteral("create user SYSDBA password '%1';\ncommit;\n").arg(TUsuario::SenhaPadrao))) {
            m_falha = QStringLiteral("could not make the security database: ") + m_saida;
            return;
        }
        m_servidor.setProcessEnvironment(ambiente());
        m_servidor.setProcessChannelMode(QProcess::MergedChannels);
        // Should the test itself be killed (a ctest timeout), the server goes with it.
        m_servidor.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_servidor.start(Servidor, {});
        if (!m_servidor.waitForStarted(10000)) {
            m_falha = QStringLiteral("the server did not start");
            return;
        }
        for (int i = 0; i < 100; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_porta);
            if (s.waitForConnected(100))
                return;
            QThread::msleep(100);
        }
        m_falha = QStringLiteral("the server does not answer: ") + QString::fromLocal8Bit(m_servidor.readAll());
    }

    ~ServidorFirebird()
    {
        if (m_servidor.state() != QProcess::NotRunning) {
            m_servidor.terminate();
            if (!m_servidor.waitForFinished(10000)) {
                m_servidor.kill();
                m_servidor.waitForFinished(5000);
            }
        }
    }

    // Ends the server as a crash would.
    void derrubar()
    {
        m_servidor.kill();
        m_servidor.waitForFinished(5000);
    }

    QString falha() const { return m_falha; }
    QString pasta() const { return m_pasta.path(); }
    // How the program names a database of this server.
    QString nome(const QString &arquivo) const
    {
        return QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(arquivo);
    }

private:
    QProcessEnvironment ambiente() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), m_pasta.path());
        env.insert(QStringLiteral("FIREBIRD_LOCK"), m_pasta.path() + QStringLiteral("/lock"));
        env.insert(QStringLiteral("FIREBIRD_TMP"), m_pasta.path());
        return env;
    }
    void escrever(const QString &nome, const QString &texto)
    {
        QFile f(m_pasta.filePath(nome));
        if (f.open(QIODevice::WriteOnly))
            f.write(texto.toUtf8());
    }
    bool isql(const QStringList &argumentos, const QString &comandos)
    {
        QProcess p;
        p.setProcessEnvironment(ambiente());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(Isql, QStringList{QStringLiteral("-q")} + argumentos);
        p.write((comandos + QStringLiteral("exit;\n")).toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(30000);
        m_saida = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && !m_saida.contains(QLatin1String("failed"));
    }

    QTemporaryDir m_pasta;
    quint16 m_porta = 0;
    QProcess m_servidor;
    QString m_falha;
    QString m_saida;
};

// A copy of the empty company database on a server of its own.
class ServidorFirebirdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modelo.ok()) << modelo.erro().toStdString();
        ConexaoDados::compartilhada().fechar();
        if (!servidor.falha().isEmpty())
            GTEST_SKIP() << servidor.falha().toStdString();
        ASSERT_TRUE(QFile::copy(modelo.path(), arquivo));
    }

    TempDatabase modelo;
    ServidorFirebird servidor;
    const QString arquivo = servidor.pasta() + QStringLiteral("/12345678000199.GDB");
};

} // namespace

// A company's database kept on a Firebird server: the setting [Conexao] database
// names it with its host, and the login reaches it there.
TEST_F(ServidorFirebirdTest, LoginThroughTheServer)
{
    ScriptedDialogs::current().reset();
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    IniFile ini(programa.filePath(QStringLiteral("Zelvarino.ini")));
    ini.writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), servidor.pasta());
    ini.writeString(QStringLiteral("Conexao"), QStringLiteral("database"), servidor.nome(arquivo));

    {
        TUsuario usuario;
        ASSERT_EQ(usuario.basesDeDados(), QStringList{QStringLiteral("12345678000199.GDB=") + arquivo});
        EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), QStringLiteral("errada"),
                                       QStringLiteral("12345678000199.GDB")),
                  QStringLiteral("Login ou senha incorreta."));
        EXPECT_FALSE(usuario.conectado());

        EXPECT_EQ(usuario.efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao,
                                       QStringLiteral("12345678000199.GDB")),
                  QString());
        EXPECT_TRUE(usuario.conectado());
        EXPECT_EQ(usuario.textoBanco(), servidor.nome(arquivo));
        EXPECT_EQ(usuario.arquivoBanco(), QStringLiteral("12345678000199.GDB"));
        EXPECT_EQ(usuario.versao(), 121);
        usuario.gravarIni(QStringLiteral("conexao"), QStringLiteral("teste"), true, QStringLiteral("servidor"));
        EXPECT_EQ(usuario.lerIni(QStringLiteral("conexao"), QStringLiteral("teste")), QStringLiteral("servidor"));
        usuario.desconectar();
    }
    Paths::setProgramDir(QString());
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

// A server lost under an open connection: this client reports it as an error writing
// or reading the connection, never as "Unable to complete network request to host",
// so the connection stays as it was and every statement raises; none is skipped as
// if it had run.
TEST_F(ServidorFirebirdTest, StatementsOnALostServerRaise)
{
    QString erro;
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(servidor.nome(arquivo), &erro, QStringLiteral("SYSDBA"),
                                                    TUsuario::SenhaPadrao))
        << erro.toStdString();
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM SACADO"));
    EXPECT_EQ(d.AsInteger(QStringLiteral("N")), 0);

    servidor.derrubar();
    const QString atualizar = QStringLiteral("UPDATE SACADO SET ST_NOME_SAC = 'x'");
    const QString contar = QStringLiteral("SELECT COUNT(*) AS N FROM SACADO");
    for (int vez = 0; vez < 2; ++vez) {
        QString sqlErro;
        EXPECT_THROW(d.ExecSql(atualizar, 2, &sqlErro), ErroDados) << vez;
        EXPECT_EQ(sqlErro, atualizar);
        EXPECT_THROW(d.OpenSql(contar, 2, &sqlErro), ErroDados) << vez;
        EXPECT_EQ(sqlErro, contar);
    }
    ConexaoDados::compartilhada().fechar();
}
