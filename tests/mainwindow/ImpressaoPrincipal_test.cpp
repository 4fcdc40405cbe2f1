#include "ImpressaoPrincipal.h"

#include "KxUteis.h"

#include <gtest/gtest.h>

TEST(ImpressaoPrincipal, NossoNumeroAjustadoPorBanco)
{
    const struct { const char *numero, *banco, *carteira, *esperado; } casos[] = {
        {"12345678901", "399", "CNR", "12345678"},
        {"12345678901", "399", " csb ", "12345678901"},
        {"123456789", "756", "1", "1234567"},
        {"123456", "356", "20", "000000000123456"},
        {"123456", "356", "21", "123456"},
        {"12345678-9", "041", "", "12345678"},
        {"12.345/67", "041", "", "1234567"},
        {"00012345", "341", "109", "00012345"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ImpressaoPrincipal::ajustarNossoNumero(QLatin1String(c.numero), QLatin1String(c.banco),
                                                         QLatin1String(c.carteira)),
                  QLatin1String(c.esperado))
            << c.banco << " " << c.numero;
}

TEST(ImpressaoPrincipal, JurosEMultaDasInstrucoes)
{
    const Currency cem = KxUteis::ToCurrency(QStringLiteral("100,00"));
    auto diario = ImpressaoPrincipal::jurosMulta(cem, QStringLiteral("3"), QStringLiteral("2"), 1, false);
    EXPECT_EQ(KxUteis::CurrencyToText(diario.multa), QStringLiteral("2,00"));
    EXPECT_EQ(KxUteis::CurrencyToText(diario.juros), QStringLiteral("0,10"));
    EXPECT_EQ(diario.mensagem, QStringLiteral("Multa(2%)= R$ 2,00.  Juros(0,1% a.d.)= R$ 0,10/dia."));

    auto mensal = ImpressaoPrincipal::jurosMulta(cem, QStringLiteral("1"), QStringLiteral("0"), 0, false);
    EXPECT_EQ(mensal.mensagem, QStringLiteral("Juros(1%)= R$ 1,00/mês."));
    // Another pro-rata value charges no interest; the company may switch the message off.
    EXPECT_EQ(ImpressaoPrincipal::jurosMulta(cem, QStringLiteral("1"), QStringLiteral("2"), 5, false).mensagem,
              QStringLiteral("Multa(2%)= R$ 2,00."));
    EXPECT_TRUE(ImpressaoPrincipal::jurosMulta(cem, QStringLiteral("1"), QStringLiteral("2"), 0, true).mensagem.isEmpty());
    EXPECT_TRUE(ImpressaoPrincipal::jurosMulta(cem, QStringLiteral("0"), QStringLiteral("0"), 0, false).mensagem.isEmpty());
}
