/*
 * Builds typed values for binding to prepared statements and reads fetched rows back with lenient
 * conversions. Each ValorSql factory sets the type tag and fills one payload field; an invalid
 * date or date-time leaves the default null. ResultadoSql finds a column by trimmed,
 * case-insensitive name, and every typed getter goes through valor().
 */
#include "ValorSql.h"

ValorSql ValorSql::texto(const QString &texto)
{
    ValorSql v;
    v.m_tipo = Tipo::Texto;
    // A null QString becomes an empty one, so the value binds as '' and not as null. Use
    // textoOuNulo when blank should mean null.
    v.m_texto = texto.isNull() ? QStringLiteral("") : texto;
    return v;
}

ValorSql ValorSql::textoOuNulo(const QString &texto)
{
    // Only the check trims. The stored text keeps its blanks, so " a " binds as " a ".
    return texto.trimmed().isEmpty() ? ValorSql() : ValorSql::texto(texto);
}

ValorSql ValorSql::inteiro(qint64 numero)
{
    ValorSql v;
    v.m_tipo = Tipo::Inteiro;
    v.m_inteiro = numero;
    return v;
}

ValorSql ValorSql::dinheiro(Currency valor)
{
    ValorSql v;
    v.m_tipo = Tipo::Dinheiro;
    // Money is kept as raw ten-thousandths in the integer field, and comoInteiro hands it back
    // unchanged.
    v.m_inteiro = valor.raw();
    return v;
}

ValorSql ValorSql::data(const QDate &data)
{
    ValorSql v;
    if (!data.isValid())
        return v;
    v.m_tipo = Tipo::Data;
    // Only the day is bound: UTC holds it without asking the system for the local
    // time zone on every value.
    v.m_momento = QDateTime(data, QTime(0, 0), Qt::UTC);
    return v;
}

ValorSql ValorSql::momento(const QDateTime &momento)
{
    ValorSql v;
    if (!momento.isValid())
        return v;
    v.m_tipo = Tipo::Momento;
    v.m_momento = momento;
    return v;
}

QVariant ResultadoSql::valor(int linha, const QString &coluna) const
{
    // A row out of range answers the same invalid QVariant as a null value.
    if (linha < 0 || linha >= m_linhas.size())
        return QVariant();
    const QString procurada = coluna.trimmed();
    for (qsizetype i = 0; i < m_colunas.size(); ++i) {
        // The first column whose name matches wins. value(i) on a row shorter than the column list
        // gives an invalid QVariant.
        if (m_colunas.at(i).compare(procurada, Qt::CaseInsensitive) == 0)
            return m_linhas.at(linha).value(i);
    }
    return QVariant();
}

QString ResultadoSql::texto(int linha, const QString &coluna) const
{
    const QVariant v = valor(linha, coluna);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

qint64 ResultadoSql::inteiro(int linha, const QString &coluna) const
{
    const QVariant v = valor(linha, coluna);
    // Exact decimals arrive as text, so they go through Currency. The integer division drops the
    // fraction toward zero: "12.9" gives 12 and "-12.9" gives -12.
    if (v.typeId() == QMetaType::QString)
        return dinheiro(linha, coluna).raw() / Currency::Scale;
    return v.toLongLong();
}

Currency ResultadoSql::dinheiro(int linha, const QString &coluna) const
{
    const QVariant v = valor(linha, coluna);
    // A whole-number column read as money counts whole units. Anything else is parsed as decimal
    // text.
    if (v.typeId() == QMetaType::LongLong)
        return Currency::fromUnits(v.toLongLong());
    return Currency::fromDecimalText(v.toString());
}

QDate ResultadoSql::data(int linha, const QString &coluna) const
{
    const QVariant v = valor(linha, coluna);
    // A date-time column answers only its day.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QString ResultadoSql::textoNumerico(int linha, const QString &coluna) const
{
    const QVariant v = valor(linha, coluna);
    if (v.isNull())
        return QString();
    QString texto = v.toString();
    // Zeros are stripped only after a point, so "100" keeps its zeros. "12.3400" becomes "12.34"
    // and then "12,34"; "5.000" becomes "5." and then "5".
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}
