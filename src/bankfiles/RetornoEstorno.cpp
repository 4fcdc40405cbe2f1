// The reading of a return file undone: the settlements the file made are reversed,
// each only while the charge stands as the file's own settlement left it.

#include "RetornoProcessamento.h"

#include "CobrancaClass.h"
#include "ComandoPreparado.h"
#include "ErroServidor.h"
#include "Errors.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "PagamentoDepoisDeEncerrada.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"

#include <utility>

namespace {

const QString Crlf = QStringLiteral("\r\n");

} // namespace

TResumoRetorno TProcessadorRetorno::estornar(QList<TLinhaRetorno> &linhas)
{
    TResumoRetorno resumo;
    for (TLinhaRetorno &linha : linhas) {
        if (!linha.recusa.isEmpty()) {
            linha.mensagem = linha.recusa;
            ++resumo.falhas;
            continue;
        }
        // Only what this file settled is undone: a charge settled by hand, or by
        // another file, whose confirmation, tariff or payment sits here stays settled.
        if (linha.operacao != int(OperacaoRetorno::Liquidar)) {
            linha.mensagem = QStringLiteral("Nada a estornar");
            continue;
        }
        Cobranca cobranca;
        // The charge the settlement found.
        if (!localizarOuRelatar(linha, cobranca, resumo))
            continue;
        // What this file recorded as a payment after the charge was closed here is
        // undone: the charge stays closed, and the bank holds its slip again.
        if (cobranca.status == 1 || cobranca.status == 2) {
            QString texto;
            const std::optional<bool> desfeito = PagamentoDepoisDeEncerrada::desfazer(linha, cobranca.id, texto);
            if (desfeito) {
                linha.mensagem = texto;
                ++(*desfeito ? resumo.sucesso : resumo.falhas);
                continue;
            }
        }
        // A cancelled charge, or one an agreement replaced, must not come back
        // as a debt.
        if (cobranca.status == 2) {
            linha.mensagem = QStringLiteral("Cancelado");
            ++resumo.falhas;
            continue;
        }
        QString recusa;
        m_valoresAlterados.clear();
        const Estorno estorno = cobranca.status == 1 ? estornarLiquidacaoDoArquivo(linha, cobranca, recusa)
                                                     : Estorno::DeOutraLiquidacao;
        // the charges the reversal written changed
        const QStringList alterados = std::exchange(m_valoresAlterados, {});
        if (estorno != Estorno::Falhou && estorno != Estorno::DeOutraLiquidacao)
            resumo.avisos << alterados;
        switch (estorno) {
        case Estorno::Feito:
            linha.mensagem = QStringLiteral("Pendente");
            ++resumo.sucesso;
            break;
        case Estorno::ForaDoBanco:
            linha.mensagem = QStringLiteral("Pendente. Baixada pelo banco: marque-a para remessa para registrá-la de "
                                            "novo.");
            ++resumo.sucesso;
            break;
        case Estorno::Substituida:
            linha.mensagem = QStringLiteral("Substituída por acordo: as parcelas do acordo cobram a dívida.");
            ++resumo.sucesso;
            break;
        case Estorno::DeOutraLiquidacao:
            linha.mensagem = QStringLiteral("Não liquidado por este arquivo");
            break;
        case Estorno::Falhou:
            linha.mensagem = QStringLiteral("Falhou Estorno");
            if (!recusa.isEmpty())
                linha.mensagem += QStringLiteral(": ") + recusa;
            ++resumo.falhas;
            break;
        }
    }
    return resumo;
}

TProcessadorRetorno::Estorno TProcessadorRetorno::estornarLiquidacaoDoArquivo(const TLinhaRetorno &linha,
                                                                              const Cobranca &cobranca,
                                                                              QString &recusa)
{
    if (linha.liquidacao.isNull() || linha.credito.isNull())
        return Estorno::DeOutraLiquidacao;
    // The settlement a return row makes is known by what it wrote: settled on the
    // row's event and credit dates for the row's paid amount, with no payment form,
    // and the remittance status it leaves (0, or 3 once a later row confirmed the
    // entry). A settlement by hand of a charge the bank holds queues its write-off,
    // so it never leaves those. The row is checked and held by one statement in the
    // reversal's own transaction: what changed it since is not undone.
    TCobranca::LiquidacaoVista vista;
    vista.liquidacao = linha.liquidacao;
    vista.credito = linha.credito;
    vista.total = linha.valorPago;
    const QString marca =
        QStringList{QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = FL_STATUS_RECB"),
                    QStringLiteral("WHERE ID_RECEBIMENTO_RECB = ") + QString::number(cobranca.id),
                    QStringLiteral("AND ") + TCobranca::condicaoLiquidacaoVista(vista),
                    QStringLiteral("AND NOT ") + SituacaoBanco::condicaoPagoDepoisDeEncerrada(),
                    QStringLiteral("AND ")
                        + SituacaoBanco::condicao({SituacaoBanco::Estado::NuncaEnviada,
                                                   SituacaoBanco::Estado::LiquidadaPeloBanco,
                                                   SituacaoBanco::Estado::Registrada})}
            .join(Crlf);
    try {
        TKxBDados dados;
        TransacaoDados transacao;
        if (dados.exe(marca) != 1) {
            transacao.rollback();
            return Estorno::DeOutraLiquidacao;
        }
        // the bank's payment stays known: the file read again is that payment
        TCobranca::guardarPagamentoDoBanco(dados, cobranca.id, SituacaoBanco::PagamentoGuardado::EstornadoAqui);
        if (!m_operacoes->estornarCobranca(cobranca.id, 0, cobranca.emitido, 1, &recusa, &m_valoresAlterados))
            return Estorno::Falhou;
        if (ComandoPreparado(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ?"))
                .consultar({ValorSql::inteiro(cobranca.id)})
                .inteiro(0, QStringLiteral("FL_STATUS_RECB"))
            == 4) {
            // not a debt of its own again: the bank's standing of the slip is left as it is
            transacao.commit();
            return Estorno::Substituida;
        }
        // The file is the bank's word that the slip was paid: open again, the charge
        // needs a new entry to be collected through the bank.
        const bool foraDoBanco = TCobranca::reabrirNaRemessa(dados, cobranca.id, SituacaoBanco::Evento::Estorno);
        transacao.commit();
        return foraDoBanco ? Estorno::ForaDoBanco : Estorno::Feito;
    } catch (const ErroDados &e) {
        recusa = ErrosServidor::conflito(e)
                     ? QStringLiteral("A cobrança está sendo alterada por outro usuário. Tente novamente.")
                     : e.message();
    } catch (const std::exception &e) {
        recusa = QString::fromUtf8(e.what());
    }
    return Estorno::Falhou;
}
