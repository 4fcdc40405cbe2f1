#include "RespostaDoBanco.h"

namespace {

DecisaoBanco mudar(DesfechoBanco desfecho, std::optional<int> statusRemessa, std::optional<int> remessa = {})
{
    DecisaoBanco d;
    d.desfecho = desfecho;
    d.statusRemessa = statusRemessa;
    d.remessa = remessa;
    d.gravarMensagem = true;
    return d;
}

DecisaoBanco manter(DesfechoBanco desfecho)
{
    DecisaoBanco d;
    d.desfecho = desfecho;
    return d;
}

// The bank's answer to an earlier remittance never takes away the write-off that
// waits for the next one: the charge was cancelled, settled or replaced since, and
// the bank must still hear of it.
DecisaoBanco rejeitarEntrada(const EstadoNoBanco &e)
{
    if (e.baixaNaFila())
        return manter(DesfechoBanco::BaixaPendente);
    return mudar(DesfechoBanco::Rejeitada, -1);
}

// A closed charge whose write-off went out and is unanswered.
bool baixaEnviada(const EstadoNoBanco &e)
{
    return !e.aberta() && e.statusRemessa == 2;
}

// The bank holds, or held until it wrote off or settled, a slip of this charge.
bool passouPeloBanco(const EstadoNoBanco &e)
{
    return e.statusRemessa == 2 || e.statusRemessa == 3 || (e.statusRemessa >= 0 && e.remessa > 0);
}

} // namespace

DecisaoBanco decidirRespostaDoBanco(EventoBanco evento, const EstadoNoBanco &e)
{
    switch (evento) {
    case EventoBanco::EntradaConfirmada:
        if (e.baixaNaFila())
            return manter(DesfechoBanco::BaixaPendente);
        // The entry's confirmation answers no write-off: the one sent still waits.
        if (baixaEnviada(e))
            return manter(DesfechoBanco::BaixaSemResposta);
        return mudar(DesfechoBanco::Gravado, 3);

    case EventoBanco::EntradaRejeitada:
        return rejeitarEntrada(e);

    case EventoBanco::ComandoRecusado:
        // The refused write-off goes out again: the bank still holds the slip.
        if (baixaEnviada(e))
            return mudar(DesfechoBanco::BaixaRecusada, 1);
        return rejeitarEntrada(e);

    case EventoBanco::InstrucaoRecusada:
        if (baixaEnviada(e))
            return mudar(DesfechoBanco::BaixaRecusada, 1);
        if (e.baixaNaFila())
            return manter(DesfechoBanco::BaixaPendente);
        // The entry stands: an instruction the program never sends was refused.
        return manter(DesfechoBanco::InstrucaoRecusada);

    case EventoBanco::Baixada:
        if (!e.aberta()) {
            // The bank's word ends the slip, also before a queued write-off went out.
            if (e.statusRemessa == 2 || e.statusRemessa == 3 || e.baixaNaFila())
                return mudar(DesfechoBanco::Gravado, 3);
            return manter(DesfechoBanco::NadaAlterado);
        }
        if (e.statusRemessa == 1 && e.remessa <= 0)
            return manter(DesfechoBanco::BaixadaEntradaMarcada);
        if (e.statusRemessa < 0)
            return manter(DesfechoBanco::NadaAlterado);
        // Open here and dead at the bank: only a new entry makes it payable there.
        return mudar(DesfechoBanco::BaixadaEmAberto, 0, 0);

    case EventoBanco::BaixaOuLiquidacaoEstornada:
        if (e.aberta()) {
            if (e.statusRemessa < 0)
                return manter(DesfechoBanco::NadaAlterado);
            // Live at the bank again: registered, no second entry.
            return mudar(DesfechoBanco::BaixaEstornada, 3);
        }
        if (e.status == 1 && e.statusRemessa == 0 && e.remessa > 0) {
            // The bank settled it and took the money back.
            DecisaoBanco d = manter(DesfechoBanco::LiquidacaoEstornada);
            d.estornarLiquidacao = true;
            return d;
        }
        // Settled by hand, cancelled or replaced: the bank took back its write-off,
        // and must hear of it again.
        if (passouPeloBanco(e))
            return mudar(DesfechoBanco::BaixaEstornadaNaFila, 1);
        return manter(DesfechoBanco::NadaAlterado);
    }
    return manter(DesfechoBanco::NadaAlterado);
}
