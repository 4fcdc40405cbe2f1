#include "PagamentoDepoisDeEncerrada.h"

#include "BaixaNoBanco.h"
#include "ComandoPreparado.h"
#include "ErroServidor.h"
#include "KxUteis.h"
#include "TransacaoDados.h"

#include <QStringList>

namespace PagamentoDepoisDeEncerrada {

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString dinheiro(Currency valor)
{
    return KxUteis::CurrencyToText(valor);
}

enum class PagamentoDeEncerrada {
    Gravado,
    AConferir,
    JaGravado,
    OutroJaGravado,
    JaEstornado,
    EstornoJaLido,
    MesmoPagamento,
    DoProprioBanco,
    Reaberta,
    Excluida,
    Falhou
};

QString textoPagamento(Currency valor, const QDate &data)
{
    return dinheiro(valor) + QStringLiteral(" em ")
           + (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("data não informada"));
}

} // namespace

std::optional<CobrancaGuardada> ler(qint64 idCobranca)
{
    if (ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = FL_STATUS_RECB WHERE "
                                        "ID_RECEBIMENTO_RECB = ?"))
            .executar({ValorSql::inteiro(idCobranca)})
        != 1)
        return std::nullopt;
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT FL_STATUS_RECB, COALESCE(FL_REMESSASTATUS_RECB, 0) AS RS, "
                                        "COALESCE(NM_REMESSA_RECB, 0) AS NM, COALESCE(ID_FORMAPAGAMENTO_RECB, -1) "
                                        "AS FORMA, ")
                         + SituacaoBanco::expressaoPagamentoGuardado()
                         + QStringLiteral(" AS TIPO, VL_PAGOBANCO_RECB, DT_PAGOBANCO_RECB, FL_REMESSAANTERIOR_RECB FROM "
                                          "RECEBIMENTO WHERE "
                                          "ID_RECEBIMENTO_RECB = ?"))
            .consultar({ValorSql::inteiro(idCobranca)});
    CobrancaGuardada c;
    c.status = int(r.inteiro(0, QStringLiteral("FL_STATUS_RECB")));
    c.situacao = SituacaoBanco::estado(int(r.inteiro(0, QStringLiteral("RS"))));
    c.remessa = r.inteiro(0, QStringLiteral("NM"));
    c.forma = int(r.inteiro(0, QStringLiteral("FORMA")));
    if (!r.texto(0, QStringLiteral("FL_REMESSAANTERIOR_RECB")).isEmpty())
        c.anterior = SituacaoBanco::estado(int(r.inteiro(0, QStringLiteral("FL_REMESSAANTERIOR_RECB"))));
    PagamentoNaCobranca &g = c.pagamento;
    g.tipo = SituacaoBanco::PagamentoGuardado(r.inteiro(0, QStringLiteral("TIPO")));
    g.comValor = !r.texto(0, QStringLiteral("VL_PAGOBANCO_RECB")).isEmpty();
    if (g.comValor)
        g.valor = r.dinheiro(0, QStringLiteral("VL_PAGOBANCO_RECB"));
    g.data = r.data(0, QStringLiteral("DT_PAGOBANCO_RECB"));
    return c;
}

// A payment row for an open charge whose stored row keeps that very payment as one
// the bank took back: the old file read again, or read after the reversal, settles
// nothing.
bool estornadoPeloBanco(qint64 idCobranca, const TLinhaRetorno &linha, PagamentoNaCobranca &guardado)
{
    try {
        TransacaoDados transacao;
        const auto lido = ler(idCobranca);
        transacao.commit();
        if (!lido || !lido->pagamento.mesmo(linha)
            || lido->pagamento.tipo != SituacaoBanco::PagamentoGuardado::EstornadoPeloBanco)
            return false;
        guardado = lido->pagamento;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

namespace {

// The bank paid a slip of a charge closed here. The charge keeps the bank's amount
// and date, it holds the slip no more, and no write-off must follow it. Decided on
// the stored row, held in the writing transaction: a charge reopened since the
// search is not marked (its payment must settle it); one the bank settled itself
// keeps what it has; the payment the charge keeps already (the same file read
// again, or read after the bank took that payment back, or the bank's settlement
// reversed here before the charge was settled again) is told, not kept twice.
// Settled here on the slip ("Boleto" as the form), or by the bank's balance of a
// partial payment, the settlement may be this very money: the clerk checks it.
PagamentoDeEncerrada pagoNoBanco(qint64 idCobranca, const TLinhaRetorno &linha, PagamentoNaCobranca &guardado)
{
    using SituacaoBanco::Estado;
    using SituacaoBanco::Evento;
    using Tipo = SituacaoBanco::PagamentoGuardado;
    try {
        TransacaoDados transacao;
        const auto lido = ler(idCobranca);
        if (!lido) {
            transacao.commit();
            return PagamentoDeEncerrada::Excluida;
        }
        guardado = lido->pagamento;
        const int status = lido->status;
        const auto fim = [&](PagamentoDeEncerrada p) {
            transacao.commit();
            return p;
        };
        if (guardado.mesmo(linha) && guardado.tipo == Tipo::EstornadoPeloBanco)
            return fim(PagamentoDeEncerrada::JaEstornado);
        if (status == 0 || status == 3)
            return fim(PagamentoDeEncerrada::Reaberta);
        if (guardado.mesmo(linha))
            return fim(guardado.tipo == Tipo::EstornadoAqui ? PagamentoDeEncerrada::MesmoPagamento
                                                            : PagamentoDeEncerrada::JaGravado);
        if (SituacaoBanco::pagoDepoisDeEncerrada(guardado.tipo) && guardado.comValor)
            return fim(PagamentoDeEncerrada::OutroJaGravado);
        if (guardado.tipo == Tipo::EstornadoPeloBanco && !guardado.comValor) {
            // The bank's reversal, read first, named no amount: this payment may be the
            // one it took back. The write-off stays as it is (the bank may hold the
            // slip) and the payment is kept as taken back, so its file read again is
            // known; the clerk checks with the bank.
            ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET VL_PAGOBANCO_RECB = ?, DT_PAGOBANCO_RECB = ? "
                                            "WHERE ID_RECEBIMENTO_RECB = ?"))
                .executar({ValorSql::dinheiro(linha.valorPago), ValorSql::data(linha.liquidacao),
                           ValorSql::inteiro(idCobranca)});
            guardado = {linha.valorPago, linha.liquidacao, Tipo::EstornadoPeloBanco, true};
            return fim(PagamentoDeEncerrada::EstornoJaLido);
        }
        if (lido->situacao == Estado::LiquidadaPeloBanco
            && !SituacaoBanco::pagoDepoisDeEncerrada(guardado.tipo))
            return fim(PagamentoDeEncerrada::DoProprioBanco);
        const bool aConferir = (status == 1 && lido->forma == 0)
                               || linha.liquidacaoPorSaldo || guardado.tipo == Tipo::EstornadoAqui
                               || guardado.tipo == Tipo::AConferir;
        const Tipo tipo = aConferir ? Tipo::AConferir : Tipo::EmDuplicidade;
        const QString gravar =
            QStringList{QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB = ")
                            + SituacaoBanco::expressaoStatus(Evento::Pagamento),
                        QStringLiteral(", NM_REMESSA_RECB = ") + SituacaoBanco::expressaoNumero(Evento::Pagamento),
                        QStringLiteral(", TX_REMESSAMSG_RECB = ?, VL_PAGOBANCO_RECB = ?, DT_PAGOBANCO_RECB = ?,"
                                       " FL_PAGOBANCO_RECB = ?, FL_REMESSAANTERIOR_RECB = "
                                       "COALESCE(FL_REMESSASTATUS_RECB, 0)"),
                        QStringLiteral("WHERE ID_RECEBIMENTO_RECB = ?")}
                .join(Crlf);
        ComandoPreparado(gravar).executar({ValorSql::texto(SituacaoBanco::marcaPagoDepoisDeEncerrada()),
                                           ValorSql::dinheiro(linha.valorPago), ValorSql::data(linha.liquidacao),
                                           ValorSql::inteiro(int(tipo)), ValorSql::inteiro(idCobranca)});
        guardado = {linha.valorPago, linha.liquidacao, tipo, true};
        return fim(aConferir ? PagamentoDeEncerrada::AConferir : PagamentoDeEncerrada::Gravado);
    } catch (const std::exception &) {
        return PagamentoDeEncerrada::Falhou;
    }
}

} // namespace

QString textoJaEstornado(const PagamentoNaCobranca &guardado)
{
    return QStringLiteral("Pagamento de ") + textoPagamento(guardado.valor, guardado.data)
           + QStringLiteral(" já estornado pelo banco (retorno lido antes): nada alterado.");
}

// A payment row for a charge the search found settled or cancelled here. The row
// says so; a second payment is told as one, with the bank's amount and date, once:
// the same file read again finds it kept. One whose payment could not be kept is a
// failure the clerk is told of.
void liquidar(TLinhaRetorno &linha, qint64 idCobranca, bool liquidada, TResumoRetorno &resumo)
{
    const QString encerrada = liquidada ? QStringLiteral("Cobrança já Liquidada") : QStringLiteral("Cancelado");
    const auto contarEncerrada = [&] { ++(liquidada ? resumo.jaLiquidados : resumo.cancelados); };
    const auto avisar = [&] { resumo.avisos << QStringLiteral("Cobrança #%1: %2").arg(idCobranca).arg(linha.mensagem); };
    PagamentoNaCobranca guardado;
    switch (pagoNoBanco(idCobranca, linha, guardado)) {
    case PagamentoDeEncerrada::Gravado:
        linha.mensagem = encerrada + QStringLiteral(": pago em duplicidade, o banco informou o pagamento de ")
                         + textoPagamento(guardado.valor, guardado.data)
                         + QStringLiteral(". Devolva ou credite o valor ao cliente.");
        ++resumo.pagosEmDuplicidade;
        avisar();
        return;
    case PagamentoDeEncerrada::AConferir:
        linha.mensagem = encerrada + QStringLiteral(": o banco informou o pagamento de ")
                         + textoPagamento(guardado.valor, guardado.data)
                         + QStringLiteral(". Confira se a liquidação feita aqui foi por esse pagamento; se não foi, "
                                          "o cliente pagou duas vezes: devolva ou credite o valor ao cliente.");
        contarEncerrada();
        avisar();
        return;
    case PagamentoDeEncerrada::JaGravado:
        linha.mensagem = encerrada
                         + (guardado.tipo == SituacaoBanco::PagamentoGuardado::AConferir
                                ? QStringLiteral(": pagamento de ")
                                : QStringLiteral(": pagamento em duplicidade de "))
                         + textoPagamento(guardado.valor, guardado.data)
                         + QStringLiteral(" já registrado por uma leitura anterior deste retorno.");
        contarEncerrada();
        return;
    case PagamentoDeEncerrada::JaEstornado:
        linha.mensagem = textoJaEstornado(guardado);
        avisar();
        return;
    case PagamentoDeEncerrada::EstornoJaLido:
        linha.mensagem = encerrada + QStringLiteral(": o banco informou o pagamento de ")
                         + textoPagamento(guardado.valor, guardado.data)
                         + QStringLiteral(", mas já havia informado o estorno de um pagamento deste boleto: a baixa "
                                          "segue para o banco. Confira com o banco se esse pagamento foi o estornado; "
                                          "se não foi, o cliente pagou duas vezes: devolva ou credite o valor ao "
                                          "cliente.");
        contarEncerrada();
        avisar();
        return;
    case PagamentoDeEncerrada::MesmoPagamento:
        linha.mensagem = encerrada + QStringLiteral(": o pagamento de ") + textoPagamento(guardado.valor, guardado.data)
                         + QStringLiteral(" é o mesmo que liquidou a cobrança pelo banco, liquidação estornada aqui "
                                          "depois: nada alterado. Confira o recebimento lançado aqui.");
        contarEncerrada();
        avisar();
        return;
    case PagamentoDeEncerrada::DoProprioBanco:
        linha.mensagem = encerrada;
        contarEncerrada();
        return;
    case PagamentoDeEncerrada::OutroJaGravado:
        linha.mensagem = encerrada + QStringLiteral(": o banco informou mais um pagamento, de ")
                         + textoPagamento(linha.valorPago, linha.liquidacao)
                         + QStringLiteral(", não registrado: a cobrança já guarda o pagamento em duplicidade de ")
                         + textoPagamento(guardado.valor, guardado.data)
                         + QStringLiteral(". Confira com o banco e devolva ou credite o valor ao cliente.");
        break;
    case PagamentoDeEncerrada::Reaberta:
        linha.mensagem = QStringLiteral("A cobrança voltou a ficar em aberto enquanto o retorno era lido: processe o "
                                        "arquivo de novo para liquidá-la.");
        break;
    case PagamentoDeEncerrada::Excluida:
        linha.mensagem = QStringLiteral("Não encontrado");
        break;
    case PagamentoDeEncerrada::Falhou:
        linha.mensagem = encerrada + QStringLiteral(" (não foi possível gravar o pagamento no banco)");
        break;
    }
    ++resumo.falhas;
    avisar();
}


std::optional<bool> desfazer(const TLinhaRetorno &linha, qint64 idCobranca, QString &texto)
{
    using SituacaoBanco::Estado;
    try {
        TransacaoDados transacao;
        const auto lido = ler(idCobranca);
        if (!lido)
            return std::nullopt;
        const PagamentoNaCobranca &pagamento = lido->pagamento;
        if ((lido->status != 1 && lido->status != 2) || !SituacaoBanco::pagoDepoisDeEncerrada(pagamento.tipo)
            || !pagamento.mesmo(linha) || lido->situacao != Estado::LiquidadaPeloBanco) {
            transacao.commit();
            return std::nullopt;
        }
        // Not paid by this file, the charge goes back to the standing the payment
        // replaced, one the table's payment leaves for settled by the bank. A row
        // kept before that standing was stored: one a remittance carried gets its
        // write-off queued again (the bank answers it, also if it let the slip go
        // meanwhile); one never sent stays so.
        const auto tomada = [](Estado e) {
            const SituacaoBanco::Resultado r = SituacaoBanco::depois(e, SituacaoBanco::Evento::Pagamento, false);
            return e != Estado::LiquidadaPeloBanco && r.aceito && r.para == Estado::LiquidadaPeloBanco;
        };
        const Estado volta = lido->anterior && tomada(*lido->anterior) ? *lido->anterior
                             : lido->remessa > 0                      ? Estado::BaixaNaFila
                                                                      : Estado::NuncaEnviada;
        texto = QStringLiteral("Pagamento de ") + textoPagamento(pagamento.valor, pagamento.data)
                + QStringLiteral(" que este arquivo registrou com a cobrança já encerrada desfeito: a cobrança segue "
                                 "encerrada")
                + (SituacaoBanco::comando(volta) == SituacaoBanco::Comando::Baixa
                       ? QStringLiteral(" e a baixa vai de novo na próxima remessa.")
                       : QStringLiteral("."));
        ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB = ?, FL_PAGOBANCO_RECB = NULL, "
                                        "VL_PAGOBANCO_RECB = NULL, DT_PAGOBANCO_RECB = NULL, "
                                        "FL_REMESSAANTERIOR_RECB = NULL, TX_REMESSAMSG_RECB = ? "
                                        "WHERE ID_RECEBIMENTO_RECB = ?"))
            .executar({ValorSql::inteiro(SituacaoBanco::statusGravado(volta)), ValorSql::texto(texto),
                       ValorSql::inteiro(idCobranca)});
        // no remittance goes to this bank: the clerk asks it for the write-off
        if (const QString aPedir = BaixaNoBanco::aPedir(nullptr, idCobranca); !aPedir.isEmpty()) {
            texto = texto.left(texto.indexOf(QStringLiteral(" e a baixa vai de novo")))
                    + QStringLiteral(". ") + aPedir;
            ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET TX_REMESSAMSG_RECB = ? WHERE ID_RECEBIMENTO_RECB = ?"))
                .executar({ValorSql::texto(texto), ValorSql::inteiro(idCobranca)});
        }
        transacao.commit();
        return true;
    } catch (const ErroDados &e) {
        texto = QStringLiteral("Falhou Estorno: ")
                + (ErrosServidor::conflito(e)
                       ? QStringLiteral("A cobrança está sendo alterada por outro usuário. Tente novamente.")
                       : e.message());
    } catch (const std::exception &e) {
        texto = QStringLiteral("Falhou Estorno: ") + QString::fromUtf8(e.what());
    }
    return false;
}

} // namespace PagamentoDepoisDeEncerrada
