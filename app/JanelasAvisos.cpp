#include "JanelasAvisos.h"

#include "Dialogs.h"
#include "EnviarBoletos.h"
#include "ModeloCobrancas.h"
#include "NotificarInadiplencia.h"
#include "Principal.h"
#include "PrincipalUteis.h"

namespace JanelasAvisos {

namespace {

const QString NenhumaMarcada = QStringLiteral("Nenhuma cobrança marcada.");

QList<CobrancaMarcada> cobrancasMarcadas(TFormPrincipal &principal)
{
    QList<CobrancaMarcada> marcadas;
    const QList<_TDado> &dados = principal.dadosCobrancas();
    for (int i = 0; principal.modeloCobrancas && i < dados.size(); ++i)
        if (principal.modeloCobrancas->marcado(i))
            marcadas.append({dados.at(i).idRecebimento, dados.at(i).idSacado, dados.at(i).sacadoNome});
    return marcadas;
}

// The checked charges still open (settled and cancelled ones are left out).
QList<_TDado> cobrancasAbertasMarcadas(TFormPrincipal &principal)
{
    QList<_TDado> marcadas;
    const QList<_TDado> &dados = principal.dadosCobrancas();
    for (int i = 0; principal.modeloCobrancas && i < dados.size(); ++i)
        if (principal.modeloCobrancas->marcado(i) && dados.at(i).status != 1 && dados.at(i).status != 2)
            marcadas << dados.at(i);
    return marcadas;
}

} // namespace

void registrar()
{
    // Opens also with nothing checked (after saying so): the clerk may still look
    // at or edit the letter's model.
    TFormPrincipal::registrarJanela(QStringLiteral("Cartadeinadiplncia1Click"), [](TFormPrincipal &principal) {
        TFormNotificarInadiplencia notificar(cobrancasMarcadas(principal), &principal);
        return notificar.exec();
    });
    // The messages carry the second-copy address: refused while the company keeps
    // its charges off-line; settled and cancelled charges are unchecked first.
    TFormPrincipal::registrarJanela(QStringLiteral("Notificarporemail1Click"), [](TFormPrincipal &principal) {
        if (Principal::privacidadeAtivada()) {
            Dialogs::error(Principal::TextoPrivacidade);
            return 0;
        }
        principal.desmarcarLiquidadasCanceladas();
        if (principal.contarCobrancasMarcadas() == 0) {
            Dialogs::information(NenhumaMarcada);
            return 0;
        }
        TFormEnviarBoletos enviar([&principal] { return cobrancasAbertasMarcadas(principal); }, &principal);
        return enviar.exec();
    });
}

} // namespace JanelasAvisos
