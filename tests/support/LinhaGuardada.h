#pragma once

// A stored row read back whole, to show that an editor's save changed only what
// the clerk changed and what the save stamps.

#include "customDados.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace LinhaGuardada {

// Every column of the first row of the query ("SELECT * FROM T WHERE ..."), null
// told apart from an empty text. Blobs are left out.
inline QMap<QString, QString> ler(const QString &sql)
{
    TcustomDados d;
    d.OpenSql(sql);
    QMap<QString, QString> linha;
    if (d.Eof())
        return linha;
    for (int i = 0; i < d.FieldCount(); ++i) {
        const QString nome = d.FieldName(i);
        QString tipo;
        if (d.FieldTypeName(i, tipo) && tipo == QLatin1String("etBlob"))
            continue;
        const ValorSql v = d.AsValorSql(nome);
        linha.insert(nome.toUpper(), v.tipo() == ValorSql::Tipo::Nulo ? QStringLiteral("<nulo>") : d.AsString(nome));
    }
    return linha;
}

// "COLUMN: before -> after" for every column that differs, but those named.
inline QStringList diferencas(const QMap<QString, QString> &antes, const QMap<QString, QString> &depois,
                              const QStringList &alem = {})
{
    QSet<QString> ignorar;
    for (const QString &c : alem)
        ignorar.insert(c.toUpper());
    QStringList difere;
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        if (!ignorar.contains(it.key()) && depois.value(it.key()) != it.value())
            difere << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ")
                          + depois.value(it.key(), QStringLiteral("<sem linha>"));
    return difere;
}

} // namespace LinhaGuardada
