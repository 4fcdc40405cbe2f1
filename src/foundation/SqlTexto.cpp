#include "SqlTexto.h"

namespace SqlTexto {

namespace {
constexpr QChar AcentoAgudo(0x00B4);

bool inicioDeNome(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
}

bool parteDeNome(QChar c)
{
    return inicioDeNome(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || c == QLatin1Char('$');
}

bool nomeSimples(QStringView nome)
{
    if (nome.size() >= 2 && nome.front() == QLatin1Char('"') && nome.back() == QLatin1Char('"')) {
        const QStringView dentro = nome.mid(1, nome.size() - 2);
        return !dentro.isEmpty() && !dentro.contains(QLatin1Char('"'));
    }
    if (nome.isEmpty() || !inicioDeNome(nome.front()))
        return false;
    for (QChar c : nome) {
        if (!parteDeNome(c))
            return false;
    }
    return true;
}
} // namespace

QString literal(const QString &valor)
{
    QString texto = valor;
    texto.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + texto + QLatin1Char('\'');
}

bool identificador(const QString &nome)
{
    const QString n = nome.trimmed();
    const int ponto = n.indexOf(QLatin1Char('.'));
    if (ponto < 0 || n.startsWith(QLatin1Char('"')))
        return nomeSimples(n);
    return nomeSimples(QStringView(n).left(ponto)) && nomeSimples(QStringView(n).mid(ponto + 1));
}

bool fragmentoSeguro(const QString &sql)
{
    int parenteses = 0;
    QChar aspa; // the quote that opened the literal or name we are in, if any
    for (qsizetype i = 0; i < sql.size(); ++i) {
        QChar c = sql.at(i);
        if (c == AcentoAgudo && aspa != QLatin1Char('\''))
            c = QLatin1Char('"'); // it will be one when the statement runs
        if (!aspa.isNull()) {
            if (c == aspa) {
                if (i + 1 < sql.size() && sql.at(i + 1) == aspa)
                    ++i; // doubled quote stays inside
                else
                    aspa = QChar();
            }
            continue;
        }
        const QChar proximo = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            aspa = c;
        else if (c == QLatin1Char(';') || c == QChar(0))
            return false;
        else if (c == QLatin1Char('-') && proximo == QLatin1Char('-'))
            return false;
        else if (c == QLatin1Char('/') && proximo == QLatin1Char('*'))
            return false;
        else if (c == QLatin1Char('('))
            ++parenteses;
        else if (c == QLatin1Char(')') && --parenteses < 0)
            return false;
    }
    return aspa.isNull() && parenteses == 0;
}

QString trocarAcentoAgudo(const QString &sql)
{
    if (!sql.contains(AcentoAgudo))
        return sql;
    QString texto = sql;
    bool emLiteral = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\''))
            emLiteral = !emLiteral; // a doubled quote toggles twice
        else if (c == AcentoAgudo && !emLiteral)
            texto[i] = QLatin1Char('"');
    }
    return texto;
}

} // namespace SqlTexto
