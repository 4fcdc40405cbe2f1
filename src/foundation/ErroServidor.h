#pragma once

#include "customDados.h"

class ConexaoDados;

// The engine's common failures, told apart from the rest: these reach the clerk as
// a Portuguese text of ours, the engine's own text going to the debug log.
enum class FalhaServidor {
    Outra,
    Conflito,       // another user changed or holds the same row
    ConexaoPerdida, // server restarted, network cut
    DiscoCheio,
    SemPermissao,   // the database user lacks the right
    // The connection was lost at a commit and the server could not be asked since:
    // the work may or may not have been made.
    ResultadoIncerto,
};

// A failing statement of one of the kinds above. message() is our text;
// textoServidor() the engine's.
class ErroServidor : public ErroDados
{
public:
    ErroServidor(FalhaServidor falha, const QString &textoServidor, const QString &sql = QString());
    FalhaServidor falha() const { return m_falha; }
    QString textoServidor() const { return m_textoServidor; }

private:
    FalhaServidor m_falha;
    QString m_textoServidor;
};

namespace ErrosServidor {

// The kind of a text the engine or its client library gave.
FalhaServidor classificar(const QString &textoServidor);
// Outra for anything that is not an ErroServidor.
FalhaServidor falhaDe(const std::exception &erro);
// Another user changed or holds the same row (the engine's update conflict or
// deadlock): the statement may succeed when tried again.
bool conflito(const std::exception &erro);
// The clerk's text for a kind; empty for Outra.
QString mensagem(FalhaServidor falha);

// Raises what a failure of the engine on that connection is: of the common kinds an
// ErroServidor (a lost connection is marked so that the next operation reconnects);
// any other a plain ErroDados with the engine's text, as before.
[[noreturn]] void lancar(ConexaoDados *conexao, const QString &textoServidor, const QString &sql = QString());

// Before a statement or a transaction on a connection that was lost: opens it again,
// unless a transaction of ours begun on the lost one is still open (its statements
// must fail, not run one by one on the new connection). Raises the lost-connection
// error when it cannot. Nothing for a connection that is open or closed on purpose.
void retomar(ConexaoDados *conexao);

// True while a transaction of ours is open on the connection, or on the connection
// it had before it was lost (kept by TransacaoDados).
bool transacaoPendente(const ConexaoDados *conexao);

} // namespace ErrosServidor
