#include "TrkBanco001.h"

#include "support/ConferirCampos.h"
#include "support/rkCnabTeste.h"

#include <gtest/gtest.h>

using namespace rkCnabTeste;

namespace {

// Two titles of bank 001 with distinctive values: accents, a payer name longer than
// every name field, a title without discount, due dates in 2026.
void Titulo(TrkTitulo &t, int n)
{
    PreencherTitulo(t, "001", n);
    t.SeuNumero = QByteArray::number(41 + n);
    t.Carteira = "17";
    t.DataVencimento = n == 1 ? QDate(2026, 3, 9) : QDate(2026, 12, 31);
    if (n == 1) {
        t.DataMoraJuros = QDate(2026, 3, 10);
        t.DataProtesto = t.DataVencimento.addDays(20);
        t.DataBaixa = t.DataVencimento.addDays(30);
    } else {
        t.ValorDesconto = Currency();
        t.DataProtesto = t.DataVencimento.addDays(120);
    }
}

void Lote(TrkCobranca &cobranca, TLayoutCNAB layout)
{
    cobranca.Layout = layout;
    cobranca.NumeroArquivo = 17;
    cobranca.DataArquivo = QDateTime(QDate(2026, 2, 27), QTime(14, 5, 9));
    for (int n = 1; n <= 2; ++n) {
        TrkTitulo t;
        Titulo(t, n);
        cobranca.Titulos.Adicionar(t);
    }
}

QByteArray CampoLivre(const TrkTitulo &t)
{
    QByteArray campo;
    TrkBanco001::GetCampoLivreCodigoBarra(t, campo);
    return campo;
}

struct Boleto
{
    QByteArray agenciaCodigo, nossoNumero, carteira, especie;
};

Boleto Formatar(TrkTitulo &t)
{
    Boleto b{"", "", "antes", "DM"};
    TrkBanco001::FormatarBoleto(t, b.agenciaCodigo, b.nossoNumero, b.carteira, b.especie);
    return b;
}

QByteArray Cabecalho400(const QByteArray &banco = "001", const QByteArray &inicio = "02RETORNO01COBRANCA")
{
    return Linha(400, {{1, inicio}, {47, "PAPELARIA ACAI LTDA"}, {77, banco}, {80, "BANCO DO BRASIL"},
                       {95, "270226"}, {101, "0000017"}, {395, "000001"}});
}

// A detail of a 400-column return of bank 001, every field at its position.
QByteArray Detalhe400(const QByteArray &nosso, const QByteArray &movimento, const QByteArray &data,
                      const QByteArray &valor, const QByteArray &motivo = "00")
{
    return Linha(400, {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {18, "0123"}, {22, "9"},
                       {38, "SEU-42"}, {63, nosso}, {81, motivo}, {107, "17"}, {109, movimento},
                       {111, data}, {117, "DOC-1"}, {153, valor}, {189, "0000000000250"},
                       {215, "0000000000007"}, {228, "0000000000100"}, {241, "0000000000500"},
                       {267, "0000000000041"}, {280, "0000000000033"}, {347, "JOSE ARAUJO"},
                       {395, "000002"}});
}

QByteArray Trailer400()
{
    return Linha(400, {{1, "9"}, {395, "000009"}});
}

} // namespace

TEST(Banco001, PublishedOperations)
{
    EXPECT_EQ(OperacoesPublicadas("TrkBanco001"),
              QByteArrayList({"CalcularDigitoNossoNumero", "FormatarBoleto", "GerarRemessa",
                              "GetCampoLivreCodigoBarra", "GetNomeBanco", "GetNossoNumero",
                              "HintHomologacao", "KxLerRetorno", "LerRetorno"}));
    TrkBanco banco;
    banco.setCodigo("1");
    EXPECT_EQ(banco.Nome(), "BANCO DO BRASIL");
}

TEST(Banco001, CheckDigitOfTheNossoNumero)
{
    const struct { const char *numero; const char *digito; } casos[] = {
        {"6", "X"}, {"1", "9"}, {"12345678901", "X"}, {"00000000001", "9"}, {"12345600042", "4"},
        {"", "0"},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        t.Cedente.ContaBancaria.Banco.setCodigo("001");
        t.NossoNumero = c.numero;
        EXPECT_EQ(t.DigitoNossoNumero(), QByteArray(c.digito)) << c.numero;
    }
    EXPECT_EQ(TrkBanco001::DigitoModulo11("00000000006"), "X");
}

TEST(Banco001, FreeFieldAndSlipByAgreementSize)
{
    const struct
    {
        const char *convenio, *carteira, *empresa, *campoLivre, *nossoNumero, *carteiraBoleto, *gravado;
    } casos[] = {
        // 6 digits, carteira 21: 17-digit number, carteira printed 18.
        {"123456", "21", "", "1234561234560000000000721", "12345600000000007", "18   ", "12345600000000007"},
        // 6 digits, other carteira: 11 digits, a hyphen and the check digit.
        {"123456", "18", "", "1234560000701230123456718", "12345600007-6", "18    ", "12345600007"},
        {"1234567", "18", "", "0000001234567000000000718", "12345670000000007", "18    ", "12345670000000007"},
        {"12345678901", "18", "", "0000001234567890100000718", "12345678901000007", "18    ", "12345678901000007"},
        // 11 characters that trim to 7 are an agreement of 7.
        {"    1234567", "18", "", "0000000000123456700000718", "12345670000000007", "18    ", "12345670000000007"},
        {"12345678", "18", "654321", "6543211234567800000000718", "12345678000000007", "18    ", "12345678000000007"},
        // 8 digits without the company code, and unknown sizes: refused on the slip.
        {"12345678", "18", " ", "1234567800000000718", "convenio inválido", "antes", "1001"},
        // 4 digits: agreement and a 7-digit sequence, agency, account and carteira.
        {"1234", "18", "", "1234000000701230123456718", "12340000007-0", "18    ", "12340000007"},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Titulo(t, 1);
        t.convenio = c.convenio;
        t.Carteira = c.carteira;
        t.SeuNumero = "7";
        t.NossoNumero = "1001";
        t.Cedente.CodigoEmpresa = c.empresa;
        t.Cedente.CodigoCedente = "1234567";
        EXPECT_EQ(CampoLivre(t), QByteArray(c.campoLivre)) << c.convenio;
        const Boleto b = Formatar(t);
        EXPECT_EQ(b.nossoNumero, cp1252(c.nossoNumero)) << c.convenio;
        EXPECT_EQ(b.carteira, QByteArray(c.carteiraBoleto)) << c.convenio;
        EXPECT_EQ(b.especie, "") << c.convenio;
        EXPECT_EQ(b.agenciaCodigo, "0123-4/1234567-8");
        EXPECT_EQ(t.NossoNumero, QByteArray(c.gravado)) << c.convenio;
    }
}

// A free field the bank does not define, or a sequence too long for its part, is
// refused with the bank and the field named: never filler digits, never a cut number
// that another title has.
TEST(Banco001, AgreementWithoutAFreeFieldAndTooLongNumbersAreRefused)
{
    const struct { const char *convenio, *seu, *trecho; } casos[] = {
        {"12345", "7", "o convênio \"12345\" tem 5 dígitos"},
        {"123", "7", "o convênio \"123\" tem 3 dígitos"},
        {"1234567", "12345678901", "o seu número \"12345678901\" tem 11 caracteres e o campo do banco comporta 10"},
        {"123456", "123456", "o seu número \"123456\" tem 6 caracteres e o campo do banco comporta 5"},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Titulo(t, 1);
        t.convenio = c.convenio;
        t.Carteira = "18";
        t.SeuNumero = c.seu;
        const QString msg = MensagemDe([&] { CampoLivre(t); });
        EXPECT_TRUE(msg.contains(QStringLiteral("Banco 001 - BANCO DO BRASIL"))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.trecho))) << msg.toStdString();
    }
}

TEST(Banco001, NossoNumeroFromTheBarCode)
{
    const struct { const char *convenio, *carteira, *nossoNumero; } casos[] = {
        {"123456", "21", "12345600000000042"},
        {"1234567", "18", "12345670000000042"},
        {"12345678901", "18", "12345678901000042"},
        {"123456", "18", "12345600042"},
        {"123456", "17", "12345600042"},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Titulo(t, 1);
        t.convenio = c.convenio;
        t.Carteira = c.carteira;
        t.SeuNumero = "42";
        const QByteArray barras = CodigoBarras("001", "9876", "0000123456", CampoLivre(t));
        ASSERT_EQ(barras.size(), 44);
        QByteArray nosso;
        TrkBanco001::GetNossoNumero(nosso, barras);
        EXPECT_EQ(nosso, QByteArray(c.nossoNumero)) << barras.constData();
        // The slip prints the same number (without its check digit).
        Formatar(t);
        EXPECT_EQ(t.NossoNumero, QByteArray(c.nossoNumero));
    }

    // The free field of the agreement 1234567 with seu número 42 and carteira 18.
    TrkTitulo t;
    Titulo(t, 1);
    t.convenio = "1234567";
    t.Carteira = "18";
    t.SeuNumero = "42";
    EXPECT_EQ(CampoLivre(t), "0000001234567000000004218");
}

TEST(Banco001, Remittance240LineByLine)
{
    TrkCobranca cobranca;
    Lote(cobranca, lcCNAB240);
    QByteArrayList linhas{"sobra"};
    ASSERT_TRUE(TrkBanco001::GerarRemessa(cobranca, linhas));
    ConferirTipos(linhas, 240, 8, 1, {"0", "1", "3", "3", "3", "3", "5", "9"});
    ConferirTipos(linhas, 240, 14, 1, {" ", "0", "P", "Q", "P", "Q", " ", " "});
    const QByteArray nome = "PAPELARIA ACAI LTDA           ";
    ConferirCampos(linhas, {
        // file header
        {0, 1, 8, "00100000"}, {0, 9, 9, B(9)}, {0, 18, 1, "2"}, {0, 19, 14, "12345678000195"},
        {0, 33, 20, "00000000000001234567"}, {0, 53, 5, "00123"}, {0, 58, 1, "4"},
        {0, 59, 12, "000000045678"}, {0, 71, 1, "9"}, {0, 72, 1, " "}, {0, 73, 30, nome},
        {0, 103, 30, "BANCO DO BRASIL               "}, {0, 133, 10, B(10)}, {0, 143, 1, "1"},
        {0, 144, 8, "27022026"}, {0, 152, 6, "140509"}, {0, 158, 6, "000017"}, {0, 164, 3, "030"},
        {0, 167, 5, "00000"}, {0, 172, 51, B(51)}, {0, 223, 3, "CSP"}, {0, 226, 3, "0  "},
        {0, 229, 12, B(12)},
        // batch header
        {1, 1, 17, "00100011R0100020 "}, {1, 18, 1, "2"}, {1, 19, 15, "012345678000195"},
        {1, 34, 20, "00000000000001234567"}, {1, 54, 5, "00123"}, {1, 59, 1, "4"},
        {1, 60, 12, "000000045678"}, {1, 72, 1, "9"}, {1, 73, 1, " "}, {1, 74, 30, nome},
        {1, 104, 80, B(80)}, {1, 184, 8, "00000017"}, {1, 192, 8, "27022026"},
        {1, 200, 8, "0       "}, {1, 208, 33, B(33)},
        // segment P of the first title
        {2, 1, 17, "0010001300001P 01"}, {2, 18, 5, "00123"}, {2, 23, 1, "4"},
        {2, 24, 12, "000000045678"}, {2, 36, 1, "9"}, {2, 37, 1, " "},
        // the number and its digit left-aligned, blanks after (BB's segment P)
        {2, 38, 20, "000000010014" + B(8)}, {2, 58, 3, "111"}, {2, 61, 2, "22"},
        {2, 63, 15, "000000000000042"}, {2, 78, 8, "09032026"}, {2, 86, 15, "000000000123456"},
        {2, 101, 5, "00000"}, {2, 106, 1, " "}, {2, 107, 2, "02"}, {2, 109, 1, "A"},
        {2, 110, 8, "02032024"}, {2, 118, 1, "1"}, {2, 119, 8, "10032026"},
        {2, 127, 15, "000000000000041"}, {2, 142, 1, "1"}, {2, 143, 8, "05042024"},
        {2, 151, 15, "000000000000500"}, {2, 166, 15, "000000000000007"},
        {2, 181, 15, "000000000000100"}, {2, 196, 25, "42" + B(23)}, {2, 221, 3, "120"},
        {2, 224, 4, "1030"}, {2, 228, 2, "09"}, {2, 230, 11, B(11)},
        // segment Q of the first title
        {3, 1, 17, "0010001300002Q 01"}, {3, 18, 1, "1"}, {3, 19, 15, "000011144477735"},
        {3, 34, 40, "JOSE ARAUJO" + B(29)}, {3, 74, 40, "RUA DAS FLORES 100 SALA 1" + B(15)},
        {3, 114, 15, "CENTRO" + B(9)}, {3, 129, 8, "01310100"}, {3, 137, 15, "JUNDIAI" + B(8)},
        {3, 152, 2, "SP"}, {3, 154, 1, "0"}, {3, 155, 15, "000000000000000"}, {3, 170, 71, B(71)},
        // the second title: no interest date, no discount, protest after 120 days, no write-off
        {4, 9, 5, "00003"}, {4, 38, 20, "000000010022" + B(8)}, {4, 78, 8, "31122026"},
        {4, 86, 15, "000000000246912"}, {4, 107, 3, "17N"}, {4, 118, 24, "100000000000000000000082"},
        {4, 142, 24, "0" + QByteArray(23, '0')}, {4, 221, 3, "120"}, {4, 224, 4, "2000"},
        {5, 9, 5, "00004"}, {5, 18, 16, "2098765432000110"},
        {5, 34, 40, "MERCEARIA AVILA & FILHOS COMERCIO DE ALI"},
        // trailers
        {6, 1, 17, "0010001" "5" + B(9)}, {6, 18, 6, "000006"}, {6, 24, 6, "000000"},
        {6, 30, 17, QByteArray(17, '0')}, {6, 47, 23, B(23)}, {6, 70, 6, "000000"},
        {6, 76, 17, QByteArray(17, '0')}, {6, 93, 148, B(148)},
        {7, 1, 8, "00199999"}, {7, 9, 9, B(9)}, {7, 18, 12, "000001000008"}, {7, 30, 211, B(211)},
    });
}

TEST(Banco001, Remittance240InterestProtestAndRefusals)
{
    // Interest code 0 whatever the date when there is no interest amount; an interest
    // date up to 01/01/2001 counts as none.
    TrkCobranca cobranca;
    Lote(cobranca, lcCNAB240);
    TrkTitulo &t = cobranca.Titulos.Item(0);
    t.ValorMoraJuros = Currency();
    t.DataProtesto = QDate();
    t.DataBaixa = t.DataVencimento;
    t.Cedente.TipoInscricao = tiOutro;
    t.Sacado.TipoInscricao = tiOutro;
    t.EmissaoBoleto = ebBancoNaoReemite;
    t.EspecieDocumento = edWarrant;
    TrkTitulo &u = cobranca.Titulos.Item(1);
    u.ValorMoraJuros = Currency::fromCents(150);
    u.DataMoraJuros = QDate(2010, 5, 10);
    u.ValorDesconto = Currency::fromCents(1);
    u.DataDesconto = QDate(2001, 1, 1);
    QByteArrayList linhas;
    TrkBanco001::GerarRemessa(cobranca, linhas);
    ConferirCampos(linhas, {
        {0, 18, 1, "3"}, {3, 18, 1, "9"}, {2, 61, 2, "52"}, {2, 107, 2, "99"},
        {2, 118, 24, "0" + QByteArray(23, '0')}, {2, 221, 7, "3002000"},
        {4, 118, 24, "110052010000000000000150"}, {4, 142, 24, "100000000000000000000001"},
    });

    // Every refusal, with what was written before it kept.
    const auto refusal = [](auto ajustar) {
        TrkCobranca c;
        Lote(c, lcCNAB240);
        ajustar(c);
        QByteArrayList l;
        const QString msg = MensagemDe([&] { TrkBanco001::GerarRemessa(c, l); });
        return std::make_pair(msg, l.size());
    };
    EXPECT_EQ(refusal([](TrkCobranca &c) { c.Titulos.Clear(); }),
              std::make_pair(QString("Não há títulos para gerar remessa"), qsizetype(0)));
    EXPECT_EQ(refusal([](TrkCobranca &c) { c.Titulos.Item(0).Cedente.ContaBancaria.Banco.setCodigo("104"); }),
              std::make_pair(QString("O título (Nosso Número: 1001) não pertence ao banco 001 (BANCO DO BRASIL)"),
                             qsizetype(0)));
    EXPECT_EQ(refusal([](TrkCobranca &c) { c.Titulos.Item(1).Cedente.ContaBancaria.Banco.setCodigo("756"); }),
              std::make_pair(QString("O título (Nosso Número: 1002) não pertence ao banco 001 (BANCO DO BRASIL)"),
                             qsizetype(4)));
    EXPECT_EQ(refusal([](TrkCobranca &c) { c.Titulos.Item(1).TipoOcorrencia = toRemessaDebitarEmConta; }),
              std::make_pair(QString("Ocorrência inválida em remessa - Nosso número: 1002 / Seu número: 43"),
                             qsizetype(4)));
    EXPECT_EQ(refusal([](TrkCobranca &c) { c.Titulos.Item(0).EmissaoBoleto = TEmissaoBoleto(9); }),
              std::make_pair(QString("Identificação inválida de emissão de boleto em remessa - "
                                     "Nosso número: 1001 / Seu número: 42"),
                             qsizetype(2)));
    EXPECT_EQ(refusal([](TrkCobranca &c) { c.Titulos.Item(0).ValorDocumento = Currency::fromCents(-1); }).first,
              "Valor inválido para o arquivo do banco: -0,01");

    // Another layout writes nothing and leaves the list alone.
    TrkCobranca invalido;
    Lote(invalido, lcInvalido);
    QByteArrayList nada{"x"};
    EXPECT_FALSE(TrkBanco001::GerarRemessa(invalido, nada));
    EXPECT_EQ(nada, QByteArrayList{"x"});
}

TEST(Banco001, Remittance400LineByLine)
{
    TrkCobranca cobranca;
    Lote(cobranca, lcCNAB400);
    QByteArrayList linhas;
    ASSERT_TRUE(TrkBanco001::GerarRemessa(cobranca, linhas));
    ConferirTipos(linhas, 400, 1, 1, {"0", "1", "1", "9"});
    ConferirTipos(linhas, 400, 395, 6, {"000001", "000002", "000003", "000004"});
    ConferirCampos(linhas, {
        {0, 1, 26, "01REMESSA01COBRANCA" + B(7)}, {0, 27, 5, "01234"},
        {0, 32, 15, "1234567" + B(8)}, {0, 47, 30, "PAPELARIA ACAI LTDA" + B(11)}, {0, 77, 3, "001"},
        {0, 80, 15, "BANCO DO BRASIL"}, {0, 95, 6, "010324"}, {0, 101, 7, "0000017"},
        {0, 108, 287, B(287)},
        // BB's record "1": account and digit 23-31, agreement 32-37, the company's
        // number 38-62, nosso número 63-73 and its digit 74
        {1, 1, 22, "1021234567800019501234"}, {1, 23, 9, "000456789"}, {1, 32, 6, "000000"},
        {1, 38, 25, "42" + B(23)}, {1, 63, 12, "000000010014"},
        {1, 75, 32, "0000" + B(7) + "019" + "0" + "00000" + "0" + "000000" + B(5)},
        {1, 107, 4, "1701"}, {1, 111, 10, "DOC-1" + B(5)}, {1, 121, 6, "090326"},
        {1, 127, 13, "0000000123456"}, {1, 140, 8, "00100000"}, {1, 148, 3, "01A"},
        {1, 151, 6, "020324"}, {1, 157, 4, "0000"}, {1, 161, 13, "0000000000041"},
        {1, 174, 6, "050424"}, {1, 180, 13, "0000000000500"}, {1, 193, 13, "0000000000007"},
        {1, 206, 13, "0000000000100"}, {1, 219, 16, "0100011144477735"},
        {1, 235, 37, "JOSE ARAUJO" + B(26)}, {1, 272, 3, B(3)},
        {1, 275, 37, "RUA DAS FLORES 100 SALA 1" + B(12)}, {1, 312, 15, B(15)},
        {1, 327, 8, "01310100"}, {1, 335, 17, "JUNDIAI" + B(8) + "SP"}, {1, 352, 43, B(43)},
        {2, 63, 12, "000000010022"}, {2, 121, 6, "311226"}, {2, 127, 13, "0000000246912"},
        {2, 148, 3, "05N"}, {2, 174, 19, "000000" + QByteArray(13, '0')},
        {2, 219, 2, "02"}, {2, 235, 37, "MERCEARIA AVILA & FILHOS COMERCIO DE "},
        {3, 1, 394, "9" + B(393)},
    });

    // Refusals: another bank's title, a movement this layout has no code for, no titles.
    cobranca.Titulos.Item(1).Cedente.ContaBancaria.Banco.setCodigo("341");
    EXPECT_EQ(MensagemDe([&] { TrkBanco001::GerarRemessa(cobranca, linhas); }),
              "Titulo não pertence ao banco 001 - BANCO DO BRASIL");
    EXPECT_EQ(linhas.size(), 2);
    cobranca.Titulos.Item(1).Cedente.ContaBancaria.Banco.setCodigo("001");
    cobranca.Titulos.Item(0).TipoOcorrencia = toRemessaConcederDesconto;
    EXPECT_EQ(MensagemDe([&] { TrkBanco001::GerarRemessa(cobranca, linhas); }),
              "Ocorrência inválida em remessa - Nosso número: 1001 / Seu número: 42");
    cobranca.Titulos.Clear();
    EXPECT_EQ(MensagemDe([&] { TrkBanco001::GerarRemessa(cobranca, linhas); }),
              "Não há títulos para gerar remessa");
}

TEST(Banco001, Return400Reading)
{
    TrkCobranca cobranca;
    cobranca.NomeArquivo = "RET001.TXT";
    const QByteArrayList linhas{
        Cabecalho400(),
        Detalhe400("12345600042", "21", "100326", "0000000123456"), // a settlement
        Linha(400, {{1, "7"}, {153, "lixo"}}), // not a title: skipped
        Detalhe400("12345600043", "03", "000000", "0000000246912", "21"),
        Detalhe400("12345600044", "99", "110326", "0000000000001"), // a rejection
        Detalhe400("12345600045", "01", "000000", "0000000000002"), // a confirmation
        Trailer400(),
    };
    ASSERT_TRUE(TrkBanco001::LerRetorno(cobranca, linhas));
    EXPECT_EQ(cobranca.Layout, lcCNAB400);
    EXPECT_EQ(cobranca.NumeroArquivo, 17);
    EXPECT_EQ(cobranca.DataArquivo, QDateTime(QDate(2026, 2, 27), QTime(0, 0)));
    ASSERT_EQ(cobranca.Titulos.Count(), 4);

    const TrkTitulo &t = cobranca.Titulos.Item(0);
    EXPECT_EQ(t.NossoNumero, "12345600042");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.SeuNumero, "SEU-42" + B(19));
    EXPECT_EQ(t.NumeroDocumento, "DOC-1" + B(5));
    EXPECT_EQ(t.ValorDocumento, Currency::fromCents(123456));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromCents(250));
    EXPECT_EQ(t.ValorIOF, Currency::fromCents(7));
    EXPECT_EQ(t.ValorAbatimento, Currency::fromCents(100));
    EXPECT_EQ(t.ValorDesconto, Currency::fromCents(500));
    EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(41));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromCents(33));
    EXPECT_EQ(t.DataCredito, QDate(2026, 3, 10));
    EXPECT_EQ(t.Carteira, "17");
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(t.Cedente.Nome, "PAPELARIA ACAI LTDA");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "001");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "0123");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "9");
    EXPECT_EQ(t.Sacado.Nome, "JOSE ARAUJO" + B(19));
    const TrkTitulo &recusado = cobranca.Titulos.Item(1);
    EXPECT_EQ(recusado.TipoOcorrencia, toRetornoAbatimentoConcedido);
    EXPECT_EQ(recusado.MotivoRejeicaoComando, "21");
    EXPECT_TRUE(recusado.DataCredito.isNull()); // a date of zeros is no date
    EXPECT_EQ(cobranca.Titulos.Item(2).TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(cobranca.Titulos.Item(3).TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(cobranca.Titulos.Item(3).ValorDocumento, Currency::fromCents(2));

    const struct { int codigo; TTipoOcorrencia tipo; } tabela[] = {
        {1, toRetornoRegistroConfirmado}, {2, toRetornoBaixado}, {24, toRetornoBaixado},
        {4, toRetornoAbatimentoCancelado}, {5, toRetornoVencimentoAlterado},
        {12, toRetornoDadosAlterados}, {30, toRetornoDadosAlterados}, {20, toRetornoTituloEmSer},
        {21, toRetornoLiquidado}, {22, toRetornoLiquidado}, {25, toRetornoProtestado},
        {26, toRetornoEncaminhadoACartorio}, {27, toRetornoProtestoSustado},
        {29, toRetornoProtestoOuSustacaoEstornado}, {32, toRetornoDebitoTarifas},
        {33, toRetornoBaixaOuLiquidacaoEstornada}, {13, toRetornoOutrasOcorrencias},
    };
    for (const auto &c : tabela)
        EXPECT_EQ(rkCob001::OcorrenciaRetornoCNAB400(c.codigo), c.tipo) << c.codigo;
}

TEST(Banco001, ReturnRefusalsAndBadInput)
{
    const auto ler = [](const QByteArrayList &linhas, TrkCobranca *saida = nullptr) {
        TrkCobranca cobranca;
        cobranca.NomeArquivo = "RET001.TXT";
        const QString msg = MensagemDe([&] { TrkBanco001::LerRetorno(cobranca, linhas); });
        if (saida) {
            saida->Layout = cobranca.Layout;
            for (int i = 0; i < cobranca.Titulos.Count(); ++i)
                saida->Titulos.Adicionar(cobranca.Titulos.Item(i));
        }
        return msg;
    };
    const QByteArray detalhe = Detalhe400("12345600042", "06", "100326", "0000000123456");
    EXPECT_EQ(ler({}), "O retorno está vazio. Não há dados para processar");
    EXPECT_EQ(ler({Cabecalho400().left(399)}), "Tamanho de registro inválido: 399");
    EXPECT_EQ(ler({""}), "Tamanho de registro inválido: 0");
    EXPECT_EQ(ler({Cabecalho400("001", "02RETORNO01COBRANCX"), Trailer400()}),
              "RET001.TXT não é um arquivo de retorno de cobrança com layout CNAB400");
    EXPECT_EQ(ler({Cabecalho400("104"), detalhe, Trailer400()}),
              "Este não é um retorno de cobrança do banco 001 - BANCO DO BRASIL");
    // A 240-column file: the layout is told and no title is read.
    TrkCobranca de240;
    EXPECT_EQ(ler({QByteArray(240, '0'), QByteArray(240, '3')}, &de240), "");
    EXPECT_EQ(de240.Layout, lcCNAB240);
    EXPECT_EQ(de240.Titulos.Count(), 0);

    // Letters or blanks where an amount belongs, a truncated detail, an impossible
    // date: the conversion error, never a title with a made-up amount.
    QByteArray letras = detalhe;
    letras.replace(152, 13, "00000001234X6");
    EXPECT_EQ(ler({Cabecalho400(), letras, Trailer400()}),
              "'00000001234X6' não é um valor de ponto flutuante válido");
    QByteArray brancos = detalhe;
    brancos.replace(240, 13, B(13));
    EXPECT_NE(ler({Cabecalho400(), brancos, Trailer400()}), "");
    EXPECT_NE(ler({Cabecalho400(), detalhe.left(200), Trailer400()}), "");
    QByteArray data = detalhe;
    data.replace(110, 6, "310226");
    EXPECT_EQ(ler({Cabecalho400(), data, Trailer400()}), "'31/02/26' não é uma data válida");
    // The titles read before the failing line stay in the batch.
    TrkCobranca parcial;
    ler({Cabecalho400(), detalhe, letras, Trailer400()}, &parcial);
    EXPECT_EQ(parcial.Titulos.Count(), 1);
    // A file cut after its header: nothing between header and trailer.
    TrkCobranca curto;
    EXPECT_EQ(ler({Cabecalho400(), detalhe}, &curto), "");
    EXPECT_EQ(curto.Titulos.Count(), 0);
}

TEST(Banco001, RoundTripRemittanceToReturn)
{
    TrkCobranca remessa;
    Lote(remessa, lcCNAB400);
    for (int i = 0; i < 2; ++i) {
        TrkTitulo &t = remessa.Titulos.Item(i);
        t.convenio = "123456";
        Formatar(t);
    }
    QByteArrayList linhas;
    TrkBanco001::GerarRemessa(remessa, linhas);

    // The bank answers each detail with a settlement of the same number and amount,
    // dated on the due date.
    QByteArrayList retorno{Cabecalho400()};
    for (int i = 1; i <= 2; ++i)
        retorno << Detalhe400(linhas[i].mid(62, 11), "06", linhas[i].mid(120, 6), linhas[i].mid(126, 13));
    retorno << Trailer400();
    TrkCobranca lido;
    TrkBanco001::LerRetorno(lido, retorno);
    ASSERT_EQ(lido.Titulos.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TrkTitulo &enviado = remessa.Titulos.Item(i);
        const TrkTitulo &recebido = lido.Titulos.Item(i);
        EXPECT_EQ(recebido.NossoNumero, enviado.NossoNumero);
        EXPECT_EQ(recebido.ValorDocumento, enviado.ValorDocumento);
        EXPECT_EQ(recebido.DataCredito, enviado.DataVencimento);
    }
    EXPECT_EQ(lido.Titulos.Item(1).NossoNumero, "12345600043");
}

TEST(Banco001, ReturnLineParser)
{
    const auto ler = [](const QByteArray &cabecalho, const QByteArray &detalhe) {
        QByteArray valores;
        TrkBanco001::KxLerRetorno(cabecalho, "", detalhe, valores);
        return valores;
    };
    const QByteArray cab240(240, '0');
    const QByteArray t = Linha(240, {{14, "T"}, {16, "06"}, {18, "001234"}, {24, "0000004567890"},
                                     {38, "123456789012"}, {82, "000000000012345"}, {114, "12345670000000042"}});
    QByteArray v = ler(cab240, t);
    EXPECT_EQ(ValorDe(v, "agencia"), "001234");
    EXPECT_EQ(ValorDe(v, "contacorrentecob"), "0000004567890");
    EXPECT_EQ(ValorDe(v, "nossonumero"), "12345678901"); // 12 characters keep their first 11
    EXPECT_EQ(ValorDe(v, "valoremitido"), "123,45");
    QByteArray t11 = t;
    t11.replace(223, 2, "11");
    EXPECT_EQ(ValorDe(ler(cab240, t11), "nossonumero"), "12345670000000042");
    const QByteArray u = Linha(240, {{14, "U"}, {78, "000000000012345"}, {138, "1503202616032026"}});
    v = ler(cab240, u);
    EXPECT_EQ(ValorDe(v, "dtliquidacao"), "15/03/2026");
    EXPECT_EQ(ValorDe(v, "dtcredito"), "16/03/2026");
    EXPECT_EQ(ValorDe(v, "valorpago"), "123,45");

    const QByteArray detalhe = Linha(400, {{1, "1"}, {38, "18"}, {46, "12345670000000042"},
                                           {63, "12345600042"}, {81, "02"}, {109, "05"},
                                           {176, "150370"}, {182, "0000250"}});
    v = ler(Cabecalho400(), detalhe);
    EXPECT_EQ(ValorDe(v, "nossonumero"), "12345600042");
    EXPECT_EQ(ValorDe(v, "dtcredito"), "15/03/2070"); // always in 20YY
    EXPECT_EQ(ValorDe(v, "taxa"), "2,50");
    EXPECT_EQ(ValorDe(v, "mensagem"), "<ausente>"); // movement 05
    // carteira 21: "21", the agreement of 32-37 again and the 17 digits at 46-62
    QByteArray carteira21 = detalhe;
    carteira21.replace(31, 14, "12345621123456");
    carteira21.replace(108, 2, "02");
    v = ler(Cabecalho400(), carteira21);
    EXPECT_EQ(ValorDe(v, "nossonumero"), "12345670000000042");
    EXPECT_EQ(ValorDe(v, "mensagem"), cp1252("Operação não suportada."));
    // the company's number echoed at 38-62 (a charge id beginning with 21): the
    // number stays at 63-73, whatever follows the "21"
    for (const QByteArray &eco : {QByteArray("21"), QByteArray("2150"), QByteArray("211234567890123456789"),
                                  QByteArray("2112345"), QByteArray("2112345612345670000000042")}) {
        SCOPED_TRACE(eco.constData());
        QByteArray linha = Linha(400, {{1, "1"}, {32, "123456"}, {38, eco.leftJustified(25, ' ')},
                                       {63, "12345600042"}, {74, "7"}, {109, "06"}});
        if (eco.size() == 25)
            linha.replace(31, 6, "654321"); // 40-45 is no agreement of this line
        EXPECT_EQ(ValorDe(ler(Cabecalho400(), linha), "nossonumero"), "12345600042");
    }
    const QByteArray declacob = Linha(400, {{1, "02RETORNO01COBRANCA"}, {77, "001DECLACOB"}});
    v = ler(declacob, detalhe);
    EXPECT_EQ(ValorDe(v, "nossonumero"), "14924402345600042");
    EXPECT_EQ(ValorDe(v, "codmovremessa"), "06");
    QByteArray naoDetalhe = detalhe;
    naoDetalhe[0] = '9';
    EXPECT_EQ(ValorDe(ler(Cabecalho400(), naoDetalhe), "nossonumero"), "2345600042" + B(7));

    // 120 columns: the default reading unchanged; other lengths: nothing.
    EXPECT_EQ(ValorDe(ler(QByteArray(120, '0'), Linha(120, {{16, "1234567"}})), "nossonumero"), "1234567");
    EXPECT_EQ(ler(QByteArray(399, '0'), detalhe), "");
    EXPECT_EQ(ValorDe(ler(Cabecalho400(), ""), "testado"), "0"); // an empty detail reads as nothing
}

TEST(Banco001, ConfigurationAdvice)
{
    const auto dica = [](const char *campoExtra, const char *carteira) {
        QByteArray texto = "antes";
        TrkBanco001::HintHomologacao(texto, "001", "12345", "6", "123", "0001", "9", campoExtra, carteira);
        return texto;
    };
    const QByteArray campoExtra = cp1252("Campo extra deve conter o convênio e o convênio tem 6, 7 ou 8 "
                                         "caracteres. Para 8 caracteres informe Código da Empresa");
    const QByteArray informar = cp1252("Informar a carteira. Normalmente \"18\" para convênios com 7 caracteres "
                                       "ou 11 caracteres ou \"21\" para convênios com 6 caracteres.");
    const QByteArray seis = cp1252("Convênio com 6 caracteres é recomendado usar carteira 18 ou 21 pois nosso "
                                   "número terá 21 caracteres(carteira 21) e 11 caracteres(carteira 18).");
    EXPECT_EQ(dica("1234567", "18"), "");
    EXPECT_EQ(dica("123456", "21"), "");
    EXPECT_EQ(dica("123456", "18 "), "");
    EXPECT_EQ(dica("12345", ""), campoExtra + " " + informar);
    EXPECT_EQ(dica("123456", "17"), seis);
    EXPECT_EQ(dica("123456", ""), informar + seis); // appended without a blank
    EXPECT_EQ(dica("1234567", "21"), cp1252("Para carteira 21 é recomendado o uso de convênio com 6 caracteres."));
}
