#include "RespostaDoBanco.h"

#include "SituacaoBanco.h"

namespace {

using SituacaoBanco::Estado;
using SituacaoBanco::Evento;

DecisaoBanco manter(DesfechoBanco desfecho)
{
    DecisaoBanco d;
    d.desfecho = desfecho;
    return d;
}

// The stored values of the state the table moved the charge to; the number is
// written only where the state has none.
DecisaoBanco mudar(DesfechoBanco desfecho, Estado para)
{
    DecisaoBanco d = manter(desfecho);
    d.statusRemessa = SituacaoBanco::statusGravado(para);
    if (para == Estado::NuncaEnviada || para == Estado::EntradaNaFila)
        d.remessa = 0;
    d.gravarMensagem = true;
    return d;
}

// An answer the table does not take for the stored state changes nothing: the
// write-off that waits for the next remittance must still reach the bank, and an
// old file read again never moves a charge back past a later answer.
DecisaoBanco recusada(Estado de)
{
    return manter(SituacaoBanco::comando(de) == SituacaoBanco::Comando::Baixa ? DesfechoBanco::BaixaPendente
                                                                               : DesfechoBanco::Ultrapassada);
}

DecisaoBanco rejeitarEntrada(Estado de, bool aberta)
{
    const SituacaoBanco::Resultado r = SituacaoBanco::depois(de, Evento::EntradaRejeitada, aberta);
    return r.aceito ? mudar(DesfechoBanco::Rejeitada, r.para) : recusada(de);
}

// The bank refused the write-off it was sent: a closed charge's goes out again,
// one reopened since stays registered.
DecisaoBanco recusarBaixa(Estado de, bool aberta)
{
    const SituacaoBanco::Resultado r = SituacaoBanco::depois(de, Evento::BaixaRecusada, aberta);
    return mudar(aberta ? DesfechoBanco::BaixaRecusadaEmAberto : DesfechoBanco::BaixaRecusada, r.para);
}

// The bank refused the new due date it was sent: the slip stays with the date it had.
std::optional<DecisaoBanco> recusarVencimento(Estado de, bool aberta)
{
    const SituacaoBanco::Resultado r = SituacaoBanco::depois(de, Evento::VencimentoRecusado, aberta);
    if (!r.aceito)
        return std::nullopt;
    DecisaoBanco d = mudar(DesfechoBanco::VencimentoRecusado, r.para);
    d.voltarAoVencimentoDoBanco = true;
    return d;
}

} // namespace

DecisaoBanco decidirRespostaDoBanco(EventoBanco evento, const EstadoNoBanco &e)
{
    const Estado de = SituacaoBanco::estado(e.statusRemessa);
    const bool aberta = e.aberta();
    switch (evento) {
    case EventoBanco::EntradaConfirmada: {
        const SituacaoBanco::Resultado r = SituacaoBanco::depois(de, Evento::EntradaConfirmada, aberta);
        DecisaoBanco d;
        // confirmed after the charge was closed: its write-off still waits, now for
        // a slip known to be at the bank
        if (r.aceito && (de == Estado::BaixaNaFilaSemResposta || r.para == Estado::BaixaNaFila))
            d = mudar(DesfechoBanco::BaixaPendente, r.para);
        // the write-off went out before this answer: it still waits for its own
        else if (r.aceito && de == Estado::BaixaEnviadaSemResposta)
            d = mudar(DesfechoBanco::BaixaSemResposta, r.para);
        else if (r.aceito)
            d = mudar(DesfechoBanco::Gravado, r.para);
        // The entry's confirmation answers no write-off: the one sent still waits.
        else if (de == Estado::BaixaEnviada)
            d = manter(DesfechoBanco::BaixaSemResposta);
        else
            d = recusada(de);
        // A write-off or a new due date queued or sent names the slip by the bank's number: read again,
        // the confirmation gives it whole where an earlier reading did not.
        d.gravarNumero = r.aceito || de == Estado::BaixaNaFila || de == Estado::BaixaEnviada
                         || de == Estado::VencimentoNaFila || de == Estado::VencimentoEnviado;
        return d;
    }

    case EventoBanco::EntradaRejeitada:
        return rejeitarEntrada(de, aberta);

    case EventoBanco::ComandoRecusado:
        if (de == Estado::BaixaEnviada || de == Estado::BaixaEnviadaSemResposta)
            return recusarBaixa(de, aberta);
        if (const auto d = recusarVencimento(de, aberta))
            return *d;
        return rejeitarEntrada(de, aberta);

    case EventoBanco::InstrucaoRecusada:
        if (de == Estado::BaixaEnviada || de == Estado::BaixaEnviadaSemResposta)
            return recusarBaixa(de, aberta);
        if (const auto d = recusarVencimento(de, aberta))
            return *d;
        if (SituacaoBanco::comando(de) == SituacaoBanco::Comando::Baixa)
            return manter(DesfechoBanco::BaixaPendente);
        // The entry stands: an instruction the program never sends was refused.
        return manter(DesfechoBanco::InstrucaoRecusada);

    case EventoBanco::Baixada: {
        // Closed, it is the answer to the write-off the program sent; open, the bank
        // dropped on its own a slip the program still collects.
        const SituacaoBanco::Resultado r =
            SituacaoBanco::depois(de, aberta ? Evento::BaixaPeloBanco : Evento::BaixaConfirmada, aberta);
        if (!aberta)
            return r.aceito ? mudar(DesfechoBanco::Gravado, r.para) : manter(DesfechoBanco::NadaAlterado);
        if (de == Estado::EntradaNaFila)
            return manter(DesfechoBanco::BaixadaEntradaMarcada);
        if (r.aceito)
            // Open here and dead at the bank: only a new entry makes it payable there.
            return mudar(DesfechoBanco::BaixadaEmAberto, r.para);
        if (de == Estado::NuncaEnviada)
            return manter(DesfechoBanco::BaixadaEmAberto);
        if (de == Estado::Rejeitada)
            return manter(DesfechoBanco::NadaAlterado);
        return recusada(de);
    }

    case EventoBanco::VencimentoAlterado: {
        const SituacaoBanco::Resultado r = SituacaoBanco::depois(de, Evento::VencimentoConfirmado, aberta);
        if (!r.aceito) {
            // Cancelled or settled since it went out: the write-off's standing stays,
            // and the bank holds the new date, should the charge be opened again.
            DecisaoBanco d = recusada(de);
            d.esquecerVencimentoDoBanco =
                SituacaoBanco::bancoDetem(de) && !SituacaoBanco::alterandoVencimento(de);
            return d;
        }
        DecisaoBanco d = mudar(DesfechoBanco::VencimentoAlterado, r.para);
        d.esquecerVencimentoDoBanco = true;
        return d;
    }

    case EventoBanco::VencimentoRecusado:
        if (const auto d = recusarVencimento(de, aberta))
            return *d;
        // Cancelled or settled since: the write-off stands, and the bank keeps the
        // date it had, which DT_VENCIMENTOBANCO_RECB still holds.
        if (SituacaoBanco::comando(de) == SituacaoBanco::Comando::Baixa)
            return manter(DesfechoBanco::BaixaPendente);
        return manter(DesfechoBanco::InstrucaoRecusada);

    case EventoBanco::BaixaOuLiquidacaoEstornada: {
        if (!aberta && e.status == 1 && de == Estado::LiquidadaPeloBanco && !e.pagoDepoisDeEncerrada) {
            // The bank settled it and took the money back: the settlement is reversed
            // first, then decided again on the charge it leaves.
            DecisaoBanco d = manter(DesfechoBanco::LiquidacaoEstornada);
            d.estornarLiquidacao = true;
            return d;
        }
        const SituacaoBanco::Resultado r = SituacaoBanco::depois(de, Evento::EstornoNoBanco, aberta);
        if (!r.aceito) {
            if (de == Estado::NuncaEnviada || de == Estado::Rejeitada)
                return manter(DesfechoBanco::NadaAlterado);
            return recusada(de);
        }
        if (aberta)
            return mudar(DesfechoBanco::BaixaEstornada, r.para);
        // Settled by hand, cancelled or replaced while the bank holds the slip again:
        // its write-off is queued, as on leaving the open status, and must reach the
        // bank again.
        const SituacaoBanco::Resultado fila = SituacaoBanco::depois(r.para, Evento::Cancelar, false);
        // A settlement here is often made on the customer's bank receipt: the clerk
        // must know the bank took that payment back.
        // The clerk's own settlement may rest on the payment the bank undid (a cheque
        // that bounced): the clerk is asked to look at it.
        return mudar(de == Estado::LiquidadaPeloBanco && e.pagoDepoisDeEncerrada ? DesfechoBanco::PagamentoEstornadoNaFila
                     : e.status == 1                                           ? DesfechoBanco::EstornoComLiquidacaoAqui
                                                                                : DesfechoBanco::BaixaEstornadaNaFila,
                     fila.para);
    }
    }
    return manter(DesfechoBanco::NadaAlterado);
}

QString textoDoDesfecho(DesfechoBanco desfecho, const QString &motivo, bool remessaEscrita)
{
    const QString comMotivo = motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo;
    // Where no remittance goes to the bank, the clerk asks it for the write-off.
    const QString deNovo = remessaEscrita ? QStringLiteral("a baixa vai de novo na próxima remessa")
                                          : QStringLiteral("peça de novo ao banco a baixa do boleto, pois o programa "
                                                           "não gera a remessa desse banco");
    switch (desfecho) {
    case DesfechoBanco::Gravado:
        return QStringLiteral("Sucesso");
    case DesfechoBanco::Rejeitada:
        return QStringLiteral("Cobrança rejeitada pelo banco.");
    case DesfechoBanco::BaixaPendente:
        return QStringLiteral("Baixa aguardando a próxima remessa: status mantido.");
    case DesfechoBanco::BaixaSemResposta:
        return QStringLiteral("Entrada confirmada; a baixa enviada aguarda a resposta do banco: status mantido.");
    case DesfechoBanco::BaixaRecusada:
        return QStringLiteral("Baixa recusada pelo banco") + comMotivo
               + QStringLiteral("; ") + deNovo + QStringLiteral(".");
    case DesfechoBanco::BaixaRecusadaEmAberto:
        return QStringLiteral("Baixa recusada pelo banco") + comMotivo
               + QStringLiteral("; a cobrança foi reaberta e o boleto segue registrado no banco.");
    case DesfechoBanco::InstrucaoRecusada:
        return QStringLiteral("Instrução recusada pelo banco") + comMotivo
               + QStringLiteral("; nada foi alterado.");
    case DesfechoBanco::BaixadaEmAberto:
        return QStringLiteral("Baixada pelo banco com a cobrança em aberto: marque-a para remessa para registrá-la de "
                              "novo.");
    case DesfechoBanco::BaixadaEntradaMarcada:
        return QStringLiteral("Baixada pelo banco: a nova entrada já está marcada para a remessa.");
    case DesfechoBanco::LiquidacaoEstornada:
        return QStringLiteral("Liquidação estornada pelo banco: a cobrança voltou em aberto e o boleto segue "
                              "registrado no banco.");
    case DesfechoBanco::BaixaEstornada:
        return QStringLiteral("Baixa estornada pelo banco: o boleto voltou a ficar registrado no banco.");
    case DesfechoBanco::BaixaEstornadaNaFila:
        return QStringLiteral("Baixa estornada pelo banco: o boleto voltou a ficar registrado no banco e ") + deNovo
               + QStringLiteral(".");
    case DesfechoBanco::EstornoComLiquidacaoAqui:
        return QStringLiteral("Baixa ou pagamento estornado pelo banco: o boleto voltou a ficar registrado no banco e ")
               + deNovo
               + QStringLiteral(". A cobrança foi liquidada aqui: se foi por um "
                              "pagamento deste boleto que o banco desfez (cheque devolvido, pagamento cancelado), "
                              "confira o recebimento.");
    case DesfechoBanco::PagamentoEstornadoNaFila:
        return QStringLiteral("Pagamento estornado pelo banco: o boleto desta cobrança, já encerrada aqui, foi pago e o "
                              "banco desfez o pagamento; ")
               + deNovo
               + QStringLiteral(". Se a cobrança foi "
                              "liquidada aqui por esse pagamento, confira o recebimento.");
    case DesfechoBanco::NadaAlterado:
        return QStringLiteral("Nada alterado: a cobrança não tem boleto registrado no banco.");
    case DesfechoBanco::Ultrapassada:
        return QStringLiteral("Ocorrência anterior à situação atual da cobrança no banco: status mantido.");
    case DesfechoBanco::VencimentoAlterado:
        return QStringLiteral("Vencimento alterado no banco.");
    case DesfechoBanco::VencimentoRecusado:
        return QStringLiteral("Banco recusou a alteração de vencimento") + comMotivo
               + QStringLiteral(": mantido o vencimento que o banco tem.");
    }
    return QString();
}

bool precisaDoBalconista(DesfechoBanco desfecho)
{
    switch (desfecho) {
    case DesfechoBanco::BaixaRecusada:
    case DesfechoBanco::BaixaRecusadaEmAberto:
    case DesfechoBanco::BaixadaEmAberto:
    case DesfechoBanco::LiquidacaoEstornada:
    case DesfechoBanco::BaixaEstornada:
    case DesfechoBanco::BaixaEstornadaNaFila:
    case DesfechoBanco::EstornoComLiquidacaoAqui:
    case DesfechoBanco::PagamentoEstornadoNaFila:
    case DesfechoBanco::VencimentoRecusado:
        return true;
    default:
        return false;
    }
}
