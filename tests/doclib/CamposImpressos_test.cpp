// Every slip layout of the print-type dialog, for every bank, read back as its
// reader sees it: the text of the PDF (pdftotext) must hold each field of the
// compensation form and of the payer's receipt whole, long accented names and
// CNPJs included; the bar codes must decode (zbarimg); and nothing a layout draws
// may fall off its page.

#include "KxXmlPadrao.h"
#include "Errors.h"
#include "LayoutDocumento.h"
#include "Tela.h"
#include "rkCobranca.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Layouts of the print-type dialog that carry a compensation form, by model code.
const int TiposComFicha[] = {19, 22, 25, 21, 2, 18, 24, 26, 28};

// An account of each bank with the fields its rules read; the banks whose rules
// need particular values get them.
TKxBoleto conta(const QByteArray &banco)
{
    // Every bank starts from these values. The branches below replace only what one bank reads
    // differently, and a code with no branch keeps them all.
    TKxBoleto b;
    b.banco = QString::fromLatin1(banco);
    b.numeroConta = QStringLiteral("45678");
    b.digitoConta = QStringLiteral("9");
    b.codigoCedente = QStringLiteral("1234567-8");
    b.agencia = QStringLiteral("0123");
    b.digitoAgencia = QStringLiteral("4");
    b.campoExtra = QStringLiteral("1234567");
    b.carteira = QStringLiteral("18");
    // Codes are compared as QByteArray against the three characters that bancos() takes from the
    // class name, so each literal must match a registered class's suffix exactly.
    if (banco == "104") {
        b.codigoCedente = QStringLiteral("123456");
        b.campoExtra = QStringLiteral("SIGCB");
        b.carteira = QStringLiteral("RG");
    } else if (banco == "341") {
        // For 341, codigoCedente is emptied rather than replaced.
        b.codigoCedente.clear();
        b.campoExtra = QStringLiteral("0");
        b.carteira = QStringLiteral("109");
    } else if (banco == "756") {
        b.campoExtra = QStringLiteral("01");
        b.carteira = QStringLiteral("1");
    } else if (banco == "237") {
        b.carteira = QStringLiteral("09");
    } else if (banco == "033") {
        b.carteira = QStringLiteral("101");
    } else if (banco == "070") {
        b.carteira = QStringLiteral("2");
        b.campoExtra = QStringLiteral("2");
    } else if (banco == "027") {
        b.campoExtra = QStringLiteral("12345");
        b.carteira = QStringLiteral("25");
    } else if (banco == "422") {
        b.campoExtra = QStringLiteral("123456");
    } else if (banco == "453") {
        b.campoExtra = QStringLiteral("123");
    } else if (banco == "041") {
        // 041 gets a five-digit agencia with digitoAgencia 0 instead of the four-digit default.
        b.agencia = QStringLiteral("01234");
        b.digitoAgencia = QStringLiteral("0");
        b.carteira = QStringLiteral("ccb26");
    }
    return b;
}

// Bank codes come from the registered class names. A name of exactly 11 characters starting with
// TrkBanco leaves three characters for the code, so TrkBanco341 gives "341"; names of any other
// length are skipped.
QByteArrayList bancos()
{
    QByteArrayList codigos;
    for (const QByteArray &classe : rkCobranca::ClassesRegistradas())
        if (classe.startsWith("TrkBanco") && classe.size() == 11)
            codigos << classe.right(3);
    // Sorting makes the order the same on every run. That order fixes the index i that pairs a
    // bank with its payer in montar and in the tests.
    std::sort(codigos.begin(), codigos.end());
    return codigos;
}

// The two blanks before the parenthesis never survive corrido. That is why the test counts
// corrido(Cedente) and not Cedente itself.
const QString Cedente = QStringLiteral("Telmarune Administração de Condomínios e Imóveis Ltda  (12.345.678/0001-95)");
const QString Endereco = QStringLiteral("Rua das Acácias, 1500 sala 12 - Jardim São José");

// Long names, accented, each one its own; CPFs and CNPJs typed without separators.
QString pagador(int i)
{
    // The index makes each payer's name distinct, so a match in the text belongs to one slip; for
    // i = 3 the name holds "Bloco 3".
    return QStringLiteral("Condomínio Residencial Jardim das Acácias Bloco %1 Apartamento 1204 Torre Sul Ávila Conceição")
        .arg(i);
}
QString documento(int i)
{
    // Odd indexes give a 14-digit CNPJ and even ones an 11-digit CPF, so the banks alternate
    // between the two kinds.
    return i % 2 ? QStringLiteral("11444777000161") : QStringLiteral("11144477735");
}
QString documentoFormatado(int i)
{
    // This is the document as the test expects to read it after the payer's name. The library must
    // add the label and separators itself, so 11444777000161 must come out as "CNPJ:
    // 11.444.777/0001-61".
    return i % 2 ? QStringLiteral("CNPJ: 11.444.777/0001-61") : QStringLiteral("CPF: 111.444.777-35");
}

// The composition as the main window writes it: 66 columns, the description in
// 50, two blanks and the amount right-aligned in 14, under a rule of underscores.
QString composicao()
{
    // A 66-underscore rule comes first, then the heading and a blank line, all with CR LF endings.
    QString t = QString(66, QLatin1Char('_')) + QStringLiteral("\r\nComposição da cobrança\r\n\r\n");
    const char *itens[][2] = {{"Taxa de condomínio de dezembro", "1.350,00"},
                              {"Fundo de reserva", "135,00"},
                              {"3x Água e esgoto (consumo de 12 m3)", "48,20"}};
    // Each line is 50 + 2 + 14 = 66 characters. For example, "Fundo de reserva" (16 characters)
    // gets 34 blanks, then the two separating blanks, then 8 blanks before "135,00".
    for (const auto &i : itens)
        t += QString::fromUtf8(i[0]).leftJustified(50) + QStringLiteral("  ")
             + QString::fromUtf8(i[1]).rightJustified(14) + QStringLiteral("\r\n");
    return t;
}

void montar(TKxXmlPadrao &lib, int tipo, const QString &pdf, const QByteArrayList &codigos)
{
    // Starts a new document of the given layout. saida and arquivopdf then send Visualizar's
    // output to that PDF file.
    lib.Nova(tipo, 0, QString());
    lib.SetGlobalVar(QStringLiteral("saida"), QStringLiteral("pdf"));
    lib.SetGlobalVar(QStringLiteral("arquivopdf"), pdf);
    // Items are added in the order of codigos. The test relies on this when it pairs itens.at(i)
    // with codigos.at(i).
    for (int i = 0; i < codigos.size(); ++i) {
        // The item's variables are set on every pass, before Adicionar closes the item.
        lib.SetVar(QStringLiteral("cedente"), Cedente);
        lib.SetVar(QStringLiteral("remetente"), QStringLiteral("Telmarune\r\n") + Endereco
                                                    + QStringLiteral("\r\n13010-000 Campinas/SP"));
        lib.SetVar(QStringLiteral("composicao"), composicao());
        TKxBoleto b = conta(codigos.at(i));
        // The amount equals the composition's total: 1.350,00 + 135,00 + 48,20 = 1.533,20.
        b.valor = QStringLiteral("1.533,20");
        // Document numbers run 1001, 1002 and so on, one per bank.
        b.numeroDocumento = QString::number(1001 + i);
        b.vencimento = QStringLiteral("10/03/2026");
        b.dataProcessamento = QStringLiteral("01/03/2026");
        b.nomeSacado = pagador(i);
        b.cpfCnpjSacado = documento(i);
        b.enderecoSacado = QStringLiteral("Av. Brasil, 1500 apto 12 Jardim Paulista\r\n13010-000 Campinas/SP");
        b.instrucoes = QStringLiteral("Não receber após 30 dias.");
        // A bank that refuses its account is reported as a test failure, with its code and the
        // error message. The loop then goes on to the remaining banks.
        try {
            lib.AdicionarBoleto(b);
        } catch (const KxError &e) {
            ADD_FAILURE() << "banco " << codigos.at(i).toStdString() << ": " << e.message().toStdString();
        }
        lib.Adicionar();
    }
}

// Runs a tool and returns its standard output decoded as UTF-8. A tool that fails to start is
// recorded as a test failure and yields an empty string.
QString executar(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForStarted())
        ADD_FAILURE() << programa.toStdString() << " não está instalado (scripts/install-deps.sh)";
    // Waits up to 300000 ms (five minutes). After that, whatever the tool has written so far is
    // returned.
    p.waitForFinished(300000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Blanks and line breaks as single blanks: a wrapped field reads whole.
QString corrido(const QString &texto)
{
    // The pattern is built once for all calls. Any run of whitespace, CR LF and page breaks
    // included, becomes one blank, so "Bloco 1\nApartamento" reads "Bloco 1 Apartamento".
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    return QString(texto).replace(brancos, QStringLiteral(" "));
}

// A page of the document to draw on that only keeps where things go.
class TelaLimites : public Tela
{
public:
    // Holds one message per drawn object that crosses a page edge; conferir fills it.
    QStringList fora;

    // Each new page resets the bounds that conferir checks against and bumps the page number used
    // in messages, so the first page is 1.
    void novaPagina(double largura, double altura) override
    {
        m_largura = largura;
        m_altura = altura;
        ++m_pagina;
    }
    void texto(double x, double y, const QString &texto, double pontos, Face face, Alinhamento al) override
    {
        // Builds the text's box. Its width comes from MetricasFonte; it is shifted left by the
        // whole width when right-aligned or half of it when centred, and it reaches pontos *
        // 0.3528 above y. A 10-point text at y = 50 is checked from 46.472 to 50.
        const double l = MetricasFonte::largura(texto, pontos, face);
        const double x0 = al == Alinhamento::Direita ? x - l : al == Alinhamento::Centro ? x - l / 2 : x;
        conferir(x0 + m_dx, y + m_dy - pontos * 0.3528, x0 + l + m_dx, y + m_dy, texto);
    }
    void linha(double x1, double y1, double x2, double y2, double, bool) override
    {
        // min and max order the ends, so a line drawn right to left or bottom to top is checked
        // the same way.
        conferir(std::min(x1, x2) + m_dx, std::min(y1, y2) + m_dy, std::max(x1, x2) + m_dx, std::max(y1, y2) + m_dy,
                 QStringLiteral("linha"));
    }
    void retangulo(double x, double y, double l, double a, bool, double, double) override
    {
        conferir(x + m_dx, y + m_dy, x + l + m_dx, y + a + m_dy, QStringLiteral("retângulo"));
    }
    void imagem(double x, double y, double l, double a, const QString &) override
    {
        conferir(x, y, x + l, y + a, QStringLiteral("imagem"));
    }
    // Objects drawn inside a template are shifted by its offset. The offset returns to zero
    // afterwards so that later drawing is not moved.
    void modelo(const QString &, double dx, double dy, const std::function<void(Tela &)> &desenhar) override
    {
        m_dx = dx;
        m_dy = dy;
        desenhar(*this);
        m_dx = m_dy = 0;
    }

private:
    void conferir(double x0, double y0, double x1, double y1, const QString &o_que)
    {
        // A 0.01 margin on each side stops shapes that exactly touch an edge from being reported.
        // The message gives the page, the object and its corners to one decimal.
        if (x0 < -0.01 || y0 < -0.01 || x1 > m_largura + 0.01 || y1 > m_altura + 0.01)
            fora << QStringLiteral("página %1: %2 (%3, %4)-(%5, %6)")
                        .arg(m_pagina)
                        .arg(o_que)
                        .arg(x0, 0, 'f', 1)
                        .arg(y0, 0, 'f', 1)
                        .arg(x1, 0, 'f', 1)
                        .arg(y1, 0, 'f', 1);
    }
    double m_largura = 0, m_altura = 0, m_dx = 0, m_dy = 0;
    int m_pagina = 0;
};

// Parameterised by layout code, so each value of TiposComFicha runs the whole check as its own
// test.
class CamposImpressos : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(CamposImpressos, CadaCampoDeCadaBancoSaiInteiro)
{
    const int tipo = GetParam();
    const QByteArrayList codigos = bancos();
    // The number of registered banks is fixed here, so adding or removing a bank shows up as a
    // failure.
    ASSERT_EQ(codigos.size(), 31);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("boletos.pdf"));
    TKxXmlPadrao lib;
    montar(lib, tipo, pdf, codigos);

    TelaLimites limites;
    // The layout is drawn once on TelaLimites, which only checks bounds, before any PDF is made.
    LayoutDocumento::Desenhar(limites, *lib.documento());
    // Only the first five overruns are printed.
    EXPECT_TRUE(limites.fora.isEmpty()) << limites.fora.mid(0, 5).join(QLatin1Char('\n')).toStdString();

    // The items are copied before Visualizar, so the loop below reads this list rather than
    // lib.documento().
    const QList<TKxXmlPadrao::Item> itens = lib.documento()->itens;
    lib.Visualizar();
    // -raw keeps text in the order it was drawn. corrido then joins wrapped lines, so a field that
    // the layout split across lines is still found.
    const QString texto = corrido(executar(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}));
    // A carnet's stub and a slip's receipt carry the payer and the beneficiary as
    // the compensation form does.
    const int vezes = 2;
    // Both sides are collapsed; without that, Cedente's double blank would never match.
    EXPECT_GE(texto.count(corrido(Cedente)), vezes * codigos.size()) << "tipo " << tipo;
    // The beneficiary's address stands on every compensation form.
    EXPECT_GE(texto.count(Endereco), codigos.size()) << "tipo " << tipo;
    for (int i = 0; i < itens.size(); ++i) {
        const TBoletoNumerado &b = *itens.at(i).boleto;
        const std::string caso = "tipo " + std::to_string(tipo) + " banco " + codigos.at(i).toStdString();
        // The payer's name must be followed directly by its formatted document. A name that is cut
        // short, or separated from its CPF or CNPJ, fails.
        const QString nome = pagador(i) + QStringLiteral(" ") + documentoFormatado(i);
        EXPECT_GE(texto.count(nome), vezes) << caso << "\n" << nome.toStdString();
        EXPECT_GE(texto.count(QString::fromLatin1(b.agenciaCodigo)), vezes) << caso << " " << b.agenciaCodigo.data();
        EXPECT_GE(texto.count(QString::fromLatin1(b.nossoNumero)), vezes) << caso << " " << b.nossoNumero.data();
        // The digitable line must appear at least once.
        EXPECT_TRUE(texto.contains(QString::fromLatin1(b.linhaDigitavel))) << caso;
    }
    // The composition: each item on one line with its amount, the rule whole.
    if (tipo != 2 && tipo != 18 && tipo != 26) {
        // The text is read again without corrido, because the two checks below depend on the line
        // breaks.
        const QString cru = executar(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        // Expects one match per slip: the item, one or more blanks, its amount, then the end of
        // the line.
        static const QRegularExpression item(QStringLiteral("3x Água e esgoto \\(consumo de 12 m3\\) +48,20\\n"));
        EXPECT_EQ(cru.count(item), codigos.size()) << "tipo " << tipo;
        // A line holding only 1 to 20 underscores means the 66-character rule was broken across
        // lines.
        static const QRegularExpression reguaQuebrada(QStringLiteral("\\n_{1,20}\\n"));
        EXPECT_FALSE(cru.contains(reguaQuebrada)) << "tipo " << tipo;
    }
}

// Test names become Tipo19, Tipo22 and so on.
INSTANTIATE_TEST_SUITE_P(TiposDeImpressao, CamposImpressos, ::testing::ValuesIn(TiposComFicha),
                         [](const auto &info) { return "Tipo" + std::to_string(info.param); });

// The bar codes of every bank, three to a sheet, as zbar reads them.
TEST(CamposImpressosCodigos, CodigosDeTodosOsBancosSaoLidos)
{
    const QByteArrayList codigos = bancos();
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("carne.pdf"));
    TKxXmlPadrao lib;
    // Uses layout 18 for every bank.
    montar(lib, 18, pdf, codigos);
    QStringList esperados;
    // Collects the codes the library computed, one per item.
    for (const auto &item : lib.documento()->itens)
        esperados << QString::fromLatin1(item.boleto->codigoBarras);
    lib.Visualizar();
    // Each page becomes a 300 dpi greyscale image under the p prefix. The p*.pgm filter below
    // lists these images by name.
    executar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), pdf,
                                          pasta.filePath(QStringLiteral("p"))});
    // zbarimg runs quietly and prints data only, with every symbology off except interleaved 2 of
    // 5.
    QStringList args{QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                     QStringLiteral("-Si25.enable")};
    for (const QString &f : QDir(pasta.path()).entryList({QStringLiteral("p*.pgm")}, QDir::Files, QDir::Name))
        args << pasta.filePath(f);
    // Splits the output into one code per line, dropping empty lines.
    QStringList lidos = executar(QStringLiteral("zbarimg"), args).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &l : lidos)
        l = l.trimmed();
    // Both lists are sorted, so page order does not matter. Equality then means each code was read
    // exactly once and nothing extra was read.
    lidos.sort();
    esperados.sort();
    EXPECT_EQ(lidos, esperados);
}
