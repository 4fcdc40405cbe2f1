/*
 * Tests the tax editor and the tax list. Each test loads the global account plan for plan 1 and
 * creates three payees, so their ids are 1, 2 and 3 in insert order. The editor picks a payee by
 * opening the global FormSelFornecedor modally. naLista schedules the actions for that list before
 * the key press that opens it, and TearDown deletes the global list and frees the account plan.
 * The list tests cover ordering, the display format, editing, deletion of a tax in use, and rights
 * 65 and 70.
 */
#include "CadImposto.h"
#include "SelFornecedor.h"
#include "SelImposto.h"

#include "BoundControl.h"
#include "PlanoContasClass.h"
#include "ScriptedDialogs.h"
#include "support/PlanoContasFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

class JanelasImposto : public PlanoContasFixture
{
protected:
    void SetUp() override
    {
        PlanoContasFixture::SetUp();
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        // The global account plan must be loaded before an account code typed in the editor can
        // fill in its description.
        planoContasClass::renovarContasGlobal(nullptr, 1);
        // Receita Federal, Prefeitura and Banco are inserted in that order; later checks rely on
        // Prefeitura being id 2.
        for (const char *nome : {"Receita Federal", "Prefeitura", "Banco"})
            banco.exec(QStringLiteral("INSERT INTO FAVORECIDO (ST_NOME_FAV) VALUES ('%1')").arg(QLatin1String(nome)));
    }

    void TearDown() override
    {
        // The payee list opened by the editor lives in this global; it is deleted and nulled so
        // the next test does not find a stale window.
        delete FormSelFornecedor;
        FormSelFornecedor = nullptr;
        planoContasClass::liberarContasGlobal();
    }

    static bool amarelo(QLineEdit *e)
    {
        // A field counts as yellow when its Base colour is the colour BoundControl uses to mark
        // missing fields.
        return e->palette().color(QPalette::Base) == QColor(QLatin1String(BoundControl::missingColorName()));
    }

    // Acts on the payee list once it is shown modally.
    static void naLista(std::function<void(TFormSelFornecedor &)> acao)
    {
        // A zero-delay timer runs only once the modal loop of the list is spinning. An ASSERT in
        // the lambda returns only from the lambda, so the test itself goes on.
        QTimer::singleShot(0, [acao] {
            ASSERT_NE(FormSelFornecedor, nullptr);
            ASSERT_TRUE(FormSelFornecedor->isVisible());
            acao(*FormSelFornecedor);
        });
    }

    static QStringList nomes(const QTableWidget *grade, int c = 1)
    {
        QStringList valores;
        for (int i = 0; i < grade->rowCount(); ++i)
            valores << grade->item(i, c)->text();
        return valores;
    }
};

} // namespace

TEST_F(JanelasImposto, NovoImpostoEscolhendoOFavorecidoPeloTeclado)
{
    TFormCadImposto editor(nullptr, &usuario);
    editor.idPlanoPadrao = 1;
    editor.show();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Cadastro de Impostos"));
    EXPECT_FALSE(editor.btExcluir->isVisible());
    QTest::keyClicks(editor.EdImposto, QStringLiteral("IRRF d'Obra"));
    QTest::keyClicks(editor.EdCodImposto, QStringLiteral("1708"));
    // The aliquot field drops the letter, and "5,5" keeps its comma.
    QTest::keyClicks(editor.EdAliquota, QStringLiteral("5a,5"));
    EXPECT_EQ(editor.EdAliquota->text(), QStringLiteral("5,5"));
    // A known account code fills in its description; the unknown 9.9 empties it again.
    QTest::keyClicks(editor.EdConta, QStringLiteral("3.1"));
    EXPECT_EQ(editor.EdDescricao->text(), QStringLiteral("Retenção de impostos"));
    editor.EdConta->setText(QStringLiteral("9.9"));
    EXPECT_EQ(editor.EdDescricao->text(), QString());
    editor.EdConta->setText(QStringLiteral("3.1"));

    // Without a payee: the payee box turns yellow and nothing is saved.
    editor.btGravar->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Os campos em amarelo são obrigatórios."));
    EXPECT_TRUE(amarelo(editor.EdFavorecido));
    EXPECT_FALSE(amarelo(editor.EdImposto));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM IMPOSTO")), QStringLiteral("0"));

    // A typed letter opens the list searching for it; cancelled, the box stays empty.
    QStringList vistos;
    naLista([&vistos](TFormSelFornecedor &lista) {
        vistos = nomes(lista.Grid);
        lista.btFechar->click();
    });
    QTest::keyClicks(editor.EdFavorecido, QStringLiteral("B"));
    EXPECT_EQ(vistos, QStringList({"Banco"}));
    EXPECT_TRUE(editor.EdFavorecido->text().isEmpty());
    // Closing the list without choosing leaves both the text and idFavorecido empty, and the typed
    // letter does not stay in the box.
    EXPECT_TRUE(editor.idFavorecido.isEmpty());

    naLista([](TFormSelFornecedor &lista) {
        EXPECT_EQ(nomes(lista.Grid), QStringList({"Receita Federal", "Prefeitura"}));
        lista.Grid->setCurrentCell(1, 0);
        lista.btSelecionar->click();
    });
    QTest::keyClicks(editor.EdFavorecido, QStringLiteral("r"));
    EXPECT_EQ(editor.EdFavorecido->text(), QStringLiteral("Prefeitura"));
    // Choosing row 1 of the filtered list gives Prefeitura, which is id 2.
    EXPECT_EQ(editor.idFavorecido, QStringLiteral("2"));
    // Other keys never reach the box.
    QTest::keyClicks(editor.EdFavorecido, QStringLiteral("-"));
    EXPECT_EQ(editor.EdFavorecido->text(), QStringLiteral("Prefeitura"));

    editor.btGravar->click();
    EXPECT_EQ(editor.result(), int(QDialog::Accepted));
    // The aliquot typed as 5,5 is stored as the decimal 5.5000; the plan id comes from
    // idPlanoPadrao and the payee from idFavorecido.
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_IMP || '|' || ST_CODRETECAO_IMP || '|' || NM_ALIQUOTA_IMP || '|' || "
                                   "ST_CONTAS_CONT || '|' || ID_PLANOCONTA_PLC || '|' || ID_FAVORECIDO_FAV FROM IMPOSTO")),
              QStringLiteral("IRRF d'Obra|1708|5.5000|3.1|1|2"));
}

TEST_F(JanelasImposto, ListaEditaEExclui)
{
    banco.exec(QStringLiteral("INSERT INTO IMPOSTO (ST_CODRETECAO_IMP, ST_NOME_IMP, ST_CONTAS_CONT, ID_PLANOCONTA_PLC, "
                              "ID_FAVORECIDO_FAV, NM_ALIQUOTA_IMP) VALUES ('5952', 'PIS', '3.1', 1, 1, 0.65)"));
    banco.exec(QStringLiteral("INSERT INTO IMPOSTO (ST_CODRETECAO_IMP, ST_NOME_IMP, ST_CONTAS_CONT, ID_PLANOCONTA_PLC, "
                              "ID_FAVORECIDO_FAV, NM_ALIQUOTA_IMP) VALUES ('1708', 'IRRF', '2.6.6', 1, 1, 1.5)"));
    TFormSelImposto lista(nullptr, &usuario);
    EXPECT_EQ(lista.windowTitle(), QStringLiteral("Selecionar Imposto"));
    ASSERT_TRUE(lista.carregarImpostos());
    // PIS was inserted first but is listed after IRRF, so the list is ordered by name; the
    // aliquots are shown with a comma.
    EXPECT_EQ(nomes(lista.Grid, 0), QStringList({"IRRF", "PIS"}));
    EXPECT_EQ(nomes(lista.Grid, 2), QStringList({"1,5", "0,65"}));
    // Hidden column 3 holds the tax id, which the retention below uses.
    EXPECT_TRUE(lista.Grid->isColumnHidden(3));

    lista.Grid->setCurrentCell(1, 0);
    // editorDoSelecionado returns an editor loaded with the current row; in that editor delete is
    // visible.
    const auto editor = lista.editorDoSelecionado();
    ASSERT_TRUE(editor);
    editor->show();
    EXPECT_TRUE(editor->btExcluir->isVisible());
    EXPECT_EQ(editor->EdImposto->text(), QStringLiteral("PIS"));
    EXPECT_EQ(editor->EdAliquota->text(), QStringLiteral("0,65"));
    EXPECT_EQ(editor->EdDescricao->text(), QStringLiteral("Retenção de impostos"));
    EXPECT_EQ(editor->EdFavorecido->text(), QStringLiteral("Receita Federal"));
    // The plan id is set again before saving, just as in the new-tax test.
    editor->idPlanoPadrao = 1;

    // Editing reports a missing field by the parameter check's message.
    editor->EdImposto->clear();
    editor->btGravar->click();
    // For an existing tax the missing name is reported through the parameter check, whose message
    // names the column ST_NOME_IMP.
    EXPECT_TRUE(ScriptedDialogs::current().lastText().contains(QStringLiteral("ST_NOME_IMP")));
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClicks(editor->EdImposto, QStringLiteral("PIS/PASEP"));
    editor->btGravar->click();
    EXPECT_EQ(editor->result(), int(QDialog::Accepted));
    ASSERT_TRUE(lista.carregarImpostos());
    EXPECT_EQ(nomes(lista.Grid, 0), QStringList({"IRRF", "PIS/PASEP"}));

    // A tax that retentions use stays; the editor closes all the same.
    lancamento(1, QStringLiteral("1"), QString(), 1, lista.Grid->item(1, 3)->text());
    lista.Grid->setCurrentCell(1, 0);
    const auto emUso = lista.editorDoSelecionado();
    ASSERT_TRUE(emUso);
    emUso->show();
    emUso->btExcluir->click();
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Impossível excluir este imposto."));
    // The refused delete still closes the editor as Accepted, and both taxes remain.
    EXPECT_EQ(emUso->result(), int(QDialog::Accepted));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM IMPOSTO")), QStringLiteral("2"));

    // Creating needs 65, the rest 70.
    usuario.setRight(70, false);
    // Without right 70 carregarImpostos fails, and the message is written with a capital N.
    EXPECT_FALSE(lista.carregarImpostos());
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Acesso Negado."));
}
