#pragma once

#include "Currency.h"
#include "Errors.h"
#include "ValorSql.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class ConexaoDados;
class QSqlQuery;

// The data layer's one lock: every use of a query object, of its rows and of the
// debug log runs under it. Re-entrant, so a getter inside a walk may take it again;
// the plug-in interface and the backup engine hold it across calls.
extern QRecursiveMutex secaoCriticaDados;

// A failing statement, a missing column, a name or piece of SQL refused by the
// builders. message() is the text for the user (the server's own text for a failing
// statement); sql() the statement, when one ran. Conversions of values that are not
// numbers or dates raise ConversionError.
class ErroDados : public KxError
{
public:
    explicit ErroDados(const QString &mensagem, const QString &sql = QString())
        : KxError(mensagem), m_sql(sql)
    {
    }
    QString sql() const { return m_sql; }

private:
    QString m_sql;
};

// One row of the row cache: the values set on it (name=value, in the order set),
// whether it was deleted, and whether it exists only in memory.
class TCustomDadosLinha
{
public:
    // The first value of that name, without regard to case; empty when missing.
    QString valor(const QString &nome) const;
    // True when a value of exactly that name (blanks around ignored) was set.
    bool temValor(const QString &nome) const;
    void adicionar(const QString &nome, const QString &valor);

    bool deleted = false;
    bool appended = false;

private:
    std::unique_ptr<QList<QPair<QString, QString>>> m_valores;
};

// The base of every database object: at most one query on the session's connection,
// a forward walk over its rows with values that may be overridden or appended in
// memory, typed getters with lenient conversions, the INSERT/UPDATE/WHERE builders
// and the debug log. Statements commit one by one.
//
// Values read from the database as text follow the program's formats: numbers with
// ',' as decimal separator and no trailing zeros ("12,5"), dates "dd/MM/yyyy",
// date-times "dd/MM/yyyy hh:mm:ss" (the time only when it is not midnight).
class TcustomDados
{
public:
    // nullptr means the shared connection.
    explicit TcustomDados(ConexaoDados *conexao = nullptr);
    virtual ~TcustomDados();
    TcustomDados(const TcustomDados &) = delete;
    TcustomDados &operator=(const TcustomDados &) = delete;

    // Frees the object; nothing for nullptr.
    static void FreeDados(TcustomDados *dados) { delete dados; }

    // A statement without rows. On a closed connection nothing runs and nothing is
    // reported. A failing statement is logged, handed back in *sqlErro and thrown.
    void ExecSql(const QString &sql, qint16 nivel = 2, QString *sqlErro = nullptr);
    // The rows the last statement of ExecSql changed (-1 when unknown).
    int linhasAfetadas() const { return m_linhasAfetadas; }
    // A SELECT; its first row becomes current.
    void OpenSql(const QString &sql, qint16 nivel = 2, QString *sqlErro = nullptr);

    void First();
    void Next();
    bool Eof();
    [[noreturn]] void Prior();
    int RecordCount();

    int FieldCount();
    QString FieldName(int posicao);
    int FieldSize(int posicao);
    // "etInteger", "etBoolean", "etFloat", "etDate", "etBlob" or "etString";
    // false, and tipo unchanged, without such a column.
    bool FieldTypeName(int posicao, QString &tipo);
    bool HasResult();

    // Never throws: a missing column or no result is an empty text.
    QString AsString(const QString &coluna);
    int AsInteger(const QString &coluna);
    bool AsBoolean(const QString &coluna);
    Currency AsCurrency(const QString &coluna);
    double AsFloat(const QString &coluna);
    // Null is an invalid QDateTime.
    QDateTime AsDateTime(const QString &coluna);
    // The day of a date or date-time column; null is an invalid QDate. Unlike
    // AsDateTime it never asks the system for the local time zone, which costs a
    // file check per call on long walks.
    QDate AsDate(const QString &coluna);
    // The value as the engine gave it, to bind to a statement that compares it with
    // what is stored: null stays null, money stays exact. A missing column raises
    // ErroDados.
    ValorSql AsValorSql(const QString &coluna);

    QString AsStringAt(int posicao) { return AsString(FieldName(posicao)); }
    int AsIntegerAt(int posicao) { return AsInteger(FieldName(posicao)); }
    bool AsBooleanAt(int posicao) { return AsBoolean(FieldName(posicao)); }
    Currency AsCurrencyAt(int posicao) { return AsCurrency(FieldName(posicao)); }
    double AsFloatAt(int posicao) { return AsFloat(FieldName(posicao)); }
    QDateTime AsDateTimeAt(int posicao) { return AsDateTime(FieldName(posicao)); }
    QDate AsDateAt(int posicao) { return AsDate(FieldName(posicao)); }

    // The bytes of a blob column of the current record; empty for other columns.
    QByteArray BlobStream(const QString &coluna);

    void SetValue(const QString &coluna, const QString &valor);
    void AppendRow();
    void DeleteRow();

    // Column/value builder: BeginFields, one AddField/AddBlobField per column, then
    // InsertFields or UpdateFields. A single quote in a value becomes a double quote.
    void BeginFields();
    void AddField(const QString &coluna, const QString &valor, bool raw = false);
    // A text people typed (names, addresses), kept exactly: an inner single quote
    // is doubled, not turned into a double quote. Empty is null.
    void AddTextField(const QString &coluna, const QString &valor);
    void AddBlobField(const QString &coluna, const QString &valor);
    // With apenasTexto the statement is only composed into *texto; otherwise it runs
    // and *texto receives the failing statement, as ExecSql's sqlErro.
    void InsertFields(const QString &tabela, bool apenasTexto = false, QString *texto = nullptr);
    void UpdateFields(const QString &tabela, const QString &condicao, QString *texto = nullptr,
                      bool apenasTexto = false);
    // A single-row INSERT run for the value its row got in that column: the key its
    // insert trigger drew, which is this row's own however many clerks insert at once
    // (a generator's current value or the table's maximum may be another's by then).
    // InsertFieldsReturning runs the builder's insert. Empty only on a closed
    // connection, where nothing runs.
    QString InsertReturning(const QString &insert, const QString &coluna);
    QString InsertFieldsReturning(const QString &tabela, const QString &coluna);
    // Where the values of InsertValues come from. Only the program's own statements
    // may hand it expressions: a text from a file, a window or a plug-in is always a
    // literal, whatever it looks like.
    enum class OrigemValores { Externos, DoPrograma };
    // Externos: every value is a quoted literal (empty is '').
    // DoPrograma: "$NEWID$" is one more than the column's maximum, "#null#" is null,
    // a parenthesised sub-select goes in as it is, anything else is a quoted literal.
    void InsertValues(const QString &tabela, const QStringList &colunas,
                      const QStringList &valores, OrigemValores origem = OrigemValores::Externos);
    // InsertValues for the value its row got in that column, as InsertReturning.
    QString InsertValuesReturning(const QString &tabela, const QStringList &colunas, const QStringList &valores,
                                  const QString &coluna, OrigemValores origem = OrigemValores::Externos);

    void AddFilter(const QString &condicao);
    QString FilterText() const;
    void ClearFilter();

    void CloseQuery();
    // Closes the query of every data object on the connection: their results hold
    // transactions of the driver, and an attachment with one open cannot be let go of.
    static void fecharConsultas(const ConexaoDados *conexao);
    void WriteLog(const QString &texto);

    QString debugLogPath() const { return m_logPath; }
    bool debugLogEnabled() const { return m_logEnabled; }
    ConexaoDados *conexao() const { return m_conexao; }
    // Moves the object to another connection (nullptr: the shared one); the open
    // result is dropped.
    void definirConexao(ConexaoDados *conexao);
    // The folder of "debug.txt": the maker's debug folder under the user's data folder.
    static QString pastaDebug();

private:
    struct ValorLido;

    void prepararQuery();
    bool noFim() const;
    void avancarQuery();
    void reexecutar();
    void liberarLinhas();
    void passo();
    void executar(const QString &sql, bool consulta, qint16 nivel, QString *sqlErro);
    [[noreturn]] void falhou(const QString &sql, QString *sqlErro);
    void falhouNaLeitura(const QString &sql);
    ValorLido ler(const QString &coluna);
    QString montarInsert(const QString &tabela) const;
    QString montarUpdate(const QString &tabela, const QString &condicao) const;
    QString montarInsertValores(const QString &tabela, const QStringList &colunas, const QStringList &valores,
                                OrigemValores origem);
    void rodarComposto(const QString &sql, bool apenasTexto, QString *texto);

    int m_linhaLida = 0;
    int m_linhaAnexada = -1;
    TCustomDadosLinha *m_atual = nullptr;
    std::vector<std::unique_ptr<TCustomDadosLinha>> m_cache;
    std::vector<std::unique_ptr<TCustomDadosLinha>> m_anexadas;
    QStringList m_valores;
    QStringList m_colunas;
    QList<QPair<QString, QString>> m_blobs;
    std::unique_ptr<QStringList> m_filtro;

    std::unique_ptr<QSqlQuery> m_query;
    quint64 m_geracaoQuery = 0;
    // A column of the open result, as the engine describes it.
    struct Coluna
    {
        QString nome;
        int tipo = 0;      // Firebird's SQL type, without the nullable bit
        int escala = 0;    // negative for NUMERIC/DECIMAL
        int tamanho = 0;   // bytes
        int subtipo = 0;   // 1 for a text blob
    };
    void descreverResultado();
    int indiceColuna(const QString &nome) const;
    QList<Coluna> m_resultado; // columns of the open result
    QString m_sqlAberto;   // the SELECT, to run again when rewinding
    bool m_fim = true;     // the query has moved past its last record
    int m_posicao = 0;     // record of the query that is current
    qint16 m_nivel = 2;
    int m_linhasAfetadas = -1;

    QString m_logPath;
    bool m_logEnabled = false;
    ConexaoDados *m_conexao;
};
