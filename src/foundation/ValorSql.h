#pragma once

#include "Currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A value bound to a parameter ("?") of a prepared statement. Money is bound as
// exact ten-thousandths, never through a double.
class ValorSql
{
public:
    enum class Tipo { Nulo, Texto, Inteiro, Dinheiro, Data, Momento };

    ValorSql() = default; // null
    static ValorSql nulo() { return ValorSql(); }
    // An empty text is '' (not null).
    static ValorSql texto(const QString &texto);
    // An empty or blank text is null.
    static ValorSql textoOuNulo(const QString &texto);
    static ValorSql inteiro(qint64 numero);
    static ValorSql dinheiro(Currency valor);
    // An invalid date is null.
    static ValorSql data(const QDate &data);
    static ValorSql momento(const QDateTime &momento);

    Tipo tipo() const { return m_tipo; }
    const QString &comoTexto() const { return m_texto; }
    qint64 comoInteiro() const { return m_inteiro; } // ten-thousandths for Dinheiro
    const QDateTime &comoMomento() const { return m_momento; }

private:
    Tipo m_tipo = Tipo::Nulo;
    QString m_texto;
    qint64 m_inteiro = 0;
    QDateTime m_momento;
};

// The rows of a prepared SELECT, all fetched. Columns by their name (alias), without
// regard to case. Texts come as stored, exact decimals as text with a point
// ("12.3400"), whole numbers as qint64, dates as QDate, timestamps as QDateTime,
// null as an invalid QVariant. Blobs are not read.
class ResultadoSql
{
public:
    int linhas() const { return int(m_linhas.size()); }
    bool vazio() const { return m_linhas.isEmpty(); }
    const QStringList &colunas() const { return m_colunas; }

    // Invalid for a missing row or column, and for null.
    QVariant valor(int linha, const QString &coluna) const;
    QString texto(int linha, const QString &coluna) const;
    qint64 inteiro(int linha, const QString &coluna) const;
    Currency dinheiro(int linha, const QString &coluna) const;
    QDate data(int linha, const QString &coluna) const;
    // A number as the data objects give it as text: "," for the decimal point and
    // no trailing zeros ("12,5"); empty for null.
    QString textoNumerico(int linha, const QString &coluna) const;

    void definirColunas(const QStringList &colunas) { m_colunas = colunas; }
    void adicionarLinha(QList<QVariant> linha) { m_linhas.append(std::move(linha)); }

private:
    QStringList m_colunas;
    QList<QList<QVariant>> m_linhas;
};
