#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary company database in a folder of its own, opened as the shared
// connection for as long as the object lives. Tests declare the tables they need
// with exec(). The connection is closed and the folder removed at the end.
class TempDatabase
{
public:
    TempDatabase();
    ~TempDatabase();
    TempDatabase(const TempDatabase &) = delete;
    TempDatabase &operator=(const TempDatabase &) = delete;

    bool ok() const { return m_erro.isEmpty(); }
    QString erro() const { return m_erro; }
    // The database file and its folder.
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

    // Runs one statement through the data layer; a failure fails the running test.
    void exec(const QString &sql);

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_erro;
};
