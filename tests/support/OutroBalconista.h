#pragma once

#include <QString>

#include <utility>

// Another clerk at work on the same company database, on a connection of their own.
// Once a table is watched, each row this program inserts into it is followed, before
// the program's insert statement returns, by a row the other clerk inserts and
// commits at once: whatever the program then takes for "the row just made" (the
// generator's current value, the table's highest id, the newest row of a name) is
// the other clerk's, unless it is the answer of the program's own insert. The
// database plays the other clerk (a trigger runs their insert through a second
// attachment), so the program's own paths run unchanged.
class OutroBalconista
{
public:
    // The database file, as the program opened it.
    explicit OutroBalconista(QString banco) : m_banco(std::move(banco)) {}

    // From now on every insert of this program into tabela is followed by insercao
    // (one whole INSERT statement), made and committed by the other clerk. A failure
    // fails the running test.
    void aCadaInsercao(const QString &tabela, const QString &insercao);

private:
    QString m_banco;
};
