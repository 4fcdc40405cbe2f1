// Settlement and reversal of charges, and the search by nosso número.

#include "CobrancaClass.h"
#include "LinhasAguardando.h"
#include "BaixaNoBanco.h"

#include "Clock.h"
#include "ComandoPreparado.h"
#include "Conversion.h"
#include "ErroServidor.h"
#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"
#include "dadosSeguranca.h"

#include <QRegularExpression>

#include <optional>

namespace {

const QString Crlf = QStringLiteral("\r\n");

using OperacaoDominio::param;

// A value the statement carries unquoted must be a whole number and nothing else.
QString inteiroSql(const QString &valor)
{
    static const QRegularExpression inteiro(QStringLiteral("^-?[0-9]+$"));
    const QString v = valor.trimmed();
    if (!inteiro.match(v).hasMatch())
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(valor));
    return v;
}

// The special lines of a settlement, in the order they are written.
struct LinhaEspecial
{
    const char *parametro;
    qint64 produto;
    enum Condicao { AcimaDeZero, DiferenteDeZero, AbaixoDeZero } condicao;
    bool daCobranca; // false: a line of an undue payment, without a charge
    // What a line left for the customer's next charge is: the caller that knows it
    // passes each kind apart.
    LinhasAguardando::Origem origem = LinhasAguardando::Origem::PagamentoAMenor;
};

constexpr LinhaEspecial LinhasEspeciais[] = {
    {"VALOR_JUROS", 999999997, LinhaEspecial::AcimaDeZero, true},
    {"VALOR_MULTA", 999999996, LinhaEspecial::AcimaDeZero, true},
    {"VALOR_ATUALIZACAO", 999999995, LinhaEspecial::AcimaDeZero, true},
    {"VALOR_HONORARIO", 999999994, LinhaEspecial::AcimaDeZero, true},
    {"VALOR_DESCONTO", 999999993, LinhaEspecial::DiferenteDeZero, true},
    {"VALOR_OUTROS_CUSTO", 999999992, LinhaEspecial::AcimaDeZero, true},
    {"VALOR_PAGAMENTO_MAIOR", 999999989, LinhaEspecial::AcimaDeZero, true},
    {"VALOR_PAGAMENTO_MENOR", 999999988, LinhaEspecial::AbaixoDeZero, true},
    {"VALOR_CONSUMO_MAIOR", 999999991, LinhaEspecial::AbaixoDeZero, false, LinhasAguardando::Origem::Credito},
    // of a slip the bank held, the fine its entry never carried and the payment left unpaid
    {"VALOR_MULTA_NAO_COBRADA", 999999990, LinhaEspecial::AcimaDeZero, false,
     LinhasAguardando::Origem::MultaNaoCobrada},
    {"VALOR_CONSUMO_MENOR", 999999990, LinhaEspecial::AcimaDeZero, false},
};

// The company whose closed months refuse a settlement: the domain keeps every
// charge under company 1.
int idEmpresaSessao()
{
    return 1;
}

// The session user's audit line, for operations that are given no user.
void auditarSessao(ConexaoDados *conexao, const QString &texto)
{
    TDadosSeguranca usuario(conexao);
    usuario.registrarAuditoria(texto);
}

int statusAtual(ConexaoDados *conexao, const QString &id, bool *existe)
{
    TcustomDados leitura(conexao);
    leitura.OpenSql(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ") + id);
    *existe = !leitura.Eof();
    return leitura.AsInteger(QStringLiteral("FL_STATUS_RECB"));
}

// Why a settlement found the charge no longer open, or no longer issued for the
// amount the caller settled on (comEmitido), or no longer due on the day and at the
// rates its interest and fine were computed from, or no longer with the observation
// the clerk replaced (comEncargos). emConflito: another user was changing the row
// at that very moment.
QStringList recusaDoEstado(ConexaoDados *conexao, const QString &id, bool emConflito, bool comEmitido,
                           bool comEncargos = false, const QString &emitidoLido = QString())
{
    bool existe = false;
    const int status = statusAtual(conexao, id, &existe);
    if (existe && status == 1)
        return TKxParams::ErrorResult(6, TCobranca::LiquidacaoJaFeita);
    if (!existe)
        return TKxParams::ErrorResult(7, QStringLiteral("Cobrança não encontrada."));
    const bool liquidavel = status == 0 || status == 3 || status == 4;
    if (emConflito && liquidavel)
        return TKxParams::ErrorResult(
            7, QStringLiteral("A cobrança está sendo alterada por outro usuário. Tente novamente."));
    if (liquidavel && (comEmitido || comEncargos)) {
        const bool outroValor =
            comEmitido
            && ComandoPreparado(QStringLiteral("SELECT VL_EMITIDO_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ?"),
                                conexao)
                       .consultar({ValorSql::inteiro(id.toLongLong())})
                       .dinheiro(0, QStringLiteral("VL_EMITIDO_RECB"))
                   != KxUteis::SqlDecimalToCurrency(emitidoLido);
        return TKxParams::ErrorResult(TCobranca::ErroValorAlterado,
                                      outroValor || !comEncargos ? TCobranca::valorAlterado(id.toLongLong())
                                                                 : TCobranca::encargosAlterados(id.toLongLong()));
    }
    return TKxParams::ErrorResult(7, QStringLiteral("A cobrança não está em aberto."));
}

// What the clerk must do after an original that an agreement replaced was paid.
QString avisoAcordo(ConexaoDados *conexao, qint64 idCobranca)
{
    QString acordo;
    try {
        const ResultadoSql r = ComandoPreparado(QStringLiteral("SELECT MAX(ID_ACORDO_ACO) AS ACORDO FROM ACORDO_ITEM "
                                                               "WHERE ID_RECEBIMENTO_RECB = ?"),
                                                conexao)
                                   .consultar({ValorSql::inteiro(idCobranca)});
        acordo = r.texto(0, QStringLiteral("ACORDO")).trimmed();
    } catch (const KxError &) {
        // the warning goes out without the agreement's number
    }
    return QStringLiteral("A cobrança #") + QString::number(idCobranca)
           + (acordo.isEmpty() ? QStringLiteral(" foi substituída por um acordo")
                               : QStringLiteral(" foi substituída pelo acordo #") + acordo)
           + QStringLiteral(" e foi liquidada: as parcelas do acordo continuam em aberto e precisam ser "
                            "revistas.");
}

bool vale(const LinhaEspecial &linha, Currency valor)
{
    switch (linha.condicao) {
    case LinhaEspecial::AcimaDeZero:
        return valor > Currency();
    case LinhaEspecial::DiferenteDeZero:
        return !valor.isZero();
    case LinhaEspecial::AbaixoDeZero:
        return valor < Currency();
    }
    return false;
}

} // namespace

TKxParams TCobranca::liquidarCobrancaGp(TDadosSeguranca *usuario)
{
    return TKxParams(
        this,
        QStringLiteral("VL_TOTAL_RECB*;ID_RECEBIMENTO_RECB*;FL_REMESSASTATUS_RECB*;ID_FORMAPAGAMENTO_RECB*;"
                       "NM_REMESSA_RECB;ST_DOCUMENTOEX_RECB;TX_REMESSAMSG_RECB;ST_COMPLEMENTO_RECB;"
                       "DT_RECEBIMENTO_RECB*;FL_STATUS_RECB*;CONFIRMACAO_REMESSA;VALOR_JUROS;VALOR_MULTA;"
                       "VALOR_ATUALIZACAO;VALOR_HONORARIO;VALOR_DESCONTO;VALOR_OUTROS_CUSTO;"
                       "DT_LIQUIDACAO_RECB*;VALOR_TAXA;ID_CONTA_CB;ST_CONTA_CB;ST_AGENCIABANCO_CB;ST_BANCO_CB;"
                       "CONTA_DIFERENTE;VALOR_PAGAMENTO_MAIOR;VALOR_PAGAMENTO_MENOR;VALOR_CONSUMO_MAIOR;"
                       "VALOR_CONSUMO_MENOR;VALOR_MULTA_NAO_COBRADA;BAIXA_REMESSA;VL_EMITIDO_RECB;"
                       "DT_VENCIMENTO_RECB;VL_TXJUROS_RECB;VL_TXMULTA_RECB;COMPLEMENTO_ALTERADO;ST_COMPLEMENTO_LIDO"),
        usuario);
}

QStringList TCobranca::liquidarCobranca(const TKxParams &params)
{
    TDadosSeguranca *usuario = params.user();
    if (!usuario || !usuario->HasRight(11))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));

    try {
        const QDate credito = Conversion::toDate(param(params, "DT_RECEBIMENTO_RECB").trimmed());
        if (usuario->CheckMonthClosed(idEmpresaSessao(), credito))
            return TKxParams::ErrorResult(2, usuario->mensagemFechamento());
        const QDate liquidacao = Conversion::toDate(param(params, "DT_LIQUIDACAO_RECB").trimmed());
        if (credito < liquidacao)
            return TKxParams::ErrorResult(
                5, QStringLiteral("A data de crédito não pode ser menor que a data de liquidação."));

        const QString id = inteiroSql(param(params, "ID_RECEBIMENTO_RECB"));
        const qint64 idCobranca = id.toLongLong();
        const bool confirmacao = KxUteis::ToBool(param(params, "CONFIRMACAO_REMESSA"));
        const bool outraConta = KxUteis::ToBool(param(params, "CONTA_DIFERENTE"));
        const bool comComplemento = !confirmacao && KxUteis::ToBool(param(params, "COMPLEMENTO_ALTERADO"));
        // Settled outside the bank: its write-off may be queued (the stored row decides).
        const bool baixaAqui = !confirmacao && KxUteis::ToBool(param(params, "BAIXA_REMESSA"));
        const auto texto = [&](const char *nome) { return ValorSql::texto(param(params, nome)); };

        // The statement's text depends only on which columns change; the values are bound.
        QString sql = QStringLiteral("UPDATE RECEBIMENTO SET ") + Crlf;
        QList<ValorSql> valores;
        // The standing at the bank moves only as the table moves it, on the stored row:
        // a confirmation passes the bank's answer (3 confirmed, -1 rejected; any other
        // value leaves the standing as it is), a settlement outside the bank queues the
        // write-off of a slip the bank holds, and one without it (BAIXA_REMESSA "0") is
        // the bank's own settlement.
        const auto situacao = [](SituacaoBanco::Evento evento, const QString &manter) {
            const auto coluna = [&](const char *nome, const QString &expressao) {
                const QString c = QLatin1String(nome);
                return c + QLatin1Char('=')
                       + (manter.isEmpty() ? expressao
                                           : QStringLiteral("CASE WHEN ") + manter + QStringLiteral(" THEN ") + c
                                                 + QStringLiteral(" ELSE ") + expressao + QStringLiteral(" END"));
            };
            return coluna("FL_REMESSASTATUS_RECB", SituacaoBanco::expressaoStatus(evento)) + QStringLiteral(", ")
                   + coluna("NM_REMESSA_RECB", SituacaoBanco::expressaoNumero(evento));
        };
        if (confirmacao) {
            const QString resposta = param(params, "FL_REMESSASTATUS_RECB").trimmed();
            // The texts depend on the event alone: built once, not for every line of a return.
            static const QString confirmada = situacao(SituacaoBanco::Evento::EntradaConfirmada, QString());
            static const QString rejeitada = situacao(SituacaoBanco::Evento::EntradaRejeitada, QString());
            if (resposta == QLatin1String("3"))
                sql += confirmada + QStringLiteral(", ");
            else if (resposta == QLatin1String("-1"))
                sql += rejeitada + QStringLiteral(", ");
            // The message is the caller's; a payment the bank reported after the charge
            // was closed, which older rows tell by their message alone, stays known.
            sql += QStringLiteral("FL_PAGOBANCO_RECB=NULLIF(") + SituacaoBanco::expressaoPagamentoGuardado()
                   + QStringLiteral(", 0), TX_REMESSAMSG_RECB=?, ST_DOCUMENTOEX_RECB=?") + Crlf;
            valores << texto("TX_REMESSAMSG_RECB") << texto("ST_DOCUMENTOEX_RECB");
        } else {
            sql += QStringLiteral("DT_RECEBIMENTO_RECB=?, DT_LIQUIDACAO_RECB=?, VL_TOTAL_RECB=?, FL_STATUS_RECB=?, ");
            valores << ValorSql::data(credito) << ValorSql::data(liquidacao)
                    << ValorSql::dinheiro(KxUteis::ToCurrency(param(params, "VL_TOTAL_RECB")))
                    << texto("FL_STATUS_RECB");
            // Settled outside the bank: the stored row, not the caller's copy, says
            // whether the bank holds the slip and must hear of its write-off. An entry
            // still waiting is taken out: the bank never had the slip. A replaced
            // original already had its write-off queued or sent.
            static const QString manual =
                situacao(SituacaoBanco::Evento::LiquidacaoManual, QStringLiteral("FL_STATUS_RECB = 4")) + Crlf;
            // the bank's own settlement: a mark left by a payment of the slip
            // while the charge was closed here no longer tells its story
            static const QString doBanco = situacao(SituacaoBanco::Evento::Pagamento, QString())
                                           + QStringLiteral(", TX_REMESSAMSG_RECB=NULLIF(TX_REMESSAMSG_RECB, ")
                                           + SqlTexto::literal(SituacaoBanco::marcaPagoDepoisDeEncerrada())
                                           + QStringLiteral(")") + Crlf;
            sql += baixaAqui ? manual : doBanco;
            sql += QStringLiteral(", ID_FORMAPAGAMENTO_RECB=?") + Crlf;
            valores << ValorSql::inteiro(inteiroSql(param(params, "ID_FORMAPAGAMENTO_RECB")).toLongLong());
            // The observation is the charge's own: only a text the clerk typed replaces it.
            if (comComplemento) {
                sql += QStringLiteral(", ST_COMPLEMENTO_RECB=?") + Crlf;
                valores << texto("ST_COMPLEMENTO_RECB");
            }
        }
        QList<ValorSql> conta;
        std::optional<ValorSql> contaEscolhida;
        if (outraConta) {
            // A settlement books the money on the chosen account (ID_CONTA_CB), whatever
            // account the stored charge is on. The bank data the charge keeps are those
            // of the account that registered its slip: the bank may still answer for it
            // (a late confirmation of a refused entry, a payment of a slip never sent or
            // written off by the bank, a reversal), its answers are searched among that
            // account's slips and its write-off goes out to that bank
            // (TCobranca::condicaoRemessaDaConta). Only a confirmation, the bank's own
            // word on where the slip is, moves them, where the charge is not on the
            // chosen account already.
            contaEscolhida = ValorSql::inteiro(inteiroSql(param(params, "ID_CONTA_CB")).toLongLong());
            if (confirmacao) {
                const auto copia = [&](const char *coluna, int tamanho) {
                    return QStringLiteral("%1=CASE WHEN ID_CONTA_CB IS NOT DISTINCT FROM ? THEN %1 ELSE "
                                          "CAST(? AS VARCHAR(%2)) END, ")
                        .arg(QLatin1String(coluna))
                        .arg(tamanho);
                };
                sql += QStringLiteral(", ") + copia("ST_CONTA_CB", 25) + copia("ST_AGENCIABANCO_CB", 45)
                       + copia("ST_BANCO_CB", 3).chopped(2);
                valores << *contaEscolhida << texto("ST_CONTA_CB") << *contaEscolhida << texto("ST_AGENCIABANCO_CB")
                        << *contaEscolhida << texto("ST_BANCO_CB");
            }
            sql += QStringLiteral(", ID_CONTA_CB=?") + Crlf;
            valores << *contaEscolhida;
            conta << *contaEscolhida << texto("ST_CONTA_CB") << texto("ST_AGENCIABANCO_CB") << texto("ST_BANCO_CB");
        }
        sql += QStringLiteral("WHERE ID_RECEBIMENTO_RECB = ?");
        valores << ValorSql::inteiro(idCobranca);
        // Only an open charge is settled, and the statement itself says so: two
        // users who both saw it open cannot both settle it. The charge row is
        // written first, so whoever comes second waits for or collides with
        // the first instead of adding lines of its own. An original an agreement
        // replaced is settled too: its payment is money received, and the clerk
        // hears that the agreement's instalments are still due.
        // A caller that computed what is due from the issued amount it read (a list)
        // settles only while the stored charge is still issued for that amount.
        const QString emitidoLido = param(params, "VL_EMITIDO_RECB").trimmed();
        const bool comEmitido = !emitidoLido.isEmpty();
        const QString condicaoEmitido =
            comEmitido ? Crlf + QStringLiteral("AND VL_EMITIDO_RECB = ")
                             + KxUteis::SqlDecimalToCurrency(emitidoLido).toDecimalText()
                       : QString();
        // Interest and fine were computed from the due date and the rates the caller
        // read (the date is never empty; an empty rate is none of the charge's own):
        // a charge moved or given other rates since is refused, not settled with
        // charges the stored row does not owe.
        const QString vencimentoLido = param(params, "DT_VENCIMENTO_RECB").trimmed();
        const bool comEncargos = !vencimentoLido.isEmpty();
        QString condicaoEncargos;
        QList<ValorSql> conferidos = valores;
        if (comEncargos) {
            const auto taxa = [&](const char *nome) {
                const QString lida = param(params, nome).trimmed();
                return lida.isEmpty() ? ValorSql::nulo() : ValorSql::dinheiro(KxUteis::SqlDecimalToCurrency(lida));
            };
            condicaoEncargos = Crlf + QStringLiteral("AND DT_VENCIMENTO_RECB = ? AND VL_TXJUROS_RECB IS NOT DISTINCT "
                                                     "FROM ? AND VL_TXMULTA_RECB IS NOT DISTINCT FROM ?");
            conferidos << ValorSql::data(Conversion::toDate(vencimentoLido)) << taxa("VL_TXJUROS_RECB")
                       << taxa("VL_TXMULTA_RECB");
        }
        // The typed observation replaces the one the clerk saw, not one another clerk wrote since.
        if (comComplemento) {
            condicaoEncargos += Crlf + QStringLiteral("AND COALESCE(ST_COMPLEMENTO_RECB, '') = ?");
            conferidos << texto("ST_COMPLEMENTO_LIDO");
        }
        const bool comConferidos = comEncargos || comComplemento;
        const QString condicaoAberta =
            Crlf + QStringLiteral("AND FL_STATUS_RECB IN (0, 3)") + condicaoEmitido + condicaoEncargos;
        const QString condicaoSubstituida =
            Crlf + QStringLiteral("AND FL_STATUS_RECB = 4") + condicaoEmitido + condicaoEncargos;

        // Everything from here on stands or falls together. The statement answers the
        // account the money is booked on, as the row now stands; nothing when it
        // changed no row.
        bool aberta = true;
        bool substituida = false;
        QStringList aPedir;
        const QString devolve = Crlf + QStringLiteral("RETURNING ID_RECEBIMENTO_RECB, ID_CONTA_CB");
        QString contaGravada;
        const auto gravar = [&](const QString &texto, const QList<ValorSql> &comValores) {
            const ResultadoSql r = ComandoPreparado(texto + devolve, conexao()).consultar(comValores);
            if (r.vazio() || r.texto(0, QStringLiteral("ID_RECEBIMENTO_RECB")).isEmpty())
                return false;
            contaGravada = r.texto(0, QStringLiteral("ID_CONTA_CB")).trimmed();
            return true;
        };
        {
            TransacaoDados transacao(conexao(), TransacaoDados::Tipo::Preparada);
            try {
                if (confirmacao) {
                    gravar(sql, valores);
                } else {
                    aberta = gravar(sql + condicaoAberta, conferidos);
                    if (!aberta)
                        substituida = aberta = gravar(sql + condicaoSubstituida, conferidos);
                }
            } catch (const ErroDados &e) {
                if (!ErrosServidor::conflito(e))
                    throw;
                transacao.rollback();
                return recusaDoEstado(conexao(), id, true, comEmitido, comConferidos, emitidoLido);
            }
            if (aberta) {
                if (outraConta) {
                    // the lines go where the charge's money went; lines already there stay as they are
                    ComandoPreparado(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_CONTA_CB=?, ST_CONTA_CB=?, "
                                                    "ST_AGENCIABANCO_CB=?, ST_BANCO_CB=? WHERE ID_BOLETO_COMP=? "
                                                    "AND ID_CONTA_CB IS DISTINCT FROM ?"),
                                     conexao())
                        .executar(conta << ValorSql::inteiro(idCobranca) << *contaEscolhida);
                }
                gravarLinhasEspeciais(params, id);
                // settled here, a slip whose bank gets no remittance is asked to be written off;
                // the bank's own settlement queues no write-off: nothing to read
                if (baixaAqui)
                    aPedir = BaixaNoBanco::aPedir(conexao(), QList<qint64>{idCobranca});
                usuario->WriteAudit(1, QStringLiteral("Liquidação de cobrança: #") + param(params, "ID_RECEBIMENTO_RECB")
                                           + QStringLiteral(" no valor de ") + param(params, "VL_TOTAL_RECB")
                                           + QStringLiteral(" na conta ") + contaGravada);
                transacao.commit();
            }
        }
        if (!aberta)
            return recusaDoEstado(conexao(), id, false, comEmitido, comConferidos, emitidoLido);
        if (substituida)
            return BaixaNoBanco::comLinhas(TKxParams::ReturnResult(-1, avisoAcordo(conexao(), idCobranca)), aPedir);
        return BaixaNoBanco::comLinhas(TKxParams::ReturnResult(-1), aPedir);
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro a liquidar boleto"));
    }
}

QString TCobranca::encargosAlterados(qint64 idCobranca)
{
    return QStringLiteral("A cobrança #%1 foi alterada por outro usuário depois que a lista foi carregada. "
                          "Atualize a lista e liquide a cobrança novamente.")
        .arg(idCobranca);
}

QString TCobranca::valorAlterado(qint64 idCobranca)
{
    return QStringLiteral("O valor da cobrança #%1 foi alterado por outro usuário depois que a lista foi carregada. "
                          "Atualize a lista e liquide a cobrança novamente.")
        .arg(idCobranca);
}

void TCobranca::gravarLinhasEspeciais(const TKxParams &params, const QString &id)
{
    bool alguma = KxUteis::ToCurrency(param(params, "VALOR_TAXA")) > Currency();
    for (const LinhaEspecial &linha : LinhasEspeciais)
        alguma = alguma || vale(linha, KxUteis::ToCurrency(param(params, linha.parametro)));
    if (!alguma)
        return;

    // The lines go where the charge's money is now, with that account's bank data (the
    // charge's own copies name the account that registered its slip).
    const qint64 idCobranca = id.toLongLong();
    const ResultadoSql copias =
        ComandoPreparado(QStringLiteral("SELECT R.ID_SACADO_SAC, COALESCE(CB.ST_CONTA_CB, R.ST_CONTA_CB) AS ST_CONTA_CB, "
                                        "COALESCE(CB.ST_BANCO_CB, R.ST_BANCO_CB) AS ST_BANCO_CB, "
                                        "COALESCE(CB.ST_AGENCIABANCO_CB, R.ST_AGENCIABANCO_CB) AS ST_AGENCIABANCO_CB, "
                                        "R.ID_EMPRESA_EMP, R.ID_CONTA_CB FROM RECEBIMENTO R LEFT JOIN CONTA_BANCO CB "
                                        "ON CB.ID_CONTA_CB = R.ID_CONTA_CB WHERE R.ID_RECEBIMENTO_RECB = ?"),
                         conexao())
            .consultar({ValorSql::inteiro(idCobranca)});
    const auto copia = [&](const char *coluna) { return ValorSql::textoOuNulo(copias.texto(0, QLatin1String(coluna))); };
    const ValorSql hoje = ValorSql::data(Clock::today());
    ComandoPreparado gravar(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_PRODUTO_PRD, ST_VALOR_COMP, ID_BOLETO_COMP, "
                                           "ID_SACADO_COMP, ST_CONTA_CB, ST_BANCO_CB, ST_AGENCIABANCO_CB, ID_EMPRESA_COMP, "
                                           "ID_CONTA_CB, FL_ESPECIAL_COMP, ID_PGMTINDEVIDO_COMP, ST_MESANO_COMP, "
                                           "ST_COMPLEMENTO_COMP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
                            conexao());
    // A difference left for the customer's next charge says where it comes from: this
    // charge, the day it was paid and the kind its caller passed.
    const std::optional<QDate> pagamento = Conversion::readDate(param(params, "DT_LIQUIDACAO_RECB").trimmed());
    const auto origem = [&](const LinhaEspecial &linha) {
        return ValorSql::texto(
            LinhasAguardando::textoOrigem(linha.origem, idCobranca, pagamento.value_or(Clock::today())));
    };

    for (const LinhaEspecial &linha : LinhasEspeciais) {
        Currency valor = KxUteis::ToCurrency(param(params, linha.parametro));
        if (!vale(linha, valor))
            continue;
        if (linha.produto == 999999993)
            valor = -valor;
        gravar.executar({ValorSql::inteiro(linha.produto), ValorSql::dinheiro(valor),
                         linha.daCobranca ? ValorSql::inteiro(idCobranca) : ValorSql::nulo(),
                         copia("ID_SACADO_SAC"), copia("ST_CONTA_CB"), copia("ST_BANCO_CB"),
                         copia("ST_AGENCIABANCO_CB"), copia("ID_EMPRESA_EMP"), copia("ID_CONTA_CB"),
                         linha.daCobranca ? ValorSql::nulo() : ValorSql::inteiro(idCobranca), hoje,
                         linha.daCobranca ? ValorSql::nulo() : origem(linha)});
    }
}

bool TCobranca::estornarCobranca(int idCobranca, int status, Currency total, std::optional<int> statusLido,
                                 QString *recusa, QStringList *valoresAlterados)
{
    QStringList alterados;
    const QString id = QString::number(idCobranca);
    bool mudou = true;
    try {
        // A reversal that stopped half-way would leave a settled charge without the
        // lines that explain its total. The charge row goes first and only from the
        // status expected, so two users cannot both reverse it, nor one reverse
        // what another is settling.
        TransacaoDados transacao(conexao());
        const QString esperado = statusLido ? QStringLiteral("FL_STATUS_RECB = ") + QString::number(*statusLido)
                                            : QStringLiteral("FL_STATUS_RECB IN (0, 1, 3)");
        // Back to open means back to replaced while an agreement that stands holds
        // the charge: its instalments bill the same debt.
        const QString novo = status == 0 ? sqlStatusAposEstorno(idCobranca)
                                         : SqlTexto::literal(QString::number(status));
        mudou = exe(QStringLiteral("UPDATE RECEBIMENTO ") + Crlf + QStringLiteral("SET FL_STATUS_RECB=")
                    + novo + QStringLiteral(", VL_TOTAL_RECB=")
                    + KxUteis::CurrencyToDecimalText(total) + Crlf
                    + QStringLiteral(" ,DT_LIQUIDACAO_RECB=NULL, DT_RECEBIMENTO_RECB=NULL") + Crlf
                    + QStringLiteral("WHERE ID_RECEBIMENTO_RECB=") + SqlTexto::literal(id) + Crlf
                    + QStringLiteral("AND ") + esperado)
                == 1;
        if (mudou) {
            if (status == 0) {
                (void)travarAcordosDoOriginal(*this, idCobranca);
                const QString diferenca = recolherCobrancaDaDiferenca(*this, idCobranca, nullptr, &alterados);
                if (!diferenca.isEmpty()) {
                    transacao.rollback();
                    if (recusa)
                        *recusa = diferenca;
                    return false;
                }
            }
            // a settlement's difference the charge took when issued stays on it
            exe(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=") + id
                + QStringLiteral(" AND FL_ESPECIAL_COMP = 1 AND NOT ") + LinhasAguardando::condicaoTomada());
            exe(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO WHERE ID_PGMTINDEVIDO_COMP=") + id
                + QStringLiteral(" AND ID_BOLETO_COMP IS NULL"));
            auditarSessao(conexao(), QStringLiteral("Cobrança estornada por arquivo retorno: #") + id
                                         + QStringLiteral(" no valor de ") + KxUteis::CurrencyToText(total));
            transacao.commit();
            if (valoresAlterados)
                *valoresAlterados << alterados;
        }
    } catch (const ErroDados &e) {
        if (recusa)
            *recusa = ErrosServidor::conflito(e)
                          ? QStringLiteral("A cobrança está sendo alterada por outro usuário. Tente novamente.")
                          : e.message();
        return false;
    } catch (const std::exception &e) {
        if (recusa)
            *recusa = QString::fromUtf8(e.what());
        return false;
    }
    if (mudou)
        return true;
    if (recusa) {
        bool existe = false;
        const int atual = statusAtual(conexao(), id, &existe);
        if (!existe)
            *recusa = QStringLiteral("Cobrança não encontrada.");
        else if (atual == status)
            *recusa = QStringLiteral("Cobrança já estornada.");
        else
            *recusa = QStringLiteral("A cobrança foi alterada por outro usuário.");
    }
    return false;
}

void TCobranca::voltarParaContaDoBoleto(TKxBDados &dados, int idCobranca)
{
    const QString id = QString::number(idCobranca);
    const QString doBoleto = QStringLiteral("CONTA_BANCO.ST_BANCO_CB = RECEBIMENTO.ST_BANCO_CB AND "
                                            "CONTA_BANCO.ST_AGENCIABANCO_CB = RECEBIMENTO.ST_AGENCIABANCO_CB AND "
                                            "CONTA_BANCO.ST_CONTA_CB = RECEBIMENTO.ST_CONTA_CB");
    const QString daEmpresa = QStringLiteral("CONTA_BANCO.ID_EMPRESA_EMP = RECEBIMENTO.ID_EMPRESA_EMP AND ") + doBoleto;
    // Decided on the stored row: a charge already on an account with its slip's
    // bank data (never moved, or moved before the bank registered the slip, whose
    // bank data then followed the money) stays.
    const int movida = dados.exe(
        QStringList{QStringLiteral("UPDATE RECEBIMENTO SET ID_CONTA_CB = (SELECT FIRST 1 CONTA_BANCO.ID_CONTA_CB FROM "
                                   "CONTA_BANCO WHERE ")
                        + daEmpresa
                        + QStringLiteral(" ORDER BY COALESCE(CONTA_BANCO.FL_DESATIVAR_CB, 0), CONTA_BANCO.ID_CONTA_CB)"),
                    QStringLiteral("WHERE ID_RECEBIMENTO_RECB = ") + id + QStringLiteral(" AND FL_STATUS_RECB IN (0, 4)"),
                    QStringLiteral("AND NOT EXISTS (SELECT 1 FROM CONTA_BANCO WHERE "
                                   "CONTA_BANCO.ID_CONTA_CB = RECEBIMENTO.ID_CONTA_CB AND ")
                        + doBoleto + QStringLiteral(")"),
                    QStringLiteral("AND EXISTS (SELECT 1 FROM CONTA_BANCO WHERE ") + daEmpresa + QStringLiteral(")")}
            .join(Crlf));
    if (movida != 1)
        return;
    // the settlement took its lines along to the other account
    const auto daCobranca = [&](const char *coluna) {
        return QStringLiteral("%1 = (SELECT RECEBIMENTO.%1 FROM RECEBIMENTO WHERE RECEBIMENTO.ID_RECEBIMENTO_RECB = %2)")
            .arg(QLatin1String(coluna), id);
    };
    dados.exe(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ") + daCobranca("ID_CONTA_CB") + QStringLiteral(", ")
              + daCobranca("ST_BANCO_CB") + QStringLiteral(", ") + daCobranca("ST_AGENCIABANCO_CB")
              + QStringLiteral(", ") + daCobranca("ST_CONTA_CB") + QStringLiteral(" WHERE ID_BOLETO_COMP = ") + id);
}

QString TCobranca::filtrarNossoNumero(const QString &numero)
{
    QString filtrado;
    for (const QChar c : numero) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('/')
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            filtrado.append(c);
    }
    return filtrado;
}

bool TCobranca::buscarPorNossoNumero(const QString &numero)
{
    return buscarNossoNumero(numero, QStringLiteral("SELECT * FROM RECEBIMENTO") + Crlf
                                         + QStringLiteral("    left join conta_banco on (conta_banco.ID_CONTA_CB= recebimento.ID_CONTA_CB)"));
}

namespace {

QString condicaoNossoNumero(const QString &numero)
{
    // the filtered number holds no wildcard, so this is the LIKE n% the bank's
    // number asks for, and it can walk the index
    return QStringLiteral("where RECEBIMENTO.ST_NOSSONUMERO_RECB STARTING WITH ")
           + SqlTexto::literal(TCobranca::filtrarNossoNumero(numero)) + Crlf
           + QStringLiteral("AND RECEBIMENTO.ST_NOSSONUMERO_RECB <> ''");
}

} // namespace

namespace {

const QString ColunasParaRetorno = QStringLiteral(
    "SELECT R.ID_RECEBIMENTO_RECB, R.FL_STATUS_RECB, R.ST_NOSSONUMERO_RECB, R.VL_EMITIDO_RECB, "
    "R.DT_VENCIMENTO_RECB, R.VL_TXJUROS_RECB, R.VL_TXMULTA_RECB, R.ID_EMPRESA_EMP, "
    "COALESCE(R.FL_PAGOBANCO_RECB, 0) AS PAGOBANCO, R.ST_DOCUMENTOEX_RECB, "
    "COALESCE(R.FL_REMESSASTATUS_RECB, 0) AS RS, R.ID_CONTA_CB, R.ST_BANCO_CB, R.ST_AGENCIABANCO_CB, "
    "R.ST_CONTA_CB, R.VL_JUROSBANCO_RECB, R.VL_MULTABANCO_RECB, R.DT_VENCIMENTOBANCO_RECB FROM RECEBIMENTO R ");

} // namespace

ResultadoSql TCobranca::buscarParaLiquidacao(const QStringList &numeros, const QList<qint64> &ids,
                                             const QStringList &documentos)
{
    // The filtered numbers hold no wildcard, so STARTING WITH is the LIKE n% the
    // bank's number asks for; each part walks its index (the nosso número's, the
    // bank's number's, the key's), and the statement's text depends only on how many
    // of each there are.
    QStringList partes;
    QList<ValorSql> valores;
    for (const QString &numero : numeros) {
        partes << QStringLiteral("(R.ST_NOSSONUMERO_RECB STARTING WITH ? AND R.ST_NOSSONUMERO_RECB <> '')");
        valores << ValorSql::texto(filtrarNossoNumero(numero));
    }
    for (const qint64 id : ids) {
        partes << QStringLiteral("R.ID_RECEBIMENTO_RECB = ?");
        valores << ValorSql::inteiro(id);
    }
    for (const QString &documento : documentos) {
        partes << QStringLiteral("(R.ST_DOCUMENTOEX_RECB STARTING WITH ? AND R.ST_DOCUMENTOEX_RECB <> '')");
        valores << ValorSql::texto(filtrarNossoNumero(documento));
    }
    if (partes.isEmpty())
        return ResultadoSql();
    return ComandoPreparado(ColunasParaRetorno + QStringLiteral("WHERE ") + partes.join(QStringLiteral(" OR ")),
                            conexao())
        .consultar(valores);
}

ResultadoSql TCobranca::contasParaRetorno()
{
    return ComandoPreparado(QStringLiteral("SELECT ID_CONTA_CB, ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, "
                                           "ST_CONTA_CB, ST_CODIGOACENTE_CB, ST_CODEMPRESA_CB, NM_EMISSAO_CB, "
                                           "ST_CARTEIRA_CB, NM_CNAB_CB, ST_CAMPOEXTRA_CB FROM CONTA_BANCO "
                                           "ORDER BY ID_CONTA_CB"),
                            conexao())
        .consultar({});
}

bool TCobranca::guardarNumeroDoBanco(qint64 idCobranca, const QString &lido, const QString &numero,
                                     TDadosSeguranca *usuario, const QString &auditoria)
{
    TransacaoDados transacao(conexao(), TransacaoDados::Tipo::Preparada);
    if (ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET ST_DOCUMENTOEX_RECB = ? WHERE ID_RECEBIMENTO_RECB = ? "
                                        "AND COALESCE(ST_DOCUMENTOEX_RECB, '') = ?"),
                         conexao())
            .executar({ValorSql::texto(numero), ValorSql::inteiro(idCobranca), ValorSql::texto(lido)})
        != 1) {
        transacao.rollback();
        return false;
    }
    if (usuario)
        usuario->registrarAuditoria(auditoria);
    transacao.commit();
    return true;
}

bool TCobranca::buscarNossoNumero(const QString &numero, const QString &selecao)
{
    try {
        OpenSql(selecao + Crlf + condicaoNossoNumero(numero));
    } catch (const KxError &) {
        return false;
    }
    return true;
}
