/*
 * Builds and runs the queries behind the charges list and reads their rows into _TDado records for
 * printing, second copies and remittances. listarCobrancasGp declares the parameter set;
 * listarCobrancas turns it into a statement through sqlListarCobrancas and leaves the rows open on
 * the object, where lerDado reads the current row. The static readers lerGravada, relerGravada and
 * lerGravadas open their own TCobranca on the given connection with sqlGravadas, so they never
 * move the cursor of a list being walked. The remaining helpers compose SQL conditions and the
 * texts shown to the clerk when a slip is withheld.
 */
#include "CobrancaClass.h"
#include "LinhasAguardando.h"

#include "CalendarioDaEmpresa.h"
#include "BaixaNoBanco.h"

#include "Clock.h"
#include "ComandoPreparado.h"
#include "KxUteis.h"
#include "NumeroDoBanco.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"

#include <QSet>

namespace {

// Separates the clauses of the built statements; some clauses are appended with a leading blank
// instead, so either separator works between clauses.
const QString Crlf = QStringLiteral("\r\n");

using OperacaoDominio::param;

int paramInt(const TKxParams &params, const char *nome)
{
    return KxUteis::ToInt(param(params, nome));
}

// "0123-4": the part before the first "-" and the one after it (empty without "-").
QPair<QString, QString> separarDigito(const QString &texto)
{
    // Only the first "-" splits: "0123-4" gives ("0123", "4"), "0123-4-5" gives ("0123", "4-5"),
    // and "01234" gives ("01234", "").
    const qsizetype traco = texto.indexOf(QLatin1Char('-'));
    if (traco < 0)
        return {texto, QString()};
    return {texto.left(traco), texto.mid(traco + 1)};
}

// The key of IX_RECEBIMENTO_ORDEM (schema): status, then id, as one number; a
// charge without status comes first, as NULLs do in an ascending order.
const QString OrdemIndice = QStringLiteral(
    "((COALESCE(RECEBIMENTO.FL_STATUS_RECB, -9) + 10) * 10000000000 + RECEBIMENTO.ID_RECEBIMENTO_RECB)");

// Cases 0 and 2 give the same order. Cases 15 and 16 ignore the status. Any other number gives
// empty text, so the caller adds no ORDER BY at all.
QString sqlOrdem(int ordenacao)
{
    switch (ordenacao) {
    case 0:
    case 2: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, ID_RECEBIMENTO_RECB");
    case 1: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, ID_RECEBIMENTO_RECB DESC");
    case 3: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, DT_VENCIMENTO_RECB DESC");
    case 4: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, DT_VENCIMENTO_RECB");
    case 5: return QStringLiteral(" ORDER BY  SACADO.ID_SACADO_SAC DESC,FL_STATUS_RECB ASC");
    case 6: return QStringLiteral(" ORDER BY SACADO.ID_SACADO_SAC ASC, FL_STATUS_RECB ASC ");
    case 7: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, VL_EMITIDO_RECB DESC");
    case 8: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, VL_EMITIDO_RECB");
    case 9: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, VL_TOTAL_RECB DESC");
    case 10: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, VL_TOTAL_RECB");
    case 11: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, DT_LIQUIDACAO_RECB DESC");
    case 12: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, DT_LIQUIDACAO_RECB ASC");
    case 13: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, DT_RECEBIMENTO_RECB DESC");
    case 14: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, DT_RECEBIMENTO_RECB ASC");
    case 15: return QStringLiteral(" ORDER by ST_NOSSONUMERO_RECB DESC");
    case 16: return QStringLiteral(" ORDER by ST_NOSSONUMERO_RECB ASC");
    case 17: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, SACADO.ST_NOME_SAC DESC");
    case 18: return QStringLiteral(" ORDER by FL_STATUS_RECB ASC, SACADO.ST_NOME_SAC");
    default: return {};
    }
}

// A charge an agreement replaced leaves the list, as its instalments bill the debt;
// one whose slip's write-off waits to be asked at a bank without remittance stays
// until the bank's answer ends the wait.
QString condicaoListada()
{
    // The prefix makes the write-off condition refer to the outer RECEBIMENTO row, so it can sit
    // inside statements that join other tables.
    return QStringLiteral("(RECEBIMENTO.FL_STATUS_RECB <> 4 OR ") + BaixaNoBanco::condicaoAPedir(QStringLiteral("RECEBIMENTO."))
           + QStringLiteral(")");
}

// 0 is every charge but -1; 1 is open (0 or 3); 3 is open and overdue by the company calendar at
// today's date; 2 is settled; 4 is cancelled. Any other number gives empty text.
QString sqlStatus(int status)
{
    switch (status) {
    case 0: return QStringLiteral("(RECEBIMENTO.FL_STATUS_RECB <> -1)");
    case 1: return QStringLiteral("(RECEBIMENTO.FL_STATUS_RECB in (0,3))");
    case 2: return QStringLiteral("RECEBIMENTO.FL_STATUS_RECB=1");
    case 3:
        return QStringLiteral("(RECEBIMENTO.FL_STATUS_RECB in(0,3))") + Crlf
               + QStringLiteral("and ") + CalendarioDaEmpresa::sqlEmAtraso(Clock::today());
    case 4: return QStringLiteral("RECEBIMENTO.FL_STATUS_RECB=2");
    default: return {};
    }
}

// The month filter: due in the month, or credited (settled) or cancelled in it.
QString sqlMes(const QString &mes, int filtroCancelamento)
{
    // The first day is "01." put before the month text, with every "/" turned into "."; the last
    // day comes from KxUteis::LastDayOfMonth and is converted the same way.
    const QString primeiro = SqlTexto::literal(QStringLiteral("01.") + QString(mes).replace(QLatin1Char('/'), QLatin1Char('.')));
    const QString ultimo = SqlTexto::literal(KxUteis::LastDayOfMonth(mes).replace(QLatin1Char('/'), QLatin1Char('.')));
    // 0 filters on the due date. 1 filters on the credit date of settled charges (status 1) or the
    // cancellation date of cancelled ones (status 2). Any other value adds no month condition.
    if (filtroCancelamento == 0)
        return Crlf + QStringLiteral("and RECEBIMENTO.DT_VENCIMENTO_RECB between ") + primeiro + Crlf
               + QStringLiteral("and ") + ultimo;
    if (filtroCancelamento == 1)
        return Crlf + QStringLiteral("and ((RECEBIMENTO.DT_RECEBIMENTO_RECB between ") + primeiro + Crlf
               + QStringLiteral("and ") + ultimo
               + QStringLiteral(" and RECEBIMENTO.FL_STATUS_RECB=1) or (RECEBIMENTO.DT_CANCELAMENTO_RECB between ")
               + primeiro + QStringLiteral(" and ") + ultimo
               + QStringLiteral(" and RECEBIMENTO.FL_STATUS_RECB=2))");
    return {};
}

QString composicaoSql(const QString &selecao, const QString &idCobranca)
{
    // An empty id selects the lines not yet tied to any charge (ID_BOLETO_COMP NULL); any other id
    // is quoted by SqlTexto::literal.
    const QString onde = idCobranca.isEmpty()
                             ? QStringLiteral("WHERE L.ID_BOLETO_COMP is NULL")
                             : QStringLiteral("WHERE L.ID_BOLETO_COMP=") + SqlTexto::literal(idCobranca);
    // a settlement's difference shows where it comes from in its complement
    return QStringList{selecao,
                       QStringLiteral("FROM (SELECT L.ID_BOLETO_COMP, L.ID_PRODUTO_PRD, L.ST_VALOR_COMP, ")
                           + LinhasAguardando::sqlComplemento(QStringLiteral("L."))
                           + QStringLiteral(" AS ST_COMPLEMENTO_COMP FROM COMPO_RECEBIMENTO L ") + onde
                           + QStringLiteral(") COMPO_RECEBIMENTO "),
                       QStringLiteral("     LEFT JOIN PRODUTOS ON (PRODUTOS.ID_PRODUTO_PRD = "
                                      "COMPO_RECEBIMENTO.ID_PRODUTO_PRD) "),
                       QStringLiteral("GROUP BY COMPO_RECEBIMENTO.ID_PRODUTO_PRD, ST_VALOR_COMP, "
                                      "ST_DESCRICAO_PRD,ST_COMPLEMENTO_COMP")}
        .join(Crlf);
}

} // namespace

TCobranca::TCobranca(ConexaoDados *conexao)
    : TKxBDados(conexao), m_auxiliar(std::make_unique<TKxBDados>(conexao))
{
}

TCobranca::~TCobranca() = default;

void TCobranca::composicaoCobranca(const QString &idCobranca, TComposicao &linhas)
{
    try {
        OpenSql(composicaoSql(QStringLiteral("SELECT COUNT(*) AS SOMA, COMPO_RECEBIMENTO.ID_PRODUTO_PRD, "
                                             "ST_VALOR_COMP,ST_DESCRICAO_PRD AS ST_DESCRICAO_COMP,"
                                             "ST_COMPLEMENTO_COMP "),
                              idCobranca));
    } catch (const KxError &) {
        // The lines are cleared only after the query opened, so a failing query leaves the
        // caller's list as it was.
        return;
    }
    linhas.clear();
    for (; !Eof(); Next()) {
        const int soma = AsInteger(QStringLiteral("SOMA"));
        const QString descricao = AsString(QStringLiteral("ST_DESCRICAO_COMP"));
        const QString complemento = AsString(QStringLiteral("ST_COMPLEMENTO_COMP"));
        _TComposicao linha;
        // With three identical lines the text is "3x " + description + " " + complement; a single
        // line is the description, two blanks, then the complement.
        linha.texto = soma < 2 ? descricao + QStringLiteral("  ") + complemento
                               : QString::number(soma) + QStringLiteral("x ") + descricao
                                     + QLatin1Char(' ') + complemento;
        linha.valor = AsFloat(QStringLiteral("ST_VALOR_COMP"));
        linhas.append(linha);
    }
}

TKxParams TCobranca::listarComposicaoAgrupadaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_BOLETO_COMP;"), usuario);
}

QStringList TCobranca::listarComposicaoAgrupada(const TKxParams &params)
{
    try {
        OpenSql(composicaoSql(QStringLiteral("SELECT COUNT(*) AS SOMA, COMPO_RECEBIMENTO.ID_PRODUTO_PRD, "
                                             "ST_DESCRICAO_PRD  AS ST_DESCRICAO_COMP, ST_VALOR_COMP, "
                                             "ST_COMPLEMENTO_COMP"),
                              param(params, "ID_BOLETO_COMP").trimmed()));
    } catch (const KxError &) {
        // Any KxError from building or opening the statement is answered as error 1, with nothing
        // opened.
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao atualizar boletos."));
    }
    // A success returns no data in the list: the rows stay open on the object for the caller to
    // walk.
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::listarCobrancasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("LIMITE_BOL*;INDEX_BOL;FL_STATUS_RECB*;ST_MESANO_COMP;"
                                    "DT_VENCIMENTO_RECB;ID_SACADO_SAC;ID_GRUPO_GRP;FL_ONLINE_COMP;"
                                    "ID_BOLETO_COMP;FILTRO_RECB_CANCEL;ORDENACAO;ISLOTE;"
                                    "DIAS_VENCIMENTO;NM_IMPRESSOES_RECB;NUMERO_LOTE"),
                     usuario);
}

QString TCobranca::sqlListarCobrancas(const TKxParams &params)
{
    // The page size goes into the statement as it is: only a number may.
    const QString limite = param(params, "LIMITE_BOL").trimmed();
    // The check accepts digits only. INDEX_BOL needs no check because QString::number rebuilds it
    // from an int.
    if (!KxUteis::IsDigitsText(limite))
        throw KxError(QStringLiteral("Limite de boletos inválido: ") + limite);

    // A positive NUMERO_LOTE switches to the count statement; the page and order steps below are
    // then skipped.
    const bool contagem = paramInt(params, "NUMERO_LOTE") > 0;
    const int ordenacao = paramInt(params, "ORDENACAO");
    const QString juncoes =
        Crlf + QStringLiteral("FROM RECEBIMENTO JOIN SACADO ON (SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC)")
        + Crlf + QStringLiteral("JOIN CONTA_BANCO ON (CONTA_BANCO.ID_CONTA_CB = RECEBIMENTO.ID_CONTA_CB)");
    const QString grupoJuncao =
        Crlf + QStringLiteral("LEFT JOIN GRUPO_CLIENTE ON (SACADO.ID_GRUPO_GRP = GRUPO_CLIENTE.ID_GRUPO_GRP)");
    // The count is of the page's charges: the same tables, no order (an aggregate
    // cannot be ordered by a column).
    //
    // A page is chosen first by the charges' ids alone, then read whole: sorting
    // the wide joined rows of every charge that passes the filters cost about a
    // second on 100,000 charges. Inside the page query only inner joins remain
    // (the group filter is an EXISTS), so the default order walks the index
    // IX_RECEBIMENTO_ORDEM and stops after the page.
    QString sql;
    // The count keeps the GRUPO_CLIENTE join because its group filter compares ST_HIERARQUIA_GRP
    // directly. The page statement has no such join, so it needs the EXISTS form below.
    if (contagem)
        sql = QStringLiteral("SELECT first ") + limite + QStringLiteral(" skip 0 COUNT(*) AS CONT") + juncoes
              + grupoJuncao;
    else
        sql = QStringLiteral("SELECT first ") + limite + QStringLiteral(" skip ")
              + QString::number(paramInt(params, "INDEX_BOL"))
              + QStringLiteral(" RECEBIMENTO.ID_RECEBIMENTO_RECB AS ID_PAGINA") + juncoes;
    sql += Crlf + QStringLiteral("WHERE ") + condicaoListada() + QStringLiteral(" AND");
    sql += Crlf + sqlStatus(paramInt(params, "FL_STATUS_RECB"));

    const QString mes = param(params, "DT_VENCIMENTO_RECB").trimmed();
    if (!mes.isEmpty())
        sql += sqlMes(mes, paramInt(params, "FILTRO_RECB_CANCEL"));

    const QString grupo = param(params, "ID_GRUPO_GRP").trimmed();
    // Only a group above zero filters. Group "3" matches hierarchies "3" and "3.x", but not "31",
    // because the STARTING prefix ends with the dot.
    if (KxUteis::ToCurrency(grupo) > Currency()) {
        const QString condicao = QStringLiteral("((ST_HIERARQUIA_GRP STARTING ")
                                 + SqlTexto::literal(grupo + QLatin1Char('.'))
                                 + QStringLiteral(") OR (ST_HIERARQUIA_GRP =") + SqlTexto::literal(grupo)
                                 + QStringLiteral("))");
        sql += Crlf
               + (contagem ? QStringLiteral("and") + condicao
                           : QStringLiteral("and EXISTS (SELECT 1 FROM GRUPO_CLIENTE WHERE "
                                            "GRUPO_CLIENTE.ID_GRUPO_GRP = SACADO.ID_GRUPO_GRP and ")
                                 + condicao + QLatin1Char(')'));
    }

    const QString sacado = param(params, "ID_SACADO_SAC");
    // The customer id is tested after trimming, but the untrimmed text is what gets quoted into
    // the condition.
    if (!sacado.trimmed().isEmpty())
        sql += QStringLiteral(" and RECEBIMENTO.ID_SACADO_SAC=") + SqlTexto::literal(sacado);

    // A negative number lists both kinds.
    const QString online = param(params, "FL_ONLINE_COMP");
    if (!online.trimmed().isEmpty() && KxUteis::ToInt(online) >= 0)
        sql += Crlf + QStringLiteral("AND RECEBIMENTO.FL_ONLINE_RECB=") + SqlTexto::literal(online.trimmed());

    const QString desde = param(params, "DIAS_VENCIMENTO");
    // Any non-zero DIAS_VENCIMENTO adds a lower bound on the due date, with the value quoted as
    // given, and also narrows the list to status 0.
    if (KxUteis::ToInt(desde) != 0)
        sql += QStringLiteral(" AND DT_VENCIMENTO_RECB>=") + SqlTexto::literal(desde)
               + QStringLiteral(" AND FL_STATUS_RECB=0 ");
    // A non-zero flag keeps only charges never printed, counting a NULL print count as zero.
    if (paramInt(params, "NM_IMPRESSOES_RECB") != 0)
        sql += QStringLiteral(" AND (RECEBIMENTO.NM_IMPRESSOES_RECB=0 or RECEBIMENTO.NM_IMPRESSOES_RECB is NULL)");
    // A positive ISLOTE keeps only charges that are not online (FL_ONLINE_RECB 0).
    if (paramInt(params, "ISLOTE") > 0)
        sql += QStringLiteral(" AND RECEBIMENTO.FL_ONLINE_RECB=0");

    const QString idBoleto = param(params, "ID_BOLETO_COMP");
    // A positive id throws away everything built so far, including the filters and the count form.
    // It matches the charge by its own id or by its online id.
    if (KxUteis::ToInt(idBoleto) > 0) {
        const QString id = SqlTexto::literal(idBoleto.trimmed());
        sql = QStringList{QStringLiteral("SELECT *"),
                          QStringLiteral("FROM RECEBIMENTO , EMPRESA , SACADO , CONTA_BANCO "),
                          QStringLiteral("WHERE EMPRESA.ID_EMPRESA_EMP=RECEBIMENTO.ID_EMPRESA_EMP"),
                          QStringLiteral("AND ") + condicaoListada(),
                          QStringLiteral("AND SACADO.ID_SACADO_SAC=RECEBIMENTO.ID_SACADO_SAC"),
                          QStringLiteral("AND CONTA_BANCO.ID_CONTA_CB=RECEBIMENTO.ID_CONTA_CB"),
                          QStringLiteral("AND (ID_RECEBIMENTO_RECB = ") + id,
                          QStringLiteral("OR ID_ONLINE_RECB = ") + id + QLatin1Char(')')}
                  .join(Crlf);
    }

    // The inner statement picks the page's ids with first/skip. The outer one joins the whole rows
    // of those ids only, then applies the chosen order again, because the order of the derived
    // table does not carry through the joins.
    if (KxUteis::ToInt(idBoleto) <= 0 && !contagem) {
        const QString ordem = sqlOrdem(ordenacao);
        // status then id: the expression of the index, so that it can be walked
        const QString ordemPagina = ordenacao == 0 || ordenacao == 2
                                        ? QStringLiteral(" ORDER BY ") + OrdemIndice
                                        : ordem;
        // Orders 0 and 2 use the index expression inside and "status, id" outside. Example: with
        // order 0, the page is cut by the index walk and its rows come back as FL_STATUS_RECB ASC,
        // ID_RECEBIMENTO_RECB.
        if (!ordemPagina.isEmpty())
            sql += Crlf + ordemPagina;
        sql = QStringLiteral("SELECT RECEBIMENTO.*, SACADO.*, GRUPO_CLIENTE.*, CONTA_BANCO.*") + Crlf
              + QStringLiteral("FROM (") + sql + QStringLiteral(") PAGINA") + Crlf
              + QStringLiteral("JOIN RECEBIMENTO ON (RECEBIMENTO.ID_RECEBIMENTO_RECB = PAGINA.ID_PAGINA)") + Crlf
              + QStringLiteral("JOIN SACADO ON (SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC)") + Crlf
              + QStringLiteral("JOIN CONTA_BANCO ON (CONTA_BANCO.ID_CONTA_CB = RECEBIMENTO.ID_CONTA_CB)")
              + grupoJuncao;
        if (!ordem.isEmpty())
            sql += Crlf + ordem;
    } else if (!contagem) {
        const QString ordem = sqlOrdem(ordenacao);
        if (!ordem.isEmpty())
            sql += Crlf + ordem;
    }
    return sql;
}

QStringList TCobranca::listarCobrancas(const TKxParams &params)
{
    try {
        // A KxError thrown for an invalid LIMITE_BOL is raised inside this try, so it is answered
        // with the same error result.
        OpenSql(sqlListarCobrancas(params), 2);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao carregas boletos."));
    }
    return TKxParams::ReturnResult(-1);
}

void TCobranca::lerDado(_TDado &dado)
{
    auto s = [this](const char *coluna) { return AsString(QLatin1String(coluna)); };

    dado.idRecebimento = AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB"));
    dado.agencia = s("ST_AGENCIABANCO_CB");
    const auto agencia = separarDigito(dado.agencia);
    dado.numeroAgencia = agencia.first;
    dado.digitoAgencia = agencia.second;
    dado.banco = s("ST_BANCO_CB");
    dado.campo1 = s("CAMPO1");
    dado.campo2 = s("CAMPO2");
    dado.campo3 = s("CAMPO3");
    dado.campo4 = s("CAMPO4");
    dado.campoExtra = s("ST_CAMPOEXTRA_CB");
    dado.carteira = s("ST_CARTEIRA_CB");
    dado.codigoCedente = s("ST_CODIGOACENTE_CB");
    dado.flComposicao = s("FL_COMPOSICAO_RECB");
    dado.conta = s("ST_CONTA_CB");
    // The beneficiary code, when present, is split in place of the account: "1234-5" gives
    // numeroConta "1234" and digitoConta "5".
    const auto conta = separarDigito(dado.codigoCedente.isEmpty() ? dado.conta : dado.codigoCedente);
    dado.numeroConta = conta.first;
    dado.digitoConta = conta.second;
    dado.especieDoc = s("ST_ESPECIEDOC_CB");
    // The processing date is the day of the read, not a stored value.
    dado.dataProcessamento = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    const QString sincro = s("ST_SINCRO_SAC");
    // ST_SINCRO_SAC is used when present, otherwise the customer id.
    dado.codigoSacado = sincro.isEmpty() ? s("ID_SACADO_SAC") : sincro;
    dado.instrucoes = s("ST_INSTRUCOES_RECB");
    dado.idConta = s("ID_CONTA_CB");
    dado.txJuros = s("VL_TXJUROS_RECB");
    dado.localPagamento = s("ST_LOCALPAGAMENTO_CB");
    dado.txMulta = s("VL_TXMULTA_RECB");
    dado.md5Conta = s("ST_MD5_CB");
    dado.nossoNumero = s("ST_NOSSONUMERO_RECB");
    dado.nossoNumeroFixo = s("FL_NOSSONUMEROFIXO_RECB");
    dado.tipoProtesto = s("NM_TIPOPROTESTO_CB");
    dado.diasProtesto = s("NM_DIAPROTESTO_CB");
    dado.numeroRemessa = s("NM_REMESSA_RECB");
    dado.remessaCarteira = s("NM_REMESSACARTEIRA_CB");
    dado.cnab = s("NM_CNAB_CB");
    dado.distribuicao = s("NM_DISTRIBUICAO_CB");
    dado.emissao = s("NM_EMISSAO_CB");
    dado.sacadoNome = s("ST_NOME_SAC");
    dado.sacadoComplemento = s("ST_COMPLEMENTO_SAC");
    dado.sacadoCep = s("ST_CEP_SAC");
    dado.sacadoCidade = s("ST_CIDADE_SAC");
    dado.sacadoCpfCnpj = s("ST_CGC_SAC");
    dado.sacadoEmail = s("ST_EMAIL_SAC");
    const QString numero = s("ST_NUMERO_SAC");
    // The house number is joined with ", " only when stored, so an address without one carries no
    // trailing comma.
    dado.sacadoEndereco = s("ST_ENDERECO_SAC") + (numero.isEmpty() ? QString() : QStringLiteral(", ") + numero);
    dado.idSacado = s("ID_SACADO_SAC");
    dado.sacadorCpfCnpj = s("ST_SACADORCGC_SAC");
    dado.sacadorNome = s("ST_SACADORNOME_SAC");
    dado.sacadoEstado = s("ST_ESTADO_SAC");
    dado.sacadoTelefone = s("ST_TELEFONE_SAC");
    dado.formaPagamento = s("ID_FORMAPAGAMENTO_RECB");
    dado.usoDoBanco = s("ST_USODOBANCO_CB");
    dado.valorEmitido = s("VL_EMITIDO_RECB");
    dado.status = AsInteger(QStringLiteral("FL_STATUS_RECB"));
    // Only status 0 takes the issued amount. Every other status, 3 included, reads VL_TOTAL_RECB.
    dado.valorPago = dado.status != 0 ? s("VL_TOTAL_RECB") : dado.valorEmitido;
    const QDateTime vencimento = AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB"));
    // An invalid or NULL due date gives empty text, not a default date.
    dado.vencimento = vencimento.isValid() ? vencimento.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    dado.diaVencimento = s("ST_DIAVENCIMENTO_SAC");
    dado.observacao = s("ST_COMPLEMENTO_RECB");
    dado.instrucoesSegundaVia = dado.instrucoes;
    dado.seuNumero = s("ST_DOCUMENTOEX_RECB");
    // Reset so that a record reused for another row does not carry the previous charge's amounts.
    dado.valores = {};
    dado.importado = s("FL_IMPORTACAO_RECB") == QLatin1String("1");
    dado.tipoOnline = AsInteger(QStringLiteral("FL_ONLINE_RECB"));
    dado.online = dado.tipoOnline == 1;
    dado.idOnline = AsInteger(QStringLiteral("ID_ONLINE_RECB"));
    dado.statusRemessa = AsInteger(QStringLiteral("FL_REMESSASTATUS_RECB"));
    dado.valorPagoNoBanco = s("VL_PAGOBANCO_RECB");
    dado.dataPagoNoBanco = AsDateTime(QStringLiteral("DT_PAGOBANCO_RECB")).date();
    // An empty FL_PAGOBANCO_RECB is passed as -1. Whether a paid amount is stored is passed as a
    // flag alongside the remittance message.
    dado.pagamentoNoBanco = SituacaoBanco::pagamentoGuardado(
        s("FL_PAGOBANCO_RECB").isEmpty() ? -1 : AsInteger(QStringLiteral("FL_PAGOBANCO_RECB")),
        !dado.valorPagoNoBanco.isEmpty(), s("TX_REMESSAMSG_RECB"));
    dado.impressoes = AsInteger(QStringLiteral("NM_IMPRESSOES_RECB"));
    dado.dataCredito = AsDateTime(QStringLiteral("DT_RECEBIMENTO_RECB"));
    dado.dataLiquidacao = AsDateTime(QStringLiteral("DT_LIQUIDACAO_RECB"));
    dado.dataCancelamento = AsDateTime(QStringLiteral("DT_CANCELAMENTO_RECB"));
}

std::optional<_TDado> TCobranca::lerGravada(ConexaoDados *conexao, int idCobranca)
{
    _TDado dado;
    // A fresh record: its beneficiary fields and proRata stay at their defaults, since lerDado
    // does not set them.
    dado.idRecebimento = idCobranca;
    if (!relerGravada(conexao, dado))
        return std::nullopt;
    return dado;
}

namespace {

// The stored charges of the condition, with their customer and account: what
// lerDado reads.
QString sqlGravadas(const QString &condicao)
{
    return QStringList{QStringLiteral("SELECT RECEBIMENTO.*, SACADO.*, CONTA_BANCO.*"),
                       QStringLiteral("FROM RECEBIMENTO"),
                       QStringLiteral("JOIN SACADO ON (SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC)"),
                       QStringLiteral("JOIN CONTA_BANCO ON (CONTA_BANCO.ID_CONTA_CB = RECEBIMENTO.ID_CONTA_CB)"),
                       QStringLiteral("WHERE ") + condicao}
        .join(Crlf);
}

} // namespace

bool TCobranca::relerGravada(ConexaoDados *conexao, _TDado &dado)
{
    const int idCobranca = dado.idRecebimento;
    // A separate object on the given connection, so a list open on another object keeps its
    // cursor. Errors from OpenSql are not caught here and reach the caller.
    TCobranca cobranca(conexao);
    cobranca.OpenSql(sqlGravadas(QStringLiteral("RECEBIMENTO.ID_RECEBIMENTO_RECB = ") + QString::number(idCobranca)));
    // No row means the charge is gone. dado is returned untouched, keeping every field the caller
    // had.
    if (cobranca.Eof())
        return false;
    cobranca.lerDado(dado);
    return true;
}

QHash<int, _TDado> TCobranca::lerGravadas(ConexaoDados *conexao, const QList<int> &ids)
{
    // Firebird takes at most 1500 values in an IN list.
    constexpr qsizetype PorComando = 500;
    // Removes repeated ids while keeping the order of their first appearance, so no id is asked
    // for twice.
    QList<int> unicos;
    unicos.reserve(ids.size());
    QSet<int> vistos;
    for (int id : ids)
        if (!vistos.contains(id)) {
            vistos.insert(id);
            unicos << id;
        }
    QHash<int, _TDado> gravadas;
    gravadas.reserve(unicos.size());
    TCobranca cobranca(conexao);
    // With 1,200 unique ids this runs three statements, of 500, 500 and 200 ids. An empty list
    // runs none and returns an empty hash.
    for (qsizetype inicio = 0; inicio < unicos.size(); inicio += PorComando) {
        QStringList lista;
        for (int id : unicos.mid(inicio, PorComando))
            lista << QString::number(id);
        cobranca.OpenSql(sqlGravadas(QStringLiteral("RECEBIMENTO.ID_RECEBIMENTO_RECB IN (") + lista.join(QLatin1Char(','))
                                     + QLatin1Char(')')));
        while (!cobranca.Eof()) {
            _TDado dado;
            cobranca.lerDado(dado);
            // Keyed by the id read from the row, so an id with no stored charge is simply absent
            // from the answer.
            gravadas.insert(dado.idRecebimento, std::move(dado));
            cobranca.Next();
        }
    }
    return gravadas;
}

void TCobranca::copiarCedente(const _TDado &de, _TDado &para)
{
    // These are the fields lerDado leaves untouched; copying them onto a freshly read record
    // restores what the list had filled.
    para.cedenteNome = de.cedenteNome;
    para.cedenteComplemento = de.cedenteComplemento;
    para.cedenteCep = de.cedenteCep;
    para.cedenteCidade = de.cedenteCidade;
    para.cedenteCnpj = de.cedenteCnpj;
    para.cedenteEndereco = de.cedenteEndereco;
    para.cedenteNomeRef = de.cedenteNomeRef;
    para.cedenteTelefone = de.cedenteTelefone;
    para.cedenteEstado = de.cedenteEstado;
    para.proRata = de.proRata;
}

QString TCobranca::situacaoSemBoleto(std::optional<int> status)
{
    // No status means no row was found, so the charge was deleted.
    if (!status)
        return QStringLiteral("excluída");
    switch (*status) {
    case 0:
    case 3:
        return {};
    case 1:
        return QStringLiteral("liquidada");
    case 2:
        return QStringLiteral("cancelada");
    case 4:
        return QStringLiteral("substituída por um acordo");
    }
    // Statuses outside 0 to 4, such as -1 and -2, get this generic text.
    return QStringLiteral("fora das cobranças em aberto");
}

QString TCobranca::semBoleto(ConexaoDados *conexao, int idCobranca)
{
    // The id goes in as a bound parameter of the prepared statement.
    const ResultadoSql linha =
        ComandoPreparado(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = ?"), conexao)
            .consultar({ValorSql::inteiro(idCobranca)});
    // An empty result becomes nullopt, which situacaoSemBoleto reports as "excluída".
    return situacaoSemBoleto(linha.vazio() ? std::nullopt
                                           : std::optional<int>(int(linha.inteiro(0, QStringLiteral("FL_STATUS_RECB")))));
}

QString TCobranca::semNumeroDoBanco(const _TDado &c)
{
    return NumeroDoBanco::semNumero(c.banco, c.emissao, c.carteira, c.cnab, c.campoExtra, c.statusRemessa,
                                    c.seuNumero);
}

QString TCobranca::condicaoRenumeravel(const QString &prefixo)
{
    // With prefix "RECEBIMENTO." every column gains that prefix. A NULL FL_NOSSONUMEROFIXO_RECB
    // counts as not fixed through COALESCE.
    return QStringLiteral("(%1FL_STATUS_RECB IN (0, 3) AND COALESCE(%1FL_NOSSONUMEROFIXO_RECB, 0) <> 1 AND %2)")
        .arg(prefixo, SituacaoBanco::condicao(SituacaoBanco::semEntradaNoBanco(), prefixo));
}

QString TCobranca::avisoSemNumeroDoBanco(const QString &naoForam, const QStringList &linhas)
{
    // With no lines the answer is empty text, so the caller can test it to decide whether to tell
    // the clerk anything.
    if (linhas.isEmpty())
        return {};
    return naoForam
           + QStringLiteral(", pois o banco numera estes boletos e ainda não informou o número deles (o boleto "
                            "sairia com um número que o banco não tem):\r\n")
           + linhas.join(QStringLiteral("\r\n"))
           + QStringLiteral("\r\nCada boleto sai com o número do banco depois de lido o retorno que confirma a "
                            "entrada.");
}

QString TCobranca::avisoSemBoleto(int idCobranca, const QString &situacao)
{
    // avisoSemBoleto(42, "liquidada") gives "Cobrança #42 (liquidada)".
    return QStringLiteral("Cobrança #%1 (%2)").arg(idCobranca).arg(situacao);
}
