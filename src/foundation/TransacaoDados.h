#pragma once

#include <QMutexLocker>
#include <QRecursiveMutex>

#include <functional>

class ConexaoDados;

// All or nothing: every statement run on the connection while the object lives
// belongs to one transaction, which commit() makes durable; leaving the scope
// without commit() (an exception, an early return) rolls all of it back. Statements
// otherwise commit one by one.
//
// The data layer's lock is held for the object's whole life, so no other thread
// slips a statement into the transaction. A transaction begun while another is open
// on the same connection joins the outer one: its commit() is the outer's to make,
// and its rollback is left to the outer as well.
class TransacaoDados
{
public:
    // DoDriver: the SQL driver's transaction, for the data objects' statements.
    // Preparada: one for prepared statements (ComandoPreparado) only, which then stay
    // prepared from one transaction to the next; a statement without rows of a data
    // object (ExecSql) runs in it too, a SELECT of one is refused. Joining an open
    // transaction, either kind takes the outer one's.
    // Fila: a Preparada one where clerks queue for a row: read committed with a
    // bounded wait, so that a statement that met another clerk's change can run again
    // in it and see that change (the account's next number, taken by each in turn).
    enum class Tipo { DoDriver, Preparada, Fila };

    // nullptr means the shared connection. On a closed connection nothing begins
    // (its statements are skipped anyway) and commit() does nothing.
    explicit TransacaoDados(ConexaoDados *conexao = nullptr, Tipo tipo = Tipo::DoDriver);
    ~TransacaoDados();
    TransacaoDados(const TransacaoDados &) = delete;
    TransacaoDados &operator=(const TransacaoDados &) = delete;

    // Raises ErroDados when the engine refuses the commit; the work is then undone.
    void commit();
    // Undoes the work now; the destructor then has nothing left to do.
    void rollback();

    // True while this object's own transaction is open (not a joined one).
    bool propria() const { return m_propria && !m_terminada; }

    // True while a transaction of the SQL driver is open on the connection.
    static bool abertaNoDriver(const ConexaoDados *conexao);
    // True while the open transaction is of the Fila kind (its own or joined).
    static bool emFila(const ConexaoDados *conexao);
    // True while any transaction of ours is open on the connection.
    static bool aberta(const ConexaoDados *conexao);

    // Runs trabalho, which opens its own transaction, again from its start while it
    // ends in a conflict that waiting resolves (another clerk changed the same row
    // meanwhile), a bounded number of times. Inside an open transaction it runs once:
    // the outer work is the one to start again.
    static void repetirEmConflito(ConexaoDados *conexao, const std::function<void()> &trabalho);

    // The commit of work whose answer may be lost with the connection: when the
    // commit fails that way, the connection is opened again and gravou() looks for
    // what the work wrote; found, the commit counts as made, not found, the
    // lost-connection error stands. When the server cannot be asked, raises
    // ResultadoIncerto: the work may have been made. Otherwise as commit().
    void commitVerificando(const std::function<bool()> &gravou);

private:
    ConexaoDados *m_conexao;
    QMutexLocker<QRecursiveMutex> m_trava;
    bool m_propria = false;
    bool m_preparada = false;
    bool m_terminada = false;
};
