// Letters and statements as the reader of the PDF sees their text.

#include "Errors.h"
#include "KxXmlPadrao.h"
#include "LayoutDocumento.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Unlike the other tests' reads, -layout keeps the page's columns and spacing. Each page ends with
// a form feed, which the letter test counts. The call waits up to 60 s.
QString textoDoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(Documentos, MarcadoresPreenchidosPeloItemDepoisPeloDocumento)
{
    const TKxXmlPadrao::Variaveis item{{QStringLiteral("nome"), QStringLiteral("Ana")}};
    const TKxXmlPadrao::Variaveis globais{{QStringLiteral("Cidade"), QStringLiteral("Campinas")},
                                          {QStringLiteral("nome"), QStringLiteral("Outro")}};
    // The item's nome wins over the global one, and %cidade% finds Cidade regardless of case. A
    // lone % and an unknown marker are left exactly as written.
    EXPECT_EQ(LayoutDocumento::Preencher(QStringLiteral("%nome% de %cidade%: 10% de %desconhecido%"), item, globais),
              QStringLiteral("Ana de Campinas: 10% de %desconhecido%"));
}

TEST(Documentos, CartaDeModeloRtfComMarcadoresEUmaPaginaPorCliente)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("cartas.pdf"));
    TKxXmlPadrao lib;
    // Layout 23. On each item, carta_modelo names the global variable texto, which holds the RTF
    // template; its markers are then filled from that item's variables.
    lib.Nova(23, 1, QString());
    lib.SetGlobalVar(QStringLiteral("saida"), QStringLiteral("pdf"));
    lib.SetGlobalVar(QStringLiteral("arquivopdf"), pdf);
    lib.SetGlobalVar(QStringLiteral("titulo"), QStringLiteral("Aviso de débito"));
    lib.SetGlobalVar(QStringLiteral("texto"),
                     QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Prezado(a) \\b %nome%\\b0 ,\\par "
                                    "consta em aberto a cobran\\'e7a de %valor%.\\par}"));
    // Two clients produce two letters; the accented name checks that RTF and PDF text keep ç and
    // ú.
    for (const char *nome : {"Ana Lúcia", "Bruno"}) {
        lib.SetVar(QStringLiteral("nome"), QString::fromUtf8(nome));
        lib.SetVar(QStringLiteral("valor"), QStringLiteral("R$ 10,00"));
        lib.SetVar(QStringLiteral("destinatario"), QString::fromUtf8(nome) + QStringLiteral("\r\nRua Um, 1"));
        lib.SetVar(QStringLiteral("carta_modelo"), QStringLiteral("texto"));
        lib.Adicionar();
    }
    lib.Visualizar();
    const QString texto = textoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Prezado(a) Ana Lúcia,"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("consta em aberto a cobrança de R$ 10,00.")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Aviso de débito")));
    EXPECT_EQ(texto.count(QLatin1Char('\f')), 2); // one page each
    // The one PDF named by arquivopdf is the only file reported.
    EXPECT_EQ(lib.arquivosPdf(), QStringList{pdf});
}

TEST(Documentos, PdfQueNaoPodeSerGravadoDeixaODocumentoParaOFim)
{
    TKxXmlPadrao lib;
    lib.Nova(29, 1, QString());
    lib.SetGlobalVar(QStringLiteral("saida"), QStringLiteral("pdf"));
    // A path under /proc cannot be created, so writing the PDF fails.
    lib.SetGlobalVar(QStringLiteral("arquivopdf"), QStringLiteral("/proc/nao/existe/x.pdf"));
    lib.SetVar(QStringLiteral("destinatario"), QStringLiteral("Ana"));
    lib.Adicionar();
    EXPECT_THROW(lib.Visualizar(), KxError);
    // The failed Visualizar leaves the document in place; only Fim releases it.
    EXPECT_NE(lib.documento(), nullptr);
    lib.Fim();
    EXPECT_EQ(lib.documento(), nullptr);
}
