/*
 * Runs one SQL text with bound values and collects the rows or the change count. rodar takes the
 * shared data lock, lets ErrosServidor::retomar reopen a lost connection, then sends the work to
 * QtSql's query when TransacaoDados reports a transaction open in the driver, and to
 * MotorFirebird::executar otherwise. On the QtSql path, money parameters are rewritten as text
 * casts, values are turned into driver variants, and each row read is turned back into the engine
 * interface's forms before going into ResultadoSql. executar and consultar differ only in whether
 * rows are kept.
 */
#include "ComandoPreparado.h"

#include "ConexaoDados.h"
#include "ErroServidor.h"
#include "MotorFirebird.h"
#include "TransacaoDados.h"
#include "customDados.h"

#include <QMutexLocker>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The driver binds a NUMERIC parameter through a double: an amount goes in as its
// exact decimal text instead, which the engine converts to the column's scale.
QString dinheiroComoTexto(const QString &sql, const QList<ValorSql> &valores)
{
    QString texto;
    texto.reserve(sql.size() + 32);
    int parametro = 0;
    // aspa holds the quote that opened the literal or quoted name being copied; a '?' inside it is
    // plain text, neither counted nor rewritten.
    QChar aspa;
    for (const QChar c : sql) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspa = c;
        } else if (c == QLatin1Char('?')) {
            // For "UPDATE t SET v = ? WHERE n = '?' AND id = ?" with values [Dinheiro, Inteiro],
            // the first '?' becomes the cast, the quoted one is copied, and the last is parameter
            // 1, which stays. A '?' with no matching value gets no cast.
            const bool dinheiro = parametro < valores.size()
                                  && valores.at(parametro).tipo() == ValorSql::Tipo::Dinheiro;
            ++parametro;
            if (dinheiro) {
                texto += QStringLiteral("CAST(? AS VARCHAR(32))");
                continue;
            }
        }
        texto += c;
    }
    return texto;
}

QVariant paraDriver(const ValorSql &valor)
{
    switch (valor.tipo()) {
    case ValorSql::Tipo::Nulo:
        return QVariant();
    case ValorSql::Tipo::Texto:
        return valor.comoTexto();
    case ValorSql::Tipo::Inteiro:
        return QVariant(valor.comoInteiro());
    case ValorSql::Tipo::Dinheiro:
        // Binds the amount as four-decimal text (raw 123400 gives "12.3400"), matching the cast
        // that dinheiroComoTexto put in the statement.
        return Currency::fromRaw(valor.comoInteiro()).toDecimalText(4);
    case ValorSql::Tipo::Data:
        return valor.comoMomento().date();
    case ValorSql::Tipo::Momento:
        return valor.comoMomento();
    }
    return QVariant();
}

// What the driver read, as the engine's own interface gives it.
QVariant doDriver(const QVariant &valor, const QSqlField &campo)
{
    if (valor.isNull())
        return QVariant();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
        return QVariant(valor.toLongLong());
    case QMetaType::QString:
        // a NUMERIC scaled through a double: back to its scale
        if (campo.metaType().id() == QMetaType::Double) {
            bool ok = false;
            const double d = valor.toString().toDouble(&ok);
            if (ok)
                return QString::number(d, 'f', std::max(campo.precision(), 0));
        }
        return valor;
    default:
        return valor;
    }
}

} // namespace

ComandoPreparado::ComandoPreparado(QString sql, ConexaoDados *conexao)
    : m_sql(std::move(sql)), m_conexao(conexao ? conexao : &ConexaoDados::compartilhada())
{
}

int ComandoPreparado::executar(const QList<ValorSql> &valores)
{
    return rodar(valores, nullptr);
}

ResultadoSql ComandoPreparado::consultar(const QList<ValorSql> &valores)
{
    ResultadoSql resultado;
    rodar(valores, &resultado);
    return resultado;
}

int ComandoPreparado::rodar(const QList<ValorSql> &valores, ResultadoSql *resultado)
{
    // A recursive mutex, so a thread that already holds secaoCriticaDados can run a statement
    // without blocking itself.
    QMutexLocker<QRecursiveMutex> trava(&secaoCriticaDados);
    // A connection the server dropped is opened again (or the loss reported);
    // one closed on purpose runs nothing.
    ErrosServidor::retomar(m_conexao);
    // A closed connection gives 0 from executar and an empty ResultadoSql from consultar.
    if (!m_conexao->conectado())
        return 0;
    if (TransacaoDados::abertaNoDriver(m_conexao))
        return rodarNoDriver(valores, resultado);
    return MotorFirebird::executar(m_conexao, m_sql, valores, resultado);
}

int ComandoPreparado::rodarNoDriver(const QList<ValorSql> &valores, ResultadoSql *resultado)
{
    // Not forward-only: the driver would then hand the one row of an INSERT ... RETURNING forever.
    QSqlQuery query(m_conexao->database());
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const QString sql = dinheiroComoTexto(m_sql, valores);
    // lancar never returns, so nothing after a failing prepare, exec or fetch runs; the error
    // carries m_sql, not the rewritten text.
    const auto falhou = [&] {
        const QSqlError e = query.lastError();
        ErrosServidor::lancar(m_conexao, e.databaseText().isEmpty() ? e.text() : e.databaseText(), m_sql);
    };
    if (!query.prepare(sql))
        falhou();
    for (const ValorSql &valor : valores)
        query.addBindValue(paraDriver(valor));
    if (!query.exec())
        falhou();
    if (!query.isSelect())
        return query.numRowsAffected();
    const QSqlRecord registro = query.record();
    QStringList nomes;
    for (int i = 0; i < registro.count(); ++i)
        nomes << registro.fieldName(i);
    // Columns are named even when no row comes back.
    if (resultado)
        resultado->definirColunas(nomes);
    int linhas = 0;
    while (query.next()) {
        ++linhas;
        // executar passes no result: rows are only counted.
        if (!resultado)
            continue;
        QList<QVariant> linha;
        for (int i = 0; i < registro.count(); ++i)
            linha.append(doDriver(query.value(i), registro.field(i)));
        resultado->adicionarLinha(std::move(linha));
    }
    // An error met while stepping through the rows raises instead of returning a partial count.
    if (query.lastError().isValid())
        falhou();
    return linhas;
}
