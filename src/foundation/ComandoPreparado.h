#pragma once

#include "ValorSql.h"

#include <QList>
#include <QString>

class ConexaoDados;

// A statement that runs many times with different values: prepared once per open of
// the connection and run with its values bound to the "?" in the text, never
// spliced into it. It belongs to the transaction open on the connection
// (TransacaoDados); without one it commits by itself. On a closed connection
// nothing runs and nothing is reported, as with ExecSql.
//
// The statement is prepared once only inside a TransacaoDados of prepared statements
// (or outside any transaction); inside one of the driver's it is prepared on every
// run, as the driver ties a prepared statement to the transaction of its first run.
class ComandoPreparado
{
public:
    // nullptr means the shared connection.
    explicit ComandoPreparado(QString sql, ConexaoDados *conexao = nullptr);

    // A statement without rows (or INSERT ... RETURNING): the rows it changed.
    // A failing statement raises ErroDados with the server's text.
    int executar(const QList<ValorSql> &valores = {});
    // A SELECT, or a statement that returns one row: all its rows.
    ResultadoSql consultar(const QList<ValorSql> &valores = {});

    const QString &sql() const { return m_sql; }

private:
    int rodar(const QList<ValorSql> &valores, ResultadoSql *resultado);
    int rodarNoDriver(const QList<ValorSql> &valores, ResultadoSql *resultado);

    QString m_sql;
    ConexaoDados *m_conexao;
};
