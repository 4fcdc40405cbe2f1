/*
 * Runs SQL through one QSqlQuery per data object, under the global recursive lock, and walks the
 * result forward. A row cache holds values overridden in memory, deleted marks and appended rows.
 * executar chooses the path: inside an engine transaction the statement goes to MotorFirebird;
 * otherwise the driver runs it, the columns are described from the statement handle, the first
 * record is fetched and the cache is reset. First, Next and passo walk the query's records first
 * and then the appended rows. A registry of live objects lets fecharConsultas close every query on
 * one connection.
 */
#include "customDados.h"

#include "ConexaoDados.h"
#include "ErroServidor.h"
#include "KxUteisArquivos.h"
#include "MotorFirebird.h"
#include "Paths.h"
#include "SqlTexto.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QSqlResult>

#include <ibase.h>

// Defined here and declared in the header. Being recursive, it lets public methods that take it
// call one another.
QRecursiveMutex secaoCriticaDados;

namespace {

using Trava = QMutexLocker<QRecursiveMutex>;

const QString Crlf = QStringLiteral("\r\n");
// A statement taking at least this many milliseconds gets " (Urg!!)" in the log.
constexpr int LimiteUrgente = 3000;

} // namespace

QString TCustomDadosLinha::valor(const QString &nome) const
{
    // m_valores is created only by the first adicionar, so a row nobody set anything on has no
    // list.
    if (!m_valores)
        return QString();
    const QString procurado = nome.trimmed();
    for (const auto &par : *m_valores) {
        if (par.first.compare(procurado, Qt::CaseInsensitive) == 0)
            return par.second;
    }
    return QString();
}

bool TCustomDadosLinha::temValor(const QString &nome) const
{
    if (!m_valores)
        return false;
    const QString procurado = nome.trimmed();
    for (const auto &par : *m_valores) {
        if (par.first == procurado)
            return true;
    }
    return false;
}

void TCustomDadosLinha::adicionar(const QString &nome, const QString &valor)
{
    if (!m_valores)
        m_valores = std::make_unique<QList<QPair<QString, QString>>>();
    m_valores->append({nome.trimmed(), valor});
}

namespace {

// The data objects alive; guarded by secaoCriticaDados.
QSet<TcustomDados *> &vivos()
{
    // A function-local static, created on first use.
    static QSet<TcustomDados *> objetos;
    return objetos;
}

} // namespace

void TcustomDados::fecharConsultas(const ConexaoDados *conexao)
{
    Trava trava(&secaoCriticaDados);
    // CloseQuery takes the same lock again, which the recursive mutex allows.
    for (TcustomDados *dados : std::as_const(vivos()))
        if (dados->m_conexao == conexao)
            dados->CloseQuery();
}

TcustomDados::TcustomDados(ConexaoDados *conexao)
    : m_conexao(conexao ? conexao : &ConexaoDados::compartilhada())
{
    Trava trava(&secaoCriticaDados);
    vivos().insert(this);
    prepararQuery();
    m_logPath = pastaDebug() + QStringLiteral("debug.txt");
    // Logging is on only if debug.txt already exists when the object is built. It is not checked
    // again later.
    m_logEnabled = QFileInfo::exists(m_logPath);
}

void TcustomDados::definirConexao(ConexaoDados *conexao)
{
    Trava trava(&secaoCriticaDados);
    // Closing first releases the old connection's result before the object moves.
    CloseQuery();
    m_conexao = conexao ? conexao : &ConexaoDados::compartilhada();
    prepararQuery();
}

TcustomDados::~TcustomDados()
{
    Trava trava(&secaoCriticaDados);
    vivos().remove(this);
    m_query.reset();
    liberarLinhas();
}

QString TcustomDados::pastaDebug()
{
    return Paths::userDataDir() + QStringLiteral("/Debug/");
}

void TcustomDados::prepararQuery()
{
    // The query is reused only while the connection's generation has not changed.
    if (m_query && m_geracaoQuery == m_conexao->geracao())
        return;
    // A query made before the connection was opened again would use the old handle.
    m_query = std::make_unique<QSqlQuery>(m_conexao->database());
    // Forward-only, so rewinding means executing again. High precision brings NUMERIC values as
    // exact text such as "12.3400" instead of doubles.
    m_query->setForwardOnly(true);
    m_query->setNumericalPrecisionPolicy(QSql::HighPrecision);
    m_geracaoQuery = m_conexao->geracao();
    // A new query has no result, so the column description and the end flag are reset to match.
    m_resultado.clear();
    m_fim = true;
}

// The driver's own record() asks the server for the metadata of every NUMERIC
// column on each SELECT; the engine's description of the statement is enough.
void TcustomDados::descreverResultado()
{
    m_resultado.clear();
    const QVariant handle = m_query->result()->handle();
    // There is no statement handle until the driver has prepared something; the description then
    // stays empty and no column is found.
    if (!handle.isValid() || !handle.constData())
        return;
    isc_stmt_handle stmt = *static_cast<const isc_stmt_handle *>(handle.constData());
    ISC_STATUS_ARRAY status = {};
    // The first describe has room for one column, and sqld reports how many the statement has.
    // With 5 columns, sqld 5 > sqln 1, so the area is rebuilt for 5 and described again.
    QByteArray memoria(XSQLDA_LENGTH(1), '\0');
    auto *da = reinterpret_cast<XSQLDA *>(memoria.data());
    da->version = SQLDA_VERSION1;
    da->sqln = 1;
    if (isc_dsql_describe(status, &stmt, SQL_DIALECT_V6, da))
        return;
    if (da->sqld > da->sqln) {
        const short n = da->sqld;
        memoria = QByteArray(XSQLDA_LENGTH(n), '\0');
        da = reinterpret_cast<XSQLDA *>(memoria.data());
        da->version = SQLDA_VERSION1;
        da->sqln = n;
        if (isc_dsql_describe(status, &stmt, SQL_DIALECT_V6, da))
            return;
    }
    for (short i = 0; i < da->sqld; ++i) {
        const XSQLVAR &v = da->sqlvar[i];
        Coluna c;
        c.nome = QString::fromUtf8(v.aliasname, v.aliasname_length).trimmed();
        // The low bit of sqltype is the nullable flag and is cleared.
        c.tipo = v.sqltype & ~1;
        c.escala = v.sqlscale;
        c.tamanho = v.sqllen;
        c.subtipo = v.sqlsubtype;
        m_resultado.append(c);
    }
}

int TcustomDados::indiceColuna(const QString &nome) const
{
    // The getters by position hand in the column's own name (FieldName): found by
    // its text's address, without comparing the text of every name of a wide
    // result. A name given twice still answers its first column.
    for (qsizetype i = 0; i < m_resultado.size(); ++i) {
        const QString &n = m_resultado.at(i).nome;
        if (n.constData() != nome.constData() || n.size() != nome.size())
            continue;
        for (qsizetype j = 0; j < i; ++j) {
            const QString &antes = m_resultado.at(j).nome;
            if (antes.size() == n.size() && antes.compare(n, Qt::CaseInsensitive) == 0)
                return int(j);
        }
        return int(i);
    }
    // Used when the text is not one of the stored names: a trimmed, case-insensitive search.
    const QString procurado = nome.trimmed();
    for (qsizetype i = 0; i < m_resultado.size(); ++i) {
        if (m_resultado.at(i).nome.compare(procurado, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void TcustomDados::liberarLinhas()
{
    m_cache.clear();
    m_anexadas.clear();
    m_atual = nullptr;
}

bool TcustomDados::noFim() const
{
    // Having no query counts as being at the end.
    return !m_query || m_fim;
}

void TcustomDados::avancarQuery()
{
    m_fim = !m_query->next();
    // First uses this count to see whether the query has moved and must be run again to rewind.
    ++m_posicao;
    falhouNaLeitura(m_sqlAberto);
}

// The engine may refuse a statement only when its rows are fetched (a text it
// cannot convert, compared with a number column): the query then simply ends,
// which must not read as a result without rows.
void TcustomDados::falhouNaLeitura(const QString &sql)
{
    // Checked only after the fetch has ended.
    if (m_fim && m_query->lastError().isValid())
        falhou(sql, nullptr);
}

void TcustomDados::reexecutar()
{
    // A SELECT run with blobs leaves m_sqlAberto empty, so it cannot be rewound. Nothing runs on a
    // closed connection either.
    if (m_sqlAberto.isEmpty() || !m_conexao->conectado())
        return;
    // falhou never returns, so the fetch below runs only after a successful exec.
    if (!m_query->exec(m_sqlAberto))
        falhou(m_sqlAberto, nullptr);
    m_fim = !m_query->next();
    m_posicao = 0;
    falhouNaLeitura(m_sqlAberto);
}

void TcustomDados::falhou(const QString &sql, QString *sqlErro)
{
    const QSqlError erro = m_query->lastError();
    // The database's own text is preferred; the driver's text is the fallback.
    const QString mensagem = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    QString linha = sql + Crlf + QStringLiteral("Executado em: 0 ms (Bug!!)");
    // The clerk is told ours; the engine's own text stays here.
    if (ErrosServidor::classificar(mensagem) != FalhaServidor::Outra)
        linha += Crlf + mensagem;
    WriteLog(linha);
    if (sqlErro)
        *sqlErro = sql;
    // lancar throws, which is what makes falhou [[noreturn]].
    ErrosServidor::lancar(m_conexao, mensagem, sql);
}

void TcustomDados::executar(const QString &texto, bool consulta, qint16 nivel, QString *sqlErro)
{
    Trava trava(&secaoCriticaDados);
    if (!m_conexao->conectado()) {
        // A connection that is closed but not marked lost returns silently. A lost one gets one
        // attempt to resume, and its error is rethrown after sqlErro is filled.
        if (!m_conexao->perdida())
            return;
        try {
            ErrosServidor::retomar(m_conexao);
        } catch (const ErroDados &) {
            if (sqlErro)
                *sqlErro = texto;
            throw;
        }
    }
    prepararQuery();
    const QString sql = SqlTexto::trocarAcentoAgudo(texto);
    m_nivel = nivel;
    if (consulta) {
        // The old description and SELECT are dropped before running, so a failure leaves no stale
        // result.
        m_resultado.clear();
        m_sqlAberto.clear();
    }
    const quint32 inicio = KxUteis::TickCount();
    m_linhasAfetadas = -1;
    // Inside a transaction of prepared statements the driver's own would be another one.
    if (MotorFirebird::transacaoAberta(m_conexao)) {
        // Only plain statements without blobs may go through the open transaction; a SELECT or a
        // blob statement there is refused.
        if (consulta || !m_blobs.isEmpty())
            throw ErroDados(QStringLiteral("Instrução fora da transação aberta."), sql);
        int linhas = -1;
        try {
            linhas = MotorFirebird::executarNaTransacao(m_conexao, sql);
        } catch (const ErroDados &) {
            if (sqlErro)
                *sqlErro = sql;
            throw;
        }
        if (sqlErro)
            sqlErro->clear();
        liberarLinhas();
        m_resultado.clear();
        m_sqlAberto.clear();
        m_fim = true;
        m_linhaAnexada = -1;
        m_linhasAfetadas = linhas;
        return;
    }
    bool ok;
    if (m_blobs.isEmpty()) {
        ok = m_query->exec(sql);
    } else {
        // Each blob is bound under ":name" only if the SQL mentions that name; any other blob is
        // left unbound.
        ok = m_query->prepare(sql);
        for (const auto &blob : m_blobs) {
            if (ok && sql.contains(QLatin1Char(':') + blob.first))
                m_query->bindValue(QLatin1Char(':') + blob.first, blob.second);
        }
        ok = ok && m_query->exec();
    }
    // The driver commits a statement outside a transaction of ours by itself and
    // does not report a failing commit: a metadata change refused only then (a
    // foreign key that rows violate) leaves only the error behind.
    if (!ok || (!consulta && m_query->lastError().isValid())) {
        m_fim = true;
        falhou(sql, sqlErro);
    }
    if (consulta) {
        descreverResultado();
        // With blobs bound, the SELECT is not kept, so First cannot run it again.
        m_sqlAberto = m_blobs.isEmpty() ? sql : QString();
        // The first record is fetched at once; an empty result sets m_fim right away.
        m_fim = !m_query->next();
        m_posicao = 0;
        if (m_fim && m_query->lastError().isValid()) {
            m_sqlAberto.clear();
            falhou(sql, sqlErro);
        }
    }
    // Unsigned subtraction still gives the right time across a wrap of the tick counter.
    const quint32 ms = KxUteis::TickCount() - inicio;
    if (m_logEnabled) {
        QString linha = sql + Crlf + QStringLiteral("Executado em: %1 ms").arg(ms);
        if (ms >= LimiteUrgente)
            linha += QStringLiteral(" (Urg!!)");
        WriteLog(linha);
    }
    liberarLinhas();
    m_linhaLida = 0;
    if (consulta) {
        // Cache slot 0 belongs to the first record; SetValue writes into it.
        m_cache.push_back(std::make_unique<TCustomDadosLinha>());
        m_atual = m_cache.front().get();
        m_linhaAnexada = 0;
    } else {
        m_resultado.clear();
        m_sqlAberto.clear();
        m_fim = true;
        m_linhaAnexada = -1;
        // The number of rows the driver reports for this statement.
        m_linhasAfetadas = m_query->numRowsAffected();
        if (sqlErro)
            sqlErro->clear();
    }
}

void TcustomDados::ExecSql(const QString &sql, qint16 nivel, QString *sqlErro)
{
    executar(sql, false, nivel, sqlErro);
}

void TcustomDados::OpenSql(const QString &sql, qint16, QString *sqlErro)
{
    // The level passed in is ignored; a query always records level 2.
    executar(sql, true, 2, sqlErro);
}

bool TcustomDados::Eof()
{
    Trava trava(&secaoCriticaDados);
    const int anexadas = int(m_anexadas.size());
    // Eof needs the query to be at its end with no appended row left past m_linhaAnexada. With 2
    // appended rows, index 1 is not Eof (2 > 1) and index 2 is.
    return noFim() && !(anexadas > m_linhaAnexada && anexadas > 0);
}

void TcustomDados::First()
{
    Trava trava(&secaoCriticaDados);
    // The query is run again only if it has moved or ended; a fresh result still on record 0 is
    // kept.
    if (m_query && !m_resultado.isEmpty() && (m_posicao != 0 || m_fim))
        reexecutar();
    m_linhaLida = 0;
    // Starting at -1 makes the first step into appended rows land on index 0.
    m_linhaAnexada = -1;
    if (!noFim()) {
        if (m_cache.empty())
            m_cache.push_back(std::make_unique<TCustomDadosLinha>());
        m_atual = m_cache.front().get();
    } else if (!Eof()) {
        m_linhaAnexada = 0;
        m_atual = m_anexadas.front().get();
    }
    // A deleted first row is skipped at once.
    if (m_atual && m_atual->deleted)
        Next();
}

void TcustomDados::passo()
{
    if (!noFim()) {
        ++m_linhaLida;
        // The cache is indexed by record number, so after First rewinds, values set on record n
        // are found on that same record.
        while (int(m_cache.size()) <= m_linhaLida)
            m_cache.push_back(std::make_unique<TCustomDadosLinha>());
        m_atual = m_cache[m_linhaLida].get();
        // m_atual is switched before the fetch; the query then sits on record m_linhaLida.
        avancarQuery();
    }
    if (noFim() && !Eof()) {
        ++m_linhaAnexada;
        if (m_linhaAnexada >= 0 && m_linhaAnexada < int(m_anexadas.size()))
            m_atual = m_anexadas[m_linhaAnexada].get();
    }
}

void TcustomDados::Next()
{
    Trava trava(&secaoCriticaDados);
    passo();
    // Deleted rows are skipped; a loop rather than recursion for long runs of them.
    while (m_atual && m_atual->deleted && !Eof())
        passo();
}

void TcustomDados::Prior()
{
    // The query is forward-only, so there is no going back.
    throw ErroDados(QStringLiteral("Prior desativado."));
}

int TcustomDados::RecordCount()
{
    Trava trava(&secaoCriticaDados);
    int total = 0;
    if (HasResult()) {
        // Counts the records still ahead in the query; the rows in memory are
        // added once below (walking them too would count them twice).
        while (!noFim()) {
            Next();
            ++total;
        }
        // Rewinds so the next read starts at the first row; the caller's position is not kept.
        First();
    }
    return total + int(m_anexadas.size());
}

void TcustomDados::SetValue(const QString &coluna, const QString &valor)
{
    const int indice = indiceColuna(coluna);
    // The column must be in the open result and a row must be current; blob columns are refused
    // below.
    if (!m_query || indice < 0 || !m_atual)
        throw ErroDados(QStringLiteral("Não é possível alterar o valor da coluna %1 pois ela não existe.")
                            .arg(coluna));
    if (m_resultado.at(indice).tipo == SQL_BLOB)
        throw ErroDados(QStringLiteral("Não é possível alterar o valor da coluna %1 pois é do tipo blob.")
                            .arg(coluna));
    // The value is kept only in the current row's memory; nothing is written to the database.
    m_atual->adicionar(coluna, valor);
}

void TcustomDados::AppendRow()
{
    auto linha = std::make_unique<TCustomDadosLinha>();
    linha->appended = true;
    m_atual = linha.get();
    // Appended rows last until the next statement or CloseQuery empties the cache.
    m_anexadas.push_back(std::move(linha));
}

void TcustomDados::DeleteRow()
{
    Trava trava(&secaoCriticaDados);
    if (!m_atual)
        return;
    // The row is only marked. Walks skip it, but it stays in the cache.
    m_atual->deleted = true;
    Next();
}

void TcustomDados::CloseQuery()
{
    Trava trava(&secaoCriticaDados);
    if (!m_query)
        return;
    // finish releases the result on the server side. Resetting the pointer makes the next
    // statement build a new query.
    m_query->finish();
    m_resultado.clear();
    m_sqlAberto.clear();
    m_fim = true;
    liberarLinhas();
    m_query.reset();
}

void TcustomDados::WriteLog(const QString &texto)
{
    if (!m_logEnabled)
        return;
    Trava trava(&secaoCriticaDados);
    QFile arquivo(m_logPath);
    // The file is opened and closed for each entry, with nothing held open between calls.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // the log never stops the work it records
    // Each entry starts with a line of 60 asterisks and is written as Windows-1252.
    arquivo.write(QByteArray(60, '*') + "\r\n" + Win1252::fromUnicode(texto) + "\r\n");
}
