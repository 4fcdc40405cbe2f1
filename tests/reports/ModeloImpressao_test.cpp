#include "ModeloImpressao.h"

#include "ConsultaTeste.h"
#include "KxUteis.h"
#include "KxXmlGravador.h"
#include "KxXmlPadrao.h"
#include "ModeloTextoClass.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ScriptedDialogs.h"
#include "support/RelatorioFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using S = ScriptedDialogs;

class ModeloImpressao : public RelatorioFixture
{
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        S::current().reset();
        S::current().setAutoOk(true);
        // The settings file lives in the program folder: one of its own per test.
        ASSERT_TRUE(programa.isValid());
        Paths::setProgramDir(programa.path());
    }
    void TearDown() override
    {
        Paths::setProgramDir(QString());
        TFormModelo::instalarEscolhaClientes({});
        RelatorioFixture::TearDown();
    }
    QTemporaryDir programa;
};

// The text of a PDF as its reader gets it.
QString textoDoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Through the document library itself, to a PDF: a shipped model printed from the
// "Padrão" tab and a clone of one print their words with every variable filled
// from the company, the customer and the charges, and nothing is asked.
TEST_F(ModeloImpressao, StandardAndClonedModelsPrintTheirWordsToPdf)
{
    const int ana = sacado(QStringLiteral("Ana Souza"));
    const int aberta = cobranca(ana, 0, QStringLiteral("2024-02-10"), QStringLiteral("100"));
    TModeloTexto::reiniciarCache();
    TModeloTexto modelos;
    const int clone = modelos.clonarModelo(6, true); // "Carta de Inadimplência"
    ASSERT_GT(clone, 0);
    TFormModelo::instalarEscolhaClientes([ana](QWidget *, const QString &) { return QString::number(ana); });

    struct Caso
    {
        int id;
        int tipo;
        QString frase;
    };
    const QList<Caso> casos{{1, 1, QStringLiteral("identificamos o pagamento das cobranças abaixo")},
                            {clone, 0, QStringLiteral("Constam em aberto em nossos registros")}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.id);
        const QString pdf = programa.filePath(QStringLiteral("carta-%1.pdf").arg(caso.id));
        TKxXmlPadrao::definirSaidaPadrao(QStringLiteral("pdf"), pdf);
        S::current().reset();
        TFormModelo janela;
        janela.escolherModelo(caso.id, QStringLiteral("Modelo"), caso.tipo);
        janela.rbCarta->setChecked(true);
        janela.btImprimir->click();
        TKxXmlPadrao::definirSaidaPadrao(QString());
        EXPECT_TRUE(S::current().asked().isEmpty()) << S::current().texts().join(" | ").toStdString();

        const QString texto = textoDoPdf(pdf);
        // Set OCORRENCIAS_CAPTURAS to a folder to keep the letters and look at them.
        if (const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS"); !pasta.isEmpty())
            QFile::copy(pdf, pasta + QStringLiteral("/carta-%1.pdf").arg(caso.tipo == 1 ? "padrao" : "clonada"));
        EXPECT_TRUE(texto.contains(caso.frase)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Ana Souza"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("São Paulo,"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Total inadimplente"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\b%1\\s+10/02/24").arg(aberta))))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QLatin1Char('%'))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("7B5C"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("\\rtf"))) << texto.toStdString();
    }
}

TEST_F(ModeloImpressao, PrintsOneLetterPerCustomerAskingOnlyForUnknownVariables)
{
    sacado(QStringLiteral("Ana"));
    sacado(QStringLiteral("Bia"));
    TModeloTexto::reiniciarCache();
    TModeloTexto modelos;
    const int id = modelos.inserirModelo(
        QStringLiteral("Aviso"), QStringLiteral("Aviso"), QStringLiteral("Carta"),
        KxUteis::BytesToHex("{\\rtf1\\ansi Prezado %sacado%, multa %multa% ate %prazo %; de novo %MULTA%.}"));
    QStringList pedidos;
    TFormModelo::instalarEscolhaClientes([&pedidos](QWidget *, const QString &marcados) {
        pedidos << marcados;
        return QStringLiteral("1,2");
    });
    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao{&biblioteca};

    TFormModelo janela;
    EXPECT_TRUE(janela.rbDocumento->isChecked());
    EXPECT_FALSE(janela.btClientes->isEnabled());
    EXPECT_FALSE(janela.PageControl1->isEnabled());
    janela.btImprimir->click();
    EXPECT_EQ(S::current().lastText(), QStringLiteral("Selecione um modelo para impressão."));

    janela.escolherModelo(id, QStringLiteral("Aviso"), 0);
    EXPECT_EQ(janela.lbModelo->text(), QStringLiteral("Modelo: Aviso"));
    EXPECT_TRUE(janela.PageControl1->isEnabled());
    janela.rbCarta->setChecked(true);
    EXPECT_TRUE(janela.btClientes->isEnabled());
    janela.rbOficio->setChecked(true);
    S::current().reset();
    S::current().answer(QStringLiteral("R$ 10,00"));
    // No customers yet: the picker opens first.
    janela.btImprimir->click();
    EXPECT_EQ(pedidos, QStringList{QString()});
    ASSERT_EQ(S::current().asked().size(), 1) << S::current().texts().join(" | ").toStdString();
    EXPECT_EQ(S::current().asked().first().caption, QStringLiteral("MODELOS"));
    EXPECT_EQ(S::current().asked().first().text, QStringLiteral("Insira um valor para a variavel %multa%"));
    ASSERT_EQ(biblioteca.de(QStringLiteral("Nova")).size(), 1);
    EXPECT_EQ(biblioteca.de(QStringLiteral("Nova")).first().argumentos.first(), QStringLiteral("26"));
    EXPECT_EQ(biblioteca.de(QStringLiteral("Adicionar")).size(), 2);

    janela.cbVerso->setChecked(true);
    janela.reject();
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("gravar"), QStringLiteral("papel")), QStringLiteral("y"));
    EXPECT_EQ(Principal::lerIniGlobal(QStringLiteral("gravar"), QStringLiteral("verso")), QStringLiteral("x"));
    TFormModelo outra;
    EXPECT_TRUE(outra.rbOficio->isChecked());
    EXPECT_TRUE(outra.cbVerso->isChecked());
}

// Set OCORRENCIAS_CAPTURAS to a folder to look at the window as the clerk sees it.
TEST_F(ModeloImpressao, Captura)
{
    const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
    if (pasta.isEmpty())
        GTEST_SKIP();
    TFormModelo janela;
    janela.escolherModelo(1, QStringLiteral("Carta de Inadimplência"), 0);
    janela.show();
    janela.grab().save(pasta + QStringLiteral("/modelo-impressao.png"));
}
