#pragma once

// Clerks in programs of their own: copies of the running test executable, each
// running one test of it (a clerk's part, skipped unless its environment is set),
// speaking to the test that started them in lines on their standard output.

#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

class QProcess;

namespace ProgramasDoTeste {

// A copy of this executable running only `teste` ("Suite.Name"), its two outputs
// merged.
std::unique_ptr<QProcess> iniciar(const QString &teste, const QProcessEnvironment &ambiente);

struct Resultado
{
    int codigo = -1; // exit code; -1 when the program did not end normally
    QString saida;
};

// `quantos` copies at once, each to its end (the test's own timeout bounds them).
QList<Resultado> rodar(const QString &teste, const QProcessEnvironment &ambiente, int quantos);

// One line to the test that started this program, at once.
void escrever(const QString &linha);

} // namespace ProgramasDoTeste
