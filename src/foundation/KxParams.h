#pragma once

#include "Errors.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

class QObject;
class TKxBDados;
class TDadosSeguranca;

// A parameter set refuses a name it does not declare, a missing required value
// or a badly designed control with this error; message() is the user's text.
class EKxParams : public KxError
{
public:
    using KxError::KxError;
};

// One declared parameter of an operation. A single-valued one keeps its value at
// index 0; a multi-valued one (declared with a table prefix) one value per row at
// indexes 1 to n.
class TKxParamItem
{
public:
    QString tablePrefix;
    QString name;
    bool multiValued = false;
    bool required = false;
    int maxLength = 0;
    QString columnType;

    QString value(int index) const { return m_values.value(index); }
    // An empty value removes the stored one.
    void setValue(int index, const QString &value);
    int storedCount() const { return int(m_values.size()); }
    void clearValues() { m_values.clear(); }

    bool IsMissing(int index) const;
    // Rows 1 to storedCount() at which the item is not missing.
    int FilledCount() const;

private:
    QMap<int, QString> m_values;
};

// The parameter set of one domain operation, declared by items separated by ";":
// "TABLE.FIELD" or "FIELD", a trailing "*" for required, "(n)" for a maximum length.
class TKxCustomParams
{
};

class TKxParams : public TKxCustomParams
{
public:
    TKxParams(TKxBDados *owner, const QString &declaration, TDadosSeguranca *user);

    TKxBDados *owner() const { return m_owner; }
    void setOwner(TKxBDados *owner) { m_owner = owner; }
    TDadosSeguranca *user() const { return m_user; }

    QString GetParam(const QString &name) const { return GetParamAt(name, 0); }
    QString GetParamAt(const QString &name, int index) const;
    void SetParam(const QString &name, const QString &value) { SetParamAt(name, 0, value); }
    void SetParamAt(const QString &name, int index, const QString &value);
    void ClearValues();

    // Rows of the group of a table prefix.
    int MaxValueCount(const QString &tablePrefix) const;
    int Count() const { return int(m_items.size()); }
    QString ItemName(int position) const { return m_items.at(position).name; }
    const TKxParamItem &Item(int position) const { return m_items.at(position); }
    int IndexOfParam(const QString &name) const;
    // Table prefixes in order of first occurrence.
    QStringList TablePrefixes() const { return m_tablePrefixes; }

    static QString ColumnType(const QString &name);
    static bool ValidValue(const QString &value, const QString &columnType);

    // Takes the value of an edit, combo box or date edit and paints it light
    // yellow when it is required and empty, or invalid.
    void BindControlAt(const QString &name, int index, QObject *control);
    void BindControl(const QString &name, QObject *control) { BindControlAt(name, 0, control); }

    QString MissingFieldsText() const;
    // Raises the missing-fields message when there is one.
    TKxParams &CheckParams();

    // Result lists of an operation: failure "id_erro"/"msg_erro", success
    // "id_retorno"/"alerta".
    static QStringList ErrorResult(int number, const QString &text);
    static QStringList ReturnResult(int number, const QString &text = QString());

private:
    void storeBound(const TKxParamItem &item, int index, const QString &value);

    std::vector<TKxParamItem> m_items;
    QStringList m_tablePrefixes;
    TKxBDados *m_owner;
    TDadosSeguranca *m_user;
};
