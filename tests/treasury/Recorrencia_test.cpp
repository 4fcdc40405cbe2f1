/*
 * Tests that Recorrencia::ocorrencias lists a template's due dates by periodicity code, due day,
 * start, end and query window, and that Recorrencia::chave builds a suppression key from the id
 * and month. Each table row builds one Modelo and compares the dates as dd/MM/yyyy text, so a
 * failure shows readable dates and the row's name.
 */
#include "Recorrencia.h"

#include <gtest/gtest.h>

namespace {

// An empty text gives an invalid QDate, which the table rows use for "no end" and "no lower
// bound".
QDate d(const char *texto)
{
    return QDate::fromString(QLatin1String(texto), QStringLiteral("dd/MM/yyyy"));
}

QStringList textos(const QList<QDate> &datas)
{
    QStringList t;
    for (const QDate &x : datas)
        t << x.toString(QStringLiteral("dd/MM/yyyy"));
    return t;
}

// One table row: the periodicity code, the template's dates and the query window, all as
// dd/MM/yyyy text, plus the dates expected in order.
struct Caso
{
    const char *nome;
    int codigo;
    const char *vencimento, *inicio, *fim, *de, *ate;
    QStringList esperadas;
};

TEST(Recorrencia, OccurrencesFollowThePeriodTheDayAndTheEnds)
{
    const Caso casos[] = {
        {"semiannual day 31 without end: first date plus 24 months", 4, "31/12/2023", "15/01/2024", "", "", "31/12/2030",
         {"31/01/2024", "31/07/2024", "31/01/2025", "31/07/2025", "31/01/2026"}},
        {"a candidate before the start is no occurrence", 1, "10/01/2024", "15/03/2024", "", "", "30/06/2024",
         {"10/04/2024", "10/05/2024", "10/06/2024"}},
        {"day 31 clipped once stays clipped", 1, "31/01/2024", "01/01/2024", "", "", "30/04/2024",
         {"31/01/2024", "29/02/2024", "29/03/2024", "29/04/2024"}},
        {"the end date itself is included", 2, "10/01/2024", "01/01/2024", "10/05/2024", "", "31/12/2024",
         {"10/01/2024", "10/03/2024", "10/05/2024"}},
        {"quarterly inside a window", 3, "05/01/2024", "01/01/2024", "", "01/04/2024", "31/12/2024",
         {"05/04/2024", "05/07/2024", "05/10/2024"}},
        {"yearly", 5, "05/01/2024", "01/01/2024", "", "", "31/12/2027", {"05/01/2024", "05/01/2025", "05/01/2026"}},
        {"code 0 yields nothing", 0, "05/01/2024", "01/01/2024", "", "", "31/12/2024", {}},
        {"code 6 yields nothing", 6, "05/01/2024", "01/01/2024", "", "", "31/12/2024", {}},
    };
    // All rows use id 7. An empty suppression set means no stored occurrence hides any date.
    for (const Caso &c : casos) {
        Recorrencia::Modelo m;
        m.id = 7;
        m.periodicidade = c.codigo;
        m.vencimento = d(c.vencimento);
        m.inicio = d(c.inicio);
        m.fim = d(c.fim);
        EXPECT_EQ(textos(Recorrencia::ocorrencias(m, d(c.de), d(c.ate), {})), c.esperadas) << c.nome;
    }
}

TEST(Recorrencia, AStoredOccurrenceSuppressesItsMonthNotItsDay)
{
    // Monthly template with id 7, due day 10, starting 01/01/2024 and with no end.
    Recorrencia::Modelo m{7, 1, d("10/01/2024"), d("01/01/2024"), QDate()};
    // Only the key for id 7 applies here. It names February, so 10/02 is dropped. The key for id 8
    // names March but belongs to another template, so 10/03 stays.
    const QSet<QString> suprimidas{Recorrencia::chave(7, d("01/02/2024")), Recorrencia::chave(8, d("01/03/2024"))};
    // Only the month and year go into the key, so 29/02 and 01/02 give the same "7:02/2024".
    EXPECT_EQ(Recorrencia::chave(7, d("29/02/2024")), QStringLiteral("7:02/2024"));
    // An invalid start of window means no lower bound, so the list starts at the first due date,
    // 10/01/2024.
    EXPECT_EQ(textos(Recorrencia::ocorrencias(m, QDate(), d("31/03/2024"), suprimidas)),
              QStringList({QStringLiteral("10/01/2024"), QStringLiteral("10/03/2024")}));
}

} // namespace
