#pragma once

#include "ValorSql.h"

#include <QString>

#include <cstdint>

class ConexaoDados;

// What the data layer does with the engine's own client interface on the attachment
// the SQL driver opened: the transactions of prepared statements and the
// statements prepared on each connection. The driver keeps a prepared statement on
// the transaction it first ran in, so statements prepared once and run in many
// transactions go through here instead. Callers use TransacaoDados and
// ComandoPreparado; everything here runs under the data layer's lock.
namespace MotorFirebird {

using Handle = unsigned int; // the client library's handles (FB_API_HANDLE)

// The attachment of the connection; 0 when it is not open.
Handle banco(const ConexaoDados *conexao);

// The transaction of prepared statements open on the connection; nullptr when none is.
Handle *transacaoAberta(const ConexaoDados *conexao);

// Starts one: concurrency and wait as the driver's own, or with fila read committed
// with a bounded wait (a statement that met another's change runs again and sees
// it). Raises ErroDados.
void iniciar(ConexaoDados *conexao, bool fila = false);
// True while the open transaction of prepared statements is one of the fila kind.
bool emFila(const ConexaoDados *conexao);
// Raises ErroDados when the engine refuses; the work is then undone.
void confirmar(ConexaoDados *conexao);
void desfazer(ConexaoDados *conexao);

// A statement without rows run once in the open transaction of prepared statements;
// the rows it changed. Raises ErroDados.
int executarNaTransacao(ConexaoDados *conexao, const QString &sql);

// Runs the statement with those values (one per "?"), preparing it the first time
// the connection sees it. It runs in the open transaction of prepared statements,
// or else in one of its own committed at once (read committed and read only for a
// SELECT, whose rows go into *resultado). The rows it changed. Raises ErroDados.
int executar(ConexaoDados *conexao, const QString &sql, const QList<ValorSql> &valores,
             ResultadoSql *resultado);

// The statements prepared on the connection and its open transaction are dropped:
// the attachment is about to close.
void esquecer(const ConexaoDados *conexao);

// Ends the client library's work (its threads, its connections to servers) while
// the program still stands: left to the library's own shutdown at exit, it fails on
// a process that spoke to a server. Every attachment must be closed before; the
// library serves no one after.
void encerrarCliente();

// The client library's text for a status vector.
QString mensagem(const std::intptr_t *status);

} // namespace MotorFirebird
