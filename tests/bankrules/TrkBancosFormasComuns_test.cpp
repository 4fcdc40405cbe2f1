// Banks 004, 038, 237, 244, 291, 347 and 353: slips and bar codes without files.
#include "support/rkCnabTeste.h"

#include "RetornoPadrao.h"

#include <gtest/gtest.h>

using namespace rkCnabTeste;

namespace {

const rkCobranca::Mensagens kMsg = {"classe %s ausente", "operação de %s ausente"};

const char *const kBancos[] = {"004", "038", "237", "244", "291", "347", "353"};

void Preencher(TrkTitulo &t, const QByteArray &banco)
{
    PreencherTitulo(t, banco, 1);
    t.Carteira = "21";
}

QByteArray LerLinha(const QByteArray &banco, const QByteArray &cabecalho, const QByteArray &detalhe)
{
    QByteArray texto = "velho";
    rkCobranca::Executar<"KxLerRetorno">(banco, kMsg, cabecalho, QByteArray(), detalhe, texto);
    return texto;
}

} // namespace

TEST(BancosSemArquivo, NamesRefusalsAndPublishedOperations)
{
    const struct
    {
        const char *codigo, *nome, *retorno;
        bool nossoNumero;
    } casos[] = {
        {"004", "Banco do Nordeste", "remessa", true}, {"038", "BANESTADO", "retorno", true},
        {"237", "BRADESCO", "retorno", true},          {"244", "Banco Cidade", "retorno", false},
        {"291", "BCN", "retorno", false},              {"347", "SUDAMERIS", "remessa", false},
        {"353", "Banco Santander", "retorno", false},
    };
    for (const auto &c : casos) {
        TrkBanco banco;
        banco.setCodigo(c.codigo);
        EXPECT_EQ(banco.Nome(), QByteArray(c.nome));
        ConferirSemArquivos(c.codigo, c.nome, c.retorno);

        const rkCobranca::ClasseBanco *classe = rkCobranca::ProcurarClasse(QByteArray("TrkBanco") + c.codigo);
        ASSERT_TRUE(classe);
        EXPECT_EQ(classe->operacao<void(QByteArray &, const QByteArray &)>("GetNossoNumero") != nullptr,
                  c.nossoNumero)
            << c.codigo;
        for (const char *operacao : {"GetNomeBanco", "CalcularDigitoNossoNumero", "GetCampoLivreCodigoBarra",
                                     "FormatarBoleto", "GerarRemessa", "LerRetorno", "HintHomologacao",
                                     "KxLerRetorno"})
            EXPECT_TRUE(std::any_of(classe->operacoes.begin(), classe->operacoes.end(),
                                    [&](const auto &op) { return op.nome == operacao; }))
                << c.codigo << " " << operacao;
    }
}

TEST(BancosSemArquivo, CheckDigits)
{
    const struct
    {
        const char *banco, *carteira, *nossoNumero, *convenio, *digito;
    } casos[] = {
        {"004", "21", "12", "", "9"}, // 9000012
        {"004", "21", "1001", "", "9"},
        {"038", "21", "1001", "", "4"},
        // The bank's published example, then remainders 10, 1 and 0.
        {"237", "19", "00000000002", "", "8"},
        {"237", "9", "1", "", "1"},
        {"237", "9", "2", "", "P"},
        {"237", "9", "7", "", "0"},
        {"237", "21", "1001", "", "4"},
        {"244", "21", "1001", "", "4"},
        {"291", "21", "1001", "", "4"},
        {"347", "21", "1001", "", "3"}, // nosso número, agency 0123 and cedente 1234567
        {"353", "21", "1001", "", "4"},
        {"353", "21", "1", "1234567", "9"},
        {"353", "21", "1", "", "9"},
        {"353", "21", "1001", " ", "4"}, // a blank convenio still asks for twelve digits
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Preencher(t, c.banco);
        t.Carteira = c.carteira;
        t.NossoNumero = c.nossoNumero;
        t.convenio = c.convenio;
        EXPECT_EQ(t.DigitoNossoNumero(), QByteArray(c.digito)) << c.banco << " " << c.nossoNumero;
    }
}

TEST(BancosSemArquivo, FreeFieldsAndNossoNumeroFromTheBarCode)
{
    const struct
    {
        const char *banco, *carteira, *convenio, *campoLivre, *nossoNumero;
    } casos[] = {
        {"004", "21", "", "0123123456789001001921000", "9001001"},
        {"038", "21", "", "1123045678900000001001400", ""},
        {"237", "21", "", "0123210000000100100456780", "021/00000001001"},
        {"244", "21", "", "1232345678210000010014000", nullptr},
        {"244", "8", "", "1232345678080000010014000", nullptr},
        {"244", "80", "", "1232345678800000000098765", nullptr}, // the cedente's own number
        {"291", "21", "", "1231234567000000000100117", nullptr},
        {"347", "21", "", "0123123456730000000001001", nullptr},
        {"353", "21", "", "0123000456780001001400000", nullptr},
        {"353", "21", "1234567", "9123456700000000100140102", nullptr},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Preencher(t, c.banco);
        t.Carteira = c.carteira;
        t.convenio = c.convenio;
        t.SeuNumero = "98765";
        QByteArray campo;
        rkCobranca::Executar<"GetCampoLivreCodigoBarra">(c.banco, kMsg, t, campo);
        EXPECT_EQ(campo, QByteArray(c.campoLivre)) << c.banco << " " << c.carteira;
        if (!c.nossoNumero)
            continue;
        QByteArray nosso = "velho";
        rkCobranca::Executar<"GetNossoNumero">(c.banco, kMsg, nosso,
                                               CodigoBarras(c.banco, "9680", "0000123456", campo));
        EXPECT_EQ(nosso, QByteArray(c.nossoNumero)) << c.banco;
    }

    // Bank 353 with convenio 1234567 and nosso número 1.
    TrkTitulo t;
    Preencher(t, "353");
    t.convenio = "1234567";
    t.NossoNumero = "1";
    QByteArray campo;
    rkCobranca::Executar<"GetCampoLivreCodigoBarra">("353", kMsg, t, campo);
    EXPECT_EQ(campo, "9123456700000000000190102");
}

TEST(BancosSemArquivo, SlipFields)
{
    const struct
    {
        const char *banco;
        TEspecieDocumento especieTitulo;
        const char *agencia, *nossoNumero, *carteira, *especie;
    } casos[] = {
        {"004", edRecibo, "0123.1234567-8", "9001001-9", "21", "XX"}, // the kind stays as it was
        {"038", edRecibo, "123/045678-9", "00000001001-4", "21 ", ""},
        {"237", edRecibo, "0123-4/1234567-8", "021/00000001001-4", "021", ""},
        {"244", edDuplicataRural, "0123.00001234567.8", "0000001001.4", "21", "01"},
        {"244", edNotaPromissoriaRural, "0123.00001234567.8", "0000001001.4", "21", "02"},
        {"244", edNotaSeguro, "0123.00001234567.8", "0000001001.4", "21", "03"},
        {"244", edRecibo, "0123.00001234567.8", "0000001001.4", "21", "05"},
        {"244", edCheque, "0123.00001234567.8", "0000001001.4", "21", ""},
        {"291", edRecibo, "123/234567-8", "0001001-4", "21 ", ""},
        {"347", edDuplicataMercantialIndicacao, "0123/1234567/3", "0000000001001", "21", "01"},
        {"347", edDuplicataServico, "0123/1234567/3", "0000000001001", "21", "08"},
        {"347", edNotaPromissoria, "0123/1234567/3", "0000000001001", "21", ""},
        {"353", edRecibo, "0123/00045678-9", "0001001-4", "21 ", ""},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Preencher(t, c.banco);
        t.EspecieDocumento = c.especieTitulo;
        QByteArray agencia, nossoNumero, carteira, especie = "XX";
        rkCobranca::Executar<"FormatarBoleto">(c.banco, kMsg, t, agencia, nossoNumero, carteira, especie);
        EXPECT_EQ(agencia, QByteArray(c.agencia)) << c.banco;
        EXPECT_EQ(nossoNumero, QByteArray(c.nossoNumero)) << c.banco;
        EXPECT_EQ(carteira, QByteArray(c.carteira)) << c.banco;
        EXPECT_EQ(especie, QByteArray(c.especie)) << c.banco << " " << c.especieTitulo;
    }

    TrkTitulo t;
    Preencher(t, "353");
    t.convenio = "1234567";
    QByteArray agencia, nossoNumero, carteira, especie;
    rkCobranca::Executar<"FormatarBoleto">("353", kMsg, t, agencia, nossoNumero, carteira, especie);
    EXPECT_EQ(nossoNumero, "000000001001-4");

    // Bank 004's nosso número 12: 9000012 and its modulo-11 digit.
    Preencher(t, "004");
    t.NossoNumero = "12";
    rkCobranca::Executar<"FormatarBoleto">("004", kMsg, t, agencia, nossoNumero, carteira, especie);
    EXPECT_EQ(nossoNumero, "9000012-9");
}

TEST(BancosSemArquivo, ReturnLineParsers)
{
    const QByteArray cabecalho120(120, ' ');
    const QByteArray cabecalho240 = Linha(240, {{59, "000000004567"}});
    const QByteArray cabecalho400 = Linha(400, {{32, "123456789"}});
    const QByteArray detalhe120 = Linha(120, {{9, " 12"}, {12, "3456"}, {16, "1234567"}, {24, "02"}});
    const QByteArray t240 = Linha(240, {{14, "T"}, {16, "02"}, {23, "  12345678"}, {38, "NN123"}});
    const QByteArray u240 = Linha(240, {{14, "U"}, {78, "000000000010000"}, {138, "15032024"}});
    const QByteArray detalhe400 = Linha(400, {{1, "1"}, {22, "0091234567"}, {47, "  1234"},
                                              {53, "0000000045678"}, {71, "12345678901"},
                                              {109, "24"}, {296, "010170"}});

    for (const char *banco : kBancos) {
        // Only the three layouts have values.
        EXPECT_EQ(LerLinha(banco, QByteArray(100, ' '), detalhe400), "") << banco;
        // A U segment is the default reading in every bank.
        EXPECT_EQ(LerLinha(banco, cabecalho240, u240),
                  RetornoPadrao::LerLinhaRetornoPadrao(cabecalho240, {}, u240).texto())
            << banco;
    }
    for (const char *banco : {"038", "244"})
        for (const auto &[cabecalho, detalhe] : {std::pair{cabecalho120, detalhe120},
                                                 std::pair{cabecalho240, t240},
                                                 std::pair{cabecalho400, detalhe400}})
            EXPECT_EQ(LerLinha(banco, cabecalho, detalhe),
                      RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, {}, detalhe).texto())
                << banco << " " << cabecalho.size();

    // The T-segment form reads the number of a T segment where the bank writes it;
    // the standard form keeps the common reading of 38-57.
    for (const char *banco : kBancos)
        if (QByteArray(banco) != "237")
            EXPECT_EQ(ValorDe(LerLinha(banco, cabecalho240, t240), "nossonumero"), "NN123") << banco;
    // Bradesco: carteira 38-40, zeros 41-45, the number 46-56 and its digit 57, as
    // its slips print them.
    const QByteArray bradesco = Linha(240, {{14, "T"}, {16, "06"}, {38, "009"}, {41, "00000"},
                                            {46, "00000000032"}, {57, "P"}});
    EXPECT_EQ(ValorDe(LerLinha("237", cabecalho240, bradesco), "nossonumero"), "009/00000000032-P");
    EXPECT_EQ(ValorDe(LerLinha("237", cabecalho240, QByteArray(bradesco).replace(37, 20, QByteArray(20, '0'))),
                      "nossonumero"),
              "<ausente>");

    EXPECT_EQ(ValorDe(LerLinha("004", cabecalho400, detalhe400), "contacorrentecob"), "09123456");
    EXPECT_EQ(ValorDe(LerLinha("291", cabecalho120, detalhe120), "agencia"), "12");
    EXPECT_EQ(ValorDe(LerLinha("291", cabecalho120, detalhe120), "contacorrentecob"), "3456123");
    EXPECT_EQ(ValorDe(LerLinha("353", cabecalho240, t240), "contacorrentecob"), "12345678");

    QByteArray texto = LerLinha("347", cabecalho400, detalhe400);
    EXPECT_EQ(ValorDe(texto, "nossonumero"), rkCobranca::Trecho(detalhe400, 47, 13));
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "01/01/1970");

    texto = LerLinha("237", cabecalho400, detalhe400);
    EXPECT_EQ(ValorDe(texto, "agencia"), "1234");
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "0000000045678");
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "009/12345678901");
    EXPECT_EQ(ValorDe(texto, "numpreimpresso"), "12345678901");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "01/01/2070");
    EXPECT_EQ(ValorDe(texto, "mensagem"), "Entrada Rejeitada.");
    for (const auto &[codigo, mensagem] :
         {std::pair<const char *, QByteArray>{"32", "Rejeitado."}, {"27", "Baixa Rejeitada."},
          {"02", cp1252("Operação não suportada.")}}) {
        const QByteArray linha = QByteArray(detalhe400).replace(108, 2, codigo);
        EXPECT_EQ(ValorDe(LerLinha("237", cabecalho400, linha), "mensagem"), mensagem) << codigo;
    }
    EXPECT_EQ(LerLinha("237", cabecalho400, QByteArray(detalhe400).replace(0, 1, "9")), "");
}

// The numbers alone, which the return dialog reads on every line, are those of
// Bradesco's full reading; a line it would not read the same way is left to it.
TEST(BancosSemArquivo, BradescoReturnNumbersAloneAsTheFullReadingGivesThem)
{
    using LerNumeros = bool(const QByteArray &, const QByteArray &, QByteArray &, QByteArray &);
    const auto numeros = [](const QByteArray &cabecalho, const QByteArray &detalhe, QByteArray &nn, QByteArray &sn) {
        return rkCobranca::ExecutarComo<LerNumeros>("237", "LerNumerosRetorno", kMsg, cabecalho, detalhe, nn, sn);
    };
    const QByteArray cabecalho = Linha(400, {{1, "02RETORNO01COBRANCA"}, {77, "237"}});
    const auto completo = [&](const QByteArray &detalhe, const char *nome) {
        const QByteArray v = ValorDe(LerLinha("237", cabecalho, detalhe), nome);
        return v == "<ausente>" ? QByteArray() : v.trimmed();
    };
    // A detail with every converted field in digits, then the fields given.
    const auto detalhe = [](std::initializer_list<std::pair<int, QByteArray>> campos) {
        QByteArray d = Linha(400, {{1, "1"}, {81, "00"}, {109, "06"}, {111, "150324"}, {153, QByteArray(13, '0')},
                                   {176, QByteArray(13, '0')}, {254, "0000000010150"}, {296, "180324"}});
        for (const auto &[posicao, texto] : campos)
            d.replace(posicao - 1, texto.size(), texto);
        return d;
    };
    const QList<QByteArray> lidas = {
        detalhe({{22, "009"}, {71, "12345678901"}, {117, "SEU0000123"}}),
        detalhe({{22, "  9"}, {71, "1234567890 "}, {117, "          "}}),
        detalhe({{22, "0\t9"}, {71, "12345\x01" "678901"}, {117, "  a\x01b  "}, {109, "03"}, {81, "21"}}),
        detalhe({{109, "24"}, {296, "000000"}}),
    };
    for (const QByteArray &d : lidas) {
        QByteArray nn = "velho", sn = "velho";
        ASSERT_TRUE(numeros(cabecalho, d, nn, sn)) << d.constData();
        EXPECT_EQ(nn, completo(d, "nossonumero"));
        EXPECT_EQ(sn, completo(d, "seunumero"));
    }
    QByteArray nn, sn;
    // amounts, dates or codes that are not digits; a rejection's reason; no detail;
    // another layout; a short line
    for (const QByteArray &d : {detalhe({{254, "0000000001,00"}}), detalhe({{111, "15/324"}}),
                                detalhe({{109, " 6"}}), detalhe({{109, "03"}, {81, " 1"}}), detalhe({{1, "7"}}),
                                detalhe({}).left(399)})
        EXPECT_FALSE(numeros(cabecalho, d, nn, sn)) << d.left(120).constData();
    EXPECT_FALSE(numeros(QByteArray(240, ' '), detalhe({}), nn, sn));
}

TEST(BancosSemArquivo, ConfigurationAdvice)
{
    const struct
    {
        const char *banco, *conta, *cedente, *agencia, *extra, *carteira, *conselho;
    } casos[] = {
        {"004", "1", "", "0123", "0", "21", ""},
        {"004", "", "", "", "", "",
         "Informar número da agência. É recomendado 4 caracteres e um digito. Informar número da conta. É "
         "recomendado 7 caracteres e um digito. Informar carteira. É recomendado preencher com 2 caracteres. "
         "O campo extra deve conter o numero 0."},
        // Texts without a leading blank are joined without one.
        {"038", "", "1", " ", " ", "",
         "Informar número da agência.É recomendado 3 caracteres e um digito.O campo extra deve conter o numero 0."},
        {"038", " ", " ", "1", "0", "", "Informar convênio. É recomendado 6 caracteres e um digito"},
        {"237", "", "", "", "", "",
         "Informar número da agência.É recomendado 4 caracteres e um digito. Informar número da conta. É "
         "recomendado 7 caracteres e um digito Informar carteira. É recomendado 2 caracteres.O campo extra "
         "deve conter o numero 0."},
        {"244", "", "", "1", "0", "", "Informar número da conta. É recomendado 6 caracteres e um digito"},
        {"291", "", "", "", "0", "", "Informar número da agência. É recomendado 3 caracteres e um digito. "
                                     "Informar número da conta. É recomendado 6 caracteres e um digito"},
        {"347", "1", "", "1", "0", " ", "Informar carteira. É recomendado 2 caracteres."},
        {"353", "1", "", "1", "1234567", "", ""},
        {"353", "1", "", "1", " 1234567 ", "", ""},
        {"353", "1", "", "1", "12345", "",
         "Campo extra deve conter 7 caracteres, é recomendado o número da conta sem o dig."},
        {"353", "", "", "", "", "",
         "Informar número da agência. É recomendado 4 caracteres e um digito. Informar número da conta. É "
         "recomendado 7 caracteres e um digito. Preencher campo extra. Insira o número da conta sem o digito."},
    };
    for (const auto &c : casos) {
        QByteArray conselho = "velho";
        rkCobranca::Executar<"HintHomologacao">(c.banco, kMsg, conselho, c.banco, c.conta, "9", c.cedente,
                                                c.agencia, "4", c.extra, c.carteira);
        EXPECT_EQ(conselho, cp1252(c.conselho)) << c.banco << " " << c.conselho;
    }
}
