#include "ModeloImpressao.h"

#include "ConsultaTeste.h"
#include "KxUteis.h"
#include "KxXmlGravador.h"
#include "ModeloTextoClass.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ScriptedDialogs.h"
#include "support/RelatorioFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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

} // namespace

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
    const QString pasta = qEnvironmentVariable("OCORRENCIAS_CAPTURAS");
    if (pasta.isEmpty())
        GTEST_SKIP();
    TFormModelo janela;
    janela.escolherModelo(1, QStringLiteral("Carta de Inadimplência"), 0);
    janela.show();
    janela.grab().save(pasta + QStringLiteral("/modelo-impressao.png"));
}
