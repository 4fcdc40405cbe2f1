#include "CalendarioBancario.h"
#include "CalendarioDaEmpresa.h"
#include "support/CobrancaFixture.h"

#include <gtest/gtest.h>

namespace {

QDate data(const char *texto)
{
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TEST(CalendarioBancario, MovableHolidaysFromEaster)
{
    struct Caso
    {
        int ano;
        const char *pascoa, *segundaCarnaval, *tercaCarnaval, *sextaSanta, *corpusChristi;
    };
    const Caso casos[] = {
        {2024, "31/03/2024", "12/02/2024", "13/02/2024", "29/03/2024", "30/05/2024"},
        {2025, "20/04/2025", "03/03/2025", "04/03/2025", "18/04/2025", "19/06/2025"},
        {2026, "05/04/2026", "16/02/2026", "17/02/2026", "03/04/2026", "04/06/2026"},
        {2027, "28/03/2027", "08/02/2027", "09/02/2027", "26/03/2027", "27/05/2027"},
    };
    const CalendarioBancario calendario;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ano);
        EXPECT_EQ(CalendarioBancario::pascoa(c.ano), data(c.pascoa));
        for (const char *feriado : {c.segundaCarnaval, c.tercaCarnaval, c.sextaSanta, c.corpusChristi}) {
            EXPECT_TRUE(CalendarioBancario::feriadosNacionais(c.ano).contains(data(feriado))) << feriado;
            EXPECT_FALSE(calendario.diaUtil(data(feriado))) << feriado;
        }
        // Ash Wednesday opens the banks again (at noon, still a business day).
        EXPECT_TRUE(calendario.diaUtil(data(c.tercaCarnaval).addDays(1)));
    }
}

TEST(CalendarioBancario, LastDayOnTimeAndFirstDueDateNotLate)
{
    const auto locais = CalendarioBancario::lerFeriados(QStringLiteral("25/01;09/07/2025"));
    ASSERT_TRUE(locais);
    const CalendarioBancario calendario(*locais);
    struct Caso
    {
        const char *vencimento, *ultimoNoPrazo;
    };
    const Caso casos[] = {
        {"07/08/2024", "07/08/2024"}, // Wednesday
        {"10/08/2024", "12/08/2024"}, // Saturday
        {"11/08/2024", "12/08/2024"}, // Sunday
        {"15/11/2024", "18/11/2024"}, // national holiday on a Friday
        {"20/11/2024", "21/11/2024"}, // Black Consciousness Day
        {"31/12/2024", "02/01/2025"}, // banks closed to the public, then New Year
        {"25/01/2025", "27/01/2025"}, // local every year, on a Saturday
        {"25/01/2027", "26/01/2027"}, // local every year, on a Monday
        {"09/07/2025", "10/07/2025"}, // local of one year only
        {"09/07/2026", "09/07/2026"},
        {"04/03/2025", "05/03/2025"}, // Carnival Tuesday
        {"03/03/2025", "05/03/2025"}, // Carnival Monday
        {"18/04/2025", "22/04/2025"}, // Good Friday, then 21/4 on a Monday
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.vencimento);
        const QDate vencimento = data(c.vencimento);
        const QDate ultimo = data(c.ultimoNoPrazo);
        EXPECT_EQ(calendario.ultimoDiaNoPrazo(vencimento), ultimo);
        EXPECT_FALSE(calendario.emAtraso(vencimento, ultimo));
        EXPECT_TRUE(calendario.emAtraso(vencimento, ultimo.addDays(1)));
        // The listing's bound agrees with the rule on the last day and the day after.
        EXPECT_GE(vencimento, calendario.primeiroVencimentoEmDia(ultimo));
        EXPECT_LT(vencimento, calendario.primeiroVencimentoEmDia(ultimo.addDays(1)));
    }
    EXPECT_EQ(calendario.primeiroVencimentoEmDia(data("12/08/2024")), data("10/08/2024"));
    EXPECT_EQ(calendario.primeiroVencimentoEmDia(data("14/08/2024")), data("14/08/2024"));
}

// The banks' year ends on its last weekday: a slip due then is on time until the
// next business day, and 20/11 is a national bank holiday only from 2024 on.
TEST(CalendarioBancario, TheBanksYearEndsOnItsLastWeekday)
{
    struct Caso
    {
        int ano;
        const char *fimDoAno, *ultimoNoPrazo, *vinteDeNovembro;
        bool vinteUtil;
    };
    const Caso casos[] = {
        {2022, "30/12/2022", "02/01/2023", "21/11/2022", true},  // 31/12 a Saturday; 20/11 a Sunday
        {2023, "29/12/2023", "02/01/2024", "20/11/2023", true},  // 31/12 a Sunday; 20/11 a Monday
        {2024, "31/12/2024", "02/01/2025", "20/11/2024", false}, // a Tuesday
        {2027, "31/12/2027", "03/01/2028", "22/11/2027", true},  // a Friday; 20/11 a Saturday
        {2028, "29/12/2028", "02/01/2029", "20/11/2028", false}, // 31/12 a Sunday, 01/01 a Monday
        {2033, "30/12/2033", "02/01/2034", "21/11/2033", true},  // 31/12 a Saturday; 20/11 a Sunday
    };
    const CalendarioBancario calendario;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ano);
        const QDate fim = data(c.fimDoAno);
        EXPECT_EQ(CalendarioBancario::ultimoDiaDoAnoBancario(c.ano), fim);
        EXPECT_TRUE(CalendarioBancario::feriadosNacionais(c.ano).contains(fim));
        EXPECT_FALSE(calendario.diaUtil(fim));
        // the weekday before it is the year's last business day
        EXPECT_TRUE(calendario.diaUtil(fim.addDays(fim.dayOfWeek() == Qt::Monday ? -3 : -1)));
        EXPECT_EQ(calendario.ultimoDiaNoPrazo(fim), data(c.ultimoNoPrazo));
        EXPECT_FALSE(calendario.emAtraso(fim, data(c.ultimoNoPrazo)));
        EXPECT_TRUE(calendario.emAtraso(fim, data(c.ultimoNoPrazo).addDays(1)));
        EXPECT_LT(fim, calendario.primeiroVencimentoEmDia(data(c.ultimoNoPrazo).addDays(1)));
        EXPECT_GE(fim, calendario.primeiroVencimentoEmDia(data(c.ultimoNoPrazo)));
        // 20/11 on a weekday (or the Monday after it) tells whether it was a bank holiday
        EXPECT_EQ(calendario.diaUtil(data(c.vinteDeNovembro)), c.vinteUtil);
        EXPECT_EQ(CalendarioBancario::feriadosNacionais(c.ano).contains(QDate(c.ano, 11, 20)), c.ano >= 2024);
    }
    // a city that kept 20/11 before 2024 has it in its local list
    const auto locais = CalendarioBancario::lerFeriados(QStringLiteral("20/11"));
    ASSERT_TRUE(locais);
    EXPECT_FALSE(CalendarioBancario(*locais).diaUtil(data("20/11/2023")));
}

TEST(CalendarioBancario, LocalHolidaysAreReadOrNamed)
{
    struct Caso
    {
        const char *texto;
        int lidos;
        const char *naoLido;
    };
    const Caso casos[] = {
        {"", 0, nullptr},
        {"25/01; 09/07/2025\r\n20/01\n", 3, nullptr},
        {"29/02", 1, nullptr},
        {"25/01;31/02/2025", 0, "31/02/2025"},
        {"25/01;dia da cidade", 0, "dia da cidade"},
        {"2025-07-09", 0, "2025-07-09"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        QString erro;
        const auto lidos = CalendarioBancario::lerFeriados(QString::fromUtf8(c.texto), &erro);
        if (c.naoLido) {
            EXPECT_FALSE(lidos);
            EXPECT_TRUE(erro.contains(QString::fromUtf8(c.naoLido)));
            EXPECT_TRUE(erro.contains(QStringLiteral("não é uma data")));
        } else {
            ASSERT_TRUE(lidos);
            EXPECT_EQ(lidos->size(), c.lidos);
        }
    }
}

namespace {

// Two companies in one database, the second with its local holiday on 9 July.
class CalendarioDasEmpresas : public CobrancaFixture
{
};

} // namespace

// The listing's condition is each company's: on the day after the second company's
// holiday only the first company's charge due on it is late; the national calendar
// holds for both on the weekend.
TEST_F(CalendarioDasEmpresas, TheLateConditionFollowsEachCompanysHolidays)
{
    banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_FERIADOS_EMP) VALUES "
                              "(2, 'Filial', '09/07')"));
    const int cliente = sacado(QStringLiteral("Fulano"));
    const int c = conta();
    struct Caso
    {
        int empresa;
        const char *vencimento;
    };
    const Caso cobrancas[] = {{1, "2024-07-09"}, {2, "2024-07-09"}, {1, "2024-08-10"}, {2, "2024-08-10"}};
    QList<int> ids;
    for (const Caso &k : cobrancas)
        ids << cobranca(cliente, c, 0, QLatin1String(k.vencimento), QStringLiteral("100"),
                        {QStringLiteral("ID_EMPRESA_EMP=%1").arg(k.empresa)});
    const auto atrasadas = [&](const QDate &referencia) {
        return coluna(QStringLiteral("SELECT ID_RECEBIMENTO_RECB FROM RECEBIMENTO WHERE ")
                      + CalendarioDaEmpresa::sqlEmAtraso(referencia) + QStringLiteral(" ORDER BY 1"));
    };
    const auto textos = [](const QList<int> &lista) {
        QStringList r;
        for (int id : lista)
            r << QString::number(id);
        return r;
    };
    EXPECT_EQ(atrasadas(QDate(2024, 7, 9)), QStringList());
    EXPECT_EQ(atrasadas(QDate(2024, 7, 10)), textos({ids[0]}));
    EXPECT_EQ(atrasadas(QDate(2024, 7, 11)), textos({ids[0], ids[1]}));
    EXPECT_EQ(atrasadas(QDate(2024, 8, 12)), textos({ids[0], ids[1]}));
    EXPECT_EQ(atrasadas(QDate(2024, 8, 13)), textos(ids));
    // the days late of the debt confession: none while on time, then from the due date
    EXPECT_EQ(CalendarioDaEmpresa::diasEmAtraso(*CalendarioDaEmpresa::daEmpresa(2), QDate(2024, 7, 9), QDate(2024, 7, 10)), 0);
    EXPECT_EQ(CalendarioDaEmpresa::diasEmAtraso(*CalendarioDaEmpresa::daEmpresa(1), QDate(2024, 7, 9), QDate(2024, 7, 10)), 1);
    EXPECT_EQ(CalendarioDaEmpresa::diasEmAtraso(*CalendarioDaEmpresa::daEmpresa(2), QDate(2024, 8, 10), QDate(2024, 8, 13)), 3);
}
