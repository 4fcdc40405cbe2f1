#pragma once

// The generator that numbers the charges (GEN_RECEBIMENTO_ID, their ids): read, and
// moved forward only. Other clerks draw from it at any moment, so a value read
// earlier is never written back.

#include <QtGlobal>

class ConexaoDados;

namespace ProximaCobranca {

// The id the next charge would get. Raises ErroDados.
qint64 numero(ConexaoDados *conexao = nullptr);

struct Avanco
{
    // The id the next charge will get now.
    qint64 proximo = 0;
    // Whether this call moved the generator.
    bool alterado = false;
};

// Moves the generator so that the next charge gets desejado, in one statement that
// compares it with the generator's value there and then: charges issued past it
// meanwhile leave it where they took it, and proximo then differs from desejado.
// Raises ErroDados, also on a closed connection.
Avanco avancar(qint64 desejado, ConexaoDados *conexao = nullptr);

} // namespace ProximaCobranca
