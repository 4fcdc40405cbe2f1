/*
 * Runs SQL through the Firebird client API on the attachment the Qt SQL driver opened, keeping
 * per-connection state in a registry keyed by the ConexaoDados pointer. Each entry point takes
 * secaoCriticaDados, fetches the connection's Estado (reset when the connection's generation
 * changed) and wraps engine work in naConexao, so a lost-connection error marks the connection
 * before it propagates. Statements are prepared once per SQL text and cached. executar runs them
 * in the open transaction, in a long-lived read-committed read transaction for SELECTs, or in a
 * transaction of their own that commits at once. ligar turns ValorSql values into XSQLDA parameter
 * buffers, and lerColuna turns fetched columns into QVariants; iniciar opens the transaction that
 * confirmar, desfazer and executarNaTransacao work on.
 */
#include "MotorFirebird.h"

#include "ErroServidor.h"

#include "ConexaoDados.h"
#include "FirebirdFile.h"
#include "Win1252.h"
#include "customDados.h"

#include <QHash>
#include <QMutexLocker>
#include <QSqlDriver>
#include <ibase.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace MotorFirebird {

namespace {

using Trava = QMutexLocker<QRecursiveMutex>;

// The header's Handle alias must be the client's handle type, because Estado's handle fields are
// passed to the client by address.
static_assert(std::is_same_v<Handle, FB_API_HANDLE>);

// The driver's own defaults: concurrency, wait, read-write.
const char TpbEscrita[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
// Clerks queueing for one row (the account's next number): a statement that waited
// for another clerk's change fails once that change commits, and run again in the
// same transaction it sees it. The wait is bounded, for a row held by a transaction
// that does not end.
constexpr char SegundosDeEspera = 15;
// isc_tpb_lock_timeout is followed by a one-byte length and then the value, hence the 1 before
// SegundosDeEspera, which must fit in one char.
const char TpbFila[] = {isc_tpb_version3,    isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                        isc_tpb_wait,        isc_tpb_lock_timeout, 1, SegundosDeEspera};
// A SELECT outside a transaction sees what is committed and takes no locks.
const char TpbLeitura[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};

// Firebird's numbers of the character sets.
constexpr short CharsetUtf8 = 4;
constexpr short CharsetWin1252 = 53;

// SELECTs run in one read transaction before it is ended and another begun.
constexpr int UsosDaLeitura = 1000;

// More distinct statements than this on one connection are not the hot paths the
// cache is for: they are dropped and prepared again when they come back.
constexpr int MaximoDeInstrucoes = 256;

// Allocates a zeroed XSQLDA with room for at least one variable, so sqln is never 0 even for a
// statement with no columns. The QByteArray owns the memory and area() reinterprets it, so
// pointers into an area go stale when the array is reassigned.
QByteArray novaArea(short colunas)
{
    QByteArray area(XSQLDA_LENGTH(std::max<short>(colunas, 1)), '\0');
    auto *da = reinterpret_cast<XSQLDA *>(area.data());
    da->version = SQLDA_VERSION1;
    da->sqln = std::max<short>(colunas, 1);
    return area;
}

XSQLDA *area(QByteArray &memoria)
{
    return reinterpret_cast<XSQLDA *>(memoria.data());
}

[[noreturn]] void falhar(const ISC_STATUS *status, const QString &sql)
{
    // the engine's common failures reach the clerk as ours, the rest as they are;
    // a lost connection is marked by the entry point that knows the connection
    ErrosServidor::lancar(nullptr, mensagem(status), sql);
}

// Runs a step on the connection; a connection found lost on the way is marked, so
// that the next operation opens it again.
template <class F>
auto naConexao(ConexaoDados *conexao, F passo) -> decltype(passo())
{
    try {
        return passo();
    } catch (const ErroServidor &e) {
        // Only the lost-connection kind marks the connection; every error is rethrown unchanged.
        if (e.falha() == FalhaServidor::ConexaoPerdida)
            conexao->marcarPerdida();
        throw;
    }
}

// One statement prepared on an attachment, with the memory of its parameters and columns.
struct Instrucao
{
    isc_stmt_handle stmt = 0;
    // Stays 0 when the info request fails, so such a statement takes the non-SELECT paths.
    int tipo = 0; // isc_info_sql_stmt_*
    QByteArray entrada;
    QByteArray saida;
    // saida's sqldata pointers point into these buffers and sqlind into nulos, so neither vector
    // may be reassigned or resized after prepararColunas.
    std::vector<QByteArray> colunas; // one buffer per column of the result
    std::vector<short> nulos;
    QStringList nomes;

    // DSQL_drop releases the handle on the engine; its status is ignored, and zeroing stmt makes a
    // second call a no-op.
    void liberar()
    {
        if (!stmt)
            return;
        ISC_STATUS_ARRAY status = {};
        isc_dsql_free_statement(status, &stmt, DSQL_drop);
        stmt = 0;
    }
};

struct Estado
{
    // The connection generation this state was built for; estado compares it with the connection's
    // on each use to notice a reopen.
    quint64 geracao = 0;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0; // the transaction of prepared statements; 0 when none is open
    bool emFila = false;  // tr is read committed (TpbFila)
    // The read-only, read-committed transaction of the SELECTs run outside one: it
    // sees every commit as it happens and locks nothing, so it is kept for a while
    // rather than started and ended around each SELECT.
    isc_tr_handle leitura = 0;
    // Counts the SELECTs run in leitura; at UsosDaLeitura it is rolled back and a fresh one is
    // begun.
    int usosDaLeitura = 0;
    // Keyed by the exact SQL text, so the same statement spelled differently is prepared twice.
    QHash<QString, std::shared_ptr<Instrucao>> instrucoes;

    void liberarInstrucoes()
    {
        for (const auto &i : std::as_const(instrucoes))
            i->liberar();
        instrucoes.clear();
    }
};

// By connection; guarded by secaoCriticaDados.
QHash<const ConexaoDados *, Estado> &registro()
{
    // Function-local static: entries are created by estado through operator[] and removed only by
    // esquecer.
    static QHash<const ConexaoDados *, Estado> estados;
    return estados;
}

// The connection's state on its current open: a reopened connection starts afresh
// (the old attachment took its statements and transaction with it).
Estado &estado(const ConexaoDados *conexao)
{
    Estado &e = registro()[conexao];
    if (e.geracao != conexao->geracao()) {
        // Cleared without liberar: those handles belonged to the closed attachment and cannot be
        // freed on the new one.
        e.instrucoes.clear();
        e.tr = 0;
        e.leitura = 0;
        e.geracao = conexao->geracao();
        e.db = banco(conexao);
    }
    return e;
}

// The info reply is the item byte, a two-byte little-endian length, then the value in that many
// bytes. 0 comes back when the request fails or the reply is for another item.
int tipoDaInstrucao(isc_stmt_handle *stmt)
{
    ISC_STATUS_ARRAY status = {};
    char pedido = isc_info_sql_stmt_type;
    char resposta[16] = {};
    if (isc_dsql_sql_info(status, stmt, 1, &pedido, sizeof resposta, resposta) || resposta[0] != pedido)
        return 0;
    const short tamanho = short(isc_vax_integer(resposta + 1, 2));
    return int(isc_vax_integer(resposta + 3, tamanho));
}

// The low bit of sqltype is the nullable flag, hence the & ~1. Each buffer gets sqllen bytes, plus
// 2 for a VARCHAR's length prefix, plus 8 spare. Setting the flag makes the client report nulls in
// nulos for every column.
void prepararColunas(Instrucao &ins)
{
    XSQLDA *da = area(ins.saida);
    ins.colunas.assign(size_t(da->sqld), QByteArray());
    ins.nulos.assign(size_t(da->sqld), 0);
    for (short i = 0; i < da->sqld; ++i) {
        XSQLVAR &v = da->sqlvar[i];
        const int tipo = v.sqltype & ~1;
        ins.colunas[size_t(i)] = QByteArray(v.sqllen + (tipo == SQL_VARYING ? 2 : 0) + 8, '\0');
        v.sqldata = ins.colunas[size_t(i)].data();
        v.sqlind = &ins.nulos[size_t(i)];
        v.sqltype |= 1; // every column may come null
        ins.nomes << QString::fromUtf8(v.aliasname, v.aliasname_length).trimmed();
    }
}

// Prepares with a one-variable output area. When the engine reports more columns than that (sqld >
// sqln), the area is reallocated and described again, and the parameters get the same two-step
// describe. On failure the statement handle is freed before raising.
std::unique_ptr<Instrucao> preparar(isc_db_handle *db, isc_tr_handle *tr, const QString &sql)
{
    auto ins = std::make_unique<Instrucao>();
    ISC_STATUS_ARRAY status = {};
    const QByteArray texto = sql.toUtf8();
    ins->saida = novaArea(1);
    if (isc_dsql_allocate_statement(status, db, &ins->stmt))
        falhar(status, sql);
    // The prepare needs a transaction handle: callers pass the open transaction or the read one.
    if (isc_dsql_prepare(status, tr, &ins->stmt, 0, texto.constData(), SQL_DIALECT_V6, area(ins->saida))) {
        ins->liberar();
        falhar(status, sql);
    }
    if (area(ins->saida)->sqld > area(ins->saida)->sqln) {
        ins->saida = novaArea(area(ins->saida)->sqld);
        isc_dsql_describe(status, &ins->stmt, SQL_DIALECT_V6, area(ins->saida));
    }
    ins->entrada = novaArea(1);
    isc_dsql_describe_bind(status, &ins->stmt, SQL_DIALECT_V6, area(ins->entrada));
    if (area(ins->entrada)->sqld > area(ins->entrada)->sqln) {
        ins->entrada = novaArea(area(ins->entrada)->sqld);
        isc_dsql_describe_bind(status, &ins->stmt, SQL_DIALECT_V6, area(ins->entrada));
    }
    // The describe calls' status is checked here, after both areas are sized, and the handle is
    // freed before raising.
    if (status[1]) {
        ins->liberar();
        falhar(status, sql);
    }
    ins->tipo = tipoDaInstrucao(&ins->stmt);
    prepararColunas(*ins);
    return ins;
}

// Builds a std::tm from the date and time fields as they stand, ignoring the time zone. ISC_TIME
// counts ten-thousandths of a second, so 250 ms adds 2500.
ISC_TIMESTAMP paraTimestamp(const QDateTime &momento)
{
    std::tm t = {};
    const QDate d = momento.date();
    const QTime h = momento.time();
    t.tm_year = d.year() - 1900;
    t.tm_mon = d.month() - 1;
    t.tm_mday = d.day();
    t.tm_hour = h.hour();
    t.tm_min = h.minute();
    t.tm_sec = h.second();
    ISC_TIMESTAMP ts;
    isc_encode_timestamp(&t, &ts);
    ts.timestamp_time += ISC_TIME(h.msec() * 10);
    return ts;
}

// Points the parameters at the values; the buffers live in memoria until the run ends.
void ligar(Instrucao &ins, const QList<ValorSql> &valores, std::vector<QByteArray> &memoria,
           std::vector<short> &nulos, const QString &sql)
{
    XSQLDA *da = area(ins.entrada);
    if (valores.size() != da->sqld)
        throw ErroDados(QStringLiteral("A instrução espera %1 valores e recebeu %2.").arg(da->sqld).arg(valores.size()),
                        sql);
    memoria.assign(size_t(da->sqld), QByteArray());
    nulos.assign(size_t(da->sqld), 0);
    for (short i = 0; i < da->sqld; ++i) {
        XSQLVAR &v = da->sqlvar[i];
        const ValorSql &valor = valores.at(i);
        QByteArray &buffer = memoria[size_t(i)];
        v.sqlind = &nulos[size_t(i)];
        v.sqlscale = 0;
        switch (valor.tipo()) {
        case ValorSql::Tipo::Nulo:
            // A null still needs a typed buffer; the -1 indicator tells the engine to ignore its
            // content.
            buffer = QByteArray(8, '\0');
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
            nulos[size_t(i)] = -1;
            break;
        case ValorSql::Tipo::Texto: {
            // The database's own character set when the text fits it: the engine then
            // has nothing to transliterate. Otherwise UTF8, the attachment's, for the
            // engine to refuse what its column cannot keep.
            const bool win1252 = Win1252::canEncode(valor.comoTexto());
            const QByteArray bytes = win1252 ? Win1252::fromUnicode(valor.comoTexto()) : valor.comoTexto().toUtf8();
            // A VARCHAR buffer is a two-byte length followed by the bytes, capped at 32765. For
            // "abc" that is the short 3 followed by the three bytes, with sqllen 3.
            const short n = short(std::min<qsizetype>(bytes.size(), 32765));
            buffer = QByteArray(reinterpret_cast<const char *>(&n), sizeof n) + bytes.left(n);
            v.sqltype = SQL_VARYING | 1;
            v.sqllen = n;
            v.sqlsubtype = win1252 ? CharsetWin1252 : CharsetUtf8;
            break;
        }
        case ValorSql::Tipo::Inteiro:
        // With scale -4, a Dinheiro of 123400 reaches the engine as 12.3400; an Inteiro goes
        // unscaled.
        case ValorSql::Tipo::Dinheiro: {
            const qint64 n = valor.comoInteiro();
            buffer = QByteArray(reinterpret_cast<const char *>(&n), sizeof n);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = sizeof n;
            // ten-thousandths: the engine scales the exact integer to the column
            v.sqlscale = valor.tipo() == ValorSql::Tipo::Dinheiro ? -4 : 0;
            break;
        }
        case ValorSql::Tipo::Data: {
            // Only the date half of the timestamp is kept; the time of day is dropped.
            const ISC_DATE d = paraTimestamp(valor.comoMomento()).timestamp_date;
            buffer = QByteArray(reinterpret_cast<const char *>(&d), sizeof d);
            v.sqltype = SQL_TYPE_DATE | 1;
            v.sqllen = sizeof d;
            break;
        }
        case ValorSql::Tipo::Momento: {
            const ISC_TIMESTAMP ts = paraTimestamp(valor.comoMomento());
            buffer = QByteArray(reinterpret_cast<const char *>(&ts), sizeof ts);
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof ts;
            break;
        }
        }
        v.sqldata = buffer.data();
    }
}

// "-12.3400" from -123400 and scale -4, without a double on the way.
QString decimalExato(qint64 n, int escala)
{
    const bool negativo = n < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative qint64 does not overflow
    // when negated.
    QString digitos = QString::number(negativo ? -static_cast<quint64>(n) : static_cast<quint64>(n));
    const int casas = -escala;
    // Pads with zeros to leave at least one digit before the point: 5 at scale -4 becomes "00005"
    // and then "0.0005".
    if (digitos.size() <= casas)
        digitos = QString(casas - digitos.size() + 1, QLatin1Char('0')) + digitos;
    digitos.insert(digitos.size() - casas, QLatin1Char('.'));
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

// Null columns give an invalid QVariant. Scaled integers become exact decimal strings and unscaled
// ones qint64; text is decoded as UTF-8. Times are ten-thousandths of a second, divided by 10 into
// milliseconds. Types not listed come back invalid.
QVariant lerColuna(const XSQLVAR &v)
{
    if (*v.sqlind)
        return QVariant();
    const char *p = v.sqldata;
    auto inteiro = [&](qint64 n) { return v.sqlscale < 0 ? QVariant(decimalExato(n, v.sqlscale)) : QVariant(n); };
    switch (v.sqltype & ~1) {
    case SQL_VARYING:
        return QString::fromUtf8(p + 2, *reinterpret_cast<const short *>(p));
    case SQL_TEXT: {
        // CHAR columns arrive padded with spaces to their full length, hence the trimming.
        QString texto = QString::fromUtf8(p, v.sqllen);
        while (texto.endsWith(QLatin1Char(' ')))
            texto.chop(1);
        return texto;
    }
    case SQL_SHORT:
        return inteiro(*reinterpret_cast<const short *>(p));
    case SQL_LONG:
        return inteiro(*reinterpret_cast<const ISC_LONG *>(p));
    case SQL_INT64:
        return inteiro(*reinterpret_cast<const ISC_INT64 *>(p));
    case SQL_FLOAT:
        return double(*reinterpret_cast<const float *>(p));
    case SQL_DOUBLE:
        return *reinterpret_cast<const double *>(p);
    case SQL_BOOLEAN:
        return bool(*reinterpret_cast<const FB_BOOLEAN *>(p));
    case SQL_TYPE_DATE: {
        std::tm t = {};
        isc_decode_sql_date(reinterpret_cast<const ISC_DATE *>(p), &t);
        return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }
    case SQL_TYPE_TIME: {
        const ISC_TIME tempo = *reinterpret_cast<const ISC_TIME *>(p);
        return QTime(0, 0).addMSecs(int(tempo / 10));
    }
    case SQL_TIMESTAMP: {
        const auto *ts = reinterpret_cast<const ISC_TIMESTAMP *>(p);
        std::tm t = {};
        isc_decode_sql_date(&ts->timestamp_date, &t);
        return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                         QTime(0, 0).addMSecs(int(ts->timestamp_time / 10)));
    }
    default:
        return QVariant();
    }
}

// Reads the row that the last fetch or execute2 left in saida; a null resultado skips it.
void lerLinha(const Instrucao &ins, ResultadoSql *resultado)
{
    if (!resultado)
        return;
    const XSQLDA *da = reinterpret_cast<const XSQLDA *>(ins.saida.constData());
    QList<QVariant> linha;
    linha.reserve(da->sqld);
    for (short i = 0; i < da->sqld; ++i)
        linha.append(lerColuna(da->sqlvar[i]));
    resultado->adicionarLinha(std::move(linha));
}

// After the outer item and its length (hence resposta + 3), the reply holds sub-items, each an
// item byte, a two-byte length and a value, up to isc_info_end. Insert, update and delete counts
// are summed and the others skipped; -1 means the info request failed.
int linhasAfetadas(Instrucao &ins)
{
    ISC_STATUS_ARRAY status = {};
    char pedido = isc_info_sql_records;
    char resposta[64] = {};
    if (isc_dsql_sql_info(status, &ins.stmt, 1, &pedido, sizeof resposta, resposta) || resposta[0] != pedido)
        return -1;
    int total = 0;
    for (const char *p = resposta + 3; *p != isc_info_end && p < resposta + sizeof resposta;) {
        const char item = *p++;
        const short tamanho = short(isc_vax_integer(p, 2));
        p += 2;
        const int valor = int(isc_vax_integer(p, tamanho));
        p += tamanho;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count
            || item == isc_info_req_delete_count)
            total += valor;
    }
    return total;
}

// Binds, publishes the column names (even when no row follows), then runs. A SELECT fetches until
// fetch returns non-zero, where 100 is the end of the cursor and anything else an error. The
// cursor is closed with DSQL_close, which keeps the prepared handle for the next run, and with its
// own status array so that fetch's error survives for falhar. A SELECT returns the rows fetched,
// anything else the rows it changed.
int rodar(Instrucao &ins, isc_tr_handle *tr, const QList<ValorSql> &valores, ResultadoSql *resultado,
          const QString &sql)
{
    std::vector<QByteArray> memoria;
    std::vector<short> nulos;
    ligar(ins, valores, memoria, nulos, sql);
    ISC_STATUS_ARRAY status = {};
    XSQLDA *entrada = area(ins.entrada);
    XSQLDA *saida = area(ins.saida);
    if (resultado) {
        resultado->definirColunas(ins.nomes);
    }
    if (ins.tipo == isc_info_sql_stmt_select || ins.tipo == isc_info_sql_stmt_select_for_upd) {
        if (isc_dsql_execute(status, tr, &ins.stmt, SQL_DIALECT_V6, entrada))
            falhar(status, sql);
        int linhas = 0;
        ISC_STATUS passo = 0;
        while ((passo = isc_dsql_fetch(status, &ins.stmt, SQL_DIALECT_V6, saida)) == 0) {
            lerLinha(ins, resultado);
            ++linhas;
        }
        const bool erro = passo != 100;
        ISC_STATUS_ARRAY fechamento = {};
        isc_dsql_free_statement(fechamento, &ins.stmt, DSQL_close);
        if (erro)
            falhar(status, sql);
        return linhas;
    }
    // EXECUTE PROCEDURE and INSERT ... RETURNING give back one row.
    const bool umaLinha = saida->sqld > 0;
    // Statements with output columns get saida to fill their single row; others pass no output
    // area.
    if (isc_dsql_execute2(status, tr, &ins.stmt, SQL_DIALECT_V6, entrada, umaLinha ? saida : nullptr))
        falhar(status, sql);
    if (umaLinha)
        lerLinha(ins, resultado);
    return linhasAfetadas(ins);
}

// N comes from the array, so the parameter-buffer length passed is always exact.
template <size_t N>
void iniciarTransacao(isc_db_handle *db, isc_tr_handle *tr, const char (&tpb)[N])
{
    ISC_STATUS_ARRAY status = {};
    if (isc_start_transaction(status, tr, 1, db, short(N), tpb))
        falhar(status, QString());
}

void iniciarTransacao(isc_db_handle *db, isc_tr_handle *tr, bool leitura)
{
    if (leitura)
        iniciarTransacao(db, tr, TpbLeitura);
    else
        iniciarTransacao(db, tr, TpbEscrita);
}

// The commit's text is taken first. The rollback then uses a separate status array so that text
// survives, and the handle is zeroed whether the commit succeeds or not.
void confirmarTransacao(isc_tr_handle *tr)
{
    ISC_STATUS_ARRAY status = {};
    if (isc_commit_transaction(status, tr)) {
        const QString erro = mensagem(status);
        ISC_STATUS_ARRAY outro = {};
        isc_rollback_transaction(outro, tr);
        *tr = 0;
        ErrosServidor::lancar(nullptr, erro);
    }
    *tr = 0;
}

// A no-op on a zero handle; rollback errors are ignored and the handle is always zeroed.
void desfazerTransacao(isc_tr_handle *tr)
{
    if (!*tr)
        return;
    ISC_STATUS_ARRAY status = {};
    isc_rollback_transaction(status, tr);
    *tr = 0;
}

} // namespace

// Reads the native handle out of QSqlDriver::handle(), checking that the variant's type has
// Handle's size before dereferencing; 0 when the connection is absent or closed.
Handle banco(const ConexaoDados *conexao)
{
    if (!conexao || !conexao->conectado())
        return 0;
    const QSqlDatabase db = conexao->database();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || !handle.constData() || handle.metaType().sizeOf() != int(sizeof(Handle)))
        return 0;
    return *static_cast<const Handle *>(handle.constData());
}

Handle *transacaoAberta(const ConexaoDados *conexao)
{
    Trava trava(&secaoCriticaDados);
    auto it = registro().find(conexao);
    // An entry from an older generation counts as no transaction: its handle died with the old
    // attachment.
    if (it == registro().end() || it->geracao != conexao->geracao() || !it->tr)
        return nullptr;
    return &it->tr;
}

bool emFila(const ConexaoDados *conexao)
{
    Trava trava(&secaoCriticaDados);
    auto it = registro().find(conexao);
    return it != registro().end() && it->geracao == conexao->geracao() && it->tr && it->emFila;
}

// A second transaction is refused. emFila is set only after the start succeeds, so a failed start
// leaves it unchanged.
void iniciar(ConexaoDados *conexao, bool fila)
{
    Trava trava(&secaoCriticaDados);
    Estado &e = estado(conexao);
    if (e.tr)
        throw ErroDados(QStringLiteral("Já há uma transação aberta nesta conexão."));
    naConexao(conexao, [&] {
        if (fila)
            iniciarTransacao(&e.db, &e.tr, TpbFila);
        else
            iniciarTransacao(&e.db, &e.tr, TpbEscrita);
    });
    e.emFila = fila;
}

void confirmar(ConexaoDados *conexao)
{
    Trava trava(&secaoCriticaDados);
    Estado &e = estado(conexao);
    // Without an open transaction there is nothing to commit, and this does nothing.
    if (e.tr)
        naConexao(conexao, [&] { confirmarTransacao(&e.tr); });
}

void desfazer(ConexaoDados *conexao)
{
    Trava trava(&secaoCriticaDados);
    // find rather than estado: undoing creates no entry, and a stale generation is skipped.
    auto it = registro().find(conexao);
    if (it != registro().end() && it->geracao == conexao->geracao())
        desfazerTransacao(&it->tr);
}

static int executarNaConexao(ConexaoDados *conexao, const QString &sql, const QList<ValorSql> &valores,
                             ResultadoSql *resultado);
static int executarUmaVez(ConexaoDados *conexao, const QString &sql);

int executar(ConexaoDados *conexao, const QString &sql, const QList<ValorSql> &valores, ResultadoSql *resultado)
{
    Trava trava(&secaoCriticaDados);
    ErrosServidor::retomar(conexao);
    // A closed connection runs nothing and reports 0 rows.
    if (!conexao->conectado())
        return 0;
    return naConexao(conexao, [&] { return executarNaConexao(conexao, sql, valores, resultado); });
}

static int executarNaConexao(ConexaoDados *conexao, const QString &sql, const QList<ValorSql> &valores,
                             ResultadoSql *resultado)
{
    Estado &e = estado(conexao);
    if (!e.db)
        throw ErroDados(QStringLiteral("A conexão não dá acesso ao banco."), sql);
    // Only when no write transaction is open: the read transaction is started on first need and
    // replaced after UsosDaLeitura SELECTs. Rolling back the old one loses nothing, since it is
    // read-only.
    if (!e.tr && (!e.leitura || e.usosDaLeitura >= UsosDaLeitura)) {
        desfazerTransacao(&e.leitura);
        iniciarTransacao(&e.db, &e.leitura, true);
        e.usosDaLeitura = 0;
    }
    std::shared_ptr<Instrucao> ins = e.instrucoes.value(sql);
    if (!ins) {
        // Prepared in whichever transaction is active.
        ins = preparar(&e.db, e.tr ? &e.tr : &e.leitura, sql);
        // The new statement is prepared before the cache is emptied and inserted after it, so it
        // is not among those dropped.
        if (e.instrucoes.size() >= MaximoDeInstrucoes)
            e.liberarInstrucoes();
        e.instrucoes.insert(sql, ins);
    }
    if (e.tr)
        return rodar(*ins, &e.tr, valores, resultado, sql);
    // Only a plain SELECT uses the read transaction; SELECT FOR UPDATE and changes fall through to
    // a write transaction of their own.
    if (ins->tipo == isc_info_sql_stmt_select) {
        ++e.usosDaLeitura;
        return rodar(*ins, &e.leitura, valores, resultado, sql);
    }
    // A change outside a transaction commits at once.
    isc_tr_handle propria = 0;
    // Committed when rodar succeeds, rolled back on any exception before it is rethrown.
    iniciarTransacao(&e.db, &propria, false);
    try {
        const int linhas = rodar(*ins, &propria, valores, resultado, sql);
        confirmarTransacao(&propria);
        return linhas;
    } catch (...) {
        desfazerTransacao(&propria);
        throw;
    }
}

int executarNaTransacao(ConexaoDados *conexao, const QString &sql)
{
    Trava trava(&secaoCriticaDados);
    return naConexao(conexao, [&] { return executarUmaVez(conexao, sql); });
}

// Prepares afresh without caching and frees the handle whether the run succeeds or throws. A
// SELECT is refused because this path collects no rows.
static int executarUmaVez(ConexaoDados *conexao, const QString &sql)
{
    Estado &e = estado(conexao);
    if (!e.tr)
        throw ErroDados(QStringLiteral("Nenhuma transação aberta nesta conexão."), sql);
    std::unique_ptr<Instrucao> ins = preparar(&e.db, &e.tr, sql);
    try {
        if (ins->tipo == isc_info_sql_stmt_select)
            throw ErroDados(QStringLiteral("Uma consulta dentro desta transação precisa de uma instrução preparada."),
                            sql);
        const int linhas = rodar(*ins, &e.tr, {}, nullptr, sql);
        ins->liberar();
        return linhas;
    } catch (...) {
        ins->liberar();
        throw;
    }
}

void esquecer(const ConexaoDados *conexao)
{
    Trava trava(&secaoCriticaDados);
    auto it = registro().find(conexao);
    if (it == registro().end())
        return;
    // Handles are released only when they belong to the current attachment; a stale entry is just
    // erased.
    if (it->geracao == conexao->geracao()) {
        desfazerTransacao(&it->tr);
        desfazerTransacao(&it->leitura);
        it->liberarInstrucoes();
    }
    registro().erase(it);
}

void encerrarCliente()
{
    Trava trava(&secaoCriticaDados);
    // Held under the lock so no other engine call runs while the client shuts down.
    fb_shutdown(0, fb_shutrsn_app_stopped);
}

QString mensagem(const std::intptr_t *status)
{
    return FirebirdFile::statusText(status);
}

} // namespace MotorFirebird
