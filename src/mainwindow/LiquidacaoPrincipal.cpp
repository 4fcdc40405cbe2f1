// Settling the marked charges by hand: the checks before the settlement dialog
// and the settlement it asks for.

#include "Principal.h"

#include "BaixaNoBanco.h"
#include "Dialogs.h"
#include "LiquidacaoManual.h"
#include "MarcacaoCobrancas.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"

#include <QDialog>

void TFormPrincipal::Liquidar1Click()
{
    if (contarCobrancasMarcadas() == 0) {
        Dialogs::information(QStringLiteral("Nenhuma cobrança marcada."));
        return;
    }
    int liquidadas = 0, outras = 0;
    MarcacaoCobrancas::desmarcarLiquidadasCanceladas(*modeloCobrancas, dadosCobrancas(), &liquidadas, &outras);
    qtdFalhasLiquidacao = outras;
    if (liquidadas + outras > 0) {
        // a charge is settled once, and a cancelled one never
        Dialogs::warning(QStringLiteral("%1 cobrança(s) já liquidada(s) e %2 cancelada(s) ou em outra situação "
                                        "foram desmarcadas: apenas cobranças em aberto podem ser liquidadas.")
                             .arg(liquidadas)
                             .arg(outras));
        if (contarCobrancasMarcadas() == 0)
            return;
    }
    // A whole run reloads the list itself; one the clerk left after a refusal may
    // have settled some of the charges, which the list must show.
    if (abrirJanela(QStringLiteral("LiquidarBoletos")) != QDialog::Accepted && Principal::bancoConectado())
        relerCobrancas();
}

bool TFormPrincipal::liquidarCobrancas(const PedidoLiquidacao &pedido, _TDado *ultima)
{
    const QList<int> linhas = MarcacaoCobrancas::linhas(*modeloCobrancas, dadosCobrancas());
    QList<_TDado> registros;
    for (int linha : linhas)
        registros << cobrancas.dadosCobrancas.at(linha);

    Principal::progresso().definirTotal(linhas.size());
    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();
    habilitarControles(false);

    LiquidacaoManual liquidacao(m_usuario.get(), m_usuario ? m_usuario->conexao() : nullptr);
    liquidacao.progresso = [](int n) {
        Principal::atualizarProgresso(n);
        Principal::desenharProgresso();
    };
    LiquidacaoManual::Resumo resumo;
    try {
        resumo = liquidacao.liquidar(registros, pedido, qtdFalhasLiquidacao);
    } catch (const std::exception &erro) {
        Dialogs::error(QString::fromUtf8(erro.what()));
        resumo.interrompida = true;
    }
    qtdFalhasLiquidacao = resumo.falhas;
    // the rows show what was settled until the list reloads
    for (qsizetype i = 0; i < registros.size() && i < linhas.size(); ++i)
        cobrancas.dadosCobrancas[linhas.at(i)] = registros.at(i);
    if (ultima && resumo.ultimaLiquidada && !registros.isEmpty())
        *ultima = registros.last();
    if (!resumo.interrompida)
        Dialogs::information(resumo.mensagem());
    else if (!resumo.baixasAPedir.isEmpty())
        Dialogs::warning(BaixaNoBanco::aviso(resumo.baixasAPedir)); // what was settled before the stop

    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();
    habilitarControles(true);
    return resumo.ultimaLiquidada;
}
