// Banks 389, 399, 422, 479, 641, 741 and 745: slips and bar codes without files.
#include "support/rkCnabTeste.h"

#include "RetornoPadrao.h"

#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

using namespace rkCnabTeste;

namespace {

// Message formats handed to every Executar call; the refusal tests expect the second one, filled
// with the bank code, when a bank class does not publish the requested operation.
const rkCobranca::Mensagens kMsg = {"classe %s ausente", "operação de %s ausente"};

// The seven bank codes that the return-line and bad-input tests loop over.
const char *const kBancos[] = {"389", "399", "422", "479", "641", "741", "745"};

// PreencherTitulo's title: agency 0123-4, account 45678-9, cedente 1234567-8,
// company 54321, nosso número 1001, seu número SEU1, carteira 101, due 11/04/2024.
void Preencher(TrkTitulo &t, const QByteArray &banco)
{
    // Every test builds its title here and then overrides only the fields it checks, so the
    // expected literals in the tables depend on these defaults.
    PreencherTitulo(t, banco, 1);
}

QByteArray LerLinha(const QByteArray &banco, const QByteArray &cabecalho, const QByteArray &detalhe)
{
    // The sentinel shows whether the reader overwrote its output: "" for an unreadable layout
    // means the text was cleared, while "velho" would mean it was never touched.
    QByteArray texto = "velho";
    rkCobranca::Executar<"KxLerRetorno">(banco, kMsg, cabecalho, QByteArray(), detalhe, texto);
    return texto;
}

QByteArray CampoLivre(const TrkTitulo &t, const QByteArray &banco)
{
    // Same sentinel, so a refusal that leaves the field alone can be told apart from an empty
    // answer.
    QByteArray campo = "velho";
    rkCobranca::Executar<"GetCampoLivreCodigoBarra">(banco, kMsg, t, campo);
    return campo;
}

// Collects the four output fields that FormatarBoleto fills for the printed slip.
struct Boleto
{
    QByteArray agencia, nossoNumero, carteira, especie;
};

Boleto Formatar(TrkTitulo &t, const QByteArray &banco)
{
    // The kind starts as "XX" so SlipFields can tell banks that leave it untouched (741, 745) from
    // banks that clear it ("") or set their own ("RC").
    Boleto b{"", "", "", "XX"};
    rkCobranca::Executar<"FormatarBoleto">(banco, kMsg, t, b.agencia, b.nossoNumero, b.carteira, b.especie);
    return b;
}

} // namespace

TEST(BancosSoBoleto, NamesRefusalsAndPublishedOperations)
{
    const struct
    {
        const char *codigo, *nome;
        bool arquivos; // publishes GerarRemessa and LerRetorno
        // First word of the remission refusal. It is null for banks without file operations,
        // because their refusal comes from the registry instead.
        const char *recusaRemessa;
    } casos[] = {
        {"389", "Banco Mercantil Brasil", true, "Geração"},
        {"399", "HSBC", true, "Geração"},
        {"422", "Banco Safra", true, "Geração"},
        {"479", "ItauBank S/A", true, "Geração"},
        {"641", "BBV BANCO", false, nullptr},
        {"741", "BRP", true, "Gerãção"}, // the bank's own wording
        {"745", "Citibank", false, nullptr},
    };
    // A well-formed 44-character bar code under another bank's code, used to show that no bank
    // here extracts a nosso número from a foreign code.
    const QByteArray codigoBarras = CodigoBarras("000", "9680", "0000123456", "1234567890123456789012345");
    for (const auto &c : casos) {
        TrkBanco banco;
        banco.setCodigo(c.codigo);
        EXPECT_EQ(banco.Nome(), QByteArray(c.nome));

        // These six operations are expected from every bank in the table; the two file operations
        // are added only when arquivos is set.
        QByteArrayList esperadas{"CalcularDigitoNossoNumero", "FormatarBoleto", "GetCampoLivreCodigoBarra",
                                 "GetNomeBanco", "HintHomologacao", "KxLerRetorno"};
        if (c.arquivos)
            esperadas << "GerarRemessa" << "LerRetorno";
        // Sorted because the comparison below expects the published names in alphabetical order,
        // not in the order they were appended.
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(OperacoesPublicadas((QByteArray("TrkBanco") + c.codigo).constData()), esperadas) << c.codigo;

        TrkCobranca cobranca;
        // Set only so the test can check afterwards that neither file operation changed it.
        cobranca.Layout = lcCNAB400;
        TrkTitulo t;
        Preencher(t, c.codigo);
        t.convenio = "123456";
        cobranca.Titulos.Adicionar(t);
        // The sentinel line must survive both calls, which proves that refusing does not clear or
        // fill the output list.
        QByteArrayList linhas{"velha"};
        const QString remessa =
            MensagemDe([&] { rkCobranca::Executar<"GerarRemessa">(c.codigo, kMsg, cobranca, linhas); });
        const QString retorno =
            MensagemDe([&] { rkCobranca::Executar<"LerRetorno">(c.codigo, kMsg, cobranca, linhas); });
        if (c.arquivos) {
            // Banks that publish the file operations refuse with their own text, which names the
            // operation, the code and the bank's name. Bank 741 keeps its spelling of the first
            // word.
            EXPECT_EQ(remessa, QStringLiteral("%1 de arquivo remessa não está disponível para o banco %2 - %3")
                                   .arg(QString::fromUtf8(c.recusaRemessa), QLatin1String(c.codigo),
                                        QLatin1String(c.nome)));
            EXPECT_EQ(retorno, QStringLiteral("Processamento de arquivo retorno não está disponível para o "
                                              "banco %1 - %2")
                                   .arg(QLatin1String(c.codigo), QLatin1String(c.nome)));
        } else {
            // The registry's answer for an operation the class does not publish.
            EXPECT_EQ(remessa, QStringLiteral("operação de %1 ausente").arg(QLatin1String(c.codigo)));
            // Without published file operations, both calls fall through to the same registry
            // message built from kMsg.
            EXPECT_EQ(retorno, remessa);
        }
        // Neither touches the batch or the lines.
        EXPECT_EQ(linhas, QByteArrayList{"velha"});
        EXPECT_EQ(cobranca.Titulos.Count(), 1);
        EXPECT_EQ(cobranca.Layout, lcCNAB400);

        // No bank here cuts the nosso número out of a bar code, not even out of its own.
        const QByteArray meuCodigo = CodigoBarras(c.codigo, "9680", "0000123456", CampoLivre(t, c.codigo));
        for (const QByteArray &barras : {codigoBarras, meuCodigo}) {
            // ASSERT rather than EXPECT, so a malformed bar code stops this case before
            // GetNossoNumero is judged on it.
            ASSERT_EQ(barras.size(), 44);
            QByteArray nosso = "velho";
            EXPECT_EQ(MensagemDe([&] { rkCobranca::Executar<"GetNossoNumero">(c.codigo, kMsg, nosso, barras); }),
                      QStringLiteral("operação de %1 ausente").arg(QLatin1String(c.codigo)));
            // The refused call must leave the output exactly as it was.
            EXPECT_EQ(nosso, "velho");
        }
    }
}

TEST(BancosSoBoleto, CheckDigits)
{
    const struct
    {
        const char *banco, *agencia, *carteira, *nossoNumero, *empresa, *cedente;
        // Left empty in most rows; it matters only for bank 399 outside CSB, where 15/03/2010
        // gives 947 and no date gives 950.
        QDate vencimento;
        // One character for every bank except bank 399 outside CSB, which gives three.
        const char *digito;
    } casos[] = {
        // Agency 1, nosso número 1: the input is 00010000000001.
        {"389", "1", "101", "1", "", "1234567", {}, "5"},
        {"389", "0123", "101", "1001", "", "1234567", {}, "9"},
        // CSB: company 123 filled on the right, 1230000001.
        {"399", "0123", "CSB", "1", "123", "1234567", {}, "9"},
        {"399", "0123", " csb ", "1", "123", "1234567", {}, "9"},
        {"399", "0123", "CSB", "1001", "54321", "1234567", {2024, 4, 11}, "9"},
        // CNR: D1, the type digit, and the digit of 194 + 1234567 + 150310.
        {"399", "0123", "CNR", "1", "123", "1234567", {2010, 3, 15}, "947"},
        {"399", "0123", "CNR", "1", "123", "1234567", {}, "950"},
        {"399", "0123", "", "1", "123", "1234567", {2010, 3, 15}, "947"},
        {"399", "0123", "XYZ", "1", "123", "1234567", {2010, 3, 15}, "947"},
        {"399", "0123", "CS B", "1", "123", "1234567", {}, "950"},
        {"399", "0123", "101", "1001", "54321", "1234567", {2024, 4, 11}, "442"},
        {"422", "0123", "1", "1001", "", "1234567", {}, "4"},
        {"422", "0123", "1", "10A1", "", "1234567", {}, "4"}, // a letter counts as 0
        {"479", "0123", "RAP", "1001", "", "1234567", {}, "4"},
        // As stored: the composed number of the slip (cedente 234567-8, seu número 1234567-9).
        {"641", "0123", "", "234567812345679", "", "1234567", {}, "0"},
        // Carteira 1 pads with a blank: "1 00000000001".
        {"741", "0123", "1", "1", "", "1234567", {}, "7"},
        {"741", "0123", "12", "1", "", "1234567", {}, "4"},
        {"741", "0123", "101", "1001", "", "1234567", {}, "2"},
        {"745", "0123", "101", "1001", "", "1234567", {}, "4"},
    };
    // The table shows how bank 399 chooses its rule: " csb " still counts as CSB (blanks and case
    // ignored), while "", "XYZ", "CS B" and "101" all take the three-digit CNR path.
    for (const auto &c : casos) {
        TrkTitulo t;
        Preencher(t, c.banco);
        t.Cedente.ContaBancaria.CodigoAgencia = c.agencia;
        t.Carteira = c.carteira;
        t.NossoNumero = c.nossoNumero;
        t.Cedente.CodigoEmpresa = c.empresa;
        t.Cedente.CodigoCedente = c.cedente;
        // Assigning the default QDate clears the due date that Preencher set.
        t.DataVencimento = c.vencimento;
        EXPECT_EQ(t.DigitoNossoNumero(), QByteArray(c.digito))
            << c.banco << " " << c.carteira << " " << c.nossoNumero;
    }
}

TEST(BancosSoBoleto, Bank399CnrComputesOnWholeNumbersAndRefusesLetters)
{
    // Numbers past 32 bits are computed whole (the 13 digits and two digits are 15).
    for (const char *nossoNumero : {"21474836", "21474837", "999999999", "9999999999999"}) {
        // A fresh title on each pass, so no field carries over from the previous number.
        TrkTitulo t;
        Preencher(t, "399");
        t.Carteira = "CNR";
        t.NossoNumero = nossoNumero;
        // No error even for thirteen digits, whose composed value no longer fits in 32 bits.
        EXPECT_EQ(MensagemDe([&] { t.DigitoNossoNumero(); }), "") << nossoNumero;
        // The CNR digit stays three characters however large the number is.
        EXPECT_EQ(t.DigitoNossoNumero().size(), 3) << nossoNumero;
        // The free field keeps its 25 characters when the number is long.
        EXPECT_EQ(CampoLivre(t, "399").size(), 25);
    }
    // A letter is refused, as is a cedente code with one.
    TrkTitulo t;
    Preencher(t, "399");
    t.Carteira = "CNR";
    t.NossoNumero = "12A";
    // The exact text is kept so the next line can show that formatting the slip raises the very
    // same error.
    const QString erro = MensagemDe([&] { t.DigitoNossoNumero(); });
    EXPECT_TRUE(erro.endsWith(QStringLiteral("não é um valor inteiro válido"))) << qPrintable(erro);
    // FormatarBoleto reaches the same strict reading of the number as DigitoNossoNumero does.
    EXPECT_EQ(MensagemDe([&] { Formatar(t, "399"); }), erro);
    t.Carteira = "CSB"; // CSB reads no number strictly
    EXPECT_EQ(MensagemDe([&] { t.DigitoNossoNumero(); }), "");
    t.Carteira = "CNR";
    t.NossoNumero = "1";
    // The cedente code enters the CNR sum too, so a letter there is refused as well.
    t.Cedente.CodigoCedente = "12345X";
    EXPECT_TRUE(MensagemDe([&] { t.DigitoNossoNumero(); }).endsWith(QStringLiteral("não é um valor inteiro válido")));
    // The sum 2147483594 + 1234567 + 110424 passes the 32-bit range and is taken whole.
    t.Cedente.CodigoCedente = "1234567";
    t.NossoNumero = "21474835";
    // Worked value: the three-digit result for the sum in the comment above, computed without
    // wrapping.
    EXPECT_EQ(t.DigitoNossoNumero(), "945");
}

TEST(BancosSoBoleto, FreeFields)
{
    const struct
    {
        // campoLivre is the expected 25-character free field for Preencher's title with only
        // carteira and convenio changed.
        const char *banco, *carteira, *convenio, *campoLivre;
    } casos[] = {
        {"389", "101", "", "0123000000100190012345672"},
        {"399", "CSB", "", "5432101001901230045678001"},
        {"399", "101", "", "1234567000000000100110242"}, // CNR: day 102 of 2024
        {"422", "1", "123456", "7123456000000000000010014"},
        {"479", "RAP", "123456", "0001234560000000000010019"},
        {"741", "101", "", "0012312345671000000001001"}, // A(2) keeps the carteira's first two
        {"745", "101", "", "3101001234567000000010014"},
    };
    // In the 422 row the six-digit convenio follows the leading 7. In the 745 row the carteira
    // follows the leading 3.
    for (const auto &c : casos) {
        TrkTitulo t;
        Preencher(t, c.banco);
        t.Carteira = c.carteira;
        t.convenio = c.convenio;
        EXPECT_EQ(CampoLivre(t, c.banco), QByteArray(c.campoLivre)) << c.banco << " " << c.carteira;
    }

    // Bank 399's julian due date: none is 0000; 15/03/2010 is 0740; the last day of 2026 is 3656.
    for (const auto &[vencimento, juliana] : {std::pair{QDate(), "0000"}, std::pair{QDate(2010, 3, 15), "0740"},
                                              std::pair{QDate(2026, 12, 31), "3656"},
                                              std::pair{QDate(2026, 1, 1), "0016"}}) {
        // Only the due date changes between passes, so characters 21 to 24 of the free field
        // isolate the julian date.
        TrkTitulo t;
        Preencher(t, "399");
        t.Carteira = "CNR";
        t.DataVencimento = vencimento;
        // The four characters are the day of the year in three digits followed by the year's last
        // digit; for example, 11/04/2024 is day 31+29+31+11 = 102, which gives 1024.
        EXPECT_EQ(CampoLivre(t, "399").mid(20, 4), QByteArray(juliana));
    }

    // Bank 422's bar code carries the 6-digit agreement: another is refused, never
    // shifted into a short field.
    TrkTitulo t;
    Preencher(t, "422");
    // Cases: too short, one digit, empty, a letter, and seven digits. Only exactly six digits are
    // accepted.
    for (const char *convenio : {"1234", "1", "", "12345A", "1234567"}) {
        t.convenio = convenio;
        QByteArray campo = "velho";
        // The refusal is an rkCobranca::Erro raised from the free-field operation itself.
        EXPECT_THROW(rkCobranca::Executar<"GetCampoLivreCodigoBarra">("422", kMsg, t, campo), rkCobranca::Erro)
            << convenio;
        // On refusal the output field keeps its old value instead of taking a partial one.
        EXPECT_EQ(campo, "velho");
    }

    // Bank 641: cedente and its digit, seu número and its digit, agency, cedente again,
    // then the modulo-11 digit of those 24 characters.
    Preencher(t, "641");
    // Seu número 1234567 appears in the free field followed by its digit 9.
    t.SeuNumero = "1234567";
    const QByteArray campo641 = CampoLivre(t, "641");
    EXPECT_EQ(campo641, "2345678123456791232345670");
    // Characters 19 to 24 repeat the first six, so the cedente code appears twice.
    EXPECT_EQ(campo641.mid(18, 6), campo641.left(6));
    // The last character is recomputed with the library's Modulo11 over the first 24, which ties
    // the check to that helper rather than to a literal.
    EXPECT_EQ(campo641.right(1), rkCobranca::Modulo11(campo641.left(24), 9, false));

    // Bank 745 never shows the first of ten characters of the cedente code.
    Preencher(t, "745");
    t.Cedente.CodigoCedente = "9876543210";
    // In the output a one-character carteira shows as 007, right after the leading 3.
    t.Carteira = "7";
    EXPECT_EQ(CampoLivre(t, "745"), "3007876543210000000010014");

    // Bank 389, agency 1 and nosso número 1: the digit 5 after the nosso número.
    Preencher(t, "389");
    t.NossoNumero = "1";
    t.Cedente.ContaBancaria.CodigoAgencia = "1";
    // Character 15 is the digit 5 that CheckDigits computes for agency 1 and nosso número 1.
    EXPECT_EQ(CampoLivre(t, "389").mid(14, 1), "5");
}

TEST(BancosSoBoleto, SlipFields)
{
    const struct
    {
        const char *banco, *carteira, *agencia, *nossoNumero, *carteiraBoleto, *especie;
    } casos[] = {
        {"389", "101", "0123 / 001234567", "00000010019", "101", ""},
        {"399", "CSB", "0123/1234567", "54321010019", "CSB", ""},
        {"399", "101", "1234567", "0000000001001442", "101", ""},
        {"422", "101", "0123/00045678-9", "000001001-4", "1", ""},
        {"479", "101", "0000123/000123456", "00000000001001-4", "RAP", "RC"},
        {"741", "101", "00123-4/1234567-8", "00000001001-2", "10", "XX"}, // the kind stays as it was
        {"745", "101", "0123 001234567", "00000001001.4", "101", "XX"},
        {"745", "7", "0123 001234567", "00000001001.4", "007", "XX"},
    };
    for (const auto &c : casos) {
        TrkTitulo t;
        Preencher(t, c.banco);
        t.Carteira = c.carteira;
        // Only bank 422 prints this value: the agency field stays as in its row, and the other
        // banks ignore it.
        t.convenio = "123456";
        // The rows also show each bank's carteira rule: 422 always prints 1, 479 prints RAP, 741
        // keeps the first two characters, and 745 pads 7 to 007.
        const Boleto b = Formatar(t, c.banco);
        EXPECT_EQ(b.agencia, QByteArray(c.agencia)) << c.banco;
        EXPECT_EQ(b.nossoNumero, QByteArray(c.nossoNumero)) << c.banco;
        EXPECT_EQ(b.carteira, QByteArray(c.carteiraBoleto)) << c.banco;
        EXPECT_EQ(b.especie, QByteArray(c.especie)) << c.banco;
        // Formatting must not write the nosso número back for any bank in the table.
        EXPECT_EQ(t.NossoNumero, "1001") << c.banco; // only bank 641 writes it back
    }

    // Bank 389, agency 1 and nosso número 1: the digit follows without a hyphen.
    TrkTitulo t;
    Preencher(t, "389");
    t.Cedente.ContaBancaria.CodigoAgencia = "1";
    t.NossoNumero = "1";
    // The nosso número is padded to ten digits and the check digit is appended directly.
    EXPECT_EQ(Formatar(t, "389").nossoNumero, "00000000015");

    // Bank 479 prints its carteira and kind whatever the title holds.
    Preencher(t, "479");
    // An empty carteira and a different document kind show that bank 479's printed values are
    // fixed.
    t.Carteira = "";
    t.EspecieDocumento = edDuplicataMercantil;
    EXPECT_EQ(Formatar(t, "479").carteira, "RAP");
    EXPECT_EQ(Formatar(t, "479").especie, "RC");

    // Bank 641 composes the nosso número and writes it into the title; the title's digit
    // then equals the digit after the hyphen.
    Preencher(t, "641");
    t.SeuNumero = "1234567";
    // A carteira that no rule here recognises, used to show that 641 prints the stored text
    // unchanged.
    t.Carteira = "abc";
    Boleto b = Formatar(t, "641");
    // The agency field is built from the cedente code and its digit, not from the account.
    EXPECT_EQ(b.agencia, "123/234567-8");
    EXPECT_EQ(b.nossoNumero, "234567812345679-0");
    EXPECT_EQ(b.carteira, "abc"); // as stored
    EXPECT_EQ(b.especie, "");
    // Unlike every other bank, 641 stores the composed 15-character number in the title.
    EXPECT_EQ(t.NossoNumero, "234567812345679");
    EXPECT_TRUE(t.NossoNumero.endsWith("12345679"));
    // Once the composed number is stored, DigitoNossoNumero agrees with the digit after the hyphen
    // (see the 641 row in CheckDigits).
    EXPECT_EQ(t.DigitoNossoNumero(), "0");
    // A two-character cedente digit goes in as stored: 16 characters before the hyphen.
    t.Cedente.DigitoCodigoCedente = "81";
    b = Formatar(t, "641");
    // The hyphen moves from index 15 to 16 because the digit keeps both of its characters.
    EXPECT_EQ(b.nossoNumero.indexOf('-'), 16);
    // The digit after the hyphen is still the one the title computes for the stored number.
    EXPECT_EQ(b.nossoNumero.mid(17), t.DigitoNossoNumero());
}

TEST(BancosSoBoleto, ReturnLineParsers)
{
    const QByteArray cabecalho120(120, ' ');
    // Linha places texts at 1-based columns of a line of the given width; replace() below takes
    // 0-based offsets, so column 38 is offset 37.
    const QByteArray cabecalho240 = Linha(240, {{33, "CSB"}, {59, "000000004567"}});
    const QByteArray cabecalhoCNR = Linha(240, {{33, "cnr"}, {59, "000000004567"}});
    const QByteArray cabecalho400 = Linha(400, {{32, "123456789"}});
    const QByteArray detalhe120 = Linha(120, {{16, "1234567"}, {24, "02"}, {26, "150324"}});
    // A T segment with blanks around the agency and account, so the readers can be seen to trim
    // them.
    const QByteArray t240 = Linha(240, {{14, "T"}, {16, "06"}, {18, " 12345"}, {24, "  0000045678 "},
                                        {38, "ABCDEFGHIJKLMNOPQRST"}, {82, "000000000012345"}});
    const QByteArray u240 = Linha(240, {{14, "U"}, {18, "000789"}, {24, "0000000012345"},
                                        {78, "000000000010000"}, {138, "1503202416032024"}});
    const QByteArray y240 = Linha(240, {{14, "Y"}, {18, "000789"}});
    const QByteArray detalhe400 =
        Linha(400, {{1, "1"}, {18, "012"}, {21, "   0000012345678"}, {38, "PQRSTUVWXYZ012345"},
                    {63, "ABCDEFGHIJKLMNO"}, {83, "020324"}, {109, "06"}, {111, "150324"}, {118, "NN1234567"},
                    {153, "0000000012345"}, {176, "010124"}, {254, "0000000012345"}, {296, "160324"},
                    {332, "ABC  "}});

    // The default reader serves as the reference whenever a bank is expected to add nothing of its
    // own.
    auto padrao = [](const QByteArray &cabecalho, const QByteArray &detalhe) {
        return RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, {}, detalhe).texto();
    };

    // A 100-column header matches no layout, so every bank clears the text to "".
    for (const char *banco : kBancos)
        EXPECT_EQ(LerLinha(banco, QByteArray(100, ' '), detalhe400), "") << banco;

    // Bank 641 is the default reading in every layout.
    for (const auto &[cabecalho, detalhe] : {std::pair{cabecalho120, detalhe120}, std::pair{cabecalho240, t240},
                                             std::pair{cabecalho240, u240}, std::pair{cabecalho400, detalhe400}})
        EXPECT_EQ(LerLinha("641", cabecalho, detalhe), padrao(cabecalho, detalhe)) << cabecalho.size();

    // The T-segment form: the number where each bank writes it from 38 (Mercantil's
    // 10 digits and digit, Safra's 9 and ItauBank's 14 before a "-" and the digit);
    // none from a field the bank left without one.
    const QByteArray comNumero = QByteArray(t240).replace(37, 15, "123456789012345");
    // Each bank takes a different length from column 38 and formats the digit its own way.
    for (const auto &[banco, numero] : {std::pair{"389", "12345678901"}, std::pair{"422", "123456789-0"},
                                        std::pair{"479", "12345678901234-5"}})
        EXPECT_EQ(ValorDe(LerLinha(banco, cabecalho240, comNumero), "nossonumero"), numero) << banco;
    for (const char *banco : {"389", "422", "479"}) {
        // "<ausente>" is the marker for a name missing from the text. Letters in the number field
        // yield no nosso número at all.
        EXPECT_EQ(ValorDe(LerLinha(banco, cabecalho240, t240), "nossonumero"), "<ausente>") << banco;
        // In the 120-column layout, and for U segments, these banks read exactly like the default.
        EXPECT_EQ(LerLinha(banco, cabecalho120, detalhe120), padrao(cabecalho120, detalhe120)) << banco;
        EXPECT_EQ(LerLinha(banco, cabecalho240, u240), padrao(cabecalho240, u240)) << banco;
    }

    QByteArray texto = LerLinha("389", cabecalho400, detalhe400);
    // Bank 389 takes eleven characters ending at column 77 of the 400-column detail.
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "EFGHIJKLMNO");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");
    // Checks the flag that the reader sets after it has read the detail line.
    EXPECT_EQ(ValorDe(texto, "testado"), "1");
    EXPECT_EQ(ValorDe(texto, "valorpago"), "123,45");
    EXPECT_EQ(ValorDe(LerLinha("389", cabecalho400, QByteArray(detalhe400).replace(295, 6, "010170")), "dtcredito"),
              "01/01/1970");
    // Bank 422 takes 17 characters from column 38.
    EXPECT_EQ(ValorDe(LerLinha("422", cabecalho400, detalhe400), "nossonumero"), "PQRSTUVWXYZ012345");
    // Bank 479 joins the text at column 118 with the text at column 332.
    EXPECT_EQ(ValorDe(LerLinha("479", cabecalho400, detalhe400), "nossonumero"), "NN1234567ABC");

    // Bank 741: agency and account of any 240-column line, the account of a 400-column one.
    texto = LerLinha("741", cabecalho240, t240);
    // Bank 741 takes the whole 20-character field from column 38 of the T segment.
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(ValorDe(texto, "agencia"), "12345");
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "0000045678");
    texto = LerLinha("741", cabecalho240, u240);
    EXPECT_EQ(ValorDe(texto, "agencia"), "000789");
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "0000000012345");
    // In 400 columns only the account is read, taken from column 24 after the leading blanks.
    EXPECT_EQ(ValorDe(LerLinha("741", cabecalho400, detalhe400), "contacorrentecob"), "0000012345678");
    EXPECT_EQ(LerLinha("741", cabecalho120, detalhe120), padrao(cabecalho120, detalhe120));

    // Bank 399: CNR in the header moves the nosso número three places left.
    EXPECT_EQ(LerLinha("399", cabecalho120, detalhe120), padrao(cabecalho120, detalhe120));
    texto = LerLinha("399", cabecalho240, t240);
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "DEFGHIJKLMNOP");
    EXPECT_EQ(ValorDe(texto, "agencia"), "12345");
    EXPECT_EQ(ValorDe(texto, "contacorrentecob"), "0000045678");
    // Amounts come out with a comma and two decimals: 000000000012345 reads as 123,45.
    EXPECT_EQ(ValorDe(texto, "valoremitido"), "123,45");
    EXPECT_EQ(ValorDe(LerLinha("399", cabecalhoCNR, t240), "nossonumero"), "ABCDEFGHIJKLM");
    texto = LerLinha("399", cabecalho240, u240);
    // A U segment reads exactly as the default, dates included.
    EXPECT_EQ(texto, padrao(cabecalho240, u240));
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");
    EXPECT_EQ(LerLinha("399", cabecalho240, y240), padrao(cabecalho240, y240));
    // 400 columns: 11 characters at 63-73; the credit date is the header's, at 120-125.
    const QByteArray cabecalho399 = QByteArray(cabecalho400).replace(119, 6, "020324");
    texto = LerLinha("399", cabecalho399, detalhe400);
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "ABCDEFGHIJK");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "02/03/2024");
    EXPECT_EQ(ValorDe(texto, "testado"), "1");
    // Here year 70 reads as 2070.
    EXPECT_EQ(ValorDe(LerLinha("399", QByteArray(cabecalho399).replace(119, 6, "010170"), detalhe400), "dtcredito"),
              "01/01/2070");
    // When the header has no date, the credit date is absent instead of falling back to the detail
    // line.
    EXPECT_EQ(ValorDe(LerLinha("399", cabecalho400, detalhe400), "dtcredito"), "<ausente>");

    // Bank 745: 400 columns only; its own dates.
    EXPECT_EQ(LerLinha("745", cabecalho120, detalhe120), "");
    // Both the 120- and 240-column readings clear the text for bank 745.
    EXPECT_EQ(LerLinha("745", cabecalho240, t240), "");
    texto = LerLinha("745", cabecalho400, detalhe400);
    EXPECT_EQ(ValorDe(texto, "nossonumero"), "CDEFGHIJKLM");
    EXPECT_EQ(ValorDe(texto, "dtliquidacao"), "15/03/2024");
    EXPECT_EQ(ValorDe(texto, "dtcredito"), "16/03/2024");
    EXPECT_EQ(ValorDe(texto, "valorpago"), "123,45");
    // Year 99 reads as 1999 in bank 745's settlement date.
    EXPECT_EQ(ValorDe(LerLinha("745", cabecalho400, QByteArray(detalhe400).replace(110, 6, "311299")),
                      "dtliquidacao"),
              "31/12/1999");
    // A credit date that is no date keeps the default reading's (from position 176).
    for (const char *credito : {"000000", "320324", "16AB24", "      "})
        EXPECT_EQ(ValorDe(LerLinha("745", cabecalho400, QByteArray(detalhe400).replace(295, 6, credito)),
                          "dtcredito"),
                  "01/01/2024")
            << credito;
    // A settlement date that is no date raises the conversion error.
    for (const char *liquidacao : {"000000", "300224", "1503AB", "      "}) {
        // Cases: zeros, 30 February, letters and blanks, each of which fails to convert.
        const QByteArray linha = QByteArray(detalhe400).replace(110, 6, liquidacao);
        // Unlike an invalid credit date, an invalid settlement date is not replaced by anything;
        // the error propagates.
        EXPECT_THROW(LerLinha("745", cabecalho400, linha), ConversionError) << liquidacao;
    }
}

TEST(BancosSoBoleto, ConfigurationAdvice)
{
    const struct
    {
        // An empty conselho means the settings need no advice.
        const char *banco, *conta, *cedente, *agencia, *extra, *carteira, *conselho;
    } casos[] = {
        {"389", "1", "", "1", "", "1", ""}, // no campo extra step
        {"389", "", "", "", "", "",
         "Informar número da agência. É recomendado 4 caracteres e um digito. Informar número da conta. É "
         "recomendado 6 caracteres e um digito Informar carteira. É recomendado 2 caracteres."},
        {"389", "", "1", "1", "", " ", "Informar carteira. É recomendado 2 caracteres."},
        {"399", "123456", "", "0123", "0", "CNR", ""},
        {"399", " 123456 ", "", " 0123 ", " 0 ", " CSB ", ""},
        {"399", "12345", "", "123", "00", "CN",
         "Informar número da agência. É recomendado 4 caracteres e um digito. Informar número da conta. É "
         "recomendado 6 caracteres e um digito. Informar carteira. É recomendado preencher com a sigla "
         "\"CNR\"(sem registro) ou \"CSB\"(registrada). O campo extra deve conter o numero 0."},
        {"399", "12345", "1", "0123", "", "CNR", "O campo extra deve conter o numero 0."},
        {"422", "", "1", "1", "123456", "", ""},
        {"422", "", "", "", "12", "",
         "Informar número da agência. É recomendado 4 caracteres e um digito. Informar número da conta. É "
         "recomendado 8 caracteres e um digito. Informar o campo extra: os 6 dígitos do convênio."},
        {"422", "1", "", "1", "", "", "Informar o campo extra: os 6 dígitos do convênio."},
        // the old advice's single character: the bar code needs the 6-digit agreement
        {"422", "1", "", "1", "1", "", "Informar o campo extra: os 6 dígitos do convênio."},
        {"479", "1", "", "1", "123", "RAP", ""},
        {"479", "", "", "", "1234", "",
         "Informar número da agência. É recomendado 4 caracteres e um digito. Informar número da conta. É "
         "recomendado 9 caracteres e um digito Informar carteira. É recomendado preencher com palavra \"RAP\". "
         "Informar campo extra. Deve ser preenchido com 3 caracteres."},
        {"641", "1", "", "1", "0", "", ""},
        {"641", "", "", "", "", "",
         "Informar número da agência. É recomendado 3 caracteres e um digito. Informar número da conta. É "
         "recomendado 6 caracteres e um digitoO campo extra deve conter o numero 0."},
        {"741", "1", "", "1", "0", "12", ""},
        {"741", "", "", "", "", "1",
         "Informar número da agência. É recomendado 4 caracteres e um digito. Informar número da conta. É "
         "recomendado 7 caracteres e um digito. Informar carteira. É recomendado preencher com 2 "
         "caracteres.O campo extra deve conter o numero 0."},
        {"741", "1", "", "1", "0", " 12 ", ""},
        {"745", "12345678", "", "0123", "", "101", ""},
        // The account step ignores the cedente code; the carteira counts its blanks.
        {"745", "1234567", "1234567", "123", "", " 101",
         "Informar número da agência. é recomendado 4 caracteres e um digito. Informar número da conta: "
         "recomendado 8 caracteres. É recomendado 3 caracteres para carteira(Portfólio)."},
        {"745", " 12345678 ", "", " 0123 ", "", "10", "É recomendado 3 caracteres para carteira(Portfólio)."},
    };
    for (const auto &c : casos) {
        // The sentinel must be replaced even when the advice is empty.
        QByteArray conselho = "velho";
        // The same two fixed values are passed for every bank, between the account and the
        // cedente, and after the agency.
        rkCobranca::Executar<"HintHomologacao">(c.banco, kMsg, conselho, c.banco, c.conta, "9", c.cedente,
                                                c.agencia, "4", c.extra, c.carteira);
        // The expected advice is passed through cp1252 before comparison, so accented letters
        // compare as the operation's bytes.
        EXPECT_EQ(conselho, cp1252(c.conselho)) << c.banco << " " << c.conselho;
    }
}

TEST(BancosSoBoleto, BadInputGivesValuesOrTheRefusalNeverGarbage)
{
    // Other banks' lines, truncated lines and letters where digits belong: every parser
    // answers name=value lines whose amounts are money, or (bank 745, a settlement date
    // that is no date) the conversion error.
    const QRegularExpression dinheiro(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d\\d$"));
    // A plausible 400-column detail line whose amounts are all valid.
    const QByteArray real400 = Linha(400, {{1, "1"}, {63, "00000000123"}, {109, "06"}, {111, "150324"},
                                           {153, "0000000012345"}, {254, "0000000012345"}, {296, "160324"}});
    // All letters, so every numeric field meets non-digits.
    const QByteArray letras400(400, 'X');
    // A 240-column T segment, also fed to readers that expect other widths.
    const QByteArray real240 = Linha(240, {{1, "00100013"}, {14, "T"}, {16, "06"}, {82, "000000000012345"}});
    for (const char *banco : kBancos)
        for (const int largura : {120, 240, 400})
            for (const QByteArray &base : {real400, letras400, real240})
                for (const int corte : {0, 1, 13, 14, 60, 110, 113, 200, 300, 400}) {
                    // The header width selects each bank's layout; the same header text is used at
                    // all three widths.
                    const QByteArray cabecalho = Linha(largura, {{1, "02RETORNO01COBRANCA"}, {77, "001"}});
                    // A cut of 0 gives an empty line, and the other cuts land inside or at the end
                    // of fields.
                    const QByteArray detalhe = base.left(corte);
                    QByteArray texto;
                    try {
                        texto = LerLinha(banco, cabecalho, detalhe);
                    } catch (const ConversionError &) {
                        // Only bank 745, and only in 400 columns, may raise the conversion error
                        // (its settlement date).
                        EXPECT_EQ(QByteArray(banco), "745") << corte;
                        EXPECT_EQ(largura, 400);
                        // The error leaves no text to check, so the amount check below is skipped.
                        continue;
                    }
                    // Each amount that is present must match the pattern: optional minus,
                    // thousands dots and exactly two decimals.
                    for (const char *valor : {"valoremitido", "valorpago", "taxa", "valorcorrecao"}) {
                        const QByteArray v = ValorDe(texto, valor);
                        if (v != "<ausente>")
                            EXPECT_TRUE(dinheiro.match(QString::fromLatin1(v)).hasMatch())
                                << banco << " " << largura << " " << corte << " " << v.constData();
                    }
                }

    // Letters in the numbers: the digits count them as 0 and the fields keep their widths.
    for (const char *banco : kBancos) {
        TrkTitulo t;
        Preencher(t, banco);
        // Letters in the agency, cedente, nosso número and seu número fields; the checks below
        // count them as zeros.
        t.Cedente.ContaBancaria.CodigoAgencia = "AG";
        t.Cedente.CodigoCedente = "CED";
        t.NossoNumero = "NN";
        t.SeuNumero = "SEU";
        // A valid six-digit convenio keeps bank 422 from refusing for the wrong reason.
        t.convenio = "123456";
        // CSB avoids bank 399's CNR path, which rejects letters (see
        // Bank399CnrComputesOnWholeNumbersAndRefusesLetters).
        t.Carteira = "CSB";
        // Whatever the letters, the free field keeps its 25 characters.
        EXPECT_EQ(CampoLivre(t, banco).size(), 25) << banco;
        const Boleto b = Formatar(t, banco);
        // Formatting still produces a printable nosso número.
        EXPECT_FALSE(b.nossoNumero.isEmpty()) << banco;
    }
}
