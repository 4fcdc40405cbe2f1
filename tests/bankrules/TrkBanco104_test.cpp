/*
 * Tests the bank-104 operations, which are looked up by name and called through function-pointer
 * types. The tests cover check digits, free field and slip formatting for each code scheme, CNAB
 * 240 and 400 remittances field by field, return reading with its refusals, remittance-to-return
 * round trips, the line parser and the configuration hints. Helpers in the anonymous namespace
 * build titles and batches, fetch operations, and synthesize fixed-width return lines through
 * Linha, whose positions are 1-based. Offsets passed to QByteArray::mid and replace are 0-based,
 * so they sit one below the column. Each test builds its own TrkCobranca, and thrown messages are
 * compared as text through MensagemDe.
 */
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
using NossoNumeroOp = void(QByteArray &, const QByteArray &);
using LinhaOp = void(const QByteArray &, const QByteArray &, const QByteArray &, QByteArray &);
using DicaOp = void(QByteArray &, const QByteArray &, const QByteArray &, const QByteArray &,
                    const QByteArray &, const QByteArray &, const QByteArray &, const QByteArray &,
                    const QByteArray &);

// Resolves a published TrkBanco104 operation by name into signature F. A missing name records a
// non-fatal failure tagged with that name, so later checks in the same test still run.
template<typename F>
F *Op(const char *nome)
{
    F *f = Operacao<F>("TrkBanco104", nome);
    EXPECT_TRUE(f) << nome;
    return f;
}

// Builds title n on top of PreencherTitulo for bank 104. SeuNumero becomes 41 + n, so 42 for the
// first title and 43 for the second. Title 1 gets instructions plus protest and write-off dates.
// Every other n clears discount and interest, uses the insurance-policy kind and sets a later
// protest date.
void Titulo(TrkTitulo &t, int n)
{
    PreencherTitulo(t, "104", n);
    t.SeuNumero = QByteArray::number(41 + n);
    t.Carteira = "17";
    t.DataVencimento = n == 1 ? QDate(2026, 3, 9) : QDate(2026, 12, 31);
    if (n == 1) {
        // The accented instruction is converted with cp1252. The 400 remittance later shows it in
        // upper case without accents.
        t.Instrucoes = {rkCnabTeste::cp1252("Não receber após o vencimento"), "Multa de 2%"};
        // Protest falls 20 days and write-off 30 days after the due date, both derived from
        // DataVencimento set just above.
        t.DataProtesto = t.DataVencimento.addDays(20);
        t.DataBaixa = t.DataVencimento.addDays(30);
    } else {
        // Zero Currency values here are what make the second title's P segment carry interest code
        // 4 and an all-zero discount block.
        t.ValorDesconto = Currency();
        t.ValorMoraJuros = Currency();
        t.EspecieDocumento = edApoliceSeguro;
        t.DataProtesto = t.DataVencimento.addDays(120);
    }
}

// Sets the layout, file number and file timestamp, then adds titles 1 and 2 in that order. Tests
// index the generated lines and the titles by that order. The file number 17 reappears in the
// headers, for example as "00017" at column 390 of the 400 header.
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

// Collects the outputs of GetCampoLivreCodigoBarra and FormatarBoleto for one title.
struct Boleto
{
    QByteArray campoLivre, agenciaCodigo, nossoNumero, carteira, especie;
};

Boleto Ler(TrkTitulo &t)
{
    // carteira starts as "antes", so matching the expected value proves FormatarBoleto wrote it.
    // especie starts as "DM" and is expected to be "DM" afterwards.
    Boleto b{"", "", "", "antes", "DM"};
    Op<CampoLivreOp>("GetCampoLivreCodigoBarra")(t, b.campoLivre);
    Op<BoletoOp>("FormatarBoleto")(t, b.agenciaCodigo, b.nossoNumero, b.carteira, b.especie);
    return b;
}

// Wraps the free field in a full bar code with fixed bank, factor and amount parts. It then asks
// GetNossoNumero to read the number back, so any leftover "antes" means nothing was written.
QByteArray NossoNumeroDoCodigo(const QByteArray &campoLivre)
{
    QByteArray nosso = "antes";
    Op<NossoNumeroOp>("GetNossoNumero")(nosso, CodigoBarras("104", "9876", "0000123456", campoLivre));
    return nosso;
}

// --- 240-column return fixtures, every field at its position ---

QByteArray ArquivoRet240(const QByteArray &banco = "104", const QByteArray &tipo = "0",
                         const QByteArray &retorno = "2")
{
    // File header of a 240 return. The bank, the record type at column 8 and the file-kind flag at
    // column 143 are parameters so the refusal test can break each one. A bank of "001", a type of
    // "1" and a flag of "1" each produce a different message.
    return Linha(240, {{1, banco}, {4, "0000"}, {8, tipo}, {18, "2"}, {19, "12345678000195"},
                       {33, "0000000012345678"}, {53, "00123"}, {58, "4"}, {59, "000000045678"},
                       {71, "9"}, {73, "PAPELARIA ACAI LTDA"}, {143, retorno}});
}

QByteArray LoteRet240(const QByteArray &servico = "T01")
{
    // Batch header. The fixture file header carries no file number or date, so the 17 and the file
    // date asserted after a 240 read can only come from columns 184 and 192 here. The service code
    // "T02" is refused as not a collection batch.
    return Linha(240, {{1, "104"}, {4, "0001"}, {8, "1"}, {9, servico}, {184, "00000017"}, {192, "27022026"}});
}

QByteArray SegT(const QByteArray &movimento, const QByteArray &nosso, const QByteArray &valor,
                const QByteArray &vencimento = "09032026")
{
    // Segment T with the values the reading test expects back. Column 59 gives SeuNumero
    // "00000000042". Type "1" at column 133 gives tiPessoaFisica. Column 199 gives a fee of 250
    // cents and column 214 gives MotivoRejeicaoComando.
    return Linha(240, {{1, "104"}, {4, "0001"}, {8, "3"}, {14, "T"}, {16, movimento}, {47, nosso},
                       {59, "00000000042"}, {74, vencimento}, {82, valor}, {133, "1"},
                       {134, "000011144477735"}, {149, "JOSE ARAUJO"}, {199, "000000000000250"},
                       {214, "0000000021"}});
}

QByteArray SegU(const QByteArray &mora, const QByteArray &pago, const QByteArray &dataCredito)
{
    // Segment U holding interest, discount (500 cents), rebate (100), IOF (7), paid amount, other
    // expenses, other credits (33), receipt date and credit date. Other expenses are written as
    // spaces followed by "300", and the reader is expected to take that as 300 cents.
    return Linha(240, {{1, "104"}, {4, "0001"}, {8, "3"}, {14, "U"}, {18, mora},
                       {33, "000000000000500"}, {48, "000000000000100"}, {63, "000000000000007"},
                       {78, pago}, {108, "            300"}, {123, "000000000000033"},
                       {138, "10032026"}, {146, dataCredito}});
}

QByteArray Trailers240(const char *tipo)
{
    // Minimal trailer carrying only bank and record type. It is passed "5" and "9" as the last two
    // lines of every 240 return.
    return Linha(240, {{1, "104"}, {8, tipo}});
}

// --- 400-column return fixtures ---

QByteArray Cabecalho400(const QByteArray &banco = "104")
{
    // Header of a 400 return, with the bank code at column 77 as a parameter. Replacing its first
    // two characters with "01" turns it into a remittance header, which the reader refuses.
    return Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "PAPELARIA ACAI LTDA"}, {77, banco},
                       {80, "C ECON FEDERAL"}, {95, "270226"}, {390, "00017"}, {395, "000001"}});
}

QByteArray Detalhe400(const QByteArray &nosso, const QByteArray &movimento, const QByteArray &data,
                      const QByteArray &valor)
{
    // Detail of a 400 return. It carries the number at 63, a three-digit movement at 80, carteira
    // "17" at 107, the receipt date at 111 and the amount at 153. The fee (250), IOF (7), rebate
    // (100), discount (500), interest (41), other credits (33) and credit date follow at fixed
    // columns.
    return Linha(400, {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {18, "0123"}, {22, "00000045678"},
                       {33, "9"}, {38, "42"}, {63, nosso}, {80, movimento}, {107, "17"}, {111, data},
                       {153, valor}, {176, "0000000000250"}, {215, "0000000000007"},
                       {228, "0000000000100"}, {241, "0000000000500"}, {267, "0000000000041"},
                       {280, "0000000000033"}, {294, "110326"}, {325, "JOSE ARAUJO"}});
}

QByteArray Trailer400()
{
    return Linha(400, {{1, "9"}});
}

QString LerRetorno(const QByteArrayList &linhas, TrkCobranca &cobranca)
{
    // The file name is set because the refusal messages quote it, as in "RET104.TXT não é ...". An
    // empty returned message means the read succeeded.
    cobranca.NomeArquivo = "RET104.TXT";
    return MensagemDe([&] { Op<Retorno>("LerRetorno")(cobranca, linhas); });
}

} // namespace

TEST(Banco104, PublishedOperationsAndCheckDigit)
{
    // Exact, sorted list of published names. Adding, removing or renaming an operation must update
    // this list.
    EXPECT_EQ(OperacoesPublicadas("TrkBanco104"),
              QByteArrayList({"CalcularDigitoNossoNumero", "FormatarBoleto", "GerarRemessa",
                              "GetCampoLivreCodigoBarra", "GetNomeBanco", "GetNossoNumero",
                              "HintHomologacao", "KxLerRetorno", "LerRetorno"}));
    TrkBanco banco;
    banco.setCodigo("104");
    EXPECT_EQ(banco.Nome(), "Caixa Econ. Federal");

    // With number 1, carteira SR, blank and RG all give digit 3, while CR gives 4 in either letter
    // case. The carteira therefore changes the digit, and its letter case does not. Number 1001
    // under SR gives 9.
    const struct { const char *carteira, *nosso, *digito; } casos[] = {
        {"SR", "1", "3"}, {"", "1", "3"}, {"RG", "1", "3"}, {"CR", "1", "4"}, {"cr", "1", "4"},
        {"SR", "1001", "9"},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        t.Cedente.ContaBancaria.Banco.setCodigo("104");
        t.Carteira = c.carteira;
        t.NossoNumero = c.nosso;
        EXPECT_EQ(t.DigitoNossoNumero(), QByteArray(c.digito)) << c.carteira;
    }
}

TEST(Banco104, SchemesFreeFieldSlipAndBarCode)
{
    const struct
    {
        // Inputs, followed by the expected free field, agency/code text, slip number, printed
        // carteira and the number that GetNossoNumero should recover from the bar code.
        const char *codigo, *convenio, *carteira;
        const char *campoLivre, *agenciaCodigo, *nossoNumero, *carteiraBoleto, *doCodigo;
    } casos[] = {
        // AZUL: eight-digit code, operation code in the campo extra.
        {"12345678", "870", "CR", "9000000001012387012345678", "0123.870.12345678.8", "9000000001.4", "CR",
         "9000000001"},
        {"12345678", "870", "SR", "8200000001012387012345678", "0123.870.12345678.8", "8200000001.3", "SR",
         "8200000001"},
        {"12345678", "87", "", "8200000001012387012345678", "0123.870.12345678.8", "8200000001.3", "  ",
         "8200000001"},
        // SIGCB.
        {"123456", "SIGCB", "RG", "1234560000100040000000420", "0123/123456-0", "14000000000000042-1", "RG",
         "14000000000000042"},
        {"123456", " sigcb ", "SR", "1234560000200040000000424", "0123/123456-0", "24000000000000042-0", "SR",
         "24000000000000042"},
        // SINCO: 9 and the 17-digit number.
        {"123456", "0", "17", "1123456900000000000000042", "0123/123456-0", "900000000000000042-1", "17",
         "900000000000000042"},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Titulo(t, 1);
        t.Cedente.CodigoCedente = c.codigo;
        t.convenio = c.convenio;
        t.Carteira = c.carteira;
        // NossoNumero and SeuNumero are fixed so rows differ only by code, convenio and carteira.
        // The AZUL numbers end in the NossoNumero 1. The SIGCB and SINCO numbers end in 42, the
        // SeuNumero.
        t.NossoNumero = "1";
        t.SeuNumero = "42";
        // Across the rows, convenio "87" still prints 870 in the agency code, a blank AZUL
        // carteira prints as two spaces, and " sigcb " in lower case with spaces is accepted as
        // SIGCB.
        const Boleto b = Ler(t);
        EXPECT_EQ(b.campoLivre, QByteArray(c.campoLivre)) << c.codigo << " " << c.carteira;
        EXPECT_EQ(b.agenciaCodigo, QByteArray(c.agenciaCodigo)) << c.codigo << " " << c.carteira;
        EXPECT_EQ(b.nossoNumero, QByteArray(c.nossoNumero)) << c.codigo << " " << c.carteira;
        EXPECT_EQ(b.carteira, QByteArray(c.carteiraBoleto)) << c.codigo << " " << c.carteira;
        EXPECT_EQ(b.especie, "DM");
        // The recovery check runs only on a 25-character free field, the only length CodigoBarras
        // is given here.
        if (b.campoLivre.size() == 25)
            EXPECT_EQ(NossoNumeroDoCodigo(b.campoLivre), QByteArray(c.doCodigo)) << c.codigo << " " << c.carteira;
    }

    // A code of another length, or SIGCB without its carteira's modality, numbers no
    // slip: refused in words, never a number "erro" or a bar code of zeros.
    const struct
    {
        // Each row pairs a refused setup with the exact text both slip operations must throw. The
        // setups are a five- or seven-digit beneficiary code, or SIGCB with carteira CR.
        const char *codigo, *convenio, *carteira, *mensagem;
    } recusas[] = {
        {"12345", "SIGCB", "RG",
         "Banco 104 - Caixa Econ. Federal: o código do beneficiário tem 6 dígitos (SIGCB ou SINCO) ou 8 (carteira "
         "AZUL), sem o dígito, e a conta tem \"12345\". Corrija o código do beneficiário da conta."},
        {"1234567", "0", "17",
         "Banco 104 - Caixa Econ. Federal: o código do beneficiário tem 6 dígitos (SIGCB ou SINCO) ou 8 (carteira "
         "AZUL), sem o dígito, e a conta tem \"1234567\". Corrija o código do beneficiário da conta."},
        {"123456", "SIGCB", "CR",
         "Banco 104 - Caixa Econ. Federal: na cobrança SIGCB a carteira é RG (registrada) ou SR (sem registro), e a "
         "conta tem \"CR\". Corrija a carteira da conta."},
    };
    for (const auto &c : recusas) {
        TrkTitulo t;
        Titulo(t, 1);
        t.Cedente.CodigoCedente = c.codigo;
        t.convenio = c.convenio;
        t.Carteira = c.carteira;
        t.SeuNumero = "42";
        // Outputs start as "antes" so the checks below can show that a refusal leaves the free
        // field and slip number untouched.
        QByteArray campoLivre = "antes", agenciaCodigo = "antes", nossoNumero = "antes", carteira, especie;
        EXPECT_EQ(MensagemDe([&] { Op<CampoLivreOp>("GetCampoLivreCodigoBarra")(t, campoLivre); }),
                  QString::fromUtf8(c.mensagem));
        EXPECT_EQ(MensagemDe([&] {
                      Op<BoletoOp>("FormatarBoleto")(t, agenciaCodigo, nossoNumero, carteira, especie);
                  }),
                  QString::fromUtf8(c.mensagem));
        EXPECT_EQ(campoLivre, "antes");
        EXPECT_EQ(nossoNumero, "antes");
    }
}

TEST(Banco104, Remittance240LineByLine)
{
    TrkCobranca cobranca;
    Lote(cobranca, lcCNAB240);
    QByteArrayList linhas;
    ASSERT_TRUE(Op<Remessa>("GerarRemessa")(cobranca, linhas));
    // All eight lines start with bank 104. The eight lines are the file header, the batch header,
    // P and Q for each title, the batch trailer and the file trailer.
    ConferirTipos(linhas, 240, 1, 3, {"104", "104", "104", "104", "104", "104", "104", "104"});
    // The seven characters from column 8 hold the record type, then for details the sequence and
    // segment letter. This shows P and Q alternating with sequences 1 to 4.
    ConferirTipos(linhas, 240, 8, 7, {"0" + B(6), "1R01000", "300001P", "300002Q", "300003P", "300004Q",
                                      "5" + B(6), "9" + B(6)});
    // The beneficiary name padded to its 30-column field, reused for the file and batch headers.
    const QByteArray nome = "PAPELARIA ACAI LTDA" + B(11);
    ConferirCampos(linhas, {
        // file header
        {0, 1, 17, "10400000" + B(9)}, {0, 18, 1, "2"}, {0, 19, 14, "12345678000195"},
        {0, 33, 16, "0000000001234567"}, {0, 49, 4, B(4)}, {0, 53, 5, "00123"}, {0, 58, 1, "4"},
        {0, 59, 12, "000000045678"}, {0, 71, 2, "94"}, {0, 73, 30, nome},
        {0, 103, 30, "CAIXA ECONOMICA FEDERAL" + B(7)}, {0, 133, 10, B(10)}, {0, 143, 15, "127022026140509"},
        {0, 158, 14, "00001703000000"}, {0, 172, 69, B(69)},
        // batch header
        {1, 1, 18, "10400011R0100020 2"}, {1, 19, 15, "012345678000195"},
        {1, 34, 16, "0000000001234567"}, {1, 50, 4, B(4)}, {1, 54, 6, "001234"},
        {1, 60, 14, "00000004567894"}, {1, 74, 30, nome}, {1, 104, 80, B(80)},
        {1, 184, 16, "0000001727022026"}, {1, 200, 41, B(41)},
        // segment P of the first title
        {2, 16, 2, "01"}, {2, 18, 20, "00123400000004567894"}, {2, 38, 9, B(9)},
        {2, 47, 11, "00000001001"}, {2, 58, 5, "11122"}, {2, 63, 11, "00000000042"}, {2, 74, 4, B(4)},
        {2, 78, 8, "09032026"}, {2, 86, 15, "000000000123456"}, {2, 101, 6, "00000 "},
        {2, 107, 11, "02A02032024"}, {2, 118, 24, "100000000000000000000041"},
        {2, 142, 24, "105042024000000000000500"}, {2, 166, 30, "000000000000007000000000000100"},
        {2, 196, 25, "42" + B(23)}, {2, 221, 9, "120103009"}, {2, 230, 11, B(11)},
        // the second title: no interest (code 4), no discount, insurance policy kind 20
        {4, 47, 11, "00000001002"}, {4, 107, 3, "20N"}, {4, 118, 24, "4" + QByteArray(23, '0')},
        {4, 142, 24, "0" + QByteArray(23, '0')}, {4, 221, 7, "1202000"},
        {5, 34, 40, "MERCEARIA AVILA & FILHOS COMERCIO DE ALI"},
        // trailers
        {6, 18, 6, "000006"}, {7, 18, 12, "000001000008"},
    });

    // Mode 2 puts the "REMESSA-TESTE" marker at column 192 of the file header and leaves the rest
    // of the header blank.
    cobranca.ModoRemessa = 2;
    Op<Remessa>("GerarRemessa")(cobranca, linhas);
    ConferirCampos(linhas, {{0, 192, 20, "REMESSA-TESTE" + B(7)}, {0, 212, 29, B(29)}});

    // Moving the first title to bank 001 must make the whole remittance fail, with a message
    // naming it by its number 1001.
    cobranca.Titulos.Item(0).Cedente.ContaBancaria.Banco.setCodigo("001");
    EXPECT_EQ(MensagemDe([&] { Op<Remessa>("GerarRemessa")(cobranca, linhas); }),
              "O título (Nosso Número: 1001) não pertence ao banco 104 (Caixa Econ. Federal)");
}

TEST(Banco104, Remittance400LineByLine)
{
    TrkCobranca cobranca;
    Lote(cobranca, lcCNAB400);
    QByteArrayList linhas;
    ASSERT_TRUE(Op<Remessa>("GerarRemessa")(cobranca, linhas));
    // Six digits at column 395 number the records 1 to 4, and column 1 gives the record types 0,
    // 1, 1, 9.
    ConferirTipos(linhas, 400, 395, 6, {"000001", "000002", "000003", "000004"});
    ConferirTipos(linhas, 400, 1, 1, {"0", "1", "1", "9"});
    ConferirCampos(linhas, {
        {0, 1, 26, "01REMESSA01COBRANCA" + B(7)}, {0, 27, 16, "0123000000456789"}, {0, 43, 4, B(4)},
        {0, 47, 30, "PAPELARIA ACAI LTDA" + B(11)}, {0, 77, 3, "104"}, {0, 80, 15, "C ECON FEDERAL "},
        {0, 95, 6, "270226"}, {0, 101, 289, B(289)}, {0, 390, 5, "00017"},
        {1, 1, 33, "10212345678000195012300000045678" "9"}, {1, 34, 4, "  00"},
        {1, 38, 25, "42" + B(23)}, {1, 63, 11, "00000010019"}, {1, 74, 3, B(3)},
        {1, 77, 30, "NAO RECEBER APOS O VENCIMENTO "}, {1, 107, 4, "1701"}, {1, 111, 10, "42" + B(8)},
        {1, 121, 6, "090326"}, {1, 127, 13, "0000000123456"}, {1, 140, 11, "1040000009N"},
        {1, 151, 6, "020324"}, {1, 157, 4, B(4)}, {1, 161, 58, QByteArray(58, '0')},
        {1, 219, 16, "0100011144477735"}, {1, 235, 40, "JOSE ARAUJO" + B(29)},
        {1, 275, 40, "RUA DAS FLORES 100 SALA 1" + B(15)}, {1, 315, 12, "CENTRO" + B(6)},
        {1, 327, 8, "01310100"}, {1, 335, 17, "JUNDIAI" + B(8) + "SP"}, {1, 352, 16, QByteArray(16, '0')},
        {1, 368, 22, B(22)}, {1, 390, 5, "00001"},
        {2, 63, 10, "0000001002"}, {2, 77, 30, B(30)}, {2, 121, 6, "311226"},
        {2, 235, 40, "MERCEARIA AVILA & FILHOS COMERCIO DE ALI"},
        {3, 1, 394, "9" + B(393)},
    });

    // Moving the second title to another bank fails in the 400 layout with its own wording, which
    // differs from the 240 message.
    cobranca.Titulos.Item(1).Cedente.ContaBancaria.Banco.setCodigo("756");
    EXPECT_EQ(MensagemDe([&] { Op<Remessa>("GerarRemessa")(cobranca, linhas); }),
              "Titulo não pertence ao banco 104 - Caixa Econ. Federal");
    // The header and the first title's detail, produced before the refused title, stay in the
    // output.
    EXPECT_EQ(linhas.size(), 2);
    cobranca.Titulos.Clear();
    EXPECT_EQ(MensagemDe([&] { Op<Remessa>("GerarRemessa")(cobranca, linhas); }),
              "Não há títulos para gerar remessa");
}

TEST(Banco104, Return240Reading)
{
    TrkCobranca cobranca;
    // Return with a Y segment that must be skipped, a second title whose U is all zeros, and a
    // rejected third title with no U.
    const QByteArrayList linhas{
        ArquivoRet240(), LoteRet240(),
        SegT("06", "0000001001", "000000000123456"), SegU("000000000000041", "000000000123497", "11032026"),
        Linha(240, {{1, "104"}, {8, "3"}, {14, "Y"}, {82, "lixo"}}), // another segment: stepped over
        SegT("02", "0000001002", "000000000246912", "31122026"),
        SegU("000000000000000", "000000000000000", "00000000"),
        SegT("03", "0000001003", "000000000000100"), // rejected, without its U
        Trailers240("5"), Trailers240("9"),
    };
    EXPECT_EQ(LerRetorno(linhas, cobranca), "");
    EXPECT_EQ(cobranca.Layout, lcCNAB240);
    EXPECT_EQ(cobranca.NumeroArquivo, 17);
    EXPECT_EQ(cobranca.DataArquivo.date(), QDate(2026, 2, 27));
    // Three titles, one per T segment: the Y segment adds none and a missing U drops none.
    ASSERT_EQ(cobranca.Titulos.Count(), 3);

    // The first title's fields come from both its T and its U, and the beneficiary fields come
    // from the file header.
    const TrkTitulo &t = cobranca.Titulos.Item(0);
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, "0000001001");
    EXPECT_EQ(t.SeuNumero, "00000000042");
    EXPECT_EQ(t.DataVencimento, QDate(2026, 3, 9));
    EXPECT_EQ(t.ValorDocumento, Currency::fromCents(123456));
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, "000011144477735");
    EXPECT_EQ(t.Sacado.Nome, "JOSE ARAUJO");
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromCents(250));
    EXPECT_EQ(t.MotivoRejeicaoComando, "0000000021");
    EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(41));
    EXPECT_EQ(t.ValorDesconto, Currency::fromCents(500));
    EXPECT_EQ(t.ValorAbatimento, Currency::fromCents(100));
    EXPECT_EQ(t.ValorIOF, Currency::fromCents(7));
    EXPECT_EQ(t.ValorOutrasDespesas, Currency::fromCents(300));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromCents(33));
    EXPECT_EQ(t.DataRecebimento, QDate(2026, 3, 10));
    EXPECT_EQ(t.DataCredito, QDate(2026, 3, 11));
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.CodigoCedente, "0000000012345678");
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "000000045678");
    EXPECT_EQ(t.Cedente.Nome, "PAPELARIA ACAI LTDA");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "104");

    // The second title's values come from its own pair only.
    const TrkTitulo &u = cobranca.Titulos.Item(1);
    // Movement "02" confirms, "06" settles and "03" refuses, as also seen in the first and third
    // titles.
    EXPECT_EQ(u.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(u.NossoNumero, "0000001002");
    // An all-zero U yields zero interest and a null credit date, so the zero date text "00000000"
    // reads as no date.
    EXPECT_EQ(u.ValorMoraJuros, Currency());
    EXPECT_TRUE(u.DataCredito.isNull());
    const TrkTitulo &r = cobranca.Titulos.Item(2);
    EXPECT_EQ(r.TipoOcorrencia, toRetornoRegistroRecusado);
    // With no U of its own, the third title keeps no discount or receipt date from the U segments
    // read before it.
    EXPECT_EQ(r.ValorDesconto, Currency());
    EXPECT_TRUE(r.DataRecebimento.isNull());

    // Movement codes at column 16 of T mapped to occurrence types, checked one title per return.
    // The list includes "99", which maps to OutrasOcorrencias.
    const struct { const char *codigo; TTipoOcorrencia tipo; } tabela[] = {
        {"30", toRetornoRegistroRecusado}, {"17", toRetornoLiquidado}, {"09", toRetornoBaixado},
        {"12", toRetornoRecebimentoInstrucaoConcederAbatimento}, {"14", toRetornoRecebimentoInstrucaoAlterarVencimento},
        {"23", toRetornoEncaminhadoACartorio}, {"26", toRetornoComandoRecusado}, {"28", toRetornoDebitoTarifas},
        {"37", toRetornoRecebimentoInstrucaoCancelarDesconto}, {"44", toRetornoBaixaOuLiquidacaoEstornada},
        {"45", toRetornoDadosAlterados}, {"99", toRetornoOutrasOcorrencias},
    };
    for (const auto &c : tabela) {
        TrkCobranca um;
        LerRetorno({ArquivoRet240(), LoteRet240(), SegT(c.codigo, "0000001001", "000000000000100"),
                    Trailers240("5"), Trailers240("9")},
                   um);
        ASSERT_EQ(um.Titulos.Count(), 1);
        EXPECT_EQ(um.Titulos.Item(0).TipoOcorrencia, c.tipo) << c.codigo;
    }
}

TEST(Banco104, ReturnRefusalsAndBadInput)
{
    TrkCobranca c;
    const QByteArrayList corpo{SegT("06", "0000001001", "000000000123456"), Trailers240("5"), Trailers240("9")};
    // Each refusal is checked through its exact message. A 241-column line is rejected by length,
    // before any layout is chosen.
    EXPECT_EQ(LerRetorno({}, c), "O retorno está vazio. Não há dados para processar");
    EXPECT_EQ(LerRetorno({QByteArray(241, '0')}, c), "Tamanho de registro inválido: 241");
    EXPECT_EQ(c.Layout, lcInvalido);
    EXPECT_EQ(LerRetorno(QByteArrayList{ArquivoRet240("104", "0", "1"), LoteRet240()} + corpo, c),
              "RET104.TXT não é um arquivo de retorno de cobrança com layout CNAB240");
    EXPECT_EQ(LerRetorno(QByteArrayList{ArquivoRet240("001"), LoteRet240()} + corpo, c),
              "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
    EXPECT_EQ(LerRetorno(QByteArrayList{ArquivoRet240("104", "1"), LoteRet240()} + corpo, c),
              "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240");
    EXPECT_EQ(LerRetorno(QByteArrayList{ArquivoRet240(), LoteRet240("T02")} + corpo, c),
              "Este não é um lote de retorno de cobrança");
    // A file header alone is reported as a missing collection batch.
    EXPECT_EQ(LerRetorno({ArquivoRet240()}, c), "Este não é um lote de retorno de cobrança"); // truncated
    // Letters in an amount: the conversion error, the titles before it kept.
    EXPECT_EQ(LerRetorno({ArquivoRet240(), LoteRet240(), SegT("06", "0000001001", "000000000123456"),
                          SegT("06", "0000001002", "0000000001234S6"), Trailers240("5"), Trailers240("9")},
                         c)
                  .isEmpty(),
              false);
    // A letter in the second title's amount stops the read with a conversion error, and the first
    // title stays in the list.
    EXPECT_EQ(c.Titulos.Count(), 1);
    // A detail cut short: no title with a made-up amount.
    EXPECT_NE(LerRetorno({ArquivoRet240(), LoteRet240(), SegT("06", "0000001001", "000000000123456").left(90),
                          Trailers240("5"), Trailers240("9")},
                         c),
              "");
    // The value field spans columns 82 to 96, so cutting T to 90 characters leaves it incomplete
    // and the read fails. The count falls from 1 to 0, so titles from the previous read on the
    // same object are gone.
    EXPECT_EQ(c.Titulos.Count(), 0);

    // 400 columns: the checks of bank 001 under this bank's code and name.
    const QByteArray detalhe = Detalhe400("0000001001", "006", "100326", "0000000123456");
    // The 400 path refuses a wrong bank and a remittance header with bank 104's name and the
    // CNAB400 wording.
    EXPECT_EQ(LerRetorno({Cabecalho400("001"), detalhe, Trailer400()}, c),
              "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
    EXPECT_EQ(LerRetorno({Cabecalho400().replace(0, 2, "01"), detalhe, Trailer400()}, c),
              "RET104.TXT não é um arquivo de retorno de cobrança com layout CNAB400");
    QByteArray letras = detalhe;
    letras.replace(152, 13, "0000000I23456");
    EXPECT_EQ(LerRetorno({Cabecalho400(), letras, Trailer400()}, c),
              "'0000000I23456' não é um valor de ponto flutuante válido");
}

TEST(Banco104, Return400Reading)
{
    TrkCobranca cobranca;
    // The "5" line between details is skipped. Movements "021", "001" and "099" give settled,
    // confirmed and refused titles.
    ASSERT_EQ(LerRetorno({Cabecalho400(), Detalhe400("0000001001", "021", "100326", "0000000123456"),
                          Linha(400, {{1, "5"}}), Detalhe400("0000001002", "001", "000000", "0000000246912"),
                          Detalhe400("0000001003", "099", "000000", "0000000000100"), Trailer400()},
                         cobranca),
              "");
    EXPECT_EQ(cobranca.Layout, lcCNAB400);
    EXPECT_EQ(cobranca.NumeroArquivo, 17);
    EXPECT_EQ(cobranca.DataArquivo.date(), QDate(2026, 2, 27));
    ASSERT_EQ(cobranca.Titulos.Count(), 3);
    // A confirmation and a rejection after the settlement.
    EXPECT_EQ(cobranca.Titulos.Item(1).NossoNumero, "0000001002");
    EXPECT_EQ(cobranca.Titulos.Item(1).TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_TRUE(cobranca.Titulos.Item(1).DataRecebimento.isNull());
    EXPECT_EQ(cobranca.Titulos.Item(2).TipoOcorrencia, toRetornoRegistroRecusado);
    // In 400 returns the raw movement code is also stored as MotivoRejeicaoComando, so "099"
    // appears here and "021" on the settled title.
    EXPECT_EQ(cobranca.Titulos.Item(2).MotivoRejeicaoComando, "099");
    EXPECT_EQ(cobranca.Titulos.Item(2).ValorDocumento, Currency::fromCents(100));
    const TrkTitulo &t = cobranca.Titulos.Item(0);
    EXPECT_EQ(t.NossoNumero, "0000001001");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.MotivoRejeicaoComando, "021");
    // The 400 reader keeps fields at their full width: SeuNumero stays 25 columns, the payer name
    // 30, and the account 11 digits with its digit separate.
    EXPECT_EQ(t.SeuNumero, "42" + B(23));
    EXPECT_EQ(t.DataRecebimento, QDate(2026, 3, 10));
    EXPECT_EQ(t.DataCredito, QDate(2026, 3, 11));
    EXPECT_EQ(t.ValorDocumento, Currency::fromCents(123456));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromCents(250));
    EXPECT_EQ(t.ValorIOF, Currency::fromCents(7));
    EXPECT_EQ(t.ValorAbatimento, Currency::fromCents(100));
    EXPECT_EQ(t.ValorDesconto, Currency::fromCents(500));
    EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(41));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromCents(33));
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "00000045678");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "9");
    EXPECT_EQ(t.Cedente.Nome, "PAPELARIA ACAI LTDA");
    EXPECT_EQ(t.Carteira, "17");
    EXPECT_EQ(t.Sacado.Nome, "JOSE ARAUJO" + B(19));
}

TEST(Banco104, RoundTripsThroughBothLayouts)
{
    // 400 columns: the bank settles each title with its number and amount.
    TrkCobranca remessa;
    Lote(remessa, lcCNAB400);
    QByteArrayList linhas;
    Op<Remessa>("GerarRemessa")(remessa, linhas);
    QByteArrayList retorno{Cabecalho400()};
    for (int i = 1; i <= 2; ++i)
        retorno << Detalhe400(linhas[i].mid(62, 10), "021", linhas[i].mid(120, 6), linhas[i].mid(126, 13));
    retorno << Trailer400();
    TrkCobranca lido;
    ASSERT_EQ(LerRetorno(retorno, lido), "");
    ASSERT_EQ(lido.Titulos.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TrkTitulo &enviado = remessa.Titulos.Item(i);
        const TrkTitulo &recebido = lido.Titulos.Item(i);
        // The number returned is compared after padding the sent one to 10 with '0' through
        // Formatar.
        EXPECT_EQ(recebido.NossoNumero, rkCobranca::Formatar(enviado.NossoNumero, 10, false, '0'));
        EXPECT_EQ(recebido.ValorDocumento, enviado.ValorDocumento);
        EXPECT_EQ(recebido.DataRecebimento, enviado.DataVencimento);
    }

    // 240 columns: segment P's number, due date and amount come back in segment T.
    TrkCobranca remessa240;
    Lote(remessa240, lcCNAB240);
    Op<Remessa>("GerarRemessa")(remessa240, linhas);
    retorno = {ArquivoRet240(), LoteRet240()};
    for (int p = 2; p <= 4; p += 2)
        retorno << SegT("06", linhas[p].mid(47, 10), linhas[p].mid(85, 15), linhas[p].mid(77, 8))
                << SegU("000000000000000", linhas[p].mid(85, 15), "10032026");
    retorno << Trailers240("5") << Trailers240("9");
    TrkCobranca lido240;
    ASSERT_EQ(LerRetorno(retorno, lido240), "");
    ASSERT_EQ(lido240.Titulos.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TrkTitulo &enviado = remessa240.Titulos.Item(i);
        const TrkTitulo &recebido = lido240.Titulos.Item(i);
        EXPECT_EQ(recebido.NossoNumero, rkCobranca::Formatar(enviado.NossoNumero, 10, false, '0'));
        EXPECT_EQ(recebido.ValorDocumento, enviado.ValorDocumento);
        EXPECT_EQ(recebido.DataVencimento, enviado.DataVencimento);
    }
}

TEST(Banco104, ReturnLineParser)
{
    // KxLerRetorno takes a header, an empty second argument and one detail, and writes key/value
    // text that ValorDe reads. The "antes" seed shows whether the output was overwritten.
    const auto ler = [](const QByteArray &cabecalho, const QByteArray &detalhe) {
        QByteArray valores = "antes";
        Op<LinhaOp>("KxLerRetorno")(cabecalho, "", detalhe, valores);
        return valores;
    };
    const QByteArray cab240(240, '0');
    // Movement 23 gives its message. Agency (column 18) and account (column 24) are reported as
    // written, and the number is read from column 39.
    QByteArray v = ler(cab240, Linha(240, {{14, "T"}, {16, "23"}, {18, "001234"}, {24, "0000004567890"},
                                           {39, "  000000000001001"}}));
    EXPECT_EQ(ValorDe(v, "codmovremessa"), "23");
    EXPECT_EQ(ValorDe(v, "mensagem"), cp1252("Remetido à cartório"));
    EXPECT_EQ(ValorDe(v, "nossonumero"), "000000000001001");
    EXPECT_EQ(ValorDe(v, "agencia"), "001234");
    EXPECT_EQ(ValorDe(v, "contacorrentecob"), "0000004567890");
    // With a zero agency, the account is expected as "123456" rather than the 13-character field,
    // and movement 06 yields no message value.
    v = ler(cab240, Linha(240, {{14, "T"}, {16, "06"}, {18, "000000"}, {24, "1234567890123"}}));
    EXPECT_EQ(ValorDe(v, "contacorrentecob"), "123456");
    EXPECT_EQ(ValorDe(v, "mensagem"), "<ausente>");
    // Two eight-digit dates at column 138 in a U segment come back as liquidation and credit dates
    // in day/month/year form.
    v = ler(cab240, Linha(240, {{14, "U"}, {138, "1503202616032026"}}));
    EXPECT_EQ(ValorDe(v, "dtliquidacao"), "15/03/2026");
    EXPECT_EQ(ValorDe(v, "dtcredito"), "16/03/2026");

    // 400 detail with the number at 63, its digit at 73, reason 21 at 81, the movement at 109 and
    // a date at 294.
    const auto linha400 = [](const char *movimento) {
        return Linha(400, {{1, "1"}, {63, "0000001001"}, {73, "9"}, {81, "21"}, {109, movimento},
                           {294, "010170"}});
    };
    v = ler(Cabecalho400(), linha400("01"));
    // The number is joined to its digit with a dot.
    EXPECT_EQ(ValorDe(v, "nossonumero"), "0000001001.9");
    EXPECT_EQ(ValorDe(v, "dtcredito"), "01/01/1970");
    EXPECT_EQ(ValorDe(v, "mensagem"), "Confirmado.");
    v = ler(Cabecalho400(), linha400("03"));
    EXPECT_EQ(ValorDe(v, "mensagem"), "Rejeitado.");
    // A rejection also reports the reason at column 81 as code and text.
    EXPECT_EQ(ValorDe(v, "mensagemocorrencia"), cp1252("21-Carteira inválida"));
    EXPECT_EQ(ValorDe(ler(Cabecalho400(), linha400("06")), "mensagem"), "<ausente>");
    EXPECT_EQ(ValorDe(ler(Cabecalho400(), linha400("08")), "mensagem"), cp1252("Liquidação(Ch.)"));
    EXPECT_EQ(ValorDe(ler(Cabecalho400(), linha400("02")), "mensagem"), cp1252("Operação não suportada."));
    // A 401-character header gives an empty result, overwriting "antes".
    EXPECT_EQ(ler(QByteArray(401, '0'), linha400("01")), "");
}

TEST(Banco104, ConfigurationAdvice)
{
    // The bank, account digit and agency digit are fixed at "104", "1" and "0". Only the agency,
    // account, beneficiary code, extra field and carteira vary.
    const auto dica = [](const char *agencia, const char *conta, const char *cedente, const char *extra,
                         const char *carteira) {
        QByteArray texto = "antes";
        Op<DicaOp>("HintHomologacao")(texto, "104", conta, "1", cedente, agencia, "0", extra, carteira);
        return texto;
    };
    // An eight-digit code with extra field "0" asks for 870. A seven-digit code, or eight digits
    // with 870 and CR, produces no advice.
    EXPECT_EQ(dica("0001", "123456", "12345678", "0", "RG"), cp1252("Campo extra deve ser preenchido com número 870"));
    EXPECT_EQ(dica("0001", "123456", "1234567", "0", "RG"), "");
    EXPECT_EQ(dica("0001", "123456", "12345678", "870", "CR"), "");
    // A six-digit code with a blank carteira asks for RG or SR, while an eight-digit code asks for
    // SR or CR.
    EXPECT_EQ(dica("0001", "123456", "123456", "0", ""),
              cp1252("Informar carteira: RG para carteira registrada e SR para carteira sem registro."));
    EXPECT_EQ(dica("0001", "123456", "123456", "SIGCB", " "),
              cp1252("Informar carteira: RG para carteira registrada e SR para carteira sem registro."));
    EXPECT_EQ(dica("0001", "123456", "12345678", "870", " "),
              cp1252("Informar carteira: é recomendado SR para carteira sem registro e CR para carteira "
                     "registrada."));
    // With every input blank, the agency, account, extra-field, beneficiary-code and carteira
    // hints are joined in that order.
    EXPECT_EQ(dica("", "", "", "", ""),
              cp1252("Informar número da agência: é recomendado 4 caracteres e um digito. Informar número da "
                     "conta: é recomendado 6 carac. e um digito para cobrança SINCO e SIGCB e 8 carac. e um "
                     "digito para Cobrança Azul. Informar Campo extra: \"870\" para carteira AZUL, \"0\" para "
                     "cobrança SINCO e \"SIGCB\" para cobrança SIGCB. Informar Código do Cedente: 8 dígitos e o "
                     "dígito (\"12345678-9\") para carteira AZUL e 6 dígitos e o dígito (\"123456-7\") para "
                     "cobrança SINCO e SIGCB. Informar carteira: RG para carteira registrada e SR para carteira "
                     "sem registro."));
}
