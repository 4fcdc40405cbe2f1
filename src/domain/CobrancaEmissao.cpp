// Issuing and editing charges; rates and composition lines.

#include "CobrancaClass.h"

#include "AlteracaoNoBanco.h"
#include "AlteracaoVencimento.h"
#include "Clock.h"
#include "ComandoPreparado.h"
#include "ContaBancoClass.h"
#include "Conversion.h"
#include "EncargosNoBanco.h"
#include "ErroServidor.h"
#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "ProximaCobranca.h"
#include "ReDararoraraThread.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"
#include "dadosSeguranca.h"
#include "kxxml.h"

#include <QRegularExpression>

#include <optional>

namespace {

const QString Crlf = QStringLiteral("\r\n");

const QString FaixaOcupada =
    QStringLiteral("Outro usuário está gerando cobranças nesta conta agora. Tente novamente.");

using OperacaoDominio::param;

using OperacaoDominio::permitido;

using OperacaoDominio::auditar;

QString textoMoeda(const QString &valor)
{
    return KxUteis::CurrencyToText(KxUteis::ToCurrency(valor));
}

// A short date (dd/mm/yyyy) as SQL carries it; "" stays "" (NULL). Raises
// ConversionError for anything that is not a date.
QString dataSql(const QString &data)
{
    if (data.trimmed().isEmpty())
        return {};
    return KxUteis::SqlDate(Conversion::toDate(data.trimmed()));
}

QString hojeSql()
{
    return KxUteis::SqlDate(Clock::today());
}

// A money text as an exact SQL decimal, unquoted.
void campoDecimal(TcustomDados &dados, const QString &coluna, const QString &valor)
{
    dados.AddField(coluna, KxUteis::ToSqlDecimal(valor), true);
}

// A money text as an exact amount, read as the SQL decimal it always went in as
// ("1.234,56" is 1234.56); one that is no decimal goes as text, for the engine to
// refuse as it always did.
ValorSql dinheiroSql(const QString &valor)
{
    bool ok = false;
    const QString decimal = KxUteis::ToSqlDecimal(valor);
    const Currency c = Currency::fromDecimalText(decimal, &ok);
    return ok ? ValorSql::dinheiro(c) : ValorSql::texto(decimal);
}

// "1234-5": what comes before the first "-", and the one character after it.
QPair<QString, QString> numeroEDigito(const QString &texto)
{
    const qsizetype traco = texto.indexOf(QLatin1Char('-'));
    if (traco < 0)
        return {QString(), texto.left(1)};
    return {texto.left(traco), texto.mid(traco + 1, 1)};
}

// What may stand for a rate in the rate statement: a decimal with a point, or NULL.
bool taxaSql(const QString &valor)
{
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString v = valor.trimmed();
    return v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 || decimal.match(v).hasMatch();
}

// The id the next charge would get, for a failure message; empty when unknown.
QString idEsperado(ConexaoDados *conexao)
{
    // The generator's current value: the trigger has not drawn an id for a row
    // refused before it ran (a value the column cannot take).
    try {
        return QString::number(ProximaCobranca::numero(conexao));
    } catch (const KxError &) {
        return QString();
    }
}

// The nosso número the document library gives the slip of that document.
QString nossoNumeroDoBoleto(TKxBoleto boleto, const QString &documento, bool soDigitos)
{
    boleto.numeroDocumento = documento;
    const QString nossoNumero = kxxml::AdicionarBoleto(boleto);
    return soDigitos ? KxUteis::OnlyDigits(nossoNumero) : nossoNumero;
}

void numerarEAuditar(ConexaoDados *conexao, qint64 idCobranca, const QString &nossoNumero, const QString &usuario,
                     const QString &auditoria)
{
    // One round trip for the charge's number and its audit line, through the engine
    // (the driver takes a block for a SELECT and fetches from it). The audit line is
    // written as TDadosSeguranca::WriteAudit writes it: one that the table refuses
    // does not stop the charge.
    ComandoPreparado(QStringLiteral(
                         "EXECUTE BLOCK (NN VARCHAR(60) = ?, ID BIGINT = ?, USU VARCHAR(1000) = ?, TX VARCHAR(1000) = ?) "
                         "AS BEGIN "
                         "UPDATE RECEBIMENTO SET ST_NOSSONUMERO_RECB = :NN WHERE ID_RECEBIMENTO_RECB = :ID; "
                         "BEGIN "
                         "INSERT INTO AUDITORIA (DT_DATA_AUD, ID_USUARIO_USU, ST_TEXTO_AUD, ST_EMPRESA_AUD) "
                         "VALUES ('NOW', :USU, :TX, '1'); "
                         "WHEN ANY DO BEGIN END "
                         "END "
                         "END"),
                     conexao)
        .executar({ValorSql::texto(nossoNumero), ValorSql::inteiro(idCobranca), ValorSql::texto(usuario),
                   ValorSql::texto(auditoria.left(150))});
}

// Why an edit made over a charge loaded with that status and issued amount may not
// go on; empty when it may (the charge's row is then taken for the caller's
// transaction). Only an open charge (0 or 3) is rewritten, whatever the caller
// loaded; a status or an amount not given is not compared, nor are columns absent
// from colunas (the other columns the editor loaded).
QString mudouDesdeACarga(ConexaoDados *conexao, const QString &id, const QString &statusCarregado,
                         const QString &emitidoCarregado, const ValoresCarregados &colunas)
{
    bool numero = false;
    const qint64 idCobranca = id.trimmed().toLongLong(&numero);
    if (!numero)
        throw KxError(QStringLiteral("'%1' não é um código válido.").arg(id));
    // Decided on the stored row, which stays taken until the rewrite commits: a charge
    // settled or cancelled since the window loaded it keeps what that wrote (its total,
    // its interest and fine lines), and one another clerk rewrote keeps that clerk's
    // amount and lines.
    QString sql = QStringLiteral("UPDATE RECEBIMENTO SET FL_STATUS_RECB = FL_STATUS_RECB "
                                 "WHERE ID_RECEBIMENTO_RECB = ? AND FL_STATUS_RECB IN (0, 3)");
    QList<ValorSql> valores{ValorSql::inteiro(idCobranca)};
    bool ok = false;
    const int carregado = statusCarregado.trimmed().toInt(&ok);
    if (ok) {
        sql += QStringLiteral(" AND FL_STATUS_RECB = ?");
        valores << ValorSql::inteiro(carregado);
    }
    if (!emitidoCarregado.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND VL_EMITIDO_RECB = ?");
        valores << ValorSql::dinheiro(KxUteis::SqlDecimalToCurrency(emitidoCarregado.trimmed()));
    }
    // every other column the editor loaded and writes back: a due date moved or a
    // rate set from the list since stays
    for (const auto &[coluna, valor] : colunas.itens()) {
        sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" IS NOT DISTINCT FROM ?");
        valores << valor;
    }
    try {
        if (ComandoPreparado(sql, conexao).executar(valores) == 1)
            return {};
    } catch (const ErroDados &e) {
        if (!ErrosServidor::conflito(e))
            throw;
        return QStringLiteral("A cobrança #%1 está sendo alterada por outro usuário. Tente novamente.").arg(idCobranca);
    }
    const ResultadoSql atual =
        ComandoPreparado(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ?"),
                         conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    if (atual.vazio())
        return QStringLiteral("A cobrança #%1 foi excluída por outro usuário.").arg(idCobranca);
    QString oQue = QStringLiteral("alterada");
    switch (atual.inteiro(0, QStringLiteral("FL_STATUS_RECB"))) {
    case 1:
        oQue = QStringLiteral("liquidada");
        break;
    case 2:
        oQue = QStringLiteral("cancelada");
        break;
    case 4:
        oQue = QStringLiteral("substituída por um acordo");
        break;
    }
    return QStringLiteral("A cobrança #%1 foi %2 por outro usuário depois de aberta para edição. As alterações não "
                          "foram salvas.")
        .arg(idCobranca)
        .arg(oQue);
}

} // namespace

TKxParams TCobranca::gerarBoletoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("IdSacado*;idContaBanco*;flStatus*;dtVencimento*(10);valor*;"
                                    "flComposicao;flImportacao;idOnline;idFormaPagamento;vlTxmulta;"
                                    "vlTxjuros;stNossoNumero;banco;agenciaBanco;contabanco;complemento;"
                                    "nossoNumeroFixo;flOnline;nossoNumero;IS_LIQUIDADA;dtRecebimento"),
                     usuario);
}

QStringList TCobranca::gerarBoleto(const TKxParams &params)
{
    m_idEmitido.clear();
    m_pendente.reset();
    if (!permitido(params, 10))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));

    const QString idSacado = param(params, "IdSacado");
    const QString idConta = param(params, "idContaBanco");
    const QString valor = param(params, "valor");
    const QString dtVencimento = param(params, "dtVencimento");
    const QString idOnline = param(params, "idOnline");

    // Only the Brazilian form is money: "10.50" from a plug-in or the API would go
    // in as 1.050,00.
    try {
        KxUteis::ToCurrencyBrazilian(valor, QStringLiteral("valor"));
    } catch (const ConversionError &e) {
        return TKxParams::ErrorResult(1, e.message());
    }

    // Dates are read before anything is written: a date that is not one must not
    // cost the account a number of its range.
    const QDate vencimento = dtVencimento.trimmed().isEmpty() ? QDate() : Conversion::toDate(dtVencimento.trimmed());
    const bool liquidada = KxUteis::ToInt(param(params, "IS_LIQUIDADA")) == 1;
    const QDate recebimento = liquidada && !dataSql(param(params, "dtRecebimento")).isEmpty()
                                  ? Conversion::toDate(param(params, "dtRecebimento").trimmed())
                                  : QDate();

    // All or nothing: a charge that cannot be issued gives its number back to the
    // account's range. Its statements are prepared once for every charge.
    TransacaoDados transacao(conexao(), TransacaoDados::Tipo::Fila);
    QString banco = param(params, "banco");
    QString agencia = param(params, "agenciaBanco");
    QString conta = param(params, "contabanco");
    const ContaEmissao dados = contaEmissao(idConta);
    if (banco.isEmpty() || agencia.isEmpty() || conta.isEmpty()) {
        banco = dados.banco;
        agencia = dados.agencia;
        conta = dados.conta;
    }
    QString codigoCedente = dados.codigoCedente;
    if (codigoCedente.trimmed().isEmpty()) {
        codigoCedente = dados.conta;
        if (!codigoCedente.contains(QLatin1Char('-')))
            codigoCedente += QLatin1Char('-');
    }

    // An empty value is null, as the column builder writes it.
    const auto campo = [](const QString &v) { return v.isEmpty() ? ValorSql::nulo() : ValorSql::texto(v); };
    const QString nossoNumeroFixo = param(params, "nossoNumeroFixo");
    const QString flOnline = param(params, "flOnline");
    const QString txJuros = param(params, "vlTxjuros");
    const QString txMulta = param(params, "vlTxmulta");
    // The local date is read once per charge: each read asks the system for the time zone.
    const QDate dataDeHoje = Clock::today();
    const ValorSql hoje = ValorSql::data(dataDeHoje);
    QList<ValorSql> valores{
        campo(idConta), ValorSql::inteiro(1), campo(param(params, "idFormaPagamento")), campo(idOnline),
        campo(idSacado), hoje, hoje, hoje, ValorSql::data(recebimento), ValorSql::data(recebimento),
        ValorSql::data(vencimento), campo(flOnline.isEmpty() ? QStringLiteral("0") : flOnline),
        campo(param(params, "flStatus")),
        // The flag is read as a boolean ("1" or "SIM"); the integer column takes it as 1 or 0.
        nossoNumeroFixo.isEmpty() ? ValorSql::nulo()
                                  : ValorSql::inteiro(KxUteis::BoolToInt(KxUteis::ToBool(nossoNumeroFixo))),
        campo(agencia), campo(banco), campo(conta),
        // Typed texts are kept as typed, quotes included.
        campo(param(params, "complemento")), dinheiroSql(valor), dinheiroSql(valor),
        ValorSql::inteiro(param(params, "flImportacao") == QLatin1String("1") ? 1 : 0),
        txJuros.trimmed().isEmpty() ? ValorSql::nulo() : dinheiroSql(txJuros),
        txMulta.trimmed().isEmpty() ? ValorSql::nulo() : dinheiroSql(txMulta),
        // a range account's number is written when it is taken, last
        ValorSql::nulo()};
    ComandoPreparado inserir(QStringLiteral(
        "INSERT INTO RECEBIMENTO (ID_CONTA_CB, ID_EMPRESA_EMP, ID_FORMAPAGAMENTO_RECB, ID_ONLINE_RECB, ID_SACADO_SAC, "
        "DT_CANCELAMENTO_RECB, DT_GERACAO_RECB, DT_IMPRESSAO_RECB, DT_RECEBIMENTO_RECB, DT_LIQUIDACAO_RECB, "
        "DT_VENCIMENTO_RECB, FL_ONLINE_RECB, FL_STATUS_RECB, FL_NOSSONUMEROFIXO_RECB, ST_AGENCIABANCO_CB, ST_BANCO_CB, "
        "ST_CONTA_CB, ST_COMPLEMENTO_RECB, VL_TOTAL_RECB, VL_EMITIDO_RECB, FL_IMPORTACAO_RECB, VL_TXJUROS_RECB, "
        "VL_TXMULTA_RECB, ST_DOCUMENTOEX_RECB, NM_IMPRESSOES_RECB, ST_NOSSONUMERO_RECB) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?) "
        "RETURNING ID_RECEBIMENTO_RECB"),
        conexao());

    // The slip is numbered from the online id when there is one; otherwise from the
    // charge's id or, on a range account, from the number it takes last.
    NumeracaoPendente numeracao;
    numeracao.idOnline = idOnline.trimmed().isEmpty() ? QString() : idOnline;
    numeracao.idSacado = idSacado;
    numeracao.valor = textoMoeda(valor);
    numeracao.vencimento = dtVencimento;
    numeracao.usuario = params.user();
    QString documento = numeracao.idOnline;
    // A lost connection, a full disk, a conflict: the clerk is told which.
    const auto erroInsercao = [&](const KxError *erro = nullptr) {
        return numeracao.falha(documento, erro && ErrosServidor::falhaDe(*erro) != FalhaServidor::Outra
                                              ? erro->message()
                                              : QString());
    };

    // A charge numbered by its id, or by a number taken later, is written first: the
    // id its insert trigger draws is unique however many clerks issue at once.
    // Until the commit nobody else sees the row.
    const bool semDocumento = documento.isEmpty();
    QString idCobranca;
    if (semDocumento) {
        try {
            idCobranca = QString::number(
                inserir.consultar(QList<ValorSql>(valores) << ValorSql::nulo()).inteiro(0, QStringLiteral("ID_RECEBIMENTO_RECB")));
        } catch (const KxError &e) {
            if (!dados.usaFaixa)
                documento = idEsperado(conexao());
            return TKxParams::ErrorResult(1, erroInsercao(&e));
        }
        if (!dados.usaFaixa)
            documento = idCobranca;
    }

    // The library's session for numbering; it stays open: printing starts its own.
    // A range account without an online id opens it once it has its number.
    if (!documento.isEmpty())
        kxxml::Nova(19, 0, QString());
    QString nossoNumero = param(params, "nossoNumero");
    const bool fixo = KxUteis::ToBool(nossoNumeroFixo)
                      && !(dados.carteira.trimmed() == QLatin1String("112") && banco.trimmed() == QLatin1String("341"));
    numeracao.calcular = !fixo && nossoNumero.isEmpty();
    numeracao.soDigitos = banco.trimmed() == QLatin1String("041");
    if (numeracao.calcular) {
        const auto numeroConta = numeroEDigito(conta);
        const auto numeroAgencia = numeroEDigito(agencia);
        TKxBoleto &boleto = numeracao.boleto;
        boleto.banco = banco;
        boleto.numeroConta = numeroConta.first;
        boleto.digitoConta = numeroConta.second;
        boleto.codigoCedente = codigoCedente;
        boleto.agencia = numeroAgencia.first;
        boleto.digitoAgencia = numeroAgencia.second;
        boleto.valor = valor;
        boleto.campoExtra = dados.campoExtra;
        boleto.carteira = dados.carteira;
        boleto.vencimento = dtVencimento;
        boleto.dataProcessamento = dataDeHoje.toString(QStringLiteral("dd/MM/yyyy"));
        boleto.codigoEmpresa = dados.codigoEmpresa;
        if (!documento.isEmpty()) {
            try {
                nossoNumero = nossoNumeroDoBoleto(boleto, documento, numeracao.soDigitos);
                numeracao.calcular = false;
            } catch (const KxError &e) {
                // A bank the library cannot number: nothing is kept.
                return TKxParams::ErrorResult(1, numeracao.falha(documento, e.message()));
            }
        }
    }
    if (numeracao.soDigitos)
        nossoNumero = KxUteis::OnlyDigits(nossoNumero);
    numeracao.nossoNumero = nossoNumero;

    try {
        if (!semDocumento) {
            idCobranca = QString::number(
                inserir.consultar(valores << campo(nossoNumero)).inteiro(0, QStringLiteral("ID_RECEBIMENTO_RECB")));
            if (!dados.usaFaixa)
                auditar(params, numeracao.auditoria(documento));
        } else if (!dados.usaFaixa) {
            gravarNossoNumero(idCobranca.toLongLong(), nossoNumero, params.user(), numeracao.auditoria(documento));
        }
        if (dados.usaFaixa) {
            numeracao.idCobranca = idCobranca.toLongLong();
            numeracao.idConta = idConta;
            // The caller's own rows for the charge go in before the number is taken.
            if (m_adiarNumeracao && !transacao.propria()) {
                m_pendente = numeracao;
            } else {
                const QStringList numerada = numerar(numeracao);
                if (!numerada.isEmpty())
                    return numerada;
            }
        }
        transacao.commitVerificando([&] { return gravada(conexao(), idCobranca.toLongLong()); });
    } catch (const KxError &e) {
        // Another clerk's change inside the caller's transaction: the caller's whole
        // work starts again (a snapshot cannot see the other's number).
        if (!transacao.propria() && ErrosServidor::falhaDe(e) == FalhaServidor::Conflito)
            throw;
        // the server could not be asked after the commit: not a failure to report
        if (ErrosServidor::falhaDe(e) == FalhaServidor::ResultadoIncerto)
            return TKxParams::ErrorResult(1, QStringLiteral("A cobrança Cliente(") + idSacado + QLatin1Char(')')
                                                 + (documento.isEmpty() ? QString() : QStringLiteral(" #") + documento)
                                                 + QStringLiteral(" no valor de ") + numeracao.valor
                                                 + QStringLiteral(" pode ter sido gravada. ") + e.message());
        return TKxParams::ErrorResult(1, erroInsercao(&e));
    }
    m_ultimaEmitida = {idCobranca.toLongLong(), banco, agencia, conta};
    m_idEmitido = idCobranca;
    return TKxParams::ReturnResult(-1);
}

QString TCobranca::NumeracaoPendente::auditoria(const QString &documento) const
{
    return QStringLiteral("Nova cobrança #") + documento + QStringLiteral(" Cliente(") + idSacado
           + QStringLiteral(") no valor de ") + valor + QStringLiteral(" Vencimento \"") + vencimento
           + QStringLiteral("\".");
}

QString TCobranca::NumeracaoPendente::falha(const QString &documento, const QString &motivo) const
{
    // a range account's charge refused before it took its number has none to show
    QString texto = QStringLiteral("Impossível gerar nova cobrança Cliente(") + idSacado + QLatin1Char(')')
                    + (documento.isEmpty() ? QString() : QStringLiteral(" #") + documento)
                    + QStringLiteral(" no valor de ") + valor;
    if (!motivo.isEmpty())
        texto += QStringLiteral(". ") + motivo;
    return texto;
}

QStringList TCobranca::numerarEmitida()
{
    if (!m_pendente)
        return {};
    const NumeracaoPendente pendente = *std::exchange(m_pendente, std::nullopt);
    return numerar(pendente);
}

QStringList TCobranca::numerar(const NumeracaoPendente &pendente)
{
    // Clerks taking numbers of one range queue on the account's row; the engine
    // already took its turn again each time another clerk's commit got there
    // first. What still reaches here is a wait that ran out: in a transaction of the
    // Fila kind the clerk is told; in another kind the caller's whole work starts again.
    qint64 numero = 0;
    try {
        if (!TContaBanco::reservarNossoNumero(conexao(), pendente.idConta, pendente.idCobranca, numero))
            return TKxParams::ErrorResult(2, TContaBanco::FaixaExcedida);
    } catch (const ErroDados &e) {
        if (ErrosServidor::falhaDe(e) != FalhaServidor::Conflito || !TransacaoDados::emFila(conexao()))
            throw;
        return TKxParams::ErrorResult(1, FaixaOcupada);
    }
    // With an online id the slip was numbered, and its nosso número written, with the charge.
    const bool peloIdOnline = !pendente.idOnline.isEmpty();
    const QString documento = peloIdOnline ? pendente.idOnline : QString::number(numero);
    QString nossoNumero = pendente.nossoNumero;
    if (!peloIdOnline)
        kxxml::Nova(19, 0, QString());
    if (pendente.calcular) {
        try {
            nossoNumero = nossoNumeroDoBoleto(pendente.boleto, documento, pendente.soDigitos);
        } catch (const KxError &e) {
            return TKxParams::ErrorResult(1, pendente.falha(documento, e.message()));
        }
    }
    if (!peloIdOnline)
        gravarNossoNumero(pendente.idCobranca, nossoNumero, pendente.usuario, pendente.auditoria(documento));
    else if (pendente.usuario)
        pendente.usuario->WriteAudit(1, pendente.auditoria(documento));
    return {};
}

void TCobranca::gravarNossoNumero(qint64 idCobranca, const QString &nossoNumero, TDadosSeguranca *usuario,
                                  const QString &auditoria)
{
    if (!nossoNumero.isEmpty() && usuario && usuario->conexao() == conexao()
        && !TransacaoDados::abertaNoDriver(conexao())) {
        numerarEAuditar(conexao(), idCobranca, nossoNumero, usuario->usuario(), auditoria);
        return;
    }
    if (!nossoNumero.isEmpty())
        ComandoPreparado(QStringLiteral("UPDATE RECEBIMENTO SET ST_NOSSONUMERO_RECB = ? WHERE ID_RECEBIMENTO_RECB = ?"),
                         conexao())
            .executar({ValorSql::texto(nossoNumero), ValorSql::inteiro(idCobranca)});
    if (usuario)
        usuario->WriteAudit(1, auditoria);
}

bool TCobranca::gravada(ConexaoDados *conexao, qint64 idCobranca)
{
    return !ComandoPreparado(QStringLiteral("SELECT 1 AS HA FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ?"), conexao)
                .consultar({ValorSql::inteiro(idCobranca)})
                .vazio();
}

TCobranca::ContaEmissao TCobranca::contaEmissao(const QString &idConta)
{
    if (m_contasDoLote) {
        const auto lida = m_contasDoLote->constFind(idConta);
        if (lida != m_contasDoLote->constEnd())
            return lida.value();
    }
    const ResultadoSql r =
        ComandoPreparado(QStringLiteral("SELECT ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, ST_CODIGOACENTE_CB, "
                                        "ST_CAMPOEXTRA_CB, ST_CARTEIRA_CB, ST_CODEMPRESA_CB, FL_USARFAIXANN_CB "
                                        "FROM CONTA_BANCO WHERE ID_CONTA_CB = ?"),
                         conexao())
            .consultar({ValorSql::texto(idConta.trimmed())});
    const auto texto = [&](const char *coluna) { return r.texto(0, QLatin1String(coluna)); };
    ContaEmissao conta;
    conta.banco = texto("ST_BANCO_CB");
    conta.agencia = texto("ST_AGENCIABANCO_CB");
    conta.conta = texto("ST_CONTA_CB");
    conta.codigoCedente = texto("ST_CODIGOACENTE_CB");
    conta.campoExtra = texto("ST_CAMPOEXTRA_CB");
    conta.carteira = texto("ST_CARTEIRA_CB");
    conta.codigoEmpresa = texto("ST_CODEMPRESA_CB");
    conta.usaFaixa = KxUteis::ToInt(texto("FL_USARFAIXANN_CB")) == 1;
    if (m_contasDoLote)
        m_contasDoLote->insert(idConta, conta);
    return conta;
}

TCobranca::LoteEmissao::LoteEmissao(TCobranca &cobranca) : m_cobranca(cobranca)
{
    m_cobranca.m_contasDoLote.emplace();
}

TCobranca::LoteEmissao::~LoteEmissao()
{
    m_cobranca.m_contasDoLote.reset();
}

TKxParams TCobranca::editarCobrancaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("ID_SACADO_SAC*;ID_CONTA_CB*;ID_RECEBIMENTO_RECB*;DT_VENCIMENTO_RECB*(10);"
                                    "VL_TOTAL_RECB*;FL_IMPORTACAO_RECB;ID_ONLINE_RECB;ID_FORMAPAGAMENTO_RECB;"
                                    "VL_TXMULTA_RECB;VL_TXJUROS_RECB;ST_AGENCIABANCO_CB;ST_CONTA_CB;"
                                    "ST_BANCO_CB;ST_COMPLEMENTO_RECB;FL_NOSSONUMEROFIXO_RECB;FL_ONLINE_RECB;"
                                    "FL_STATUS_RECB;VL_EMITIDO_RECB"),
                     usuario);
}

QString TCobranca::recusaEdicao(int status, bool online)
{
    if (online)
        return QStringLiteral("Essa cobrança foi gerada on-line e não pode ser editada.");
    switch (status) {
    case 0:
    case 3:
        return {};
    case 1:
        return QStringLiteral("Cobrança liquidada. Estorne para fazer a edição.");
    case 2:
        return QStringLiteral("Cobrança cancelada. Altere para fazer a edição.");
    case 4:
        return QStringLiteral("Cobrança substituída por um acordo. Desfaça o acordo para fazer a edição.");
    }
    return QStringLiteral("A cobrança não está em aberto.");
}

const QStringList &TCobranca::colunasDoEditor()
{
    static const QStringList colunas = {
        QStringLiteral("ID_SACADO_SAC"),          QStringLiteral("ID_CONTA_CB"),
        QStringLiteral("ST_BANCO_CB"),            QStringLiteral("ST_AGENCIABANCO_CB"),
        QStringLiteral("ST_CONTA_CB"),            QStringLiteral("ID_FORMAPAGAMENTO_RECB"),
        QStringLiteral("DT_VENCIMENTO_RECB"),     QStringLiteral("ST_COMPLEMENTO_RECB"),
        QStringLiteral("VL_TOTAL_RECB"),          QStringLiteral("VL_EMITIDO_RECB"),
        QStringLiteral("VL_TXJUROS_RECB"),        QStringLiteral("VL_TXMULTA_RECB"),
        QStringLiteral("FL_NOSSONUMEROFIXO_RECB"), QStringLiteral("FL_ONLINE_RECB"),
        QStringLiteral("FL_STATUS_RECB")};
    return colunas;
}

QStringList TCobranca::editarCobranca(const TKxParams &params, const ValoresCarregados &carregado)
{
    if (!permitido(params, 39))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));

    const QString id = param(params, "ID_RECEBIMENTO_RECB");
    const QString total = param(params, "VL_TOTAL_RECB");
    try {
        // The check and the rewrite in one transaction (or the caller's).
        TransacaoDados transacao(conexao());
        if (const QString recusa = mudouDesdeACarga(conexao(), id, param(params, "FL_STATUS_RECB"),
                                                   param(params, "VL_EMITIDO_RECB"), carregado);
            !recusa.isEmpty())
            return TKxParams::ErrorResult(3, recusa);
        // what the bank registered (account, amount, customer, rates) changes only
        // through a new charge; a blank rate is the company's
        const qint64 idCobranca = id.trimmed().toLongLong();
        if (const QString recusa = AlteracaoNoBanco::recusaDaEdicao(
                conexao(), idCobranca,
                {param(params, "ID_CONTA_CB"), total, param(params, "ID_SACADO_SAC"),
                 AlteracaoNoBanco::taxaDoTexto(param(params, "VL_TXJUROS_RECB")),
                 AlteracaoNoBanco::taxaDoTexto(param(params, "VL_TXMULTA_RECB"))});
            !recusa.isEmpty())
            return TKxParams::ErrorResult(3, recusa);
        // A new due date follows the main window's rule (a slip the bank holds gets the
        // bank's instruction queued, or keeps its date).
        TKxBDados dados(conexao());
        const AlteracaoVencimento::Resultado vencimento = AlteracaoVencimento::aplicar(
            dados, idCobranca, Conversion::toDate(param(params, "DT_VENCIMENTO_RECB").trimmed()));
        if (vencimento.destino == AlteracaoVencimento::Destino::Recusada)
            return TKxParams::ErrorResult(3, AlteracaoVencimento::recusaDaCobranca(id.trimmed(), vencimento.motivo));
        ClearFilter();
        BeginFields();
        // The charge keeps its company, its issue, print and cancellation dates and its
        // online kind: an edit changes what the clerk changed, and tells the
        // synchronisation it did.
        AddField(QStringLiteral("ID_CONTA_CB"), param(params, "ID_CONTA_CB"));
        AddField(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), param(params, "ID_FORMAPAGAMENTO_RECB"));
        AddField(QStringLiteral("ID_SACADO_SAC"), param(params, "ID_SACADO_SAC"));
        AddField(QStringLiteral("DT_ALTERACAO_SINCRO"), hojeSql());
        AddField(QStringLiteral("DT_VENCIMENTO_RECB"), dataSql(param(params, "DT_VENCIMENTO_RECB")));
        if (const QString flOnline = param(params, "FL_ONLINE_RECB"); !flOnline.trimmed().isEmpty())
            AddField(QStringLiteral("FL_ONLINE_RECB"), flOnline);
        AddField(QStringLiteral("FL_NOSSONUMEROFIXO_RECB"), param(params, "FL_NOSSONUMEROFIXO_RECB"));
        for (const char *coluna : {"ST_AGENCIABANCO_CB", "ST_BANCO_CB", "ST_CONTA_CB", "ST_COMPLEMENTO_RECB"})
            AddField(QLatin1String(coluna), param(params, coluna));
        campoDecimal(*this, QStringLiteral("VL_TOTAL_RECB"), total);
        campoDecimal(*this, QStringLiteral("VL_EMITIDO_RECB"), total);
        if (param(params, "FL_IMPORTACAO_RECB") == QLatin1String("1"))
            AddField(QStringLiteral("FL_IMPORTACAO_RECB"), QStringLiteral("1"));
        // A blank rate returns the charge to the company's rate.
        for (const char *coluna : {"VL_TXJUROS_RECB", "VL_TXMULTA_RECB"}) {
            const QString taxa = param(params, coluna);
            if (taxa.trimmed().isEmpty())
                AddField(QLatin1String(coluna), QString());
            else
                campoDecimal(*this, QLatin1String(coluna), taxa);
        }
        UpdateFields(QStringLiteral("RECEBIMENTO"),
                     QStringLiteral("ID_RECEBIMENTO_RECB=") + SqlTexto::literal(id.trimmed()));
        exe(EncargosNoBanco::sqlEsquecer(idCobranca));
        transacao.commit();
        if (vencimento.destino == AlteracaoVencimento::Destino::AoBanco)
            return TKxParams::ReturnResult(-1, AlteracaoVencimento::avisoAoBanco({id.trimmed()}));
        if (vencimento.destino == AlteracaoVencimento::Destino::SemRemessa)
            return TKxParams::ReturnResult(-1, AlteracaoVencimento::avisoSemRemessa(
                                                   {AlteracaoVencimento::semRemessa(id.trimmed(), vencimento)}));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Impossível editar cobrança #") + id
                                             + QStringLiteral(" do cliente(") + param(params, "ID_SACADO_SAC")
                                             + QStringLiteral(") no valor de ") + textoMoeda(total));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::alterarTaxaCobrancaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_COBRANCA*;VALOR*;TIPO*;VALOR_OLD*;"), usuario);
}

QStringList TCobranca::alterarTaxaCobranca(const TKxParams &params)
{
    if (!permitido(params, 78))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));

    const QString tipo = KxUteis::UpperCaseAccents(param(params, "TIPO").trimmed());
    const QString valor = param(params, "VALOR");
    const QString id = param(params, "ID_COBRANCA");
    try {
        QString coluna;
        if (tipo == QLatin1String("MULTA"))
            coluna = QStringLiteral("vl_txmulta_recb");
        else if (tipo == QLatin1String("JUROS"))
            coluna = QStringLiteral("vl_txjuros_recb");
        // The rate goes into the statement as it is: only a number or NULL may.
        if (coluna.isEmpty() || !taxaSql(valor))
            throw KxError(QStringLiteral("Taxa inválida."));
        // The check and the change in one transaction: the rate the bank registered
        // with a slip it holds stays.
        TransacaoDados transacao(conexao());
        const bool nula = valor.trimmed().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
        if (const QString recusa = AlteracaoNoBanco::recusaTrocaDeTaxa(
                conexao(), id.trimmed().toLongLong(),
                coluna == QLatin1String("vl_txmulta_recb") ? AlteracaoNoBanco::Taxa::Multa
                                                           : AlteracaoNoBanco::Taxa::Juros,
                nula ? std::nullopt : std::optional<Currency>(KxUteis::SqlDecimalToCurrency(valor.trimmed())));
            !recusa.isEmpty())
            return TKxParams::ErrorResult(ErroTaxaNoBanco, recusa);
        exe(QStringLiteral("UPDATE RECEBIMENTO") + Crlf + QStringLiteral("SET ") + coluna + QStringLiteral(" =")
            + valor.trimmed() + Crlf + QStringLiteral("where recebimento.id_recebimento_recb=")
            + SqlTexto::literal(id.trimmed()));
        exe(EncargosNoBanco::sqlEsquecer(id.trimmed().toLongLong()));
        const QString novo = nula ? QStringLiteral("taxa padrão da empresa")
                                 : KxUteis::CurrencyToText(KxUteis::SqlDecimalToCurrency(valor.trimmed()))
                                       + QLatin1Char('%');
        auditar(params, QStringLiteral("Taxa de ") + tipo + QStringLiteral(" da cobrança #") + id
                            + QStringLiteral(" alterada para de \"") + param(params, "VALOR_OLD")
                            + QStringLiteral("%\" para \"") + novo + QLatin1Char('"'));
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao alterar taxa de ") + tipo
                                             + QStringLiteral(" das cobranças marcadas."));
    }
    return TKxParams::ReturnResult(-1);
}

bool TCobranca::fixarNossoNumero(int idCobranca, bool fixo)
{
    bool gravou = true;
    try {
        exe(QStringLiteral("UPDATE RECEBIMENTO SET FL_NOSSONUMEROFIXO_RECB = ") + (fixo ? QStringLiteral("1") : QStringLiteral("0"))
            + QStringLiteral(" WHERE ID_RECEBIMENTO_RECB = ") + QString::number(idCobranca));
    } catch (const KxError &) {
        gravou = false;
    }
    if (usuarioGlobal)
        usuarioGlobal->registrarAuditoria(QStringLiteral("Cobrança #") + QString::number(idCobranca)
                                          + (fixo ? QStringLiteral(" marcada para nunca alterar nossonumero.")
                                                  : QStringLiteral(" marcada para sempre alterar nossonumero.")));
    return gravou;
}

void TCobranca::gravarComposicao(const QString &valor, const QString &idCobranca,
                                 const QString &idSacado, const QString &idComposicao,
                                 const QString &banco, const QString &agencia, const QString &conta,
                                 const QString &idProduto, const QString &idConta, const QDate &mes,
                                 int idCobrancaPgmtIndevido, const QString &complemento, bool atualizar)
{
    BeginFields();
    AddField(QStringLiteral("ST_MESANO_COMP"), KxUteis::SqlDate(mes));
    campoDecimal(*this, QStringLiteral("ST_VALOR_COMP"), valor);
    if (idCobranca.trimmed() != QLatin1String("0"))
        AddField(QStringLiteral("ID_BOLETO_COMP"), idCobranca.trimmed());
    AddField(QStringLiteral("ID_SACADO_COMP"), idSacado);
    AddField(QStringLiteral("ID_COMPOSICAO_COMP"), idComposicao);
    AddField(QStringLiteral("ST_BANCO_CB"), banco);
    AddField(QStringLiteral("ST_AGENCIABANCO_CB"), agencia);
    AddField(QStringLiteral("ST_CONTA_CB"), conta);
    AddField(QStringLiteral("ID_EMPRESA_COMP"), QStringLiteral("1"));
    AddField(QStringLiteral("ID_PRODUTO_PRD"), idProduto);
    AddField(QStringLiteral("ID_CONTA_CB"), idConta);
    AddTextField(QStringLiteral("ST_COMPLEMENTO_COMP"), complemento);
    if (idCobrancaPgmtIndevido != 0)
        AddField(QStringLiteral("ID_PGMTINDEVIDO_COMP"), QString::number(idCobrancaPgmtIndevido));
    if (atualizar)
        UpdateFields(QStringLiteral("COMPO_RECEBIMENTO"),
                     QStringLiteral("ID_COMPOSICAO_COMP=") + SqlTexto::literal(idComposicao.trimmed()));
    else
        InsertFields(QStringLiteral("COMPO_RECEBIMENTO"));
}
