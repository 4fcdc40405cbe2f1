#include "MotivoMarcaRemessa.h"

#include "ComandoPreparado.h"
#include "LiquidacaoPeloCredito.h"
#include "SituacaoBanco.h"

#include <QStringList>

namespace MotivoMarcaRemessa {

QString motivo(ConexaoDados *conexao, qint64 idCobranca, bool marcar)
{
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT FL_STATUS_RECB, VL_TOTAL_RECB, COALESCE(FL_REMESSASTATUS_RECB, 0) AS REMESSA, "
                                        "COALESCE(NM_REMESSA_RECB, 0) AS NUMERO FROM RECEBIMENTO WHERE "
                                        "ID_RECEBIMENTO_RECB = ?"),
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    if (r.vazio())
        return QStringLiteral("a cobrança não existe mais");
    using SituacaoBanco::Estado;
    const qint64 status = r.inteiro(0, QStringLiteral("FL_STATUS_RECB"));
    const qint64 numero = r.inteiro(0, QStringLiteral("NUMERO"));
    const Estado estado = SituacaoBanco::estado(int(r.inteiro(0, QStringLiteral("REMESSA"))));
    const QString desfazer = QStringLiteral(", sem confirmação do banco até agora; se o arquivo dessa remessa não "
                                            "chegou ao banco, desfaça a remessa %1 na geração de remessa")
                                 .arg(numero);
    const QString enviada = QStringLiteral("enviada ao banco pela remessa %1").arg(numero) + desfazer;
    const QString baixaEnviada = QStringLiteral("baixa enviada ao banco pela remessa %1").arg(numero) + desfazer;
    const QString registrada = QStringLiteral("registrada no banco pela remessa %1").arg(numero);
    const QString baixaNaFila = QStringLiteral("a baixa aguarda a próxima remessa: o banco tem o boleto");
    const QString vencimentoNaFila =
        QStringLiteral("a alteração de vencimento aguarda a próxima remessa: o banco tem o boleto");
    const QString vencimentoEnviado =
        QStringLiteral("alteração de vencimento enviada ao banco pela remessa %1").arg(numero) + desfazer;
    const QString baixaSemResposta =
        QStringLiteral("a baixa aguarda a próxima remessa: a entrada foi enviada pela remessa %1 e o banco ainda não "
                       "a confirmou")
            .arg(numero);
    if (marcar) {
        switch (status) {
        case 0:
            if (r.dinheiro(0, QStringLiteral("VL_TOTAL_RECB")) <= Currency())
                return QStringLiteral("cobrança sem valor a cobrar: o banco não registra boleto sem valor");
            break;
        case 1:
            if (LiquidacaoPeloCredito::liquidada(conexao, idCobranca))
                return LiquidacaoPeloCredito::texto(conexao, idCobranca).toLower()
                       + QStringLiteral(": não há valor a cobrar no banco");
            return QStringLiteral("cobrança liquidada");
        case 2:
            return QStringLiteral("cobrança cancelada");
        case 4:
            return QStringLiteral("cobrança substituída por um acordo");
        default:
            return QStringLiteral("a cobrança não está em aberto");
        }
        switch (estado) {
        case Estado::EntradaEnviada:
            return enviada;
        case Estado::BaixaEnviada:
        case Estado::BaixaEnviadaSemResposta:
            return baixaEnviada;
        case Estado::BaixaNaFila:
            return baixaNaFila;
        case Estado::BaixaNaFilaSemResposta:
            return baixaSemResposta;
        case Estado::VencimentoNaFila:
        case Estado::VencimentoNaFilaSemResposta:
            return vencimentoNaFila;
        case Estado::VencimentoEnviado:
        case Estado::VencimentoEnviadoSemResposta:
            return vencimentoEnviado;
        case Estado::Registrada:
        case Estado::LiquidadaPeloBanco:
            return registrada;
        default:
            return QStringLiteral("a cobrança não está em condição de ser marcada");
        }
    }
    switch (estado) {
    case Estado::BaixaNaFila:
        return baixaNaFila;
    case Estado::BaixaNaFilaSemResposta:
        return baixaSemResposta;
    case Estado::EntradaEnviada:
        return enviada;
    case Estado::BaixaEnviada:
    case Estado::BaixaEnviadaSemResposta:
        return baixaEnviada;
    case Estado::VencimentoNaFila:
    case Estado::VencimentoNaFilaSemResposta:
        return vencimentoNaFila;
    case Estado::VencimentoEnviado:
    case Estado::VencimentoEnviadoSemResposta:
        return vencimentoEnviado;
    case Estado::Registrada:
        return registrada;
    default:
        return QStringLiteral("não estava marcada para remessa");
    }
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
