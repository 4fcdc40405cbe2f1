// Issuing, editing and deleting charges; rates and composition lines.

#include "CobrancaClass.h"

#include "Clock.h"
#include "ContaBancoClass.h"
#include "Conversion.h"
#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "ReDararoraraThread.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"
#include "dadosSeguranca.h"
#include "kxxml.h"

#include <QRegularExpression>

namespace {

const QString Crlf = QStringLiteral("\r\n");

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

QString hojeCurto()
{
    return Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
}

// A money text as an exact SQL decimal, unquoted.
void campoDecimal(TcustomDados &dados, const QString &coluna, const QString &valor)
{
    dados.AddField(coluna, KxUteis::ToSqlDecimal(valor), true);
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
    if (!permitido(params, 10))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));

    const QString idSacado = param(params, "IdSacado");
    const QString idConta = param(params, "idContaBanco");
    const QString valor = param(params, "valor");
    const QString dtVencimento = param(params, "dtVencimento");
    const QString idOnline = param(params, "idOnline");
    const QString contaSql = SqlTexto::literal(idConta.trimmed());

    // Only the Brazilian form is money: "10.50" from a plug-in or the API would go
    // in as 1.050,00.
    try {
        KxUteis::ToCurrencyBrazilian(valor, QStringLiteral("valor"));
    } catch (const ConversionError &e) {
        return TKxParams::ErrorResult(1, e.message());
    }

    // Dates are read before anything is written: a date that is not one must not
    // cost the account a number of its range.
    const QString vencimentoSql = dataSql(dtVencimento);
    const bool liquidada = KxUteis::ToInt(param(params, "IS_LIQUIDADA")) == 1;
    const QString recebimentoSql = liquidada ? dataSql(param(params, "dtRecebimento")) : QString();

    // All or nothing: a charge that cannot be issued gives its number back to the
    // account's range.
    TransacaoDados transacao(conexao());
    QString banco = param(params, "banco");
    QString agencia = param(params, "agenciaBanco");
    QString conta = param(params, "contabanco");
    OpenSql(QStringLiteral("SELECT * FROM CONTA_BANCO WHERE ID_CONTA_CB=") + contaSql);
    if (banco.isEmpty() || agencia.isEmpty() || conta.isEmpty()) {
        banco = AsString(QStringLiteral("ST_BANCO_CB"));
        agencia = AsString(QStringLiteral("ST_AGENCIABANCO_CB"));
        conta = AsString(QStringLiteral("ST_CONTA_CB"));
    }
    QString codigoCedente = AsString(QStringLiteral("ST_CODIGOACENTE_CB"));
    if (codigoCedente.trimmed().isEmpty()) {
        codigoCedente = AsString(QStringLiteral("ST_CONTA_CB"));
        if (!codigoCedente.contains(QLatin1Char('-')))
            codigoCedente += QLatin1Char('-');
    }
    const QString campoExtra = AsString(QStringLiteral("ST_CAMPOEXTRA_CB"));
    const QString carteira = AsString(QStringLiteral("ST_CARTEIRA_CB"));
    const QString codigoEmpresa = AsString(QStringLiteral("ST_CODEMPRESA_CB"));
    const bool usaFaixa = KxUteis::ToInt(AsString(QStringLiteral("FL_USARFAIXANN_CB"))) == 1;

    qint64 proximo = 0;
    if (usaFaixa) {
        TContaBanco contas(conexao());
        if (!contas.reservarNossoNumero(idConta, proximo))
            return TKxParams::ErrorResult(2, TContaBanco::FaixaExcedida);
    }

    ClearFilter();
    BeginFields();
    AddField(QStringLiteral("ID_CONTA_CB"), idConta);
    AddField(QStringLiteral("ID_EMPRESA_EMP"), QStringLiteral("1"));
    AddField(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), param(params, "idFormaPagamento"));
    AddField(QStringLiteral("ID_ONLINE_RECB"), idOnline);
    AddField(QStringLiteral("ID_SACADO_SAC"), idSacado);
    AddField(QStringLiteral("DT_CANCELAMENTO_RECB"), hojeSql());
    AddField(QStringLiteral("DT_GERACAO_RECB"), hojeSql());
    AddField(QStringLiteral("DT_IMPRESSAO_RECB"), hojeSql());
    if (liquidada) {
        AddField(QStringLiteral("DT_RECEBIMENTO_RECB"), recebimentoSql);
        AddField(QStringLiteral("DT_LIQUIDACAO_RECB"), recebimentoSql);
    }
    AddField(QStringLiteral("DT_VENCIMENTO_RECB"), vencimentoSql);
    const QString flOnline = param(params, "flOnline");
    AddField(QStringLiteral("FL_ONLINE_RECB"), flOnline.isEmpty() ? QStringLiteral("0") : flOnline);
    AddField(QStringLiteral("FL_STATUS_RECB"), param(params, "flStatus"));
    // The flag is read as a boolean ("1" or "SIM"); the integer column takes it as 1 or 0.
    const QString nossoNumeroFixo = param(params, "nossoNumeroFixo");
    AddField(QStringLiteral("FL_NOSSONUMEROFIXO_RECB"),
             nossoNumeroFixo.isEmpty() ? QString() : QString::number(KxUteis::BoolToInt(KxUteis::ToBool(nossoNumeroFixo))));
    AddField(QStringLiteral("ST_AGENCIABANCO_CB"), agencia);
    AddField(QStringLiteral("ST_BANCO_CB"), banco);
    AddField(QStringLiteral("ST_CONTA_CB"), conta);
    // Typed texts are kept as typed, quotes included.
    AddTextField(QStringLiteral("ST_COMPLEMENTO_RECB"), param(params, "complemento"));
    campoDecimal(*this, QStringLiteral("VL_TOTAL_RECB"), valor);
    campoDecimal(*this, QStringLiteral("VL_EMITIDO_RECB"), valor);
    if (param(params, "flImportacao") == QLatin1String("1"))
        AddField(QStringLiteral("FL_IMPORTACAO_RECB"), QStringLiteral("1"));
    const QString txJuros = param(params, "vlTxjuros");
    if (!txJuros.trimmed().isEmpty())
        campoDecimal(*this, QStringLiteral("VL_TXJUROS_RECB"), txJuros);
    const QString txMulta = param(params, "vlTxmulta");
    if (!txMulta.trimmed().isEmpty())
        campoDecimal(*this, QStringLiteral("VL_TXMULTA_RECB"), txMulta);
    if (proximo != 0)
        AddField(QStringLiteral("ST_DOCUMENTOEX_RECB"), QString::number(proximo));
    AddField(QStringLiteral("NM_IMPRESSOES_RECB"), QStringLiteral("0"));

    // The id the insert trigger will give the row: one user per database.
    m_auxiliar->OpenSql(QStringLiteral("SELECT GEN_ID(GEN_RECEBIMENTO_ID,0) AS ID_BOLETO FROM rdb$database"));
    QString documento = proximo != 0
                            ? QString::number(proximo)
                            : QString::number(KxUteis::ToInt64(m_auxiliar->AsString(QStringLiteral("ID_BOLETO"))) + 1);
    if (!idOnline.trimmed().isEmpty())
        documento = idOnline;

    const QString erroInsercao = QStringLiteral("Impossível gerar nova cobrança Cliente(") + idSacado
                                 + QStringLiteral(") #") + documento + QStringLiteral(" no valor de ")
                                 + textoMoeda(valor);

    // The session stays open: printing starts its own.
    kxxml::Nova(19, 0, QString());
    QString nossoNumero = param(params, "nossoNumero");
    const bool fixo = KxUteis::ToBool(nossoNumeroFixo)
                      && !(carteira.trimmed() == QLatin1String("112") && banco.trimmed() == QLatin1String("341"));
    if (!fixo && nossoNumero.isEmpty()) {
        const auto numeroConta = numeroEDigito(conta);
        const auto numeroAgencia = numeroEDigito(agencia);
        TKxBoleto boleto;
        boleto.banco = banco;
        boleto.numeroConta = numeroConta.first;
        boleto.digitoConta = numeroConta.second;
        boleto.codigoCedente = codigoCedente;
        boleto.agencia = numeroAgencia.first;
        boleto.digitoAgencia = numeroAgencia.second;
        boleto.valor = valor;
        boleto.campoExtra = campoExtra;
        boleto.carteira = carteira;
        boleto.numeroDocumento = documento;
        boleto.vencimento = dtVencimento;
        boleto.dataProcessamento = hojeCurto();
        boleto.codigoEmpresa = codigoEmpresa;
        try {
            nossoNumero = kxxml::AdicionarBoleto(boleto);
        } catch (const KxError &e) {
            // A bank the library cannot number: nothing is written.
            return TKxParams::ErrorResult(1, erroInsercao + QStringLiteral(". ") + e.message());
        }
    }
    if (banco.trimmed() == QLatin1String("041"))
        nossoNumero = KxUteis::OnlyDigits(nossoNumero);
    AddTextField(QStringLiteral("ST_NOSSONUMERO_RECB"), nossoNumero);

    try {
        InsertFields(QStringLiteral("RECEBIMENTO"));
        auditar(params, QStringLiteral("Nova cobrança #") + documento + QStringLiteral(" Cliente(") + idSacado
                            + QStringLiteral(") no valor de ") + textoMoeda(valor)
                            + QStringLiteral(" Vencimento \"") + dtVencimento + QStringLiteral("\"."));
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, erroInsercao);
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::editarCobrancaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("ID_SACADO_SAC*;ID_CONTA_CB*;ID_RECEBIMENTO_RECB*;DT_VENCIMENTO_RECB*(10);"
                                    "VL_TOTAL_RECB*;FL_IMPORTACAO_RECB;ID_ONLINE_RECB;ID_FORMAPAGAMENTO_RECB;"
                                    "VL_TXMULTA_RECB;VL_TXJUROS_RECB;ST_AGENCIABANCO_CB;ST_CONTA_CB;"
                                    "ST_BANCO_CB;ST_COMPLEMENTO_RECB;FL_NOSSONUMEROFIXO_RECB;FL_ONLINE_RECB"),
                     usuario);
}

QStringList TCobranca::editarCobranca(const TKxParams &params)
{
    if (!permitido(params, 39))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));

    const QString id = param(params, "ID_RECEBIMENTO_RECB");
    const QString total = param(params, "VL_TOTAL_RECB");
    try {
        ClearFilter();
        BeginFields();
        AddField(QStringLiteral("ID_CONTA_CB"), param(params, "ID_CONTA_CB"));
        AddField(QStringLiteral("ID_EMPRESA_EMP"), QStringLiteral("1"));
        AddField(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), param(params, "ID_FORMAPAGAMENTO_RECB"));
        AddField(QStringLiteral("ID_SACADO_SAC"), param(params, "ID_SACADO_SAC"));
        for (const char *coluna : {"DT_CANCELAMENTO_RECB", "DT_GERACAO_RECB", "DT_IMPRESSAO_RECB",
                                   "DT_ALTERACAO_SINCRO"})
            AddField(QLatin1String(coluna), hojeSql());
        AddField(QStringLiteral("DT_VENCIMENTO_RECB"), dataSql(param(params, "DT_VENCIMENTO_RECB")));
        const QString flOnline = param(params, "FL_ONLINE_RECB");
        AddField(QStringLiteral("FL_ONLINE_RECB"), flOnline.isEmpty() ? QStringLiteral("0") : flOnline);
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
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Impossível editar cobrança #") + id
                                             + QStringLiteral(" do cliente(") + param(params, "ID_SACADO_SAC")
                                             + QStringLiteral(") no valor de ") + textoMoeda(total));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::excluirCobrancaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_BOLETO_COMP*;FL_DELETE_COMP;VL_VALOR_COMP*;ID_SACADO_SAC*"),
                     usuario);
}

QStringList TCobranca::excluirCobranca(const TKxParams &params)
{
    if (!permitido(params, 13))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));

    const QString idTexto = param(params, "ID_BOLETO_COMP");
    const QString id = SqlTexto::literal(idTexto);
    try {
        // The audit text is made first: a value that is no amount must not leave a
        // deleted charge answered as a failure.
        const QString auditoria = QStringLiteral("Cobrança excluida: #") + idTexto + QStringLiteral(" no valor de ")
                                  + KxUteis::CurrencyToText(KxUteis::ToCurrencyStrict(param(params, "VL_VALOR_COMP")))
                                  + QStringLiteral(" cliente:") + param(params, "ID_SACADO_SAC");
        // Lines the online service knows survive as pending lines. All or nothing: a
        // charge that stays keeps its lines.
        TransacaoDados transacao(conexao());
        if (KxUteis::ToBool(param(params, "FL_DELETE_COMP")))
            exe(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO WHERE ID_BOLETO_COMP=") + id
                + QStringLiteral(" AND ( (ST_SINCRO_COMP IS NULL) OR (ST_SINCRO_COMP ='') )"));
        exe(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_BOLETO_COMP=NULL WHERE ID_BOLETO_COMP=") + id);
        exe(QStringLiteral("DELETE FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=") + id);
        auditar(params, auditoria);
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao excluir boletos."));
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
        exe(QStringLiteral("UPDATE RECEBIMENTO") + Crlf + QStringLiteral("SET ") + coluna + QStringLiteral(" =")
            + valor.trimmed() + Crlf + QStringLiteral("where recebimento.id_recebimento_recb=")
            + SqlTexto::literal(id.trimmed()));
        const QString novo = valor.trimmed().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0
                                 ? QStringLiteral("taxa padrão da empresa")
                                 : KxUteis::CurrencyToText(KxUteis::SqlDecimalToCurrency(valor.trimmed()))
                                       + QLatin1Char('%');
        auditar(params, QStringLiteral("Taxa de ") + tipo + QStringLiteral(" da cobrança #") + id
                            + QStringLiteral(" alterada para de \"") + param(params, "VALOR_OLD")
                            + QStringLiteral("%\" para \"") + novo + QLatin1Char('"'));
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
