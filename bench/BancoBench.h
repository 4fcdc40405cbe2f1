#pragma once

// What the benchmarks need of the engine itself, past the data layer: a file
// without forced writes and the optimizer's plan of a statement; and their
// command-line counts.

#include <QString>
#include <QStringList>

namespace BancoBench {

// Windows are drawn offscreen unless the caller chose a platform: benchmarks run
// on machines without a display. Call before the application is made.
void semTelaSalvoEscolha();

// Commits are the same on both sides of a comparison; without forced writes the
// figures show the code under test rather than the disk.
bool semEscritaForcada(const QString &caminho);

// The PLAN the engine chooses for the statement, through an attachment of its own;
// the engine's message when it cannot prepare it.
QString plano(const QString &caminho, const QString &sql);

// The positive whole number of the command line at that index, else padrao.
inline int argumento(const QStringList &args, int indice, int padrao)
{
    bool ok = false;
    const int n = args.value(indice).toInt(&ok);
    return ok && n > 0 ? n : padrao;
}

// The process's peak resident memory in kB (VmHWM); 0 when unknown.
long picoDeMemoriaKb();

// The floor of the benchmarks that write: that many one-row INSERTs into a table of
// their own (BENCH_INSERT), each committed on its own, through bare QtSql on the
// shared connection. Answers the nanoseconds they took.
qint64 insercoesComprometidasNs(int quantas);

} // namespace BancoBench
