/*
 * Tests the library's helpers one area at a time: the Modulo10 and Modulo11 check digits,
 * Formatar, which turns Windows-1252 text into fixed-width uppercase ASCII fields, the three-digit
 * code kept by TrkBanco, the registry that runs a bank class's operation by code and raises a
 * Mensagens text when the class or operation is missing, and the defaults, copying and indexing of
 * titles and title lists. Texts go through cp1252 before they reach the library, and mensagemDe
 * turns a raised rkCobranca::Erro into its message so failures are compared as exact text. Most
 * registry tests go through bank 900, the tests' own.
 */
#include "rkCobranca.h"

#include "Win1252.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Test texts are written in UTF-8 while the fields under test hold Windows-1252 bytes, so each
// text is converted first.
QByteArray cp1252(const char *utf8)
{
    return Win1252::fromUnicode(QString::fromUtf8(utf8));
}

// Runs the call and gives the message it raised, or "" when it raised nothing.
template<typename F>
QString mensagemDe(F &&chamada)
{
    try {
        chamada();
    } catch (const rkCobranca::Erro &e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(CheckDigits, Modulo10)
{
    // For 1234567 the expected 4 fits weights 2 and 1 alternating from the right, with two-digit
    // products summed by digit: 14 gives 5, then 6, 10 gives 1, 4, 6, 2, 2, total 26, and 10 − 6 =
    // 4.
    const struct { const char *numero; const char *digito; } casos[] = {
        {"", "0"}, {"0", "0"}, {"123", "0"}, {"8", "3"}, {"1234567", "4"},
        {"261533", "4"}, {"01230067896", "3"},
        // A letter or a sign counts as 0 but keeps its weight.
        {"1-9", "9"}, {"109", "9"}, {"2A1", "4"}, {"201", "4"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(rkCobranca::Modulo10(c.numero), QByteArray(c.digito)) << c.numero;
}

TEST(CheckDigits, Modulo11)
{
    // With resto false, 19 gives 9×2 + 1×3 = 21, remainder 10, and 11 − 10 = 1; with resto true
    // the remainder itself comes back, which is why 00000000019 gives the two-character "10". For
    // 104 (remainder 1) and 756 (remainder 0) the difference would be 10 or 11, and the expected
    // digit is 0.
    const struct { const char *numero; int peso; bool resto; const char *digito; } casos[] = {
        {"", 9, false, "0"}, {"", 7, true, "0"},
        {"1", 9, false, "9"}, {"19", 9, false, "1"}, {"12345678", 9, false, "9"},
        {"1", 7, true, "2"}, {"123456", 7, true, "0"}, {"00000000019", 7, true, "10"},
        // Weights restart at 2 after the highest: 9 ones with weight 7 run 2..7, 2, 3, 4.
        {"111111111", 7, true, "3"}, {"111111111", 9, true, "2"},
        {"1-9", 9, false, "0"}, {"109", 9, false, "0"}, {"1-9", 7, true, "0"},
        // A highest weight of 2 or less keeps every weight at 2.
        {"111", 2, true, "6"}, {"111", 0, true, "6"},
        // Bank codes, as the registry computes their digit.
        {"001", 9, false, "9"}, {"104", 9, false, "0"}, {"756", 9, false, "0"},
        {"341", 9, false, "7"}, {"033", 9, false, "7"}, {"237", 9, false, "2"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(rkCobranca::Modulo11(c.numero, c.peso, c.resto), QByteArray(c.digito))
            << c.numero << " peso " << c.peso;
}

TEST(FieldFormatter, Table)
{
    const struct
    {
        const char *texto; // UTF-8, stored as Windows-1252
        // Zero or negative gives an empty field whatever the text.
        int largura;
        // true aligns left and keeps the first characters when the text is too long; false aligns
        // right and keeps the last, so 123456 in five gives 23456.
        bool esquerda;
        // Cleaned like the text: x pads as X, while -, ? and NUL pad as blanks, and 0 and 1 stay.
        char fill;
        // In every row with a positive width this has exactly that many bytes: trimmed,
        // uppercased, accented letters folded, and characters with no plain letter, such as º, ª,
        // Æ or ß, turned into blanks.
        const char *esperado;
    } casos[] = {
        {"abc", 0, true, ' ', ""},
        {"abc", -3, false, '0', ""},
        {"  José da Conceição ", 10, true, ' ', "JOSE DA CO"},
        {"  José da Conceição ", 25, true, ' ', "JOSE DA CONCEICAO        "},
        {"123", 5, false, '0', "00123"},
        {"123456", 5, false, '0', "23456"},
        {"123456", 5, true, '0', "12345"},
        {"", 25, false, '1', "1111111111111111111111111"},
        {"abc", 5, true, 'x', "ABCXX"},
        {"abc", 5, true, '-', "ABC  "},
        {"abc", 5, false, '?', "  ABC"},
        {"abc", 5, true, '\0', "ABC  "},
        {"1", 3, false, '0', "001"},
        {"1234", 3, false, '0', "234"},
        {"Rua 1º andar, sala 2ª?", 22, true, ' ', "RUA 1  ANDAR, SALA 2  "},
        // The tilde folds like every other accent.
        {"SÃO PAULO", 9, true, ' ', "SAO PAULO"},
        {"ãÃõÕ", 4, true, ' ', "AAOO"},
        {"ÀÁÂÄàáâä ÈÉÊËèéêë ÌÍÎÏìíîï", 26, true, ' ', "AAAAAAAA EEEEEEEE IIIIIIII"},
        {"ÒÓÔÖòóôö ÙÚÛÜùúûü ÇçÑñ", 22, true, ' ', "OOOOOOOO UUUUUUUU CCNN"},
        {"ÅåÆæÐð×÷ØøÝýÞþßÿ|", 17, true, ' ', "                |"},
        {"a~{}`^_b", 8, true, ' ', "A~{}`^_B"},
        // Trimming takes control characters too; inside the text they become blanks.
        {"\t\r\n a\tb \x01", 4, true, '0', "A B0"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(rkCobranca::Formatar(cp1252(c.texto), c.largura, c.esquerda, c.fill),
                  QByteArray(c.esperado))
            << c.texto << " / " << c.largura;
}

TEST(FieldFormatter, EveryByteGivesAPrintableField)
{
    // Every byte value but 0, 255 in all, so the width of 300 also forces 45 bytes of padding.
    QByteArray todos;
    for (int b = 1; b < 256; ++b)
        todos.append(char(b));
    const QByteArray r = rkCobranca::Formatar(todos, 300, true, ' ');
    ASSERT_EQ(r.size(), 300);
    // Whatever the input byte, its output lies in 32..126, is not '?' and is not a lowercase
    // letter, so no byte passes through unconverted.
    for (char c : r) {
        EXPECT_GE(c, 32);
        EXPECT_LE(c, 126);
        EXPECT_NE(c, '?');
        EXPECT_FALSE(c >= 'a' && c <= 'z');
    }
}

TEST(BankModel, CodeIsStoredAsThreeDigits)
{
    // Codes are padded on the left to three digits and cut to their last three; a zero or empty
    // code stores nothing, digit included. 1234 keeps 234, whose digit is 8: 4×2 + 3×3 + 2×4 = 25,
    // remainder 3, 11 − 3 = 8.
    const struct { const char *escrito; const char *guardado; const char *digito; } casos[] = {
        {"1", "001", "9"}, {"01", "001", "9"}, {"001", "001", "9"}, {" 1", "001", "9"},
        {"0", "", ""}, {"000", "", ""}, {"", "", ""}, {"1234", "234", "8"},
        {"104", "104", "0"}, {"341", "341", "7"},
    };
    for (const auto &c : casos) {
        TrkBanco banco;
        // Setting 999 first makes each case prove that setCodigo replaces an earlier code,
        // clearing it for a zero or empty one.
        banco.setCodigo("999");
        banco.setCodigo(c.escrito);
        EXPECT_EQ(banco.Codigo(), QByteArray(c.guardado)) << c.escrito;
        EXPECT_EQ(banco.Digito(), QByteArray(c.digito)) << c.escrito;
    }
}

TEST(BankModel, ShortTextsAreCutOnAssignment)
{
    TrkEndereco endereco;
    // Assignment cuts a text to its type's size, keeping the leftmost characters: 2 for a state, 8
    // for a CEP.
    endereco.Estado = "SPX";
    endereco.CEP = QByteArray("012345678");
    EXPECT_EQ(endereco.Estado.texto(), "SP");
    EXPECT_EQ(endereco.CEP.texto(), "01234567");
    TEstado vazio;
    EXPECT_TRUE(vazio.texto().isEmpty());
}

TEST(Registry, FindsARegisteredBankAndItsOperations)
{
    EXPECT_TRUE(rkCobranca::ClassesRegistradas().contains("TrkBanco900"));

    TrkBanco banco;
    banco.setCodigo("900");
    EXPECT_EQ(banco.Nome(), "BANCO DE TESTE");

    TrkTitulo titulo;
    titulo.Cedente.ContaBancaria.Banco.setCodigo("900");
    titulo.NossoNumero = "12345678";
    // DigitoNossoNumero takes its bank from the assignor's account, so this digit comes from bank
    // 900's rule.
    EXPECT_EQ(titulo.DigitoNossoNumero(), "9");

    // An operation of the bank's own, by name and argument list.
    const QByteArray digito = rkCobranca::ExecutarComo<QByteArray(const QByteArray &)>(
        "900", "DigitoAgencia", rkCobranca::MensagensNomeBanco, QByteArray("261533"));
    // ExecutarComo looks the operation up by bank code, name and the signature given as its
    // template argument, with MensagensNomeBanco as the texts for a missing class or operation;
    // 261533 gives the same digit as in the Modulo10 table.
    EXPECT_EQ(digito, "4");
}

TEST(Registry, MissingClassOrOperationMessages)
{
    TrkBanco banco;
    banco.setCodigo("999");
    EXPECT_EQ(mensagemDe([&] { banco.Nome(); }),
              QStringLiteral("O banco 999 não está disponível"));
    // An empty code is reported as 000, so the message shows the code as three digits whatever is
    // stored.
    banco.setCodigo("");
    EXPECT_EQ(mensagemDe([&] { banco.Nome(); }),
              QStringLiteral("O banco 000 não está disponível"));

    TrkTitulo titulo;
    // A title uses the message about boletos rather than the one about the bank.
    EXPECT_EQ(mensagemDe([&] { titulo.DigitoNossoNumero(); }),
              QStringLiteral("Os boletos para o banco 000 não estão disponíveis"));
    // Titles normalize the code the same way, so 1234 is reported as 234.
    titulo.Cedente.ContaBancaria.Banco.setCodigo("1234");
    EXPECT_EQ(mensagemDe([&] { titulo.DigitoNossoNumero(); }),
              QStringLiteral("Os boletos para o banco 234 não estão disponíveis"));

    // A class that publishes neither operation: the second messages.
    const rkCobranca::Mensagens mensagens = {"classe %s", "operação %s"};
    // Output argument of every call below; the last check shows that none of the failed calls
    // wrote to it.
    QByteArray texto;
    EXPECT_EQ(mensagemDe([&] {
                  // Class 900 exists but does not publish GetNossoNumero, so the operation text is
                  // raised.
                  rkCobranca::Executar<"GetNossoNumero">("900", mensagens, texto, QByteArray());
              }),
              QStringLiteral("operação 900"));
    EXPECT_EQ(mensagemDe([&] {
                  rkCobranca::ExecutarComo<void(QByteArray &)>("900", "Inexistente", mensagens, texto);
              }),
              QStringLiteral("operação 900"));
    // The right name with another argument list is not the published operation.
    EXPECT_EQ(mensagemDe([&] {
                  rkCobranca::ExecutarComo<void(QByteArray &, int)>("900", "GetNomeBanco",
                                                                    mensagens, texto, 1);
              }),
              QStringLiteral("operação 900"));
    // No class for 77: the class text, with the code padded to 077.
    EXPECT_EQ(mensagemDe([&] { rkCobranca::Executar<"GetNomeBanco">("77", mensagens, texto); }),
              QStringLiteral("classe 077"));
    EXPECT_TRUE(texto.isEmpty());
}

TEST(Registry, ErrorsOfTheOperationPassUnchanged)
{
    TrkCobranca cobranca;
    cobranca.NomeArquivo = QStringLiteral("CB0101.REM");
    QByteArrayList linhas;
    // Class and operation exist here, so the text comes from bank 900's own GerarRemessa, with the
    // bank's code, name and NomeArquivo, and reaches the caller instead of a MensagensNomeBanco
    // text.
    EXPECT_EQ(mensagemDe([&] {
                  rkCobranca::Executar<"GerarRemessa">("900", rkCobranca::MensagensNomeBanco,
                                                       cobranca, linhas);
              }),
              QStringLiteral("Remessa não disponível para o banco 900 - BANCO DE TESTE (CB0101.REM)"));
}

TEST(TitleModel, Defaults)
{
    TrkTitulo t;
    // The default is held as Windows-1252 bytes and converted back for the comparison.
    EXPECT_EQ(Win1252::toUnicode(t.LocalPagamento),
              QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    EXPECT_EQ(t.EspecieDocumento, edRecibo);
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    for (const QDate *d : {&t.DataProcessamento, &t.DataDocumento, &t.DataVencimento,
                           &t.DataRecebimento, &t.DataCredito, &t.DataAbatimento,
                           &t.DataDesconto, &t.DataMoraJuros, &t.DataProtesto, &t.DataBaixa})
        EXPECT_TRUE(d->isNull());
    EXPECT_TRUE(t.ValorDocumento.isZero());
    EXPECT_TRUE(t.Instrucoes.isEmpty());
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaFisica);
    // DataOuZero gives this fixed date for a null date instead of passing the null on.
    EXPECT_EQ(rkCobranca::DataOuZero(t.DataVencimento), QDate(1899, 12, 30));
    // The enumerations keep their order: bank files carry their numbers.
    EXPECT_EQ(int(edWarrant), 30);
    EXPECT_EQ(int(toRetornoRegistroConfirmado), 14);
    EXPECT_EQ(int(toRetornoOutrasOcorrencias), 56);
    EXPECT_EQ(int(lcInvalido), 2);
    EXPECT_EQ(int(ebBancoNaoReemite), 3);
}

namespace {

// Sets fields to values other than their defaults, convenio included, so the copy test can tell a
// copied field from an untouched one; filling a second title the same way gives the expected
// values.
void preencher(TrkTitulo &t)
{
    t.TipoOcorrencia = toRetornoLiquidado;
    t.MotivoRejeicaoComando = "03";
    t.LocalPagamento = "QUALQUER AGENCIA";
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = "12345678000199";
    t.Cedente.Nome = cp1252("Empresa Ação");
    t.Cedente.CodigoCedente = "123456";
    t.Cedente.DigitoCodigoCedente = "7";
    t.Cedente.CodigoEmpresa = "EMP";
    t.Cedente.Endereco.Rua = "Rua A";
    t.Cedente.Endereco.Estado = "RJ";
    t.Cedente.Endereco.CEP = "20000000";
    // Written as 1, stored as 001.
    t.Cedente.ContaBancaria.Banco.setCodigo("1");
    t.Cedente.ContaBancaria.CodigoAgencia = "1234";
    t.Cedente.ContaBancaria.NumeroConta = "98765";
    t.Cedente.ContaBancaria.DigitoConta = "X";
    t.Sacado.Nome = "Fulano";
    t.Sacado.Endereco.Cidade = "Santos";
    t.Sacado.Endereco.EMail = "f@x.br";
    t.Sacado.ContaBancaria.Banco.setCodigo("341");
    t.SeuNumero = "77";
    t.NossoNumero = "0000123";
    t.NumeroDocumento = "DOC1";
    t.Carteira = "18";
    t.AceiteDocumento = adSim;
    t.EspecieDocumento = edDuplicataMercantil;
    t.DataProcessamento = QDate(2026, 1, 2);
    t.DataVencimento = QDate(2026, 2, 28);
    t.DataBaixa = QDate(2026, 3, 1);
    t.ValorDocumento = Currency::fromCents(12345);
    t.ValorDesconto = Currency::fromCents(0);
    // A raw value of 1 and a negative amount check that copies keep the exact value and its sign.
    t.ValorMoraJuros = Currency::fromRaw(1);
    t.ValorOutrosCreditos = Currency::fromCents(-5);
    t.Instrucoes = {"LINHA 1", "LINHA 2"};
    t.EmissaoBoleto = ebBancoEmite;
    // The one field a list copy must drop.
    t.convenio = "1234567";
}

} // namespace

TEST(TitleModel, CopyTakesEverythingButConvenio)
{
    TrkTitulo origem;
    preencher(origem);
    TrkListaTitulos lista;
    // The changes that follow touch a plain field, a nested bank code, the instruction list and a
    // nested address, and none may show in the stored copy.
    lista.Adicionar(origem);
    // The list keeps its own copy.
    origem.NossoNumero = "9";
    origem.Cedente.ContaBancaria.Banco.setCodigo("237");
    origem.Instrucoes << "LINHA 3";
    origem.Sacado.Endereco.Cidade = "Outra";

    TrkTitulo esperado;
    preencher(esperado);
    const TrkTitulo &c = lista.Item(0);
    // A title added to the list loses its convenio.
    EXPECT_TRUE(c.convenio.isEmpty());
    EXPECT_EQ(c.NossoNumero, esperado.NossoNumero);
    EXPECT_EQ(c.TipoOcorrencia, esperado.TipoOcorrencia);
    EXPECT_EQ(c.MotivoRejeicaoComando, esperado.MotivoRejeicaoComando);
    EXPECT_EQ(c.LocalPagamento, esperado.LocalPagamento);
    EXPECT_EQ(c.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(c.Cedente.NumeroCPFCGC, esperado.Cedente.NumeroCPFCGC);
    EXPECT_EQ(c.Cedente.Nome, esperado.Cedente.Nome);
    EXPECT_EQ(c.Cedente.CodigoCedente, "123456");
    EXPECT_EQ(c.Cedente.DigitoCodigoCedente, "7");
    EXPECT_EQ(c.Cedente.CodigoEmpresa, "EMP");
    EXPECT_EQ(c.Cedente.Endereco.Rua, "Rua A");
    EXPECT_EQ(c.Cedente.Endereco.Estado, esperado.Cedente.Endereco.Estado);
    EXPECT_EQ(c.Cedente.Endereco.CEP, esperado.Cedente.Endereco.CEP);
    EXPECT_EQ(c.Cedente.ContaBancaria.Banco.Codigo(), "001");
    EXPECT_EQ(c.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(c.Cedente.ContaBancaria.NumeroConta, "98765");
    EXPECT_EQ(c.Cedente.ContaBancaria.DigitoConta, "X");
    EXPECT_EQ(c.Sacado.Nome, "Fulano");
    EXPECT_EQ(c.Sacado.Endereco.Cidade, "Santos");
    EXPECT_EQ(c.Sacado.Endereco.EMail, "f@x.br");
    EXPECT_EQ(c.Sacado.ContaBancaria.Banco.Codigo(), "341");
    EXPECT_EQ(c.SeuNumero, "77");
    EXPECT_EQ(c.NumeroDocumento, "DOC1");
    EXPECT_EQ(c.Carteira, "18");
    EXPECT_EQ(c.AceiteDocumento, adSim);
    EXPECT_EQ(c.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(c.DataProcessamento, QDate(2026, 1, 2));
    EXPECT_EQ(c.DataVencimento, QDate(2026, 2, 28));
    EXPECT_EQ(c.DataBaixa, QDate(2026, 3, 1));
    // preencher leaves DataCredito unset, so the copy must keep it null.
    EXPECT_TRUE(c.DataCredito.isNull());
    EXPECT_EQ(c.ValorDocumento, Currency::fromCents(12345));
    EXPECT_EQ(c.ValorMoraJuros, Currency::fromRaw(1));
    EXPECT_EQ(c.ValorOutrosCreditos, Currency::fromCents(-5));
    EXPECT_EQ(c.Instrucoes, QByteArrayList({"LINHA 1", "LINHA 2"}));
    EXPECT_EQ(c.EmissaoBoleto, ebBancoEmite);

    // Copiar into a title that had an agreement leaves that agreement alone.
    TrkTitulo destino;
    destino.convenio = "111";
    // Copiar takes origem's values as changed above, as the NossoNumero of 9 shows, while keeping
    // destino's own convenio.
    destino.Copiar(origem);
    EXPECT_EQ(destino.convenio, "111");
    EXPECT_EQ(destino.NossoNumero, "9");
}

TEST(TitleModel, ListIndexAndClear)
{
    TrkListaTitulos lista;
    // The message names the index that was asked for.
    EXPECT_EQ(mensagemDe([&] { lista.Item(0); }),
              QStringLiteral("Índice da lista fora dos limites (0)"));
    TrkTitulo t;
    lista.Adicionar(t);
    lista.Adicionar(t);
    EXPECT_EQ(lista.Count(), 2);
    // Both ends are checked: Count() and -1 are out of range.
    EXPECT_THROW(lista.Item(2), rkCobranca::ErroIndiceLista);
    EXPECT_THROW(lista.Item(-1), rkCobranca::ErroIndiceLista);
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);

    TrkCobranca cobranca;
    EXPECT_EQ(cobranca.Layout, lcCNAB240);
    EXPECT_EQ(cobranca.Titulos.Count(), 0);
}

TEST(Registry, EveryBankFileOfTheLibraryIsRegistered)
{
    // A bank file the linker left out would be found by nobody.
    const QDir pasta(QStringLiteral(PROJECT_SOURCE_DIR "/src/bankrules"));
    QDirIterator it(pasta.path(), {QStringLiteral("TrkBanco???.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    const QByteArrayList registradas = rkCobranca::ClassesRegistradas();
    while (it.hasNext()) {
        // The class name is the file name without its extension, so TrkBanco001.cpp must be
        // registered as TrkBanco001.
        const QByteArray classe = QFileInfo(it.next()).completeBaseName().toLatin1();
        EXPECT_TRUE(registradas.contains(classe)) << classe.constData();
    }
}
