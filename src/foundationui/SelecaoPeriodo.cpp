/*
 * Holds the date arithmetic and text forms behind the period dialog, with no widgets. It builds
 * month and year periods, reads the start and end fields with the current month as fallback, and
 * steps a month/year pair.
 */
#include "SelecaoPeriodo.h"

#include "Clock.h"
#include "Conversion.h"
#include "KxUteisConversoes.h"

namespace SelecaoPeriodo {

namespace {

QDateTime lerCampo(QString &campo, const QString &seVazio)
{
    // A blank field takes the fallback text, and a readable one gives midnight of its date. An
    // unreadable one is cleared and gives the fallback date, so the caller must write the field
    // back.
    if (campo.trimmed().isEmpty())
        campo = seVazio;
    if (const auto data = Conversion::readDate(campo))
        return QDateTime(*data, QTime(0, 0));
    campo.clear();
    return QDateTime(Conversion::toDate(seVazio), QTime(0, 0));
}

} // namespace

Dialogs::Period doMes(int mes, int ano)
{
    return {QDateTime(KxUteis::FirstDayOfMonth(mes, ano), QTime(0, 0)),
            KxUteis::LastMomentOfMonth(mes, ano)};
}

Dialogs::Period doAno(int ano)
{
    // January's start and December's end, for example 2024 gives 01/01/2024 00:00 to the last
    // moment of 31/12/2024.
    return {doMes(1, ano).start, doMes(12, ano).end};
}

QDateTime lerInicio(QString &campo)
{
    return lerCampo(campo, QStringLiteral("01/") + mesAno(Clock::today()));
}

QDateTime lerFim(QString &campo)
{
    return lerCampo(campo, KxUteis::LastDayOfMonth(mesAno(Clock::today())));
}

void passoMes(int &mes, int &ano, int delta)
{
    // addMonths carries the year: month 12 of 2024 with +1 gives 1/2025, and month 1 with -1 gives
    // 12 of the year before.
    const QDate alvo = QDate(ano, mes, 1).addMonths(delta);
    mes = alvo.month();
    ano = alvo.year();
}

QString mesAno(const QDate &data)
{
    return data.toString(QStringLiteral("MM/yy"));
}

QString dataCurta(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yy"));
}

} // namespace SelecaoPeriodo
