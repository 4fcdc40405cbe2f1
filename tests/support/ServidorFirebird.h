#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A Firebird 3 server of Debian's firebird3.0-server on a free port of 127.0.0.1,
// with its configuration, lock files and security database (SYSDBA with the login
// window's password) in a folder of its own. Stopped when the object ends.
class ServidorFirebird
{
public:
    ServidorFirebird();
    ~ServidorFirebird();
    ServidorFirebird(const ServidorFirebird &) = delete;
    ServidorFirebird &operator=(const ServidorFirebird &) = delete;

    // Ends the server as a crash would.
    void derrubar();
    // Ends the server as a crash would and starts it again on the same port, with
    // the same databases; false (see falha()) when it does not come back.
    bool reiniciar();

    // Empty when the server runs; otherwise why it does not.
    QString falha() const { return m_falha; }
    QString pasta() const { return m_pasta.path(); }
    quint16 porta() const { return m_porta; }
    // How the program names a database of this server.
    QString nome(const QString &arquivo) const
    {
        return QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(arquivo);
    }

private:
    bool iniciar();
    QProcessEnvironment ambiente() const;
    void escrever(const QString &nome, const QString &texto);
    bool isql(const QStringList &argumentos, const QString &comandos);

    QTemporaryDir m_pasta;
    quint16 m_porta = 0;
    QProcess m_servidor;
    QString m_falha;
    QString m_saida;
};
