// The statement builders of the data objects: INSERT and UPDATE from the columns
// and values given one by one, and the WHERE conditions kept as filters.

#include "customDados.h"

#include "SqlTexto.h"

#include <QMutexLocker>

namespace {

using Trava = QMutexLocker<QRecursiveMutex>;

const QString Crlf = QStringLiteral("\r\n");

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

QString TcustomDados::InsertReturning(const QString &insert, const QString &coluna)
{
    exigirIdentificador(coluna, QStringLiteral("coluna"));
    Trava trava(&secaoCriticaDados);
    OpenSql(insert.trimmed() + Crlf + QStringLiteral("RETURNING ") + coluna);
    const QString valor = Eof() ? QString() : AsString(coluna);
    // Closed at once: rewinding the result would run the insert again.
    CloseQuery();
    return valor;
}

QString TcustomDados::InsertFieldsReturning(const QString &tabela, const QString &coluna)
{
    return InsertReturning(montarInsert(tabela), coluna);
}

QString TcustomDados::montarInsertValores(const QString &tabela, const QStringList &colunas,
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
    return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", "))
           + QStringLiteral(") values(") + escritos.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void TcustomDados::InsertValues(const QString &tabela, const QStringList &colunas,
                                const QStringList &valores, OrigemValores origem)
{
    ExecSql(montarInsertValores(tabela, colunas, valores, origem));
}

QString TcustomDados::InsertValuesReturning(const QString &tabela, const QStringList &colunas,
                                            const QStringList &valores, const QString &coluna,
                                            OrigemValores origem)
{
    return InsertReturning(montarInsertValores(tabela, colunas, valores, origem), coluna);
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
