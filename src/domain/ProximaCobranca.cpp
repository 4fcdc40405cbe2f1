#include "ProximaCobranca.h"

#include "ComandoPreparado.h"
#include "customDados.h"

namespace ProximaCobranca {

qint64 numero(ConexaoDados *conexao)
{
    // Prepared: it also runs inside an issuing transaction, for a failure message.
    return ComandoPreparado(QStringLiteral("SELECT GEN_ID(GEN_RECEBIMENTO_ID, 0) AS ATUAL FROM RDB$DATABASE"), conexao)
               .consultar()
               .inteiro(0, QStringLiteral("ATUAL"))
           + 1;
}

Avanco avancar(qint64 desejado, ConexaoDados *conexao)
{
    // Never by a negative step: SET GENERATOR with a value read before would undo
    // the charges issued since, and their ids would be handed out again.
    TcustomDados dados(conexao);
    dados.OpenSql(QStringLiteral("EXECUTE BLOCK RETURNS (ATUAL BIGINT, PASSO BIGINT) AS "
                                 "BEGIN "
                                 "PASSO = MAXVALUE(0, %1 - GEN_ID(GEN_RECEBIMENTO_ID, 0)); "
                                 "ATUAL = GEN_ID(GEN_RECEBIMENTO_ID, PASSO); "
                                 "SUSPEND; "
                                 "END")
                      .arg(desejado - 1));
    // No row: the connection is closed and nothing ran.
    if (dados.Eof())
        throw ErroDados(QStringLiteral("Não foi possível alterar o próximo número."));
    Avanco avanco;
    avanco.proximo = dados.AsString(QStringLiteral("ATUAL")).toLongLong() + 1;
    avanco.alterado = dados.AsString(QStringLiteral("PASSO")).toLongLong() > 0;
    dados.CloseQuery();
    return avanco;
}

} // namespace ProximaCobranca
