// Banks 035, 047 and 453: slips and bar codes with their own check digits, the
// ASBACE pair of bank 151, refused files and their return-line parsers.
#include "support/rkCnabTeste.h"

#include "RetornoPadrao.h"

#include <gtest/gtest.h>

using namespace rkCnabTeste;

namespace {

const rkCobranca::Mensagens kMsg = {"classe %s ausente", "operação de %s ausente"};

using Digito1Op = QByteArray(const QByteArray &);
using Digito2Op = QByteArray(QByteArray &);

// The worked example of the three banks: agency 1, account 123-4, convenio 5 (Banco
// Rural's of 3 digits: 500).
void Exemplo(TrkTitulo &t, const QByteArray &banco, const QByteArray &nossoNumero)
{
    t.Cedente.ContaBancaria.Banco.setCodigo(banco);
    t.Cedente.ContaBancaria.CodigoAgencia = "1";
    t.Cedente.ContaBancaria.NumeroConta = "123";
    t.Cedente.ContaBancaria.DigitoConta = "4";
    t.Cedente.CodigoCedente = "1234567";
    t.Cedente.DigitoCodigoCedente = "8";
    t.convenio = banco == "453" ? "500" : "5";
    t.Carteira = "21";
    t.NossoNumero = nossoNumero;
}

QByteArray LerLinha(const QByteArray &banco, const QByteArray &cabecalho, const QByteArray &detalhe)
{
    QByteArray texto = "velho";
    rkCobranca::Executar<"KxLerRetorno">(banco, kMsg, cabecalho, QByteArray(), detalhe, texto);
    return texto;
}

QByteArray Padrao(const QByteArray &cabecalho, const QByteArray &detalhe)
{
    return RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, {}, detalhe).texto();
}

} // namespace

TEST(BancosAsbace, NamesRefusalsAndPublishedOperations)
{
    const struct
    {
        const char *codigo, *nome;
        bool nossoNumero;
    } casos[] = {{"035", "Banco BEC", true}, {"047", "Banco Banese", true}, {"453", "Banco Rural", false}};
    for (const auto &c : casos) {
        TrkBanco banco;
        banco.setCodigo(c.codigo);
        EXPECT_EQ(banco.Nome(), QByteArray(c.nome));

        QByteArrayList operacoes{"CalcularDigitoNossoNumero", "Digito1ASBACE", "Digito2ASBACE", "FormatarBoleto",
                                 "GerarRemessa", "GetCampoLivreCodigoBarra", "GetNomeBanco", "HintHomologacao",
                                 "KxLerRetorno", "LerRetorno"};
        if (c.nossoNumero)
            operacoes.insert(7, "GetNossoNumero");
        EXPECT_EQ(OperacoesPublicadas((QByteArray("TrkBanco") + c.codigo).constData()), operacoes) << c.codigo;

        TrkCobranca cobranca;
        cobranca.Layout = lcCNAB240;
        TrkTitulo t;
        cobranca.Titulos.Adicionar(t);
        QByteArrayList linhas{"velha"};
        EXPECT_EQ(MensagemDe([&] { rkCobranca::Executar<"GerarRemessa">(c.codigo, kMsg, cobranca, linhas); }),
                  QStringLiteral("Geração de arquivo remessa não está disponível para o banco %1 - %2")
                      .arg(QLatin1String(c.codigo), QLatin1String(c.nome)));
        EXPECT_EQ(MensagemDe([&] { rkCobranca::Executar<"LerRetorno">(c.codigo, kMsg, cobranca, linhas); }),
                  QStringLiteral("Processamento de arquivo retorno não está disponível para o banco %1 - %2")
                      .arg(QLatin1String(c.codigo), QLatin1String(c.nome)));
        EXPECT_EQ(linhas, QByteArrayList{"velha"});
        EXPECT_EQ(cobranca.Titulos.Count(), 1);
        EXPECT_EQ(cobranca.Layout, lcCNAB240);
    }
    // Bank 453 has no nosso número from the bar code: the registry's missing operation.
    QByteArray nosso;
    EXPECT_EQ(MensagemDe([&] { rkCobranca::Executar<"GetNossoNumero">("453", kMsg, nosso, QByteArray(44, '0')); }),
              "operação de 453 ausente");
}

TEST(BancosAsbace, CheckDigitsFreeFieldsAndBarCodes)
{
    const struct
    {
        const char *banco, *nossoNumero, *digito, *campoLivre, *doCodigo;
    } casos[] = {
        // 0001000012340000000001: sum 74. The free field's first ASBACE digit 3 is raised
        // to 4 by the second digit's remainder 1.
        {"035", "1", "6", "0010001230000000000103548", ""},
        // 00100000001: remainder 4.
        {"047", "1", "7", "0100000123400000001704751", "400000001"},
        {"047", "5", "0", nullptr, nullptr},  // remainder 1 gives 0, not 10
        {"047", "13", "0", nullptr, nullptr}, // remainder 0
        // Modulo 11 of 14 digits; no ASBACE pair, three zeros at the end.
        {"453", "1", "5", "9001500000000000000015000", nullptr},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Exemplo(t, c.banco, c.nossoNumero);
        EXPECT_EQ(t.DigitoNossoNumero(), QByteArray(c.digito)) << c.banco << " " << c.nossoNumero;
        if (!c.campoLivre)
            continue;
        QByteArray campo;
        rkCobranca::Executar<"GetCampoLivreCodigoBarra">(c.banco, kMsg, t, campo);
        EXPECT_EQ(campo, QByteArray(c.campoLivre)) << c.banco;
        if (!c.doCodigo)
            continue;
        QByteArray nosso = "velho";
        rkCobranca::Executar<"GetNossoNumero">(c.banco, kMsg, nosso, CodigoBarras(c.banco, "9680", "0000123456", campo));
        EXPECT_EQ(nosso, QByteArray(c.doCodigo)) << c.banco;
    }

    // Bank 047's account digit takes one position, stored or not: the field stays 25 long.
    for (const char *digito : {"", "04"}) {
        TrkTitulo t;
        Exemplo(t, "047", "1");
        t.Cedente.ContaBancaria.DigitoConta = digito;
        QByteArray campo;
        rkCobranca::Executar<"GetCampoLivreCodigoBarra">("047", kMsg, t, campo);
        EXPECT_EQ(campo, QByteArray(*digito ? "0100000123400000001704751" : "0100000123000000001704736")) << digito;
    }
    // Letters count as 0 in the digits.
    TrkTitulo t;
    Exemplo(t, "453", "A1");
    EXPECT_EQ(t.DigitoNossoNumero(), "5");
}

TEST(BancosAsbace, AsbaceDigitsWithoutTrimming)
{
    for (const char *banco : {"035", "047", "453"}) {
        auto d1 = [banco](const QByteArray &numero) {
            return rkCobranca::ExecutarComo<Digito1Op>(banco, "Digito1ASBACE", kMsg, numero);
        };
        EXPECT_EQ(d1("00100012300000000001035"), "3") << banco;
        EXPECT_EQ(d1(QByteArray(23, '0')), "0") << banco;

        // A first digit of 9 at remainder 1 becomes 0, never 10; the text stays 24 long.
        QByteArray texto = "990000151000150001231519";
        EXPECT_EQ(rkCobranca::ExecutarComo<Digito2Op>(banco, "Digito2ASBACE", kMsg, texto), "6") << banco;
        EXPECT_EQ(texto, "990000151000150001231510") << banco;

        // The blank ahead is a position of its own, unlike bank 151's trimmed text.
        texto = " 990000151000150001231519";
        EXPECT_EQ(rkCobranca::ExecutarComo<Digito2Op>(banco, "Digito2ASBACE", kMsg, texto), "0") << banco;
        EXPECT_EQ(texto, " 990000151000150001231519") << banco;
    }
}

TEST(BancosAsbace, SlipFields)
{
    const struct
    {
        const char *banco, *agencia, *nossoNumero, *carteira;
    } casos[] = {
        {"035", "0001/0000123-4", "0000000001-6", "antes"},
        {"047", "01/00000123-4", "00000001-7", "antes"},
        {"453", "001001234567-8", "00000000000001-5", "21   "},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Exemplo(t, c.banco, "1");
        QByteArray agencia, nossoNumero, carteira = "antes", especie = "DM";
        rkCobranca::Executar<"FormatarBoleto">(c.banco, kMsg, t, agencia, nossoNumero, carteira, especie);
        EXPECT_EQ(agencia, QByteArray(c.agencia)) << c.banco;
        EXPECT_EQ(nossoNumero, QByteArray(c.nossoNumero)) << c.banco;
        EXPECT_EQ(carteira, QByteArray(c.carteira)) << c.banco;
        EXPECT_EQ(especie, "DM") << c.banco;
        EXPECT_EQ(t.NossoNumero, "1") << c.banco;
    }
}

TEST(BancosAsbace, ReturnLineParsers)
{
    const QByteArray cabecalho120(120, ' ');
    const QByteArray cabecalho240 = Linha(240, {{59, "000000045678"}});
    const QByteArray cabecalho400 = Linha(400, {{32, "123456789"}});
    const QByteArray detalhe120 = Linha(120, {{16, "1234567"}, {24, "02"}});
    const QByteArray t240 = Linha(240, {{14, "T"}, {16, "06"}, {38, "NN123"}, {82, "000000000123456"}});
    const QByteArray u240 = Linha(240, {{14, "U"}, {78, "000000000123497"}, {138, "10032026"}});
    const QByteArray detalhe400 = Linha(400, {{1, "1"}, {18, " 0001 000000123-4   "}, {63, "000000000001"},
                                              {74, "00000001"}, {109, "16"}, {153, "0000000123456"}});

    for (const char *banco : {"035", "453"})
        for (const auto &[cabecalho, detalhe] :
             {std::pair{cabecalho120, detalhe120}, std::pair{cabecalho240, t240}, std::pair{cabecalho240, u240},
              std::pair{cabecalho400, detalhe400}})
            EXPECT_EQ(LerLinha(banco, cabecalho, detalhe), Padrao(cabecalho, detalhe))
                << banco << " " << cabecalho.size();
    for (const char *banco : {"035", "047", "453"})
        EXPECT_EQ(LerLinha(banco, QByteArray(399, ' '), detalhe400), "") << banco;

    // Bank 047: a T segment gives its 8 digits and check digit from 38, the rest as
    // the default reading.
    EXPECT_EQ(LerLinha("047", cabecalho120, detalhe120), Padrao(cabecalho120, detalhe120));
    EXPECT_EQ(LerLinha("047", cabecalho240, u240), Padrao(cabecalho240, u240));
    const QByteArray banese = QByteArray(t240).replace(37, 9, "000000327");
    TrkValores comNosso = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho240, {}, banese);
    comNosso.definir("nossonumero", "00000032-7");
    EXPECT_EQ(LerLinha("047", cabecalho240, banese), comNosso.texto());

    // 400 columns: its own account and nosso número, tested, and the compensated settlement.
    QByteArray texto = LerLinha("047", cabecalho400, detalhe400);
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "0001 000000123-4");
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "00000001");
    EXPECT_EQ(ValorDe(texto, "testado"), "1");
    EXPECT_EQ(ValorDe(texto, "mensagem"), cp1252("Liquidação compensada"));
    EXPECT_EQ(ValorDe(texto, "valoremitido"), "1.234,56");
    for (const auto &[codigo, mensagem] : {std::pair<const char *, QByteArray>{"06", "<ausente>"},
                                           {"02", cp1252("Operação não suportada.")},
                                           {"1X", cp1252("Operação não suportada.")}}) {
        const QByteArray linha = QByteArray(detalhe400).replace(108, 2, codigo);
        EXPECT_EQ(ValorDe(LerLinha("047", cabecalho400, linha), "mensagem"), mensagem) << codigo;
    }
    // A truncated line gives short values, no error.
    texto = LerLinha("047", cabecalho400, "1");
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "<ausente>");
    EXPECT_EQ(ValorDe(texto, "valorpago"), "0,00");
}

TEST(BancosAsbace, ConfigurationAdvice)
{
    const struct
    {
        const char *banco, *conta, *cedente, *agencia, *extra, *conselho;
    } casos[] = {
        {"035", "123456", "", "0001", "0", ""},
        // The account test is on the texts as typed: a blank account counts as given.
        {"035", " ", "", "0001", "0", ""},
        {"035", "", "", " ", " ",
         "Informar número da agência. É recomendado 4 caracteres. Informar Número da conta. É recomendado 6 "
         "caracteres e um digitoO campo extra deve conter o numero 0."},
        {"047", "0312345", "", "01", "0", ""},
        {"047", " 0312345", "", "01", "0", ""},
        {"047", "1234567", "", "01", "0", "É recomendado inserir o numero \"03\" no inicio do convênio."},
        {"047", " ", "", "01", "0", "É recomendado inserir o numero \"03\" no inicio do convênio."},
        {"047", "", "", "", "",
         "Informar número da agência. É recomendado 2 caracteres e um digito. Informar número da conta. É "
         "recomendado inserir o numero \"03\" no inicio, 7 caracteres e um digito. É recomendado inserir o "
         "numero \"03\" no inicio do convênio.Campo extra: inserir o número 0."},
        {"453", "1234567", "", "001", "123", ""},
        {"453", " ", " ", "001", "", "Informar número da conta. É recomendado 7 caracteres e um digito. Informar "
                                     "o convênio: os 3 dígitos que o banco deu à empresa."},
        // the old advice's "0": the bar code would carry zeros where the agreement goes
        {"453", "1234567", "", "001", "0", "Informar o convênio: os 3 dígitos que o banco deu à empresa."},
        {"453", "", "", "", "123",
         "Informar número da agência. É recomendado 3 caracteres e um digito. Informar número da conta. É "
         "recomendado 7 caracteres e um digito."},
    };
    for (const auto &c : casos) {
        QByteArray conselho = "velho";
        rkCobranca::Executar<"HintHomologacao">(c.banco, kMsg, conselho, c.banco, c.conta, "9", c.cedente,
                                                c.agencia, "4", c.extra, "");
        EXPECT_EQ(conselho, cp1252(c.conselho)) << c.banco << " [" << c.conta << "]";
    }
}
