#include "MotivoMarcaRemessa.h"

#include "ComandoPreparado.h"

#include <QStringList>

namespace MotivoMarcaRemessa {

QString motivo(ConexaoDados *conexao, qint64 idCobranca, bool marcar)
{
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT FL_STATUS_RECB, COALESCE(FL_REMESSASTATUS_RECB, 0) AS REMESSA, "
                                        "COALESCE(NM_REMESSA_RECB, 0) AS NUMERO FROM RECEBIMENTO WHERE "
                                        "ID_RECEBIMENTO_RECB = ?"),
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    if (r.vazio())
        return QStringLiteral("a cobrança não existe mais");
    const qint64 status = r.inteiro(0, QStringLiteral("FL_STATUS_RECB"));
    const qint64 remessa = r.inteiro(0, QStringLiteral("REMESSA"));
    const qint64 numero = r.inteiro(0, QStringLiteral("NUMERO"));
    const QString enviada =
        QStringLiteral("enviada ao banco pela remessa %1, sem confirmação do banco até agora; se o arquivo dessa "
                       "remessa não chegou ao banco, desfaça a remessa %1 na geração de remessa")
            .arg(numero);
    if (marcar) {
        switch (status) {
        case 0:
            break;
        case 1:
            return QStringLiteral("cobrança liquidada");
        case 2:
            return QStringLiteral("cobrança cancelada");
        case 4:
            return QStringLiteral("cobrança substituída por um acordo");
        default:
            return QStringLiteral("a cobrança não está em aberto");
        }
        if (remessa == 2 && numero > 0)
            return enviada;
        if (numero > 0)
            return QStringLiteral("registrada no banco pela remessa %1").arg(numero);
        return QStringLiteral("a cobrança não está em condição de ser marcada");
    }
    if (remessa == 1 && numero > 0)
        return QStringLiteral("a baixa aguarda a próxima remessa: o banco tem o boleto");
    if (remessa == 2 && numero > 0)
        return status == 0 ? enviada
                           : QStringLiteral("baixa enviada ao banco pela remessa %1, sem confirmação do banco até "
                                            "agora; se o arquivo dessa remessa não chegou ao banco, desfaça a remessa "
                                            "%1 na geração de remessa")
                                 .arg(numero);
    if (remessa == 3)
        return QStringLiteral("registrada no banco pela remessa %1").arg(numero);
    return QStringLiteral("não estava marcada para remessa");
}

QString aviso(const QStringList &linhas, bool marcar)
{
    if (linhas.isEmpty())
        return {};
    return (marcar ? QStringLiteral("Cobranças não marcadas para remessa:\r\n")
                   : QStringLiteral("Cobranças não desmarcadas da remessa:\r\n"))
           + linhas.join(QStringLiteral("\r\n"));
}

} // namespace MotivoMarcaRemessa
