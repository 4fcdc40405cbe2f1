// Remittance marks, agreements and the other charge listings.

#include "CobrancaClass.h"
#include "AlteracaoVencimento.h"
#include "CalendarioDaEmpresa.h"
#include "EncargosNoBanco.h"

#include "Clock.h"
#include "Conversion.h"
#include "ErroServidor.h"
#include "IdsSelecionados.h"
#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"
#include "dadosSeguranca.h"

#include <QRegularExpression>

namespace {

const QString Crlf = QStringLiteral("\r\n");

using OperacaoDominio::param;

using OperacaoDominio::permitido;

// Today's date from Clock, as an SQL literal. It keeps clients, or monthly fees, that end today or
// later.
QString hojeSql()
{
    return SqlTexto::literal(KxUteis::SqlDate(Clock::today()));
}

QString dataSql(const QDate &data)
{
    return SqlTexto::literal(KxUteis::SqlDate(data));
}

// A key the statement carries as it is: a whole number, or nothing at all (which
// makes the statement fail, as an empty key always did). Anything else could
// change the statement.
QString chaveBruta(const QString &valor)
{
    // For example, " 42 " passes and is returned untrimmed, an empty value passes and reaches the
    // statement, and "42 OR 1=1" throws ConversionError.
    static const QRegularExpression inteiro(QStringLiteral("^\\s*-?[0-9]*\\s*$"));
    if (!inteiro.match(valor).hasMatch())
        throw ConversionError(QStringLiteral("'%1' não é um código válido.").arg(valor));
    return valor;
}

// A list of keys for an IN (...): numbers, optionally quoted, separated by commas.
QString listaDeChaves(const QString &lista)
{
    // For example, "1, '2',3" passes, while "1,,2", "abc" and an empty list throw. Callers test
    // for a blank list before calling.
    static const QRegularExpression chaves(
        QStringLiteral("^\\s*'?-?[0-9]+'?(\\s*,\\s*'?-?[0-9]+'?)*\\s*$"));
    if (!chaves.match(lista).hasMatch())
        throw ConversionError(QStringLiteral("'%1' não é uma lista de códigos válida.").arg(lista));
    return lista;
}

// Runs the lines joined by line breaks on the object; false when the query failed.
bool abrir(TcustomDados &dados, const QStringList &linhas)
{
    // Only a KxError is turned into false. Any other exception reaches the caller.
    try {
        dados.OpenSql(linhas.join(Crlf));
    } catch (const KxError &) {
        return false;
    }
    return true;
}

// Picks the ORDER BY clause at the given index. An index outside the list gives an empty line, so
// the query runs unordered. For example, ordem(2, {a, b, c}) gives c, and ordem(3, {a, b, c})
// gives "".
QString ordem(int indice, std::initializer_list<const char *> clausulas)
{
    if (indice < 0 || indice >= int(clausulas.size()))
        return QString();
    return QLatin1String(*(clausulas.begin() + indice));
}

// What the next remittance carries: an entry or a write-off waiting.
QString naProximaRemessa()
{
    // An SQL condition on the RECEBIMENTO columns, true for the bank states that
    // SituacaoBanco::naFila lists.
    return SituacaoBanco::condicao(SituacaoBanco::naFila(), QStringLiteral("RECEBIMENTO."));
}

} // namespace

// Remittance marks -------------------------------------------------------------

QString TCobranca::sqlBaixaAposCancelamento(int idCobranca)
{
    // Applies the cancel event to the charge only while FL_STATUS_RECB = 2 on the stored row. If
    // the status differs, the statement changes no row.
    return SituacaoBanco::sqlAplicar(SituacaoBanco::Evento::Cancelar, idCobranca, {}, 0,
                                     QStringLiteral(" AND FL_STATUS_RECB=2"));
}

QString TCobranca::sqlBaixaAposSubstituicao(int idCobranca)
{
    // The agreement event applies only while the charge stands with FL_STATUS_RECB = 4.
    return SituacaoBanco::sqlAplicar(SituacaoBanco::Evento::Acordo, idCobranca, {}, 0,
                                     QStringLiteral(" AND FL_STATUS_RECB=4"));
}

QString TCobranca::sqlRegistroAposReabertura(int idCobranca)
{
    // Undoes a cancellation only for a charge that carries a queued write-off command and is open
    // again (FL_STATUS_RECB = 0).
    return SituacaoBanco::sqlAplicar(SituacaoBanco::Evento::DesfazerCancelamento, idCobranca,
                                     SituacaoBanco::comComando(SituacaoBanco::Comando::Baixa), 0,
                                     QStringLiteral(" AND FL_STATUS_RECB=0"));
}

// Applies the reopening event to an open charge. First it tries only the states the bank reported
// as written off or settled. Exactly one changed row means the bank had released the slip, and the
// general update is then skipped. Otherwise the event is applied with no state limit. This order
// matters: running the general update first would consume the row, and the bank's release would go
// unnoticed. The result feeds avisoBaixadasPeloBanco.
bool TCobranca::reabrirNaRemessa(TKxBDados &dados, int idCobranca, SituacaoBanco::Evento evento)
{
    using SituacaoBanco::Estado;
    const QString aberta = QStringLiteral(" AND FL_STATUS_RECB=0");
    // The slips the bank said it let go first, to tell the clerk of them.
    const bool foraDoBanco =
        dados.exe(SituacaoBanco::sqlAplicar(evento, idCobranca, {Estado::BaixadaPeloBanco, Estado::LiquidadaPeloBanco},
                                            0, aberta))
        == 1;
    // Runs when the limited attempt did not change exactly one row.
    if (!foraDoBanco)
        dados.exe(SituacaoBanco::sqlAplicar(evento, idCobranca, {}, 0, aberta));
    // The bank still holds the date it had when the write-off was queued.
    dados.exe(AlteracaoVencimento::sqlReenviarAposReabertura(idCobranca) + aberta);
    // This statement carries no FL_STATUS_RECB condition, so the bank's due date is forgotten even
    // when the charge is not open.
    dados.exe(AlteracaoVencimento::sqlEsquecerVencimentoDoBanco(idCobranca));
    return foraDoBanco;
}

// Builds the warning for the charges that reopened outside the bank. No ids give an empty string.
// For example, {"10","12"} gives "Cobranças já baixadas pelo banco: 10, 12." followed by the
// instructions.
QString TCobranca::avisoBaixadasPeloBanco(const QStringList &ids)
{
    if (ids.isEmpty())
        return {};
    return QStringLiteral("Cobranças já baixadas pelo banco: %1.\r\nVoltaram em aberto sem registro no banco: "
                          "marque-as para remessa para registrá-las de novo, com o mesmo nosso número; se o banco "
                          "recusar a entrada, emita novas cobranças.")
        .arg(ids.join(QStringLiteral(", ")));
}

TKxParams TCobranca::marcarRemessaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_BOLETO*;FL_REMESSASTATUS_RECB*"), usuario);
}

// FL_REMESSASTATUS_RECB "1" marks the charge for the remittance, "0" unmarks it, and "2" records
// it as sent. Any other value fails. The result is 1 when the stored row changed and 0 when it did
// not qualify, for example a charge already closed or with no value. When an error occurs, every
// status other than "1" gets the "desmarcar" message.
QStringList TCobranca::marcarRemessa(const TKxParams &params)
{
    const QString status = param(params, "FL_REMESSASTATUS_RECB");
    const bool marcar = status == QLatin1String("1");
    int alteradas = 0;
    try {
        // The key is checked first and then required to be non-blank, because chaveBruta lets an
        // empty key through.
        const QString chave = chaveBruta(param(params, "ID_BOLETO"));
        if (chave.trimmed().isEmpty())
            throw ConversionError(QStringLiteral("Cobrança sem código."));
        // The trimmed text becomes the number, so " 42 " gives 42.
        const qint64 id = chave.trimmed().toLongLong();
        // Decided by the table on the stored row: the list may show what another
        // clerk or a remittance changed since.
        if (marcar) {
            // a bank registers no slip without a value
            alteradas = exe(SituacaoBanco::sqlAplicar(SituacaoBanco::Evento::Marcar, id, {}, 0,
                                                      QStringLiteral(" AND FL_STATUS_RECB=0 AND VL_TOTAL_RECB > 0")));
        } else if (status == QLatin1String("0")) {
            alteradas = exe(SituacaoBanco::sqlAplicar(SituacaoBanco::Evento::Desmarcar, id));
        } else if (status == QLatin1String("2")) {
            // marked as sent, under no remittance number
            alteradas = exe(SituacaoBanco::sqlAplicar(SituacaoBanco::Evento::RemessaGerada, id));
            // Runs whether or not the previous update changed a row, recording the due date that
            // the entry takes to the bank.
            exe(AlteracaoVencimento::sqlEntradaLevaOVencimento(id));
            // A separate object on the same connection reads the entry line with its own query.
            TcustomDados entrada(conexao());
            entrada.OpenSql(EncargosNoBanco::sqlLinhaDaEntrada(id));
            // Bank charges are stored only when the charge has an entry line.
            if (!entrada.Eof())
                exe(EncargosNoBanco::sqlGuardar(id, EncargosNoBanco::registrado(entrada)));
        } else {
            throw ConversionError(QStringLiteral("Situação de remessa desconhecida."));
        }
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(
            1, marcar ? QStringLiteral("Impossível marcar para a remessa as cobranças marcadas")
                      : QStringLiteral("Impossível desmarcar da remessa as cobranças marcadas"));
    }
    return TKxParams::ReturnResult(alteradas > 0 ? 1 : 0);
}

TKxParams TCobranca::listarMarcadasRemessaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_EMPRESA_EMP*;ID_CONTA_CB"), usuario);
}

// Lists the company's charges that are queued for the next remittance of the given account, under
// the account rule of condicaoRemessaDaConta. The tables are joined in the WHERE clause. Both keys
// go through chaveBruta, so an empty key makes the statement fail and comes back as error 1.
QStringList TCobranca::listarMarcadasRemessa(const TKxParams &params)
{
    try {
        OpenSql(QStringList{
            QStringLiteral("SELECT RECEBIMENTO.FL_STATUS_RECB, RECEBIMENTO.ID_RECEBIMENTO_RECB, SACADO.ST_NOME_SAC, RECEBIMENTO.VL_TOTAL_RECB, "
                           "RECEBIMENTO.DT_VENCIMENTO_RECB, RECEBIMENTO.FL_REMESSASTATUS_RECB, RECEBIMENTO.ST_DOCUMENTOEX_RECB, CONTA_BANCO.ST_BANCO_CB, "
                           "CONTA_BANCO.NM_EMISSAO_CB, CONTA_BANCO.ST_CARTEIRA_CB, CONTA_BANCO.NM_CNAB_CB, "
                           "CONTA_BANCO.ST_CAMPOEXTRA_CB"),
            QStringLiteral("FROM RECEBIMENTO, SACADO, CONTA_BANCO WHERE SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC"),
            QStringLiteral("and CONTA_BANCO.ID_CONTA_CB = ") + chaveBruta(param(params, "ID_CONTA_CB"))
                + QStringLiteral(" and ") + naProximaRemessa(),
            QStringLiteral("and ") + condicaoRemessaDaConta(),
            QStringLiteral("and RECEBIMENTO.ID_EMPRESA_EMP=") + chaveBruta(param(params, "ID_EMPRESA_EMP"))
                + QStringLiteral(" order by recebimento.id_recebimento_recb"),
        }.join(Crlf));
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao abrir tabela ."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::ultimaRemessaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QString(), usuario);
}

QStringList TCobranca::ultimaRemessa(const TKxParams &)
{
    // MAX over an empty REMESSA gives a null posatual.
    if (!abrir(*this, {QStringLiteral("SELECT MAX (ID_REMESSA_REM) AS posatual FROM REMESSA")}))
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao setar sequencial."));
    return TKxParams::ReturnResult(-1);
}

// Agreements and recurring charges -------------------------------------------

TKxParams TCobranca::listarAcordosGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_SACADO_SAC;ID_EMPRESA_EMP*;NAO_DESFEITO;DT_ACORDO_ACO;ID_SACADO_SAC"),
                     usuario);
}

// Lists agreements under right 38. With a client, it filters by client and company, by an optional
// latest agreement date, and by NAO_DESFEITO. Without a client, it lists every agreement of the
// company. Both lists are ordered by agreement id.
QStringList TCobranca::listarAcordos(const TKxParams &params)
{
    if (!permitido(params, 38))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    const QString sacado = param(params, "ID_SACADO_SAC");
    const QString empresa = SqlTexto::literal(param(params, "ID_EMPRESA_EMP"));
    QString sql;
    if (!sacado.trimmed().isEmpty()) {
        sql = QStringLiteral("SELECT * FROM ACORDO, SACADO WHERE ACORDO.ID_SACADO_SAC=") + SqlTexto::literal(sacado)
              + Crlf + QStringLiteral(" AND SACADO.ID_SACADO_SAC=ACORDO.ID_SACADO_SAC and ID_EMPRESA_EMP=") + empresa;
        const QString data = param(params, "DT_ACORDO_ACO");
        if (!data.trimmed().isEmpty())
            sql += QStringLiteral("AND DT_ACORDO_ACO <=") + SqlTexto::literal(data);
        // Any non-blank NAO_DESFEITO keeps only agreements that were never undone (DT_DESFEITO_ACO
        // null).
        if (!param(params, "NAO_DESFEITO").trimmed().isEmpty())
            sql += QStringLiteral("AND DT_DESFEITO_ACO IS NULL ");
        sql += QStringLiteral(" order by ID_ACORDO_ACO");
    } else {
        sql = QStringList{QStringLiteral("SELECT * FROM ACORDO, SACADO WHERE ACORDO.ID_SACADO_SAC = SACADO.ID_SACADO_SAC"),
                          QStringLiteral("and ID_EMPRESA_EMP=") + empresa, QStringLiteral("order by ID_ACORDO_ACO")}
                  .join(Crlf);
    }
    if (!abrir(*this, {sql}))
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao listar sacado."));
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::listarItensAcordoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_RECEBIMENTO_RECB*;"), usuario);
}

QStringList TCobranca::listarItensAcordo(const TKxParams &params)
{
    if (!abrir(*this, {QStringLiteral("SELECT * FROM ACORDO_ITEM WHERE ID_RECEBIMENTO_RECB=")
                       + SqlTexto::literal(param(params, "ID_RECEBIMENTO_RECB"))}))
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao listar itens do acordo."));
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::listarMensalidadesReajusteGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("DT_INICIO_MENS*;DT_FIM_MENS*"), usuario);
}

// Lists, under right 9, the fees last updated between the two dates, both inclusive. It keeps
// clients with a due day above zero and clients not deactivated before today, and leaves out fees
// that ended before today. A date that Conversion::toDate rejects throws and returns error 2.
QStringList TCobranca::listarMensalidadesReajuste(const TKxParams &params)
{
    if (!permitido(params, 9))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    try {
        const QString inicio = dataSql(Conversion::toDate(param(params, "DT_INICIO_MENS").trimmed()));
        const QString fim = dataSql(Conversion::toDate(param(params, "DT_FIM_MENS").trimmed()));
        OpenSql(QStringList{
            QStringLiteral(" SELECT * FROM MENSALIDADE"),
            QStringLiteral(" LEFT JOIN SACADO ON (MENSALIDADE.ID_CLIENTE_MENS = SACADO.ID_SACADO_SAC)"),
            QStringLiteral(" where (MENSALIDADE.DT_ATUALIZACAO_MENS between ") + inicio,
            QStringLiteral(" and ") + fim + QStringLiteral(")"),
            QStringLiteral(" and SACADO.ST_DIAVENCIMENTO_SAC>0 "),
            QStringLiteral(" and (DT_DESATIVACAO_SAC >=") + hojeSql() + QStringLiteral(" OR DT_DESATIVACAO_SAC IS NULL)"),
            QStringLiteral(" and (DT_FIM_MENS >=") + hojeSql() + QStringLiteral(" OR DT_FIM_MENS IS NULL)"),
            QStringLiteral(" order by SACADO.ID_SACADO_SAC"),
        }.join(Crlf));
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao listar mensalidades para reajuste."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TCobranca::reajustarMensalidadeGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_MENSALIDADE_MENS*;ST_VALOR_MENS*;DT_ATUALIZACAO_MENS*;VALOR_ANTERIOR;"),
                     usuario);
}

// Writes a new price and update date to one fee. For example, the list read 100,00 and another
// clerk has since stored 110,00. The UPDATE then requires ST_VALOR_MENS = 100.00, changes no row,
// and the clerk gets ErroMensalidadeAlterada. With no VALOR_ANTERIOR, the price is written without
// this check.
QStringList TCobranca::reajustarMensalidade(const TKxParams &params)
{
    if (!permitido(params, 9))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    const QString id = param(params, "ID_MENSALIDADE_MENS");
    const QString anterior = param(params, "VALOR_ANTERIOR").trimmed();
    try {
        // The new price was computed from the one the list read: it goes only over
        // that price as stored, never over one another clerk set meanwhile.
        QString sql = QStringLiteral("UPDATE MENSALIDADE SET ST_VALOR_MENS=")
                      + KxUteis::ToSqlDecimal(param(params, "ST_VALOR_MENS")) + QStringLiteral(", DT_ATUALIZACAO_MENS=")
                      + SqlTexto::literal(KxUteis::SqlDate(
                          Conversion::toDate(param(params, "DT_ATUALIZACAO_MENS").trimmed())))
                      + QStringLiteral(" WHERE ID_MENSALIDADE_MENS=") + chaveBruta(id);
        if (!anterior.isEmpty())
            sql += QStringLiteral(" AND ST_VALOR_MENS=") + KxUteis::SqlDecimalToCurrency(anterior).toDecimalText();
        bool gravada = false;
        try {
            // Only exactly one changed row counts as saved.
            gravada = exe(sql) == 1;
        } catch (const ErroDados &e) {
            // A conflict reported by the server is treated like a changed price. Any other
            // database error is rethrown and becomes error 2.
            if (!ErrosServidor::conflito(e))
                throw;
        }
        if (!gravada)
            return TKxParams::ErrorResult(ErroMensalidadeAlterada,
                                          QStringLiteral("A mensalidade #%1 foi alterada por outro usuário depois que "
                                                         "a lista foi carregada e não foi reajustada.")
                                              .arg(id.trimmed()));
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao reajustar mensalidade."));
    }
    // The audit entry is written only after the update was saved.
    params.user()->WriteAudit(1, QStringLiteral("Mensalidade reajustada, id \"") + id + QStringLiteral("\""));
    return TKxParams::ReturnResult(-1);
}

// Reads the stored price, quantity, end date and client of one fee through a new TCobranca on the
// given connection. If no row has that id, the result is empty. Errors from the query reach the
// caller.
std::optional<TCobranca::MensalidadeGravada> TCobranca::mensalidadeGravada(ConexaoDados *conexao, int idMensalidade)
{
    TCobranca mensalidade(conexao);
    mensalidade.OpenSql(QStringLiteral("SELECT ST_VALOR_MENS, ST_QNTD_MENS, DT_FIM_MENS, ID_CLIENTE_MENS FROM MENSALIDADE "
                                       "WHERE ID_MENSALIDADE_MENS = ")
                        + QString::number(idMensalidade));
    if (mensalidade.Eof())
        return std::nullopt;
    return MensalidadeGravada{mensalidade.AsCurrency(QStringLiteral("ST_VALOR_MENS")),
                              KxUteis::ToInt(mensalidade.AsString(QStringLiteral("ST_QNTD_MENS"))),
                              mensalidade.AsDate(QStringLiteral("DT_FIM_MENS")),
                              mensalidade.AsString(QStringLiteral("ID_CLIENTE_MENS")).trimmed()};
}

TKxParams TCobranca::listarCobrancasPendentesGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_SACADO_SAC*;ID_RECEBIMENTO_RECB;DATA;"), usuario);
}

// With both a charge and a date, lists the client's other open charges (status 0 or 3) that are
// unreceived and due on or before that date, by due date. Without either of them, lists the
// client's open, unreceived charges, provided the client is not deactivated before today, ordered
// by client.
QStringList TCobranca::listarCobrancasPendentes(const TKxParams &params)
{
    const QString sacado = SqlTexto::literal(param(params, "ID_SACADO_SAC"));
    const QString cobranca = param(params, "ID_RECEBIMENTO_RECB").trimmed();
    const QString data = param(params, "DATA");
    QStringList linhas = {
        QStringLiteral("SELECT DT_VENCIMENTO_RECB,ID_RECEBIMENTO_RECB,VL_EMITIDO_RECB,VL_TXMULTA_RECB,VL_TXJUROS_RECB,VL_TOTAL_RECB"),
        QStringLiteral("FROM RECEBIMENTO"),
        QStringLiteral("        LEFT JOIN SACADO ON (SACADO.ID_SACADO_SAC=RECEBIMENTO.ID_SACADO_SAC)"),
    };
    try {
        // A charge without a date, or a date without a charge, falls to the second listing.
        if (!cobranca.isEmpty() && !data.trimmed().isEmpty()) {
            linhas << QStringLiteral("WHERE RECEBIMENTO.ID_SACADO_SAC =") + sacado
                   << QStringLiteral("AND (FL_STATUS_RECB=0 OR FL_STATUS_RECB=3)")
                   << QStringLiteral("AND DT_VENCIMENTO_RECB <=") + dataSql(Conversion::toDate(data.trimmed()))
                   << QStringLiteral("AND DT_RECEBIMENTO_RECB IS NULL")
                   << QStringLiteral("and ID_RECEBIMENTO_RECB <> ") + chaveBruta(cobranca)
                   << QStringLiteral("ORDER BY RECEBIMENTO.DT_VENCIMENTO_RECB");
        } else {
            linhas << QStringLiteral("WHERE RECEBIMENTO.ID_SACADO_SAC IN(") + sacado + QStringLiteral(")")
                   << QStringLiteral("AND (FL_STATUS_RECB=0 OR FL_STATUS_RECB=3)")
                   << QStringLiteral("AND (DT_DESATIVACAO_SAC >=") + hojeSql() + QStringLiteral(" OR DT_DESATIVACAO_SAC IS NULL)")
                   << QStringLiteral("AND DT_RECEBIMENTO_RECB IS NULL")
                   << QStringLiteral("ORDER BY RECEBIMENTO.ID_SACADO_SAC");
        }
        OpenSql(linhas.join(Crlf));
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao buscar cobranças pendentes."));
    }
    return TKxParams::ReturnResult(-1);
}

// Listings for reports, letters and windows ------------------------------------

bool TCobranca::listarPendenciaMaisAntiga(int ordenacao, const QDate &data)
{
    // Gives one row per client with the earliest due date among open charges that are overdue on
    // the date, by the company calendar. Index 0 orders by client id, 1 by name, and 2 by that
    // date, newest first (column 4 is DATA). False means the query failed.
    return abrir(*this, {
        QStringLiteral("SELECT SACADO.ID_SACADO_SAC, ST_SINCRO_SAC,ST_NOME_SAC, MIN(RECEBIMENTO.DT_VENCIMENTO_RECB) AS DATA "),
        QStringLiteral("FROM SACADO, RECEBIMENTO"),
        QStringLiteral("WHERE RECEBIMENTO.ID_SACADO_SAC = SACADO.ID_SACADO_SAC AND (RECEBIMENTO.FL_STATUS_RECB=0) "),
        QStringLiteral("AND (DT_DESATIVACAO_SAC >=") + hojeSql()
            + QStringLiteral(" OR DT_DESATIVACAO_SAC IS NULL) AND ") + CalendarioDaEmpresa::sqlEmAtraso(data)
            + QStringLiteral(" "),
        QStringLiteral("GROUP BY SACADO.ID_SACADO_SAC,ST_SINCRO_SAC,ST_NOME_SAC "),
        ordem(ordenacao, {"ORDER BY SACADO.ID_SACADO_SAC", "ORDER BY SACADO.ST_NOME_SAC", "ORDER BY 4 DESC"}),
    });
}

// Sums the issued value and counts the charges per client that were not yet settled on the date
// and are overdue by the company calendar, with status 0, 1 or 3. A client list that listaDeChaves
// rejects returns false before any query runs. Index 2 orders by QUANTIDADE, column 5, ascending.
bool TCobranca::listarResumoInadimplencia(int ordenacao, const QString &idsSacados, bool apenasAtivos,
                                          const QDate &data)
{
    const QString dia = dataSql(data);
    QStringList linhas = {
        QStringLiteral("SELECT SACADO.ID_SACADO_SAC, ST_SINCRO_SAC,ST_NOME_SAC, SUM(VL_EMITIDO_RECB) AS VALOR, count(*) as QUANTIDADE"),
        QStringLiteral("FROM RECEBIMENTO"),
        QStringLiteral("         LEFT JOIN SACADO ON (RECEBIMENTO.ID_SACADO_SAC=SACADO.ID_SACADO_SAC)"),
        QStringLiteral("WHERE ( (RECEBIMENTO.DT_LIQUIDACAO_RECB IS NULL) OR (RECEBIMENTO.DT_LIQUIDACAO_RECB > ") + dia
            + QStringLiteral(") )"),
        QStringLiteral("AND ") + CalendarioDaEmpresa::sqlEmAtraso(data),
    };
    try {
        if (!idsSacados.trimmed().isEmpty())
            linhas << QStringLiteral("AND (SACADO.ID_SACADO_SAC IN (") + listaDeChaves(idsSacados) + QStringLiteral("))");
    } catch (const KxError &) {
        return false;
    }
    linhas << QStringLiteral("AND (RECEBIMENTO.FL_STATUS_RECB IN (0,1,3))");
    if (apenasAtivos)
        linhas << QStringLiteral("AND ( (SACADO.DT_DESATIVACAO_SAC IS NULL) OR (SACADO.DT_DESATIVACAO_SAC >=") + dia
                      + QStringLiteral(") )");
    linhas << QStringLiteral("GROUP by SACADO.ID_SACADO_SAC, ST_SINCRO_SAC,ST_NOME_SAC")
           << ordem(ordenacao, {"ORDER BY SACADO.ID_SACADO_SAC", "ORDER BY ST_NOME_SAC", "ORDER BY 5"});
    return abrir(*this, linhas);
}

// Each order ends with the charge id, so rows with equal sort keys always come out in the same
// order.
bool TCobranca::listarCobrancasPorFiltro(int ordenacao)
{
    QStringList linhas = {
        QStringLiteral("SELECT ID_RECEBIMENTO_RECB, VL_EMITIDO_RECB, SACADO.ID_SACADO_SAC, "),
        QStringLiteral("ST_SINCRO_SAC, ST_NOME_SAC, DT_VENCIMENTO_RECB, DT_GERACAO_RECB, DT_RECEBIMENTO_RECB,DT_LIQUIDACAO_RECB,VL_EMITIDO_RECB, "),
        QStringLiteral("VL_TXMULTA_RECB,VL_TXJUROS_RECB, FL_STATUS_RECB, VL_TOTAL_RECB "),
        QStringLiteral("FROM RECEBIMENTO, SACADO "),
        QStringLiteral("WHERE 1=1 "),
        QStringLiteral("AND SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC "),
    };
    if (!FilterText().isEmpty())
        linhas << QStringLiteral("AND ") + FilterText();
    linhas << ordem(ordenacao, {
        "ORDER BY SACADO.ID_SACADO_SAC,RECEBIMENTO.ID_RECEBIMENTO_RECB",
        "ORDER BY SACADO.ST_NOME_SAC,RECEBIMENTO.ID_RECEBIMENTO_RECB",
        "ORDER BY RECEBIMENTO.ID_RECEBIMENTO_RECB",
        "ORDER BY RECEBIMENTO.DT_VENCIMENTO_RECB,RECEBIMENTO.ID_RECEBIMENTO_RECB",
        "ORDER BY RECEBIMENTO.DT_LIQUIDACAO_RECB,RECEBIMENTO.ID_RECEBIMENTO_RECB",
        "ORDER BY RECEBIMENTO.DT_RECEBIMENTO_RECB,RECEBIMENTO.ID_RECEBIMENTO_RECB",
        "ORDER BY RECEBIMENTO.VL_EMITIDO_RECB,RECEBIMENTO.ID_RECEBIMENTO_RECB",
    });
    return abrir(*this, linhas);
}

// Lists composition lines with their product description, charge and client. When filter text is
// set, it replaces the selected charges. Otherwise, the selection limits the rows to those
// charges.
bool TCobranca::listarComposicoesPorFiltro(int ordenacao)
{
    QStringList linhas = {
        QStringLiteral("SELECT ST_MESANO_COMP, ST_DESCRICAO_PRD as ST_DESCRICAO_COMP, ST_VALOR_COMP, VL_TOTAL_RECB, ID_BOLETO_COMP, ID_SACADO_COMP, ID_COMPOSICAO_COMP, "),
        QStringLiteral("ID_MENSALIDADE_COMP, ST_COMPLEMENTO_COMP, ID_RECEBIMENTO_RECB, SACADO.ID_SACADO_SAC, DT_DESATIVACAO_SAC, "),
        QStringLiteral("ST_SINCRO_SAC, ST_NOME_SAC, DT_VENCIMENTO_RECB,DT_LIQUIDACAO_RECB,DT_RECEBIMENTO_RECB,DT_CANCELAMENTO_RECB, DT_GERACAO_RECB, FL_STATUS_RECB "),
        QStringLiteral("FROM COMPO_RECEBIMENTO"),
        QStringLiteral("     LEFT JOIN SACADO ON (ID_SACADO_COMP = SACADO.ID_SACADO_SAC)"),
        QStringLiteral("     LEFT JOIN RECEBIMENTO ON (ID_BOLETO_COMP = ID_RECEBIMENTO_RECB)"),
        QStringLiteral("     LEFT JOIN PRODUTOS ON (PRODUTOS.ID_PRODUTO_PRD = COMPO_RECEBIMENTO.ID_PRODUTO_PRD)"),
        QStringLiteral("WHERE 1=1"),
    };
    try {
        // Pending filter conditions take the place of the selected charges.
        if (!FilterText().isEmpty())
            linhas << QStringLiteral("AND ") + FilterText();
        else if (!idsSelecionados.isEmpty())
            linhas << QStringLiteral(" AND ") + KxUteis::SqlInList(idsSelecionados, QStringLiteral("ID_RECEBIMENTO_RECB"));
    } catch (const KxError &) {
        return false;
    }
    linhas << ordem(ordenacao, {"ORDER BY ID_SACADO_SAC, ID_RECEBIMENTO_RECB", "ORDER BY ST_NOME_SAC, ID_RECEBIMENTO_RECB",
                                "ORDER BY ID_RECEBIMENTO_RECB"});
    if (!abrir(*this, linhas))
        return false;
    // The selection is cleared only after a successful query, so it is still there for a retry
    // after a failure.
    liberarListaIds();
    return true;
}

// With apenasContar, it counts the distinct clients instead of listing rows, and no ORDER BY is
// added. A fee counts when it started on or before the date and has not ended before it, and its
// client is active on that date and has a due day above zero. TOTAL is price times quantity: 50,00
// × 3 gives 150,00.
bool TCobranca::listarMensalidadesVigentes(int ordenacao, const QString &idsProdutos, bool apenasContar,
                                           const QDate &data, const QString &idsSacados)
{
    const QString dia = dataSql(data);
    QStringList linhas;
    if (apenasContar)
        linhas << QStringLiteral("SELECT COUNT(DISTINCT ID_CLIENTE_MENS) AS CLIENTES");
    else
        linhas << QStringLiteral("SELECT (ST_VALOR_MENS*ST_QNTD_MENS) AS TOTAL, ST_NOME_SAC, ID_SACADO_SAC, ")
               << QStringLiteral("ST_DESCRICAO_MENS, DT_ATUALIZACAO_MENS, ST_DIAVENCIMENTO_SAC, ST_VALOR_MENS, ST_SINCRO_SAC, ST_QNTD_MENS ");
    linhas << QStringLiteral("FROM MENSALIDADE")
           << QStringLiteral("     LEFT JOIN SACADO ON(SACADO.ID_SACADO_SAC=MENSALIDADE.ID_CLIENTE_MENS)")
           << QStringLiteral("WHERE ((DT_FIM_MENS >=") + dia + QStringLiteral(") OR (DT_FIM_MENS IS NULL))")
           << QStringLiteral("AND (DT_INICIO_MENS <=") + dia + QStringLiteral(") ");
    try {
        if (!idsSacados.trimmed().isEmpty())
            linhas << QStringLiteral("AND ID_CLIENTE_MENS IN (") + listaDeChaves(idsSacados) + QStringLiteral(")");
        linhas << QStringLiteral("AND ((DT_DESATIVACAO_SAC >=") + dia
                      + QStringLiteral(") OR (DT_DESATIVACAO_SAC IS NULL)) AND (ST_DIAVENCIMENTO_SAC>0) ");
        if (!idsProdutos.trimmed().isEmpty())
            linhas << QStringLiteral("AND ID_PRODUTO_PRD IN(") + listaDeChaves(idsProdutos) + QStringLiteral(")");
    } catch (const KxError &) {
        return false;
    }
    if (!apenasContar)
        linhas << ordem(ordenacao, {"ORDER BY ID_SACADO_SAC", "ORDER BY ST_NOME_SAC", "ORDER BY DT_ATUALIZACAO_MENS",
                                    "ORDER BY ST_DESCRICAO_MENS", "ORDER BY ST_SINCRO_SAC"});
    return abrir(*this, linhas);
}

// Reads value, status and dates of the charges under the current filter, ordered by due date and
// then status.
bool TCobranca::listarResumoRecebimentos()
{
    QStringList linhas = {
        QStringLiteral("SELECT VL_TOTAL_RECB, FL_STATUS_RECB, DT_RECEBIMENTO_RECB , DT_VENCIMENTO_RECB, ID_EMPRESA_EMP "),
        QStringLiteral("FROM RECEBIMENTO"),
        QStringLiteral("WHERE 1=1 "),
    };
    if (!FilterText().isEmpty())
        linhas << QStringLiteral("AND ") + FilterText();
    linhas << QStringLiteral("ORDER BY DT_VENCIMENTO_RECB, FL_STATUS_RECB");
    return abrir(*this, linhas);
}

// Decides which account's remittance a charge goes to. A charge stays with its own account unless
// two things hold: it carries a write-off or due-date command, and its stored bank, agency and
// account match a different account of the same company. Such a charge goes to that matching
// account. For example, a write-off on a charge of account 5 registered at account 7's bank data
// leaves account 5's list and appears on account 7's. An entry always stays with its own account.
QString TCobranca::condicaoRemessaDaConta()
{
    const auto mesmoBanco = [](const char *conta) {
        return QStringLiteral("RECEBIMENTO.ST_BANCO_CB = %1.ST_BANCO_CB AND RECEBIMENTO.ST_AGENCIABANCO_CB = "
                              "%1.ST_AGENCIABANCO_CB AND RECEBIMENTO.ST_CONTA_CB = %1.ST_CONTA_CB")
            .arg(QLatin1String(conta));
    };
    // a write-off or a new due date names the slip where the bank holds it
    const QString baixa = SituacaoBanco::condicao(SituacaoBanco::comComando(SituacaoBanco::Comando::Baixa)
                                                      + SituacaoBanco::comComando(SituacaoBanco::Comando::Vencimento),
                                                  QStringLiteral("RECEBIMENTO."));
    return QStringLiteral("((RECEBIMENTO.ID_CONTA_CB = CONTA_BANCO.ID_CONTA_CB AND NOT (")
           + baixa + QStringLiteral(" AND NOT (") + mesmoBanco("CONTA_BANCO")
           + QStringLiteral(") AND EXISTS (SELECT 1 FROM CONTA_BANCO REGISTRO WHERE REGISTRO.ID_CONTA_CB <> "
                            "CONTA_BANCO.ID_CONTA_CB AND REGISTRO.ID_EMPRESA_EMP = RECEBIMENTO.ID_EMPRESA_EMP AND ")
           + mesmoBanco("REGISTRO") + QStringLiteral("))) OR (RECEBIMENTO.ID_CONTA_CB <> CONTA_BANCO.ID_CONTA_CB AND ")
           + baixa + QStringLiteral(" AND ") + mesmoBanco("CONTA_BANCO") + QStringLiteral("))");
}

// Lists what account idConta sends in its next remittance. CONTA_BANCO is joined on the given
// account rather than on the charge's own account, so condicaoRemessaDaConta can also take in
// charges that belong to another account. The agency must match as well. The subquery returns one
// agreement id per charge, so agreements do not repeat rows.
bool TCobranca::listarRemessaConta(const QString &idEmpresa, int idConta)
{
    QStringList linhas;
    linhas << QStringLiteral("select RECEBIMENTO.*, EMPRESA.*, SACADO.*, CONTA_BANCO.*, BANCOS.*")
           << QStringLiteral(", (select max(ACORDO_ITEM.ID_ACORDO_ACO) from ACORDO_ITEM "
                             "where ACORDO_ITEM.ID_RECEBIMENTO_RECB = RECEBIMENTO.ID_RECEBIMENTO_RECB) "
                             "as ID_ACORDO_ACO")
           << QStringLiteral("from RECEBIMENTO ")
           << QStringLiteral("left JOIN EMPRESA  ON EMPRESA.ID_EMPRESA_EMP = RECEBIMENTO.ID_EMPRESA_EMP ")
           << QStringLiteral("left JOIN SACADO  ON SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC ")
           << QStringLiteral("JOIN CONTA_BANCO  ON CONTA_BANCO.ID_CONTA_CB = ") + QString::number(idConta)
           << QStringLiteral("left JOIN BANCOS  ON BANCOS.ST_BANCO_CB = CONTA_BANCO.ST_BANCO_CB ");
    try {
        linhas << QStringLiteral("WHERE RECEBIMENTO.ID_EMPRESA_EMP = ") + chaveBruta(idEmpresa);
    } catch (const KxError &) {
        return false;
    }
    linhas << QStringLiteral("AND ") + naProximaRemessa()
           << QStringLiteral("AND RECEBIMENTO.ST_AGENCIABANCO_CB = CONTA_BANCO.ST_AGENCIABANCO_CB")
           << QStringLiteral("AND ") + condicaoRemessaDaConta()
           << QStringLiteral("order by recebimento.id_recebimento_recb");
    return abrir(*this, linhas);
}

// With apenasContar, the same joins and filters are kept. With comComposicao, the count is
// therefore of composition lines rather than charges.
bool TCobranca::listarCobrancasEmpresa(const QString &idEmpresa, bool comComposicao, bool apenasContar)
{
    QStringList linhas;
    // One row per charge (per composition line with comComposicao): a charge may sit
    // in several agreements (an undone one renegotiated again), and its readers only
    // ask whether it belongs to one.
    if (apenasContar)
        linhas << QStringLiteral("select Count(*) from RECEBIMENTO ");
    else
        linhas << QStringLiteral("select RECEBIMENTO.*, EMPRESA.*, SACADO.*, CONTA_BANCO.*, BANCOS.*")
                          + (comComposicao ? QStringLiteral(", COMPO_RECEBIMENTO.*") : QString())
               << QStringLiteral(", (select max(ACORDO_ITEM.ID_ACORDO_ACO) from ACORDO_ITEM "
                                 "where ACORDO_ITEM.ID_RECEBIMENTO_RECB = RECEBIMENTO.ID_RECEBIMENTO_RECB) "
                                 "as ID_ACORDO_ACO")
               << QStringLiteral("from RECEBIMENTO ");
    linhas << QStringLiteral("left JOIN EMPRESA  ON EMPRESA.ID_EMPRESA_EMP = RECEBIMENTO.ID_EMPRESA_EMP ")
           << QStringLiteral("left JOIN SACADO  ON SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC ")
           << QStringLiteral("left JOIN CONTA_BANCO  ON CONTA_BANCO.ID_CONTA_CB = RECEBIMENTO.ID_CONTA_CB ")
           << QStringLiteral("left JOIN BANCOS  ON BANCOS.ST_BANCO_CB = CONTA_BANCO.ST_BANCO_CB ");
    if (comComposicao)
        linhas << QStringLiteral("left join COMPO_RECEBIMENTO ON COMPO_RECEBIMENTO.ID_BOLETO_COMP = RECEBIMENTO.ID_RECEBIMENTO_RECB ");
    try {
        linhas << QStringLiteral("WHERE RECEBIMENTO.ID_EMPRESA_EMP = ") + chaveBruta(idEmpresa);
    } catch (const KxError &) {
        return false;
    }
    if (!FilterText().isEmpty())
        linhas << QStringLiteral("AND ") + FilterText();
    if (!apenasContar)
        linhas << QStringLiteral("order by recebimento.id_recebimento_recb");
    return abrir(*this, linhas);
}

// Lists, or with detalhes unset sums the issued value of, charges in agreements that were not
// undone. Tipo 1 keeps unreceived charges, tipo 2 received ones, and any other value keeps all.
// Selected ids filter by client here and are not cleared afterwards.
bool TCobranca::listarCobrancasAcordos(bool detalhes, int ordenacao, int tipo)
{
    QStringList linhas = {
        detalhes ? QStringLiteral("SELECT * ") : QStringLiteral("SELECT sum(VL_EMITIDO_RECB) as Total"),
        QStringLiteral("FROM ACORDO, ACORDO_ITEM , RECEBIMENTO , SACADO , EMPRESA "),
        QStringLiteral("WHERE ACORDO_ITEM.ID_ACORDO_ACO=ACORDO.ID_ACORDO_ACO"),
        QStringLiteral("AND SACADO.ID_SACADO_SAC = ACORDO.ID_SACADO_SAC"),
        QStringLiteral("AND RECEBIMENTO.ID_RECEBIMENTO_RECB = ACORDO_ITEM.ID_RECEBIMENTO_RECB"),
        QStringLiteral("AND ACORDO.DT_DESFEITO_ACO IS NULL"),
    };
    if (tipo == 1)
        linhas << QStringLiteral("AND RECEBIMENTO.DT_RECEBIMENTO_RECB IS NULL");
    else if (tipo == 2)
        linhas << QStringLiteral("AND RECEBIMENTO.DT_RECEBIMENTO_RECB IS NOT NULL");
    if (detalhes)
        linhas << QStringLiteral("AND RECEBIMENTO.ID_EMPRESA_EMP = EMPRESA.ID_EMPRESA_EMP");
    if (!FilterText().isEmpty())
        linhas << QStringLiteral("AND ") + FilterText();
    try {
        if (!idsSelecionados.isEmpty())
            linhas << QStringLiteral(" AND ") + KxUteis::SqlInList(idsSelecionados, QStringLiteral("SACADO.ID_SACADO_SAC"));
    } catch (const KxError &) {
        return false;
    }
    if (detalhes)
        linhas << ordem(ordenacao, {" ORDER BY SACADO.ID_SACADO_SAC,RECEBIMENTO.ID_RECEBIMENTO_RECB",
                                    " ORDER BY SACADO.ST_NOME_SAC,RECEBIMENTO.ID_RECEBIMENTO_RECB",
                                    " ORDER BY RECEBIMENTO.ID_RECEBIMENTO_RECB"});
    return abrir(*this, linhas);
}

// Modo 1 keeps open charges (status 0 or 3). Modo 2 also requires them to be overdue today by the
// company calendar. Any other modo keeps every status.
bool TCobranca::listarCobrancasSacado(int idSacado, int modo)
{
    QStringList linhas = {
        QStringLiteral("SELECT ID_RECEBIMENTO_RECB, VL_EMITIDO_RECB, ST_NOME_SAC, DT_VENCIMENTO_RECB,"),
        QStringLiteral("VL_EMITIDO_RECB, VL_TXMULTA_RECB, VL_TXJUROS_RECB, FL_STATUS_RECB"),
        QStringLiteral("FROM RECEBIMENTO"),
        QStringLiteral("LEFT JOIN SACADO ON SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC"),
        QStringLiteral("WHERE SACADO.ID_SACADO_SAC =") + QString::number(idSacado),
    };
    if (modo == 1)
        linhas << QStringLiteral("AND(RECEBIMENTO.FL_STATUS_RECB=0 or RECEBIMENTO.FL_STATUS_RECB=3)");
    else if (modo == 2)
        linhas << QStringLiteral("AND(RECEBIMENTO.FL_STATUS_RECB=0 or RECEBIMENTO.FL_STATUS_RECB=3) AND ")
                      + CalendarioDaEmpresa::sqlEmAtraso(Clock::today());
    if (!FilterText().isEmpty())
        linhas << QStringLiteral("AND ") + FilterText();
    return abrir(*this, linhas);
}

// Returns the client's ST_SINCRO_SAC. An empty id or a failed query gives an empty string.
QString TCobranca::identificadorSacado(const QString &idSacado)
{
    if (idSacado.isEmpty())
        return QString();
    TKxBDados dados(conexao());
    if (!abrir(dados, {QStringLiteral("SELECT ST_SINCRO_SAC FROM SACADO WHERE ID_SACADO_SAC=") + SqlTexto::literal(idSacado)}))
        return QString();
    return dados.AsString(QStringLiteral("ST_SINCRO_SAC"));
}

// Leaves the charge's ID_CONTA_CB open on this object for the caller to read. False means the
// query failed.
bool TCobranca::contaBancariaCobranca(int idCobranca)
{
    return abrir(*this, {QStringLiteral(" SELECT ID_CONTA_CB FROM RECEBIMENTO"),
                         QStringLiteral(" WHERE ID_RECEBIMENTO_RECB = ") + QString::number(idCobranca)});
}

void TCobranca::liberarListaIds()
{
    idsSelecionados.clear();
}
