#pragma once

#include <QSqlDatabase>
#include <QString>

// The session's database connection: one Firebird database reached through QtSql's
// QIBASE driver. A local path is opened by the embedded engine inside this process;
// "host:path" (or "host/port:path") asks a Firebird server. Every query object of the
// program runs on the shared one unless it is handed another.
class ConexaoDados
{
public:
    ConexaoDados();
    ~ConexaoDados();
    ConexaoDados(const ConexaoDados &) = delete;
    ConexaoDados &operator=(const ConexaoDados &) = delete;

    // The connection every query object uses by default. It lives until the process ends.
    static ConexaoDados &compartilhada();

    // Opens the database (closing a previous one first). False with the server's
    // own text in *erro when the file or server refuses.
    bool abrir(const QString &banco, QString *erro = nullptr,
               const QString &usuario = QStringLiteral("SYSDBA"),
               const QString &senha = QStringLiteral("masterkey"));
    void fechar();
    bool conectado() const;

    // The name given to abrir(), empty when nothing was opened yet.
    QString banco() const { return m_banco; }
    QString usuario() const { return m_usuario; }
    // The QtSql connection itself, for the data layer.
    QSqlDatabase database() const;
    // Counts the opens: queries made on an earlier open must be made again.
    quint64 geracao() const { return m_geracao; }

    // A connection the server dropped (restarted, network cut): closed, and to be
    // opened again by the next operation with the same name, user and password.
    void marcarPerdida();
    bool perdida() const { return m_perdida; }
    // Opens the lost connection again; false with the engine's text in *erro.
    bool reabrir(QString *erro = nullptr);

    // The program's end: the shared connection closed and its driver let go of,
    // then the client library shut down in order. No connection may be used after.
    static void encerrarTodas();

    // True when the name reaches a server ("host:path") rather than a local file.
    static bool nomeDeServidor(const QString &banco);

private:
    QString m_nomeConexao;
    QSqlDatabase m_db;
    QString m_banco;
    QString m_usuario;
    QString m_senha;
    bool m_perdida = false;
    quint64 m_geracao = 0;
};
