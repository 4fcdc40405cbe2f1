/*
 * Tests the input box in text and number modes, both directly and through the two dialog layers.
 * Direct tests call prepararTexto or prepararNumero and read texto or numero. Layer tests either
 * drive the real window with aoAbrir under an installed DialogosJanelas, or queue answers in
 * ScriptedDialogs. In the layer tests, pedirTexto returns a given fallback on cancel, and
 * pedirNumero returns -1.
 */
#include "InputBox_Ex.h"

#include "DialogosJanelas.h"
#include "ScriptedDialogs.h"
#include "support/JanelaModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CaixaEntrada : public ::testing::Test
{
protected:
    // Clears the answers and records a previous test may have left in the shared scripted layer.
    void SetUp() override { ScriptedDialogs::current().reset(); }
};

} // namespace

TEST_F(CaixaEntrada, TextBoxFiltersTypedCharactersAndHidesPasswords)
{
    TFormInputBox janela;
    // The last argument lists the allowed characters, and the box starts with "12".
    janela.prepararTexto(QStringLiteral("Valor"), QStringLiteral("Digite o CEP"), QStringLiteral("12"),
                         false, QStringLiteral("0123456789-"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Valor"));
    EXPECT_EQ(janela.LbPrompt->text(), QStringLiteral("Digite o CEP"));
    EXPECT_TRUE(janela.SpValue->isHidden());
    janela.EdValue->setCursorPosition(2);
    // Typed after "12", the letters a and x are dropped and the rest is kept, which gives
    // "1234-5".
    QTest::keyClicks(janela.EdValue, QStringLiteral("3a4-5x"));
    EXPECT_EQ(janela.texto(), QStringLiteral("1234-5"));

    // An empty allowed set and the password flag switch the field to hidden echo.
    janela.prepararTexto(QString(), QStringLiteral("Senha"), QString(), true, QString());
    EXPECT_EQ(janela.EdValue->echoMode(), QLineEdit::Password);
}

TEST_F(CaixaEntrada, NumberBoxAnswersTheValueWhenLeftBlank)
{
    TFormInputBox janela;
    janela.prepararNumero(QStringLiteral("Cópias"), QStringLiteral("Quantas?"), 3, 10, 1);
    EXPECT_TRUE(janela.EdValue->isHidden());
    EXPECT_EQ(janela.SpValue->maximum(), 10);
    janela.SpValue->setValue(7);
    EXPECT_EQ(janela.numero(), 7);
    // Clearing the spin box's own line edit leaves it blank, and numero then answers the default
    // 3, not the last value 7.
    janela.SpValue->findChild<QLineEdit *>()->clear();
    EXPECT_EQ(janela.numero(), 3);
}

TEST_F(CaixaEntrada, ProgramsLayerOkAndCancel)
{
    DialogosJanelas camada;
    // Installs the window-based layer for this scope, so the pedir calls open a real TFormInputBox
    // that aoAbrir can drive.
    ComCamadaDialogos instalada(camada);

    aoAbrir<TFormInputBox>([](TFormInputBox &j) {
        EXPECT_EQ(j.focusWidget(), j.EdValue);
        j.EdValue->setText(QStringLiteral("Novo nome"));
        QTest::keyClick(j.EdValue, Qt::Key_Return);
    });
    EXPECT_EQ(InputBox_Ex::pedirTexto(QStringLiteral("Nome"), QStringLiteral("Nome:"), QStringLiteral("Antigo")),
              QStringLiteral("Novo nome"));

    aoAbrir<TFormInputBox>([](TFormInputBox &j) { j.BtCancel->click(); });
    // The sixth argument is what pedirTexto returns on cancel, instead of the default "Antigo".
    EXPECT_EQ(InputBox_Ex::pedirTexto(QStringLiteral("Nome"), QStringLiteral("Nome:"), QStringLiteral("Antigo"),
                                      false, QString(), QStringLiteral("#cancelado")),
              QStringLiteral("#cancelado"));

    aoAbrir<TFormInputBox>([](TFormInputBox &j) {
        j.SpValue->findChild<QLineEdit *>()->clear();
        j.BtOk->click();
    });
    // A blank number confirmed with OK gives back the default 4.
    EXPECT_EQ(InputBox_Ex::pedirNumero(QStringLiteral("Cópias"), QStringLiteral("Quantas?"), 4, 10, 1), 4);

    aoAbrir<TFormInputBox>([](TFormInputBox &j) { j.BtCancel->click(); });
    EXPECT_EQ(InputBox_Ex::pedirNumero(QStringLiteral("Cópias"), QStringLiteral("Quantas?"), 4, 10, 1), -1);

    // The plain entry of the layer is the same box.
    aoAbrir<TFormInputBox>([](TFormInputBox &j) { j.BtOk->click(); });
    EXPECT_EQ(Dialogs::instance().input(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("z")),
              QStringLiteral("z"));
}

TEST_F(CaixaEntrada, ScriptedLayerAnswersTheBoxes)
{
    ScriptedDialogs &d = ScriptedDialogs::current();
    d.answer(QStringLiteral("12a3"));
    // The scripted answer also goes through the allowed-character filter, so "12a3" comes back as
    // "123".
    EXPECT_EQ(InputBox_Ex::pedirTexto(QStringLiteral("C"), QStringLiteral("P"), QString(), false,
                                      QStringLiteral("0123456789")),
              QStringLiteral("123"));
    d.answer(ScriptedDialogs::Cancelled{});
    EXPECT_EQ(InputBox_Ex::pedirTexto(QStringLiteral("C"), QStringLiteral("P"), QString(), false, QString(),
                                      QStringLiteral("nada")),
              QStringLiteral("nada"));
    d.answer(QStringLiteral("25"));
    // The scripted 25 is above the limit 10, so the box answers 10.
    EXPECT_EQ(InputBox_Ex::pedirNumero(QStringLiteral("C"), QStringLiteral("P"), 4, 10, 1), 10);
    d.answer(ScriptedDialogs::Cancelled{});
    EXPECT_EQ(InputBox_Ex::pedirNumero(QStringLiteral("C"), QStringLiteral("P"), 4, 10, 1), -1);
}
