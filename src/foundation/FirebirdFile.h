#pragma once

#include <QString>

#include <cstdint>

// Creating a database file is the one thing the SQL driver cannot do, so it goes
// straight through the Firebird client library. A local path opens the embedded
// engine in-process; "host:path" asks a server.
namespace FirebirdFile {

inline constexpr const char *DefaultUser = "SYSDBA";
inline constexpr const char *DefaultPassword = "masterkey";

// Creates an empty database with DEFAULT CHARACTER SET WIN1252 (page size 8192).
// Returns false and fills *error with the server's text when it fails (the file
// exists, the folder is missing, no server answers).
bool create(const QString &databaseName, QString *error = nullptr,
            const QString &user = QString::fromLatin1(DefaultUser),
            const QString &password = QString::fromLatin1(DefaultPassword));

// The client library's text for a status vector, one message a line; empty when
// it holds none.
QString statusText(const std::intptr_t *status);

} // namespace FirebirdFile
