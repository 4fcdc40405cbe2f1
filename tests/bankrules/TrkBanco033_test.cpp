/*
 * Exercises the bank 033 CNAB billing module through its published operations: check-digit
 * routines, the bar-code free field and slip formatting, CNAB 400 remittance writing, return
 * reading, configuration advice and occurrence texts. Operations are reached by name, either
 * through Operacao lookups or rkCobranca::Executar with bank code 033, and fixed-column records
 * built with Linha are compared field by field. Column positions given to Linha and
 * ConferirRegistro are 1-based, while QByteArray::mid and replace offsets are 0-based, so the
 * field at column 153 is mid(152). Several tests chain operations, turning a remittance into a
 * return or a slip number into a remittance and back, so the layouts must agree with one another.
 */
#include "support/rkCnabTeste.h"

#include <gtest/gtest.h>

using namespace rkCnabTeste;

namespace {

// Message templates handed to every Executar call; each %s takes the name of the class or
// operation that could not be found.
const rkCobranca::Mensagens kMsg = {"classe %s ausente", "operação de %s ausente"};

using Remessa = bool(TrkCobranca &, QByteArrayList &);
using Retorno = bool(TrkCobranca &, const QByteArrayList &);

// Builds a bare title with bank 33, agency, carteira and nosso número set, so each case changes
// only the inputs the digit is asked to depend on.
QByteArray Digito(const QByteArray &carteira, const QByteArray &agencia, const QByteArray &nossoNumero)
{
    TrkTitulo t;
    t.Cedente.ContaBancaria.Banco.setCodigo("33");
    t.Cedente.ContaBancaria.CodigoAgencia = agencia;
    t.Carteira = carteira;
    t.NossoNumero = nossoNumero;
    return t.DigitoNossoNumero();
}

// Bank at column 77 and date (DDMMYY) at 95 are parameters so tests can feed a foreign bank, an
// impossible date or a century edge; the eight digits at 109 are read back as file number 42.
QByteArray Cabecalho400(const QByteArray &banco = "033", const QByteArray &data = "150324")
{
    return Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "PAPELARIA ACAI LTDA"}, {77, banco},
                       {80, "SANTANDER"}, {95, data}, {109, "00000042"}});
}

} // namespace

TEST(Banco033, PublishedOperations)
{
    // The list is compared whole, in alphabetical order, so adding or renaming an operation fails
    // here until this list is updated.
    EXPECT_EQ(OperacoesPublicadas("TrkBanco033"),
              QByteArrayList({"BanespaModulo", "CalcularDigitoNossoNumero", "FormatarBoleto", "GerarRemessa",
                              "GerarRemessaCNAB400", "GetCampoLivreCodigoBarra", "GetNomeBanco", "GetNossoNumero",
                              "HintHomologacao", "KxLerRetorno", "LerRetorno", "LerRetornoCNAB400", "ReverseStr",
                              "VerificaMotivoRejeicaoComando", "VerificaOcorrenciaOriginal"}));
}

TEST(Banco033, CheckDigitRoutines)
{
    // Each lookup names the class, the operation and the exact signature; the ASSERT stops the
    // test if either comes back empty.
    auto modulo = Operacao<QByteArray(const QByteArray &, int)>("TrkBanco033", "BanespaModulo");
    auto inverter = Operacao<QByteArray(const QByteArray &)>("TrkBanco033", "ReverseStr");
    ASSERT_TRUE(modulo && inverter);
    EXPECT_EQ(inverter("12345"), "54321");
    EXPECT_EQ(inverter(""), "");

    // Mode 2 is modulo 11 with weights 2 to 9 repeating from the right. For 123000001001 the
    // nonzero products are 1×2, 1×5, 3×3, 2×4 and 1×5, summing 29; 29 mod 11 is 7 and 11 − 7 gives
    // 4. Remainders 0 and 1 give 0 and remainder 10 gives 1, while 1×2 leaves 2 and so gives 9.
    const struct { const char *texto; int modo; const char *digito; } casos[] = {
        {"5", 2, "1"},            // remainder 10
        {"0", 2, "0"},            // remainder 0
        {"6", 2, "0"},            // remainder 1
        {"1", 2, "9"},
        {"123000001001", 2, "4"}, // weights 2..9, 2..5 from the right
        {"0010000001", 1, "6"},   // units 1 and 3
        {"1230001001", 1, "0"},
        {"1230001002", 1, "7"},
        {"1230001002", 3, "7"},   // any mode but 2 is the modulo-10 rule
    };
    for (const auto &c : casos)
        EXPECT_EQ(modulo(c.texto, c.modo), QByteArray(c.digito)) << c.texto << " modo " << c.modo;

    // The family is decided by the trimmed carteira.
    EXPECT_EQ(Digito("101", "0123", "1001"), "4");
    // Carteiras 101, 102 and 201 ignore the agency and pad the number to 12 digits, so 1001 and
    // 000001001 both give 4: 000000001001 sums 1×2 + 1×5 = 7, and 11 − 7 is 4.
    EXPECT_EQ(Digito(" 102 ", "123", "000001001"), "4");
    EXPECT_EQ(Digito("201", "123", "1001"), "4");
    // Any other carteira, empty included, uses the mode-1 rule: the expected 7 equals
    // modulo("1230001002", 1) above, the agency 123 followed by the number padded to seven digits.
    EXPECT_EQ(Digito("10", "123", "1002"), "7");
    EXPECT_EQ(Digito("", "123", "1002"), "7");
}

TEST(Banco033, FreeFieldBarCodeAndSlipOfBothFamilies)
{
    TrkTitulo t;
    PreencherTitulo(t, "033", 1);

    QByteArray campo;
    rkCobranca::Executar<"GetCampoLivreCodigoBarra">("033", kMsg, t, campo);
    // The 25-character free field reads 9, the cedente code 1234567 that the slip shows after the
    // agency, the 12-digit number with its digit 4, a 0 and carteira 101.
    EXPECT_EQ(campo, "9123456700000000100140101");
    // The 44-character bar code built around the free field is parsed back by GetNossoNumero,
    // which must return the same number and digit that the slip prints.
    const QByteArray barras = CodigoBarras("033", "9680", "0000123456", campo);
    ASSERT_EQ(barras.size(), 44);
    QByteArray nosso;
    rkCobranca::Executar<"GetNossoNumero">("033", kMsg, nosso, barras);
    EXPECT_EQ(nosso, "000000001001 4");

    QByteArray agencia, nossoBoleto, carteira, especie = "DM";
    // All four outputs are written in place; especie comes back empty even though DM was passed
    // in.
    rkCobranca::Executar<"FormatarBoleto">("033", kMsg, t, agencia, nossoBoleto, carteira, especie);
    EXPECT_EQ(agencia, "0123-4/1234567");
    EXPECT_EQ(nossoBoleto, "000000001001 4");
    EXPECT_EQ(carteira, "101");
    EXPECT_EQ(especie, "");

    // Banespa portfolio: agency, convenio, cedente and its digit, nosso número, 00033, two digits.
    t.Carteira = "7";
    t.NossoNumero = "1002";
    t.convenio = "5";
    rkCobranca::Executar<"GetCampoLivreCodigoBarra">("033", kMsg, t, campo);
    // The slip's agency text 123/0534567-8 repeats the first eleven characters of this free field,
    // and its number 0001002 with digit 7 matches the mode-1 case above.
    EXPECT_EQ(campo, "1230534567800010020003330");
    especie = "DM";
    rkCobranca::Executar<"FormatarBoleto">("033", kMsg, t, agencia, nossoBoleto, carteira, especie);
    EXPECT_EQ(agencia, "123/0534567-8");
    EXPECT_EQ(nossoBoleto, "123 0001002-7");
    // The carteira is left-justified to three characters.
    EXPECT_EQ(carteira, "7  ");
    EXPECT_EQ(especie, "");
}

TEST(Banco033, RemittanceOfTwoTitlesFollowsTheLayout)
{
    TrkCobranca cobranca;
    // Only the CNAB 400 layout is written, so the layout must be set before GerarRemessa.
    cobranca.Layout = lcCNAB400;
    // A Banespa carteira: the layout the bank kept from Banespa.
    TrkTitulo t;
    PreencherTitulo(t, "033", 1);
    t.Carteira = "1";
    cobranca.Titulos.Adicionar(t);
    PreencherTitulo(t, "033", 2);
    t.Carteira = "1";
    t.TipoOcorrencia = toRemessaProtestar;
    t.DataVencimento = QDate(2026, 12, 31);
    cobranca.Titulos.Adicionar(t);

    // The stale entry is discarded: the result holds exactly the header, two details and the
    // trailer.
    QByteArrayList linhas{"velha"};
    ASSERT_TRUE(rkCobranca::Executar<"GerarRemessa">("033", kMsg, cobranca, linhas));
    ASSERT_EQ(linhas.size(), 4);
    // Every record is 400 columns and ends with a six-digit sequence at 395 that counts 1 to 4
    // across header, details and trailer.
    ConferirRegistro(linhas[0], 400,
                     {{1, "01REMESSA01"}, {12, "COBRANCA       "}, {27, "0          "},
                      {38, QByteArray(9, ' ')}, {47, "PAPELARIA ACAI LTDA           "}, {77, "033"},
                      {80, "BANESPA        "}, {95, "010324"}, {101, "01600"}, {106, "BPI"},
                      {109, QByteArray(286, ' ')}, {395, "000001"}});
    // The first title keeps the default occurrence 01 at 109. Amounts are zero-filled cents in 13
    // columns, so 0000000123456 is 1234,56, and text fields are space-padded to their width.
    ConferirRegistro(linhas[1], 400,
                     {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {18, "00000000000"},
                      {29, QByteArray(9, ' ')}, {38, "123"}, {41, "1001   "}, {48, QByteArray(60, ' ')},
                      {108, "1"}, {109, "01"}, {111, "DOC-1     "}, {121, "110424"},
                      {127, "0000000123456"}, {140, "033"}, {143, "00000"}, {148, "01"}, {150, "A"},
                      {151, "020324"}, {157, "00"}, {159, "00"}, {161, "0000000000041"},
                      {174, "050424"}, {180, "0000000000500"}, {193, "0000000000007"},
                      {206, "0000000000100"}, {219, "01"}, {221, "00011144477735"},
                      {235, "JOSE ARAUJO" + QByteArray(29, ' ')},
                      {275, "RUA DAS FLORES 100 SALA 1" + QByteArray(15, ' ')},
                      {315, "CENTRO      "}, {327, "01310100"}, {335, "JUNDIAI        "}, {350, "SP"},
                      {352, QByteArray(43, ' ')}, {395, "000002"}});
    // The protest command becomes 09 at 109, the due date 2026-12-31 becomes 311226 at 121, and
    // the payer name is cut to the 40 columns at 235.
    ConferirRegistro(linhas[2], 400,
                     {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {18, "00000000000"},
                      {29, QByteArray(9, ' ')}, {38, "123"}, {41, "1002   "}, {48, QByteArray(60, ' ')},
                      {108, "1"}, {109, "09"}, {111, "DOC-2     "}, {121, "311226"},
                      {127, "0000000246912"}, {140, "033"}, {143, "00000"}, {148, "05"}, {150, "N"},
                      {151, "020324"}, {157, "00"}, {159, "00"}, {161, "0000000000082"},
                      {174, "000000"}, {180, "0000000001000"}, {193, "0000000000014"},
                      {206, "0000000000200"}, {219, "02"}, {221, "98765432000110"},
                      {235, "MERCEARIA AVILA & FILHOS COMERCIO DE ALI"},
                      {275, "RUA DAS FLORES 200 SALA 2" + QByteArray(15, ' ')},
                      {315, "CENTRO      "}, {327, "01310100"}, {335, "JUNDIAI        "}, {350, "SP"},
                      {352, QByteArray(43, ' ')}, {395, "000003"}});
    // The trailer is a 9 followed by blanks up to the sequence number.
    ConferirRegistro(linhas[3], 400, {{1, "9"}, {2, QByteArray(393, ' ')}, {395, "000004"}});

    // The bank writes CNAB 400 only: any other layout leaves the list as it was.
    cobranca.Layout = lcCNAB240;
    QByteArrayList intocada{"velha"};
    EXPECT_FALSE(rkCobranca::Executar<"GerarRemessa">("033", kMsg, cobranca, intocada));
    EXPECT_EQ(intocada, QByteArrayList{"velha"});
}

TEST(Banco033, RemittanceRefusals)
{
    // Calling the CNAB 400 writer directly bypasses the layout check that GerarRemessa makes.
    auto gerar = Operacao<Remessa>("TrkBanco033", "GerarRemessaCNAB400");
    ASSERT_TRUE(gerar);
    TrkCobranca cobranca;
    QByteArrayList linhas{"velha"};
    // With no titles the writer throws ErroIndiceLista, but only after clearing the list, so the
    // output is emptied before the first title is read.
    EXPECT_THROW(gerar(cobranca, linhas), rkCobranca::ErroIndiceLista);
    EXPECT_TRUE(linhas.isEmpty());

    TrkTitulo t;
    PreencherTitulo(t, "033", 1);
    cobranca.Titulos.Adicionar(t);
    // The second title belongs to bank 341; the refusal comes after the header and the first
    // detail were appended, which leaves two lines.
    PreencherTitulo(t, "341", 2);
    cobranca.Titulos.Adicionar(t);
    EXPECT_EQ(MensagemDe([&] { gerar(cobranca, linhas); }),
              QStringLiteral("Titulo não pertence ao banco 033 - Santander"));
    EXPECT_EQ(linhas.size(), 2); // the header and the first title stay

    // A command without a code of this bank stops the file instead of sending another one.
    cobranca.Titulos.Item(1).Cedente.ContaBancaria.Banco.setCodigo("033");
    cobranca.Titulos.Item(1).TipoOcorrencia = toRemessaConcederDesconto;
    // The message quotes the title's nosso número and seu número so that the failing title can be
    // found.
    EXPECT_EQ(MensagemDe([&] { gerar(cobranca, linhas); }),
              QStringLiteral("Ocorrência inválida em remessa - Nosso número: 1002 / Seu número: SEU2"));

    // A negative amount would shift the fields that follow it.
    cobranca.Titulos.Item(1).TipoOcorrencia = toRemessaBaixar;
    // fromCents(-100) is −1,00; the message prints it with a comma as the decimal separator.
    cobranca.Titulos.Item(1).ValorDocumento = Currency::fromCents(-100);
    EXPECT_EQ(MensagemDe([&] { gerar(cobranca, linhas); }),
              QStringLiteral("Valor inválido para o arquivo do banco: -1,00"));
}

TEST(Banco033, ReturnRefusals)
{
    auto lerCnab400 = Operacao<Retorno>("TrkBanco033", "LerRetornoCNAB400");
    ASSERT_TRUE(lerCnab400);
    TrkCobranca cobranca;
    cobranca.NomeArquivo = QStringLiteral("RET0103.TXT");
    TrkTitulo t;
    // A stale title shows that reading clears the list even when it then refuses an empty input.
    cobranca.Titulos.Adicionar(t);
    auto ler = [&](const QByteArrayList &linhas) {
        return MensagemDe([&] { rkCobranca::Executar<"LerRetorno">("033", kMsg, cobranca, linhas); });
    };

    EXPECT_EQ(ler({}), QStringLiteral("O retorno está vazio. Não há dados para processar"));
    EXPECT_EQ(cobranca.Titulos.Count(), 0);
    // LerRetorno picks a reader by record length: 240 columns has no reader for this bank, 400
    // goes to the CNAB 400 reader, and other lengths are refused.
    EXPECT_EQ(ler({QByteArray(240, '0')}),
              QStringLiteral("Processamento de arquivo retorno não está disponível para o banco 033 - Santander"));
    // Called directly, the CNAB 400 reader checks the length itself and marks the layout invalid.
    EXPECT_EQ(MensagemDe([&] { lerCnab400(cobranca, {QByteArray(240, '0')}); }),
              QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes"));
    EXPECT_EQ(cobranca.Layout, lcInvalido);
    // Layout is set to CNAB240 first so the next check shows that a 399-column record resets it to
    // lcInvalido.
    cobranca.Layout = lcCNAB240;
    EXPECT_EQ(ler({QByteArray(399, ' ')}), QStringLiteral("Tamanho de registro inválido: 399"));
    EXPECT_EQ(cobranca.Layout, lcInvalido);
    // COBRANCX fails the header-text check, and by then the layout has already become lcCNAB400.
    EXPECT_EQ(ler({Linha(400, {{1, "02RETORNO01COBRANCX"}, {77, "033"}})}),
              QStringLiteral("RET0103.TXT não é um arquivo de retorno de cobrança com layout CNAB400"));
    EXPECT_EQ(cobranca.Layout, lcCNAB400);
    EXPECT_EQ(ler({Cabecalho400("341")}),
              QStringLiteral("Este não é um retorno de cobrança do banco 033 - Santander"));

    // A field that is no number raises; the titles read before it stay.
    const QByteArray zeros(13, '0');
    const QByteArray bom = Linha(400, {{1, "1"}, {153, "0000000001000"}, {189, zeros}, {215, zeros},
                                       {228, zeros}, {241, zeros}, {267, zeros}, {280, zeros}});
    // Offset 152 is the value field that Linha placed at column 153.
    const QByteArray ruim = QByteArray(bom).replace(152, 13, "00000000X1000");
    EXPECT_FALSE(ler({Cabecalho400(), bom, ruim, "9"}).isEmpty());
    // The first detail, 10,00, is kept; the reader raises on the second and leaves the title it
    // already read.
    EXPECT_EQ(cobranca.Titulos.Count(), 1);
    EXPECT_EQ(cobranca.Titulos.Item(0).ValorDocumento, Currency::fromUnits(10));
    // An impossible date is refused as well.
    EXPECT_FALSE(ler({Cabecalho400("033", "320124"), "9"}).isEmpty());
}

TEST(Banco033, ReturnReadsHeaderAndDetails)
{
    TrkCobranca cobranca;
    // Columns read back below: 2-3 inscription type (02 company), 4 document, 18 agency, 22
    // account digit, 38 seu número (25 columns), 63 nosso número (11), 108 carteira, 111 credit
    // date, 117 document number, 153 value, 189 expenses, 215 IOF, 228 rebate, 241 discount, 267
    // interest, 280 other credits, 302 rejection reason.
    const QByteArray detalhe =
        Linha(400, {{1, "102"},
                    {4, "12345678000195"},
                    {18, "0123"},
                    {22, "7"},
                    {38, "SEU1"},
                    {63, "12300000100"},
                    {108, "5"},
                    {111, "020470"},
                    {117, "DOC-1"},
                    {153, "0000000123456"},
                    {189, "0000000000250"},
                    {215, "0000000000007"},
                    {228, "0000000000100"},
                    {241, "0000000000500"},
                    {267, "0000000000041"},
                    {280, "       123   "},
                    {302, "08"}});
    // A record whose type is not 1 is skipped, so its non-numeric value raises nothing.
    const QByteArray outro = Linha(400, {{1, "7"}, {153, "XXXXXXXXXXXXX"}});
    const QByteArray zeros(13, '0');
    // Type 01 marks the cedente as a private person; the value is 1 cent.
    const QByteArray segundo = Linha(400, {{1, "101"}, {153, "0000000000001"}, {189, zeros}, {215, zeros},
                                           {228, zeros}, {241, zeros}, {267, zeros}, {280, zeros}});
    // The last line is never read, whatever it holds.
    const QByteArray ultimo = Linha(400, {{1, "1"}, {153, "XXXXXXXXXXXXX"}});
    ASSERT_TRUE(rkCobranca::Executar<"LerRetorno">("033", kMsg, cobranca,
                                                   QByteArrayList{Cabecalho400(), detalhe, outro, segundo, ultimo}));
    EXPECT_EQ(cobranca.Layout, lcCNAB400);
    // Header date 150324 becomes 2024-03-15 at midnight, and the digits at 109 become file number
    // 42.
    EXPECT_EQ(cobranca.DataArquivo, QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(cobranca.NumeroArquivo, 42);
    ASSERT_EQ(cobranca.Titulos.Count(), 2);

    const TrkTitulo &t = cobranca.Titulos.Item(0);
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "033");
    // The cedente name comes from the header at column 47, not from the detail.
    EXPECT_EQ(t.Cedente.Nome, "PAPELARIA ACAI LTDA");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "0123");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "7");
    // Seu número keeps its trailing spaces to 25 columns, and the document number keeps them to
    // 10.
    EXPECT_EQ(t.SeuNumero, "SEU1" + QByteArray(21, ' '));
    EXPECT_EQ(t.NumeroDocumento, "DOC-1     ");
    EXPECT_EQ(t.NossoNumero, "12300000100");
    EXPECT_EQ(t.Carteira, "5");
    EXPECT_EQ(t.MotivoRejeicaoComando, "08");
    EXPECT_EQ(t.ValorDocumento, Currency::fromCents(123456));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromCents(250));
    EXPECT_EQ(t.ValorIOF, Currency::fromCents(7));
    EXPECT_EQ(t.ValorAbatimento, Currency::fromCents(100));
    EXPECT_EQ(t.ValorDesconto, Currency::fromCents(500));
    EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(41));
    // The spaces around 123 at column 280 are dropped, giving 1,23.
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromCents(123));
    // 020470 is 2 April, and year 70 falls in the 1900s.
    EXPECT_EQ(t.DataCredito, QDate(1970, 4, 2));

    const TrkTitulo &s = cobranca.Titulos.Item(1);
    EXPECT_EQ(s.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(s.ValorDocumento, Currency::fromCents(1));
    EXPECT_TRUE(s.DataCredito.isNull()); // a blank date is not set

    // The century: 69 is 2069, 70 is 1970.
    for (const auto &[ano, esperado] : {std::pair{"69", 2069}, std::pair{"70", 1970}}) {
        // A header-only return yields no titles, so each read also clears the titles from the
        // previous one.
        ASSERT_TRUE(rkCobranca::Executar<"LerRetorno">("033", kMsg, cobranca,
                                                       QByteArrayList{Cabecalho400("033", QByteArray("0101") + ano)}));
        EXPECT_EQ(cobranca.DataArquivo.date(), QDate(esperado, 1, 1));
        EXPECT_EQ(cobranca.Titulos.Count(), 0);
    }
}

TEST(Banco033, RemittanceComesBackThroughTheReturn)
{
    TrkCobranca remessa;
    remessa.Layout = lcCNAB400;
    TrkTitulo t;
    for (int n = 1; n <= 2; ++n) {
        PreencherTitulo(t, "033", n);
        t.Carteira = "1"; // Banespa's layout
        remessa.Titulos.Adicionar(t);
    }
    QByteArrayList linhas;
    ASSERT_TRUE(rkCobranca::Executar<"GerarRemessa">("033", kMsg, remessa, linhas));

    // The bank answers each detail with its own record, carrying the remittance's
    // fields at the positions of the return layout.
    QByteArrayList retorno{Cabecalho400()};
    // Indexes 1 up to size − 2 cover the details only, leaving out the header and the trailer.
    for (qsizetype i = 1; i + 1 < linhas.size(); ++i) {
        const QByteArray &r = linhas[i];
        // Remittance fields are copied to return columns: inscription and document, 0 plus the
        // three-digit agency at 18, agency plus the number padded to eight digits at 63, carteira,
        // the remittance date from 151 into the credit date at 111, document number, value, IOF,
        // rebate, discount from 180 and interest from 161.
        retorno << Linha(400, {{1, "1"}, {2, r.mid(1, 16)}, {18, "0" + r.mid(37, 3)},
                               {63, r.mid(37, 3) + r.mid(40, 7).trimmed().rightJustified(8, '0')},
                               {108, r.mid(107, 1)}, {111, r.mid(150, 6)}, {117, r.mid(110, 10)},
                               {153, r.mid(126, 13)}, {189, QByteArray(13, '0')}, {215, r.mid(192, 13)},
                               {228, r.mid(205, 13)}, {241, r.mid(179, 13)}, {267, r.mid(160, 13)},
                               {280, QByteArray(13, '0')}});
    }
    // A trailer is needed because the reader never reads the last line.
    retorno << "9" + QByteArray(399, ' ');

    TrkCobranca lida;
    ASSERT_TRUE(rkCobranca::Executar<"LerRetorno">("033", kMsg, lida, retorno));
    ASSERT_EQ(lida.Titulos.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TrkTitulo &enviado = remessa.Titulos.Item(i);
        const TrkTitulo &voltou = lida.Titulos.Item(i);
        // Nosso número comes back as the agency 123 plus the number padded to eight digits, 11
        // characters, as the detail test reads it.
        EXPECT_EQ(voltou.NossoNumero, "123" + enviado.NossoNumero.rightJustified(8, '0'));
        EXPECT_EQ(voltou.NumeroDocumento, enviado.NumeroDocumento.leftJustified(10, ' '));
        EXPECT_EQ(voltou.Cedente.NumeroCPFCGC, enviado.Cedente.NumeroCPFCGC);
        EXPECT_EQ(voltou.Cedente.TipoInscricao, enviado.Cedente.TipoInscricao);
        EXPECT_EQ(voltou.Carteira, enviado.Carteira.left(1));
        EXPECT_EQ(voltou.ValorDocumento, enviado.ValorDocumento);
        EXPECT_EQ(voltou.ValorIOF, enviado.ValorIOF);
        EXPECT_EQ(voltou.ValorAbatimento, enviado.ValorAbatimento);
        EXPECT_EQ(voltou.ValorDesconto, enviado.ValorDesconto);
        EXPECT_EQ(voltou.ValorMoraJuros, enviado.ValorMoraJuros);
        // The credit date equals DataDocumento only because the remittance date at 151 was copied
        // into column 111.
        EXPECT_EQ(voltou.DataCredito, enviado.DataDocumento);
    }
}

TEST(Banco033, ConfigurationAdvice)
{
    // The expected texts show the joining rule: a space separates the cedente and carteira
    // messages, but none comes before the extra message. A carteira that trims to 101 needs no
    // advice, while "12 " with its trailing space counts as three characters.
    const struct
    {
        const char *cedente, *extra, *carteira, *conselho;
    } casos[] = {
        {"", "", " 101", ""}, // a Santander portfolio needs nothing
        {"1234567", "12", "123", ""},
        {"123456", "12", "123", "O campo código do cedente deve conter 7 caracteres sem o \"-\" do digito."},
        {"1234567", "12", "12",
         "Campo Carteira-Variação é recomendado 3 caracteres."},
        {"1234567", "1", "123", "Campo Extra é recomendado 2 caracteres."},
        {"123-4", "1", "12 ",
         "O campo código do cedente deve conter 7 caracteres sem o \"-\" do digito.Campo Extra é "
         "recomendado 2 caracteres."},
        {"", "", "", "O campo código do cedente deve conter 7 caracteres sem o \"-\" do digito. Campo "
                     "Carteira-Variação é recomendado 3 caracteres.Campo Extra é recomendado 2 caracteres."},
    };
    for (const auto &c : casos) {
        // The operation overwrites this text and must leave it empty when there is nothing to
        // advise.
        QByteArray conselho = "velho";
        rkCobranca::Executar<"HintHomologacao">("033", kMsg, conselho, "033", "1", "2", c.cedente, "0123",
                                                "4", c.extra, c.carteira);
        // The expected text is converted with cp1252 before the bytes are compared.
        EXPECT_EQ(conselho, cp1252(c.conselho)) << c.cedente << "|" << c.extra << "|" << c.carteira;
    }
}

TEST(Banco033, OccurrenceAndReasonTexts)
{
    auto ocorrencia = Operacao<QByteArray(const QByteArray &)>("TrkBanco033", "VerificaOcorrenciaOriginal");
    auto motivo = Operacao<QByteArray(const QByteArray &, const QByteArray &)>(
        "TrkBanco033", "VerificaMotivoRejeicaoComando");
    ASSERT_TRUE(ocorrencia && motivo);
    // Blank, unknown (99) and unlisted (16) codes give an empty text, not an error.
    EXPECT_EQ(ocorrencia("  "), "");
    EXPECT_EQ(ocorrencia("06"), cp1252("06-Liquidação Normal"));
    EXPECT_EQ(ocorrencia("30"), "30-Desconto concedido");
    EXPECT_EQ(ocorrencia("16"), "");
    EXPECT_EQ(ocorrencia("99"), "");

    // The reason text depends on the occurrence as well: reason 04 reads differently under 29 and
    // 03, and has no text under 06.
    EXPECT_EQ(motivo("04", "29"), "04-Sacado transferiu domicilio");
    EXPECT_EQ(motivo("04", "03"), cp1252("04-Código de ocorrência não permitida para carteira"));
    EXPECT_EQ(motivo("74", "26"), cp1252("74-Novo \"uso da empresa\" inválido"));
    EXPECT_EQ(motivo("94", "03"), cp1252("94-Tarifa de contratação de título descontado"));
    EXPECT_EQ(motivo("23", "29"), "23-Sacado mudou-se");
    EXPECT_EQ(motivo("04", "06"), "");
    EXPECT_EQ(motivo("  ", "03"), "");
    EXPECT_EQ(motivo("01", "03"), "");
    EXPECT_EQ(motivo("24", "29"), "");
}

TEST(Banco033, ReturnLineParser)
{
    // KxLerRetorno chooses a layout from the header length and writes key and value text read with
    // ValorDe; keys expected as <ausente> are not written.
    auto ler = [](const QByteArray &cabecalho, const QByteArray &detalhe) {
        QByteArray texto = "velho";
        rkCobranca::Executar<"KxLerRetorno">("033", kMsg, cabecalho, QByteArray(), detalhe, texto);
        return texto;
    };

    // 120 columns: the correction is paid on top.
    QByteArray texto = ler(QByteArray(120, ' '),
                           Linha(120, {{24, "06"}, {37, "0000000000150"}, {76, "0000000010000"}}));
    // The paid value 101,50 is the 100,00 issued at column 76 plus the 1,50 at column 37.
    EXPECT_EQ(ValorDe(texto, "valorpago"), "101,50");
    EXPECT_EQ(ValorDe(texto, "valoremitido"), "100,00");

    const QByteArray cabecalho240 = Linha(240, {{59, "000012345678"}});
    texto = ler(cabecalho240, Linha(240, {{14, "T"}, {16, "06"}, {24, "0001234567890"},
                                          {38, "XXX123000001001"}, {53, "4"},
                                          {78, "000000000012345"}, {194, "000000000000150"}}));
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "0001234567890");
    // The number is the last 12 characters of columns 38-52, skipping XXX, then a space and the
    // digit at 53.
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "123000001001 4");
    EXPECT_EQ(ValorDe(texto, "valoremitido"), "123,45");
    EXPECT_EQ(ValorDe(texto, "taxa"), "1,50");
    // The account comes from header columns 59-70, not from the segment.
    EXPECT_EQ(ValorDe(texto, "contacorrente"), "000012345678");
    EXPECT_EQ(ValorDe(texto, "mensagem"), "<ausente>");

    // Segment U dates are DDMMYYYY, and an all-zero credit date is left out.
    texto = ler(cabecalho240, Linha(240, {{14, "U"}, {138, "15032024"}, {146, "00000000"}}));
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "<ausente>");

    // Santander's 7 digits and digit at 63-70, given back as its slips print them.
    texto = ler(Cabecalho400(), Linha(400, {{63, "00010014"}, {109, "02"}}));
    // Columns 63-70 hold seven digits and the digit, which come back padded to 12 with a space
    // before the digit.
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "000000001001 4");
    EXPECT_EQ(ValorDe(texto, "codmovremessa"), "02");

    // A 100-column header matches no layout, and the text is emptied rather than left as velho.
    EXPECT_EQ(ler(QByteArray(100, ' '), Linha(400, {{63, "1"}})), "");
}

// Carteiras 101, 102 and 201: the slip, the remittance and the return carry one
// number and one digit. The bank registers 7 digits and their digit (Santander CNAB
// 400, nosso número at 63-70); the slip prints them in 12 positions with the same
// digit, which the agency in front of the number used to change (agency 057 shows it).
TEST(Banco033, SlipRemittanceAndReturnAgreeOnOneNumber)
{
    for (const char *carteira : {"101", "102", "201"}) {
        SCOPED_TRACE(carteira);
        TrkTitulo t;
        PreencherTitulo(t, "033", 1);
        // Agency 0057 is chosen because putting it in front of the number changes the digit (see
        // below).
        t.Cedente.ContaBancaria.CodigoAgencia = "0057";
        t.Carteira = carteira;
        t.NossoNumero = "41";
        t.SeuNumero = "41";

        QByteArray agencia, nossoBoleto, cart, especie;
        rkCobranca::Executar<"FormatarBoleto">("033", kMsg, t, agencia, nossoBoleto, cart, especie);
        // 41 padded to 12 gives digit 8: 1×2 + 4×3 = 14, 14 mod 11 is 3, and 11 − 3 is 8.
        EXPECT_EQ(nossoBoleto, "000000000041 8");
        QByteArray campo;
        rkCobranca::Executar<"GetCampoLivreCodigoBarra">("033", kMsg, t, campo);
        // Free-field offsets 8-20 carry the same 12 digits and digit as the slip.
        EXPECT_EQ(campo.mid(8, 13), "0000000000418");

        // The remittance of the number as the slip stored it.
        TrkCobranca remessa;
        remessa.Layout = lcCNAB400;
        // The slip text, space and digit included, is fed back as nosso número, and the remittance
        // must reduce it to 0000041 and digit 8 at columns 63-70.
        t.NossoNumero = nossoBoleto;
        remessa.Titulos.Adicionar(t);
        QByteArrayList linhas;
        ASSERT_TRUE(rkCobranca::Executar<"GerarRemessa">("033", kMsg, remessa, linhas));
        EXPECT_EQ(linhas.at(1).mid(62, 8), "00000418");

        // The bank's return of that detail gives the slip's number back.
        QByteArray texto;
        // Only the header length and columns 63-70 and 109 are set, which is enough to parse the
        // number back.
        rkCobranca::Executar<"KxLerRetorno">("033", kMsg, Cabecalho400(), QByteArray(),
                                             Linha(400, {{63, linhas.at(1).mid(62, 8)}, {109, "06"}}), texto);
        EXPECT_EQ(ValorDe(texto, "nossonumero"), nossoBoleto);
    }
    // A number printed before with the agency in front is the same title.
    TrkTitulo antigo;
    PreencherTitulo(antigo, "033", 1);
    antigo.Cedente.ContaBancaria.CodigoAgencia = "0057";
    antigo.Carteira = "101";
    // With 057 in front, the weighted sum of 057000000041 is 55, remainder 0, which gave the 0
    // printed here. The digit is computed on 000000000041 and gives 8.
    antigo.NossoNumero = "057000000041 0";
    EXPECT_EQ(antigo.DigitoNossoNumero(), "8");
    // Beyond 7 digits the bank has no place for it.
    antigo.NossoNumero = "000012345678 1";
    // More than seven significant digits cannot fit columns 63-70, so DigitoNossoNumero raises.
    EXPECT_NE(MensagemDe([&] { antigo.DigitoNossoNumero(); }), "");
}
