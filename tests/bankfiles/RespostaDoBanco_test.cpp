// The bank's word on a charge against every standing the charge can have at the
// bank: what the charge's remittance status and number become, whether the
// settlement is reversed, and what the clerk hears.
#include "RespostaDoBanco.h"

#include <gtest/gtest.h>

namespace {

using E = EventoBanco;
using D = DesfechoBanco;

constexpr int Igual = -99; // the column is left as it is

struct Caso
{
    const char *nome;
    E evento;
    EstadoNoBanco antes; // status, remittance status, remittance number
    D desfecho;
    int statusRemessa; // Igual: unchanged
    int remessa;       // Igual: unchanged
    bool estornar = false;
    bool esquecerVencimento = false; // the bank holds the charge's due date now
};

TEST(RespostaDoBanco, EachAnswerOnEachStanding)
{
    const Caso casos[] = {
        // entries
        {"entrada confirmada", E::EntradaConfirmada, {0, 2, 5}, D::Gravado, 3, Igual},
        {"confirmação antiga com baixa na fila", E::EntradaConfirmada, {2, 6, 5}, D::BaixaPendente, Igual, Igual},
        // confirmed after the charge was closed: the write-off waits, for a slip known to be there
        {"confirmação da entrada com baixa na fila", E::EntradaConfirmada, {2, 7, 5}, D::BaixaPendente, 6, Igual},
        // closed while the bank had not answered (its remittance taken back, or its
        // entry rejected first): the slip is live at the bank, so its write-off goes
        {"confirmação de cobrança cancelada com a remessa desfeita", E::EntradaConfirmada, {2, 0, 0}, D::BaixaPendente,
         6, Igual},
        {"confirmação de cobrança cancelada depois da rejeição", E::EntradaConfirmada, {2, -1, 5}, D::BaixaPendente, 6,
         Igual},
        {"confirmação antiga com baixa enviada", E::EntradaConfirmada, {2, 4, 6}, D::BaixaSemResposta, Igual, Igual},
        // an old file read again never moves a charge back past the bank's later answer
        {"confirmação de cobrança liquidada pelo banco", E::EntradaConfirmada, {1, 8, 5}, D::Ultrapassada, Igual,
         Igual},
        {"confirmação de cobrança baixada pelo banco", E::EntradaConfirmada, {2, 5, 5}, D::Ultrapassada, Igual, Igual},
        {"rejeição antiga de cobrança registrada", E::EntradaRejeitada, {0, 3, 5}, D::Ultrapassada, Igual, Igual},
        {"entrada rejeitada", E::EntradaRejeitada, {0, 2, 5}, D::Rejeitada, -1, Igual},
        {"rejeição antiga com baixa na fila", E::EntradaRejeitada, {1, 6, 5}, D::BaixaPendente, Igual, Igual},
        // the entry never reached the bank: no write-off to send
        {"rejeição da entrada com baixa na fila", E::EntradaRejeitada, {1, 7, 5}, D::Rejeitada, -1, Igual},
        // the write-off went out before the entry was answered: the entry's answer
        // still counts, and a rejection ends the write-off there is nothing to write off for
        {"entrada confirmada com a baixa já enviada", E::EntradaConfirmada, {2, 9, 6}, D::BaixaSemResposta, 4, Igual},
        {"entrada rejeitada com a baixa já enviada", E::EntradaRejeitada, {2, 9, 6}, D::Rejeitada, -1, Igual},
        {"baixa recusada antes da resposta da entrada", E::ComandoRecusado, {2, 9, 6}, D::BaixaRecusada, 7, Igual},
        // a refused command: the write-off once it went out, else the entry
        {"comando recusado, baixa enviada", E::ComandoRecusado, {2, 4, 5}, D::BaixaRecusada, 6, Igual},
        {"comando recusado, entrada enviada", E::ComandoRecusado, {0, 2, 5}, D::Rejeitada, -1, Igual},
        // reopened after its write-off went out: the bank still holds the slip
        {"comando recusado, baixa enviada, reaberta", E::ComandoRecusado, {0, 4, 5}, D::BaixaRecusadaEmAberto, 3,
         Igual},
        // a refused instruction never rejects the entry
        {"instrução recusada, baixa enviada (cancelada)", E::InstrucaoRecusada, {2, 4, 5}, D::BaixaRecusada, 6, Igual},
        {"instrução recusada, baixa enviada (liquidada)", E::InstrucaoRecusada, {1, 4, 5}, D::BaixaRecusada, 6, Igual},
        {"instrução recusada, baixa enviada (substituída)", E::InstrucaoRecusada, {4, 4, 5}, D::BaixaRecusada, 6,
         Igual},
        {"instrução recusada lida de novo", E::InstrucaoRecusada, {2, 6, 5}, D::BaixaPendente, Igual, Igual},
        {"instrução recusada, cobrança registrada", E::InstrucaoRecusada, {0, 3, 5}, D::InstrucaoRecusada, Igual,
         Igual},
        {"instrução recusada, entrada enviada", E::InstrucaoRecusada, {0, 2, 5}, D::InstrucaoRecusada, Igual, Igual},
        {"instrução recusada depois da baixa confirmada", E::InstrucaoRecusada, {2, 5, 5}, D::InstrucaoRecusada, Igual,
         Igual},
        // the bank's write-off
        {"baixa enviada e confirmada", E::Baixada, {2, 4, 5}, D::Gravado, 5, Igual},
        {"baixa na fila: o banco já baixou", E::Baixada, {1, 6, 5}, D::Gravado, 5, Igual},
        {"baixa confirmada lida de novo", E::Baixada, {2, 5, 5}, D::Gravado, 5, Igual},
        {"liquidada pelo banco", E::Baixada, {1, 8, 5}, D::NadaAlterado, Igual, Igual},
        {"aberta e registrada", E::Baixada, {0, 3, 5}, D::BaixadaEmAberto, 5, Igual},
        {"aberta, entrada enviada", E::Baixada, {0, 2, 5}, D::BaixadaEmAberto, 5, Igual},
        {"aberta (3), registrada", E::Baixada, {3, 3, 5}, D::BaixadaEmAberto, 5, Igual},
        {"aberta, nova entrada marcada", E::Baixada, {0, 1, 0}, D::BaixadaEntradaMarcada, Igual, Igual},
        {"aberta, rejeitada", E::Baixada, {0, -1, 5}, D::NadaAlterado, Igual, Igual},
        // the bank took back its settlement or write-off
        {"liquidada pelo banco, estornada", E::BaixaOuLiquidacaoEstornada, {1, 8, 5}, D::LiquidacaoEstornada, Igual,
         Igual, true},
        // settled by hand, then paid at the bank: the bank takes back its payment, not the
        // clerk's, and the clerk is told it was a payment
        {"liquidada à mão e paga no banco, estornada", E::BaixaOuLiquidacaoEstornada, {1, 8, 5, true},
         D::PagamentoEstornadoNaFila, 6, Igual},
        // settled by hand: the clerk is asked whether that settlement rests on the payment undone
        {"liquidada à mão, baixa confirmada", E::BaixaOuLiquidacaoEstornada, {1, 5, 5}, D::EstornoComLiquidacaoAqui, 6,
         Igual},
        {"liquidada à mão, baixa enviada", E::BaixaOuLiquidacaoEstornada, {1, 4, 5}, D::EstornoComLiquidacaoAqui, 6,
         Igual},
        {"cancelada, baixa confirmada", E::BaixaOuLiquidacaoEstornada, {2, 5, 5}, D::BaixaEstornadaNaFila, 6, Igual},
        {"cancelada, baixa na fila", E::BaixaOuLiquidacaoEstornada, {2, 6, 5}, D::BaixaEstornadaNaFila, 6, Igual},
        {"liquidada sem nunca ir ao banco", E::BaixaOuLiquidacaoEstornada, {1, 0, 0}, D::NadaAlterado, Igual, Igual},
        {"aberta depois da baixa do banco", E::BaixaOuLiquidacaoEstornada, {0, 5, 5}, D::BaixaEstornada, 3, Igual},
        {"aberta com nova entrada marcada", E::BaixaOuLiquidacaoEstornada, {0, 1, 0}, D::BaixaEstornada, 3, Igual},
        {"aberta e rejeitada", E::BaixaOuLiquidacaoEstornada, {0, -1, 5}, D::NadaAlterado, Igual, Igual},
        // a new due date: taken, the slip stays registered; refused (as an instruction
        // or as the command the line answers), the bank's date stays; a new date only
        // queued was never refused; an old answer read again moves nothing
        {"vencimento alterado", E::VencimentoAlterado, {0, 11, 6}, D::VencimentoAlterado, 3, Igual},
        {"vencimento alterado antes da resposta da entrada", E::VencimentoAlterado, {0, 13, 6}, D::VencimentoAlterado,
         3, Igual},
        {"vencimento alterado lido de novo", E::VencimentoAlterado, {0, 3, 6}, D::VencimentoAlterado, 3, Igual},
        {"vencimento alterado, outro na fila", E::VencimentoAlterado, {0, 10, 6}, D::Ultrapassada, Igual, Igual},
        // cancelled since the instruction went out: the write-off stands, the bank holds the new date
        {"vencimento alterado, baixa na fila", E::VencimentoAlterado, {2, 6, 6}, D::BaixaPendente, Igual, Igual, false,
         true},
        {"vencimento alterado, baixa enviada", E::VencimentoAlterado, {2, 4, 7}, D::Ultrapassada, Igual, Igual, false,
         true},
        {"vencimento alterado, baixa antes da resposta da entrada", E::VencimentoAlterado, {2, 7, 6}, D::BaixaPendente,
         Igual, Igual, false, true},
        {"vencimento alterado depois da baixa confirmada", E::VencimentoAlterado, {2, 5, 7}, D::Ultrapassada, Igual,
         Igual},
        {"vencimento recusado", E::InstrucaoRecusada, {0, 11, 6}, D::VencimentoRecusado, 3, Igual},
        {"vencimento recusado antes da resposta da entrada", E::InstrucaoRecusada, {0, 13, 6}, D::VencimentoRecusado,
         2, Igual},
        {"comando de vencimento recusado", E::ComandoRecusado, {0, 11, 6}, D::VencimentoRecusado, 3, Igual},
        {"instrução recusada, vencimento na fila", E::InstrucaoRecusada, {0, 10, 6}, D::InstrucaoRecusada, Igual,
         Igual},
        // a code that refuses only the new date: never the write-off queued or sent since
        {"só o vencimento recusado", E::VencimentoRecusado, {0, 11, 6}, D::VencimentoRecusado, 3, Igual},
        {"só o vencimento recusado antes da resposta da entrada", E::VencimentoRecusado, {0, 13, 6},
         D::VencimentoRecusado, 2, Igual},
        {"só o vencimento recusado, baixa enviada", E::VencimentoRecusado, {2, 4, 7}, D::InstrucaoRecusada, Igual,
         Igual},
        {"só o vencimento recusado, baixa enviada antes da resposta da entrada", E::VencimentoRecusado, {2, 9, 7},
         D::InstrucaoRecusada, Igual, Igual},
        {"só o vencimento recusado, baixa na fila", E::VencimentoRecusado, {1, 6, 6}, D::BaixaPendente, Igual, Igual},
        {"só o vencimento recusado, cobrança registrada", E::VencimentoRecusado, {0, 3, 6}, D::InstrucaoRecusada,
         Igual, Igual},
        {"entrada confirmada, vencimento na fila", E::EntradaConfirmada, {0, 12, 6}, D::Gravado, 10, Igual},
        {"entrada rejeitada, vencimento enviado", E::EntradaRejeitada, {0, 13, 6}, D::Rejeitada, -1, Igual},
        {"baixa do banco, vencimento enviado", E::Baixada, {0, 11, 6}, D::BaixadaEmAberto, 5, Igual},
    };
    for (const Caso &c : casos) {
        const DecisaoBanco d = decidirRespostaDoBanco(c.evento, c.antes);
        EXPECT_EQ(d.desfecho, c.desfecho) << c.nome;
        EXPECT_EQ(d.statusRemessa.value_or(Igual), c.statusRemessa) << c.nome;
        EXPECT_EQ(d.remessa.value_or(Igual), c.remessa) << c.nome;
        EXPECT_EQ(d.estornarLiquidacao, c.estornar) << c.nome;
        // what changes is told on the charge too
        EXPECT_EQ(d.gravarMensagem, d.statusRemessa.has_value()) << c.nome;
        // the date the bank holds: forgotten once it took the new one, back on the charge when it refused it
        EXPECT_EQ(d.esquecerVencimentoDoBanco, c.desfecho == D::VencimentoAlterado || c.esquecerVencimento) << c.nome;
        EXPECT_EQ(d.voltarAoVencimentoDoBanco, c.desfecho == D::VencimentoRecusado) << c.nome;
    }
}

// After the reversal of the bank's settlement the charge is open again, and its
// slip, which the bank holds again, is registered: no second entry goes out.
TEST(RespostaDoBanco, AReversedSettlementLeavesTheSlipRegistered)
{
    const DecisaoBanco depois = decidirRespostaDoBanco(E::BaixaOuLiquidacaoEstornada, {0, 8, 5});
    EXPECT_EQ(depois.statusRemessa.value_or(Igual), 3);
    EXPECT_FALSE(depois.estornarLiquidacao);
    // an original an agreement replaced again: its write-off goes out
    EXPECT_EQ(decidirRespostaDoBanco(E::BaixaOuLiquidacaoEstornada, {4, 8, 5}).statusRemessa.value_or(Igual), 6);
}

} // namespace
