#pragma once

#include "TempDatabase.h"

#include <QString>
#include <QTemporaryDir>

// A program folder of its own whose database list holds the temporary company
// database "TESTE.GDB", with a row of our own in it.
class AmbienteBackup
{
public:
    AmbienteBackup();
    ~AmbienteBackup();

    QString programa() const { return m_programa.path(); }
    QString arquivo(const QString &nome) const { return m_programa.filePath(nome); }
    TempDatabase &banco() { return m_banco; }
    // The cost centre's name read from another database file, empty when missing.
    static QString centroDeCusto(const QString &banco);
    static inline const QString NomeCentro = QStringLiteral("Obra Ipê");

private:
    QTemporaryDir m_programa;
    TempDatabase m_banco;
};
