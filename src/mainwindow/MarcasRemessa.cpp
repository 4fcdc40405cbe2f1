// The "Remessa" menu's marks: the marked charges of the list are marked for the
// next remittance, or taken out of it.

#include "Principal.h"

#include "CobrancaClass.h"
#include "Dialogs.h"
#include "MarcacaoCobrancas.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"

namespace {

// Sets the remittance status of the rows that qualify; an audit line per charge.
void marcarRemessa(TFormPrincipal &principal, TUsuario *usuario, const QString &status,
                   const std::function<bool(const _TDado &)> &qualifica, const QString &auditoria)
{
    if (principal.contarCobrancasMarcadas() == 0) {
        Dialogs::information(QStringLiteral("Nenhuma cobrança marcada."));
        return;
    }
    TCobranca cobranca(usuario ? usuario->conexao() : nullptr);
    for (const _TDado &dado : MarcacaoCobrancas::marcadas(*principal.modeloCobrancas, principal.dadosCobrancas())) {
        if (!qualifica(dado))
            continue;
        TKxParams params = cobranca.marcarRemessaGp(usuario);
        params.SetParam(QStringLiteral("ID_BOLETO"), QString::number(dado.idRecebimento));
        params.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), status);
        QString erro;
        try {
            erro = Principal::valorDaLista(QStringLiteral("msg_erro"), cobranca.marcarRemessa(params.CheckParams()));
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
        if (!erro.trimmed().isEmpty()) {
            Dialogs::warning(erro.trimmed());
            continue;
        }
        if (usuario)
            usuario->registrarAuditoria(auditoria + QString::number(dado.idRecebimento) + QStringLiteral(", cliente: ")
                                        + dado.sacadoNome);
    }
    principal.carregarCobrancas();
}

} // namespace

void TFormPrincipal::Marcarcobranaspararemessa1Click()
{
    // open charges never sent, or sent and rejected by the bank
    marcarRemessa(*this, m_usuario.get(), QStringLiteral("1"),
                  [](const _TDado &d) {
                      const QString numero = d.numeroRemessa.trimmed();
                      return d.status == 0
                             && (numero.isEmpty() || numero == QLatin1String("0") || d.statusRemessa == -1);
                  },
                  QStringLiteral("Cobrança marcada para remessa: "));
}

void TFormPrincipal::Desmarcarcobranaspararemessa1Click()
{
    marcarRemessa(*this, m_usuario.get(), QStringLiteral("0"), [](const _TDado &d) { return d.statusRemessa > 0; },
                  QStringLiteral("Cobrança desmarcada da remessa: "));
}
