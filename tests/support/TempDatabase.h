#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary company database in a folder of its own, opened as the shared
// connection for as long as the object lives. The connection is closed and the
// folder removed at the end.
//
// Completo is the empty company database of the program (every table, generator,
// trigger and starting row); it is built once per test program and copied, so each
// test still gets its own file. Vazio is a bare file for tests that declare their
// own tables with exec(); it is made in a fraction of the time.
class TempDatabase
{
public:
    enum class Esquema { Completo, Vazio };

    explicit TempDatabase(Esquema esquema = Esquema::Completo);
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
