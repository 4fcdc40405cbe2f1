#pragma once

#include "customDados.h"

#include <QStringList>

class QAbstractItemModel;

// The base of every domain class: statement runners with the busy cursor, the
// short forms most domain code uses, and the filler of list views.
class TKxBDados : public TcustomDados
{
public:
    using TcustomDados::TcustomDados;

    // A SELECT or a statement with the busy cursor; a failing statement is handed
    // back in *sqlErro and thrown, as ExecSql and OpenSql do. exe leaves the
    // current result and its rows as they were.
    void Open(const QString &sql, QString *sqlErro = nullptr);
    // exe answers the rows the statement changed (-1 when nothing ran).
    int exe(const QString &sql, qint16 nivel = 2, QString *sqlErro = nullptr);

    void ExecSimple(const QString &sql) { exe(sql, 2); }
    // No busy cursor: the short SELECT of code that walks the result.
    void OpenSimple(const QString &sql) { OpenSql(sql, 2); }
    void InsertArray(const QString &tabela, const QStringList &colunas, const QStringList &valores,
                     OrigemValores origem = OrigemValores::Externos)
    {
        InsertValues(tabela, colunas, valores, origem);
    }

    // Appends one row per row of the current result: column 0 is the caption, the
    // others the sub-items. Booleans read "Sim"/"Não", floats are shown with up to
    // eight significant digits.
    void FillListView(QAbstractItemModel *lista);
};
