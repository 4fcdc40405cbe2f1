#include "LiquidacaoManual.h"

#include "BaixaNoBanco.h"
#include "Clock.h"
#include "CobrancaClass.h"
#include "Dialogs.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "SelDate3.h"
#include "TransacaoDados.h"
#include "dadosSeguranca.h"

#include <optional>

namespace {

QString dinheiro(Currency valor)
{
    return KxUteis::CurrencyToText(valor);
}

bool ehData(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid();
}

} // namespace

QString LiquidacaoManual::Resumo::mensagem() const
{
    return BaixaNoBanco::juntar({QStringLiteral("%1 itens liquidados com sucesso.\r\n%2 itens falharam.\r\n"
                                                "%3 item(s) falhou(ram) pois o mês está fechado.")
                                     .arg(liquidadas)
                                     .arg(falhas)
                                     .arg(mesFechado),
                                 BaixaNoBanco::aviso(baixasAPedir)});
}

LiquidacaoManual::LiquidacaoManual(TDadosSeguranca *usuario, ConexaoDados *conexao)
    : m_usuario(usuario), m_conexao(conexao)
{
}

LiquidacaoManual::Resumo LiquidacaoManual::liquidar(QList<_TDado> &registros, const PedidoLiquidacao &pedido,
                                                    int falhasAnteriores)
{
    Resumo resumo;
    resumo.falhas = falhasAnteriores;

    // The chosen account. Whether a charge moves to it is the stored charge's to say,
    // inside its settlement: the list's copy may be older than another clerk's move.
    TCobranca contas(m_conexao);
    contas.OpenSql(QStringLiteral("SELECT * FROM CONTA_BANCO WHERE ID_CONTA_CB=") + QString::number(pedido.idConta));
    std::optional<Conta> escolhida;
    if (!contas.Eof())
        escolhida = Conta{contas.AsString(QStringLiteral("ID_CONTA_CB")), contas.AsString(QStringLiteral("ST_BANCO_CB")),
                          contas.AsString(QStringLiteral("ST_AGENCIABANCO_CB")),
                          contas.AsString(QStringLiteral("ST_CONTA_CB"))};

    for (qsizetype i = 0; i < registros.size(); ++i) {
        // A refused try leaves the list's record as it was, for the clerk's next try.
        _TDado dado = registros.at(i);
        if (progresso)
            progresso(int(i) + 1);
        switch (liquidarUma(dado, pedido, escolhida ? &*escolhida : nullptr, resumo.baixasAPedir)) {
        case Desfecho::Liquidada:
            registros[i] = dado;
            ++resumo.liquidadas;
            resumo.ultimaLiquidada = true;
            break;
        case Desfecho::Recusada:
            ++resumo.falhas;
            resumo.ultimaLiquidada = false;
            break;
        case Desfecho::MesFechado:
            ++resumo.mesFechado;
            resumo.ultimaLiquidada = false;
            break;
        case Desfecho::Interromper:
            resumo.ultimaLiquidada = false;
            resumo.interrompida = true;
            return resumo;
        }
    }
    return resumo;
}

LiquidacaoManual::Desfecho LiquidacaoManual::liquidarUma(_TDado &dado, const PedidoLiquidacao &pedido,
                                                         const Conta *escolhida, QStringList &baixasAPedir)
{
    // the new charge for a missing amount goes on the chosen account too
    if (escolhida) {
        dado.idConta = escolhida->id;
        dado.banco = escolhida->banco;
        dado.agencia = escolhida->agencia;
        dado.conta = escolhida->conta;
    }
    if (ehData(pedido.dataCredito))
        dado.dataCredito = QDateTime(QDate::fromString(pedido.dataCredito.trimmed(), QStringLiteral("dd/MM/yyyy")),
                                     QTime(0, 0));

    const bool comValorPago = !pedido.valorPago.trimmed().isEmpty();
    const Currency pago = comValorPago ? KxUteis::ToCurrency(pedido.valorPago) : Currency();
    const Currency devido = pedido.valorDevido;
    // The clerk answers before the transaction opens: it holds the data layer's
    // lock and the charge's row, and neither may wait on a dialog.
    QDate vencimentoNovo;
    if (comValorPago && pago < devido && pedido.tipoDiferenca == PedidoLiquidacao::NovoBoleto) {
        Dialogs::instance().message(QString(), QStringLiteral("Escolha a data de vencimento para o novo boleto."),
                                    Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok);
        vencimentoNovo = TFormSelData3::selecionarData(Clock::today().addMonths(1));
    }

    // What to tell the clerk once the transaction is over.
    enum class Aviso { Nenhum, Erro, Alerta };
    Aviso aviso = Aviso::Nenhum;
    QString mensagem;
    const Desfecho desfecho = [&] {
        TCobranca operacoes(m_conexao);
        TCobranca emissao(m_conexao);
        TKxParams params = operacoes.liquidarCobrancaGp(m_usuario);
        const QString id = QString::number(dado.idRecebimento);
        try {
            Desfecho feito = Desfecho::Recusada;
            // Another clerk taking the account's next number meanwhile: the work
            // starts again on a fresh view of the data.
            TransacaoDados::repetirEmConflito(m_conexao, [&] {
                feito = [&]() -> Desfecho {
                    // The new charge, the lines of the difference and the settlement of this
                    // charge are one piece of work.
                    TransacaoDados transacao(m_conexao);

                    if (comValorPago) {
                        dado.valorPago = dinheiro(pago);
                        if (pago < devido) {
                            params.SetParam(QStringLiteral("VALOR_PAGAMENTO_MENOR"), dinheiro(pago - devido));
                            if (pedido.tipoDiferenca == PedidoLiquidacao::NovoBoleto) {
                                TKxParams novo = emissao.gerarBoletoGp(m_usuario);
                                novo.SetParam(QStringLiteral("idContaBanco"), dado.idConta);
                                novo.SetParam(QStringLiteral("valor"), dinheiro(devido - pago));
                                novo.SetParam(QStringLiteral("banco"), dado.banco);
                                novo.SetParam(QStringLiteral("agenciaBanco"), dado.agencia);
                                novo.SetParam(QStringLiteral("contabanco"), dado.conta);
                                novo.SetParam(QStringLiteral("IdSacado"), dado.idSacado);
                                novo.SetParam(QStringLiteral("dtVencimento"), vencimentoNovo.toString(QStringLiteral("dd/MM/yyyy")));
                                novo.SetParam(QStringLiteral("vlTxjuros"), dado.txJuros);
                                novo.SetParam(QStringLiteral("vlTxmulta"), dado.txMulta);
                                novo.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
                                const QString erro =
                                    Principal::valorDaLista(QStringLiteral("msg_erro"), emissao.gerarBoleto(novo.CheckParams()));
                                if (!erro.trimmed().isEmpty()) {
                                    aviso = Aviso::Erro;
                                    mensagem = erro;
                                    return Desfecho::Interromper;
                                }
                                const QString idNovo = emissao.idEmitido();
                                // what was missing is owed on the new charge
                                emissao.gravarComposicao(dinheiro(devido - pago), idNovo, dado.idSacado, QString(), dado.banco,
                                                         dado.agencia, dado.conta, QStringLiteral("999999990"), dado.idConta,
                                                         Clock::today(), dado.idRecebimento,
                                                         QStringLiteral("Consumo de pagamento a menor"), false);
                            } else if (pedido.tipoDiferenca == PedidoLiquidacao::ProximoBoleto) {
                                // pending: the customer's next charge takes it
                                params.SetParam(QStringLiteral("VALOR_CONSUMO_MENOR"), dinheiro(devido - pago));
                            }
                        } else if (pago > devido) {
                            params.SetParam(QStringLiteral("VALOR_PAGAMENTO_MAIOR"), dinheiro(pago - devido));
                            if (pedido.tipoDiferenca != PedidoLiquidacao::Desconsiderar)
                                params.SetParam(QStringLiteral("VALOR_CONSUMO_MAIOR"), dinheiro(devido - pago));
                        }
                    } else {
                        dado.valorPago = dado.valorEmitido;
                    }

                    params.SetParam(QStringLiteral("VL_TOTAL_RECB"), dinheiro(KxUteis::ToCurrency(dado.valorPago)));
                    params.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), id);
                    // What is due was computed from the list's issued amount: a charge
                    // another clerk re-issued for another since is refused, not settled
                    // as paid in full for the old one.
                    params.SetParam(QStringLiteral("VL_EMITIDO_RECB"),
                                    KxUteis::ToCurrency(dado.valorEmitido).toDecimalText());
                    // and interest and fine from its due date and rates: a charge moved
                    // or given other rates since is refused too
                    const auto taxa = [](const QString &lida) {
                        return lida.trimmed().isEmpty() ? QString() : KxUteis::ToCurrency(lida).toDecimalText();
                    };
                    params.SetParam(QStringLiteral("DT_VENCIMENTO_RECB"), dado.vencimento);
                    params.SetParam(QStringLiteral("VL_TXJUROS_RECB"), taxa(dado.txJuros));
                    params.SetParam(QStringLiteral("VL_TXMULTA_RECB"), taxa(dado.txMulta));
                    // the stored row says whether the bank holds the slip, not this copy,
                    // which is passed only because the settlement asks for one
                    params.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QString::number(dado.statusRemessa));
                    params.SetParam(QStringLiteral("BAIXA_REMESSA"), QStringLiteral("1"));
                    params.SetParam(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), QString::number(pedido.formaPagamento));
                    // a charge without a remittance number keeps having none
                    params.SetParam(QStringLiteral("NM_REMESSA_RECB"),
                                    dado.numeroRemessa.trimmed().isEmpty() ? QStringLiteral("0") : dado.numeroRemessa.trimmed());
                    params.SetParam(QStringLiteral("ST_DOCUMENTOEX_RECB"), QString());
                    params.SetParam(QStringLiteral("TX_REMESSAMSG_RECB"), QString());
                    params.SetParam(QStringLiteral("DT_RECEBIMENTO_RECB"), pedido.dataCredito.trimmed());
                    params.SetParam(QStringLiteral("DT_LIQUIDACAO_RECB"), pedido.dataLiquidacao.trimmed());
                    params.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("1"));
                    if (pedido.complemento) {
                        // replacing the observation the list showed, not one written since
                        params.SetParam(QStringLiteral("COMPLEMENTO_ALTERADO"), QStringLiteral("1"));
                        params.SetParam(QStringLiteral("ST_COMPLEMENTO_RECB"), *pedido.complemento);
                        params.SetParam(QStringLiteral("ST_COMPLEMENTO_LIDO"), dado.observacao);
                    }
                    params.SetParam(QStringLiteral("VALOR_JUROS"), dinheiro(pedido.juros));
                    params.SetParam(QStringLiteral("VALOR_MULTA"), dinheiro(pedido.multa));
                    params.SetParam(QStringLiteral("VALOR_ATUALIZACAO"), dinheiro(pedido.atualizacao));
                    params.SetParam(QStringLiteral("VALOR_HONORARIO"), dinheiro(pedido.honorarios));
                    params.SetParam(QStringLiteral("VALOR_DESCONTO"), dinheiro(pedido.desconto));
                    params.SetParam(QStringLiteral("ID_CONTA_CB"), dado.idConta);
                    params.SetParam(QStringLiteral("ST_CONTA_CB"), dado.conta);
                    params.SetParam(QStringLiteral("ST_AGENCIABANCO_CB"), dado.agencia);
                    params.SetParam(QStringLiteral("ST_BANCO_CB"), dado.banco);
                    if (escolhida)
                        params.SetParam(QStringLiteral("CONTA_DIFERENTE"), QStringLiteral("1"));

                    if (!params.MissingFieldsText().isEmpty()) {
                        aviso = Aviso::Alerta;
                        mensagem = QStringLiteral("Os campos em amarelo são obrigatórios e não foram preenchidos");
                        return Desfecho::Interromper;
                    }

                    const QStringList resposta = operacoes.liquidarCobranca(params.CheckParams());
                    const QString erro = Principal::valorDaLista(QStringLiteral("msg_erro"), resposta).trimmed();
                    if (erro.isEmpty()) {
                        // The row shows the settlement as this transaction stored it, which a
                        // reversal compares and the receipt prints: once committed, another
                        // clerk may reverse and settle it again before anyone reads it.
                        if (!TCobranca::relerGravada(m_conexao, dado)) {
                            dado.status = 1;
                            dado.formaPagamento = QString::number(pedido.formaPagamento);
                        }
                        transacao.commit();
                        baixasAPedir << BaixaNoBanco::linhas(resposta);
                        // an original an agreement replaced: its instalments are still due
                        mensagem = Principal::valorDaLista(QStringLiteral("alerta"), resposta).trimmed();
                        if (!mensagem.isEmpty())
                            aviso = Aviso::Alerta;
                        return Desfecho::Liquidada;
                    }
                    transacao.rollback();
                    if (m_usuario && erro.toLower() == m_usuario->mensagemFechamento().trimmed().toLower())
                        return Desfecho::MesFechado;
                    aviso = Aviso::Alerta;
                    mensagem = erro;
                    return Desfecho::Recusada;
                }();
            });
            return feito;
        } catch (const std::exception &e) {
            aviso = Aviso::Erro;
            mensagem = QString::fromUtf8(e.what());
            return Desfecho::Recusada;
        }
    }();
    // the transaction is over, rolled back unless it was committed
    if (aviso == Aviso::Erro)
        Dialogs::error(mensagem);
    else if (aviso == Aviso::Alerta)
        Dialogs::warning(mensagem);
    return desfecho;
}
