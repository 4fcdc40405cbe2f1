// The "Remessa" menu's marks: the marked charges of the list are marked for the
// next remittance, or taken out of it.

#include "Principal.h"

#include "CobrancaClass.h"
#include "Dialogs.h"
#include "MarcacaoCobrancas.h"
#include "MotivoMarcaRemessa.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"

#include <QMap>

namespace {

// Sets the remittance status of every marked row; the domain decides on the stored
// row whether the charge qualifies (the list may be stale). An audit line per
// charge changed.
void marcarRemessa(TFormPrincipal &principal, TUsuario *usuario, const QString &status, const QString &auditoria)
{
    if (principal.contarCobrancasMarcadas() == 0) {
        Dialogs::information(QStringLiteral("Nenhuma cobrança marcada."));
        return;
    }
    TCobranca cobranca(usuario ? usuario->conexao() : nullptr);
    const bool marcar = status == QLatin1String("1");
    QMap<int, QString> deixadas; // by charge, as the clerk looks them up
    for (const _TDado &dado : MarcacaoCobrancas::marcadas(*principal.modeloCobrancas, principal.dadosCobrancas())) {
        TKxParams params = cobranca.marcarRemessaGp(usuario);
        params.SetParam(QStringLiteral("ID_BOLETO"), QString::number(dado.idRecebimento));
        params.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), status);
        QStringList resultado;
        QString erro;
        try {
            resultado = cobranca.marcarRemessa(params.CheckParams());
            erro = Principal::valorDaLista(QStringLiteral("msg_erro"), resultado);
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
        if (!erro.trimmed().isEmpty()) {
            Dialogs::warning(erro.trimmed());
            continue;
        }
        // passed over: settled or cancelled, or not in the state the mark needs;
        // the clerk hears which and why
        if (Principal::valorDaLista(QStringLiteral("id_retorno"), resultado) != QLatin1String("1")) {
            QString motivo;
            try {
                motivo = MotivoMarcaRemessa::motivo(cobranca.conexao(), dado.idRecebimento, marcar);
            } catch (const std::exception &e) {
                motivo = QString::fromUtf8(e.what());
            }
            deixadas.insert(dado.idRecebimento,
                            QStringLiteral("#%1 %2: %3").arg(dado.idRecebimento).arg(dado.sacadoNome, motivo));
            continue;
        }
        if (usuario)
            usuario->registrarAuditoria(auditoria + QString::number(dado.idRecebimento) + QStringLiteral(", cliente: ")
                                        + dado.sacadoNome);
    }
    principal.carregarCobrancas();
    const QString aviso = MotivoMarcaRemessa::aviso(deixadas.values(), marcar);
    if (!aviso.isEmpty())
        Dialogs::information(aviso);
}

} // namespace

void TFormPrincipal::Marcarcobranaspararemessa1Click()
{
    // open charges the bank does not hold: never sent, rejected, or written off by it
    marcarRemessa(*this, m_usuario.get(), QStringLiteral("1"), QStringLiteral("Cobrança marcada para remessa: "));
}

void TFormPrincipal::Desmarcarcobranaspararemessa1Click()
{
    // only charges still waiting for their entry; a registered one stays registered
    marcarRemessa(*this, m_usuario.get(), QStringLiteral("0"), QStringLiteral("Cobrança desmarcada da remessa: "));
}
