/*
 * Tests the bank return-file reader, TLeitorRetorno, which turns CNAB240, CNAB400 and CNAB120
 * files into TLinhaRetorno rows and maps each bank's event codes to a message and an operation.
 * The fixture writes the given byte lines to a new file in a temporary folder and reads it back
 * with a chosen spread and a company tariff, so each test states its input as lines. Lines are
 * built with the support helpers, which place text at the layout's 1-based columns and amounts in
 * cents. The cases cover dates, amounts, reasons and the company's echoed fields at each bank's
 * positions, and code-page detection. They also check refusals of a whole file or of a single
 * payment, and the ocorrencia240 and ocorrencia400 tables.
 */
#include "RetornoLeitura.h"

#include "Errors.h"
#include "KxUteis.h"
#include "Win1252.h"
#include "support/ArquivosRetorno.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

// Turns an amount written as on screen, such as "103,50", into a Currency through
// KxUteis::ToCurrency, so expectations read as the values shown to the user; fromLatin1 is enough
// because the literals are ASCII.
Currency reais(const char *texto)
{
    return KxUteis::ToCurrency(QString::fromLatin1(texto));
}

// Each test gets a fresh temporary folder and its own file counter, so files written by one test
// never meet another's.
class LeituraRetornoTest : public ::testing::Test
{
protected:
    // Reads the lines as one return file: spread is handed to the reader, and the lambda answers
    // the company tariff, the same text for any argument. The defaults, spread 0 and an empty
    // tariff, are what most tests need.
    QList<TLinhaRetorno> ler(const QList<QByteArray> &linhas, int spread = 0,
                             const QString &taxaEmpresa = QString())
    {
        // The pre-increment names the files r1.ret, r2.ret and so on, so a second read in one test
        // never overwrites the first; RefusedFilesSayWhy predicts the next name from n + 1 for
        // this reason.
        const QString arquivo = gravarArquivo(pasta.path(), QStringLiteral("r%1.ret").arg(++n), linhas);
        QList<TLinhaRetorno> lidas;
        // A new reader for each call, with taxaEmpresa copied into the lambda; a KxError thrown
        // while reading leaves this method before it returns, and recusa catches it.
        TLeitorRetorno(spread, [=](const QString &) { return taxaEmpresa; }).lerArquivoRetorno(arquivo, lidas);
        return lidas;
    }
    // Gives the refusal text of a file, or "<aceito>" when the reader throws nothing; an exception
    // of another type is not caught and fails the test.
    QString recusa(const QList<QByteArray> &linhas)
    {
        try {
            ler(linhas);
        } catch (const KxError &e) {
            return e.message();
        }
        return QStringLiteral("<aceito>");
    }
    // QTemporaryDir removes the folder and every file written into it when the fixture is
    // destroyed.
    QTemporaryDir pasta;
    int n = 0;
};

// Three T and U pairs between the header, lot header and trailers give three rows; spread 2 plays
// no part in the first row because its U segment carries a credit date.
TEST_F(LeituraRetornoTest, Cnab240PairsTAndUIntoOneRowEach)
{
    using namespace Cnab240Caixa;
    const QList<TLinhaRetorno> r = ler({cabecalho(), lote(),
                                         segmentoT("06", "14000000000000011", 10000, "", "", 250),
                                         segmentoU(10350, "25032024", "27032024"),
                                         segmentoT("03", "14000000000000029", 5000, "", "09"),
                                         segmentoU(0, "00000000", "00000000"),
                                         segmentoT("02", "14000000000000037", 5000),
                                         segmentoU(5000, "20032024", "00000000"),
                                         fimLote(), fimArquivo()},
                                        2);
    // One row for each T segment with its U, not one for each line: six detail lines, three rows.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].nossoNumero, QStringLiteral("14000000000000011"));
    EXPECT_EQ(r[0].seuNumero, r[0].nossoNumero); // no seu número: the nosso número stands for it
    EXPECT_EQ(r[0].liquidacao, QDate(2024, 3, 25));
    EXPECT_EQ(r[0].credito, QDate(2024, 3, 27));
    // Paid 10350 cents is 103,50 and the face 10000 is 100,00, so the increase is 103,50 - 100,00
    // = 3,50 and no discount is left.
    EXPECT_EQ(r[0].valorPago, reais("103,50"));
    EXPECT_EQ(r[0].original, reais("100,00"));
    EXPECT_EQ(r[0].acrescimo, reais("3,50"));
    EXPECT_EQ(r[0].desconto, Currency());
    // The 250 given to the first T segment comes back as the tariff 2,50.
    EXPECT_EQ(r[0].taxa, reais("2,50"));
    EXPECT_EQ(r[0].operacao, 1);
    EXPECT_EQ(r[0].mensagem, QStringLiteral("Liquidação: aguardando processamento"));

    // Code 03 with reason "09" is a rejection, operation 3; motivo is trimmed because the field
    // may keep the padding of its columns.
    EXPECT_EQ(r[1].operacao, 3);
    EXPECT_EQ(r[1].motivo.trimmed(), QStringLiteral("09"));
    EXPECT_TRUE(r[1].liquidacao.isNull()); // all zeros: no date of its own
    // a rejection paid nothing: no discount off the face value
    EXPECT_EQ(r[1].desconto, Currency());

    // Bank 104's confirmation registers the charge; it paid nothing, so it shows
    // no date nor amount even where the bank wrote an event date.
    EXPECT_EQ(r[2].mensagem, QStringLiteral("Confirmado: aguardando processamento "));
    // Code 02 is the entry confirmed, operation 2; its message ends in a space and the comparison
    // is exact.
    EXPECT_EQ(r[2].operacao, 2);
    EXPECT_TRUE(r[2].credito.isNull());
    EXPECT_TRUE(r[2].liquidacao.isNull());
    EXPECT_EQ(r[2].valorPago, Currency());

    // colunas gives 14 display strings: the nosso número, the settlement date as dd/MM/yyyy, the
    // paid amount with a comma and the message come first, the credit date is at 8 and the
    // operation number at 9.
    const QStringList colunas = r[0].colunas();
    ASSERT_EQ(colunas.size(), 14);
    EXPECT_EQ(colunas.mid(0, 4), (QStringList{QStringLiteral("14000000000000011"), QStringLiteral("25/03/2024"),
                                              QStringLiteral("103,50"), r[0].mensagem}));
    EXPECT_EQ(colunas[8], QStringLiteral("27/03/2024"));
    EXPECT_EQ(colunas[9], QStringLiteral("1"));
}

// Bank 001's 400-column layout: the event date "100370" becomes 10 March 2070, so for this bank a
// two-digit year is always taken in the 2000s, unlike bank 237 below, where 70 means 1970.
TEST_F(LeituraRetornoTest, Cnab400OfBank001ReadsItsOwnPositionsAndCenturyTwenty)
{
    Cnab400::Detalhe pago;
    pago.nossoNumero = "12345670001";
    pago.seuNumero = "0000000777";
    pago.ocorrencia = "100370";
    pago.credito = "020224";
    pago.face = 10000;
    pago.pago = 9800;
    pago.tarifa = 195;
    // The confirmation copies the payment and only changes its code and blanks its dates, so any
    // difference in the result comes from code 02.
    Cnab400::Detalhe confirmado = pago;
    confirmado.codigo = "02";
    confirmado.ocorrencia = "000000"; // a confirmation has no dates
    confirmado.credito = "000000";
    const QList<TLinhaRetorno> r =
        ler({Cnab400::cabecalho(), pago.banco001(), confirmado.banco001(), Cnab400::fim()});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].nossoNumero, QStringLiteral("12345670001"));
    EXPECT_EQ(r[0].seuNumero, QStringLiteral("0000000777"));
    EXPECT_EQ(r[0].liquidacao, QDate(2070, 3, 10));
    EXPECT_EQ(r[0].credito, QDate(2024, 2, 2));
    EXPECT_EQ(r[0].taxa, reais("1,95"));
    // The discount is face minus paid: 100,00 - 98,00 = 2,00; the tariff 195 reads as 1,95.
    EXPECT_EQ(r[0].desconto, reais("2,00"));
    EXPECT_EQ(r[0].mensagem, QStringLiteral("Aguardando processamento"));
    EXPECT_EQ(r[1].operacao, 2);
    EXPECT_EQ(r[1].mensagem, QStringLiteral("Entrada de título confirmada."));
    EXPECT_TRUE(r[1].liquidacao.isNull());

    // a file whose header names it DECLACOB at 80-87 takes its number from 64-73
    QByteArray declacob = Cnab400::cabecalho();
    // Index 76 counted from zero is column 77, so the 11 bytes put "001" at 77-79 and the name at
    // 80-87; the payment line is the same, only the header changed.
    declacob.replace(76, 11, "001DECLACOB");
    const QList<TLinhaRetorno> d = ler({declacob, pago.banco001(), Cnab400::fim()});
    ASSERT_EQ(d.size(), 1);
    // With that header the nosso número comes out as 17 digits, not the 11-digit field read from
    // the same payment line before.
    EXPECT_EQ(d[0].nossoNumero, QStringLiteral("14924402345670001"));
}

// The company's field the remittance filled comes back where each record puts it:
// Banco do Brasil's type-7 record keeps its 7-digit agreement at 32-38, so the field
// starts at 39; its type-1 record and the other banks start it at 38.
TEST_F(LeituraRetornoTest, TheCompanysFieldIsReadWhereEachRecordEchoesIt)
{
    // The type-7 record puts the company's value after the 7-digit agreement at 39; the same
    // digits also appear at 117 and inside the field at 64, yet the expected list has one entry.
    const QByteArray registro7 = LinhaFixa(400)
                                     .em(1, "7")
                                     .em(32, "1234567")
                                     .em(39, "4321")
                                     .em(64, "12345670000004321")
                                     .em(109, "02")
                                     .em(117, "4321");
    // The type-1 record puts the company's field at 38, right after six zeros at 32.
    const QByteArray registro1 =
        LinhaFixa(400).em(1, "1").em(32, "000000").em(38, "4321").em(63, "12345678901").em(109, "02").em(117, "4321");
    const QByteArray santander = LinhaFixa(400).em(1, "1").em(38, "4321").em(63, "00000279").em(109, "02");
    struct Caso
    {
        const char *banco;
        QByteArray linha;
    };
    // The header built with the case's bank code decides which positions are read; the streamed
    // bank and record type name the failing case.
    for (const Caso &c : {Caso{"001", registro7}, Caso{"001", registro1}, Caso{"033", santander}}) {
        const QList<TLinhaRetorno> r = ler({Cnab400::cabecalho(c.banco), c.linha, Cnab400::fim()});
        ASSERT_EQ(r.size(), 1) << c.banco;
        EXPECT_EQ(r[0].daEmpresa, QStringList{QStringLiteral("4321")}) << c.banco << " " << c.linha.left(1).data();
        EXPECT_EQ(r[0].banco, QString::fromLatin1(c.banco));
    }
    // 240 columns: the company's identification of the title and its document
    // number at the common 106-130 and 59-73, the due date at 74-81 and the currency
    // at 131-132; Santander's at 101-125 and 55-69, the due date at 70-77 and the
    // currency at 126-127.
    for (const auto &[banco, identificacao, documento, vencimento, moeda] :
         {std::tuple{"104", 106, 59, 74, 131}, std::tuple{"237", 106, 59, 74, 131},
          std::tuple{"033", 101, 55, 70, 126}}) {
        // T segment of one 240-column case: the bank code followed by "00013" marks a detail line,
        // "T" at 14, code 02 at 16, and the document, due date, identification and currency at the
        // columns of the tuple.
        const QByteArray t = LinhaFixa(240)
                                 .em(1, QByteArray(banco) + "00013")
                                 .em(14, "T")
                                 .em(16, "02")
                                 .em(documento, "SEU123")
                                 .em(vencimento, "10042024")
                                 .em(identificacao, "4321")
                                 .em(moeda, "09");
        const QByteArray u = LinhaFixa(240).em(1, QByteArray(banco) + "00013").em(14, "U");
        // The file is header, lot header, T, U, lot trailer and file trailer, told apart by the
        // five characters after the bank code; "2" at 143 marks a return file, while
        // RefusedFilesSayWhy shows "1" there refused.
        const QList<TLinhaRetorno> r = ler({LinhaFixa(240).em(1, QByteArray(banco) + "00000").em(143, "2"),
                                            LinhaFixa(240).em(1, QByteArray(banco) + "00011"), t, u,
                                            LinhaFixa(240).em(1, QByteArray(banco) + "00015"),
                                            LinhaFixa(240).em(1, QByteArray(banco) + "99999")});
        ASSERT_EQ(r.size(), 1) << banco;
        // daEmpresa lists the identification first and the document number second, in either set
        // of positions.
        EXPECT_EQ(r[0].daEmpresa, (QStringList{QStringLiteral("4321"), QStringLiteral("SEU123")})) << banco;
    }
}

// Each file in its own code page: UTF-8 only where the whole file is UTF-8, else
// Windows-1252 byte for byte, so every field stays at the column the bank counts.
TEST_F(LeituraRetornoTest, EachFileIsReadInItsOwnCodePage)
{
    // Sicoob's header: "COBRANÇA" at 12-19, the company's name at 47-76.
    const QByteArray cabecalho1252 = LinhaFixa(400)
                                         .em(1, "02RETORNO01COBRAN\xC7" "A")
                                         .em(47, "PADARIA CONCEI\xC7\xC3O LTDA")
                                         .em(77, "756BANCOOBCED")
                                         .em(95, "280324");
    // A payment of 123,45 on a face value of 120,00: the company's field holds a name
    // saved garbled elsewhere, "S\xC3\xA9RGIO" in Windows-1252 bytes, which UTF-8
    // would take for one "é".
    const auto pagamento = [](const QByteArray &controle) {
        // A Sicoob payment whose company field at 38 is given by the caller: code 06 at 109,
        // payment date 111, face 12000 cents at 153, credit date 176, tariff 150 cents at 182 and
        // paid 12345 cents at 254, read back as 120,00, 1,50 and 123,45.
        return QByteArray(LinhaFixa(400)
                              .em(1, "1")
                              .em(2, "02")
                              .em(38, controle)
                              .em(67, "2400042")
                              .em(74, "9")
                              .em(109, "06")
                              .em(111, "250324")
                              .valor(153, 13, 12000)
                              .em(176, "270324")
                              .valor(182, 7, 150)
                              .valor(254, 13, 12345));
    };
    const QByteArray utf8Bom = "\xEF\xBB\xBF";
    // Re-encodes a Windows-1252 line as UTF-8; every accented character then takes two bytes, so
    // the line holds more than 400 bytes while keeping 400 characters.
    const auto utf8 = [](const QByteArray &cp1252) { return Win1252::toUnicode(cp1252).toUtf8(); };
    struct Caso
    {
        const char *nome;
        QList<QByteArray> linhas;
    };
    const QList<Caso> casos{
        {"Windows-1252 as Sicoob writes it", {cabecalho1252, pagamento("CONCEI\xC7\xC3O"), Cnab400::fim()}},
        {"Windows-1252 with bytes that form a UTF-8 sequence",
         {cabecalho1252, pagamento("S\xC3\xA9RGIO"), Cnab400::fim()}},
        {"UTF-8", {utf8(cabecalho1252), utf8(pagamento("CONCEI\xC7\xC3O")), Cnab400::fim()}},
        {"UTF-8 with a byte-order mark",
         {utf8Bom + utf8(cabecalho1252), utf8(pagamento("S\xC3\xA9RGIO")), Cnab400::fim()}},
        // valid UTF-8 up to a sequence its last byte leaves open: not UTF-8
        {"Windows-1252 that only its last byte keeps from being UTF-8",
         {Cnab400::cabecalho("756"), pagamento("S\xC3\xA9RGIO"), LinhaFixa(400).em(1, "9").em(400, "\xC3")}},
    };
    // Every case must give the same row, so in UTF-8 files the fields are still found at the
    // bank's columns and not at byte offsets moved by the longer characters.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QList<TLinhaRetorno> r;
        // A file read in the wrong code page could fail to be taken for a Sicoob return at all, so
        // a throw stops the case before the field checks; SCOPED_TRACE names the case.
        ASSERT_NO_THROW(r = ler(c.linhas));
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].recusa, QString());
        EXPECT_EQ(r[0].banco, QStringLiteral("756"));
        EXPECT_EQ(r[0].nossoNumero, QStringLiteral("2400042"));
        EXPECT_EQ(r[0].operacao, 1);
        EXPECT_EQ(r[0].valorPago, reais("123,45"));
        EXPECT_EQ(r[0].original, reais("120,00"));
        EXPECT_EQ(r[0].taxa, reais("1,50"));
        EXPECT_EQ(r[0].liquidacao, QDate(2024, 3, 25));
        EXPECT_EQ(r[0].credito, QDate(2024, 3, 27));
    }
    // What the company's field holds is read as the file's code page has it.
    const auto controle = [&](const QList<QByteArray> &linhas) { return ler(linhas).value(0).daEmpresa.value(0); };
    // Read as Windows-1252, byte C7 and bytes C7 C3 give "ÇÃ"; read as UTF-8 the re-encoded bytes
    // give the same "CONCEIÇÃO".
    EXPECT_EQ(controle(casos.at(0).linhas), QStringLiteral("CONCEIÇÃO"));
    // Bytes C3 A9 read as Windows-1252 give the two characters "Ã©"; in the UTF-8 cases the
    // converter turned them into those two characters first, so all three files give the same
    // text.
    EXPECT_EQ(controle(casos.at(1).linhas), QStringLiteral("SÃ©RGIO"));
    EXPECT_EQ(controle(casos.at(2).linhas), QStringLiteral("CONCEIÇÃO"));
    EXPECT_EQ(controle(casos.at(3).linhas), QStringLiteral("SÃ©RGIO"));
    EXPECT_EQ(controle(casos.at(4).linhas), QStringLiteral("SÃ©RGIO"));

    // The same lines for the archive, the file's lines as the bank counts them.
    const QString arquivo = gravarArquivo(pasta.path(), QStringLiteral("arquivo.ret"), casos.at(3).linhas);
    // carregarLinhas returns the file's lines as bytes; for the UTF-8 file with a byte-order mark
    // it gives back the Windows-1252 lines first built, the mark gone, each of the 400 bytes the
    // bank counts.
    const QList<QByteArray> linhas = TLeitorRetorno::carregarLinhas(arquivo);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas.at(0), cabecalho1252);
    EXPECT_EQ(linhas.at(1), pagamento("S\xC3\xA9RGIO"));
}

// Bank-specific 400-column rules, each read from one shared detail line: paid 10000 cents and
// tariff 150 cents.
TEST_F(LeituraRetornoTest, Cnab400RulesOfOtherBanks)
{
    Cnab400::Detalhe d;
    d.nossoNumero = "00000000123";
    d.tarifa = 150;
    d.pago = 10000;

    // Bank 341 leaves its tariff out of the paid amount.
    auto r = ler({Cnab400::cabecalho("341"), d.outros(), Cnab400::fim()});
    // For bank 341 the tariff is added back to the paid amount: 100,00 + 1,50 = 101,50.
    EXPECT_EQ(r[0].valorPago, reais("101,50"));
    EXPECT_EQ(r[0].taxa, reais("1,50"));

    // Bank 356 charges nothing for code 57 at 174-175.
    QByteArray l356 = d.outros();
    // Index 173 from zero is column 174, so code 57 lands at 174-175, and for bank 356 the tariff
    // becomes zero.
    l356.replace(173, 2, "57");
    r = ler({Cnab400::cabecalho("356"), l356, Cnab400::fim()});
    EXPECT_EQ(r[0].taxa, Currency());

    // Bank 275 takes its tariff from the company.
    r = ler({Cnab400::cabecalho("275"), d.outros(), Cnab400::fim()}, 0, QStringLiteral("3,20"));
    EXPECT_EQ(r[0].taxa, reais("3,20"));

    // Code 45 is none of the table's: it does nothing, but the money it carries is
    // named, with the code, for the clerk; without money it says nothing.
    Cnab400::Detalhe baixa = d;
    baixa.codigo = "45";
    r = ler({Cnab400::cabecalho("237"), baixa.outros(), Cnab400::fim()});
    // The message names the code and the paid amount 100,00, and avisar marks the row for the
    // clerk, while operation 0 leaves the title untouched.
    EXPECT_EQ(r[0].mensagem, QStringLiteral("45-Ocorrência não tratada pelo programa, com valor pago de 100,00: nada "
                                            "foi alterado; confira com o banco."));
    EXPECT_EQ(r[0].operacao, 0);
    EXPECT_TRUE(r[0].avisar);
    EXPECT_EQ(r[0].valorPago, reais("100,00"));
    // The same code with nothing paid gives no message and no warning.
    baixa.pago = 0;
    r = ler({Cnab400::cabecalho("237"), baixa.outros(), Cnab400::fim()});
    EXPECT_EQ(r[0].mensagem, QString());
    EXPECT_FALSE(r[0].avisar);

    // Two-digit years: above 69 the 1900s, else the 2000s; no credit date gives event + spread.
    Cnab400::Detalhe setenta = d;
    setenta.ocorrencia = "010170";
    setenta.credito = "000000";
    Cnab400::Detalhe sessentaNove = d;
    sessentaNove.ocorrencia = "010169";
    // Spread 3: the first line has no credit date, so credit is the event date plus three days, 1
    // January 1970 to 4 January 1970; year 69 of the second line is 2069.
    r = ler({Cnab400::cabecalho("237"), setenta.outros(), sessentaNove.outros(), Cnab400::fim()}, 3);
    EXPECT_EQ(r[0].liquidacao, QDate(1970, 1, 1));
    EXPECT_EQ(r[0].credito, QDate(1970, 1, 4));
    EXPECT_EQ(r[1].liquidacao, QDate(2069, 1, 1));
}

// A 120-column file has one date, used for both settlement and credit, and no face value, so
// neither increase nor discount is computed.
TEST_F(LeituraRetornoTest, Cnab120HasOneDateAndNoDifference)
{
    const QByteArray cabecalho = LinhaFixa(120).em(1, "02RETORNO01COBRANCA").em(57, "237");
    // Code 06 at 24, date 150324 at 26, tariff 120 cents at 37 and paid 4550 cents at 76 read as
    // 15 March 2024, 1,20 and 45,50.
    const QByteArray detalhe = LinhaFixa(120).em(1, "1").em(24, "06").em(26, "150324").valor(37, 13, 120).valor(76, 13, 4550);
    // Code 17 is also a settlement here, with the same message as 06.
    const QByteArray outro = LinhaFixa(120).em(1, "1").em(24, "17").em(26, "160324").valor(37, 13, 0).valor(76, 13, 100);
    const auto r = ler({cabecalho, detalhe, outro, LinhaFixa(120).em(1, "9")});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].liquidacao, QDate(2024, 3, 15));
    EXPECT_EQ(r[0].credito, r[0].liquidacao);
    EXPECT_EQ(r[0].valorPago, reais("45,50"));
    EXPECT_EQ(r[0].acrescimo, Currency());
    EXPECT_EQ(r[0].desconto, Currency());
    EXPECT_EQ(r[0].taxa, reais("1,20"));
    EXPECT_EQ(r[0].operacao, 1);
    EXPECT_EQ(r[0].motivo, QStringLiteral("00"));
    EXPECT_EQ(r[1].mensagem, QStringLiteral("Liquidação: aguardando processamento"));
}

// Each refused file gives its own text, prefixed with the file path except when no line was read.
TEST_F(LeituraRetornoTest, RefusedFilesSayWhy)
{
    // The %1 is filled with n + 1, the number the next ler call will use, because ler increments n
    // before writing.
    const QString nome = pasta.filePath(QStringLiteral("r%1.ret"));
    struct Caso
    {
        QList<QByteArray> linhas;
        QString mensagem;
    };
    const Caso casos[] = {
        {{}, QStringLiteral("O retorno está vazio. Não há dados para processar")},
        {{LinhaFixa(401)}, QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240, "
                                          "CNAB400 ou CNAB120.\r\nO arquivo tem 401 colunas.")},
        {{LinhaFixa(240).em(1, "104").em(143, "1")},
         QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240")},
        {{LinhaFixa(400).em(1, "01REMESSA01COBRANCA")},
         QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400")},
        {{LinhaFixa(120)}, QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB120")},
    };
    for (const Caso &c : casos) {
        // An empty list keeps the bare message; any other case gets the path of the file about to
        // be written.
        const QString esperado = c.linhas.isEmpty() ? c.mensagem : nome.arg(n + 1) + c.mensagem;
        EXPECT_EQ(recusa(c.linhas), esperado);
    }
}

// A payment whose date is missing or no date is refused alone; the file is read on.
// A code that is no number still refuses the file.
TEST_F(LeituraRetornoTest, APaymentWithoutADateIsRefusedAloneButABadCodeRefusesTheFile)
{
    // A file with a valid payment read after two broken ones, all bank 237 lines.
    Cnab400::Detalhe bom;
    bom.nossoNumero = "00000000001";
    Cnab400::Detalhe ruim = bom;
    // "310224" is 31 February 2024, not a date.
    ruim.ocorrencia = "310224";
    Cnab400::Detalhe semData = bom;
    semData.ocorrencia = "000000";
    Cnab400::Detalhe semCodigo = bom;
    semCodigo.codigo = "X1";

    const QList<TLinhaRetorno> lidas =
        ler({Cnab400::cabecalho("237"), ruim.outros(), semData.outros(), bom.outros(), Cnab400::fim()});
    // The two refused payments still give rows, so the file is not refused and the valid payment
    // after them is read.
    ASSERT_EQ(lidas.size(), 3);
    EXPECT_EQ(lidas[0].recusa, QStringLiteral("Linha 2: a data do pagamento \"310224\" (posições 111 a 116) não é uma "
                                              "data válida: nada foi liquidado."));
    EXPECT_EQ(lidas[1].recusa, QStringLiteral("Linha 3: a data do pagamento (posições 111 a 116) não foi informada: "
                                              "nada foi liquidado."));
    // A refused payment keeps operation 0, and its message is the refusal text, so the clerk sees
    // the reason.
    for (int i : {0, 1}) {
        EXPECT_EQ(lidas[i].operacao, 0);
        EXPECT_EQ(lidas[i].mensagem, lidas[i].recusa);
    }
    EXPECT_TRUE(lidas[2].recusa.isEmpty());
    EXPECT_EQ(lidas[2].liquidacao, QDate(2024, 3, 25));
    // A code such as "X1" that is not a number makes the reader throw for the whole file, so
    // recusa returns a text other than the sentinel.
    EXPECT_NE(recusa({Cnab400::cabecalho("237"), semCodigo.outros(), Cnab400::fim()}), QStringLiteral("<aceito>"));
}

// Each bank's dates and reason from the fields of its own layout. A date the bank
// fills only where its event happened is no date when zeros or blanks; a row that
// pays nothing shows no date nor amount paid; a payment without its date is
// refused alone.
TEST_F(LeituraRetornoTest, EachBankReadsItsDatesAndReasonFromItsOwnFields)
{
    // A bank-neutral 400-column detail: nosso número at 63, the given code at 109, face and paid
    // 10000 cents at 153 and 254; each case adds its bank's dates.
    const auto l400 = [](const char *codigo) {
        return LinhaFixa(400).em(1, "1").em(63, "00000000123").em(109, codigo).valor(153, 13, 10000).valor(254, 13, 10000);
    };
    const auto a400 = [](const char *banco, const QByteArray &linha) {
        return QList<QByteArray>{Cnab400::cabecalho(banco), linha, Cnab400::fim()};
    };
    // In the 240-column files the U argument holds two DDMMAAAA dates: the first eight characters
    // go to 138-145, where the payment date is read, and the next eight go to 146.
    const auto a240 = [](const char *banco, const QByteArray &t, const QByteArray &u) {
        const QByteArray b(banco);
        return QList<QByteArray>{LinhaFixa(240).em(1, b + "00000").em(143, "2"), LinhaFixa(240).em(1, b + "00011"),
                                 LinhaFixa(240).em(1, b + "00013").em(14, "T").em(16, t).em(39, "14000000000000011")
                                     .valor(78, 15, 10000).valor(82, 15, 10000),
                                 LinhaFixa(240).em(1, b + "00013").em(14, "U").valor(78, 15, 10000).em(138, u.left(8))
                                     .em(146, u.mid(8, 8)),
                                 LinhaFixa(240).em(1, b + "00015"), LinhaFixa(240).em(1, b + "99999")};
    };
    // A 120-column file with the code at 24 and its only date at 26.
    const auto a120 = [](const char *codigo, const char *data) {
        return QList<QByteArray>{LinhaFixa(120).em(1, "02RETORNO01COBRANCA").em(57, "237"),
                                 LinhaFixa(120).em(1, "1").em(16, "0000123").em(24, codigo).em(26, data).valor(76, 13, 4550),
                                 LinhaFixa(120).em(1, "9")};
    };
    // Every case is read with spread 3, so a payment without a credit date is credited three days
    // later: 25 March plus 3 gives d28.
    const QDate d25(2024, 3, 25), d27(2024, 3, 27), d28(2024, 3, 28);
    // An empty motivo skips the reason check, and an empty recusa expects the row to be accepted.
    struct Caso
    {
        const char *caso;
        QList<QByteArray> arquivo;
        QDate liquidacao;
        QDate credito;
        int operacao;
        const char *motivo = "";
        const char *recusa = "";
    };
    // Each bank reads its credit date at its own columns: 176 for 001 and 756, 294 for 104, 296
    // for 237, 329 for 748 as DDMMAAAA, and 111-126 for 070 with both dates of eight digits. Bank
    // 409 swaps its columns, 293 payment and 111 credit. Bank 399's credit comes from the header,
    // so 270324 at 296 is ignored and the spread gives 28 March.
    const Caso casos[] = {
        {"001 pagamento", a400("001", l400("06").em(111, "250324").em(176, "270324")), d25, d27, 1},
        {"001 pagamento sem crédito", a400("001", l400("06").em(111, "250324").em(176, "000000")), d25, d28, 1},
        {"001 baixa em zeros", a400("001", l400("10").em(111, "000000").em(176, "000000").valor(254, 13, 0)), {}, {}, 4},
        {"001 nome alterado com data", a400("001", l400("21").em(111, "250324").em(176, "000000").valor(254, 13, 0)),
         {}, {}, 0},
        {"001 tarifa em branco", a400("001", l400("28").em(111, "      ").em(176, "      ").em(254, "             ")),
         {}, {}, 0},
        {"001 registro 1 recusado", a400("001", l400("03").em(81, "09").em(87, "52")), {}, {}, 3, "09"},
        {"001 registro 7 recusado", a400("001", LinhaFixa(400).em(1, "7").em(64, "12345670000000041").em(81, "52")
                                                 .em(87, "09").em(109, "03").valor(153, 13, 10000).valor(254, 13, 0)),
         {}, {}, 3, "09"},
        {"104 pagamento com o pagador", a400("104", l400("21").em(111, "250324").em(294, "270324").em(300, "2")
                                                     .em(301, "11222333000181")),
         d25, d27, 1},
        {"104 entrada sem datas", a400("104", l400("01").em(111, "000000").em(294, "000000").valor(254, 13, 0)), {}, {},
         2},
        {"756 pagamento", a400("756", l400("06").em(2, "02").em(111, "250324").em(176, "270324")
                                          .valor(293, 13, 12345)),
         d25, d27, 1},
        {"748 pagamento", a400("748", l400("06").em(111, "250324").em(329, "20240327")), d25, d27, 1},
        {"033 instrução recusada", a400("033", l400("03").em(135, "02").em(137, "065000000").valor(254, 13, 0)), {},
         {}, 6, "065"},
        {"033 vencimento recusado", a400("033", l400("03").em(135, "06").em(137, "065000000").valor(254, 13, 0)), {},
         {}, 10, "065"},
        {"033 entrada rejeitada", a400("033", l400("03").em(135, "01").em(137, "007081000").em(302, "MA")
                                              .valor(254, 13, 0)),
         {}, {}, 3, "007 081"},
        {"033 26", a400("033", l400("26").em(137, "081000000").valor(254, 13, 0)), {}, {}, 6, "081"},
        {"237 pagamento", a400("237", l400("06").em(111, "250324").em(296, "270324")), d25, d27, 1},
        {"409 pagamento", a400("409", l400("06").em(293, "240325").em(111, "270324")), d25, d27, 1},
        // BRB: the payment date at 111-118 and the credit date at 119-126, DDMMAAAA
        {"070 pagamento", a400("070", l400("06").valor(258, 13, 10000).em(111, "2503202428032024")), d25, d28, 1},
        {"070 pagamento sem data de crédito",
         a400("070", l400("06").valor(258, 13, 10000).em(111, "2503202400000000")), d25, d28, 1},
        {"341 pagamento sem data", a400("341", l400("06").em(111, "000000")), {}, {}, 0, "",
         "Linha 2: a data do pagamento (posições 111 a 116) não foi informada: nada foi liquidado."},
        {"237 crédito que não é data", a400("237", l400("06").em(111, "250324").em(296, "310224")), {}, {}, 0, "",
         "Linha 2: a data do crédito \"310224\" (posições 296 a 301) não é uma data válida: nada foi liquidado."},
        {"104 240 pagamento", a240("104", "06", "2503202427032024"), d25, d27, 1},
        {"104 240 pagamento sem crédito", a240("104", "06", "2503202400000000"), d25, d28, 1},
        {"104 240 entrada", a240("104", "02", "2503202400000000"), {}, {}, 2},
        {"104 240 pagamento sem data", a240("104", "06", "0000000000000000"), {}, {}, 0, "",
         "Linha 4: a data do pagamento (posições 138 a 145) não foi informada: nada foi liquidado."},
        {"237 120 pagamento", a120("06", "250324"), d25, d25, 1},
        {"237 120 rejeitado", a120("03", "000000"), {}, {}, 0},
        // Banco do Nordeste: 296-301 the credit date of a settlement, or flags of its
        // table of errors (280-394), which name the reasons of a rejected entry
        {"004 pagamento com data de crédito",
         a400("004", l400("06").em(111, "250324").em(280, QByteArray(115, '0')).em(296, "270324")), d25, d27, 1},
        {"004 pagamento com sinais", a400("004", l400("06").em(111, "250324").em(280, QByteArray(115, '0')).em(296, "011110")),
         d25, d28, 1},
        {"004 entrada rejeitada",
         a400("004", l400("51").em(111, "250324").valor(254, 13, 0).em(280, QByteArray(115, '0')).em(282, "1").em(296, "1")),
         {}, {}, 3, "erros 3, 17 da tabela do banco"},
        // HSBC dates the credit in the header: none there, the payment plus the spread
        {"399 pagamento", a400("399", l400("06").em(111, "250324").em(296, "270324")), d25, d28, 1},
        {"399 pagamento parcial", a400("399", l400("33").em(111, "250324")), d25, d28, 7},
        // a cheque that came back after the payment was reported: the settlement is undone
        {"341 cheque devolvido", a400("341", l400("69").em(111, "280324").em(296, "000000")), {}, {}, 8},
        {"240 cheque devolvido", a240("001", "44", "0000000000000000"), {}, {}, 8},
        {"Banrisul em trânsito", a400("041", l400("30").em(111, "250324").valor(254, 13, 0)), {}, {}, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // Spread 3 for every case, matching d28 in the table.
        const QList<TLinhaRetorno> r = ler(c.arquivo, 3);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].recusa, QString::fromUtf8(c.recusa));
        EXPECT_EQ(r[0].liquidacao, c.liquidacao);
        EXPECT_EQ(r[0].credito, c.credito);
        EXPECT_EQ(r[0].operacao, c.operacao);
        // The reason is checked only when the case gives one, trimmed of the field's padding.
        if (*c.motivo)
            EXPECT_EQ(r[0].motivo.trimmed(), QString::fromUtf8(c.motivo));
        // A row without a settlement date that was not refused pays nothing: amounts are zero and
        // column 1, the date, is blank; value(1) gives an empty string if the column is missing.
        if (c.liquidacao.isNull() && !*c.recusa) {
            // pays nothing: no amount paid, no increase nor discount shown
            EXPECT_EQ(r[0].valorPago, Currency());
            EXPECT_EQ(r[0].desconto, Currency());
            EXPECT_EQ(r[0].acrescimo, Currency());
            EXPECT_EQ(r[0].colunas().value(1), QString());
        }
    }
    // Santander's own reasons at 240 columns, at 209-218.
    QList<QByteArray> santander = a240("033", "03", "0000000000000000");
    // LinhaFixa is built from the existing T line so its other fields stay as a240 placed them
    // before 209 and 219 are written.
    santander[2] = LinhaFixa(240).em(1, QByteArray(santander[2])).em(209, "0712").em(219, "99");
    const QList<TLinhaRetorno> r = ler(santander);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].motivo.trimmed(), QStringLiteral("0712"));
    EXPECT_TRUE(r[0].motivoDoBanco);
}

} // namespace

namespace {

// ocorrencia240 decides from the code, the bank and the line, which here only carries the wallet
// at 38-40; the same code gives a different operation by bank and wallet, such as 21 from bank 341
// with 112 against 109.
TEST(OcorrenciasRetorno, BankAndWalletDecideTheOperation)
{
    struct Caso
    {
        int codigo;
        const char *banco;
        const char *carteira; // positions 38-40 of a 240-column line
        const char *mensagem;
        int operacao;
    };
    const Caso casos240[] = {
        {2, "341", "112", "Confirmado: aguardando processamento ", 2},
        {2, "341", "212", "Confirmado: aguardando processamento ", 2},
        // entry confirmed, in every bank's 240 layout
        {2, "341", "109", "Confirmado: aguardando processamento ", 2},
        {2, "237", "112", "Confirmado: aguardando processamento ", 2},
        {2, "104", "   ", "Confirmado: aguardando processamento ", 2},
        {21, "341", "112", "Confirmado: aguardando processamento ", 5},
        {21, "341", "109", "Confirmado: aguardando processamento ", 2},
        {21, "104", "109", "Operação não suportada", 0},
        {8, "341", "", "Pagto. em cartório: aguardando processamento", 1},
        {17, "356", "", "Baixa de título não registrado: Liquide manualmente", 0},
        {17, "001", "", "Liquidação: aguardando processamento", 1},
        {23, "104", "", "Remetido a cartório: aguardando processamento", 5},
        {77, "001", "", "Operação não suportada.", 0},
        // Caixa's payment 17, refused instruction 26 and reversal 44
        {17, "104", "", "Liquidação: aguardando processamento", 1},
        {17, "341", "", "Operação não suportada", 0},
        {26, "104", "", "Instrução recusada: aguardando processamento", 6},
        {26, "748", "", "Remetido a cartório: aguardando processamento", 0},
        {26, "341", "", "Operação não suportada", 0},
        // a refused instruction in the common 240 layout
        {26, "001", "", "Instrução recusada: aguardando processamento", 6},
        {26, "237", "", "Instrução recusada: aguardando processamento", 6},
        {44, "104", "", "Baixa ou liquidação estornada: aguardando processamento", 8},
        {44, "341", "", "Operação não suportada.", 0},
        // the new due date taken, in the common layout and Itaú's; Sicredi numbers it otherwise
        {14, "001", "", "Vencimento alterado: aguardando processamento", 9},
        {14, "104", "", "Vencimento alterado: aguardando processamento", 9},
        {14, "341", "", "Vencimento alterado: aguardando processamento", 9},
        {14, "748", "", "Operação não suportada", 0},
        // the new due date refused; Itaú and Sicredi number it otherwise
        {30, "001", "", "Alteração de vencimento rejeitada: aguardando processamento", 10},
        {30, "341", "", "Operação não suportada", 0},
        {30, "748", "", "Operação não suportada", 0},
    };
    for (const Caso &c : casos240) {
        // An empty wallet leaves 38-40 blank.
        const QByteArray linha = LinhaFixa(240).em(38, c.carteira);
        const TOcorrenciaRetorno o = TLeitorRetorno::ocorrencia240(c.codigo, QLatin1String(c.banco), linha);
        // Messages are compared exactly, so the trailing space of "Confirmado: aguardando
        // processamento " and the final period that only some "Operação não suportada" texts carry
        // both count.
        EXPECT_EQ(o.mensagem, QString::fromUtf8(c.mensagem)) << c.codigo << " " << c.banco;
        EXPECT_EQ(o.operacao, c.operacao) << c.codigo << " " << c.banco << " " << c.carteira;
    }
    // the banks without a table of their own
    const Caso casos400[] = {
        {5, "756", "", "Aguardando processamento", 1},
        {5, "237", "", "Operação não suportada.", 0},
        // Caixa's answer to its new due date
        {5, "104", "", "Vencimento alterado: aguardando processamento", 9},
        {24, "237", "", "Entrada Rejeitada.", 3},
        {99, "756", "", "Aguardando processamento", 1},
        {9, "237", "", "Baixa confirmada: aguardando processamento", 4},
        {15, "237", "", "Liquidação em cartório: aguardando processamento", 1},
        {27, "237", "", "Baixa Rejeitada.", 6},
        {33, "104", "", "Baixa ou liquidação estornada: aguardando processamento", 8},
        {33, "237", "", "", 0},
    };
    // ocorrencia400 takes no line, only the code and the bank; its messages differ from the
    // 240-column ones in places, such as code 5 of bank 237 ending in a period.
    for (const Caso &c : casos400) {
        const TOcorrenciaRetorno o = TLeitorRetorno::ocorrencia400(c.codigo, QLatin1String(c.banco));
        EXPECT_EQ(o.mensagem, QString::fromUtf8(c.mensagem)) << c.codigo << " " << c.banco;
        EXPECT_EQ(o.operacao, c.operacao) << c.codigo << " " << c.banco;
    }
}

// The 400-column codes of Banco do Brasil, Santander, Itaú, Bradesco, Sicredi and
// Sicoob as each bank's own layout numbers them: only a payment settles, only a
// write-off confirms one, and a code the layout does not list moves nothing; one
// whose meaning is not sure moves nothing but goes to the clerk.
TEST(OcorrenciasRetorno, EachBanksOwnTableAt400Columns)
{
    // Which one of the three flags of TOcorrenciaRetorno a case expects set; Nada expects all
    // three false.
    enum Sinal { Nada, Comando, Saldo, Aviso };
    struct Caso
    {
        int codigo;
        OperacaoRetorno operacao;
        const char *mensagem;
        Sinal sinal = Nada;
    };
    using Op = OperacaoRetorno;
    // Messages shared by several banks, so one text serves many cases.
    const char *aguardando = "Aguardando processamento";
    const char *confirmada = "Entrada de título confirmada.";
    const char *rejeitado = "Rejeitado: aguardando processamento";
    const char *parcial = "Liquidação parcial: aguardando processamento";
    const char *saldo = "Liquidação por saldo: aguardando processamento";
    const char *cartorio = "Liquidação em cartório: aguardando processamento";
    const char *baixa = "Baixa confirmada: aguardando processamento";
    const char *nao = "Operação não suportada.";
    // std::map orders the banks by code, so the loop visits them in that order and a failure
    // streams the bank and code that caused it.
    const std::map<QString, QList<Caso>> bancos{
        {QStringLiteral("001"),
         {{1, Op::Nenhuma, nao},
          {2, Op::EntradaConfirmada, confirmada},
          {3, Op::Rejeitado, rejeitado, Comando},
          {5, Op::Liquidar, aguardando},
          {6, Op::Liquidar, aguardando},
          {7, Op::LiquidacaoParcial, parcial},
          {8, Op::Liquidar, saldo, Saldo},
          {9, Op::BaixaConfirmada, baixa},
          {10, Op::BaixaConfirmada, baixa},
          {14, Op::VencimentoAlterado, "Vencimento alterado: aguardando processamento"},
          {15, Op::Liquidar, cartorio},
          {21, Op::Nenhuma, "21-Alteração do nome do sacado"},
          {22, Op::Nenhuma, "22-Alteração do endereço do sacado"},
          {23, Op::Nenhuma, "23-Encaminhado a cartório"},
          {24, Op::Nenhuma, "24-Sustação de protesto"},
          {33, Op::Nenhuma, "33-Desconto retificado"},
          {44, Op::Nenhuma, "44-Título pago com cheque devolvido: confira a cobrança", Aviso},
          {46, Op::Nenhuma, "46-Título pago com cheque aguardando compensação: nada foi liquidado", Aviso},
          {77, Op::Nenhuma, nao}}},
        {QStringLiteral("033"),
         {{1, Op::Nenhuma, nao},
          {2, Op::EntradaConfirmada, confirmada},
          {3, Op::Rejeitado, rejeitado},
          {6, Op::Liquidar, aguardando},
          {7, Op::LiquidacaoParcial, parcial},
          {8, Op::Liquidar, saldo, Saldo},
          {9, Op::BaixaConfirmada, baixa},
          {10, Op::BaixaConfirmada, baixa},
          {14, Op::VencimentoAlterado, "Vencimento alterado: aguardando processamento"},
          {15, Op::Nenhuma,
           "15-Enviado a cartório ou liquidado em cartório, conforme a carteira: nada foi alterado", Aviso},
          {16, Op::Nenhuma, "16-Título já baixado ou liquidado"},
          {17, Op::Liquidar, cartorio},
          // "Instrução rejeitada": the write-off among them
          {26, Op::InstrucaoRecusada, "Instrução rejeitada: aguardando processamento"},
          {5, Op::Nenhuma, nao}}},
        {QStringLiteral("341"),
         {{1, Op::Nenhuma, nao},
          {2, Op::EntradaConfirmada, confirmada},
          {3, Op::Rejeitado, rejeitado},
          {6, Op::Liquidar, aguardando},
          {7, Op::LiquidacaoParcial, parcial},
          {8, Op::Liquidar, cartorio},
          {9, Op::BaixaConfirmada, baixa},
          {10, Op::Nenhuma, "10-Baixa por ter sido liquidado: confira o pagamento com o banco; nada foi alterado",
           Aviso},
          {15, Op::InstrucaoRecusada, "Baixa rejeitada: aguardando processamento"},
          {14, Op::VencimentoAlterado, "Vencimento alterado: aguardando processamento"},
          // the new due date refused: the only instruction of theirs the program sends
          {16, Op::VencimentoRecusado, "16-Instruções rejeitadas: aguardando processamento"},
          {17, Op::VencimentoRecusado, "17-Alteração de dados rejeitada: aguardando processamento"},
          {61, Op::Nenhuma, "Tarifa: Movimentação de titulo"},
          {5, Op::Nenhuma, nao}}},
        {QStringLiteral("237"),
         {{1, Op::Nenhuma, nao},
          {2, Op::EntradaConfirmada, confirmada},
          {3, Op::Rejeitado, rejeitado},
          {6, Op::Liquidar, aguardando},
          // "Baixado Automaticamente via Arquivo", "Baixado conforme instruções da Agência"
          {9, Op::BaixaConfirmada, baixa},
          {10, Op::BaixaConfirmada, baixa},
          // "Liquidação em Cartório"
          {15, Op::Liquidar, cartorio},
          {16, Op::Nenhuma, "16-Título pago em cheque vinculado: nada foi liquidado", Aviso},
          {17, Op::Liquidar, aguardando},
          {24, Op::Rejeitado, "Entrada Rejeitada."},
          {27, Op::InstrucaoRecusada, "Baixa Rejeitada."},
          {99, Op::Nenhuma, nao}}},
        {QStringLiteral("748"),
         {{1, Op::Nenhuma, nao},
          {2, Op::EntradaConfirmada, confirmada},
          {3, Op::Rejeitado, rejeitado},
          {6, Op::Liquidar, aguardando},
          {9, Op::BaixaConfirmada, baixa},
          {10, Op::BaixaConfirmada, baixa},
          {15, Op::Liquidar, cartorio},
          {17, Op::Liquidar, aguardando},
          {23, Op::Nenhuma, "23-Entrada de título em cartório"},
          {24, Op::Rejeitado, rejeitado},
          {27, Op::InstrucaoRecusada, "Baixa rejeitada: aguardando processamento"},
          {99, Op::Nenhuma, nao}}},
        // Sicoob's own table: 02 registers, 05, 06 and 15 (at the notary) pay, 09 and 10 write off
        {QStringLiteral("756"),
         {{2, Op::EntradaConfirmada, confirmada},
          {5, Op::Liquidar, aguardando},
          {6, Op::Liquidar, aguardando},
          {9, Op::BaixaConfirmada, baixa},
          {10, Op::BaixaConfirmada, baixa},
          {15, Op::Liquidar, cartorio},
          {14, Op::VencimentoAlterado, "Vencimento alterado: aguardando processamento"},
          {3, Op::Nenhuma, nao}}},
    };
    for (const auto &[banco, casos] : bancos) {
        for (const Caso &c : casos) {
            // The bank is passed as a QString here, where OcorrenciasRetorno's first test passes
            // QLatin1String.
            const TOcorrenciaRetorno o = TLeitorRetorno::ocorrencia400(c.codigo, banco);
            EXPECT_EQ(o.mensagem, QString::fromUtf8(c.mensagem)) << banco.toStdString() << " " << c.codigo;
            // The cast compares the enum value with the int field of the result.
            EXPECT_EQ(o.operacao, int(c.operacao)) << banco.toStdString() << " " << c.codigo;
            // All three flags are checked for every case, so a flag set where the table expects
            // Nada fails the test as much as a missing one.
            EXPECT_EQ(o.recusaDeComando, c.sinal == Comando) << banco.toStdString() << " " << c.codigo;
            EXPECT_EQ(o.liquidacaoPorSaldo, c.sinal == Saldo) << banco.toStdString() << " " << c.codigo;
            EXPECT_EQ(o.avisar, c.sinal == Aviso) << banco.toStdString() << " " << c.codigo;
        }
    }
}

} // namespace
