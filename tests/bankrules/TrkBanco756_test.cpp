#include "rkCobranca.h"

#include "support/ConferirCampos.h"
#include "support/rkCnabTeste.h"

#include <gtest/gtest.h>

using namespace rkCnabTeste;

namespace {

using Remessa = bool(TrkCobranca &, QByteArrayList &);
using Retorno = bool(TrkCobranca &, const QByteArrayList &);
using CampoLivreOp = void(const TrkTitulo &, QByteArray &);
using BoletoOp = void(TrkTitulo &, QByteArray &, QByteArray &, QByteArray &, QByteArray &);
using LinhaOp = void(const QByteArray &, const QByteArray &, const QByteArray &, QByteArray &);
using DicaOp = void(QByteArray &, const QByteArray &, const QByteArray &, const QByteArray &,
                    const QByteArray &, const QByteArray &, const QByteArray &, const QByteArray &,
                    const QByteArray &);

template<typename F>
F *Op(const char *nome)
{
    F *f = Operacao<F>("TrkBanco756", nome);
    EXPECT_TRUE(f) << nome;
    return f;
}

// Agency 0001, code 12345, due in 2024: the worked example of the bank.
void Titulo(TrkTitulo &t, const QByteArray &agencia = "0001")
{
    PreencherTitulo(t, "756", 1);
    t.Cedente.ContaBancaria.CodigoAgencia = agencia;
    t.Cedente.CodigoCedente = "12345";
    t.Cedente.DigitoCodigoCedente = "6";
    t.DataVencimento = QDate(2024, 7, 15);
    t.SeuNumero = "42";
    t.NossoNumero = "42";
    t.convenio = "01";
    t.Carteira = "1";
}

struct Boleto
{
    QByteArray campoLivre, agenciaCodigo, nossoNumero, carteira, especie;
};

Boleto Ler(TrkTitulo &t)
{
    Boleto b{"", "", "", "", "DM"};
    Op<CampoLivreOp>("GetCampoLivreCodigoBarra")(t, b.campoLivre);
    Op<BoletoOp>("FormatarBoleto")(t, b.agenciaCodigo, b.nossoNumero, b.carteira, b.especie);
    return b;
}

} // namespace

TEST(Banco756, PublishedOperations)
{
    EXPECT_EQ(OperacoesPublicadas("TrkBanco756"),
              QByteArrayList({"CalcularDigitoNossoNumero", "FormatarBoleto", "GerarRemessa",
                              "GerarRemessaCNAB400", "GetCampoLivreCodigoBarra", "GetNomeBanco",
                              "HintHomologacao", "KxLerRetorno", "LerRetorno"}));
    TrkBanco banco;
    banco.setCodigo("756");
    EXPECT_EQ(banco.Nome(), "BANCOOB");
}

TEST(Banco756, CheckDigitFreeFieldAndSlip)
{
    const struct { const char *agencia, *nosso, *seu, *digito; } digitos[] = {
        // Sicoob's rule: agency, the client code right-aligned in 10, year and sequence.
        {"0001", "42", "42", "0"},   // remainder 1
        {"0001", "0", "42", "0"},    // remainder 0
        {"0001", "8", "42", "9"},    // remainder 2
        {"0001", "7", "42", "1"},    // remainder 10
        // Agency 3333: the beneficiary's sequence, as the slip and the remittance
        // send it: 7 digits, a shorter one padded with zeros as Sicoob reads it.
        {"3333", "1234567", "", "1"},
        {"3333", "123", "", "3"},
        {"3333", "0000123", "", "3"},
    };
    for (const auto &c : digitos) {
        TrkTitulo t;
        Titulo(t, c.agencia);
        t.NossoNumero = c.nosso;
        t.SeuNumero = c.seu;
        EXPECT_EQ(t.DigitoNossoNumero(), QByteArray(c.digito)) << c.agencia << " " << c.nosso;
    }

    const struct { const char *agencia, *convenio, *seu, *campoLivre, *nossoNumero, *agenciaCodigo; } casos[] = {
        {"0001", "01", "42", "1000101001234524000420001", "2400042-0", "0001/04/0012345"},
        {"0001", "", "42", "1000101001234524000420001", "2400042-0", "0001/04/0012345"},
        {"0001", "2", "42", "1000120001234524000420001", "2400042-0", "0001/04/0012345"},
        {"3333", "02", "1234567", "1333302012345612345671001", "1234567-1", "3333/04/00123456"},
        // A short sequence fills Sicoob's 7 digits: the bar code keeps its 25 positions.
        {"3333", "02", "123", "1333302012345600001233001", "0000123-3", "3333/04/00123456"},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Titulo(t, c.agencia);
        t.convenio = c.convenio;
        t.SeuNumero = c.seu;
        t.NossoNumero = c.seu; // as slips number them
        t.Carteira = "12";
        const Boleto b = Ler(t);
        EXPECT_EQ(b.campoLivre, QByteArray(c.campoLivre)) << c.agencia << " " << c.convenio;
        EXPECT_EQ(b.nossoNumero, QByteArray(c.nossoNumero)) << c.agencia;
        EXPECT_EQ(b.agenciaCodigo, QByteArray(c.agenciaCodigo)) << c.agencia;
        EXPECT_EQ(b.carteira, "1");
        EXPECT_EQ(b.especie, "DM");
    }

    // A letter in the composed number stops the digit, the free field and the slip.
    TrkTitulo letra;
    Titulo(letra);
    letra.Cedente.CodigoCedente = "12A45";
    EXPECT_NE(MensagemDe([&] { letra.DigitoNossoNumero(); }), "");
    EXPECT_NE(MensagemDe([&] { Ler(letra); }), "");
    // A sequence longer than the weights in the 3333 variant is refused, not cut.
    TrkTitulo longo;
    Titulo(longo, "3333");
    longo.SeuNumero = "12345678";
    longo.NossoNumero = "12345678";
    EXPECT_EQ(MensagemDe([&] { Ler(longo); }),
              "O Seu Número 12345678 tem mais de 7 dígitos para o banco 756 - BANCOOB");
}

TEST(Banco756, RemittanceIsBank001sWriterUnderItsName)
{
    TrkCobranca cobranca;
    cobranca.Layout = lcCNAB400;
    cobranca.NumeroArquivo = 3;
    TrkTitulo t;
    Titulo(t);
    t.DataProcessamento = QDate(2026, 2, 27);
    t.DataVencimento = QDate(2026, 3, 9);
    cobranca.Titulos.Adicionar(t);
    QByteArrayList linhas;
    ASSERT_TRUE(Op<Remessa>("GerarRemessa")(cobranca, linhas));
    ConferirTipos(linhas, 400, 1, 1, {"0", "1", "9"});
    ConferirCampos(linhas, {
        {0, 1, 19, "01REMESSA01COBRANCA"}, {0, 77, 3, "756"}, {0, 80, 15, "BANCOOB" + B(8)},
        {0, 95, 6, "270226"}, {0, 101, 7, "0000003"}, {0, 395, 6, "000001"},
        // Sicoob's detail: account and digit 23-31, zeros 32-37, nosso número 63-74,
        // installment "01" 75-76, carteira "01" 107-108.
        {1, 18, 5, "00014"}, {1, 23, 15, "000456789000000"}, {1, 63, 16, "0000260004270100"},
        {1, 83, 6, "   000"}, {1, 107, 2, "01"},
        {1, 109, 2, "01"}, {1, 121, 6, "090326"}, {1, 127, 13, "0000000123456"}, {1, 140, 3, "756"},
        {1, 148, 3, "01A"}, {1, 395, 6, "000002"},
        {2, 1, 400, "9" + B(393) + "000003"},
    });

    // Sicoob reads its nosso número right-aligned in 63-74: due year, sequence and digit.

    // A second title: its own detail, and the trailer counts four lines.
    TrkTitulo segundo;
    Titulo(segundo, "3333");
    segundo.SeuNumero = "1234567";
    segundo.NumeroDocumento = cp1252("Nº 2");
    segundo.DataVencimento = QDate(2026, 12, 31);
    segundo.ValorDocumento = Currency::fromCents(99);
    segundo.ValorDesconto = Currency();
    segundo.DataDesconto = QDate();
    segundo.TipoOcorrencia = toRemessaBaixar;
    cobranca.Titulos.Adicionar(segundo);
    ASSERT_TRUE(Op<Remessa>("GerarRemessa")(cobranca, linhas));
    ConferirTipos(linhas, 400, 1, 1, {"0", "1", "1", "9"});
    ConferirCampos(linhas, {
        {2, 18, 5, "33334"}, {2, 109, 12, "02N  2      "}, {2, 121, 6, "311226"},
        {2, 127, 13, "0000000000099"}, {2, 140, 3, "756"}, {2, 174, 19, "000000" + QByteArray(13, '0')},
        {2, 395, 6, "000003"}, {3, 1, 400, "9" + B(393) + "000004"},
    });

    // The published writer of its own name does the same.
    QByteArrayList direto;
    ASSERT_TRUE(Op<Remessa>("GerarRemessaCNAB400")(cobranca, direto));
    EXPECT_EQ(direto, linhas);

    TrkTitulo outro;
    Titulo(outro);
    outro.Cedente.ContaBancaria.Banco.setCodigo("001");
    cobranca.Titulos.Adicionar(outro);
    EXPECT_EQ(MensagemDe([&] { Op<Remessa>("GerarRemessa")(cobranca, linhas); }),
              "Titulo não pertence ao banco 756 - BANCOOB");

    // Only the 400-column layout is written.
    cobranca.Layout = lcCNAB240;
    QByteArrayList intocada{"x"};
    EXPECT_FALSE(Op<Remessa>("GerarRemessa")(cobranca, intocada));
    EXPECT_EQ(intocada, QByteArrayList{"x"});

    TrkCobranca retorno;
    EXPECT_EQ(MensagemDe([&] { Op<Retorno>("LerRetorno")(retorno, {QByteArray(400, '0')}); }),
              "Processamento de arquivo remessa não está disponível para o banco 756 - BANCOOB");
    EXPECT_EQ(MensagemDe([&] { Op<Retorno>("LerRetorno")(retorno, {}); }),
              "Processamento de arquivo remessa não está disponível para o banco 756 - BANCOOB");
}

TEST(Banco756, ReturnLineParser)
{
    const auto ler = [](const QByteArray &cabecalho, const QByteArray &detalhe) {
        QByteArray valores = "antes";
        Op<LinhaOp>("KxLerRetorno")(cabecalho, "", detalhe, valores);
        return valores;
    };
    const QByteArray cab240(240, '0');
    // The T segment's number and its check digit at 38-47, parcela and modalidade after.
    QByteArray v = ler(cab240, Linha(240, {{14, "T"}, {16, "06"}, {38, "0024000425"}, {48, "01"}, {50, "01"}, {52, "4"}}));
    EXPECT_EQ(ValorDe(v, "nossonumero"), "2400042");
    EXPECT_EQ(ValorDe(v, "codmovremessa"), "06");
    v = ler(cab240, Linha(240, {{14, "U"}, {138, "15032026"}}));
    EXPECT_EQ(ValorDe(v, "dtliquidacao"), "15/03/2026");

    const QByteArray cab400 = Linha(400, {{1, "02RETORNO01COBRANCA"}, {32, "123456789"}, {77, "756"}});
    v = ler(cab400, Linha(400, {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {18, "30010"},
                                {23, "123456789"}, {67, "0000042"}, {109, "06"}, {111, "150326"},
                                {176, "160326"}, {182, "0000275"}}));
    EXPECT_EQ(ValorDe(v, "contacorrente"), "123456789");
    EXPECT_EQ(ValorDe(v, "dtliquidacao"), "15/03/2026");
    EXPECT_EQ(ValorDe(v, "nossonumero"), "0000042");
    EXPECT_EQ(ValorDe(v, "dtcredito"), "16/03/2026");
    EXPECT_EQ(ValorDe(v, "taxa"), "2,75");
    EXPECT_EQ(ValorDe(v, "agencia"), "30010");
    EXPECT_EQ(ValorDe(v, "contacorrentecob"), "12345678");
    EXPECT_EQ(ValorDe(v, "testado"), "1");

    // Positions 2-20 holding only "0": the other layout of the bank's files.
    v = ler(cab400, Linha(400, {{1, "1"}, {20, "0"}, {21, "3001"}, {25, "0001234567"}, {71, "00000042"},
                                {111, "150370"}, {296, "160326"}}));
    EXPECT_EQ(ValorDe(v, "contacorrente"), "0001234567");
    EXPECT_EQ(ValorDe(v, "dtliquidacao"), "15/03/1970");
    EXPECT_EQ(ValorDe(v, "nossonumero"), "00000042");
    EXPECT_EQ(ValorDe(v, "seunumero"), "00000042");
    EXPECT_EQ(ValorDe(v, "dtcredito"), "16/03/2026");
    EXPECT_EQ(ValorDe(v, "agencia"), "3001");
    EXPECT_EQ(ValorDe(v, "contacorrentecob"), "123456789");
    EXPECT_EQ(ValorDe(v, "testado"), "1");

    EXPECT_EQ(ler(QByteArray(300, '0'), ""), "");
    EXPECT_EQ(ValorDe(ler(cab400, "1"), "testado"), "1"); // a truncated line reads what exists
}

TEST(Banco756, ConfigurationAdvice)
{
    const auto dica = [](const char *agencia, const char *conta, const char *cedente, const char *extra,
                         const char *carteira) {
        QByteArray texto = "antes";
        Op<DicaOp>("HintHomologacao")(texto, "756", conta, "", cedente, agencia, "", extra, carteira);
        return texto;
    };
    EXPECT_EQ(dica("0001", "", "", "01", "1"), cp1252("Informar número da conta. É recomendado 7 caracteres e um digito"));
    EXPECT_EQ(dica("0001", "", "1234567", "01", "1"), "");
    EXPECT_EQ(dica(" ", "123", "", "1", "12"),
              cp1252("Informar número da agência. É recomendado 4 caracteres e um digito. Informar carteira. "
                     "É recomendado preencher com 1 caracter Informar campo extra. É recomendado \"01\" para "
                     "carteira registrada \"02\" para carteira simples."));
}
