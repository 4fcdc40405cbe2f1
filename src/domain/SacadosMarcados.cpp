#include "SacadosMarcados.h"

#include "ComandoPreparado.h"
#include "OperacaoDominio.h"

namespace {

ValorSql chave(const QString &id)
{
    return ValorSql::inteiro(OperacaoDominio::chaveInteira(id).toLongLong());
}

} // namespace

SacadosMarcados::SacadosMarcados(ConexaoDados *conexao) : m_conexao(conexao) {}

bool SacadosMarcados::alterarGrupo(const QString &id, const QString &grupoMostrado, const QString &idGrupo)
{
    return ComandoPreparado(QStringLiteral("UPDATE SACADO SET ID_GRUPO_GRP = ? WHERE ID_SACADO_SAC = ? "
                                           "AND COALESCE((SELECT GRUPO_CLIENTE.ST_NOME_GRP FROM GRUPO_CLIENTE WHERE "
                                           "GRUPO_CLIENTE.ID_GRUPO_GRP = SACADO.ID_GRUPO_GRP), '') = ?"),
                            m_conexao)
               .executar({chave(idGrupo), chave(id), ValorSql::texto(grupoMostrado)})
           == 1;
}

bool SacadosMarcados::alterarDiaVencimento(const QString &id, const QString &diaMostrado, int dia)
{
    const QString lido = diaMostrado.trimmed();
    return ComandoPreparado(QStringLiteral("UPDATE SACADO SET ST_DIAVENCIMENTO_SAC = ? WHERE ID_SACADO_SAC = ? "
                                           "AND ST_DIAVENCIMENTO_SAC IS NOT DISTINCT FROM ?"),
                            m_conexao)
               .executar({ValorSql::inteiro(dia), chave(id),
                          lido.isEmpty() ? ValorSql::nulo() : ValorSql::inteiro(lido.toInt())})
           == 1;
}

QString SacadosMarcados::naoAlterados(int quantos)
{
    if (quantos <= 0)
        return QString();
    return QStringLiteral("%1 cliente(s) não foram alterados pois foram excluídos ou alterados por outro usuário "
                          "depois que a lista foi carregada.")
        .arg(quantos);
}
