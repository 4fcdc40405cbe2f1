#include "CalendarioBancario.h"

#include <QRegularExpression>

CalendarioBancario::CalendarioBancario(const QList<Feriado> &locais) : m_locais(locais) {}

std::optional<QList<CalendarioBancario::Feriado>> CalendarioBancario::lerFeriados(const QString &texto, QString *erro)
{
    static const QRegularExpression separador(QStringLiteral("[;\\r\\n]+"));
    static const QRegularExpression formato(QStringLiteral("^(\\d{1,2})/(\\d{1,2})(?:/(\\d{4}))?$"));
    QList<Feriado> feriados;
    for (const QString &parte : texto.split(separador, Qt::SkipEmptyParts)) {
        const QString item = parte.trimmed();
        if (item.isEmpty())
            continue;
        const auto m = formato.match(item);
        Feriado f;
        if (m.hasMatch()) {
            f.dia = m.captured(1).toInt();
            f.mes = m.captured(2).toInt();
            f.ano = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        }
        // 29/02 of every year is read as a date of a leap year.
        if (!m.hasMatch() || !QDate(f.ano == 0 ? 2000 : f.ano, f.mes, f.dia).isValid()) {
            if (erro)
                *erro = QStringLiteral("\"%1\" não é uma data (dd/mm/aaaa, ou dd/mm para todo ano).").arg(item);
            return std::nullopt;
        }
        feriados.append(f);
    }
    return feriados;
}

CalendarioBancario CalendarioBancario::daLista(const QString &texto)
{
    if (const auto lidos = lerFeriados(texto))
        return CalendarioBancario(*lidos);
    // What cannot be read as a whole is read item by item.
    QList<Feriado> feriados;
    for (const QString &parte : texto.split(QRegularExpression(QStringLiteral("[;\\r\\n]+")), Qt::SkipEmptyParts))
        if (const auto lido = lerFeriados(parte); lido && !lido->isEmpty())
            feriados += *lido;
    return CalendarioBancario(feriados);
}

std::shared_ptr<const CalendarioBancario> CalendarioBancario::compartilhado(const QString &texto)
{
    static QHash<QString, std::shared_ptr<const CalendarioBancario>> calendarios;
    auto &c = calendarios[texto.trimmed()];
    if (!c)
        c = std::make_shared<const CalendarioBancario>(daLista(texto));
    return c;
}

QDate CalendarioBancario::pascoa(int ano)
{
    // The Gregorian computus (Meeus/Jones/Butcher).
    const int a = ano % 19;
    const int b = ano / 100;
    const int c = ano % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int mes = (h + l - 7 * m + 114) / 31;
    const int dia = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(ano, mes, dia);
}

QDate CalendarioBancario::ultimoDiaDoAnoBancario(int ano)
{
    // Banks close to the public on the year's last weekday: 31/12, or the Friday
    // before when 31/12 falls on a weekend.
    QDate d(ano, 12, 31);
    while (d.dayOfWeek() >= Qt::Saturday)
        d = d.addDays(-1);
    return d;
}

QList<QDate> CalendarioBancario::feriadosNacionais(int ano)
{
    const QDate p = pascoa(ano);
    QList<QDate> feriados{
        QDate(ano, 1, 1),
        p.addDays(-48), // Carnival Monday
        p.addDays(-47), // Carnival Tuesday
        p.addDays(-2),  // Good Friday
        QDate(ano, 4, 21),
        QDate(ano, 5, 1),
        p.addDays(60), // Corpus Christi
        QDate(ano, 9, 7),
        QDate(ano, 10, 12),
        QDate(ano, 11, 2),
        QDate(ano, 11, 15),
        QDate(ano, 12, 25),
        ultimoDiaDoAnoBancario(ano),
    };
    // Black Consciousness Day is a national holiday from 2024 on; before, only where a
    // city kept it (the company's local list).
    if (ano >= 2024)
        feriados.append(QDate(ano, 11, 20));
    return feriados;
}

const QSet<int> &CalendarioBancario::feriadosDoAno(int ano) const
{
    auto it = m_anos.constFind(ano);
    if (it != m_anos.constEnd())
        return *it;
    QSet<int> dias;
    for (const QDate &d : feriadosNacionais(ano))
        dias.insert(d.dayOfYear());
    for (const Feriado &f : m_locais)
        if (f.ano == 0 || f.ano == ano)
            if (const QDate d(ano, f.mes, f.dia); d.isValid())
                dias.insert(d.dayOfYear());
    return *m_anos.insert(ano, dias);
}

bool CalendarioBancario::diaUtil(const QDate &dia) const
{
    if (!dia.isValid())
        return false;
    if (dia.dayOfWeek() >= Qt::Saturday)
        return false;
    return !feriadosDoAno(dia.year()).contains(dia.dayOfYear());
}

QDate CalendarioBancario::proximoDiaUtil(const QDate &dia) const
{
    if (!dia.isValid())
        return dia;
    QDate d = dia.addDays(1);
    while (!diaUtil(d))
        d = d.addDays(1);
    return d;
}

QDate CalendarioBancario::ultimoDiaNoPrazo(const QDate &vencimento) const
{
    if (!vencimento.isValid() || diaUtil(vencimento))
        return vencimento;
    return proximoDiaUtil(vencimento);
}

bool CalendarioBancario::emAtraso(const QDate &vencimento, const QDate &referencia) const
{
    return vencimento.isValid() && referencia.isValid() && referencia > ultimoDiaNoPrazo(vencimento);
}

QDate CalendarioBancario::primeiroVencimentoEmDia(const QDate &referencia) const
{
    if (!referencia.isValid())
        return referencia;
    // A charge due on V is late on R when the last day it is on time falls before R:
    // V itself on a business day, else the next business day. Every day after the
    // last business day before R has that day on or after R.
    QDate d = referencia.addDays(-1);
    while (!diaUtil(d))
        d = d.addDays(-1);
    return d.addDays(1);
}
