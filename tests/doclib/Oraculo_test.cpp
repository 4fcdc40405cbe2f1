// The slips as a bank's reader sees them: every layout with a compensation form is
// written to PDF, its pages are turned into pictures (poppler's pdftoppm) and each
// bar code is read back with zbar; the digitable line is read from the page's text
// (pdftotext). What comes back must be what the library computed.

#include "KxXmlPadrao.h"
#include "support/ContasBoleto.h"
#include "SaidaDocumento.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

using ContasBoleto::Conta;
using ContasBoleto::Contas;

// Builds one slip for an account, with values that depend on numero, so every slip differs from
// the others.
TKxBoleto boleto(const Conta &c, int numero)
{
    TKxBoleto b = ContasBoleto::boletoDaConta(c);
    // The whole part is 10*numero+7 and the cents are numero*13 % 100, padded to two digits;
    // numero 5 gives "57,65" and numero 2 gives "27,26".
    b.valor = QStringLiteral("%1,%2").arg(10 * numero + 7).arg(numero * 13 % 100, 2, 10, QLatin1Char('0'));
    b.numeroDocumento = QString::number(1000 + numero);
    // Due dates run from 11/03/2026 to 15/03/2026 for numero 1 to 5.
    b.vencimento = QStringLiteral("%1/03/2026").arg(numero + 10);
    b.dataProcessamento = QStringLiteral("01/03/2026");
    b.nomeSacado = QStringLiteral("Pagador %1 da Conceição").arg(numero);
    b.cpfCnpjSacado = QStringLiteral("123.456.789-09");
    b.enderecoSacado = QStringLiteral("Rua Um, %1\r\n13000-000 Campinas/SP").arg(numero);
    b.instrucoes = QStringLiteral("Não receber após 30 dias.");
    return b;
}

// Runs a tool, waiting up to 120 s, and returns its standard output as UTF-8. A tool that does not
// start is recorded as a test failure and yields an empty string.
QString executar(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForStarted())
        ADD_FAILURE() << programa.toStdString() << " não está instalado (scripts/install-deps.sh)";
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Esperado
{
    QString codigo, linha;
};

// Reads the expected values from the library's XML. Each boleto start element gives one entry, in
// document order, taken from its codigobarras and linhadigitavel attributes; a missing attribute
// gives an empty string.
QList<Esperado> esperados(const QString &xml)
{
    QList<Esperado> lista;
    QXmlStreamReader leitor(xml);
    while (!leitor.atEnd())
        if (leitor.readNext() == QXmlStreamReader::StartElement && leitor.name() == u"boleto")
            lista.append({leitor.attributes().value(QLatin1String("codigobarras")).toString(),
                          leitor.attributes().value(QLatin1String("linhadigitavel")).toString()});
    return lista;
}

// Parameterised by layout code; each value runs the test once.
class Oraculo : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(Oraculo, CodigosLidosDasPaginasSaoOsDaBiblioteca)
{
    const int tipo = GetParam();
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("boletos.pdf"));
    TKxXmlPadrao lib;
    lib.Nova(tipo, 0, QString());
    lib.SetGlobalVar(QStringLiteral("saida"), QStringLiteral("pdf"));
    lib.SetGlobalVar(QStringLiteral("arquivopdf"), pdf);
    // Five slips, one for each of the first five accounts, numbered 1 to 5.
    for (int i = 0; i < 5; ++i) {
        lib.SetVar(QStringLiteral("cedente"), QStringLiteral("Beneficiário Teste Ltda"));
        lib.AdicionarBoleto(boleto(Contas[i], i + 1));
        lib.Adicionar();
    }
    // The XML is read before Visualizar writes the PDF, and it must hold exactly five slips.
    const QList<Esperado> esperado = esperados(lib.ObterXML());
    ASSERT_EQ(esperado.size(), 5);
    lib.Visualizar();
    ASSERT_TRUE(QFile::exists(pdf));

    // Pages become 300 dpi greyscale images under the pagina prefix, listed by name below.
    executar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), pdf,
                                          pasta.filePath(QStringLiteral("pagina"))});
    const QStringList imagens = QDir(pasta.path()).entryList({QStringLiteral("pagina*.pgm")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(imagens.isEmpty());
    // zbarimg runs quietly and prints data only, with all symbologies off except interleaved 2 of
    // 5.
    QStringList args{QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                     QStringLiteral("-Si25.enable")};
    for (const QString &img : imagens)
        args << pasta.filePath(img);
    QStringList lidos = executar(QStringLiteral("zbarimg"), args).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &l : lidos)
        l = l.trimmed();

    const QString texto = executar(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    for (const Esperado &e : esperado) {
        // Every bar code must carry 44 digits.
        EXPECT_EQ(e.codigo.size(), 44);
        // Every form carries its code; the receipt layouts print the line twice.
        EXPECT_EQ(lidos.count(e.codigo), 1) << "tipo " << tipo << ": " << e.codigo.toStdString() << " lidos: "
                                            << lidos.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(texto.contains(e.linha)) << "tipo " << tipo << ": " << e.linha.toStdString();
    }
    // Five reads in all: together with one match per expected code, nothing extra was read.
    EXPECT_EQ(lidos.size(), 5) << lidos.join(QLatin1Char(',')).toStdString();
}

// These are the same nine layouts that TiposComFicha lists.
INSTANTIATE_TEST_SUITE_P(Layouts, Oraculo, ::testing::Values(2, 18, 19, 21, 22, 24, 25, 26, 28),
                         [](const auto &info) { return "Tipo" + std::to_string(info.param); });

// The printer's road (the preview draws the same way): Qt's own PDF printer stands
// in for the paper, and the codes must read back just the same.
TEST(OraculoImpressora, BoletosDesenhadosPeloPintorTambemSaoLidos)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("impressora.pdf"));
    TKxXmlPadrao lib;
    // Layout 2 is used without saida or arquivopdf, so the PDF comes only from the QPrinter below.
    lib.Nova(2, 0, QString());
    for (int i = 0; i < 5; ++i) {
        lib.AdicionarBoleto(boleto(Contas[i], i + 1));
        lib.Adicionar();
    }
    const QList<Esperado> esperado = esperados(lib.ObterXML());
    {
        // The printer lives only in this block, so it is closed before pdftoppm reads the file.
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
        SaidaDocumento::Imprimir(*lib.documento(), impressora);
    }
    // Fim comes only after printing, since documento() is null once Fim has run.
    lib.Fim();
    executar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), pdf,
                                          pasta.filePath(QStringLiteral("pagina"))});
    QStringList args{QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                     QStringLiteral("-Si25.enable")};
    for (const QString &img : QDir(pasta.path()).entryList({QStringLiteral("pagina*.pgm")}, QDir::Files, QDir::Name))
        args << pasta.filePath(img);
    QStringList lidos = executar(QStringLiteral("zbarimg"), args).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &l : lidos)
        l = l.trimmed();
    // Both sides are sorted, so the comparison ignores page order but still fails on a missed or
    // doubled code.
    lidos.sort();
    QStringList codigos;
    for (const Esperado &e : esperado)
        codigos << e.codigo;
    codigos.sort();
    EXPECT_EQ(lidos, codigos);
}
