#include "RetornoProcessamento.h"

#include "AlteracaoVencimento.h"
#include "BaixaNoBanco.h"
#include "CamposConta.h"
#include "CobrancaClass.h"
#include "CobrancaEncargos.h"
#include "ComandoPreparado.h"
#include "Conversion.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "ErroServidor.h"
#include "Errors.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "LancamentoDoPagamento.h"
#include "LiquidacaoPeloCredito.h"
#include "NumeroDoBanco.h"
#include "PagamentoDepoisDeEncerrada.h"
#include "PrincipalUteis.h"
#include "RetornoPadrao.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"
#include "dadosSeguranca.h"

#include <algorithm>
#include <utility>
#include <QRegularExpression>

namespace {

QString dataCurta(const QDate &d)
{
    // A row without the date cannot be settled: the settlement refuses an empty one.
    if (d.isNull())
        throw ConversionError(QStringLiteral("'' não é uma data válida."));
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString dinheiro(Currency valor)
{
    return KxUteis::CurrencyToText(valor);
}

// " (customer's name)" of the charge, for the clerk's warnings; empty when unknown.
QString nomeDoSacado(int idCobranca)
{
    try {
        const QString nome = ComandoPreparado(QStringLiteral("SELECT S.ST_NOME_SAC FROM RECEBIMENTO R JOIN SACADO S ON "
                                                             "S.ID_SACADO_SAC = R.ID_SACADO_SAC WHERE "
                                                             "R.ID_RECEBIMENTO_RECB = ?"))
                                 .consultar({ValorSql::inteiro(idCobranca)})
                                 .texto(0, QStringLiteral("ST_NOME_SAC"))
                                 .trimmed();
        return nome.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nome);
    } catch (const KxError &) {
        // the warning goes out without the name
        return {};
    }
}

} // namespace

QString TResumoRetorno::mensagemLiquidacao() const
{
    return QStringLiteral("%1 itens processados com sucesso.\r\n%2 itens falharam.\r\n"
                          "%3 itens ja estavam liquidados.\r\n%4 itens cancelados.")
        .arg(sucesso)
        .arg(falhas)
        .arg(jaLiquidados)
        .arg(cancelados)
           + respostasDoBanco()
           + (comDiferenca > 0 ? QStringLiteral("\r\n%1 itens liquidados deixaram diferença para a próxima cobrança "
                                                "do cliente: veja abaixo.")
                                     .arg(comDiferenca)
                               : QString())
           + (pagosEmDuplicidade > 0
                  ? QStringLiteral("\r\n%1 itens pagos em duplicidade: devolva ou credite o valor ao cliente.")
                        .arg(pagosEmDuplicidade)
                  : QString())
           + (avisos.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + avisos.join(QStringLiteral("\r\n")));
}

// What the bank answered on the slips, told with the counts so that a return that
// only confirms entries does not read as nothing done.
QString TResumoRetorno::respostasDoBanco() const
{
    QString texto;
    const auto contar = [&texto](int quantos, const char *frase) {
        if (quantos > 0)
            texto += QStringLiteral("\r\n%1 ").arg(quantos) + QString::fromUtf8(frase);
    };
    contar(entradasConfirmadas, "entradas confirmadas pelo banco.");
    contar(recusasDoBanco, "recusas do banco: veja o motivo em cada linha.");
    contar(baixasDoBanco, "baixas informadas pelo banco.");
    contar(estornosDoBanco, "estornos informados pelo banco.");
    return texto;
}

QString TResumoRetorno::mensagemEstorno() const
{
    return QStringLiteral("%1 itens estornados com sucesso.\r\n%2 itens falharam.").arg(sucesso).arg(falhas);
}

TProcessadorRetorno::TProcessadorRetorno(TDadosSeguranca *usuario, Configuracao configuracao)
    : m_usuario(usuario),
      m_configuracao(std::move(configuracao)),
      m_busca(usuario),
      m_operacoes(std::make_unique<TCobranca>())
{
}

TProcessadorRetorno::~TProcessadorRetorno() = default;

// A search the database could not answer is the row's failure, told as such:
// never "Não encontrado". A line whose company field names a charge keeping
// another number of the bank is refused alone, and told.
bool TProcessadorRetorno::localizarOuRelatar(TLinhaRetorno &linha, Cobranca &cobranca, TResumoRetorno &resumo)
{
    Busca busca = Busca::NaoEncontrada;
    QString motivo;
    try {
        busca = m_busca.localizar(linha, cobranca, motivo);
    } catch (const KxError &e) {
        linha.mensagem = QStringLiteral("Falha ao procurar a cobrança: ") + e.message();
        ++resumo.falhas;
        return false;
    }
    switch (busca) {
    case Busca::Encontrada:
        return true;
    case Busca::OutroNumero:
        linha.mensagem = motivo;
        resumo.avisos << QStringLiteral("Cobrança #%1: %2").arg(cobranca.id).arg(motivo);
        break;
    case Busca::Ambigua:
        linha.mensagem = QStringLiteral("Nosso número em mais de uma cobrança")
                         + (motivo.isEmpty() ? QString() : QStringLiteral(". ") + motivo);
        break;
    case Busca::NaoEncontrada:
        linha.mensagem = QStringLiteral("Não encontrado");
        break;
    }
    ++resumo.falhas;
    return false;
}

namespace {

// The closing dates and late-charge settings of a run are read once, and read
// again by the next run.
class LeiturasDaExecucao
{
public:
    LeiturasDaExecucao(TDadosSeguranca *usuario, std::map<QDate, std::unique_ptr<EncargosEmLote>> &encargos)
        : m_usuario(usuario), m_encargos(encargos)
    {
        m_encargos.clear();
        if (m_usuario)
            m_usuario->lembrarFechamentos(true);
    }
    ~LeiturasDaExecucao()
    {
        m_encargos.clear();
        if (m_usuario)
            m_usuario->lembrarFechamentos(false);
    }
    LeiturasDaExecucao(const LeiturasDaExecucao &) = delete;
    LeiturasDaExecucao &operator=(const LeiturasDaExecucao &) = delete;

private:
    TDadosSeguranca *m_usuario;
    std::map<QDate, std::unique_ptr<EncargosEmLote>> &m_encargos;
};

} // namespace

TResumoRetorno TProcessadorRetorno::liquidar(QList<TLinhaRetorno> &linhas)
{
    TResumoRetorno resumo;
    const LeiturasDaExecucao leituras(m_usuario, m_encargos);
    Principal::progresso().definirTotal(linhas.size());
    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();

    const bool confiarBanco = m_configuracao
                              && m_configuracao(QStringLiteral("retorno.confiarbanco")).trimmed()
                                     == QLatin1String("sempre");
    const Currency tolerancia = KxUteis::ToCurrency(
        m_configuracao ? m_configuracao(QStringLiteral("retorno.diferencapermitida")) : QString());

    for (qsizetype i = 0; i < linhas.size(); ++i) {
        Principal::atualizarProgresso(i + 1);
        Principal::desenharProgresso();
        TLinhaRetorno &linha = linhas[i];
        // A line that could not be read settles nothing.
        if (!linha.recusa.isEmpty()) {
            linha.mensagem = linha.recusa;
            ++resumo.falhas;
            continue;
        }
        Cobranca cobranca;
        if (!localizarOuRelatar(linha, cobranca, resumo))
            continue;
        // The first line that gives the bank's number of a slip the bank numbers
        // leaves it on the charge: the later lines and the write-off name it.
        if (!cobranca.numeroNovo.isEmpty()) {
            QString motivo;
            bool guardado = false;
            try {
                guardado = m_busca.guardarNumero(linha, cobranca, motivo);
            } catch (const KxError &e) {
                motivo = QStringLiteral("Falha ao guardar o número do banco: ") + e.message();
            }
            if (!guardado) {
                linha.mensagem = motivo;
                ++resumo.falhas;
                continue;
            }
        }
        switch (linha.operacao) {
        case int(OperacaoRetorno::Liquidar):
            if (linha.valorPago <= Currency()) {
                // A settlement at 0,00 would erase the debt: the bank paid nothing,
                // whatever the charge's status, and the standing stays as it is.
                linha.mensagem = cobranca.status == 0 || cobranca.status == 3
                                     ? QStringLiteral("Liquidação sem valor pago (0,00): a cobrança não foi liquidada "
                                                      "e segue em aberto; confira o retorno com o banco.")
                                     : QStringLiteral("Liquidação sem valor pago (0,00): nada foi alterado; confira "
                                                      "o retorno com o banco.");
                ++resumo.falhas;
                resumo.avisos << QStringLiteral("Cobrança #%1: %2").arg(cobranca.id).arg(linha.mensagem);
            } else if (cobranca.status == 1 || cobranca.status == 2) {
                PagamentoDepoisDeEncerrada::liquidar(linha, cobranca.id, cobranca.status == 1, resumo);
            } else if (PagamentoDepoisDeEncerrada::PagamentoNaCobranca estornado;
                       // only a charge keeping a payment the bank took back is read again for it
                       cobranca.pagoBanco == int(SituacaoBanco::PagamentoGuardado::EstornadoPeloBanco)
                       && PagamentoDepoisDeEncerrada::estornadoPeloBanco(cobranca.id, linha, estornado)) {
                linha.mensagem = PagamentoDepoisDeEncerrada::textoJaEstornado(estornado);
                resumo.avisos << QStringLiteral("Cobrança #%1: %2").arg(cobranca.id).arg(linha.mensagem);
            } else {
                QStringList resposta;
                QList<LinhasAguardando::Deixada> deixadas;
                try {
                    resposta = liquidarLinha(linha, cobranca, confiarBanco, tolerancia, &deixadas);
                } catch (const std::exception &) {
                    linha.mensagem = QStringLiteral("Falhou liquidação");
                    ++resumo.falhas;
                    break;
                }
                const QString recusa = Principal::valorDaLista(QStringLiteral("msg_erro"), resposta).trimmed();
                const QString erro = Principal::valorDaLista(QStringLiteral("id_erro"), resposta).trimmed();
                // Another user settled, cancelled or is changing this charge since
                // it was read: that is this row's outcome, not a reason to stop.
                if (erro == QLatin1String("6")) {
                    PagamentoDepoisDeEncerrada::liquidar(linha, cobranca.id, true, resumo);
                    break;
                }
                if (erro == QLatin1String("7") || erro == QString::number(TCobranca::ErroValorAlterado)) {
                    linha.mensagem = recusa;
                    ++resumo.falhas;
                    break;
                }
                if (!recusa.isEmpty()) {
                    Dialogs::warning(recusa);
                    Principal::atualizarProgresso(0);
                    Principal::desenharProgresso();
                    resumo.interrompido = true;
                    return resumo;
                }
                linha.mensagem = QStringLiteral("Liquidado");
                ++resumo.sucesso;
                // what waits for the customer is told as it arises, as the settlement dialog shows it
                if (const QString deixado = LinhasAguardando::textoDeixadas(deixadas); !deixado.isEmpty()) {
                    linha.mensagem += QStringLiteral("; fica para a próxima cobrança do cliente: ") + deixado;
                    ++resumo.comDiferenca;
                    resumo.avisos << QStringLiteral("Cobrança #%1%2: liquidada; fica para a próxima cobrança do "
                                                    "cliente: %3.")
                                         .arg(cobranca.id)
                                         .arg(nomeDoSacado(cobranca.id), deixado);
                }
                if (linha.liquidacaoPorSaldo)
                    resumo.avisos << QStringLiteral("Cobrança #%1: liquidada pelo saldo de %2; confira se o pagamento "
                                                    "parcial que o banco recebeu antes foi lançado.")
                                         .arg(cobranca.id)
                                         .arg(dinheiro(linha.valorPago));
                if (const QString aviso = Principal::valorDaLista(QStringLiteral("alerta"), resposta).trimmed();
                    !aviso.isEmpty())
                    resumo.avisos << aviso;
            }
            break;
        case int(OperacaoRetorno::LiquidacaoParcial):
            // Nothing books part of a charge: the money must not go unseen.
            linha.mensagem = QStringLiteral("Pagamento parcial de %1 em %2 não lançado: a cobrança segue em aberto "
                                            "pelo valor total.")
                                 .arg(dinheiro(linha.valorPago),
                                      linha.liquidacao.isNull() ? QStringLiteral("data não informada")
                                                                : linha.liquidacao.toString(QStringLiteral("dd/MM/yyyy")));
            resumo.avisos << QStringLiteral("Cobrança #%1: %2").arg(cobranca.id).arg(linha.mensagem);
            break;
        case int(OperacaoRetorno::EntradaConfirmada):
        case int(OperacaoRetorno::Rejeitado):
        case int(OperacaoRetorno::BaixaConfirmada):
        case int(OperacaoRetorno::InstrucaoRecusada):
        case int(OperacaoRetorno::BaixaOuLiquidacaoEstornada):
        case int(OperacaoRetorno::VencimentoAlterado):
        case int(OperacaoRetorno::VencimentoRecusado):
            alterarStatus(linha, cobranca, resumo);
            break;
        default:
            // The bank's own words on a row that moves nothing but asks the clerk to decide.
            if (linha.avisar)
                resumo.avisos << QStringLiteral("Cobrança #%1: %2").arg(cobranca.id).arg(linha.mensagem);
            break;
        }
    }
    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();
    return resumo;
}

QStringList TProcessadorRetorno::liquidarLinha(const TLinhaRetorno &linha, const Cobranca &cobranca,
                                               bool confiarBanco, Currency tolerancia,
                                               QList<LinhasAguardando::Deixada> *deixadas)
{
    const QString liquidacao = dataCurta(linha.liquidacao);
    const QString credito = dataCurta(linha.credito);
    const Currency pago = linha.valorPago;
    const Currency face = cobranca.emitido;

    // The charge as the search read it; the indexes and the company's rates once
    // per settlement date of the run, not once per row.
    std::unique_ptr<EncargosEmLote> &lote = m_encargos[linha.liquidacao];
    if (!lote)
        lote = std::make_unique<EncargosEmLote>(QDateTime(linha.liquidacao, QTime(0, 0)));
    const QStringList encargos = lote->calcular(cobranca.idEmpresa, cobranca.emitido, cobranca.vencimento,
                                                cobranca.taxaJuros, cobranca.taxaMulta, cobranca.noBanco)
                                     .linhas();
    const Currency multa = KxUteis::ToCurrency(Principal::valorDaLista(QStringLiteral("Multa"), encargos));
    const Currency desconto = KxUteis::ToCurrency(Principal::valorDaLista(QStringLiteral("Desconto"), encargos));
    const Currency juros = KxUteis::ToCurrency(Principal::valorDaLista(QStringLiteral("Juros"), encargos));

    TKxParams params = m_operacoes->liquidarCobrancaGp(m_usuario);
    params.SetParam(QStringLiteral("VL_TOTAL_RECB"), dinheiro(pago));
    params.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), QString::number(cobranca.id));
    // What is due was computed from the charge as the search read it: a charge
    // another clerk re-issued, moved or gave other rates since is refused, not
    // settled with a difference the stored row does not owe.
    params.SetParam(QStringLiteral("VL_EMITIDO_RECB"), cobranca.emitido.toDecimalText());
    if (cobranca.vencimento.isValid()) {
        params.SetParam(QStringLiteral("DT_VENCIMENTO_RECB"), cobranca.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
        const auto taxa = [](const QString &lida) {
            return lida.trimmed().isEmpty() ? QString() : KxUteis::ToCurrency(lida).toDecimalText();
        };
        params.SetParam(QStringLiteral("VL_TXJUROS_RECB"), taxa(cobranca.taxaJuros));
        params.SetParam(QStringLiteral("VL_TXMULTA_RECB"), taxa(cobranca.taxaMulta));
    }
    // Settled by the bank (no write-off asked): the settlement moves the standing as
    // the table's Pagamento does on the stored row; these values are not written.
    params.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"),
                    QString::number(SituacaoBanco::statusGravado(SituacaoBanco::Estado::LiquidadaPeloBanco)));
    params.SetParam(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), QStringLiteral("0"));
    params.SetParam(QStringLiteral("NM_REMESSA_RECB"), QStringLiteral("0"));
    params.SetParam(QStringLiteral("TX_REMESSAMSG_RECB"), QString());
    params.SetParam(QStringLiteral("DT_LIQUIDACAO_RECB"), liquidacao);
    params.SetParam(QStringLiteral("DT_RECEBIMENTO_RECB"), credito);
    params.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("1"));

    *deixadas = LancamentoDoPagamento::lancar(params, {face, juros, multa, desconto}, pago, cobranca.noBanco,
                                              confiarBanco, tolerancia);
    return m_operacoes->liquidarCobranca(params.CheckParams());
}

namespace {

// The bank's word a row carries, for the rows that change the charge's standing.
std::optional<EventoBanco> eventoDaLinha(const TLinhaRetorno &linha)
{
    switch (linha.operacao) {
    case int(OperacaoRetorno::EntradaConfirmada):
        return EventoBanco::EntradaConfirmada;
    case int(OperacaoRetorno::Rejeitado):
        return linha.recusaDeComando ? EventoBanco::ComandoRecusado : EventoBanco::EntradaRejeitada;
    case int(OperacaoRetorno::BaixaConfirmada):
        return EventoBanco::Baixada;
    case int(OperacaoRetorno::InstrucaoRecusada):
        return EventoBanco::InstrucaoRecusada;
    case int(OperacaoRetorno::BaixaOuLiquidacaoEstornada):
        return EventoBanco::BaixaOuLiquidacaoEstornada;
    case int(OperacaoRetorno::VencimentoAlterado):
        return EventoBanco::VencimentoAlterado;
    case int(OperacaoRetorno::VencimentoRecusado):
        return EventoBanco::VencimentoRecusado;
    default:
        return std::nullopt;
    }
}

} // namespace

void TProcessadorRetorno::alterarStatus(TLinhaRetorno &linha, const Cobranca &cobranca, TResumoRetorno &resumo)
{
    const std::optional<EventoBanco> evento = eventoDaLinha(linha);
    if (!evento)
        return;
    const bool recusa = *evento == EventoBanco::EntradaRejeitada || *evento == EventoBanco::ComandoRecusado
                        || *evento == EventoBanco::InstrucaoRecusada || *evento == EventoBanco::VencimentoRecusado;
    const QString motivo = recusa ? motivoRejeicao(linha) : QString();
    const QString documento =
        *evento == EventoBanco::EntradaConfirmada ? linha.nossoNumero.trimmed() : QString();
    QString erro;
    QString texto;
    m_valoresAlterados.clear();
    const std::optional<DesfechoBanco> desfecho =
        aplicarResposta(cobranca, *evento, documento, motivo, erro, &linha, &texto);
    // written or not with the row's outcome
    const QStringList alterados = std::exchange(m_valoresAlterados, {});
    if (desfecho)
        resumo.avisos << alterados;
    if (!desfecho) {
        linha.mensagem = erro.isEmpty() ? QStringLiteral("Não foi possível alterar status.")
                                        : QStringLiteral("Falhou Estorno: ") + erro;
        return;
    }
    linha.mensagem = texto.isEmpty() ? textoDoDesfecho(*desfecho, motivo) : texto;
    switch (*evento) {
    case EventoBanco::EntradaConfirmada:
        ++resumo.entradasConfirmadas;
        break;
    case EventoBanco::EntradaRejeitada:
    case EventoBanco::ComandoRecusado:
    case EventoBanco::InstrucaoRecusada:
    case EventoBanco::VencimentoRecusado:
        ++resumo.recusasDoBanco;
        break;
    case EventoBanco::Baixada:
        ++resumo.baixasDoBanco;
        break;
    case EventoBanco::BaixaOuLiquidacaoEstornada:
        ++resumo.estornosDoBanco;
        break;
    case EventoBanco::VencimentoAlterado:
        break;
    }
    // A write-off left queued for a bank that gets no remittance from the program is
    // asked of the bank by the clerk.
    const bool baixaNaFila = *desfecho == DesfechoBanco::BaixaPendente || *desfecho == DesfechoBanco::BaixaRecusada
                             || *desfecho == DesfechoBanco::BaixaEstornadaNaFila
                             || *desfecho == DesfechoBanco::EstornoComLiquidacaoAqui
                             || *desfecho == DesfechoBanco::PagamentoEstornadoNaFila;
    const QString aPedir = baixaNaFila ? BaixaNoBanco::aPedir(nullptr, cobranca.id) : QString();
    if (*desfecho == DesfechoBanco::BaixaPendente && !aPedir.isEmpty())
        linha.mensagem = aPedir;
    else if (precisaDoBalconista(*desfecho))
        resumo.avisos << QStringLiteral("Cobrança #%1: %2").arg(cobranca.id).arg(linha.mensagem);
    if (!aPedir.isEmpty())
        resumo.avisos << aPedir;
}

std::optional<DesfechoBanco> TProcessadorRetorno::aplicarResposta(const Cobranca &cobranca, EventoBanco evento,
                                                                  const QString &documento, const QString &motivo,
                                                                  QString &erro, const TLinhaRetorno *linha,
                                                                  QString *texto)
{
    const QString id = QString::number(cobranca.id);
    // the account's columns that tell how the bank numbers the slip
    QStringList conta;
    // the due date stored, and the one the bank holds while a new one waits
    QDate vencimento, vencimentoDoBanco;
    const auto lerEstado = [&]() {
        const ResultadoSql r = ComandoPreparado(
                                   QStringLiteral("SELECT FL_STATUS_RECB, COALESCE(FL_REMESSASTATUS_RECB, 0) AS RS, "
                                                  "COALESCE(NM_REMESSA_RECB, 0) AS NM, CASE WHEN ")
                                       + SituacaoBanco::condicaoPagoDepoisDeEncerrada()
                                       + QStringLiteral(" THEN 1 ELSE 0 END AS PDE, C.ST_BANCO_CB, C.NM_EMISSAO_CB, "
                                                        "C.ST_CARTEIRA_CB, C.NM_CNAB_CB, C.ST_CAMPOEXTRA_CB, "
                                                        "RECEBIMENTO.ST_DOCUMENTOEX_RECB, "
                                                        "RECEBIMENTO.DT_VENCIMENTO_RECB, "
                                                        "RECEBIMENTO.DT_VENCIMENTOBANCO_RECB "
                                                        "FROM RECEBIMENTO LEFT JOIN CONTA_BANCO C ON "
                                                        "C.ID_CONTA_CB = COALESCE(CAST(? AS INTEGER), RECEBIMENTO.ID_CONTA_CB) "
                                                        "WHERE ID_RECEBIMENTO_RECB = ?"))
                                   .consultar({cobranca.idContaRegistro > 0 ? ValorSql::inteiro(cobranca.idContaRegistro)
                                                                            : ValorSql::nulo(),
                                               ValorSql::inteiro(cobranca.id)});
        conta.clear();
        for (const char *coluna : {"ST_BANCO_CB", "NM_EMISSAO_CB", "ST_CARTEIRA_CB", "NM_CNAB_CB", "ST_CAMPOEXTRA_CB",
                                   "ST_DOCUMENTOEX_RECB"})
            conta << r.texto(0, QLatin1String(coluna));
        vencimento = r.data(0, QStringLiteral("DT_VENCIMENTO_RECB"));
        vencimentoDoBanco = r.data(0, QStringLiteral("DT_VENCIMENTOBANCO_RECB"));
        EstadoNoBanco e;
        e.status = int(r.inteiro(0, QStringLiteral("FL_STATUS_RECB")));
        e.statusRemessa = int(r.inteiro(0, QStringLiteral("RS")));
        e.remessa = int(r.inteiro(0, QStringLiteral("NM")));
        e.pagoDepoisDeEncerrada = r.inteiro(0, QStringLiteral("PDE")) == 1;
        return e;
    };
    bool estornando = false;
    try {
        TKxBDados dados;
        TransacaoDados transacao;
        // The row is held first and decided as it is stored: what another clerk or
        // run changes meanwhile waits or collides instead of being overwritten.
        if (dados.exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = FL_STATUS_RECB WHERE "
                                     "ID_RECEBIMENTO_RECB = ")
                      + id)
            != 1)
            return std::nullopt;
        const EstadoNoBanco antes = lerEstado();
        const bool estorno = evento == EventoBanco::BaixaOuLiquidacaoEstornada;
        const auto guardado = estorno ? PagamentoDepoisDeEncerrada::ler(cobranca.id) : std::nullopt;
        const SituacaoBanco::PagamentoGuardado tipoGuardado =
            guardado ? guardado->pagamento.tipo : SituacaoBanco::PagamentoGuardado::Nenhum;
        // The bank writes a reversal with no amount and no date. On a closed charge
        // whose kept payment is taken back, and not settled by the bank since, it is
        // that reversal read again (or late): whatever the bank did since (a
        // write-off it confirmed) stands.
        if (estorno && tipoGuardado == SituacaoBanco::PagamentoGuardado::EstornadoPeloBanco
            && ((antes.status != 0 && antes.status != 3
                 && SituacaoBanco::estado(antes.statusRemessa) != SituacaoBanco::Estado::LiquidadaPeloBanco)
                || (linha && guardado->pagamento.mesmo(*linha)))) {
            transacao.commit();
            return DesfechoBanco::Ultrapassada;
        }
        // The bank's settlement undone here left the charge as never sent; the bank
        // taking that payment back holds the slip again all the same.
        const bool estornoDoPagamentoDesfeito = estorno && tipoGuardado == SituacaoBanco::PagamentoGuardado::EstornadoAqui
                                                && SituacaoBanco::estado(antes.statusRemessa)
                                                       == SituacaoBanco::Estado::NuncaEnviada;
        EstadoNoBanco visto = antes;
        if (estornoDoPagamentoDesfeito)
            visto.statusRemessa = SituacaoBanco::statusGravado(SituacaoBanco::Estado::Registrada);
        DecisaoBanco decisao = decidirRespostaDoBanco(evento, visto);
        const DesfechoBanco desfecho = decisao.desfecho;
        if (decisao.estornarLiquidacao) {
            estornando = true;
            // the payment the bank took back stays known: its file read again settles nothing
            TCobranca::guardarPagamentoDoBanco(dados, cobranca.id, SituacaoBanco::PagamentoGuardado::EstornadoPeloBanco);
            if (!m_operacoes->estornarCobranca(cobranca.id, 0, cobranca.emitido, 1, &erro, &m_valoresAlterados)) {
                if (erro.isEmpty())
                    erro = QStringLiteral("a cobrança mudou desde a leitura.");
                return std::nullopt;
            }
            // The slip the bank settled, now on the charge the reversal left (open, or
            // replaced again while its agreement stands): the reversal's own
            // reopening cannot tell that the bank holds the slip again.
            EstadoNoBanco estornada = lerEstado();
            estornada.statusRemessa = antes.statusRemessa;
            estornada.remessa = antes.remessa;
            decisao = decidirRespostaDoBanco(evento, estornada);
        }
        // Only a slip the bank numbers keeps the bank's number, as its sequence.
        // A usable number kept already in another form of the same (printed, or fixed
        // by the clerk) stays as it is.
        QString numero = decisao.gravarNumero ? NumeroDoBanco::daConfirmacao(conta.at(0), conta.at(1), conta.at(2),
                                                                            conta.at(3), conta.at(4), documento)
                                              : QString();
        if (!numero.isEmpty() && NumeroDoBanco::mesmoNumero(conta.at(0), conta.at(5), numero)
            && NumeroDoBanco::informado(NumeroDoBanco::paraInstrucao(conta.at(0), conta.at(4), conta.at(5))))
            numero.clear();
        // The bank kept its date: the charge takes it back, and says so.
        QString mensagem;
        if (decisao.voltarAoVencimentoDoBanco && vencimentoDoBanco.isValid())
            mensagem = AlteracaoVencimento::recusadaPeloBanco(vencimento, vencimentoDoBanco, motivo);
        // no remittance takes the write-off to this bank: the charge says it waits for the clerk
        else if (desfecho == DesfechoBanco::BaixaPendente && !CamposConta::RemessaEscrita(conta.at(0)))
            mensagem = SituacaoBanco::descricao(SituacaoBanco::Estado::BaixaNaFila, false) + QStringLiteral(".");
        // a write-off queued again there waits for the clerk too, and says so
        else if (!CamposConta::RemessaEscrita(conta.at(0))
                 && textoDoDesfecho(desfecho, motivo, false) != textoDoDesfecho(desfecho, motivo))
            mensagem = textoDoDesfecho(desfecho, motivo, false);
        if (texto)
            *texto = mensagem;
        if (decisao.statusRemessa || decisao.remessa || !numero.isEmpty() || decisao.esquecerVencimentoDoBanco) {
            QStringList campos;
            QList<ValorSql> valores;
            if (decisao.voltarAoVencimentoDoBanco)
                campos << QStringLiteral("DT_VENCIMENTO_RECB = COALESCE(DT_VENCIMENTOBANCO_RECB, DT_VENCIMENTO_RECB)");
            if (decisao.voltarAoVencimentoDoBanco || decisao.esquecerVencimentoDoBanco)
                campos << QStringLiteral("DT_VENCIMENTOBANCO_RECB = NULL");
            if (decisao.statusRemessa) {
                campos << QStringLiteral("FL_REMESSASTATUS_RECB = ?");
                valores << ValorSql::inteiro(*decisao.statusRemessa);
            }
            if (decisao.remessa) {
                campos << QStringLiteral("NM_REMESSA_RECB = ?");
                valores << ValorSql::inteiro(*decisao.remessa);
            }
            if (!numero.isEmpty()) {
                campos << QStringLiteral("ST_DOCUMENTOEX_RECB = ?");
                valores << ValorSql::texto(numero);
            }
            if (decisao.gravarMensagem) {
                // What the clerk must know stays on the charge; a confirmation clears it.
                campos << QStringLiteral("TX_REMESSAMSG_RECB = ?");
                const QString guardado = !mensagem.isEmpty()                   ? mensagem
                                         : desfecho == DesfechoBanco::Gravado   ? QString()
                                         : desfecho == DesfechoBanco::Rejeitada ? motivo
                                                                                : textoDoDesfecho(desfecho, motivo);
                valores << ValorSql::texto(guardado);
            }
            // The bank took back the second payment: the customer paid once again. The
            // payment stays known as reversed, so its file read again moves nothing.
            if (desfecho == DesfechoBanco::PagamentoEstornadoNaFila || estornoDoPagamentoDesfeito) {
                campos << QStringLiteral("FL_PAGOBANCO_RECB = ?");
                valores << ValorSql::inteiro(int(SituacaoBanco::PagamentoGuardado::EstornadoPeloBanco));
            } else if ((desfecho == DesfechoBanco::BaixaEstornadaNaFila
                        || desfecho == DesfechoBanco::EstornoComLiquidacaoAqui)
                       && tipoGuardado == SituacaoBanco::PagamentoGuardado::Nenhum) {
                // The bank took back a payment this program never read (its file comes
                // later, or never): kept as taken back, with no amount nor date when the
                // line names none, so that file read later keeps the write-off going.
                // (After a write-off the bank confirmed, the same line may undo that
                // write-off instead: a payment read later is then told to be checked
                // with the bank, not taken as the customer paying twice.)
                const bool comValor = linha && linha->valorPago > Currency();
                const bool comData = linha && linha->liquidacao.isValid();
                campos << QStringLiteral("FL_PAGOBANCO_RECB = ?, VL_PAGOBANCO_RECB = ?, DT_PAGOBANCO_RECB = ?");
                valores << ValorSql::inteiro(int(SituacaoBanco::PagamentoGuardado::EstornadoPeloBanco))
                        << (comValor ? ValorSql::dinheiro(linha->valorPago) : ValorSql::nulo())
                        << (comData ? ValorSql::data(linha->liquidacao) : ValorSql::nulo());
            }
            valores << ValorSql::inteiro(cobranca.id);
            ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET ") + campos.join(QStringLiteral(", "))
                             + QStringLiteral(" WHERE ID_RECEBIMENTO_RECB = ?"))
                .executar(valores);
        }
        // Registered again with a date of the bank's other than the charge's (a write-off
        // refused, a reversal): the instruction waits again.
        ComandoPreparado(AlteracaoVencimento::sqlReenviarAposReabertura(cobranca.id)
                         + QStringLiteral(" AND FL_STATUS_RECB=0"))
            .executar({});
        ComandoPreparado(AlteracaoVencimento::sqlEsquecerVencimentoDoBanco(cobranca.id)).executar({});
        // An entry of 0,00 its customer's credit covers (an earlier version sent such
        // ones) refused: no slip to pay, the credit settles it, as it is issued now.
        if (desfecho == DesfechoBanco::Rejeitada && LiquidacaoPeloCredito::liquidar(nullptr, cobranca.id) && texto)
            *texto = (mensagem.isEmpty() ? textoDoDesfecho(desfecho, motivo) : mensagem) + QStringLiteral(" ")
                     + LiquidacaoPeloCredito::aviso(nullptr, cobranca.id);
        transacao.commit();
        return desfecho;
    } catch (const ErroDados &e) {
        if (estornando)
            erro = ErrosServidor::conflito(e)
                       ? QStringLiteral("A cobrança está sendo alterada por outro usuário. Tente novamente.")
                       : e.message();
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

QString TProcessadorRetorno::motivoRejeicao(const TLinhaRetorno &linha)
{
    // The occurrence code only says "rejected"; the reason field says why.
    const QString motivo = linha.motivo.trimmed();
    if (linha.motivoDoBanco)
        return motivo.isEmpty() ? QString() : QStringLiteral("Motivo informado pelo banco: ") + motivo;
    if (linha.motivoFebraban) {
        // up to five codes, as the reader listed them
        QStringList motivos;
        for (const QString &codigo : motivo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool numerico = false;
            const char *texto = RetornoPadrao::TextoMotivoFebraban240(codigo.toInt(&numerico));
            motivos << (numerico && texto ? codigo + QStringLiteral(" - ") + QString::fromUtf8(texto)
                                          : QStringLiteral("Motivo informado pelo banco: ") + codigo);
        }
        return motivos.join(QStringLiteral("; "));
    }
    QString texto = motivo;
    bool numerico = false;
    const int codigo = motivo.left(2).toInt(&numerico);
    if (numerico && codigo != 0)
        TCobranca::descricaoMotivoRejeicao(codigo, texto);
    return texto;
}

QString configuracaoEmpresa(const QString &nome)
{
    TEmpresa propria;
    TEmpresa *empresa = empresaGlobal ? empresaGlobal : &propria;
    TKxParams params = empresa->lerConfiguracaoGp(nullptr);
    params.SetParam(QStringLiteral("ST_NOME_CONF"), nome);
    return Principal::valorDaLista(QStringLiteral("Conf"), empresa->lerConfiguracao(params));
}
