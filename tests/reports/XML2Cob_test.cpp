/*
 * Tests a reader of charge documents. Each case writes an XML file into the test's own program
 * folder, then opens it with a starting row, a list of rows and a limit. It walks the delivered
 * rows with fim() and proximo() and reads field values by name. Option values, free helpers for
 * integers and booleans, a missing or rowless file, a bad logo block and the raw field splitter
 * are covered.
 */
#include "XML2Cob.h"

#include "Errors.h"
#include "support/PastaPrograma.h"

namespace {

class Leitor : public PastaPrograma
{
protected:
    // A document of n rows, row i holding the field "n" = i.
    QString documento(int n, const QByteArray &opcoes = QByteArray(), const QByteArray &extra = QByteArray())
    {
        // The document declares iso-8859-1 and uses CRLF line ends. Extra option elements follow
        // the version element inside the options block.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<cobrancas>\r\n<logotipo>\r\n"
                         "</logotipo>\r\n<anuncio></anuncio>\r\n<opcoes>\r\n<versaoxml>2</versaoxml>"
                         + opcoes + "\r\n</opcoes>";
        // documento(2) yields two charge blocks holding n=1 and n=2. The extra bytes go into the
        // first row only.
        for (int i = 1; i <= n; ++i)
            xml += "\r\n<cobranca>\r\n<n>" + QByteArray::number(i) + "</n>" + (i == 1 ? extra : QByteArray())
                   + "\r\n</cobranca>";
        xml += "\r\n</cobrancas>";
        const QString nome = caminho(QStringLiteral("doc.xml"));
        QFile f(nome);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(xml);
        return nome;
    }

    static QStringList entregues(TXML2Cob &leitor)
    {
        QStringList n;
        // Reads the current row before moving on, so abrir() must leave the reader on the first
        // delivered row, or at its end when none is delivered.
        for (; !leitor.fim(); leitor.proximo())
            n << leitor.valor(QStringLiteral("n"));
        return n;
    }
};

} // namespace

TEST_F(Leitor, InicioFiltroELimite)
{
    const struct
    {
        int inicio;
        const char *linhas;
        int limite;
        QStringList esperadas;
    } casos[] = {
        {-1, "", -1, {"1", "2", "3", "4", "5", "6"}},
        {-1, "", 2, {"1", "2"}},
        {-1, "2,5", -1, {"2", "5"}},
        {3, "", -1, {"4", "5", "6"}},
        {-1, "", 0, {}},
        {-1, "9", -1, {}},
    };
    const QString arquivo = documento(6);
    for (const auto &c : casos) {
        TXML2Cob leitor;
        leitor.abrir(arquivo, c.inicio, QString::fromLatin1(c.linhas), c.limite);
        EXPECT_EQ(entregues(leitor), c.esperadas) << c.inicio << " " << c.linhas << " " << c.limite;
    }
}

TEST_F(Leitor, ValoresOpcoesPrimeiroEmQualquerCaixa)
{
    TXML2Cob leitor;
    // The footer is given both as an option and in the row. The expectation shows the option's
    // value is the one read.
    leitor.abrir(documento(1, "\r\n<rodape>da op\xe7\xe3o</rodape>\r\n<horizontal>1</horizontal>",
                           "\r\n<rodape>da linha</rodape>\r\n<AutoSize>1</AutoSize>"
                           "\r\n<a>1<br />2</a>\r\n<b>x &amp; y & z</b>\r\n<c>A{virgula}B|C</c>"
                           "\r\n<d>linha 1\r\nlinha 2</d>\r\n<e>(1.234)</e>\r\n<f>Jo\xe3o</f>"),
                 -1, QString(), -1);
    ASSERT_FALSE(leitor.fim());
    EXPECT_EQ(leitor.valor(QStringLiteral("rodape")), QStringLiteral("da opção"));
    // Field names match in any case: "autosize" reads the row's AutoSize element.
    EXPECT_EQ(leitor.valor(QStringLiteral("autosize")), QStringLiteral("1"));
    // The reader drops the line-break tag, so "1<br />2" reads "12". "{virgula}" becomes a comma
    // and '|' becomes CRLF.
    EXPECT_EQ(leitor.valor(QStringLiteral("a")), QStringLiteral("12"));
    // The reader turns every ampersand into "E", the "&amp;" of other producers too.
    EXPECT_EQ(leitor.valor(QStringLiteral("b")), QStringLiteral("x E y E z"));
    EXPECT_EQ(leitor.valor(QStringLiteral("c")), QStringLiteral("A,B\r\nC"));
    EXPECT_EQ(leitor.valor(QStringLiteral("d")), QStringLiteral("linha 1\r\nlinha 2"));
    EXPECT_EQ(leitor.valor(QStringLiteral("f")), QStringLiteral("João"));
    EXPECT_EQ(leitor.valor(QStringLiteral("ausente")), QString());
    // Parentheses make the number negative and the dot is dropped as a thousands separator, so
    // "(1.234)" gives -1234. A missing field gives 0, or false for the boolean helper.
    EXPECT_EQ(xml2cob::ValorInteiro(leitor, QStringLiteral("e")), -1234);
    EXPECT_EQ(xml2cob::ValorInteiro(leitor, QStringLiteral("ausente")), 0);
    EXPECT_TRUE(xml2cob::ValorLogico(leitor, QStringLiteral("horizontal")));
    EXPECT_FALSE(xml2cob::ValorLogico(leitor, QStringLiteral("ausente")));
    // Counts the first row's own fields: n, rodape, AutoSize and a to f make 9. The option-only
    // horizontal element is not counted.
    EXPECT_EQ(leitor.quantidadeCampos(), QStringLiteral("9"));
}

TEST_F(Leitor, ArquivoAusenteOuSemLinhas)
{
    TXML2Cob ausente;
    ausente.abrir(caminho(QStringLiteral("nao-ha.xml")), -1, QString(), -1);
    // A missing file leaves the reader closed and already at its end, with every value empty.
    EXPECT_FALSE(ausente.aberto());
    EXPECT_TRUE(ausente.fim());
    EXPECT_EQ(ausente.valor(QStringLiteral("n")), QString());

    QFile::copy(QStringLiteral(TEST_SOURCE_DIR "/fixtures/vazio.xml"), caminho(QStringLiteral("vazio.xml")));
    TXML2Cob semLinhas;
    semLinhas.abrir(caminho(QStringLiteral("vazio.xml")), -1, QString(), -1);
    EXPECT_TRUE(semLinhas.aberto());
    EXPECT_TRUE(semLinhas.fim());
    // The rowless fixture opens and is at its end at once, yet its option value is still readable.
    EXPECT_EQ(semLinhas.valor(QStringLiteral("tipoimpressao")), QStringLiteral("11"));
}

TEST_F(Leitor, LogotipoDanificadoFalhaAoAbrir)
{
    const QString nome = caminho(QStringLiteral("logo.xml"));
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<cobrancas>\r\n<logotipo>\r\n0A0B0C}\r\n</logotipo>\r\n<opcoes>\r\n</opcoes>\r\n</cobrancas>");
    f.close();
    TXML2Cob leitor;
    // Text in the logo block that the reader cannot accept makes abrir() throw KxError instead of
    // returning a closed reader.
    EXPECT_THROW(leitor.abrir(nome, -1, QString(), -1), KxError);
}

TEST(ExtrairCampos, ElementosEmVariasLinhas)
{
    // Names come back uppercased and a value may span lines. An empty element gives "C=", and an
    // element with no closing tag is left out.
    EXPECT_EQ(xml2cob::ExtrairCampos(QStringLiteral("<a>1</a>\r\n<Bb>x\r\ny</Bb>\r\n<c></c><d>sem fim")),
              QStringList({QStringLiteral("A=1"), QStringLiteral("BB=x\r\ny"), QStringLiteral("C=")}));
}
