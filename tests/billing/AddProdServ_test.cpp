// The composition line of a charge keeps a unit value of trillions whole, as the
// product brings it and as the clerk types it, and the line's total with it.

#include "AddProdServ.h"

#include "support/JanelasFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using AddProdServ = JanelasFixture;

TEST_F(AddProdServ, UmValorUnitarioDeTrilhoesFicaInteiroNaLinha)
{
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD) "
                              "VALUES (1, 'Usina', 9999999999999.99)"));
    QTreeWidget lista;
    lista.setColumnCount(5);
    TFormAddProdServ linha(&lista, &usuario);
    linha.Edit1->setText(QStringLiteral("1"));
    linha.Edit1KeyDown();
    EXPECT_EQ(linha.Edit5->text(), QStringLiteral("9.999.999.999.999,99"));
    EXPECT_EQ(linha.Edit6->text(), QStringLiteral("9.999.999.999.999,99"));

    linha.Edit5->setText(QStringLiteral("1234567890123,45"));
    emit linha.Edit5->editingFinished();
    EXPECT_EQ(linha.Edit5->text(), QStringLiteral("1.234.567.890.123,45"));
    linha.Button1->click();
    ASSERT_EQ(lista.topLevelItemCount(), 1);
    EXPECT_EQ(lista.topLevelItem(0)->text(2), QStringLiteral("1.234.567.890.123,45"));
}

} // namespace
