// Bank 151: check digits with the ASBACE pair, slip fields, the CNAB 240
// remittance, the refused return files and the return-line parser.
#include "rkCobranca.h"

#include "RetornoPadrao.h"
#include "support/ConferirCampos.h"
#include "support/rkCnabTeste.h"

#include <gtest/gtest.h>

using namespace rkCnabTeste;

namespace {

using Remessa = bool(TrkCobranca &, QByteArrayList &);
using Retorno = bool(TrkCobranca &, const QByteArrayList &);
using CampoLivreOp = void(const TrkTitulo &, QByteArray &);
using BoletoOp = void(TrkTitulo &, QByteArray &, QByteArray &, QByteArray &, QByteArray &);
using NossoNumeroOp = void(QByteArray &, const QByteArray &);
using LinhaOp = void(const QByteArray &, const QByteArray &, const QByteArray &, QByteArray &);
using DicaOp = void(QByteArray &, const QByteArray &, const QByteArray &, const QByteArray &,
                    const QByteArray &, const QByteArray &, const QByteArray &, const QByteArray &,
                    const QByteArray &);
using Digito1Op = QByteArray(const QByteArray &);
using Digito2Op = QByteArray(QByteArray &);

// Op looks up a published TrkBanco151 operation by name through Operacao, typed as the function F.
// If nothing is found, EXPECT_TRUE records a failure that names the operation, but the pointer is
// still returned. Callers invoke it directly without checking it.
template<typename F>
F *Op(const char *nome)
{
    F *f = Operacao<F>("TrkBanco151", nome);
    EXPECT_TRUE(f) << nome;
    return f;
}

// The worked example: agency 1, convenio 5, account 123-4.
void Exemplo(TrkTitulo &t, const QByteArray &nossoNumero)
{
    // The account fields are given unpadded. FormatarBoleto in SlipFields pads them: agency 1
    // becomes 0001, convenio 5 becomes 05 and account 123 becomes 0000123.
    t.Cedente.ContaBancaria.Banco.setCodigo("151");
    t.Cedente.ContaBancaria.CodigoAgencia = "1";
    t.Cedente.ContaBancaria.NumeroConta = "123";
    t.Cedente.ContaBancaria.DigitoConta = "4";
    t.convenio = "5";
    t.NossoNumero = nossoNumero;
}

// Two titles due in 2026; the second without interest or discount, issued by the bank.
void Lote(TrkCobranca &cobranca)
{
    // Sets up the CNAB 240 batch. NumeroArquivo 17 shows up as 000017 at column 158 of the file
    // header and as 00000017 at column 184 of the batch header. DataArquivo appears there as
    // 27022026 and 140509.
    cobranca.Layout = lcCNAB240;
    cobranca.NumeroArquivo = 17;
    cobranca.DataArquivo = QDateTime(QDate(2026, 2, 27), QTime(14, 5, 9));
    // PreencherTitulo fills each title from its index n. The refusal messages below show nosso
    // número 1001 and 1002 and seu número SEU1 and SEU2.
    for (int n = 1; n <= 2; ++n) {
        TrkTitulo t;
        PreencherTitulo(t, "151", n);
        // The due dates are written as ddmmyyyy at column 73 of segment P: 09032026 for the first
        // title and 31122026 for the second.
        t.DataVencimento = n == 1 ? QDate(2026, 3, 9) : QDate(2026, 12, 31);
        if (n == 1) {
            // This discount date appears as 01032026 at column 138 of the first segment P.
            t.DataDesconto = QDate(2026, 3, 1);
        } else {
            // With zero interest and discount, the second title's interest and discount blocks at
            // columns 113 and 137 hold only a code followed by zeros.
            t.ValorDesconto = Currency();
            t.ValorMoraJuros = Currency();
            t.EmissaoBoleto = ebBancoEmite;
            // The short CEP 8001 is completed with zeros on the right and comes out as 80010000 at
            // column 129 of segment Q.
            t.Sacado.Endereco.CEP = "8001";
        }
        cobranca.Titulos.Adicionar(t);
    }
    // A copy in the list starts without convenio: the first title's is the account's.
    cobranca.Titulos.Item(0).convenio = "7";
}

// Runs GerarRemessa inside MensagemDe and returns the captured message text. The remittance tests
// treat an empty string as success, and the boolean result is discarded.
QString Gerar(TrkCobranca &cobranca, QByteArrayList &linhas)
{
    return MensagemDe([&] { Op<Remessa>("GerarRemessa")(cobranca, linhas); });
}

// The output starts as "velho" so that a test can see KxLerRetorno replace it; the header of 150
// columns below leaves it empty. The middle argument is always passed empty.
QByteArray LerLinha(const QByteArray &cabecalho, const QByteArray &detalhe)
{
    QByteArray texto = "velho";
    Op<LinhaOp>("KxLerRetorno")(cabecalho, QByteArray(), detalhe, texto);
    return texto;
}

} // namespace

TEST(Banco151, PublishedOperationsAndName)
{
    // The published names must match exactly and in this order, so adding or removing an operation
    // means changing this list.
    EXPECT_EQ(OperacoesPublicadas("TrkBanco151"),
              QByteArrayList({"CalcularDigitoNossoNumero", "Digito1ASBACE", "Digito2ASBACE", "FormatarBoleto",
                              "GerarRemessa", "GerarRemessaCNAB240", "GerarRemessaCNAB400",
                              "GetCampoLivreCodigoBarra", "GetNomeBanco", "GetNossoNumero", "HintHomologacao",
                              "KxLerRetorno", "LerRetorno", "LerRetornoCNAB240", "LerRetornoCNAB400"}));
    TrkBanco banco;
    banco.setCodigo("151");
    EXPECT_EQ(banco.Nome(), "Nossa Caixa");
}

TEST(Banco151, CheckDigitFreeFieldAndBarCode)
{
    // In each case, nossoNumero feeds Exemplo and digito is the expected check digit; nullptr
    // skips that check. campoLivre is the 25-character free field, and doCodigo is what
    // GetNossoNumero reads back from a bar code built around that free field.
    const struct
    {
        const char *nossoNumero, *digito, *campoLivre, *doCodigo;
    } casos[] = {
        // Input 00010500001234990000001, weighted sum 87; ASBACE pair 6 and 9.
        {"1", "3", "9900000010001500012315169", "990000001"},
        // The second digit meets remainder 1: the first, 9, becomes 0.
        {"151", nullptr, "9900001510001500012315106", "990000151"},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Exemplo(t, c.nossoNumero);
        if (c.digito)
            EXPECT_EQ(t.DigitoNossoNumero(), QByteArray(c.digito));
        QByteArray campo;
        Op<CampoLivreOp>("GetCampoLivreCodigoBarra")(t, campo);
        EXPECT_EQ(campo, QByteArray(c.campoLivre)) << c.nossoNumero;
        QByteArray nosso = "velho";
        // The nosso número read back is the first nine characters of the free field:
        // 9900000010001500012315169 gives 990000001. The "velho" seed shows the output is
        // overwritten.
        Op<NossoNumeroOp>("GetNossoNumero")(nosso, CodigoBarras("151", "9680", "0000123456", campo));
        EXPECT_EQ(nosso, QByteArray(c.doCodigo));
    }

    // A sum that is a multiple of 10 gives 0 (the first title of the remittance below).
    TrkTitulo t;
    // PreencherTitulo fills this title as the first of the remittance, and convenio 7 is set the
    // same way Lote sets it.
    PreencherTitulo(t, "151", 1);
    t.convenio = "7";
    EXPECT_EQ(t.DigitoNossoNumero(), "0");
    // Letters count as 0 and never stop the digit.
    Exemplo(t, "1");
    // Everything except the agency matches the first table case, so the expected 3 is that case's
    // digit.
    t.Cedente.ContaBancaria.CodigoAgencia = "A1";
    EXPECT_EQ(t.DigitoNossoNumero(), "3");
}

TEST(Banco151, AsbaceDigitsByName)
{
    // Digito1ASBACE takes 23 digits, and all zeros gives digit 0.
    const QByteArray zeros(23, '0');
    EXPECT_EQ(Op<Digito1Op>("Digito1ASBACE")(zeros), "0");
    // 2 x 9 = 18 counts as 9.
    EXPECT_EQ(Op<Digito1Op>("Digito1ASBACE")("9" + QByteArray(22, '0')), "1");
    // These are the first 23 characters of the first free field. The result 6 is the 24th
    // character of 9900000010001500012315169.
    EXPECT_EQ(Op<Digito1Op>("Digito1ASBACE")("99000000100015000123151"), "6");

    // entrada is passed by non-const reference, digito is the returned second digit, and texto is
    // what the caller's buffer holds afterwards.
    const struct
    {
        const char *entrada, *digito, *texto;
    } casos[] = {
        {"990000001000150001231516", "9", "990000001000150001231516"},
        // Remainder 1: the first digit 9 becomes 0 in the caller's text.
        {"990000151000150001231519", "6", "990000151000150001231510"},
        // Bank 151 trims the text in place first.
        {" 990000151000150001231519 ", "6", "990000151000150001231510"},
        // A short text is completed with zeros when the first digit is corrected.
        {"8", "8", "800000000000000000000001"},
    };
    // Each case checks both the returned digit and the in-place change to the argument.
    for (const auto &c : casos) {
        QByteArray texto = c.entrada;
        EXPECT_EQ(Op<Digito2Op>("Digito2ASBACE")(texto), QByteArray(c.digito)) << c.entrada;
        EXPECT_EQ(texto, QByteArray(c.texto)) << c.entrada;
    }
}

TEST(Banco151, SlipFields)
{
    // Each document kind maps to the abbreviation printed on the slip. edCheque and edWarrant give
    // an empty abbreviation, which replaces the "XX" seed.
    const struct
    {
        TEspecieDocumento especie;
        const char *sigla;
    } especies[] = {
        {edAluguel, "AL"}, {edApoliceSeguro, "AP"}, {edContribuicaoConfederativa, "CC"},
        {edDuplicataMercantil, "DM"}, {edDuplicataRural, "DR"}, {edDuplicataServico, "DS"},
        {edFatura, "FT"}, {edLetraCambio, "LC"}, {edNotaDebito, "ND"}, {edNotaPromissoria, "NP"},
        {edNotaPromissoriaRural, "NPR"}, {edNotaSeguro, "NS"}, {edRecibo, "RC"},
        {edTriplicataMercantil, "TM"}, {edTriplicataServico, "TS"}, {edCheque, ""}, {edWarrant, ""},
    };
    for (const auto &e : especies) {
        TrkTitulo t;
        Exemplo(t, "1");
        // The lower-case carteira comes back upper-cased in the carteira field.
        t.Carteira = "cident";
        t.EspecieDocumento = e.especie;
        QByteArray agencia, nossoNumero, carteira, especie = "XX";
        Op<BoletoOp>("FormatarBoleto")(t, agencia, nossoNumero, carteira, especie);
        EXPECT_EQ(agencia, "0001 05 0000123 4");
        // The nosso número is nine characters, a space, then the check digit 3 from the first case
        // of CheckDigitFreeFieldAndBarCode.
        EXPECT_EQ(nossoNumero, "990000001 3");
        EXPECT_EQ(carteira, "CIDENT");
        EXPECT_EQ(especie, QByteArray(e.sigla)) << e.especie;
    }
}

TEST(Banco151, Remittance240LineByLine)
{
    TrkCobranca cobranca;
    Lote(cobranca);
    QByteArrayList linhas;
    ASSERT_EQ(Gerar(cobranca, linhas), "");
    // Checks eight lines of 240 columns each, with 151 in columns 1 to 3. The second call reads
    // the seven columns from column 8, giving the order file header, batch header, P, Q, P, Q,
    // batch trailer, file trailer. The records are numbered 00001 to 00004.
    ConferirTipos(linhas, 240, 1, 3, {"151", "151", "151", "151", "151", "151", "151", "151"});
    ConferirTipos(linhas, 240, 8, 7, {"0" + B(6), "1R01000", "300001P", "300002Q", "300003P", "300004Q",
                                      "5" + B(6), "9" + B(6)});
    const QByteArray nome = "PAPELARIA ACAI LTDA" + B(11);
    const QByteArray zeros15(15, '0');
    // Each entry is a line index, a 1-based column, a width and the expected text. B(n) stands for
    // n blanks, so the company name is padded to 30 columns with B(11).
    ConferirCampos(linhas, {
        // file header
        {0, 1, 3, "151"}, {0, 4, 4, "0000"}, {0, 8, 1, "0"}, {0, 9, 9, B(9)}, {0, 18, 1, "2"},
        {0, 19, 14, "12345678000195"}, {0, 33, 20, B(20)}, {0, 53, 5, "00123"}, {0, 58, 1, "4"},
        {0, 59, 4, "0000"}, {0, 63, 2, "07"}, {0, 65, 6, "045678"}, {0, 71, 1, "9"}, {0, 72, 1, " "},
        {0, 73, 30, nome}, {0, 103, 30, "NOSSA CAIXA-NOSSO BANCO" + B(7)}, {0, 133, 10, B(10)},
        {0, 143, 1, "1"}, {0, 144, 8, "27022026"}, {0, 152, 6, "140509"}, {0, 158, 6, "000017"},
        {0, 164, 3, "020"}, {0, 167, 5, "00000"}, {0, 172, 69, B(69)},
        // batch header
        {1, 1, 3, "151"}, {1, 4, 4, "0001"}, {1, 8, 1, "1"}, {1, 9, 1, "R"}, {1, 10, 2, "01"},
        {1, 12, 2, "00"}, {1, 14, 3, "020"}, {1, 17, 1, " "}, {1, 18, 1, "2"},
        {1, 19, 15, "012345678000195"}, {1, 34, 20, B(20)}, {1, 54, 5, "00123"}, {1, 59, 1, "4"},
        {1, 60, 4, "0000"}, {1, 64, 2, "07"}, {1, 66, 6, "045678"}, {1, 72, 1, "9"}, {1, 73, 1, " "},
        {1, 74, 30, nome}, {1, 104, 3, "000"}, {1, 107, 3, "000"}, {1, 110, 40, B(40)}, {1, 150, 34, B(34)},
        {1, 184, 8, "00000017"}, {1, 192, 8, "27022026"}, {1, 200, 8, "00000000"}, {1, 208, 33, B(33)},
        // segment P of the first title
        {2, 1, 3, "151"}, {2, 4, 4, "0001"}, {2, 8, 1, "3"}, {2, 9, 5, "00001"}, {2, 14, 1, "P"},
        {2, 15, 1, " "}, {2, 16, 2, "01"}, {2, 18, 5, "00123"}, {2, 23, 1, "4"}, {2, 24, 6, "045678"},
        {2, 30, 1, "9"}, {2, 31, 2, "00"}, {2, 33, 3, B(3)}, {2, 36, 6, "000000"}, {2, 42, 9, "990001001"},
        {2, 51, 1, "0"}, {2, 52, 2, "06"}, {2, 54, 1, "2"}, {2, 55, 1, "2"}, {2, 56, 1, "0"},
        {2, 57, 3, B(3)}, {2, 60, 13, "000000000SEU1"}, {2, 73, 8, "09032026"},
        {2, 81, 15, "000000000123456"}, {2, 96, 5, "00000"}, {2, 101, 1, " "}, {2, 102, 2, "02"},
        {2, 104, 1, "A"}, {2, 105, 8, "02032024"}, {2, 113, 1, "1"}, {2, 114, 8, B(8)},
        {2, 122, 15, "000000000000041"}, {2, 137, 1, "1"}, {2, 138, 8, "01032026"},
        {2, 146, 15, "000000000000500"}, {2, 161, 30, B(30)}, {2, 191, 25, "SEU1" + B(21)},
        {2, 216, 2, "00"}, {2, 218, 4, B(4)}, {2, 222, 2, "00"}, {2, 224, 3, B(3)}, {2, 227, 3, "000"},
        {2, 230, 11, B(11)},
        // segment Q of the first title
        {3, 1, 3, "151"}, {3, 4, 4, "0001"}, {3, 8, 1, "3"}, {3, 9, 5, "00002"}, {3, 14, 1, "Q"},
        {3, 15, 1, " "}, {3, 16, 2, "01"}, {3, 18, 1, "1"}, {3, 19, 15, "000011144477735"},
        {3, 34, 40, "JOSE ARAUJO" + B(29)}, {3, 74, 40, "RUA DAS FLORES 100 SALA 1" + B(15)},
        {3, 114, 15, "CENTRO" + B(9)}, {3, 129, 8, "01310100"}, {3, 137, 15, "JUNDIAI" + B(8)},
        {3, 152, 2, "SP"}, {3, 154, 1, "0"}, {3, 155, 15, zeros15}, {3, 170, 40, B(40)}, {3, 210, 31, B(31)},
        // the second title: its own digit (no convenio in the list's copy), issued by the
        // bank, no interest, no discount, a receipt
        {4, 42, 10, "9900010024"}, {4, 55, 1, "1"}, {4, 60, 13, "000000000SEU2"}, {4, 73, 8, "31122026"},
        {4, 81, 15, "000000000246912"}, {4, 102, 3, "17N"}, {4, 113, 24, "3" + B(8) + zeros15},
        {4, 137, 24, "1" + QByteArray(23, '0')},
        {5, 18, 16, "2098765432000110"}, {5, 34, 40, "MERCEARIA AVILA & FILHOS COMERCIO DE ALI"},
        {5, 74, 40, "RUA DAS FLORES 200 SALA 2" + B(15)}, {5, 129, 8, "80010000"},
        // trailers
        {6, 1, 3, "151"}, {6, 4, 4, "0001"}, {6, 8, 1, "5"}, {6, 9, 9, B(9)}, {6, 18, 6, "000006"},
        {6, 24, 217, B(217)},
        {7, 1, 3, "151"}, {7, 4, 4, "9999"}, {7, 8, 1, "9"}, {7, 9, 9, B(9)}, {7, 18, 6, "000001"},
        {7, 24, 6, "000008"}, {7, 30, 6, "000000"}, {7, 36, 205, B(205)},
    });

    // The same file by its own name.
    QByteArrayList direto;
    // The direct writer must give exactly the lines GerarRemessa produced through the layout.
    ASSERT_TRUE(Op<Remessa>("GerarRemessaCNAB240")(cobranca, direto));
    EXPECT_EQ(direto, linhas);
}

TEST(Banco151, RemittanceCountsAndRefusals)
{
    // For 1 to 3 titles the file has 2n+4 lines: two headers, P and Q per title, and two trailers.
    for (int n = 1; n <= 3; ++n) {
        TrkCobranca cobranca;
        cobranca.Layout = lcCNAB240;
        for (int i = 1; i <= n; ++i) {
            TrkTitulo t;
            PreencherTitulo(t, "151", i);
            cobranca.Titulos.Adicionar(t);
        }
        QByteArrayList linhas;
        ASSERT_EQ(Gerar(cobranca, linhas), "");
        ASSERT_EQ(linhas.size(), 2 * n + 4);
        // The batch trailer's count in columns 18 to 23 includes its own header and trailer, so it
        // is 2n+2; n = 2 gives 000006, as in Lote.
        EXPECT_EQ(linhas[2 * n + 2].mid(17, 6), QByteArray::number(2 * n + 2).rightJustified(6, '0'));
        // The file trailer holds one batch, 000001, followed by the total line count 2n+4; n = 2
        // gives 000008.
        EXPECT_EQ(linhas.last().mid(17, 12), "000001" + QByteArray::number(2 * n + 4).rightJustified(6, '0'));
    }

    TrkCobranca cobranca;
    Lote(cobranca);
    // The list starts with "velha" so the test can see whether it is cleared or kept.
    QByteArrayList linhas{"velha"};

    // Another bank's title: the lines before it stay.
    cobranca.Titulos.Item(1).Cedente.ContaBancaria.Banco.setCodigo("237");
    EXPECT_EQ(Gerar(cobranca, linhas), "O título (Nosso Número: 1002) não pertence ao banco 151 (Nossa Caixa)");
    // The four lines are the two headers plus segments P and Q of the first title, which was
    // written before the refusal.
    EXPECT_EQ(linhas.size(), 4);
    cobranca.Titulos.Item(0).Cedente.ContaBancaria.Banco.setCodigo("001");
    EXPECT_EQ(Gerar(cobranca, linhas), "O título (Nosso Número: 1001) não pertence ao banco 151 (Nossa Caixa)");
    // With the first title refused, nothing is written, and the old "velha" entry is gone as well.
    EXPECT_TRUE(linhas.isEmpty());

    TrkCobranca outra;
    Lote(outra);
    outra.Titulos.Item(0).TipoOcorrencia = toRemessaConcederDesconto;
    // This occurrence is refused, and the message names both the nosso número and the seu número.
    EXPECT_EQ(Gerar(outra, linhas), "Ocorrência inválida em remessa - Nosso número: 1001 / Seu número: SEU1");
    outra.Titulos.Item(0).TipoOcorrencia = toRemessaAlterarNomeEnderecoSacado;
    outra.Titulos.Item(1).EmissaoBoleto = ebBancoReemite;
    EXPECT_EQ(Gerar(outra, linhas),
              "Identificação inválida de emissão de boleto em remessa - Nosso número: 1002 / Seu número: SEU2");
    // The name-and-address change is accepted for the first title, whose segment P carries 31 in
    // columns 16 and 17 even though the second title is then refused.
    EXPECT_EQ(linhas[2].mid(15, 2), "31");
    outra.Titulos.Item(1).EmissaoBoleto = ebClienteEmite;
    // A negative amount would shift every later field: refused.
    outra.Titulos.Item(1).ValorDocumento = Currency::fromCents(-100);
    // The line count is streamed only to help diagnose a failure.
    EXPECT_TRUE(Gerar(outra, linhas).startsWith("Valor inválido para o arquivo do banco")) << linhas.size();

    outra.Titulos.Clear();
    // An empty title list is refused with its own message.
    EXPECT_EQ(Gerar(outra, linhas), "Não há títulos para gerar remessa");

    // No 400-column writer: the lines stay as they were.
    Lote(outra);
    outra.Layout = lcCNAB400;
    linhas = {"velha"};
    EXPECT_EQ(Gerar(outra, linhas),
              "Processamento de arquivo remessa CNAB400 não está disponível para o banco 151 - Nossa Caixa");
    EXPECT_EQ(MensagemDe([&] { Op<Remessa>("GerarRemessaCNAB400")(outra, linhas); }),
              "Processamento de arquivo remessa CNAB400 não está disponível para o banco 151 - Nossa Caixa");
    outra.Layout = lcInvalido;
    // An invalid layout makes GerarRemessa return false, with no message checked.
    EXPECT_FALSE(Op<Remessa>("GerarRemessa")(outra, linhas));
    EXPECT_EQ(linhas, QByteArrayList{"velha"});
}

TEST(Banco151, ReturnFilesAreRefused)
{
    // Every case starts with Layout lcCNAB400 and one title. After LerRetorno, the layout is the
    // one found from the line lengths (empty input keeps lcCNAB400), and the title list is always
    // emptied.
    const struct
    {
        QByteArrayList linhas;
        TLayoutCNAB layout;
        const char *mensagem;
    } casos[] = {
        {{}, lcCNAB400, "O retorno está vazio. Não há dados para processar"},
        {{QByteArray(240, '0'), QByteArray(240, '3')}, lcCNAB240,
         "Processamento de arquivo retorno CNAB240 não está disponível para o banco 151 - Nossa Caixa"},
        // Another bank's 400-column return meets the same refusal.
        {{Linha(400, {{1, "02RETORNO01COBRANCA"}, {77, "001"}}), Linha(400, {{1, "1"}})}, lcCNAB400,
         "Processamento de arquivo retorno CNAB400 não está disponível para o banco 151 - Nossa Caixa"},
        {{QByteArray(239, ' ')}, lcInvalido, "Tamanho de registro inválido: 239"},
        {{"ABC"}, lcInvalido, "Tamanho de registro inválido: 3"},
    };
    for (const auto &c : casos) {
        TrkCobranca cobranca;
        cobranca.Layout = lcCNAB400;
        TrkTitulo t;
        cobranca.Titulos.Adicionar(t);
        EXPECT_EQ(MensagemDe([&] { Op<Retorno>("LerRetorno")(cobranca, c.linhas); }), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(cobranca.Layout, c.layout) << c.mensagem;
        EXPECT_EQ(cobranca.Titulos.Count(), 0);
    }
    TrkCobranca cobranca;
    // The direct readers refuse even empty input.
    EXPECT_EQ(MensagemDe([&] { Op<Retorno>("LerRetornoCNAB240")(cobranca, {}); }),
              "Processamento de arquivo retorno CNAB240 não está disponível para o banco 151 - Nossa Caixa");
    EXPECT_EQ(MensagemDe([&] { Op<Retorno>("LerRetornoCNAB400")(cobranca, {}); }),
              "Processamento de arquivo retorno CNAB400 não está disponível para o banco 151 - Nossa Caixa");
}

TEST(Banco151, ReturnLineParser)
{
    const QByteArray cabecalho120(120, ' ');
    const QByteArray cabecalho240 = Linha(240, {{59, "000000045678"}});
    const QByteArray cabecalho400 = Linha(400, {{32, "123456789"}});
    const QByteArray t240 = Linha(240, {{14, "T"}, {16, "06"}, {18, " 00123"}, {24, "0000004567890"},
                                        {38, "GERAL"}, {47, "990000001"}, {56, "3"},
                                        {80, "000000000123456"}, {106, "SEU1"}, {199, "00000000000"},
                                        {210, "000000000000250"}});
    const QByteArray u240 = Linha(240, {{14, "U"}, {80, "000000000123497"}, {141, "10032026"},
                                        {149, "11032026"}});
    const QByteArray detalhe400 = Linha(400, {{1, "1"}, {36, "99"}, {63, "0000001"}, {70, "3"},
                                              {109, "06"}, {153, "0000000123456"}});

    // Builds the default reading and overrides only the named fields, so each comparison shows
    // just where bank 151 differs from RetornoPadrao.
    auto esperado = [](const QByteArray &cabecalho, const QByteArray &detalhe,
                       std::initializer_list<std::pair<const char *, QByteArray>> trocas) {
        TrkValores lista = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, {}, detalhe);
        for (const auto &[nome, valor] : trocas)
            lista.definir(nome, valor);
        return lista.texto();
    };
    // Segment T: nosso número is 990000001 from column 47, a space, and 3 from column 56. Fee
    // 000000000000250 from column 210 reads as 2,50. The amount from column 80 reads as 1.234,56.
    // The agency is 00123, and the account is the 13 characters from column 24.
    EXPECT_EQ(LerLinha(cabecalho240, t240).toStdString(),
              esperado(cabecalho240, t240, {{"nossonumero", "990000001 3"}, {"taxa", "2,50"},
                                            {"valoremitido", "1.234,56"}, {"agencia", "00123"},
                                            {"contacorrentecob", "0000004567890"}}).toStdString());
    EXPECT_EQ(ValorDe(LerLinha(cabecalho240, t240), "seunumero"), "SEU1");
    // Segment U: dates at columns 141 and 149 turn ddmmyyyy into dd/mm/yyyy, and 000000000123497
    // becomes 1.234,97.
    EXPECT_EQ(LerLinha(cabecalho240, u240),
              esperado(cabecalho240, u240, {{"dtliquidacao", "10/03/2026"}, {"dtcredito", "11/03/2026"},
                                            {"valorpago", "1.234,97"}}));
    // No settlement date: no line; an amount of blanks is nothing paid.
    const QByteArray semData = Linha(240, {{14, "U"}, {141, "00000000"}, {149, "1103"}});
    const QByteArray texto = LerLinha(cabecalho240, semData);
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "<ausente>");
    EXPECT_EQ(ValorDe(texto, "valorpago"), "0,00");
    // An incomplete credit date, 1103, is also left out.
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "<ausente>");
    // Other segments and 120 columns: the default reading.
    const QByteArray y240 = Linha(240, {{14, "Y"}, {47, "990000001"}});
    // A segment other than T or U is read exactly as the default reading reads it.
    EXPECT_EQ(LerLinha(cabecalho240, y240), RetornoPadrao::LerLinhaRetornoPadrao(cabecalho240, {}, y240).texto());
    const QByteArray detalhe120 = Linha(120, {{16, "1234567"}, {24, "02"}});
    EXPECT_EQ(LerLinha(cabecalho120, detalhe120),
              RetornoPadrao::LerLinhaRetornoPadrao(cabecalho120, {}, detalhe120).texto());
    // In 400 columns, the nosso número is 99 from column 36, 0000001 from column 63, a space, and
    // 3 from column 70.
    EXPECT_EQ(LerLinha(cabecalho400, detalhe400),
              esperado(cabecalho400, detalhe400, {{"nossonumero", "990000001 3"}}));
    // A short detail line gives short values, never an error.
    EXPECT_EQ(ValorDe(LerLinha(cabecalho400, "1"), "nossonumero"), " ");
    // With a 150-column header, even a valid 400-column detail yields empty text.
    EXPECT_EQ(LerLinha(QByteArray(150, ' '), detalhe400), "");
}

TEST(Banco151, ConfigurationAdvice)
{
    const struct
    {
        // Each case gives account, cedente, agency, extra field and carteira, followed by the
        // expected advice. Empty advice means the values are accepted.
        const char *conta, *cedente, *agencia, *extra, *carteira, *conselho;
    } casos[] = {
        {"1234567", "", "123", "05", "CIDENT", ""},
        {"", "1", "123", "05", " CIDENT ", ""},
        {"1234567", "", "123", "05", "cident", "Informar carteira. É recomendado preencher com a palavra \"CIDENT\"."},
        {" ", " ", " ", " ", "",
         "Informar número da agência. É recomendado 3 caracteres e um digito. Informar número da conta. É "
         "recomendado 7 caracteres e um digito Informar carteira. É recomendado preencher com a palavra "
         "\"CIDENT\".O campo extra deve ser preenchido com 2 caracteres."},
    };
    for (const auto &c : casos) {
        QByteArray conselho = "velho";
        // The fixed arguments 999, 9 and 4 are the same in every case.
        Op<DicaOp>("HintHomologacao")(conselho, "999", c.conta, "9", c.cedente, c.agencia, "4", c.extra,
                                      c.carteira);
        // The expected advice is converted with cp1252 to match the bytes written, since it
        // contains accented letters. An empty expectation shows that the "velho" seed is cleared.
        EXPECT_EQ(conselho, cp1252(c.conselho)) << c.conselho;
    }
}
