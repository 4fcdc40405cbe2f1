/*
 * Checks that the static editarTeste fills the edit window from its four strings, returns true on
 * save and false on cancel, and copies the edited fields back into the referenced strings in both
 * cases.
 */
#include "EditarRelatorioTeste.h"

#include "support/JanelaModal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(EditarTestes, FieldsComeBackOnSaveAndOnCancel)
{
    QString relatorio = QStringLiteral("R101"), parametros = QStringLiteral("mes=05/2012"),
            atual = QStringLiteral("AAA"), antigo = QStringLiteral("BBB");

    // The lambda given to aoAbrir acts on the window that the following editarTeste call opens;
    // here it edits the old hash and saves with Enter.
    aoAbrir<TFormEditarRelatorioTeste>([](TFormEditarRelatorioTeste &j) {
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Editar Testes"));
        EXPECT_EQ(j.EdParametros->text(), QStringLiteral("mes=05/2012"));
        j.EdMd5antigo->setText(QStringLiteral("CCC"));
        // Enter in a field saves.
        QTest::keyClick(j.EdMd5Atual, Qt::Key_Return);
    });
    EXPECT_TRUE(TFormEditarRelatorioTeste::editarTeste(relatorio, parametros, atual, antigo));
    EXPECT_EQ(antigo, QStringLiteral("CCC"));
    EXPECT_EQ(relatorio, QStringLiteral("R101"));

    aoAbrir<TFormEditarRelatorioTeste>([](TFormEditarRelatorioTeste &j) {
        j.EdRelatorio->setText(QStringLiteral("R102"));
        j.BtCancelar->click();
    });
    // A cancel still copies the fields back, so relatorio takes the typed R102 even though the
    // call returns false.
    EXPECT_FALSE(TFormEditarRelatorioTeste::editarTeste(relatorio, parametros, atual, antigo));
    EXPECT_EQ(relatorio, QStringLiteral("R102"));
}
