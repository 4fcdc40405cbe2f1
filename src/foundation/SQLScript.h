#pragma once

#include <QObject>
#include <QStringList>

class ConexaoDados;

// Runs a script of SQL statements separated by ";" (a ";" inside a quoted literal
// belongs to the literal) in a transaction of its own: with CommitEach every
// statement is committed as it succeeds, otherwise the whole script at the end.
// A failing statement, or a commit the database refuses, stops the script, rolls
// back what is not committed yet and is thrown (ErroDados).
class TSQLScript : public QObject
{
public:
    explicit TSQLScript(QObject *owner = nullptr);

    static QString About() { return QStringLiteral("Ver 0.8.0.7"); }

    bool CommitEach() const { return m_commitEach; }
    void setCommitEach(bool on) { m_commitEach = on; }
    // Shows each statement (message box and clipboard) before it runs.
    bool Debug() const { return m_debug; }
    void setDebug(bool on) { m_debug = on; }
    // The whole text is one statement (a procedure body, ";" included). Changing it
    // switches CommitEach off.
    bool SQLProc() const { return m_sqlProc; }
    void setSQLProc(bool on);
    ConexaoDados *SQLConnection() const { return m_conexao; }
    void setSQLConnection(ConexaoDados *conexao) { m_conexao = conexao; }
    QStringList SQL() const { return m_sql; }
    void setSQL(const QStringList &linhas);

    // The statements the script runs, in order (without SQLProc).
    QStringList Statements() const;
    // Runs the script; the rows affected by the last statement.
    int Execute();

private:
    void mostrar(const QString &sql) const;

    bool m_commitEach = false;
    bool m_debug = false;
    bool m_sqlProc = false;
    ConexaoDados *m_conexao = nullptr;
    QStringList m_sql;
};
