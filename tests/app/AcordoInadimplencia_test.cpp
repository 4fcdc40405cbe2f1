// A clerk's way through a customer's default: the default wizard lists the
// customer, its agreements window opens, the agreement wizard turns three overdue
// charges into four instalments, and the agreement is undone.
#include "AcoesAcordo.h"
#include "AddProdServ.h"
#include "AssistenteInadGeral.h"
#include "CampoData.h"
#include "EditarAcordos.h"
#include "EmpresaClass.h"
#include "NovoAcordo.h"
#include "ScriptedDialogs.h"

#include "../billing/support/JanelasFixture.h"
#include "../domain/support/EmpresaDoAcordo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A screenshot is saved as name.png only when GRAVAR_JANELAS names a folder. Otherwise the call
// does nothing.
void fotografar(QWidget &janela, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS");
    if (!pasta.isEmpty())
        janela.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

class AcordoInadimplencia : public JanelasFixture
{
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        // These five rights are granted on the fixture's user before any window is built.
        for (int direito : {38, 41, 50, 51, 52})
            usuario.setRight(direito, true);
        empresa.carregarEmpresa(1);
        // empresaGlobal points at this fixture's member and is reset to null in TearDown, so no
        // later test sees a destroyed TEmpresa.
        empresaGlobal = &empresa;
        prepararEmpresaDoAcordo(banco);
        const int cb = conta();
        banco.exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_DESCRICAO_CB='Conta principal'"));
        fulano = sacado(QStringLiteral("Fulano"));
        // Fulano's three charges on the same account are the ones the wizard should list. Their
        // keys are kept for later checks.
        originais = {cobranca(fulano, cb, 0, QStringLiteral("01/10/2024"), QStringLiteral("100.00")),
                     cobranca(fulano, cb, 0, QStringLiteral("02/10/2024"), QStringLiteral("200.00")),
                     cobranca(fulano, cb, 0, QStringLiteral("03/01/2024"), QStringLiteral("50.00"))};
        // not yet due at the position: not listed
        cobranca(sacado(QStringLiteral("Beltrano")), cb, 0, QStringLiteral("04/10/2024"), QStringLiteral("10.00"));

        TFormAssistenteInadGeral::Acoes acoes;
        // The agreements action builds a TFormEditarAcordos for the selected customer and runs it
        // modally. The test reaches that window through naJanela.
        acoes.acordos = [this](QWidget *pai, const QString &id) {
            TFormEditarAcordos janela(pai, &usuario);
            janela.idSacado = id;
            janela.listarAcordos();
            janela.exec();
        };
        // The actions are static, so TearDown clears them again and they cannot reach other tests.
        TFormAssistenteInadGeral::definirAcoes(acoes);
        // no report engine nor print job: the commands say so instead
        AcoesAcordo::definir({}, {});
    }
    void TearDown() override
    {
        TFormAssistenteInadGeral::definirAcoes({});
        empresaGlobal = nullptr;
        // Every scripted answer queued by a test must have been used by the time the test ends.
        EXPECT_FALSE(ScriptedDialogs::current().pending());
        JanelasFixture::TearDown();
    }

    TEmpresa empresa;
    int fulano = 0;
    QList<int> originais;
};

TEST_F(AcordoInadimplencia, TresCobrancasViramQuatroParcelasEDepoisSaoDesfeitas)
{
    TFormAssistenteInadGeral inad(nullptr, &usuario);
    inad.show();
    // nothing selected yet
    inad.ToolButton7->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Selecione o cliente primeiro."));

    // The position date is set before listing, and the listing at ToolButton6 is computed against
    // it.
    inad.EdVencimento->setData(QDate(2024, 3, 25));
    inad.ToolButton6->click();
    ASSERT_EQ(inad.ListView2->topLevelItemCount(), 1);
    EXPECT_EQ(inad.ListView2->topLevelItem(0)->text(1), QStringLiteral("%1/Fulano").arg(fulano));
    EXPECT_EQ(inad.ListView2->topLevelItem(0)->text(2), QStringLiteral("3"));
    // 365,99 is the listed total for the three charges, which have a face sum of 350,00.
    EXPECT_EQ(inad.ListView2->topLevelItem(0)->text(3), QStringLiteral("365,99"));
    EXPECT_EQ(inad.Painel0->text(), QStringLiteral("1 cliente(s) Inadimplentes"));
    EXPECT_EQ(inad.Painel2->text(), QStringLiteral("Total: R$365,99"));
    fotografar(inad, QStringLiteral("AssistenteInadGeral"));

    QString idAcordo;
    // The callback for the agreements window is registered before the click at the end of the test
    // that opens it. The callback for the agreement wizard is likewise registered before TbNovo
    // opens it.
    naJanela<TFormEditarAcordos>([&](TFormEditarAcordos &lista) {
        EXPECT_TRUE(lista.pnNotificar->isVisible());
        naJanela<TFormNovoAcordo>([&](TFormNovoAcordo &w) {
            ASSERT_EQ(w.ListView2->topLevelItemCount(), 3);
            // without a check nothing goes on
            w.Button2->click();
            EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Impossível continuar: nenhum item marcado."));
            w.CheckBox1->setChecked(true);
            fotografar(w, QStringLiteral("NovoAcordo-0"));
            w.Button2->click();
            w.EdDtAtualizacao->setData(QDate(2024, 3, 25));
            fotografar(w, QStringLiteral("NovoAcordo-1"));
            w.btProximo->click();
            // Checking the page index shows that the dates were accepted and the wizard moved on.
            ASSERT_EQ(w.KxWizardVCL1->currentIndex(), TFormNovoAcordo::ComposicaoAcordo);
            EXPECT_EQ(w.ListView3->topLevelItem(0)->text(2), QStringLiteral("365,99"));
            fotografar(w, QStringLiteral("NovoAcordo-2"));
            w.Button6->click();
            // The setup asks for four instalments, starting in the month at combo index 3, due on
            // day 10.
            w.SpinEdit1->setValue(4);
            w.ComboBox1->setCurrentIndex(3); // April
            w.SpinEdit2->setValue(10);
            fotografar(w, QStringLiteral("NovoAcordo-3"));
            w.Button11->click();
            ASSERT_EQ(w.ValueListEditor1->rowCount(), 4);
            EXPECT_EQ(w.ValueListEditor1->item(0, 0)->text(), QStringLiteral("10/04/2024"));
            EXPECT_EQ(w.ValueListEditor1->item(0, 1)->text(), QStringLiteral("91,49"));
            EXPECT_TRUE(w.Button14->isEnabled());
            // a changed value shows the difference and holds "Finalizar" back
            w.ValueListEditor1->item(1, 1)->setText(QStringLiteral("90,00"));
            EXPECT_FALSE(w.Button14->isEnabled());
            EXPECT_FALSE(w.lbDiferenca->isHidden());
            fotografar(w, QStringLiteral("NovoAcordo-4"));
            // Putting 91,50 back makes Finalizar available again, so with that value the
            // instalments leave no difference from the total.
            w.ValueListEditor1->item(1, 1)->setText(QStringLiteral("91,50"));
            EXPECT_TRUE(w.Button14->isEnabled());
            w.Button14->click();
            ASSERT_EQ(w.KxWizardVCL1->currentIndex(), TFormNovoAcordo::Final);
            fotografar(w, QStringLiteral("NovoAcordo-5"));
            idAcordo = QString::number(w.idAcordo);
            w.Button17->click();
        });
        lista.TbNovo->click();
        ASSERT_EQ(lista.ListView1->topLevelItemCount(), 1);
        lista.ListView1->setCurrentItem(lista.ListView1->topLevelItem(0));
        // Column 4 of ListView2 lists the three original charges followed by the four instalments.
        EXPECT_EQ(coluna(lista.ListView2, 4), (QStringList{"Original", "Original", "Original", "Parcela", "Parcela",
                                                           "Parcela", "Parcela"}));
        EXPECT_TRUE(lista.BTDesfazer->isEnabled());
        fotografar(lista, QStringLiteral("EditarAcordos"));
        lista.ImprimirMarcados->trigger();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Nenhum acordo foi marcado."));
        lista.ImprimirParcela->trigger();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Marque uma parcela para imprimir."));
        // The Yes answer is queued before the trigger because the undo asks for confirmation.
        ScriptedDialogs::current().answer(Dialogs::Yes);
        lista.BTDesfazer->trigger();
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Acordo desfeito com sucesso."));
        lista.ListView1->setCurrentItem(lista.ListView1->topLevelItem(0));
        EXPECT_EQ(coluna(lista.ListView2, 4),
                  (QStringList{"Original cancelada", "Original cancelada", "Original cancelada", "Parcela cancelada",
                               "Parcela cancelada", "Parcela cancelada", "Parcela cancelada"}));
        EXPECT_EQ(lista.ListView1->topLevelItem(0)->text(4), QStringLiteral("15/03/24"));
        // Rejecting ends the exec in the acordos action, which lets the outer click return.
        lista.reject();
    });
    // A customer must be selected; without one ToolButton7 only shows the message checked at the
    // start of the test.
    inad.ListView2->setCurrentItem(inad.ListView2->topLevelItem(0));
    inad.ToolButton7->click();

    ASSERT_FALSE(idAcordo.isEmpty());
    // After the undo, the three originals are back at status 0 and the four instalment rows end at
    // status 2.
    EXPECT_EQ(coluna(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_SACADO_SAC=%1 ORDER BY "
                                    "ID_RECEBIMENTO_RECB").arg(fulano)),
              (QStringList{"0", "0", "0", "2", "2", "2", "2"}));
    // The agreement row stays after the undo and still records 4 instalments.
    EXPECT_EQ(valor(QStringLiteral("SELECT NM_PARCELA_ACO FROM ACORDO WHERE ID_ACORDO_ACO=%1").arg(idAcordo)),
              QStringLiteral("4"));
    // the customer is in default again, as before
    inad.ToolButton6->click();
    ASSERT_EQ(inad.ListView2->topLevelItemCount(), 1);
    EXPECT_EQ(inad.ListView2->topLevelItem(0)->text(3), QStringLiteral("365,99"));
}

TEST_F(AcordoInadimplencia, DescontoNegativoEVencimentoInvalidoNaoGravamNada)
{
    TFormNovoAcordo w(nullptr, &usuario);
    w.idSacado = QString::number(fulano);
    // The charges are loaded directly, without going through the default wizard.
    w.carregarCobrancasAcordo();
    w.show();
    w.CheckBox1->setChecked(true);
    w.Button2->click();
    w.EdDtAtualizacao->setData(QDate(2024, 3, 25));
    w.btProximo->click();
    // a discount: a product line with a negative unit value lowers the total below zero
    banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, VL_UNITARIO_PRD, "
                              "FL_DESATIVADO_PRD, FL_SERVICO_PRD) VALUES (7, 'Desconto', 0, 0, 1)"));
    naJanela<TFormAddProdServ>([](TFormAddProdServ &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Acordo"));
        d.Edit1->setText(QStringLiteral("7"));
        d.Edit1KeyDown();
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("Desconto"));
        d.Edit5->setText(QStringLiteral("-400,00"));
        d.FormatNumber();
        d.EdComplemento->setText(QStringLiteral("à vista"));
        fotografar(d, QStringLiteral("AddProdServ-Acordo"));
        d.Button1->click();
        EXPECT_FALSE(d.isVisible());
    });
    // The AddProdServ callback is registered first, and activating option 0 opens that window.
    // Afterwards the combo shows "Opções" again.
    w.cbOpcoes->setCurrentIndex(0);
    emit w.cbOpcoes->activated(0);
    EXPECT_EQ(w.cbOpcoes->currentText(), QStringLiteral("Opções"));
    const auto linhas = [&w] {
        QStringList l;
        for (int i = 0; i < w.ListView3->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = w.ListView3->topLevelItem(i);
            l << QStringList{item->text(0), item->text(1), item->text(2), item->text(3), item->text(4)}.join(u'|');
        }
        return l;
    };
    // Column 3 runs the total: 365,99 - 400,00 = -34,01 on the discount row.
    EXPECT_EQ(linhas(), (QStringList{"|Acordo|365,99|365,99|", "|Desconto|-400,00|-34,01|à vista"}));

    // editing the agreement's own row changes only its value and complement; a cancel changes nothing
    w.ListView3->setCurrentItem(w.ListView3->topLevelItem(0));
    // The first pass cancels and must leave both rows as they were. The second saves and must
    // change them.
    for (const bool salvar : {false, true}) {
        naJanela<TFormAddProdServ>([salvar](TFormAddProdServ &d) {
            // The agreement's own row opens with the fixed code 999999999, and its code,
            // description and lookup are locked.
            EXPECT_EQ(d.Edit1->text(), QStringLiteral("999999999"));
            EXPECT_FALSE(d.Edit1->isEnabled());
            EXPECT_EQ(d.Edit2->text(), QStringLiteral("Acordo"));
            EXPECT_FALSE(d.Edit2->isEnabled());
            EXPECT_FALSE(d.SpeedButton4->isEnabled());
            EXPECT_EQ(d.Edit5->text(), QStringLiteral("365,99"));
            EXPECT_EQ(d.Edit6->text(), QStringLiteral("365,99"));
            d.Edit5->setText(QStringLiteral("300,00"));
            d.FormatNumber();
            d.EdComplemento->setText(QStringLiteral("renegociado"));
            if (!salvar) {
                d.Button2->click();
                return;
            }
            fotografar(d, QStringLiteral("AddProdServ-AcordoEditar"));
            d.Button1->click();
        });
        emit w.cbOpcoes->activated(1);
        // After saving, the running total becomes 300,00 - 400,00 = -100,00.
        EXPECT_EQ(linhas(), salvar ? (QStringList{"|Acordo|300,00|300,00|renegociado", "|Desconto|-400,00|-100,00|à vista"})
                                   : (QStringList{"|Acordo|365,99|365,99|", "|Desconto|-400,00|-34,01|à vista"}));
    }
    w.Button6->click();
    w.SpinEdit1->setValue(1);
    w.Button11->click();
    w.Button14->click();
    // With a negative total, Finalizar is refused even for a single instalment.
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Não é possível gerar acordo com valor negativo."));

    // the discount removed again: a key that is no date is refused before anything is written
    w.Button13->click();
    w.Button12->click();
    // With the discount row selected and Yes queued for the question, option 2 removes it and
    // leaves only the agreement row.
    w.ListView3->setCurrentItem(w.ListView3->topLevelItem(1));
    ScriptedDialogs::current().answer(Dialogs::Yes);
    emit w.cbOpcoes->activated(2);
    ASSERT_EQ(w.ListView3->topLevelItemCount(), 1);
    w.Button6->click();
    w.SpinEdit1->setValue(2);
    w.Button11->click();
    // Row 1 of the editor is reported to the clerk as instalment 2.
    w.ValueListEditor1->item(1, 0)->setText(QStringLiteral("31/02/2024"));
    w.Button14->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Vencimento inválido na parcela 2."));
    // a compact date is read as one
    w.ValueListEditor1->item(1, 0)->setText(QStringLiteral("10052024"));
    // The compact text is rewritten with slashes as soon as it is set.
    EXPECT_EQ(w.ValueListEditor1->item(1, 0)->text(), QStringLiteral("10/05/2024"));

    // Neither refusal wrote an agreement, and no charge changed status.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ACORDO")), QStringLiteral("0"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT FL_STATUS_RECB FROM RECEBIMENTO")), QStringList{"0"});
}

} // namespace
