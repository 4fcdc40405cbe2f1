#include "ServidorFirebird.h"

#include "ReDararoraraThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

const QString Raiz = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString Servidor = QStringLiteral("/usr/sbin/firebird");
const QString Isql = QStringLiteral("/usr/bin/isql-fb");

} // namespace

ServidorFirebird::ServidorFirebird()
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
    for (const char *item : {"UDF", "firebird.msg", "lib", "plugins", "plugins.conf"})
        QFile::link(Raiz + QLatin1Char('/') + QLatin1String(item), r + QLatin1Char('/') + QLatin1String(item));
    // The character sets are found only in a folder of their own, not through a link.
    QDir(r).mkdir(QStringLiteral("intl"));
    for (const char *item : {"fbintl.conf", "libfbintl.so"})
        QFile::copy(QFileInfo(Raiz + QStringLiteral("/intl/") + QLatin1String(item)).canonicalFilePath(),
                    r + QStringLiteral("/intl/") + QLatin1String(item));
    escrever(QStringLiteral("firebird.conf"),
             QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                            "SecurityDatabase = %2/security3.fdb\nServerMode = Super\n"
                            // plain on the wire, so that a relay of a test can read it
                            "WireCrypt = Disabled\n")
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
    iniciar();
}

ServidorFirebird::~ServidorFirebird()
{
    if (m_servidor.state() != QProcess::NotRunning) {
        m_servidor.terminate();
        if (!m_servidor.waitForFinished(10000)) {
            m_servidor.kill();
            m_servidor.waitForFinished(5000);
        }
    }
}

bool ServidorFirebird::iniciar()
{
    m_servidor.start(Servidor, {});
    if (!m_servidor.waitForStarted(10000)) {
        m_falha = QStringLiteral("the server did not start");
        return false;
    }
    // Ready when its port answers. Between tries the wait is on the server process
    // itself: a server that exits ends it at once, and a slow machine only takes
    // more tries of the generous bound.
    for (int i = 0; i < 600; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, m_porta);
        if (s.waitForConnected(100)) {
            m_falha.clear();
            return true;
        }
        if (m_servidor.waitForFinished(100))
            break;
    }
    m_falha = QStringLiteral("the server does not answer: ") + QString::fromLocal8Bit(m_servidor.readAll());
    return false;
}

void ServidorFirebird::derrubar()
{
    m_servidor.kill();
    m_servidor.waitForFinished(5000);
}

bool ServidorFirebird::reiniciar()
{
    derrubar();
    return iniciar();
}

QProcessEnvironment ServidorFirebird::ambiente() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_pasta.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), m_pasta.path() + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), m_pasta.path());
    return env;
}

void ServidorFirebird::escrever(const QString &nome, const QString &texto)
{
    QFile f(m_pasta.filePath(nome));
    if (f.open(QIODevice::WriteOnly))
        f.write(texto.toUtf8());
}

bool ServidorFirebird::isql(const QStringList &argumentos, const QString &comandos)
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
