#include "customDados.h"

#include "ConexaoDados.h"
#include "ErroServidor.h"
#include "KxUteisArquivos.h"
#include "MotorFirebird.h"
#include "KxUteisConversoes.h"
#include "Paths.h"
#include "SqlTexto.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <ibase.h>

QRecursiveMutex secaoCriticaDados;

namespace {

using Trava = QMutexLocker<QRecursiveMutex>;

const QString Crlf = QStringLiteral("\r\n");
constexpr int LimiteUrgente = 3000;


Currency exato(const QString &decimal)
{
    bool ok = false;
    const Currency valor = Currency::fromDecimalText(decimal, &ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor válido.").arg(decimal));
    return valor;
}

// A two-digit year falls within fifty years of today, as the regional settings say.
QDate lerData(const QString &texto)
{
    const int dia = texto.left(2).toInt();
    const int mes = texto.mid(3, 2).toInt();
    int ano = texto.mid(6).toInt();
    if (texto.size() == 8) {
        const int limite = QDate::currentDate().year() - 50;
        ano += limite - limite % 100;
        if (ano < limite)
            ano += 100;
    }
    return QDate(ano, mes, dia);
}

// A date column's text as a day, or the column's refusal.
QDate diaDoTexto(const QString &texto, const QString &coluna)
{
    const QDate data = KxUteis::IsValidDate(texto) ? lerData(texto) : QDate();
    if (!data.isValid())
        throw ErroDados(QStringLiteral("Coluna %1 não é uma data válida.").arg(coluna));
    return data;
}

// "12.3400" -> "12,34", "-0.5000" -> "-0,5", "7.0000" -> "7".
// The driver scales the stored integer through a double, so its text may carry
// noise past the column's scale ("1234.5600000000002"): rounded back to the scale,
// it is the stored value again.
QString naEscala(const QString &texto, int casas)
{
    // The driver scales wider decimals through a double (33.3333333333 arrives as
    // 33.33333333330004): the column's own decimals are the value.
    if (casas > 4) {
        bool ok = false;
        const double valor = texto.toDouble(&ok);
        return ok ? QString::number(valor, 'f', casas) : texto;
    }
    bool ok = false;
    const Currency valor = Currency::fromDecimalText(texto, &ok);
    return ok ? valor.toDecimalText(casas) : texto;
}

QString decimalParaTexto(QString texto)
{
    const qsizetype e = texto.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        const Currency c = Currency::fromDecimalText(texto, &ok);
        if (ok)
            texto = c.toDecimalText();
    }
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto;
}

template<typename C>
bool ehTexto(const C &c)
{
    return c.tipo == SQL_TEXT || c.tipo == SQL_VARYING;
}

template<typename C>
bool ehNumericoExato(const C &c)
{
    return c.escala < 0 && (c.tipo == SQL_SHORT || c.tipo == SQL_LONG || c.tipo == SQL_INT64);
}

} // namespace

QString TCustomDadosLinha::valor(const QString &nome) const
{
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

// What a getter found: a text of an in-memory row, or a value of the query.
struct TcustomDados::ValorLido
{
    bool daLinha = false;
    bool existe = false;
    QString texto;
    QVariant campo;
    const Coluna *definicao = nullptr;
};

TcustomDados::TcustomDados(ConexaoDados *conexao)
    : m_conexao(conexao ? conexao : &ConexaoDados::compartilhada())
{
    Trava trava(&secaoCriticaDados);
    prepararQuery();
    m_logPath = pastaDebug() + QStringLiteral("debug.txt");
    m_logEnabled = QFileInfo::exists(m_logPath);
}

void TcustomDados::definirConexao(ConexaoDados *conexao)
{
    Trava trava(&secaoCriticaDados);
    CloseQuery();
    m_conexao = conexao ? conexao : &ConexaoDados::compartilhada();
    prepararQuery();
}

TcustomDados::~TcustomDados()
{
    Trava trava(&secaoCriticaDados);
    m_query.reset();
    liberarLinhas();
}

QString TcustomDados::pastaDebug()
{
    return Paths::userDataDir() + QStringLiteral("/Debug/");
}

void TcustomDados::prepararQuery()
{
    if (m_query && m_geracaoQuery == m_conexao->geracao())
        return;
    // A query made before the connection was opened again would use the old handle.
    m_query = std::make_unique<QSqlQuery>(m_conexao->database());
    m_query->setForwardOnly(true);
    m_query->setNumericalPrecisionPolicy(QSql::HighPrecision);
    m_geracaoQuery = m_conexao->geracao();
    m_resultado.clear();
    m_fim = true;
}

// The driver's own record() asks the server for the metadata of every NUMERIC
// column on each SELECT; the engine's description of the statement is enough.
void TcustomDados::descreverResultado()
{
    m_resultado.clear();
    const QVariant handle = m_query->result()->handle();
    if (!handle.isValid() || !handle.constData())
        return;
    isc_stmt_handle stmt = *static_cast<const isc_stmt_handle *>(handle.constData());
    ISC_STATUS_ARRAY status = {};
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
    return !m_query || m_fim;
}

void TcustomDados::avancarQuery()
{
    m_fim = !m_query->next();
    ++m_posicao;
    falhouNaLeitura(m_sqlAberto);
}

// The engine may refuse a statement only when its rows are fetched (a text it
// cannot convert, compared with a number column): the query then simply ends,
// which must not read as a result without rows.
void TcustomDados::falhouNaLeitura(const QString &sql)
{
    if (m_fim && m_query->lastError().isValid())
        falhou(sql, nullptr);
}

void TcustomDados::reexecutar()
{
    if (m_sqlAberto.isEmpty() || !m_conexao->conectado())
        return;
    if (!m_query->exec(m_sqlAberto))
        falhou(m_sqlAberto, nullptr);
    m_fim = !m_query->next();
    m_posicao = 0;
    falhouNaLeitura(m_sqlAberto);
}

void TcustomDados::falhou(const QString &sql, QString *sqlErro)
{
    const QSqlError erro = m_query->lastError();
    const QString mensagem = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    QString linha = sql + Crlf + QStringLiteral("Executado em: 0 ms (Bug!!)");
    // The clerk is told ours; the engine's own text stays here.
    if (ErrosServidor::classificar(mensagem) != FalhaServidor::Outra)
        linha += Crlf + mensagem;
    WriteLog(linha);
    if (sqlErro)
        *sqlErro = sql;
    ErrosServidor::lancar(m_conexao, mensagem, sql);
}

void TcustomDados::executar(const QString &texto, bool consulta, qint16 nivel, QString *sqlErro)
{
    Trava trava(&secaoCriticaDados);
    if (!m_conexao->conectado()) {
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
        m_resultado.clear();
        m_sqlAberto.clear();
    }
    const quint32 inicio = KxUteis::TickCount();
    m_linhasAfetadas = -1;
    // Inside a transaction of prepared statements the driver's own would be another one.
    if (MotorFirebird::transacaoAberta(m_conexao)) {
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
        m_sqlAberto = m_blobs.isEmpty() ? sql : QString();
        m_fim = !m_query->next();
        m_posicao = 0;
        if (m_fim && m_query->lastError().isValid()) {
            m_sqlAberto.clear();
            falhou(sql, sqlErro);
        }
    }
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
        m_cache.push_back(std::make_unique<TCustomDadosLinha>());
        m_atual = m_cache.front().get();
        m_linhaAnexada = 0;
    } else {
        m_resultado.clear();
        m_sqlAberto.clear();
        m_fim = true;
        m_linhaAnexada = -1;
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
    executar(sql, true, 2, sqlErro);
}

bool TcustomDados::Eof()
{
    Trava trava(&secaoCriticaDados);
    const int anexadas = int(m_anexadas.size());
    return noFim() && !(anexadas > m_linhaAnexada && anexadas > 0);
}

void TcustomDados::First()
{
    Trava trava(&secaoCriticaDados);
    if (m_query && !m_resultado.isEmpty() && (m_posicao != 0 || m_fim))
        reexecutar();
    m_linhaLida = 0;
    m_linhaAnexada = -1;
    if (!noFim()) {
        if (m_cache.empty())
            m_cache.push_back(std::make_unique<TCustomDadosLinha>());
        m_atual = m_cache.front().get();
    } else if (!Eof()) {
        m_linhaAnexada = 0;
        m_atual = m_anexadas.front().get();
    }
    if (m_atual && m_atual->deleted)
        Next();
}

void TcustomDados::passo()
{
    if (!noFim()) {
        ++m_linhaLida;
        while (int(m_cache.size()) <= m_linhaLida)
            m_cache.push_back(std::make_unique<TCustomDadosLinha>());
        m_atual = m_cache[m_linhaLida].get();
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
        First();
    }
    return total + int(m_anexadas.size());
}

int TcustomDados::FieldCount()
{
    Trava trava(&secaoCriticaDados);
    return int(m_resultado.size());
}

QString TcustomDados::FieldName(int posicao)
{
    Trava trava(&secaoCriticaDados);
    return posicao >= 0 && posicao < m_resultado.size() ? m_resultado.at(posicao).nome : QString();
}

int TcustomDados::FieldSize(int posicao)
{
    Trava trava(&secaoCriticaDados);
    if (posicao < 0 || posicao >= m_resultado.size())
        return -1;
    const Coluna &campo = m_resultado.at(posicao);
    if (ehTexto(campo))
        return campo.tamanho / 4; // UTF8 attachment: four bytes per character
    if (ehNumericoExato(campo))
        return -campo.escala;
    return 0;
}

bool TcustomDados::FieldTypeName(int posicao, QString &tipo)
{
    Trava trava(&secaoCriticaDados);
    if (posicao < 0 || posicao >= m_resultado.size())
        return false;
    const Coluna &campo = m_resultado.at(posicao);
    switch (campo.tipo) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        tipo = ehNumericoExato(campo) ? QStringLiteral("etFloat") : QStringLiteral("etInteger");
        break;
    case SQL_BOOLEAN:
        tipo = QStringLiteral("etBoolean");
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        tipo = QStringLiteral("etFloat");
        break;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
        tipo = QStringLiteral("etDate");
        break;
    case SQL_BLOB:
        tipo = QStringLiteral("etBlob");
        break;
    default:
        tipo = QStringLiteral("etString");
    }
    return true;
}

bool TcustomDados::HasResult()
{
    Trava trava(&secaoCriticaDados);
    return m_query && !m_resultado.isEmpty();
}

TcustomDados::ValorLido TcustomDados::ler(const QString &coluna)
{
    ValorLido lido;
    if (m_atual && (m_atual->appended || m_atual->temValor(coluna))) {
        lido.daLinha = true;
        lido.existe = true;
        lido.texto = m_atual->valor(coluna);
        return lido;
    }
    const int indice = indiceColuna(coluna);
    if (!m_query || indice < 0)
        return lido;
    lido.existe = true;
    lido.definicao = &m_resultado.at(indice);
    if (!m_fim && m_query->isValid())
        lido.campo = m_query->value(indice);
    return lido;
}

namespace {
QString naoEncontrada(const QString &coluna)
{
    return QStringLiteral("Coluna %1 não encontrada.").arg(coluna);
}
} // namespace

QString TcustomDados::AsString(const QString &coluna)
{
    Trava trava(&secaoCriticaDados);
    const ValorLido lido = ler(coluna);
    if (lido.daLinha)
        return lido.texto;
    const QVariant &v = lido.campo;
    if (!lido.existe || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString: {
        if (ehNumericoExato(*lido.definicao))
            return decimalParaTexto(naEscala(v.toString(), -lido.definicao->escala));
        QString texto = v.toString();
        if (lido.definicao->tipo == SQL_TEXT && lido.definicao->tamanho > 0)
            texto.truncate(lido.definicao->tamanho / 4); // CHAR comes padded to its bytes
        return texto;
    }
    case QMetaType::QByteArray:
        // A text blob arrives transliterated to UTF8; other blobs are raw bytes.
        return lido.definicao->subtipo == 1 ? QString::fromUtf8(v.toByteArray())
                                               : Win1252::toUnicode(v.toByteArray());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        return v.toString();
    }
}

int TcustomDados::AsInteger(const QString &coluna)
{
    Trava trava(&secaoCriticaDados);
    const ValorLido lido = ler(coluna);
    if (lido.daLinha)
        return KxUteis::ToInt(lido.texto);
    if (!lido.existe)
        throw ErroDados(naoEncontrada(coluna));
    const QVariant &v = lido.campo;
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return v.toInt();
    case QMetaType::Double:
        return int(v.toDouble());
    case QMetaType::QString: {
        if (ehNumericoExato(*lido.definicao))
            return int(exato(v.toString()).raw() / Currency::Scale);
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(v.toString()));
        return n;
    }
    default:
        throw ErroDados(QStringLiteral("Coluna %1 não é um valor inteiro.").arg(coluna));
    }
}

bool TcustomDados::AsBoolean(const QString &coluna)
{
    Trava trava(&secaoCriticaDados);
    const ValorLido lido = ler(coluna);
    if (lido.daLinha)
        return KxUteis::ToBool(lido.texto);
    if (!lido.existe)
        throw ErroDados(naoEncontrada(coluna));
    const QVariant &v = lido.campo;
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString && !ehNumericoExato(*lido.definicao)) {
        const QString t = v.toString().trimmed().toUpper();
        return KxUteis::ToBool(t) || t.startsWith(QLatin1Char('T')) || t.startsWith(QLatin1Char('S'))
               || t.startsWith(QLatin1Char('Y'));
    }
    if (v.typeId() == QMetaType::QString)
        return !exato(v.toString()).isZero();
    return v.toDouble() != 0;
}

Currency TcustomDados::AsCurrency(const QString &coluna)
{
    Trava trava(&secaoCriticaDados);
    const ValorLido lido = ler(coluna);
    if (lido.daLinha)
        return KxUteis::ToCurrency(lido.texto);
    if (!lido.existe)
        throw ErroDados(naoEncontrada(coluna));
    const QVariant &v = lido.campo;
    if (v.isNull())
        return Currency();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return Currency::fromUnits(v.toLongLong());
    case QMetaType::Double:
        return Currency::fromDouble(v.toDouble());
    case QMetaType::QString:
        if (ehNumericoExato(*lido.definicao))
            return exato(v.toString());
        return KxUteis::ToCurrency(v.toString());
    default:
        throw ErroDados(QStringLiteral("Coluna %1 não é um valor monetário.").arg(coluna));
    }
}

double TcustomDados::AsFloat(const QString &coluna)
{
    Trava trava(&secaoCriticaDados);
    const ValorLido lido = ler(coluna);
    if (lido.daLinha)
        return KxUteis::ToCurrencyStrict(lido.texto).toDouble();
    if (!lido.existe)
        throw ErroDados(naoEncontrada(coluna));
    const QVariant &v = lido.campo;
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString && !ehNumericoExato(*lido.definicao))
        return KxUteis::ToCurrencyStrict(v.toString()).toDouble();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw ErroDados(QStringLiteral("Coluna %1 não é um número.").arg(coluna));
    return d;
}

QDateTime TcustomDados::AsDateTime(const QString &coluna)
{
    Trava trava(&secaoCriticaDados);
    const ValorLido lido = ler(coluna);
    // Only a field with a time of day holds more than the day; the rest is the day's.
    if (!lido.daLinha && lido.existe && !lido.campo.isNull()) {
        if (lido.campo.typeId() == QMetaType::QTime)
            return QDateTime(QDate(1899, 12, 30), lido.campo.toTime());
        if (lido.campo.typeId() == QMetaType::QDateTime)
            return lido.campo.toDateTime();
    }
    const QDate dia = AsDate(coluna);
    return dia.isNull() ? QDateTime() : QDateTime(dia, QTime(0, 0));
}

QDate TcustomDados::AsDate(const QString &coluna)
{
    Trava trava(&secaoCriticaDados);
    const ValorLido lido = ler(coluna);
    const auto deTexto = [&](const QString &texto) { return diaDoTexto(texto, coluna); };
    if (lido.daLinha)
        return deTexto(lido.texto);
    if (!lido.existe)
        throw ErroDados(naoEncontrada(coluna));
    const QVariant &v = lido.campo;
    if (v.isNull())
        return QDate();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QTime:
        return QDate(1899, 12, 30);
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QString:
        return deTexto(v.toString().trimmed());
    default:
        throw ErroDados(QStringLiteral("Coluna %1 não é uma data válida.").arg(coluna));
    }
}

QByteArray TcustomDados::BlobStream(const QString &coluna)
{
    Trava trava(&secaoCriticaDados);
    const int indice = indiceColuna(coluna);
    if (!m_query || indice < 0 || m_fim || !m_query->isValid())
        return QByteArray();
    const QVariant v = m_query->value(indice);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

void TcustomDados::SetValue(const QString &coluna, const QString &valor)
{
    const int indice = indiceColuna(coluna);
    if (!m_query || indice < 0 || !m_atual)
        throw ErroDados(QStringLiteral("Não é possível alterar o valor da coluna %1 pois ela não existe.")
                            .arg(coluna));
    if (m_resultado.at(indice).tipo == SQL_BLOB)
        throw ErroDados(QStringLiteral("Não é possível alterar o valor da coluna %1 pois é do tipo blob.")
                            .arg(coluna));
    m_atual->adicionar(coluna, valor);
}

void TcustomDados::AppendRow()
{
    auto linha = std::make_unique<TCustomDadosLinha>();
    linha->appended = true;
    m_atual = linha.get();
    m_anexadas.push_back(std::move(linha));
}

void TcustomDados::DeleteRow()
{
    Trava trava(&secaoCriticaDados);
    if (!m_atual)
        return;
    m_atual->deleted = true;
    Next();
}

void TcustomDados::CloseQuery()
{
    Trava trava(&secaoCriticaDados);
    if (!m_query)
        return;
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
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // the log never stops the work it records
    arquivo.write(QByteArray(60, '*') + "\r\n" + Win1252::fromUnicode(texto) + "\r\n");
}

// --- builders ---------------------------------------------------------------

namespace {
void exigirIdentificador(const QString &nome, const QString &oque)
{
    if (!SqlTexto::identificador(nome))
        throw ErroDados(QStringLiteral("Nome de %1 inválido: %2").arg(oque, nome));
}

void exigirFragmento(const QString &sql, const QString &oque)
{
    if (!SqlTexto::fragmentoSeguro(sql))
        throw ErroDados(QStringLiteral("%1 inválido(a): %2").arg(oque, sql));
}

// "(select ...)" whose outer parentheses hold the whole text.
bool subSelect(const QString &valor)
{
    if (!valor.startsWith(QLatin1Char('(')) || !valor.endsWith(QLatin1Char(')'))
        || !valor.contains(QLatin1String("select"), Qt::CaseInsensitive))
        return false;
    if (!SqlTexto::fragmentoSeguro(valor))
        return false;
    // The parenthesis opened first must be the last one closed.
    int nivel = 0;
    QChar aspa;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            aspa = c;
        else if (c == QLatin1Char('('))
            ++nivel;
        else if (c == QLatin1Char(')') && --nivel == 0 && i != valor.size() - 1)
            return false;
    }
    return true;
}
} // namespace

void TcustomDados::BeginFields()
{
    m_valores.clear();
    m_colunas.clear();
    m_blobs.clear();
}

void TcustomDados::AddField(const QString &coluna, const QString &valor, bool raw)
{
    exigirIdentificador(coluna, QStringLiteral("coluna"));
    QString texto = valor;
    texto.replace(QLatin1Char('\''), QLatin1Char('"'));
    if (raw)
        exigirFragmento(texto, QStringLiteral("Valor da coluna ") + coluna);
    else if (!texto.isEmpty())
        texto = QLatin1Char('\'') + texto + QLatin1Char('\'');
    m_valores.append(texto);
    m_colunas.append(coluna);
}

void TcustomDados::AddTextField(const QString &coluna, const QString &valor)
{
    exigirIdentificador(coluna, QStringLiteral("coluna"));
    m_valores.append(valor.isEmpty() ? QString() : SqlTexto::literal(valor));
    m_colunas.append(coluna);
}

void TcustomDados::AddBlobField(const QString &coluna, const QString &valor)
{
    exigirIdentificador(coluna, QStringLiteral("coluna"));
    {
        Trava trava(&secaoCriticaDados);
        prepararQuery();
    }
    const QString nome = QStringLiteral("BLOB%1").arg(m_blobs.size() + 1);
    m_blobs.append({nome, valor});
    m_valores.append(QLatin1Char(':') + nome);
    m_colunas.append(coluna);
}

QString TcustomDados::montarInsert(const QString &tabela) const
{
    exigirIdentificador(tabela, QStringLiteral("tabela"));
    if (m_colunas.isEmpty())
        throw ErroDados(QStringLiteral("Nenhuma coluna para gravar em %1.").arg(tabela));
    QString sql = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" ( ") + m_colunas.first() + Crlf;
    for (qsizetype i = 1; i < m_colunas.size(); ++i)
        sql += QLatin1Char(',') + m_colunas.at(i) + Crlf;
    sql += QStringLiteral(") VALUES ( ")
           + (m_valores.first().isEmpty() ? QStringLiteral("null") : m_valores.first()) + Crlf;
    for (qsizetype i = 1; i < m_valores.size(); ++i)
        sql += QStringLiteral(", ") + (m_valores.at(i).isEmpty() ? QStringLiteral("null") : m_valores.at(i)) + Crlf;
    sql += QStringLiteral(") ") + Crlf;
    return sql;
}

QString TcustomDados::montarUpdate(const QString &tabela, const QString &condicao) const
{
    exigirIdentificador(tabela, QStringLiteral("tabela"));
    if (m_colunas.isEmpty())
        throw ErroDados(QStringLiteral("Nenhuma coluna para gravar em %1.").arg(tabela));
    if (!condicao.isEmpty())
        exigirFragmento(condicao, QStringLiteral("Condição"));
    QString sql = QStringLiteral("UPDATE ") + tabela + Crlf;
    for (qsizetype i = 0; i < m_colunas.size(); ++i) {
        const QString &valor = m_valores.at(i);
        sql += (i == 0 ? QStringLiteral("SET ") : QStringLiteral(",")) + m_colunas.at(i) + QLatin1Char('=')
               + (valor.isEmpty() ? QStringLiteral("null") : valor) + Crlf;
    }
    if (!condicao.isEmpty())
        sql += QStringLiteral("Where ") + condicao + Crlf;
    return sql;
}

void TcustomDados::rodarComposto(const QString &sql, bool apenasTexto, QString *texto)
{
    if (apenasTexto) {
        if (texto)
            *texto = sql;
        return;
    }
    ExecSql(sql, 2, texto);
}

void TcustomDados::InsertFields(const QString &tabela, bool apenasTexto, QString *texto)
{
    rodarComposto(montarInsert(tabela), apenasTexto, texto);
}

void TcustomDados::UpdateFields(const QString &tabela, const QString &condicao, QString *texto,
                                bool apenasTexto)
{
    rodarComposto(montarUpdate(tabela, condicao), apenasTexto, texto);
}

void TcustomDados::InsertValues(const QString &tabela, const QStringList &colunas,
                                const QStringList &valores, OrigemValores origem)
{
    const bool doPrograma = origem == OrigemValores::DoPrograma;
    exigirIdentificador(tabela, QStringLiteral("tabela"));
    QStringList escritos;
    for (qsizetype k = 0; k < colunas.size(); ++k) {
        exigirIdentificador(colunas.at(k), QStringLiteral("coluna"));
        QString valor = k < valores.size() ? valores.at(k) : QString();
        if (doPrograma && valor == QLatin1String("$NEWID$")) {
            OpenSql(QStringLiteral("SELECT MAX(%1) as NEWID FROM %2").arg(colunas.at(k), tabela));
            valor = QString::number(AsInteger(QStringLiteral("NEWID")) + 1);
        }
        if (valor.isEmpty())
            escritos.append(QStringLiteral("''"));
        else if (doPrograma && subSelect(valor))
            escritos.append(valor);
        else if (doPrograma && valor == QLatin1String("#null#"))
            escritos.append(QStringLiteral("null"));
        else
            escritos.append(SqlTexto::literal(valor));
    }
    ExecSql(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", "))
            + QStringLiteral(") values(") + escritos.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

void TcustomDados::AddFilter(const QString &condicao)
{
    exigirFragmento(condicao, QStringLiteral("Condição"));
    if (!m_filtro)
        m_filtro = std::make_unique<QStringList>();
    m_filtro->append(condicao);
}

QString TcustomDados::FilterText() const
{
    if (!m_filtro)
        return QString();
    QString texto;
    for (qsizetype i = 0; i < m_filtro->size(); ++i)
        texto += (i == 0 ? QString() : QStringLiteral("AND ")) + m_filtro->at(i) + Crlf;
    return texto;
}

void TcustomDados::ClearFilter()
{
    if (m_filtro)
        m_filtro->clear();
}
