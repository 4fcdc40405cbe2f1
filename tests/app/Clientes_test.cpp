// Customers through the program as a clerk meets them: the first-run wizard's
// customer step, "Clientes" of the main window, and the charges list's customer
// filter with its picker.

#include "JanelasDoPrograma.h"

#include "AppExit.h"
#include "CadSacado.h"
#include "ConexaoDados.h"
#include "EtapasAssistente.h"
#include "IniFile.h"
#include "Login.h"
#include "Paths.h"
#include "Principal.h"
#include "ReDararoraraThread.h"
#include "Sacado.h"
#include "ScriptedDialogs.h"
#include "SelSacado.h"
#include "SelTipoCadSac.h"
#include "ServicosPrincipal.h"
#include "support/NaJanela.h"
#include "support/PrincipalAberto.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The editor filled with a new customer and saved.
void cadastrar(TFormCadSacado &editor, const QString &nome)
{
    // Each editor save fills only the name and due-day choice, which is enough for the save in
    // every use here.
    editor.EdNomeSacado->setText(nome);
    editor.CbDiaVencimento->setCurrentIndex(5);
    editor.BTSalvar->click();
    // A refused save leaves the dialog's result other than Accepted; the last scripted message is
    // printed to show why.
    EXPECT_EQ(editor.result(), QDialog::Accepted) << ScriptedDialogs::current().lastText().toStdString();
}

// The wizard's other windows stand in; the customers' choice is the program's.
class Acoes : public AcoesAssistente
{
public:
    // The reference is to the window declared before this object in the same scope, so the window
    // outlives it.
    explicit Acoes(TFormPrincipal &principal) : m_principal(principal) {}
    bool cadastrarEmpresa() override { return true; }
    void recarregarEmpresas() override {}
    void reiniciarSessao() override {}
    bool cadastrarConta(bool) override { return true; }
    // Only this step reaches the program's own code, which must bring up the TFormSelTipoCadSac
    // handled in the test.
    void escolherCadastroSacados() override { ServicosPrincipal(m_principal).escolherCadastroSacados(); }
    void abrirProdutosServicos() override {}

private:
    TFormPrincipal &m_principal;
};

using ConsultaTeste::valor;

} // namespace

TEST(ClientesNoPrograma, AssistenteCadastroListaESeletorDoFiltro)
{
    SaidaRegistrada saida;
    // Cleared so messages recorded earlier cannot satisfy the checks below.
    ScriptedDialogs::current().reset();
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                           "FL_DESATIVAR_EMP) VALUES (1, 'Empresa Um Ltda', 'Um', '12.345.678/0001-90', 0)"));
    // Closed here and again at the end, so the test neither reuses nor leaves behind an open
    // shared connection.
    ConexaoDados::compartilhada().fechar();
    QTemporaryDir programa;
    instalarPrograma(programa, db);
    {
        TFormPrincipal janela;
        ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(janela));

        // the wizard's customer step: the choice, then the editor by hand
        Acoes acoes(janela);
        EtapasAssistente etapas(acoes);
        etapas.escolher(1);
        etapas.proximo(); // the company
        // On failure, every scripted message is joined into the output to show what stopped the
        // wizard.
        ASSERT_EQ(etapas.etapa(), 1) << ScriptedDialogs::current().texts().join(" | ").toStdString();
        // Handlers are registered before the action that opens their window. The editor's handler
        // is set before BtProximo is clicked, because that click opens the editor.
        naJanela<TFormSelTipoCadSac>([](TFormSelTipoCadSac &escolha) {
            escolha.Manual->setChecked(true);
            naJanela<TFormCadSacado>([](TFormCadSacado &editor) { cadastrar(editor, QStringLiteral("Primeiro")); });
            escolha.BtProximo->click();
        });
        etapas.proximo(); // the account, then the customers
        EXPECT_TRUE(etapas.marcado(EtapasAssistente::SwClientes));
        // Step 4 is reached because cadastrarConta is stubbed to succeed; the customer switch is
        // marked by the saved customer.
        EXPECT_EQ(etapas.etapa(), 4);
        // SACADO holds only this row here, so the single value read is its name.
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_SAC FROM SACADO")), QStringLiteral("Primeiro"));

        // "Clientes": a new customer through the editor, found in the list
        naJanela<TFormSacado>([](TFormSacado &lista) {
            naJanela<TFormCadSacado>([](TFormCadSacado &editor) { cadastrar(editor, QStringLiteral("Maria Silva")); });
            lista.Novo1Click();
            // Two rows: the wizard's "Primeiro" and the new one.
            EXPECT_EQ(lista.ListViewSacado->topLevelItemCount(), 2);
            lista.EdBusca->setText(QStringLiteral("maria"));
            // The lowercase "maria" still finds "Maria Silva", so the search ignores case.
            emit lista.EdBusca->returnPressed();
            ASSERT_EQ(lista.ListViewSacado->topLevelItemCount(), 1);
            EXPECT_EQ(lista.ListViewSacado->topLevelItem(0)->text(TFormSacado::ColNome), QStringLiteral("Maria Silva"));
            // Rejecting closes the list, letting the trigger below return.
            lista.reject();
        });
        janela.acao(QStringLiteral("Clientes1Click"))->trigger();
        const QString maria = valor(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ST_NOME_SAC='Maria Silva'"));
        // valor gives an empty string when no row matches, so the id checks below would otherwise
        // compare against nothing.
        ASSERT_FALSE(maria.isEmpty());

        // the charges list's "...": the picker, by name
        naJanela<TFormSelSacado>([](TFormSelSacado &picker) {
            EXPECT_TRUE(picker.ChInativos->isVisible());
            picker.EDSacado->setCurrentText(QStringLiteral("silva"));
            picker.BtPesquisar->click();
            // Return in the combo's line edit picks the found customer, whose id and name land in
            // the main window.
            QTest::keyClick(picker.EDSacado->lineEdit(), Qt::Key_Return);
        });
        janela.SpeedButton4->click();
        EXPECT_EQ(janela.idSacado, maria);
        EXPECT_EQ(janela.EdSacado->text(), QStringLiteral("Maria Silva"));
        // The picker's search text is kept among the window's recent searches.
        EXPECT_TRUE(janela.listaBuscas.contains(QStringLiteral("silva"))); // the recent searches

        // the box takes codes only: a letter clears the chosen customer and is refused
        ScriptedDialogs::current().reset();
        // The refusal shows only after the chosen customer was cleared, as the checks below
        // confirm.
        QTest::keyClick(janela.EdSacado, Qt::Key_A);
        EXPECT_EQ(ScriptedDialogs::current().lastText(),
                  QStringLiteral("Esse campo é apenas para procura pelo código.\r\nClique no botão ao lado caso queira "
                                 "fazer outro tipo de pesquisa."));
        EXPECT_TRUE(janela.idSacado.isEmpty());
        EXPECT_TRUE(janela.EdSacado->text().isEmpty());
        QTest::keyClicks(janela.EdSacado, maria);
        // Typing the id's digits and Return looks the customer up by code and restores the name.
        QTest::keyClick(janela.EdSacado, Qt::Key_Return);
        EXPECT_EQ(janela.idSacado, maria);
        EXPECT_EQ(janela.EdSacado->text(), QStringLiteral("Maria Silva"));
        ScriptedDialogs::current().reset();
    }
    ConexaoDados::compartilhada().fechar();
    // Cleared so later tests do not use this temporary program dir, which is deleted when
    // `programa` goes out of scope.
    Paths::setProgramDir(QString());
    ScriptedDialogs::current().reset();
}
