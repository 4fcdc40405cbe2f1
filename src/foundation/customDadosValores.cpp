// What a data object reads: the columns of its result as the engine describes them
// and each value of the current row, converted by the typed getters.

#include "customDados.h"

#include "Clock.h"
#include "KxUteisConversoes.h"
#include "Win1252.h"

#include <QMetaType>
#include <QMutexLocker>
#include <QSqlQuery>

#include <ibase.h>

namespace {

using Trava = QMutexLocker<QRecursiveMutex>;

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
        const int limite = Clock::today().year() - 50;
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

// What a getter found: a text of an in-memory row, or a value of the query.
struct TcustomDados::ValorLido
{
    bool daLinha = false;
    bool existe = false;
    QString texto;
    QVariant campo;
    const Coluna *definicao = nullptr;
};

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

ValorSql TcustomDados::AsValorSql(const QString &coluna)
{
    Trava trava(&secaoCriticaDados);
    const ValorLido lido = ler(coluna);
    if (lido.daLinha)
        return ValorSql::texto(lido.texto);
    if (!lido.existe)
        throw ErroDados(naoEncontrada(coluna));
    const QVariant &v = lido.campo;
    if (v.isNull())
        return ValorSql::nulo();
    switch (v.typeId()) {
    case QMetaType::QString:
        if (ehNumericoExato(*lido.definicao) && lido.definicao->escala >= -4)
            return ValorSql::dinheiro(exato(naEscala(v.toString(), 4)));
        if (lido.definicao->tipo == SQL_TEXT && lido.definicao->tamanho > 0)
            return ValorSql::texto(v.toString().left(lido.definicao->tamanho / 4)); // padded to its bytes
        return ValorSql::texto(v.toString());
    case QMetaType::QByteArray:
        return ValorSql::texto(lido.definicao->subtipo == 1 ? QString::fromUtf8(v.toByteArray())
                                                              : Win1252::toUnicode(v.toByteArray()));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return ValorSql::inteiro(v.toLongLong());
    case QMetaType::Bool:
        return ValorSql::texto(v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    case QMetaType::Double:
    case QMetaType::Float:
        return ValorSql::texto(QString::number(v.toDouble(), 'g', 17));
    case QMetaType::QDate:
        return ValorSql::data(v.toDate());
    case QMetaType::QDateTime:
        return ValorSql::momento(v.toDateTime());
    case QMetaType::QTime:
        return ValorSql::texto(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    default:
        return ValorSql::texto(v.toString());
    }
}
