// A nosso número or seu número that a bank's field cannot hold whole is refused with
// the bank and the field named: cut to its low digits it would be another title's
// number at the bank.
#include "rkCobranca.h"
#include "support/rkCnabTeste.h"

#include <functional>
#include <gtest/gtest.h>

using rkCnabTeste::PreencherTitulo;

namespace {

const rkCobranca::Mensagens kMsg{"sem banco %s", "sem operação %s"};

QString recusa(const std::function<void()> &f)
{
    try {
        f();
    } catch (const KxError &e) {
        return e.message();
    }
    return QStringLiteral("<aceito>");
}

QString remessa(const QByteArray &banco, TLayoutCNAB layout, const std::function<void(TrkTitulo &)> &ajustar)
{
    TrkCobranca c;
    c.Layout = layout;
    TrkTitulo t;
    PreencherTitulo(t, banco, 2);
    t.SeuNumero = "1";
    ajustar(t);
    c.Titulos.Adicionar(t);
    QByteArrayList linhas;
    return recusa([&] { rkCobranca::Executar<"GerarRemessa">(banco, kMsg, c, linhas); });
}

QString campoLivre(const QByteArray &banco, const std::function<void(TrkTitulo &)> &ajustar)
{
    TrkTitulo t;
    PreencherTitulo(t, banco, 2);
    t.SeuNumero = "1";
    ajustar(t);
    QByteArray campo;
    return recusa([&] { rkCobranca::Executar<"GetCampoLivreCodigoBarra">(banco, kMsg, t, campo); });
}

} // namespace

TEST(NumerosInteiros, TooLongNumbersAreRefusedByEveryWriterAndFreeField)
{
    const struct
    {
        const char *caso;
        QString mensagem;
        const char *trecho;
    } casos[] = {
        {"341 remittance", remessa("341", lcCNAB400, [](TrkTitulo &t) { t.Carteira = "109"; t.NossoNumero = "123456789"; }),
         "Banco 341 - Banco Itaú S.A.: o nosso número \"123456789\" tem 9 caracteres e o campo do banco comporta 8"},
        {"341 free field", campoLivre("341", [](TrkTitulo &t) { t.Carteira = "109"; t.NossoNumero = "123456789"; }),
         "Banco 341 - Banco Itaú S.A.: o nosso número"},
        {"341 carteira 106", campoLivre("341", [](TrkTitulo &t) { t.Carteira = "106"; t.NossoNumero = "12345678"; }),
         "comporta 7"},
        {"001 400", remessa("001", lcCNAB400, [](TrkTitulo &t) { t.NossoNumero = "123456789012345678"; }),
         "Banco 001 - BANCO DO BRASIL: o nosso número \"123456789012345678\" tem 18 caracteres"},
        {"001 240 seu número", remessa("001", lcCNAB240, [](TrkTitulo &t) { t.SeuNumero = "1234567890123456"; }),
         "o seu número \"1234567890123456\" tem 16 caracteres e o campo do banco comporta 15"},
        {"104 SIGCB 400", remessa("104", lcCNAB400, [](TrkTitulo &t) { t.Cedente.CodigoCedente = "123456"; t.NossoNumero = "141234567890123456"; }),
         "Banco 104 - Caixa Econ. Federal: o nosso número \"141234567890123456\" tem 18 caracteres"},
        {"104 SIGCB 240", remessa("104", lcCNAB240, [](TrkTitulo &t) { t.Cedente.CodigoCedente = "123456"; t.NossoNumero = "141234567890123456"; }),
         "comporta 17"},
        {"275", remessa("275", lcCNAB400, [](TrkTitulo &t) { t.Carteira = "1"; t.NossoNumero = "12345678901234"; }),
         "Banco 275 - Banco Real ABN AMRO: o nosso número \"12345678901234\" tem 14 caracteres e o campo do banco comporta 13"},
        {"356 free field", campoLivre("356", [](TrkTitulo &t) { t.NossoNumero = "12345678901234"; }), "comporta 13"},
        {"409", remessa("409", lcCNAB400, [](TrkTitulo &t) { t.Carteira = "1"; t.NossoNumero = "123456789012345"; }),
         "Banco 409 - UNIBANCO: o nosso número \"123456789012345\" tem 15 caracteres e o campo do banco comporta 14"},
        {"756", remessa("756", lcCNAB400, [](TrkTitulo &t) { t.NossoNumero = "12345678"; }),
         "Banco 756 - BANCOOB: o nosso número \"12345678\" tem 8 caracteres e o campo do banco comporta 7"},
        {"033 Santander", remessa("033", lcCNAB400, [](TrkTitulo &t) { t.Carteira = "101"; t.NossoNumero = "12345678"; }),
         "Banco 033 - Santander: o nosso número \"12345678\" tem 8 caracteres e o campo do banco comporta 7"},
        {"151", remessa("151", lcCNAB240, [](TrkTitulo &t) { t.NossoNumero = "12345678"; }), "comporta 7"},
        {"399 CNR", campoLivre("399", [](TrkTitulo &t) { t.Carteira = "CNR"; t.NossoNumero = "12345678901234"; }),
         "Banco 399 - HSBC: o nosso número \"12345678901234\" tem 14 caracteres e o campo do banco comporta 13"},
    };
    for (const auto &c : casos) {
        EXPECT_TRUE(c.mensagem.contains(QString::fromUtf8(c.trecho))) << c.caso << ": " << c.mensagem.toStdString();
        EXPECT_TRUE(c.mensagem.contains(QStringLiteral("não pode ser cortado"))) << c.caso;
    }
}

// Santander's carteiras go in Santander's own layout: its header name, the 7-digit
// number and its digit at 63-70 and the carteira code at 108; the Banespa layout
// stays for the other carteiras, and one file holds one of them.
TEST(NumerosInteiros, SantanderCarteirasUseSantandersLayout)
{
    TrkCobranca c;
    c.Layout = lcCNAB400;
    for (const char *carteira : {"101", "102", "201"}) {
        TrkTitulo t;
        PreencherTitulo(t, "033", 2);
        t.Carteira = carteira;
        t.SeuNumero = "1";
        t.NossoNumero = "1234567";
        c.Titulos.Adicionar(t);
    }
    QByteArrayList linhas;
    ASSERT_TRUE(rkCobranca::Executar<"GerarRemessa">("033", kMsg, c, linhas));
    ASSERT_EQ(linhas.size(), 5);
    for (const QByteArray &l : linhas)
        EXPECT_EQ(l.size(), 400);
    EXPECT_EQ(linhas[0].mid(76, 18), "033SANTANDER      ");
    QByteArray digito;
    rkCobranca::Executar<"CalcularDigitoNossoNumero">("033", kMsg, c.Titulos.Item(0), digito);
    EXPECT_EQ(linhas[1].mid(62, 8), "1234567" + digito);
    EXPECT_EQ(linhas[1].mid(107, 1), "5");
    EXPECT_EQ(linhas[2].mid(107, 1), "4");
    EXPECT_EQ(linhas[3].mid(107, 1), "6");
    EXPECT_EQ(linhas[4].left(7), "9000005");

    TrkTitulo banespa;
    PreencherTitulo(banespa, "033", 3);
    banespa.Carteira = "5";
    c.Titulos.Adicionar(banespa);
    EXPECT_TRUE(recusa([&] { rkCobranca::Executar<"GerarRemessa">("033", kMsg, c, linhas); })
                    .contains(QStringLiteral("não podem ir no mesmo arquivo de remessa")));
}

// HSBC's CNR sums the 13-digit number with its two digits: 15 digits, past 32 bits.
TEST(NumerosInteiros, Hsbc399CnrComputesOnTheWholeNumber)
{
    for (const char *numero : {"21474836", "2147483648", "9999999999999"}) {
        TrkTitulo t;
        PreencherTitulo(t, "399", 2);
        t.Carteira = "CNR";
        t.NossoNumero = numero;
        QByteArray digitos, campo;
        EXPECT_EQ(recusa([&] { rkCobranca::Executar<"CalcularDigitoNossoNumero">("399", kMsg, t, digitos); }),
                  QStringLiteral("<aceito>"))
            << numero;
        EXPECT_EQ(digitos.size(), 3) << numero;
        rkCobranca::Executar<"GetCampoLivreCodigoBarra">("399", kMsg, t, campo);
        EXPECT_EQ(campo.size(), 25);
        EXPECT_EQ(campo.mid(7, 13), QByteArray(numero).rightJustified(13, '0'));
    }
    // The third digit comes from the sum of number+digits, cedente code and due date.
    TrkTitulo t;
    PreencherTitulo(t, "399", 2);
    t.Carteira = "CNR";
    t.NossoNumero = "9999999999999";
    t.Cedente.CodigoCedente = "1234567";
    t.DataVencimento = QDate(2026, 12, 10);
    QByteArray digitos;
    rkCobranca::Executar<"CalcularDigitoNossoNumero">("399", kMsg, t, digitos);
    const QByteArray d1 = rkCobranca::Modulo11("9999999999999", 9, false);
    const qint64 soma = QByteArray("9999999999999" + d1 + "4").toLongLong() + 1234567 + 101226;
    EXPECT_EQ(digitos, d1 + "4" + rkCobranca::Modulo11(QByteArray::number(soma), 9, false));
}

// Sicoob's nosso número has 7 digits: a sequence of up to 5 follows the due year, one of
// 6 or 7 stands whole in the free field and the slip (before, its low 5 digits).
TEST(NumerosInteiros, SicoobSequencesOfSevenDigitsStandWhole)
{
    for (const QByteArray sequencia : {QByteArray("1234567"), QByteArray("7654321")}) {
        TrkTitulo t;
        PreencherTitulo(t, "756", 2);
        t.Cedente.ContaBancaria.CodigoAgencia = "3069";
        t.SeuNumero = sequencia;
        t.NossoNumero = sequencia;
        QByteArray campo, agencia, nosso, carteira, especie;
        rkCobranca::Executar<"GetCampoLivreCodigoBarra">("756", kMsg, t, campo);
        EXPECT_EQ(campo.mid(14, 7), sequencia);
        rkCobranca::Executar<"FormatarBoleto">("756", kMsg, t, agencia, nosso, carteira, especie);
        EXPECT_TRUE(nosso.startsWith(sequencia + "-")) << nosso.constData();
    }
}
