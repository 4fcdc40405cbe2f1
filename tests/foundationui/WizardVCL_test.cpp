/*
 * Tests TKxWizardVCL, a tab-based wizard that drives outside next and back buttons and header and
 * info labels. It steps over disabled pages and renames the next button to "&Finalizar" on the
 * last page. It emits OnButtonNextClick with a flag that is true when the click happens on the
 * last page, and emits OnButtonBackClick on back clicks. The fixture builds the pages and records
 * these signals.
 */
#include "WizardVCL.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A wizard of some pages with its buttons and labels, recording the events.
class Assistente : public ::testing::Test
{
protected:
    // HeaderCaption and InfoCaption get one entry per page, in step with the tabs. The buttons and
    // labels are attached after the pages exist.
    void montar(int paginas)
    {
        for (int i = 0; i < paginas; ++i) {
            wizard.addTab(new QWidget, QStringLiteral("Página %1").arg(i + 1));
            wizard.HeaderCaption << QStringLiteral("Cabeçalho %1").arg(i + 1);
            wizard.InfoCaption << QStringLiteral("Info %1").arg(i + 1);
        }
        wizard.setBtnNext(&proximo);
        wizard.setBtnBack(&voltar);
        wizard.setLblHeader(&cabecalho);
        wizard.setLblInfo(&info);
        QObject::connect(&wizard, &TKxWizardVCL::OnButtonNextClick,
                         [this](bool final) { finais << final; });
        QObject::connect(&wizard, &TKxWizardVCL::OnButtonBackClick, [this] { ++voltas; });
    }

    TKxWizardVCL wizard;
    QPushButton proximo{QStringLiteral("&Próximo >>")};
    QPushButton voltar{QStringLiteral("<< &Voltar")};
    QLabel cabecalho;
    QLabel info;
    QList<bool> finais;
    int voltas = 0;
};

} // namespace

TEST_F(Assistente, NextSkipsDisabledPagesAndFinishes)
{
    montar(3);
    wizard.setTabEnabled(1, false);
    EXPECT_TRUE(voltar.isHidden());
    EXPECT_EQ(cabecalho.text(), QStringLiteral("Cabeçalho 1"));

    proximo.click();
    // Page 1 is disabled, so one next click goes from page 0 to page 2.
    EXPECT_EQ(wizard.step(), 2);
    EXPECT_EQ(proximo.text(), QStringLiteral("&Finalizar"));
    EXPECT_EQ(cabecalho.text(), QStringLiteral("Cabeçalho 3"));
    EXPECT_EQ(info.text(), QStringLiteral("Info 3"));
    EXPECT_FALSE(voltar.isHidden());
    proximo.click();
    // A next click on the last page stays there and emits the signal with true.
    EXPECT_EQ(wizard.step(), 2);
    EXPECT_EQ(finais, (QList<bool>{false, true}));

    // Back skips the disabled page too and hides the back button on the first.
    voltar.click();
    EXPECT_EQ(wizard.step(), 0);
    EXPECT_EQ(proximo.text(), QStringLiteral("&Próximo >>"));
    EXPECT_EQ(cabecalho.text(), QStringLiteral("Cabeçalho 1"));
    EXPECT_TRUE(voltar.isHidden());
    EXPECT_EQ(voltas, 1);
}

TEST_F(Assistente, NotGoNextBlocksTheNextButton)
{
    montar(3);
    wizard.setNotGoNext(true);
    EXPECT_FALSE(proximo.isEnabled());
    // avancar also respects the block: the page does not move and no signal is emitted.
    wizard.avancar();
    EXPECT_EQ(wizard.step(), 0);
    EXPECT_TRUE(finais.isEmpty());
    wizard.setNotGoNext(false);
    EXPECT_TRUE(proximo.isEnabled());
    proximo.click();
    EXPECT_EQ(wizard.step(), 1);
    EXPECT_EQ(proximo.text(), QStringLiteral("&Próximo >>"));
}

TEST_F(Assistente, OnePageWizardFinishesAtOnce)
{
    montar(1);
    EXPECT_EQ(proximo.text(), QStringLiteral("&Finalizar"));
    proximo.click();
    EXPECT_EQ(finais, (QList<bool>{true}));
    // A back click on the first and only page still emits the back signal, while the button stays
    // hidden.
    voltar.click();
    EXPECT_TRUE(voltar.isHidden());
    EXPECT_EQ(voltas, 1);
}
