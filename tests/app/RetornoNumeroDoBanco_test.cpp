// Slips the bank numbers, through the main window: charges issued by the program on
// a Santander CNAB 400 account of "Emissão" 1, sent by the remittance, whose return
// lines the bank writes with its own number at 63-70 and the company's fields
// (38-62, the seu número at 117-126) as the remittance wrote them. The first line
// that gives the bank's number leaves it on the charge; the payment, the write-off
// of a cancelled one and a line naming a charge that keeps another number follow.

#include "support/SantanderNumera.h"

namespace {

using RetornoNumeroDoBanco = SantanderNumera;

} // namespace

// Confirmed, the bank's number stays on the charge with its audit line; the payment
// settles it with the bank's amount and dates; a line whose company field names a
// charge that keeps another number is refused alone; a charge cancelled after its
// confirmation goes out as a write-off under the bank's number.
TEST_F(RetornoNumeroDoBanco, TheBanksNumberFoundOnTheConfirmationCarriesThePaymentAndTheWriteOff)
{
    const int paga = emitida();
    const int cancelada = emitida();
    noMenu({paga, cancelada}, "Marcarcobranaspararemessa1Click", false);
    const QList<DetalheRemessa> entradas = remessa();
    ASSERT_EQ(entradas.size(), 2);
    for (const DetalheRemessa &d : entradas) {
        // the entry leaves the number to the bank; the id goes in the company's fields
        EXPECT_EQ(d.numero, "00000000");
        EXPECT_EQ(d.comando, "01");
        EXPECT_EQ(d.seuNumero.trimmed(), d.usoEmpresa.trimmed());
    }
    const DetalheRemessa enviadaPaga = daCobranca(entradas, paga);
    const DetalheRemessa enviadaCancelada = daCobranca(entradas, cancelada);

    // the bank's confirmation of both entries
    const QByteArray numeroPaga = numeroSantander(123);
    const QByteArray numeroCancelada = numeroSantander(124);
    QString resumo;
    EXPECT_EQ(retorno(QStringLiteral("confirmacao.ret"),
                      {linha(enviadaPaga, numeroPaga, "02"), linha(enviadaCancelada, numeroCancelada, "02")}, &resumo),
              (QStringList{QStringLiteral("Sucesso"), QStringLiteral("Sucesso")}));
    EXPECT_TRUE(resumo.contains(QStringLiteral("\r\n2 entradas confirmadas pelo banco."))) << resumo.toStdString();
    EXPECT_EQ(guardado(paga), QStringLiteral("0/3/000000000123 6"));
    EXPECT_EQ(guardado(cancelada), QStringLiteral("0/3/000000000124 ") + QLatin1Char(numeroCancelada.at(7)));
    EXPECT_EQ(auditoria(QStringLiteral("Número do banco 000000000123 6 guardado na cobrança %1 ").arg(paga)), 1);

    // The payment; in the same file a line naming the other charge under another
    // number of the bank moves nothing and says why.
    const QByteArray outroNumero = numeroSantander(999);
    const QStringList mensagens =
        retorno(QStringLiteral("pagamento.ret"),
                {linha(enviadaCancelada, outroNumero, "06", 15000), linha(enviadaPaga, numeroPaga, "06", 15000)},
                &resumo);
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_EQ(mensagens.at(0), QStringLiteral("O número do banco 000000000999 %1 não é o da cobrança #%2, que guarda "
                                              "o número 000000000124 %3 do banco: nada foi alterado; confira o "
                                              "retorno com o banco.")
                                   .arg(QLatin1Char(outroNumero.at(7)))
                                   .arg(cancelada)
                                   .arg(QLatin1Char(numeroCancelada.at(7))));
    EXPECT_EQ(mensagens.at(1), QStringLiteral("Liquidado"));
    EXPECT_TRUE(resumo.startsWith(QStringLiteral("1 itens processados com sucesso.\r\n1 itens falharam.")))
        << resumo.toStdString();
    EXPECT_EQ(guardado(cancelada), QStringLiteral("0/3/000000000124 ") + QLatin1Char(numeroCancelada.at(7)));
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || ' ' || CAST(VL_TOTAL_RECB AS NUMERIC(18,2)) || ' ' || "
                                   "CAST(DT_LIQUIDACAO_RECB AS DATE) || ' ' || CAST(DT_RECEBIMENTO_RECB AS DATE) FROM RECEBIMENTO "
                                   "WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(paga)),
              QStringLiteral("1 150.00 2024-03-16 2024-03-18"));
    EXPECT_EQ(auditoria(QStringLiteral("Número do banco 000000000999")), 0);

    // cancelled here, the other slip goes out as a write-off under the bank's number
    noMenu({cancelada}, "Cancelar1Click", true);
    const QList<DetalheRemessa> baixas = remessa();
    ASSERT_EQ(baixas.size(), 1);
    EXPECT_EQ(baixas.first().comando, "02");
    EXPECT_EQ(baixas.first().numero, numeroCancelada);
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB FROM RECEBIMENTO WHERE "
                                   "ID_RECEBIMENTO_RECB=%1")
                        .arg(cancelada)),
              QStringLiteral("2/4"));
}

// A line whose company field and seu número name two different charges of the
// account leaves the bank's number on neither: it is refused alone, and the right
// confirmation that follows is still taken.
TEST_F(RetornoNumeroDoBanco, ALineWhoseCompanyFieldsNameTwoChargesIsRefused)
{
    const int primeira = emitida();
    const int segunda = emitida();
    noMenu({primeira, segunda}, "Marcarcobranaspararemessa1Click", false);
    const QList<DetalheRemessa> entradas = remessa();
    ASSERT_EQ(entradas.size(), 2);
    DetalheRemessa misturada = daCobranca(entradas, primeira);
    misturada.seuNumero = daCobranca(entradas, segunda).seuNumero;

    const QByteArray numero = numeroSantander(321);
    const QStringList mensagens = retorno(QStringLiteral("misturada.ret"),
                                          {linha(misturada, numero, "02"),
                                           linha(daCobranca(entradas, segunda), numeroSantander(322), "02")});
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_EQ(mensagens.at(0), QStringLiteral("Os campos da empresa desta linha nomeiam as cobranças #%1 e #%2: nada "
                                              "foi alterado; confira o retorno com o banco.")
                                   .arg(primeira)
                                   .arg(segunda));
    EXPECT_EQ(mensagens.at(1), QStringLiteral("Sucesso"));
    EXPECT_EQ(guardado(primeira).section(QLatin1Char('/'), 2), QString());
    EXPECT_EQ(guardado(segunda).section(QLatin1Char('/'), 2).left(12), QStringLiteral("000000000322"));
    EXPECT_EQ(auditoria(QStringLiteral("Número do banco 000000000321")), 0);
}
