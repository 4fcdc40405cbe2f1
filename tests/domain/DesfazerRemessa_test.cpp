// What taking back a remittance the bank never received does to each charge it
// carried, by the charge's stored status and remittance status.
#include "DesfazerRemessa.h"

#include <gtest/gtest.h>

namespace {

using Efeito = TDesfazerRemessa::Efeito;

TEST(DesfazerRemessa, CadaCobrancaVoltaAoQueEraAntesDaRemessa)
{
    const struct
    {
        const char *caso;
        int status, statusRemessa;
        Efeito efeito;
        int depois;          // remittance status after
        bool mantemNumero;   // keeps the number of a remittance that carried it
    } casos[] = {
        {"entry sent, unanswered", 0, 2, Efeito::EntradaAguarda, 1, false},
        {"write-off of a cancelled charge sent", 2, 4, Efeito::BaixaAguarda, 6, true},
        {"write-off of a settled charge sent", 1, 4, Efeito::BaixaAguarda, 6, true},
        {"write-off of a replaced original sent", 4, 4, Efeito::BaixaAguarda, 6, true},
        {"write-off sent, reopened since", 0, 4, Efeito::SegueRegistrada, 3, true},
        {"entry sent, cancelled since", 2, 7, Efeito::SemBaixa, 0, false},
        {"entry sent, settled by hand since", 1, 7, Efeito::SemBaixa, 0, false},
        {"entry sent, closed outside the table", 2, 2, Efeito::SemBaixa, 0, false},
        {"entry confirmed", 0, 3, Efeito::Respondida, 3, true},
        {"entry confirmed, cancelled since: its write-off stays", 2, 6, Efeito::Respondida, 6, true},
        {"entry confirmed, settled by hand since", 1, 6, Efeito::Respondida, 6, true},
        {"write-off confirmed", 2, 5, Efeito::Respondida, 5, true},
        {"entry rejected", 0, -1, Efeito::Respondida, -1, true},
        {"settled by the bank's return", 1, 8, Efeito::Respondida, 8, true},
        {"open, no remittance status", 0, 0, Efeito::Mantida, 0, true},
    };
    for (const auto &c : casos) {
        const TDesfazerRemessa::Destino d = TDesfazerRemessa::aoDesfazer(c.status, c.statusRemessa);
        EXPECT_EQ(d.efeito, c.efeito) << c.caso;
        EXPECT_EQ(d.statusRemessa, c.depois) << c.caso;
        EXPECT_EQ(d.mantemNumero, c.mantemNumero) << c.caso;
    }
}

} // namespace
