// Banks 021, 070, 041, 027 and 748: slips and bar codes, no bank files.
#include "support/rkCnabTeste.h"

#include "RetornoPadrao.h"

#include <gtest/gtest.h>

using namespace rkCnabTeste;

namespace {

const rkCobranca::Mensagens kMsg = {"classe %s ausente", "operação de %s ausente"};

QByteArray LerLinha(const char *banco, const QByteArray &cabecalho, const QByteArray &detalhe)
{
    QByteArray texto = "velho";
    rkCobranca::Executar<"KxLerRetorno">(banco, kMsg, cabecalho, QByteArray(), detalhe, texto);
    return texto;
}

QByteArray Padrao(const QByteArray &cabecalho, const QByteArray &detalhe)
{
    return RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, {}, detalhe).texto();
}

QByteArray Modulo11Besc(const QByteArray &texto, int pesoMaximo)
{
    return rkCobranca::ExecutarComo<QByteArray(const QByteArray &, int)>("027", "Modulo11Besc", kMsg, texto,
                                                                          pesoMaximo);
}

} // namespace

TEST(BancosDuploDigito, NamesRefusalsAndPublishedOperations)
{
    const QByteArrayList todas = {"CalcularDigitoNossoNumero", "FormatarBoleto", "GerarRemessa",
                                  "GetCampoLivreCodigoBarra", "GetNomeBanco", "GetNossoNumero",
                                  "HintHomologacao", "KxLerRetorno", "LerRetorno"};
    const struct
    {
        const char *codigo, *nome, *retorno;
        QByteArrayList operacoes;
    } casos[] = {
        {"021", "BANESTES", "retorno", todas},
        {"041", "BANRISUL", "retorno", todas},
        {"027", "Banco Besc", "retorno", todas + QByteArrayList{"Modulo11Besc"}},
        {"748", "SICREDI", "remessa",
         {"CalcularDigitoNossoNumero", "FormatarBoleto", "GerarRemessa", "GetCampoLivreCodigoBarra",
          "GetNomeBanco", "HintHomologacao", "KxLerRetorno", "LerRetorno"}},
    };
    for (const auto &c : casos) {
        TrkBanco banco;
        banco.setCodigo(c.codigo);
        EXPECT_EQ(banco.Nome(), QByteArray(c.nome));
        QByteArrayList esperadas = c.operacoes;
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(OperacoesPublicadas((QByteArray("TrkBanco") + c.codigo).constData()), esperadas) << c.codigo;
        ConferirSemArquivos(c.codigo, c.nome, c.retorno);
    }

    // 070 writes no remittance at all, and reads nothing from a return: it says so and
    // leaves the batch as it was.
    TrkBanco brb;
    brb.setCodigo("070");
    EXPECT_EQ(brb.Nome(), "BRB");
    EXPECT_EQ(OperacoesPublicadas("TrkBanco070"),
              QByteArrayList({"CalcularDigitoNossoNumero", "FormatarBoleto", "GetCampoLivreCodigoBarra",
                              "GetNomeBanco", "GetNossoNumero", "HintHomologacao", "KxLerRetorno", "LerRetorno"}));
    TrkCobranca cobranca;
    cobranca.Layout = lcCNAB240;
    cobranca.NumeroArquivo = 7;
    TrkTitulo t;
    cobranca.Titulos.Adicionar(t);
    EXPECT_FALSE(rkCobranca::Executar<"LerRetorno">("070", kMsg, cobranca,
                                                    QByteArrayList{QByteArray(400, '0'), QByteArray(400, '1')}));
    EXPECT_EQ(cobranca.Titulos.Count(), 1);
    EXPECT_EQ(cobranca.Layout, lcCNAB240);
    EXPECT_EQ(cobranca.NumeroArquivo, 7);
}

TEST(BancosDuploDigito, CheckDigitsFreeFieldsSlipsAndNossoNumeroFromTheBarCode)
{
    const struct
    {
        const char *banco, *carteira, *nossoNumero, *seuNumero, *convenio, *digito, *campoLivre, *nossoCodigo,
            *agencia, *nossoBoleto, *carteiraBoleto, *especie;
    } casos[] = {
        {"021", "101", "1001", "SEU1", "", "45", "0000100100000045678202113", "00001001", "0123/1.234.567",
         "00001001-45", "01", ""},
        // 070: the sequence number is SeuNumero; a carteira that is no number or 0 is "1".
        {"070", "2", "", "1001", "", "30", "0001232345678200100107030", "7820010010703", "000 - 123 - 234567-8",
         "200100107030", "2 ", ""},
        {"070", "", "", "1001", "", "44", "0001232345678100100107044", "7810010010704", "000 - 123 - 234567-8",
         "100100107044", "  ", ""},
        {"070", "0", "", "1001", "", "44", "0001232345678100100107044", "7810010010704", "000 - 123 - 234567-8",
         "100100107044", "0 ", ""},
        // 041: agency 0123 has neither 3 nor 5 characters; carteira and kind stay as they were.
        {"041", "101", "1001", "", "", "88", "2101200456780000100104175", "00001001", "Agência deve ter 5ou3 carac.",
         "00001001-88", "velha", "velha"},
        // The first remainder of modulo 11 is 1: the pair's first digit is Modulo10 plus one (6 to 7, 9 to 0).
        {"041", "101", "16", "", "", "78", nullptr, nullptr, nullptr, "00000016-78", "velha", "velha"},
        {"041", "101", "265", "", "", "06", nullptr, nullptr, nullptr, "00000265-06", "velha", "velha"},
        // 027: no digit of its own; the slip and the bar code carry theirs.
        {"027", "101", "1001", "", "12345", "", "1234500025000000100102761", "0000010010276", "12345-52",
         "0000000001001.434", "25", "velha"},
        // The remainder 1 raises the modulo-10 digit (3 to 4) before the last digit.
        {"027", "101", "6", "", "12345", "", "1234500025000000000602740", nullptr, nullptr, nullptr, "25", "velha"},
        {"748", "01", "1001", "1001", "", "8", "3124201001801230434567101", nullptr, "0123.04.34567", "24/201001-8",
         "01", "velha"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((QByteArray(c.banco) + " " + c.nossoNumero).constData());
        TrkTitulo t;
        PreencherTitulo(t, c.banco, 1);
        t.Carteira = c.carteira;
        t.NossoNumero = c.nossoNumero;
        t.SeuNumero = c.seuNumero;
        t.convenio = c.convenio;
        EXPECT_EQ(t.DigitoNossoNumero(), QByteArray(c.digito));

        if (c.campoLivre) {
            QByteArray campo;
            rkCobranca::Executar<"GetCampoLivreCodigoBarra">(c.banco, kMsg, t, campo);
            EXPECT_EQ(campo, QByteArray(c.campoLivre));
        }
        if (c.nossoCodigo) {
            QByteArray nosso;
            rkCobranca::Executar<"GetNossoNumero">(c.banco, kMsg, nosso,
                                                   CodigoBarras(c.banco, "9680", "0000123456", c.campoLivre));
            EXPECT_EQ(nosso, QByteArray(c.nossoCodigo));
        }
        QByteArray agencia = "velha", nosso = "velha", carteira = "velha", especie = "velha";
        rkCobranca::Executar<"FormatarBoleto">(c.banco, kMsg, t, agencia, nosso, carteira, especie);
        if (c.agencia)
            EXPECT_EQ(agencia, cp1252(c.agencia));
        if (c.nossoBoleto)
            EXPECT_EQ(nosso, QByteArray(c.nossoBoleto));
        EXPECT_EQ(carteira, QByteArray(c.carteiraBoleto));
        EXPECT_EQ(especie, QByteArray(c.especie));
        // 070 leaves the composed nosso número in the title.
        if (QByteArray(c.banco) == "070")
            EXPECT_EQ(t.NossoNumero, QByteArray(c.nossoBoleto));
    }
}

TEST(BancosDuploDigito, SlipTextsOf021And041)
{
    const struct { const char *codigo, *texto; } codigos021[] = {
        {"1234567", "0123/1.234.567"}, {"12", "0123/12"}, {"", "0123/0"},
        // Every digit of a long code, not an exponent.
        {"123456789012", "0123/123.456.789.012"},
    };
    for (const auto &c : codigos021) {
        TrkTitulo t;
        PreencherTitulo(t, "021", 1);
        t.Cedente.CodigoCedente = c.codigo;
        QByteArray agencia, nosso, carteira, especie;
        rkCobranca::Executar<"FormatarBoleto">("021", kMsg, t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, QByteArray(c.texto));
    }

    const struct { const char *agencia, *conta, *texto; } contas041[] = {
        {"12345", "123456789", "123.45 123456.7.89"},
        {"123", "123456789", "123.00 123456.7.89"},
        {"123  ", "123456789", "123.00 123456.7.89"},
        {"1234", "123456789", "Agência deve ter 5ou3 carac."},
        {"12345", "12345678", "N.Conta deve ter 9 carac."},
    };
    for (const auto &c : contas041) {
        TrkTitulo t;
        PreencherTitulo(t, "041", 1);
        t.Cedente.ContaBancaria.CodigoAgencia = c.agencia;
        t.Cedente.ContaBancaria.NumeroConta = c.conta;
        QByteArray agencia, nosso, carteira, especie;
        rkCobranca::Executar<"FormatarBoleto">("041", kMsg, t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, cp1252(c.texto)) << c.agencia;
    }
}

TEST(BancosDuploDigito, Modulo11BescMapsEachRemainder)
{
    const struct { const char *texto; int peso; const char *digito; } casos[] = {
        {"000000000000000000000000", 7, "0"}, // remainder 0
        {"000000000000000000000001", 7, "1"}, // remainder 2
        {"000000000000000000000007", 7, "0"}, // remainder 3
        {"000000000000000000000002", 7, "9"}, // remainder 4
        {"000000000000000000000005", 7, "3"}, // remainder 10
        // Remainder 1: the 24th character goes from 6 to 7, remainder 3.
        {"000000000000000000000006", 7, "0"},
        {"000000000000000000000006", 9, "0"},
        // Text past the 24th character is dropped when it is raised; a shorter text
        // raises its last character.
        {"0000000000000000000000069", 7, nullptr},
        {"6", 7, "0"},
        {"", 7, "0"},
    };
    for (const auto &c : casos) {
        const QByteArray digito = Modulo11Besc(c.texto, c.peso);
        if (c.digito)
            EXPECT_EQ(digito, QByteArray(c.digito)) << c.texto;
        else
            EXPECT_EQ(digito.size(), 1) << c.texto;
    }
}

TEST(BancosDuploDigito, ReturnLineParsersOf240Columns)
{
    const QByteArray cabecalho = Linha(240, {{59, "000000004567"}});
    const QByteArray t = Linha(240, {{14, "T"}, {16, "28"}, {18, " 01234"}, {24, " 000004567890"}, {38, "24"},
                                     {40, "201001"}, {46, "9         "}, {82, "000000000123456"}});
    const QByteArray u = Linha(240, {{14, "U"}, {38, "00001001"}, {138, "15032024"}, {146, "16032024"}});
    const QByteArray padraoT = Padrao(cabecalho, t);
    const QByteArray padraoU = Padrao(cabecalho, u);

    // The T segment of 021, 070 and 027 gives the number where each bank writes it
    // from 38: Banestes' 8 digits and two check digits, BRB's 12 characters, Besc's
    // 13 digits and three digits after a ".".
    for (const auto &[banco, numero] : {std::pair{"021", "24201001-9"}, std::pair{"070", "242010019"},
                                        std::pair{"027", "242010019    ."}}) {
        EXPECT_EQ(ValorDe(LerLinha(banco, cabecalho, t), "nossonumero"), numero) << banco;
        EXPECT_EQ(LerLinha(banco, cabecalho, u), padraoU) << banco;
    }
    // A field the bank left without a number gives none.
    const QByteArray semNumero = QByteArray(t).replace(37, 20, QByteArray(20, '0'));
    for (const char *banco : {"021", "070", "027"})
        EXPECT_EQ(ValorDe(LerLinha(banco, cabecalho, semNumero), "nossonumero"), "<ausente>") << banco;
    QByteArray texto = LerLinha("021", cabecalho, t);
    EXPECT_EQ(ValorDe(texto, "agencia"), "01234");
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "242010019");
    EXPECT_EQ(ValorDe(LerLinha("070", cabecalho, t), "agencia"), ValorDe(padraoT, "agencia"));

    // 041: the nosso número of every segment at 38-45.
    texto = LerLinha("041", cabecalho, t);
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "24201001");
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "000004567890");
    texto = LerLinha("041", cabecalho, u);
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "00001001");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");

    // 748: the nosso número as yy/2nnnnn; movement 28 is a payment of the title's amount.
    texto = LerLinha("748", cabecalho, t);
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "24/201001");
    EXPECT_EQ(ValorDe(texto, "agencia"), "01234");
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "000004567890");
    EXPECT_EQ(ValorDe(texto, "valorpago"), "1.234,56");
    EXPECT_EQ(ValorDe(LerLinha("748", cabecalho, Linha(240, {{14, "T"}, {16, "06"}})), "valorpago"), "<ausente>");
    texto = LerLinha("748", cabecalho, u);
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");
    // An impossible date keeps the default dates.
    const QByteArray uImpossivel = Linha(240, {{14, "U"}, {138, "31022024"}, {146, "16032024"}});
    EXPECT_EQ(LerLinha("748", cabecalho, uImpossivel), Padrao(cabecalho, uImpossivel));

    // 120 columns: the default values at every bank; another length: nothing.
    const QByteArray linha120 = Linha(120, {{16, "1234567"}, {24, "02"}});
    for (const char *banco : {"021", "070", "041", "027", "748"}) {
        EXPECT_EQ(LerLinha(banco, QByteArray(120, ' '), linha120), Padrao(QByteArray(120, ' '), linha120)) << banco;
        EXPECT_EQ(LerLinha(banco, QByteArray(239, ' '), t), "") << banco;
    }
}

TEST(BancosDuploDigito, ReturnLineParsersOf400Columns)
{
    const QByteArray cabecalho = Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, " 4567"}, {32, "000045678"}});
    const QByteArray detalhe =
        Linha(400, {{1, "1"}, {18, " 01234567890"}, {38, "0000000001001123"}, {63, "00001001"}, {71, "000000001001"},
                    {109, "06"}, {111, "15032024"}, {119, "16032024"}, {127, "20100199"}, {169, "45678"},
                    {193, "0000000000150"}, {258, "0000000123456"}, {329, "20240316"}});

    EXPECT_EQ(ValorDe(LerLinha("021", cabecalho, detalhe), "nossonumero"), "00001001");

    QByteArray texto = LerLinha("070", cabecalho, detalhe);
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "000000001001");
    EXPECT_EQ(ValorDe(texto, "valorpago"), "1.234,56");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");
    EXPECT_EQ(ValorDe(texto, "taxa"), "1,50");
    QByteArray semTaxa = detalhe;
    semTaxa.replace(192, 13, "0000000000000");
    EXPECT_EQ(ValorDe(LerLinha("070", cabecalho, semTaxa), "taxa"), "<ausente>");

    // Banrisul's number at 63-72: 8 digits and its two check digits.
    QByteArray banrisul = detalhe;
    banrisul.replace(62, 10, "2010019945");
    texto = LerLinha("041", cabecalho, banrisul);
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "2010019945");
    EXPECT_EQ(ValorDe(texto, "agencia"), "01234567890");
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "45678");

    texto = LerLinha("027", cabecalho, detalhe);
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "0000000001001123");
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "0000000001001.123");

    texto = LerLinha("748", cabecalho, Linha(400, {{1, "1"}, {48, "24201001"}, {111, "150324"}, {329, "20240316"}}));
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "4567");
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "24/201001");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");
    // Dates not filled in are none; one that is no date leaves the line out.
    texto = LerLinha("748", cabecalho, Linha(400, {{1, "1"}, {48, "24201001"}, {111, "000000"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "24/201001");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "<ausente>");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "<ausente>");
    for (const auto &[posicao, campo] : {std::pair{111, "310224"}, std::pair{111, "1503X4"},
                                         std::pair{329, "20241316"}, std::pair{329, "2024031 "}})
        EXPECT_EQ(LerLinha("748", cabecalho, Linha(400, {{1, "1"}, {posicao, campo}})), "") << campo;
}

TEST(BancosDuploDigito, ConfigurationAdvice)
{
    const struct
    {
        const char *banco, *conta, *digitoConta, *cedente, *agencia, *digitoAgencia, *extra, *carteira, *conselho;
    } casos[] = {
        {"021", "12345678901", "9", "", "0123", "4", "0", "101", ""},
        {"021", "12345", "9", "", "0123", "4", "", "",
         "Campo extra deve conter o numero 0. Informar a carteira. Normalmente com 3 caracteres. É recomendado "
         "numero da conta com 11 caracteres mais o dígito."},
        {"021", "12345678901", "9", "", "0123", "4", " ", "101", ""},
        {"070", "123456", "9", "", "123", "4", "1", "2", ""},
        {"070", " ", "9", " ", " ", "4", "3", " ",
         "Informar número da agência. É recomendado 3 caracteres e um digito. Informar número da conta. É "
         "recomendado 6 caracteres e um digito Informar carteira com 1 dígito (1-sem registro ou 2-com "
         "registro).O campo extra deve conter o numero 1-sem registro ou 2-com registro."},
        // BRB's carteira is one digit: two characters would make a bar-code key its rules refuse.
        {"070", "123456", "9", "", "123", "4", "2", "02",
         "Informar carteira com 1 dígito (1-sem registro ou 2-com registro)."},
        {"070", "", "9", "123456", "123", "4", " 2 ", "2", ""},
        {"041", "123456789", "0", "123456789", "123", "45", "", "CCB26", ""},
        {"041", "12345678", "0", "12345678", "1234", "", "", "ccb",
         "Informar número da agência. Agência deve ter 5 caracteres e o digito 0 (AAADD-0) ou 3 caracteres e "
         "digitos (AAA-DD). Informar conta bancária. É recomendado 9 caracteres e o digito. Informar convênio. "
         "É recomendado 9 caracteres.Informar carteira. É recomendado o código \"ccb26\"."},
        {"027", "12345", "6", "", "", "", "12345", "25", ""},
        {"027", "1234", "5", "", "", "", "1234", "21",
         "O convênio deve ter 6 caracteres. Carteira normalmente é preenchida com o numero \"25\"."},
        {"027", "12345", "6", "", "", "", "", "1",
         "Carteira normalmente é preenchida com o numero \"25\". Campo extra deve conter o convênio com 5 "
         "posições sem o digito."},
        {"748", "12345", "6", "", "0123", "04", "0", "02", ""},
        {"748", "12", "", "", " ", "4", "1", "01",
         "Informar número da agência. É recomendado 4 caracteres e o POSTO com dois caracteres (AAAA-PP). "
         "Informar número da conta: recomendado 5 caracteres e um digito. O campo extra deve conter o numero 0."},
        {"748", "1", "6", "", "0123", "4", "0", "01",
         "Na agência POSTO deve ter dois caracteres (AAAA-PP). Informar número da conta: recomendado 5 "
         "caracteres e um digito. É recomendado 2 caracteres para conta bancária quando carteira é  igual a 01."},
    };
    for (const auto &c : casos) {
        QByteArray conselho = "velho";
        rkCobranca::Executar<"HintHomologacao">(c.banco, kMsg, conselho, c.banco, c.conta, c.digitoConta, c.cedente,
                                                c.agencia, c.digitoAgencia, c.extra, c.carteira);
        EXPECT_EQ(conselho, cp1252(c.conselho)) << c.banco << "|" << c.conta << "|" << c.agencia;
    }
}
