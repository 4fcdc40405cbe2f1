// Banks 275, 356 and 409: one CNAB 400 remittance, one return reader (275 and 356),
// each bank's digit, bar code, slip, advice and return-line parser.
#include "support/ConferirCampos.h"
#include "support/rkCnabTeste.h"

#include <gtest/gtest.h>

using namespace rkCnabTeste;

namespace {

const rkCobranca::Mensagens kMsg = {"classe %s ausente", "operação de %s ausente"};

QByteArray Nome(const char *banco)
{
    TrkBanco b;
    b.setCodigo(banco);
    return b.Nome();
}

// Two titles: a person paying in 2024, and a company with a long accented name, no
// discount, due at the end of 2026.
void Lote(TrkCobranca &cobranca, const QByteArray &banco)
{
    cobranca.Layout = lcCNAB400;
    cobranca.DataArquivo = QDateTime(QDate(2024, 3, 4), QTime(10, 30));
    TrkTitulo t;
    PreencherTitulo(t, banco, 1);
    t.DataProtesto = t.DataVencimento.addDays(4);
    cobranca.Titulos.Adicionar(t);
    PreencherTitulo(t, banco, 2);
    t.Carteira = "20";
    t.TipoOcorrencia = toRemessaConcederDesconto;
    t.DataVencimento = QDate(2026, 12, 31);
    t.DataProtesto = QDate(2026, 12, 16);
    t.ValorDesconto = Currency();
    t.Sacado.Endereco.CEP = "1310";
    t.Sacado.Endereco.Estado = "S";
    cobranca.Titulos.Adicionar(t);
}

QByteArray Cabecalho400(const QByteArray &banco = "275", const QByteArray &data = "150324",
                        const QByteArray &numero = "   00042")
{
    return Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "PAPELARIA ACAI LTDA"}, {77, banco},
                       {80, "BANCO REAL"}, {95, data}, {109, numero}});
}

// A detail of the return with every number field valid; `campos` go on top.
QByteArray Detalhe400(std::initializer_list<std::pair<int, QByteArray>> campos)
{
    const QByteArray zeros(13, '0');
    QByteArray linha = Linha(400, {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {19, "0123"}, {24, "0045678"},
                                   {45, "000000000001001"}, {108, "1"}, {153, zeros}, {215, zeros},
                                   {228, zeros}, {241, zeros}, {267, zeros}, {280, zeros}, {296, "160324"}});
    for (const auto &[posicao, texto] : campos)
        linha.replace(posicao - 1, texto.size(), texto);
    return linha;
}

QByteArray LerLinha(const char *banco, const QByteArray &cabecalho, const QByteArray &detalhe,
                    const QByteArray &segunda = {})
{
    QByteArray texto = "velho";
    rkCobranca::Executar<"KxLerRetorno">(banco, kMsg, cabecalho, segunda, detalhe, texto);
    return texto;
}

} // namespace

TEST(BancosReal, NamesAndPublishedOperations)
{
    EXPECT_EQ(Nome("275"), "Banco Real ABN AMRO");
    EXPECT_EQ(Nome("356"), "Banco Real Santander");
    EXPECT_EQ(Nome("409"), "UNIBANCO");
    const QByteArrayList comuns = {"CalcularDigitoNossoNumero", "FormatarBoleto", "GerarRemessa",
                                   "GetCampoLivreCodigoBarra", "GetNomeBanco", "HintHomologacao",
                                   "KxLerRetorno", "LerRetorno"};
    EXPECT_EQ(OperacoesPublicadas("TrkBanco275"), comuns);
    EXPECT_EQ(OperacoesPublicadas("TrkBanco409"), comuns);
    QByteArrayList com356 = comuns;
    com356.insert(5, "GetNossoNumero");
    EXPECT_EQ(OperacoesPublicadas("TrkBanco356"), com356);
}

TEST(BancosReal, CheckDigitFreeFieldSlipAndNossoNumeroFromTheBarCode)
{
    const struct
    {
        const char *banco, *carteira, *nossoNumero, *convenio;
        QDate vencimento;
        const char *digito, *campoLivre, *agencia, *nossoBoleto, *carteiraBoleto, *especie;
    } casos[] = {
        {"275", "101", "1001", "", QDate(2024, 4, 11), "9", "0123004567890000000001001", "0123/0045678-9",
         "000000000001001", "01", "RC"},
        {"356", "21", "1001", "", QDate(2024, 4, 11), "9", "0123004567890000000001001", "0123/0045678-9",
         "0000000001001", "21", "RC"},
        // Carteira 20 prints a seven-character nosso número as it is, others in 15.
        {"356", "20", "1234567", "", QDate(2024, 4, 11), "1", "0123004567810000001234567", "0123/0045678-1",
         "1234567", "20", "RC"},
        {"356", "20", "1001", "", QDate(2024, 4, 11), "9", "0123004567890000000001001", "0123/0045678-9",
         "000000000001001", "20", "RC"},
        {"356", "20 ", "1001", "", QDate(2024, 4, 11), "9", "0123004567890000000001001", "0123/0045678-9",
         "0000000001001", "20", "RC"},
        // 409: carteiras 04 and 05 are registered, with the due date as yymmdd.
        {"409", "04", "1001", "", QDate(2024, 4, 11), "4", "0424041101234000000100140", "0123-4/45678-9",
         "1/0000001001-4/0", "04", "DM"},
        {"409", "05", "1001", "", QDate(2026, 12, 31), "4", "0426123101234000000100140", "0123-4/45678-9",
         "00000000001001-4", "05 ", "DM"},
        {"409", "20", "1001", "1234567", QDate(2024, 4, 11), "4", "5123456700000000000010014", "0123-4/45678-9",
         "00000000001001-4", "20 ", "DM"},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        PreencherTitulo(t, c.banco, 1);
        t.Carteira = c.carteira;
        t.NossoNumero = c.nossoNumero;
        t.convenio = c.convenio;
        t.DataVencimento = c.vencimento;
        EXPECT_EQ(t.DigitoNossoNumero(), QByteArray(c.digito)) << c.banco << " " << c.carteira;

        QByteArray campo;
        rkCobranca::Executar<"GetCampoLivreCodigoBarra">(c.banco, kMsg, t, campo);
        EXPECT_EQ(campo, QByteArray(c.campoLivre)) << c.banco << " " << c.carteira;

        QByteArray agencia, nosso, carteira, especie = "velha";
        rkCobranca::Executar<"FormatarBoleto">(c.banco, kMsg, t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, QByteArray(c.agencia)) << c.banco << " " << c.carteira;
        EXPECT_EQ(nosso, QByteArray(c.nossoBoleto)) << c.banco << " " << c.carteira;
        EXPECT_EQ(carteira, QByteArray(c.carteiraBoleto)) << c.banco << " " << c.carteira;
        EXPECT_EQ(especie, QByteArray(c.especie));
    }

    // 356 cuts the nosso número out of positions 20 to 24 of the bar code.
    QByteArray nosso;
    rkCobranca::Executar<"GetNossoNumero">(
        "356", kMsg, nosso, CodigoBarras("356", "9680", "0000123456", "0123004567810000001234567"));
    EXPECT_EQ(nosso, "01230");
}

TEST(BancosReal, RemittanceOfTwoTitlesFollowsTheLayoutAtEachBank)
{
    for (const auto &[banco, nome] : {std::pair{"275", "BANCO REAL ABN "}, std::pair{"356", "BANCO REAL SANT"},
                                      std::pair{"409", "UNIBANCO       "}}) {
        SCOPED_TRACE(banco);
        // The nosso número whole: 13 digits at 275 and 356, 14 at 409.
        const int largura = QByteArray(banco) == "409" ? 14 : 13;
        TrkCobranca cobranca;
        Lote(cobranca, banco);
        QByteArrayList linhas{"velha"};
        ASSERT_TRUE(rkCobranca::Executar<"GerarRemessa">(banco, kMsg, cobranca, linhas));
        ConferirTipos(linhas, 400, 1, 1, {"0", "1", "1", "9"});
        ConferirRegistro(linhas[0], 400,
                         {{1, "0"}, {2, "1REMESSA01COBRANCA" + B(7)}, {27, "0"}, {28, "0123"}, {32, "0"},
                          {33, "0045678"}, {40, B(7)}, {47, "PAPELARIA ACAI LTDA" + B(11)}, {77, banco},
                          {80, nome}, {95, "040324"}, {101, "01600BPI"}, {109, B(286)}, {395, "000001"}});
        ConferirRegistro(linhas[1], 400,
                         {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {18, "0"}, {19, "0123"}, {23, "0"},
                          {24, "0045678"}, {31, B(7)}, {38, "SEU1" + B(21)}, {63, QByteArray("1001").rightJustified(largura, '0')},
                          {63 + largura, QByteArray(26 - largura, '0')}, {89, B(7)}, {96, QByteArray(9, '0')},
                          {105, B(3)}, {108, "1"}, {109, "01"}, {111, "SEU1" + B(6)}, {121, "110424"},
                          {127, "0000000123456"}, {140, banco}, {143, "00000"}, {148, "01"}, {150, "A"},
                          {151, "020324"}, {157, "4 "}, {159, B(2)}, {161, "0"}, {162, "000000000041"},
                          {174, "050424"}, {180, "0000000000500"}, {193, "0000000000007"},
                          {206, "0000000000100"}, {219, "01"}, {221, "11144477700035"},
                          {235, "JOSE ARAUJO" + B(29)}, {275, "RUA DAS FLORES 100 SALA 1" + B(15)},
                          {315, "CENTRO      "}, {327, "01310100"}, {335, "JUNDIAI        "}, {350, "SP"},
                          {352, B(40)}, {392, "0"}, {393, "07"}, {395, "000002"}});
        ConferirRegistro(linhas[2], 400,
                         {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {18, "0"}, {19, "0123"}, {23, "0"},
                          {24, "0045678"}, {31, B(7)}, {38, "SEU2" + B(21)}, {63, QByteArray("1002").rightJustified(largura, '0')},
                          {63 + largura, QByteArray(26 - largura, '0')}, {89, B(7)}, {96, QByteArray(9, '0')},
                          {105, B(3)}, {108, "0"}, {109, "17"}, {111, "SEU2" + B(6)}, {121, "311226"},
                          {127, "0000000246912"}, {140, banco}, {143, "00000"}, {148, "05"}, {150, "N"},
                          {151, "020324"}, {157, "15"}, {159, B(2)}, {161, "0"}, {162, "000000000082"},
                          {174, "999999"}, {180, "0000000000000"}, {193, "0000000000014"},
                          {206, "0000000000200"}, {219, "02"}, {221, "98765432000110"},
                          {235, "MERCEARIA AVILA & FILHOS COMERCIO DE ALI"},
                          {275, "RUA DAS FLORES 200 SALA 2" + B(15)}, {315, "CENTRO      "}, {327, "13100000"},
                          {335, "JUNDIAI        "}, {350, " S"}, {352, B(40)}, {392, "0"}, {393, "07"},
                          {395, "000003"}});
        ConferirRegistro(linhas[3], 400,
                         {{1, "9"}, {2, "000002"}, {8, "0000000370368"}, {21, B(374)}, {395, "000004"}});
    }
}

TEST(BancosReal, RemittanceCodesAndProtestDays)
{
    const struct { TTipoOcorrencia ocorrencia; const char *codigo; } ocorrencias[] = {
        {toRemessaRegistrar, "01"}, {toRemessaBaixar, "02"}, {toRemessaConcederAbatimento, "04"},
        {toRemessaCancelarAbatimento, "05"}, {toRemessaConcederDesconto, "17"},
        {toRemessaAlterarVencimento, "06"}, {toRemessaProtestar, "09"},
        {toRemessaCancelarInstrucaoProtesto, "10"}, {toRemessaAlterarNumeroControle, "07"},
    };
    const struct { TEspecieDocumento especie; const char *codigo; } especies[] = {
        {edDuplicataMercantil, "01"}, {edDuplicataMercantialIndicacao, "01"}, {edDuplicataRural, "01"},
        {edDuplicataServico, "08"}, {edDuplicataServicoIndicacao, "08"}, {edNotaPromissoria, "02"},
        {edNotaPromissoriaRural, "02"}, {edNotaSeguro, "03"}, {edRecibo, "05"}, {edFatura, "99"},
        {edWarrant, "99"},
    };
    // Days from due date to protest: none or three at most is no protest.
    const struct { int dias; bool semData; const char *campo; } protestos[] = {
        {3, false, "00"}, {-3, false, "00"}, {4, false, "4 "}, {-5, false, "5 "}, {15, false, "15"},
        {100, false, "10"}, {0, true, "00"},
    };
    TrkCobranca cobranca;
    cobranca.Layout = lcCNAB400;
    TrkTitulo t;
    PreencherTitulo(t, "275", 1);
    cobranca.Titulos.Adicionar(t);
    TrkTitulo &titulo = cobranca.Titulos.Item(0);
    QByteArrayList linhas;
    auto detalhe = [&] {
        EXPECT_TRUE(rkCobranca::Executar<"GerarRemessa">("275", kMsg, cobranca, linhas));
        return linhas.value(1);
    };
    for (const auto &o : ocorrencias) {
        titulo.TipoOcorrencia = o.ocorrencia;
        EXPECT_EQ(detalhe().mid(108, 2), QByteArray(o.codigo)) << o.codigo;
    }
    for (const auto &e : especies) {
        titulo.EspecieDocumento = e.especie;
        EXPECT_EQ(detalhe().mid(147, 2), QByteArray(e.codigo)) << e.especie;
    }
    for (const auto &p : protestos) {
        titulo.DataProtesto = p.semData ? QDate() : titulo.DataVencimento.addDays(p.dias);
        EXPECT_EQ(detalhe().mid(156, 2), QByteArray(p.campo)) << p.dias;
    }

    // A CPF of ten digits is made eleven before it is split: the fields after it stay put.
    titulo.Sacado.NumeroCPFCGC = "1234567890";
    EXPECT_EQ(detalhe().mid(220, 14), "01234567800090");
    // One title: header, detail and trailer, numbered 1 to 3.
    ASSERT_EQ(linhas.size(), 3);
    ConferirTipos(linhas, 400, 395, 6, {"000001", "000002", "000003"});
    EXPECT_EQ(linhas[2].left(20), "9000001" + QByteArray("0000000123456"));
}

TEST(BancosReal, RemittanceRefusals)
{
    TrkCobranca cobranca;
    cobranca.Layout = lcCNAB400;
    QByteArrayList linhas{"velha"};
    EXPECT_THROW(rkCobranca::Executar<"GerarRemessa">("356", kMsg, cobranca, linhas), rkCobranca::ErroIndiceLista);
    EXPECT_TRUE(linhas.isEmpty());

    Lote(cobranca, "356");
    auto gerar = [&](const char *banco) {
        return MensagemDe([&] { rkCobranca::Executar<"GerarRemessa">(banco, kMsg, cobranca, linhas); });
    };
    for (const auto &[banco, nome] : {std::pair{"275", "Banco Real ABN AMRO"},
                                      std::pair{"356", "Banco Real Santander"}, std::pair{"409", "UNIBANCO"}}) {
        cobranca.Layout = lcCNAB240;
        linhas = {"velha"};
        EXPECT_EQ(gerar(banco), QStringLiteral("CNAB400 é o único layout de cobrança disponivel para o banco %1 - %2")
                                    .arg(QLatin1String(banco), QLatin1String(nome)));
        EXPECT_TRUE(linhas.isEmpty());
    }
    cobranca.Layout = lcCNAB400;

    // A title of 275 in a file for 356: the lines written before it stay.
    TrkTitulo &segundo = cobranca.Titulos.Item(1);
    segundo.Cedente.ContaBancaria.Banco.setCodigo("275");
    EXPECT_EQ(gerar("356"), QStringLiteral("Titulo não pertence ao banco 356 - Banco Real Santander"));
    EXPECT_EQ(linhas.size(), 2);
    segundo.Cedente.ContaBancaria.Banco.setCodigo("356");

    for (TTipoOcorrencia ocorrencia : {toRemessaDebitarEmConta, toRemessaCancelarDesconto, toRemessaDispensarJuros,
                                       toRemessaOutrasOcorrencias, toRetornoLiquidado}) {
        segundo.TipoOcorrencia = ocorrencia;
        EXPECT_EQ(gerar("356"), QStringLiteral("Ocorrência de remessa inválida ou não disponível para o banco 356 - "
                                               "Banco Real Santander"));
    }
    segundo.TipoOcorrencia = toRemessaRegistrar;

    // An amount the field cannot hold is refused rather than shifting the record.
    segundo.ValorAbatimento = Currency::fromCents(-1);
    EXPECT_FALSE(gerar("356").isEmpty());
    segundo.ValorAbatimento = Currency::fromCents(100000000000000LL);
    EXPECT_FALSE(gerar("356").isEmpty());
}

TEST(BancosReal, ReturnRefusals)
{
    TrkCobranca cobranca;
    cobranca.NomeArquivo = QStringLiteral("RET0103.TXT");
    auto ler = [&](const char *banco, const QByteArrayList &linhas) {
        return MensagemDe([&] { rkCobranca::Executar<"LerRetorno">(banco, kMsg, cobranca, linhas); });
    };
    EXPECT_EQ(ler("275", {}), QStringLiteral("O retorno está vazio. Não há dados para processar"));
    EXPECT_EQ(ler("275", {QByteArray(240, '0')}),
              QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes"));
    EXPECT_EQ(cobranca.Layout, lcInvalido);
    EXPECT_EQ(ler("356", {Cabecalho400("356").left(399)}),
              QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes"));
    EXPECT_EQ(ler("275", {Linha(400, {{1, "02REMESSA01COBRANCA"}, {77, "275"}})}),
              QStringLiteral("RET0103.TXT não é um arquivo de retorno de cobrança"));
    EXPECT_EQ(cobranca.Layout, lcCNAB400);
    EXPECT_EQ(ler("275", {Cabecalho400("356")}),
              QStringLiteral("Este não é um retorno de cobrança do banco 275 - Banco Real ABN AMRO"));
    EXPECT_EQ(ler("356", {Cabecalho400("341")}),
              QStringLiteral("Este não é um retorno de cobrança do banco 356 - Banco Real Santander"));
    EXPECT_EQ(ler("409", {Cabecalho400("409")}),
              QStringLiteral("Processamento de arquivo retorno não está disponível para o banco 409 - UNIBANCO"));

    // Letters where digits belong, or a line cut short: the file is refused, the titles
    // read before stay and no amount is made of what is left.
    for (const auto &[posicao, campo] :
         {std::pair{153, QByteArray("0000000X00100")}, std::pair{215, QByteArray("00000000001O0")},
          std::pair{280, QByteArray("             ")}, std::pair{296, QByteArray("16O324")},
          std::pair{296, QByteArray("310224")}}) {
        EXPECT_FALSE(ler("275", {Cabecalho400(), Detalhe400({}), Detalhe400({{posicao, campo}}), "9"}).isEmpty())
            << posicao;
        EXPECT_EQ(cobranca.Titulos.Count(), 1) << posicao;
    }
    EXPECT_FALSE(ler("275", {Cabecalho400(), Detalhe400({}).left(200), "9"}).isEmpty());
    EXPECT_EQ(cobranca.Titulos.Count(), 0);
    EXPECT_FALSE(ler("275", {Cabecalho400("275", "15032X")}).isEmpty());
    EXPECT_FALSE(ler("275", {Cabecalho400("275", "150324", "0000004X")}).isEmpty());
}

TEST(BancosReal, ReturnReadsHeaderAndDetails)
{
    for (const char *banco : {"275", "356"}) {
        SCOPED_TRACE(banco);
        TrkCobranca cobranca;
        const QByteArray detalhe =
            Detalhe400({{2, "01"}, {4, "11144477735   "}, {19, "0456"}, {24, "0078901"}, {45, "000000000001234"},
                        {108, "5"}, {153, "0000000123456"}, {215, "0000000000007"}, {228, "0000000000100"},
                        {241, "0000000000500"}, {267, "0000000000041"}, {280, "   0000000123"}, {296, "160370"}});
        // A line of another type is skipped; the trailer is never read, even when it starts with "1".
        ASSERT_TRUE(rkCobranca::Executar<"LerRetorno">(
            banco, kMsg, cobranca,
            QByteArrayList{Cabecalho400(banco), detalhe, Linha(400, {{1, "2XXXX"}}), Detalhe400({{2, "03"}}),
                           Linha(400, {{1, "1XXXX"}})}));
        EXPECT_EQ(cobranca.Layout, lcCNAB400);
        EXPECT_EQ(cobranca.DataArquivo.date(), QDate(2024, 3, 15));
        EXPECT_EQ(cobranca.NumeroArquivo, 42);
        ASSERT_EQ(cobranca.Titulos.Count(), 2);
        const TrkTitulo &t = cobranca.Titulos.Item(0);
        EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaFisica);
        EXPECT_EQ(t.Cedente.NumeroCPFCGC, "11144477735   ");
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QByteArray(banco));
        EXPECT_EQ(t.Cedente.Nome, "PAPELARIA ACAI LTDA");
        EXPECT_EQ(t.ValorDocumento, Currency::fromCents(123456));
        EXPECT_EQ(t.ValorIOF, Currency::fromCents(7));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromCents(100));
        EXPECT_EQ(t.ValorDesconto, Currency::fromCents(500));
        EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(41));
        EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromCents(123));
        EXPECT_EQ(t.NossoNumero, "000000000001234");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "0456");
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "0078901");
        EXPECT_EQ(t.Cedente.CodigoCedente, "0078901");
        EXPECT_EQ(t.Carteira, "5");
        EXPECT_EQ(t.DataCredito, QDate(1970, 3, 16));
        EXPECT_EQ(t.SeuNumero, "");
        const TrkTitulo &segundo = cobranca.Titulos.Item(1);
        EXPECT_EQ(segundo.Cedente.TipoInscricao, tiOutro);
        EXPECT_EQ(segundo.DataCredito, QDate(2024, 3, 16));
        EXPECT_EQ(segundo.Cedente.Nome, "PAPELARIA ACAI LTDA");

        // Header and trailer only: no title. The century: 69 is 2069, 70 is 1970.
        for (const auto &[ano, esperado] : {std::pair{"69", 2069}, std::pair{"70", 1970}}) {
            ASSERT_TRUE(rkCobranca::Executar<"LerRetorno">(
                banco, kMsg, cobranca, QByteArrayList{Cabecalho400(banco, QByteArray("0101") + ano), Detalhe400({})}));
            EXPECT_EQ(cobranca.DataArquivo.date(), QDate(esperado, 1, 1));
            EXPECT_EQ(cobranca.Titulos.Count(), 0);
        }
    }
}

TEST(BancosReal, RemittanceComesBackThroughTheReturn)
{
    for (const char *banco : {"275", "356"}) {
        SCOPED_TRACE(banco);
        TrkCobranca remessa;
        Lote(remessa, banco);
        QByteArrayList linhas;
        ASSERT_TRUE(rkCobranca::Executar<"GerarRemessa">(banco, kMsg, remessa, linhas));

        // The bank answers each detail at the return's own positions.
        QByteArrayList retorno{Cabecalho400(banco)};
        for (qsizetype i = 1; i + 1 < linhas.size(); ++i) {
            const QByteArray &r = linhas[i];
            retorno << Detalhe400({{2, r.mid(1, 16)}, {19, r.mid(18, 4)}, {24, r.mid(23, 7)},
                                   {45, "00" + r.mid(62, 13)}, {108, r.mid(107, 1)}, {153, r.mid(126, 13)},
                                   {215, r.mid(192, 13)}, {228, r.mid(205, 13)}, {241, r.mid(179, 13)},
                                   {267, "0" + r.mid(161, 12)}});
        }
        retorno << "9" + B(399);

        TrkCobranca lida;
        ASSERT_TRUE(rkCobranca::Executar<"LerRetorno">(banco, kMsg, lida, retorno));
        ASSERT_EQ(lida.Titulos.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            const TrkTitulo &enviado = remessa.Titulos.Item(i);
            const TrkTitulo &voltou = lida.Titulos.Item(i);
            EXPECT_EQ(voltou.NossoNumero, enviado.NossoNumero.rightJustified(15, '0'));
            EXPECT_EQ(voltou.Carteira, enviado.Carteira.right(1));
            EXPECT_EQ(voltou.Cedente.ContaBancaria.CodigoAgencia, enviado.Cedente.ContaBancaria.CodigoAgencia);
            EXPECT_EQ(voltou.Cedente.ContaBancaria.NumeroConta,
                      enviado.Cedente.ContaBancaria.NumeroConta.rightJustified(7, '0'));
            EXPECT_EQ(voltou.Cedente.NumeroCPFCGC, enviado.Cedente.NumeroCPFCGC);
            EXPECT_EQ(voltou.Cedente.TipoInscricao, enviado.Cedente.TipoInscricao);
            EXPECT_EQ(voltou.ValorDocumento, enviado.ValorDocumento);
            EXPECT_EQ(voltou.ValorIOF, enviado.ValorIOF);
            EXPECT_EQ(voltou.ValorAbatimento, enviado.ValorAbatimento);
            EXPECT_EQ(voltou.ValorDesconto, enviado.ValorDesconto);
            EXPECT_EQ(voltou.ValorMoraJuros, enviado.ValorMoraJuros);
        }
    }
}

TEST(BancosReal, ReturnLineParserOf275)
{
    const QByteArray cabecalho240(240, ' ');
    QByteArray texto = LerLinha("275", cabecalho240,
                                Linha(240, {{14, "T"}, {16, "06"}, {18, "000000000000250"}, {61, "0000000001001"},
                                            {82, "000000000123456"}, {199, "000000000000150"}, {214, "AB12"}}));
    EXPECT_EQ(texto, "nossonumero=0000000001001\r\ncodmovremessa=06\r\ntaxa=1,50\r\nmotivoocorrencia=AB12      \r\n"
                     "acrescimo=2,50\r\nvaloremitido=1.234,56\r\ntestado=1\r\n")
        << texto.constData();

    const QByteArray u = Linha(240, {{14, "U"}, {78, "000000000010000"}, {138, "15032024"}, {146, "00000000"}});
    EXPECT_EQ(LerLinha("275", cabecalho240, u), "valorpago=100,00\r\ndtliquidacao=15/03/2024\r\n");
    // The amount paid is read strictly: letters give no values at all.
    EXPECT_EQ(LerLinha("275", cabecalho240, Linha(240, {{14, "U"}, {78, "0000000000X0000"}})), "");
    EXPECT_EQ(LerLinha("275", cabecalho240, Linha(240, {{14, "A"}})), "");
    EXPECT_EQ(LerLinha("275", QByteArray(120, ' '), Linha(120, {{16, "1234567"}})), "");
    EXPECT_EQ(LerLinha("275", QByteArray(399, ' '), Detalhe400({})), "");

    const QByteArray cabecalho = Cabecalho400();
    texto = LerLinha("275", cabecalho,
                     Linha(400, {{1, "1"}, {47, "0000000001001"}, {109, "06"}, {111, "150370"},
                                 {153, "0000000123456"}, {174, "XX0000000000150"}, {254, "0000000123606"},
                                 {296, "160324"}}));
    EXPECT_EQ(texto, "nossonumero=0000000001001\r\ncodmovremessa=06\r\ntaxa=1,50\r\ndtliquidacao=15/03/1970\r\n"
                     "dtcredito=16/03/2024\r\nvalorpago=1.236,06\r\nvaloremitido=1.234,56\r\n");
    EXPECT_EQ(ValorDe(LerLinha("275", cabecalho, Linha(400, {{1, "1"}, {174, "570000000000150"}})), "taxa"),
              "0,00");
    EXPECT_EQ(LerLinha("275", cabecalho, Linha(400, {{1, "9"}, {47, "0000000001001"}})), "");
}

TEST(BancosReal, ReturnLineParserOf356)
{
    const QByteArray cabecalho240 = Linha(240, {{59, "000000004567"}});
    QByteArray texto = LerLinha("356", cabecalho240,
                                Linha(240, {{14, "T"}, {16, "06"}, {38, "21"}, {45, "0000000001001"},
                                            {59, "000000000009999"}, {82, "000000000123456"},
                                            {199, "000000000000150"}, {214, "XY"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "0000000001001");
    EXPECT_EQ(ValorDe(texto, "motivoocorrencia"), "150XY     ");
    EXPECT_EQ(ValorDe(texto, "taxa"), "1,50");
    EXPECT_EQ(ValorDe(texto, "valoremitido"), "1.234,56");
    EXPECT_EQ(ValorDe(texto, "testado"), "1");
    EXPECT_EQ(ValorDe(texto, "contacorrente"), "000000004567");
    texto = LerLinha("356", cabecalho240, Linha(240, {{14, "T"}, {38, "20"}, {45, "0000000001001"},
                                                      {59, "000000000009999"}, {199, "000000000000150"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "000000000009999");

    // The fee of the T segment is paid on top in the U segment after it, within the file.
    const QByteArray u = Linha(240, {{14, "U"}, {78, "000000000010000"}, {138, "15032024"}, {146, "16032024"}});
    texto = LerLinha("356", cabecalho240, u);
    EXPECT_EQ(ValorDe(texto, "valorpago"), "101,50");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");
    EXPECT_EQ(ValorDe(LerLinha("356", Linha(240, {{59, "000000009999"}}), u), "valorpago"), "100,00");
    // Letters in the fee or the amount paid leave the line out.
    EXPECT_EQ(LerLinha("356", cabecalho240, Linha(240, {{14, "T"}, {199, "0000000000001X0"}})), "");
    EXPECT_EQ(LerLinha("356", cabecalho240, Linha(240, {{14, "U"}, {78, "00000000001O000"}})), "");

    const QByteArray cabecalho = Cabecalho400("356");
    texto = LerLinha("356", cabecalho,
                     Linha(400, {{1, "1"}, {47, "0000000001001"}, {60, "777"}, {63, "12"}, {109, "06"}, {111, "150370"},
                                 {174, "000000000000150"}, {296, "160324"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "000000001001777");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2070");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");
    EXPECT_EQ(ValorDe(texto, "taxa"), "1,50");
    texto = LerLinha("356", cabecalho, Linha(400, {{1, "1"}, {47, "0000000001001"}, {63, "00"}, {65, "1234567"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "000000001234567");
    texto = LerLinha("356", cabecalho, Linha(400, {{1, "1"}, {47, "0000000001001"}, {174, "570000000000150"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "0000000001001");
    EXPECT_EQ(ValorDe(texto, "taxa"), "0,00");

    const QByteArray linha120 = Linha(120, {{16, "1234567"}, {24, "02"}});
    EXPECT_EQ(LerLinha("356", QByteArray(120, ' '), linha120), LerLinha("001", QByteArray(120, ' '), linha120));
    EXPECT_EQ(LerLinha("356", QByteArray(401, ' '), linha120), "");
}

TEST(BancosReal, ReturnLineParserOf409)
{
    const QByteArray cabecalho240(240, ' ');
    const QByteArray t = Linha(240, {{14, "T"}, {16, "06"}, {18, " 01234"}, {24, "  0000045678 "},
                                     {37, "M00000000000000001001"}, {82, "000000000123456"},
                                     {199, "000000000000150"}});
    QByteArray texto = LerLinha("409", cabecalho240, t, Linha(240, {{58, "4"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "0000000000000000100");
    EXPECT_EQ(ValorDe(texto, "motivoocorrencia"), "M000000000");
    EXPECT_EQ(ValorDe(texto, "valoremitido"), "1.234,56");
    EXPECT_EQ(ValorDe(texto, "taxa"), "1,50");
    EXPECT_EQ(ValorDe(texto, "valorpago"), "1.236,06");
    EXPECT_EQ(ValorDe(texto, "agencia"), "01234");
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "0000045678");
    EXPECT_EQ(ValorDe(LerLinha("409", cabecalho240, t), "nossonumero"), "00000000000000001001");
    EXPECT_EQ(LerLinha("409", cabecalho240, Linha(240, {{14, "T"}, {82, "00000000012345X"}})), "");

    texto = LerLinha("409", cabecalho240, Linha(240, {{14, "U"}, {138, "15032024"}, {146, "16032024"}}));
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");

    const QByteArray cabecalho = Cabecalho400("409");
    texto = LerLinha("409", cabecalho, Linha(400, {{63, "00000010019999"}, {108, "2"}, {111, "150370"},
                                                   {293, "240316"}, {386, "160324"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "0000001001");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/1970");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");
    texto = LerLinha("409", cabecalho, Linha(400, {{63, "00000010019999"}, {108, "1"}, {111, "150370"},
                                                   {293, "240316"}, {386, "160324"}}));
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "00000010019999");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "16/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "15/03/1970");
    EXPECT_EQ(LerLinha("409", QByteArray(12, ' '), t), "");
}

TEST(BancosReal, ConfigurationAdvice)
{
    const struct
    {
        const char *banco, *conta, *cedente, *agencia, *extra, *carteira, *conselho;
    } casos[] = {
        {"275", "123456", "", "0123", "0", "20", ""},
        {"275", "", "", " ", " ", " ",
         "Informar número da agência. É recomendado 3 caracteres e um digito. Informar número da conta. É "
         "recomendado 6 caracteres e um digito Informar carteira. É recomendado 2 caracteres.O campo extra "
         "deve conter o numero 0."},
        {"275", "", "1234567", "0123", "0", "20", ""},
        {"356", "", "", "", "", "",
         "Informar número da agência. É recomendado 4 caracteres e um digito. Informar convênio. É recomendado "
         "7 caracteres e um digito Informar carteira. É recomendado 2 caracteres.O campo extra deve conter o "
         "numero 0."},
        {"356", "12345", "", "", "0", "20", "Informar número da agência. É recomendado 4 caracteres e um digito."},
        {"409", "123456", "1234567", "0123", "7654321", "20", ""},
        {"409", "", "1234567", "0123", "7654321", "20",
         "Informar número da conta. É recomendado 6 caracteres e um digito."},
        {"409", "", "", "", "", "",
         "Informar número da agência. É recomendado 4 caracteres e um digito. Informar número da conta. É "
         "recomendado 6 caracteres e um digito. Informar carteira. É recomendado preencher com o número \"20\" "
         "para carteira sem registro. informar código do cedente. É recomendado preencher com a conta bancária "
         "(sem o \"-\"(hífen) do dígito ) informar campo extra. É recomendado preencher com o número do "
         "convênio (7 caract. sem digito)"},
        {"409", "123456", " 1234567 ", "0123", "12345", "20",
         "informar campo extra. É recomendado preencher com o número do convênio (7 caract. sem digito)"},
    };
    for (const auto &c : casos) {
        QByteArray conselho = "velho";
        rkCobranca::Executar<"HintHomologacao">(c.banco, kMsg, conselho, c.banco, c.conta, "9", c.cedente,
                                                c.agencia, "4", c.extra, c.carteira);
        EXPECT_EQ(conselho, cp1252(c.conselho)) << c.banco << "|" << c.conta << "|" << c.agencia;
    }
}
