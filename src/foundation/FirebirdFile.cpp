#include "FirebirdFile.h"

#include <QByteArray>
#include <QFile>
#include <ibase.h>
#include <type_traits>

namespace FirebirdFile {

QString statusText(const std::intptr_t *status)
{
    static_assert(std::is_same_v<ISC_STATUS, std::intptr_t>);
    QString text;
    char buffer[512];
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromLocal8Bit(buffer);
    }
    return text;
}

namespace {
QByteArray quoted(const QString &value)
{
    QByteArray v = value.toUtf8();
    v.replace('\'', "''");
    return '\'' + v + '\'';
}
} // namespace

bool create(const QString &databaseName, QString *error, const QString &user,
            const QString &password)
{
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray sql = "CREATE DATABASE " + quoted(databaseName) + " USER " + quoted(user)
                           + " PASSWORD " + quoted(password)
                           + " PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252";
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6,
                                   nullptr)) {
        if (error)
            *error = statusText(status);
        return false;
    }
    isc_detach_database(status, &db);
    return true;
}

} // namespace FirebirdFile
