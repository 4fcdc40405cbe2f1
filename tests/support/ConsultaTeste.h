#pragma once

// What tests read back from their database: the first value of a query, or its
// first column.

#include "customDados.h"

#include <QString>
#include <QStringList>

namespace ConsultaTeste {

// One value of the first row; empty without rows.
inline QString valor(const QString &sql)
{
    TcustomDados d;
    d.OpenSql(sql);
    return d.Eof() ? QString() : d.AsStringAt(0);
}

inline QStringList coluna(const QString &sql)
{
    TcustomDados d;
    d.OpenSql(sql);
    QStringList valores;
    for (; !d.Eof(); d.Next())
        valores << d.AsStringAt(0);
    return valores;
}

} // namespace ConsultaTeste
