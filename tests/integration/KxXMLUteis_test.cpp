// The outgoing e-mail queue: templates, queue file names and the MIME structure
// of the message files, read back part by part.

#include "KxXMLUteis.h"
#include "MensagemMime.h"
#include "Paths.h"
#include "support/LeitorMime.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One part of a message: its header block and its body.
struct Parte
{
    QByteArray cabecalhos;
    QByteArray corpo;
};

QByteArray fronteiraDe(const QByteArray &cabecalhos)
{
    const QRegularExpression re(QStringLiteral("boundary=\"([^\"]+)\""));
    return re.match(QString::fromLatin1(cabecalhos)).captured(1).toLatin1();
}

Parte separar(const QByteArray &texto)
{
    const qsizetype fim = texto.indexOf("\r\n\r\n");
    return {texto.left(fim), texto.mid(fim + 4)};
}

// The parts between the boundaries of a multipart body.
QList<Parte> partes(const Parte &multipart)
{
    const QByteArray f = "--" + fronteiraDe(multipart.cabecalhos);
    QList<Parte> lista;
    const QList<QByteArray> pedacos = multipart.corpo.split('\n');
    QByteArray atual;
    bool dentro = false;
    for (const QByteArray &linha : pedacos) {
        const QByteArray l = linha.endsWith('\r') ? linha.chopped(1) : linha;
        if (l == f || l == f + "--") {
            if (dentro)
                lista << separar(atual);
            atual.clear();
            dentro = l == f;
            continue;
        }
        if (dentro)
            atual += l + "\r\n";
    }
    return lista;
}

class FilaEmailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        anterior = Paths::programDir();
        Paths::setProgramDir(pasta.path());
    }
    void TearDown() override { Paths::setProgramDir(anterior); }

    QByteArray ler(const QString &arquivo)
    {
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    void gravar(const QString &nome, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(pasta.filePath(nome)).path());
        QFile f(pasta.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QString fila(const QString &nome) const { return pasta.filePath(QStringLiteral("enviar-emails/") + nome); }

    QTemporaryDir pasta;
    QString anterior;
};

TEST_F(FilaEmailTest, MessageHasTheRelatedAlternativeAndLogoParts)
{
    const QByteArray png("\x89PNG\r\n\x1a\nconteudo do logo", 24);
    gravar(QStringLiteral("logo.png"), png);
    gravar(QStringLiteral("logo-rps.png"), "outro");
    const QString arquivo = KxXMLUteis::enfileirarEmailHtml(
        QStringLiteral("Maria"), QStringLiteral(" a@x.com.br ;b@y.com, c@z.com;"), QStringLiteral("Boleto de março"),
        QStringLiteral("Condomínio Sol"), QStringLiteral("copia@x.com"), QStringLiteral("X-Prioridade: 1"),
        QStringLiteral("<p>Olá</p><img src=\"cid:logo-id000\">"), QStringLiteral("Segue o boleto."));
    EXPECT_EQ(arquivo, fila(QStringLiteral("email-000001.eml")));

    const Parte mensagem = separar(ler(arquivo));
    const QString cabecalhos = QString::fromLatin1(mensagem.cabecalhos);
    const Cabecalhos lidos = lerCabecalhos(ler(arquivo));
    EXPECT_EQ(lidos.para, QStringList({QStringLiteral("Maria <a@x.com.br>"), QStringLiteral("Maria <b@y.com>"),
                                       QStringLiteral("Maria <c@z.com>")}));
    EXPECT_EQ(lidos.ocultas, QStringList{QStringLiteral(" <copia@x.com>")});
    EXPECT_TRUE(cabecalhos.contains(QStringLiteral("\r\nX-Prioridade: 1\r\n")));
    EXPECT_TRUE(cabecalhos.contains(QStringLiteral("Content-Type: multipart/related;")));
    EXPECT_EQ(lidos.de, QStringLiteral("Condomínio Sol"));
    EXPECT_EQ(lidos.assunto, QStringLiteral("Boleto de março"));

    const QList<Parte> externas = partes(mensagem);
    ASSERT_EQ(externas.size(), 2);
    EXPECT_TRUE(externas[0].cabecalhos.startsWith("Content-Type: multipart/alternative;"));
    const QList<Parte> alternativas = partes(externas[0]);
    ASSERT_EQ(alternativas.size(), 2);
    EXPECT_TRUE(alternativas[0].cabecalhos.contains("text/plain"));
    EXPECT_TRUE(alternativas[0].cabecalhos.contains("Content-Transfer-Encoding: 7bit"));
    EXPECT_EQ(alternativas[0].corpo, QByteArray("Segue o boleto.\r\n"));
    EXPECT_TRUE(alternativas[1].cabecalhos.contains("text/html"));
    EXPECT_TRUE(alternativas[1].corpo.contains("<p>Ol=C3=A1</p>"));

    // Only the logo the HTML names; the second one exists but is not named.
    EXPECT_TRUE(externas[1].cabecalhos.contains("Content-Type: image/png"));
    EXPECT_TRUE(externas[1].cabecalhos.contains("Content-Transfer-Encoding: base64"));
    EXPECT_TRUE(externas[1].cabecalhos.toLower().contains("content-id: <logo-id000>"));
    EXPECT_EQ(QByteArray::fromBase64(externas[1].corpo), png);
}

TEST_F(FilaEmailTest, QueueTakesTheFirstFreeNumber)
{
    gravar(QStringLiteral("enviar-emails/email-000001.eml"), "x");
    gravar(QStringLiteral("enviar-emails/email-000003.eml"), "x");
    // another program's message still being written
    gravar(QStringLiteral("enviar-emails/email-Xq3k9Z.tmp"), "From: ");
    EXPECT_EQ(KxXMLUteis::QueueEmail({}, {}, QStringLiteral("a"), {}, {}, {}, {}, QStringLiteral("b")),
              fila(QStringLiteral("email-000002.eml")));
    EXPECT_EQ(KxXMLUteis::QueueEmail({}, {}, QStringLiteral("a"), {}, {}, {}, {}, QStringLiteral("b")),
              fila(QStringLiteral("email-000004.eml")));
    // each written whole before it took its name, and no temporary of its own left behind
    EXPECT_EQ(QDir(fila(QString())).entryList(QDir::Files),
              (QStringList{"email-000001.eml", "email-000002.eml", "email-000003.eml", "email-000004.eml",
                           "email-Xq3k9Z.tmp"}));
    // No addresses: no recipients; no HTML: the alternative part holds the text only.
    const Parte m = separar(ler(fila(QStringLiteral("email-000002.eml"))));
    EXPECT_FALSE(m.cabecalhos.contains("To:"));
    EXPECT_EQ(partes(partes(m).at(0)).size(), 1);
}

TEST_F(FilaEmailTest, AccentedTextAndInjectedHeadersStayIntact)
{
    const QString arquivo = KxXMLUteis::QueueEmail(
        QStringLiteral("Zé"), QStringLiteral("z@x.com"), QStringLiteral("Aviso"), {}, {},
        QStringLiteral("X-Teste: 1\r\nBcc: intruso@mal.com"), {}, QStringLiteral("Cobrança em atraso"));
    const Parte m = separar(ler(arquivo));
    EXPECT_FALSE(m.cabecalhos.contains("intruso"));
    EXPECT_EQ(lerCabecalhos(ler(arquivo)).para, QStringList{QStringLiteral("Zé <z@x.com>")});
    const Parte texto = partes(partes(m).at(0)).at(0);
    // 8-bit text is never declared 7bit.
    EXPECT_TRUE(texto.cabecalhos.contains("quoted-printable"));
    EXPECT_EQ(texto.corpo, QByteArray("Cobran=C3=A7a em atraso\r\n"));
}

TEST_F(FilaEmailTest, TemplatePlaceholdersAreReplaced)
{
    gravar(QStringLiteral("TEMPLATE-EMAIL.HTML"), "<b>%TEXTO%</b>|%logo%|%LogoRps%|%rodape%|%Nome%|%nada%");
    QString html;
    KxXMLUteis::MergeEmailTemplate(QStringLiteral("linha 1\r\nlinha 2"), QStringLiteral("Rua A"),
                                   QStringLiteral("template-email.html"), html,
                                   {QStringLiteral(" nome =Maria")});
    EXPECT_EQ(html, QStringLiteral("<b>linha 1\r\n<br>linha 2</b>|<img src=\"cid:logo-id000\">|"
                                   "<img src=\"cid:logo-id001\">|Rua A|Maria|%nada%"));
}

TEST_F(FilaEmailTest, MissingTemplateIsWrittenAndWithoutLogoNothingIsAttached)
{
    QString html;
    KxXMLUteis::MergeEmailTemplate(QStringLiteral("Olá"), QStringLiteral("Rodapé"),
                                   QStringLiteral("template-email.html"), html);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("Template-email.html"))));
    EXPECT_TRUE(html.contains(QStringLiteral("bgcolor=\"#CCCCCC\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("Olá")));
    EXPECT_TRUE(html.contains(QStringLiteral("cid:logo-id000")));

    gravar(QStringLiteral("template-email.html"), "<p>%texto%</p>");
    gravar(QStringLiteral("logo.png"), "png");
    KxXMLUteis::MergeEmailTemplate(QStringLiteral("Olá"), {}, QStringLiteral("template-email.html"), html);
    const QString arquivo = KxXMLUteis::enfileirarEmailHtml({}, QStringLiteral("a@b.com"), QStringLiteral("s"), {}, {},
                                                            {}, html, QStringLiteral("t"));
    EXPECT_EQ(partes(separar(ler(arquivo))).size(), 1);
}

TEST_F(FilaEmailTest, SenderIsKeptInTheCompanionSettings)
{
    KxXMLUteis::gravarRemetenteEmail(QStringLiteral("Condomínio Sol"), QStringLiteral("sol@x.com"));
    EXPECT_EQ(KxXMLUteis::lerNomeRemetente(), QStringLiteral("Condomínio Sol"));
    EXPECT_EQ(KxXMLUteis::lerEmailRemetente(), QStringLiteral("sol@x.com"));
}

} // namespace
