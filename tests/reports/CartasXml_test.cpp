#include "CartaXMLFacil.h"
#include "CartasXml.h"

#include "Errors.h"
#include "KxUteisHex.h"
#include "support/PastaPrograma.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

using CartasXml = PastaPrograma;

// The document's bytes once closed; the file stays.
QByteArray fechado(TCartaXMLFacil &carta)
{
    carta.Fechar();
    QFile f(carta.arquivo());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(CartasXml, DocumentoSemLinhasTemSoCabecalhoEOpcoes)
{
    TCartaXMLFacil carta;
    carta.Nova(11, 1, QString());
    EXPECT_EQ(fechado(carta), fixture(QStringLiteral("vazio.xml")));
    // Closing again writes nothing past the root's end.
    EXPECT_EQ(fechado(carta), fixture(QStringLiteral("vazio.xml")));
}

TEST_F(CartasXml, LinhasComECommercialMarcadoresEQuebrasDeLinha)
{
    TCartaXMLFacil carta;
    carta.Nova(19, 2, caminho(QStringLiteral("nao-existe.png"))); // a missing logo is no logo
    carta.SetGlobalVar(QStringLiteral("titulo"), QStringLiteral("Contas & Cia %nome%"));
    // Every match of a placeholder is upper-cased wherever it stands; "<", ">" and
    // quotes go raw; line breaks stay; Windows-1252 punctuation is kept.
    carta.SetVar(QStringLiteral("c1.txt"),
                 QStringLiteral("João & Maria — 100 € %sacado.nome% e %Sacado.Nome% fim"));
    carta.SetVar(QStringLiteral("obs"), QStringLiteral("linha 1\r\nlinha 2 <b>\"x\"</b>"));
    carta.Adicionar();
    carta.Adicionar(); // an empty row writes nothing
    carta.SetVar(QStringLiteral("x"), QStringLiteral("1"));
    carta.Adicionar();
    // Rows are still in memory: a late global lands inside the options, ahead of them.
    EXPECT_EQ(carta.SetGlobalVar(QStringLiteral("tarde"), QStringLiteral("sim")), 0);
    EXPECT_EQ(fechado(carta), fixture(QStringLiteral("linhas.xml")));
}

TEST_F(CartasXml, DecimaPrimeiraLinhaDescarregaEFechaAsOpcoes)
{
    TCartaXMLFacil carta;
    carta.Nova(11, 1, QString());
    const QByteArray inicio = ler(carta.arquivo());
    for (int i = 1; i <= 10; ++i) {
        carta.SetVar(QStringLiteral("n"), QString::number(i));
        carta.Adicionar();
    }
    EXPECT_EQ(ler(carta.arquivo()), inicio); // ten rows stay in memory
    carta.SetVar(QStringLiteral("n"), QStringLiteral("11"));
    carta.Adicionar();
    const QByteArray depois = ler(carta.arquivo());
    EXPECT_TRUE(depois.startsWith(inicio + "\r\n</opcoes>\r\n<cobranca>\r\n<n>1</n>"));
    EXPECT_EQ(depois.count("<cobranca>"), 11);
    EXPECT_TRUE(depois.endsWith("<n>11</n>\r\n</cobranca>"));

    try {
        carta.SetGlobalVar(QStringLiteral("tarde"), QStringLiteral("1"));
        ADD_FAILURE() << "a global after the flush must be refused";
    } catch (const KxError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Erro Interno: variável global não pode ser criada após Flush"));
    }
    EXPECT_EQ(ler(carta.arquivo()), depois);
    carta.Fim();
}

TEST_F(CartasXml, ImagensEmHexDentroDasOpcoes)
{
    const QString logo = imagem(QStringLiteral("logo.png"), 40);
    TCartaXMLFacil carta;
    carta.Nova(11, 1, logo);
    carta.SetPngVar(QStringLiteral("logogrande"), imagem(QStringLiteral("grande.bmp"), 8, "BMP"));
    carta.SetPngVar(QStringLiteral("ausente"), caminho(QStringLiteral("ausente.png")));
    const QString xml = QString::fromLatin1(fechado(carta));

    // Chunks of 32 bytes as 64 upper-case digits, each on a line of its own after
    // four blanks, "}" right after the last digit; tags alone on their lines.
    static const QRegularExpression bloco(QStringLiteral(
        "<logotipo>\r\n((\r\n    [0-9A-F]{64})*(\r\n    [0-9A-F]{2,64}))\\}\r\n</logotipo>"));
    const QRegularExpressionMatch logotipo = bloco.match(xml);
    ASSERT_TRUE(logotipo.hasMatch()) << xml.left(400).toStdString();
    QImage lido;
    ASSERT_TRUE(lido.loadFromData(KxUteis::HexToBytes(logotipo.captured(1)), "PNG"));
    EXPECT_EQ(lido.size(), QSize(40, 40));
    EXPECT_EQ(lido.pixelColor(5, 5), QColor(200, 30, 60));

    const qsizetype grande = xml.indexOf(QStringLiteral("\r\n<logogrande>\r\n\r\n    89504E47"));
    EXPECT_GT(grande, xml.indexOf(QStringLiteral("<versaoxml>")));
    EXPECT_LT(grande, xml.indexOf(QStringLiteral("</opcoes>")));
    EXPECT_TRUE(xml.contains(QRegularExpression(QStringLiteral("\\}\r\n</logogrande>\r\n</opcoes>"))));
    EXPECT_FALSE(xml.contains(QStringLiteral("ausente")));
}

TEST_F(CartasXml, ImagemInvalidaFechaOElementoEFalha)
{
    const QString falsa = caminho(QStringLiteral("falsa.png"));
    QFile f(falsa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nada de imagem");
    f.close();

    TCartaXMLFacil carta;
    carta.Nova(11, 1, QString());
    EXPECT_THROW(carta.SetPngVar(QStringLiteral("logogrande"), falsa), KxError);
    EXPECT_TRUE(ler(carta.arquivo()).endsWith("\r\n<logogrande></logogrande>"));
    carta.Fim();

    TCartaXMLFacil comLogo;
    EXPECT_THROW(comLogo.Nova(11, 1, falsa), KxError);
}

TEST_F(CartasXml, NovaDocumentoApagaOAnteriorEMudaDeNome)
{
    TCartaXMLFacil carta;
    EXPECT_TRUE(carta.arquivo().isEmpty());
    carta.Nova(11, 1, QString());
    const QString primeiro = carta.arquivo();
    static const QRegularExpression nome(QStringLiteral("^[0-9A-F]{32}\\.xml$"));
    EXPECT_TRUE(nome.match(QFileInfo(primeiro).fileName()).hasMatch()) << primeiro.toStdString();
    EXPECT_EQ(QFileInfo(primeiro).absolutePath(), pasta.path());

    carta.Nova(11, 1, QString());
    EXPECT_NE(carta.arquivo(), primeiro);
    EXPECT_FALSE(QFileInfo::exists(primeiro));
    EXPECT_EQ(documentos(), QStringList{QFileInfo(carta.arquivo()).fileName()});

    // Fim forgets the document and keeps its file.
    carta.Fim();
    EXPECT_TRUE(QFileInfo::exists(carta.arquivo()));
    carta.Visualizar(); // nothing left to show
}

TEST_F(CartasXml, DocumentosAoMesmoTempoNuncaDividemUmArquivo)
{
    std::vector<std::unique_ptr<TCartaXMLFacil>> cartas;
    QSet<QString> nomes;
    for (int i = 0; i < 50; ++i) {
        cartas.push_back(std::make_unique<TCartaXMLFacil>());
        cartas.back()->Nova(11, 1, QString());
        nomes.insert(cartas.back()->arquivo());
    }
    EXPECT_EQ(nomes.size(), 50);
}

TEST_F(CartasXml, ObterXmlFechaDevolveOTextoEApagaOArquivo)
{
    TCartaXMLFacil carta;
    carta.Nova(11, 1, QString());
    const QString arquivo = carta.arquivo();
    const QString xml = carta.ObterXML();
    EXPECT_EQ(xml, QString::fromLatin1(fixture(QStringLiteral("vazio.xml")) + "\r\n"));
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    EXPECT_EQ(carta.arquivo(), arquivo);
    // The file is gone: a second call fails with a message instead of answering nothing.
    EXPECT_THROW(carta.ObterXML(), FileError);
    carta.Visualizar(); // the writer went with the first call
}
