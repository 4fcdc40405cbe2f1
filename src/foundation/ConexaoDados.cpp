#include "ConexaoDados.h"

#include "MotorFirebird.h"
#include "customDados.h"

#include <QAtomicInteger>
#include <QSqlError>

namespace {
QAtomicInteger<quint64> proximaConexao;
// Opens are counted across connections, so an open is never mistaken for another's.
QAtomicInteger<quint64> aberturas;
}

ConexaoDados::ConexaoDados()
    : m_nomeConexao(QStringLiteral("redararorara-%1").arg(proximaConexao.fetchAndAddRelaxed(1)))
{
}

ConexaoDados::~ConexaoDados()
{
    fechar();
    if (m_db.isValid()) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nomeConexao);
    }
}

ConexaoDados &ConexaoDados::compartilhada()
{
    // Never destroyed: query objects may outlive any static owner at exit.
    static ConexaoDados *conexao = new ConexaoDados;
    return *conexao;
}

void ConexaoDados::encerrarTodas()
{
    ConexaoDados &conexao = compartilhada();
    conexao.fechar();
    if (conexao.m_db.isValid()) {
        conexao.m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(conexao.m_nomeConexao);
    }
    MotorFirebird::encerrarCliente();
}

bool ConexaoDados::abrir(const QString &banco, QString *erro, const QString &usuario,
                         const QString &senha)
{
    fechar();
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nomeConexao);
    QSqlDatabase &db = m_db;
    db.setDatabaseName(banco);
    db.setUserName(usuario);
    db.setPassword(senha);
    // The database keeps WIN1252; attaching as UTF8 lets the server transliterate.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    m_banco = banco;
    m_usuario = usuario;
    m_senha = senha;
    m_geracao = aberturas.fetchAndAddRelaxed(1) + 1;
    if (db.open())
        return true;
    if (erro) {
        const QSqlError e = db.lastError();
        *erro = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    }
    return false;
}

void ConexaoDados::fechar()
{
    // The prepared statements and the data objects' results go before the
    // attachment they belong to: the engine keeps one with open work attached.
    MotorFirebird::esquecer(this);
    if (m_db.isOpen())
        TcustomDados::fecharConsultas(this);
    m_perdida = false;
    if (m_db.isOpen())
        m_db.close();
}

void ConexaoDados::marcarPerdida()
{
    fechar();
    m_perdida = true;
}

bool ConexaoDados::reabrir(QString *erro)
{
    // A driver of its own: the old one may still hold the dead transaction's handle.
    if (m_db.isValid()) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nomeConexao);
    }
    m_nomeConexao = QStringLiteral("redararorara-%1").arg(proximaConexao.fetchAndAddRelaxed(1));
    if (!abrir(m_banco, erro, m_usuario, m_senha)) {
        m_perdida = true;
        return false;
    }
    return true;
}

bool ConexaoDados::conectado() const
{
    return m_db.isOpen();
}

QSqlDatabase ConexaoDados::database() const
{
    return m_db;
}

bool ConexaoDados::nomeDeServidor(const QString &banco)
{
    // "C:\..." style names stay local; anything else before a ':' is a host.
    const int doisPontos = banco.indexOf(QLatin1Char(':'));
    if (doisPontos <= 0)
        return false;
    if (doisPontos == 1 && banco.at(0).isLetter())
        return false;
    return !banco.startsWith(QLatin1Char('/')) && !banco.startsWith(QLatin1Char('.'));
}
