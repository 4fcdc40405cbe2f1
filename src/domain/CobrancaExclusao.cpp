// Deleting a charge: only one the bank holds no slip of, open or settled by its
// customer's credit; the waiting lines it took wait again.

#include "CobrancaClass.h"

#include "ErroServidor.h"
#include "KxUteis.h"
#include "LinhasAguardando.h"
#include "LiquidacaoPeloCredito.h"
#include "OperacaoDominio.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"

namespace {

using OperacaoDominio::auditar;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

} // namespace

TKxParams TCobranca::excluirCobrancaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_BOLETO_COMP*;FL_DELETE_COMP;VL_VALOR_COMP*;ID_SACADO_SAC*"),
                     usuario);
}

QStringList TCobranca::excluirCobranca(const TKxParams &params)
{
    if (!permitido(params, 13))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));

    const QString idTexto = param(params, "ID_BOLETO_COMP");
    const QString id = SqlTexto::literal(idTexto);
    try {
        // The audit text is made first: a value that is no amount must not leave a
        // deleted charge answered as a failure.
        const QString auditoria = QStringLiteral("Cobrança excluida: #") + idTexto + QStringLiteral(" no valor de ")
                                  + KxUteis::CurrencyToText(KxUteis::ToCurrencyStrict(param(params, "VL_VALOR_COMP")))
                                  + QStringLiteral(" cliente:") + param(params, "ID_SACADO_SAC");
        // Lines the online service knows survive as pending lines. All or nothing: a
        // charge that stays keeps its lines.
        TransacaoDados transacao(conexao());
        // The stored row decides, not the caller's copy: the charge row is locked
        // first, and only while it is open and unknown to the bank, so a charge
        // settled, sent or reported paid by the bank meanwhile keeps its lines and its
        // settlement.
        try {
            if (exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB=FL_STATUS_RECB WHERE ID_RECEBIMENTO_RECB=")
                    + id + QStringLiteral(" AND (FL_STATUS_RECB IN (0, 3) OR ") + LiquidacaoPeloCredito::condicao()
                    + QStringLiteral(") AND ") + SituacaoBanco::condicaoExcluivel())
                != 1) {
                transacao.rollback();
                return TKxParams::ErrorResult(ErroExclusaoRecusada, ExclusaoRecusada);
            }
        } catch (const ErroDados &e) {
            if (!ErrosServidor::conflito(e))
                throw;
            transacao.rollback();
            return TKxParams::ErrorResult(ErroExclusaoRecusada, ExclusaoRecusada);
        }
        // a settlement's difference the charge took waits again for the next one
        exe(LinhasAguardando::sqlDevolver(idTexto.trimmed().toLongLong()));
        if (KxUteis::ToBool(param(params, "FL_DELETE_COMP")))
            exe(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=") + id
                + QStringLiteral(" AND ( (ST_SINCRO_COMP IS NULL) OR (ST_SINCRO_COMP ='') )"));
        exe(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_BOLETO_COMP=NULL WHERE ID_BOLETO_COMP=") + id);
        exe(QStringLiteral("DELETE FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=") + id);
        auditar(params, auditoria);
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao excluir boletos."));
    }
    return TKxParams::ReturnResult(-1);
}
