#include "SQLScript.h"

#include "ConexaoDados.h"
#include "Dialogs.h"
#include "customDados.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>

TSQLScript::TSQLScript(QObject *owner) : QObject(owner)
{
}

void TSQLScript::setSQLProc(bool on)
{
    if (on != m_sqlProc)
        m_commitEach = false;
    m_sqlProc = on;
}

void TSQLScript::setSQL(const QStringList &linhas)
{
    if (linhas.join(QLatin1Char('\n')) != m_sql.join(QLatin1Char('\n')))
        m_sql = linhas;
}

QStringList TSQLScript::Statements() const
{
    // Lines are joined trimmed, one blank each; the quoted state carries over
    // from line to line. A last statement without ";" runs too.
    QStringList comandos;
    QString atual;
    bool entreAspas = false;
    for (const QString &linha : m_sql) {
        atual += QLatin1Char(' ');
        for (const QChar c : linha.trimmed()) {
            if (c == QLatin1Char('\''))
                entreAspas = !entreAspas;
            if (c == QLatin1Char(';') && !entreAspas) {
                comandos << atual.trimmed();
                atual.clear();
            } else {
                atual += c;
            }
        }
    }
    comandos << atual.trimmed();
    comandos.removeAll(QString());
    return comandos;
}

void TSQLScript::mostrar(const QString &sql) const
{
    if (!m_debug)
        return;
    if (qGuiApp)
        QGuiApplication::clipboard()->setText(sql);
    Dialogs::information(sql);
}

int TSQLScript::Execute()
{
    if (m_sql.isEmpty())
        return 0;
    if (!m_conexao)
        throw ErroDados(QStringLiteral("SQLConnection unassigned."));

    QMutexLocker trava(&secaoCriticaDados);
    QSqlDatabase db = m_conexao->database();
    // transaction() fails when the caller holds one open: the statements then run
    // in the caller's, which CommitEach commits and a failure under CommitEach
    // rolls back; otherwise it is the caller's to end.
    bool propria = db.transaction();
    const QStringList comandos =
        m_sqlProc ? QStringList{m_sql.join(QStringLiteral("\r\n"))} : Statements();
    int afetadas = 0;
    // Firebird checks some work only when it commits (a unique index over rows that
    // repeat a value): a refused commit is the statement's failure.
    const auto confirmar = [&db](const QString &sql) {
        if (db.commit())
            return;
        const QString erro = db.lastError().text();
        db.rollback();
        throw ErroDados(erro, sql);
    };
    QString ultimo;
    try {
        for (const QString &sql : comandos) {
            mostrar(sql);
            ultimo = sql;
            QSqlQuery query(db);
            if (!query.exec(sql))
                throw ErroDados(query.lastError().text(), sql);
            afetadas = query.numRowsAffected();
            query.finish();
            if (m_commitEach) {
                propria = false;
                confirmar(sql);
                propria = db.transaction();
            }
        }
        if (propria) {
            propria = false;
            confirmar(ultimo);
        }
    } catch (...) {
        if (propria || m_commitEach)
            db.rollback();
        throw;
    }
    return afetadas;
}
