#pragma once

// The days banks open: not Saturdays, Sundays, the national bank holidays of the
// year (the movable ones from Easter) nor the company's local holidays. A charge
// due on a day without banking may be paid on the next business day as if on the
// due date; paid later it is late from the due date itself.

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

class CalendarioBancario
{
public:
    // A local holiday: a date of one year, or a day and month of every year (ano 0).
    struct Feriado
    {
        int dia = 0;
        int mes = 0;
        int ano = 0;
        bool operator==(const Feriado &) const = default;
    };

    CalendarioBancario() = default;
    explicit CalendarioBancario(const QList<Feriado> &locais);

    // The company's list as kept in its settings (ST_FERIADOS_EMP): dates dd/mm/aaaa,
    // or dd/mm for every year, separated by ";" or line breaks. A text that cannot be
    // read as a date is named in erro, with nothing returned.
    static std::optional<QList<Feriado>> lerFeriados(const QString &texto, QString *erro = nullptr);
    // The calendar of a company's list; what cannot be read is left out (the
    // settings refuse it before it is saved).
    static CalendarioBancario daLista(const QString &texto);
    // The same, kept for the run: every statement and return line of a company shares
    // one calendar, whose years are built once.
    static std::shared_ptr<const CalendarioBancario> compartilhado(const QString &texto);

    static QDate pascoa(int ano);
    static QList<QDate> feriadosNacionais(int ano);
    // The last day of the year banks open to the public is no business day: the
    // year's last weekday.
    static QDate ultimoDiaDoAnoBancario(int ano);

    bool diaUtil(const QDate &dia) const;
    // The first business day after dia.
    QDate proximoDiaUtil(const QDate &dia) const;
    // The last day a charge due on vencimento is still on time: the due date itself
    // when banks open on it, else the next business day.
    QDate ultimoDiaNoPrazo(const QDate &vencimento) const;
    bool emAtraso(const QDate &vencimento, const QDate &referencia) const;
    // The first due date not yet late on referencia: every charge due before it is
    // late there (the day after the last business day before referencia), so that a
    // listing's "DT_VENCIMENTO_RECB < X" is exact.
    QDate primeiroVencimentoEmDia(const QDate &referencia) const;

private:
    const QSet<int> &feriadosDoAno(int ano) const;

    QList<Feriado> m_locais;
    // Day of the year of each holiday, built once a year is asked.
    mutable QHash<int, QSet<int>> m_anos;
};
