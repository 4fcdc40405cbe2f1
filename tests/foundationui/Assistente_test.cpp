/*
 * Drives the first-use wizard TFormAssistente by clicking its buttons, while Abertura stands in
 * for the windows that other modules open. Abertura records each window it is asked for in abertas
 * and answers the register windows from the queue respostas, which tests fill before each click.
 * ScriptedDialogs supplies queued answers to the wizard's questions and records each one asked.
 * The tests follow the software path (Panel2, five bullets) and the web path (Panel3, three
 * bullets), the administrator check before the company register, and cancelling from each panel.
 * They check etapa(), which bullets are painted black and the final result().
 */
#include "Assistente.h"

#include "ConexaoDados.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <deque>
#include <gtest/gtest.h>

namespace {

// The opener's side: the register windows of other modules answer from a queue
// and each opening is recorded.
class Abertura : public AcoesAssistente
{
public:
    // All register windows go through registrar, so they take answers from one shared queue in the
    // order the wizard opens them.
    bool cadastrarEmpresa() override { return registrar(QStringLiteral("empresa")); }
    void recarregarEmpresas() override { abertas << QStringLiteral("recarregar"); }
    void reiniciarSessao() override { abertas << QStringLiteral("login"); }
    // The two account registers are recorded under different names, so the web path's calls can be
    // told apart from the software path's.
    bool cadastrarConta(bool online) override
    {
        return registrar(online ? QStringLiteral("conta on-line") : QStringLiteral("conta"));
    }
    void escolherCadastroSacados() override
    {
        // The opening is recorded first; aoEscolherSacados then lets a test insert a customer as
        // though the chooser had registered one.
        abertas << QStringLiteral("sacados");
        if (aoEscolherSacados)
            aoEscolherSacados();
    }
    void abrirProdutosServicos() override { abertas << QStringLiteral("produtos"); }

    std::deque<bool> respostas;
    QStringList abertas;
    std::function<void()> aoEscolherSacados;

private:
    // An empty queue answers false, as a window closed without OK would, so a click with no
    // answers supplied never advances a register step.
    bool registrar(const QString &janela)
    {
        abertas << janela;
        if (respostas.empty())
            return false;
        const bool ok = respostas.front();
        respostas.pop_front();
        return ok;
    }
};

class PrimeiroUso : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        // The scripted dialogs object is shared, so answers and recorded questions from an earlier
        // test are dropped.
        ScriptedDialogs::current().reset();
    }

    // A bullet counts as done when its style sheet mentions black. marcas reads the bullets in
    // order so whole lists can be compared.
    static bool preto(QLabel *marcador) { return marcador->styleSheet().contains(QLatin1String("black")); }
    static QList<bool> marcas(const QList<QLabel *> &marcadores)
    {
        QList<bool> lista;
        for (QLabel *m : marcadores)
            lista << preto(m);
        return lista;
    }

    TempDatabase db;
    Abertura abertura;
};

} // namespace

TEST_F(PrimeiroUso, ThisProgramsPathUpToTheFirstCharge)
{
    TFormAssistente janela(abertura);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Assistente de criação"));
    EXPECT_EQ(janela.Paineis->currentWidget(), janela.Panel1);
    janela.RbSoftware->click();
    EXPECT_EQ(janela.Paineis->currentWidget(), janela.Panel2);
    EXPECT_EQ(marcas(janela.MarcadoresSoftware), (QList<bool>{false, false, false, false, false}));

    // A register closed without OK leaves the step where it was.
    abertura.respostas = {false, true};
    // The first answer is false, so the step stays at 0 and no reload is recorded. The second is
    // true, the company list is reloaded, and the wizard reaches step 1.
    janela.BTProximo->click();
    EXPECT_EQ(janela.etapa(), 0);
    janela.BTProximo->click();
    EXPECT_EQ(janela.etapa(), 1);
    EXPECT_EQ(abertura.abertas, (QStringList{"empresa", "empresa", "recarregar"}));

    // "<< &Voltar" at step 1 does nothing.
    janela.BtVoltar2->click();
    EXPECT_EQ(janela.etapa(), 1);
    EXPECT_EQ(janela.Paineis->currentWidget(), janela.Panel2);

    // The account is done; with no customer registered the wizard stays at step 2.
    abertura.abertas.clear();
    // One true answer closes the account register with OK. The wizard then opens the customer
    // chooser, which adds no row, so it stops at step 2 with two bullets done.
    abertura.respostas = {true};
    janela.BTProximo->click();
    EXPECT_EQ(janela.etapa(), 2);
    EXPECT_EQ(abertura.abertas, (QStringList{"conta", "sacados"}));
    EXPECT_EQ(marcas(janela.MarcadoresSoftware), (QList<bool>{true, true, false, false, false}));

    // A customer registered from the chooser: on to products at once.
    abertura.abertas.clear();
    // The insert runs inside the chooser call, so the check the wizard makes right after it
    // already sees a customer.
    abertura.aoEscolherSacados = [this] {
        db.exec(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (1, 'Ana d''Ávila')"));
    };
    janela.BTProximo->click();
    // From step 2 to step 4 in one click: the customer step passes and the products window opens.
    EXPECT_EQ(janela.etapa(), 4);
    EXPECT_EQ(abertura.abertas, (QStringList{"sacados", "produtos"}));
    // The first slips are what the opener starts afterwards: that bullet stays open.
    EXPECT_EQ(marcas(janela.MarcadoresSoftware), (QList<bool>{true, true, true, false, true}));

    // Back clears the last step done, one at a time.
    janela.BtVoltar2->click();
    EXPECT_EQ(janela.etapa(), 3);
    EXPECT_EQ(marcas(janela.MarcadoresSoftware), (QList<bool>{true, true, true, false, false}));
    janela.BtVoltar2->click();
    EXPECT_EQ(janela.etapa(), 2);
    EXPECT_EQ(marcas(janela.MarcadoresSoftware), (QList<bool>{true, true, false, false, false}));

    abertura.abertas.clear();
    // The customer row is still there, so Next from step 2 again reaches step 4.
    janela.BTProximo->click();
    EXPECT_EQ(janela.etapa(), 4);
    janela.BTProximo->click();
    // Next at the last step finishes the software path, and no question was asked anywhere along
    // it.
    EXPECT_EQ(janela.result(), EtapasAssistente::SoftwareConcluido);
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(PrimeiroUso, OnlyTheAdministratorRegistersTheCompany)
{
    QString erro;
    // Opening the shared connection as "joao" makes the current user someone other than the
    // administrator.
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(db.path(), &erro, QStringLiteral("joao"),
                                                     QStringLiteral("x")))
        << erro.toStdString();
    TFormAssistente janela(abertura);
    janela.RbSoftware->click();
    // Answers are taken in order, one per question. Over the two clicks the company register never
    // opens for this user; only the login restart is recorded.
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(Dialogs::No);
    janela.BTProximo->click();
    janela.BTProximo->click();
    EXPECT_EQ(janela.etapa(), 0);
    EXPECT_EQ(abertura.abertas, (QStringList{"login"}));
    const auto &perguntas = ScriptedDialogs::current().asked();
    ASSERT_EQ(perguntas.size(), 2);
    EXPECT_EQ(perguntas.at(0).text, EtapasAssistente::PerguntaAdministrador);
    EXPECT_EQ(perguntas.at(0).icon, Dialogs::Icon::Question);
    EXPECT_EQ(perguntas.at(0).buttons, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No);

    // Back at step 0 returns to the start panel, from where the other path is open.
    janela.BtVoltar2->click();
    EXPECT_EQ(janela.Paineis->currentWidget(), janela.Panel1);
    janela.RbSite->click();
    abertura.respostas = {true};
    // On the web path a single true answer takes the wizard past the company register to step 1.
    janela.Button2->click();
    EXPECT_EQ(janela.etapa(), 1);
}

TEST_F(PrimeiroUso, WebPathWithAnotherAccount)
{
    TFormAssistente janela(abertura);
    janela.RbSite->click();
    EXPECT_EQ(janela.Paineis->currentWidget(), janela.Panel3);
    // By the recorded list, the first true serves this click's company register. The rest serve
    // the next click's account register: two accepted accounts, each followed by Yes to another,
    // then a cancelled one.
    abertura.respostas = {true, true, true, false};
    janela.Button2->click();
    EXPECT_EQ(janela.etapa(), 1);

    // Another account: the register opens again; a cancelled one leaves step 1.
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(Dialogs::Yes);
    // Two Yes answers reopen the account register twice. The third opening gets the queued false,
    // so the wizard stays at step 1.
    janela.Button2->click();
    EXPECT_EQ(janela.etapa(), 1);
    EXPECT_EQ(ScriptedDialogs::current().asked().first().caption, EtapasAssistente::TituloPrograma);
    EXPECT_EQ(ScriptedDialogs::current().lastText(), EtapasAssistente::PerguntaOutraConta);
    abertura.respostas = {true};
    ScriptedDialogs::current().answer(Dialogs::No);
    // One more accepted account, then No to "another account" moves the wizard on to step 2.
    janela.Button2->click();
    EXPECT_EQ(janela.etapa(), 2);
    EXPECT_EQ(abertura.abertas,
              (QStringList{"empresa", "recarregar", "conta on-line", "conta on-line", "conta on-line",
                           "conta on-line"}));
    EXPECT_EQ(marcas(janela.MarcadoresSite), (QList<bool>{true, true, false}));

    janela.Button2->click();
    EXPECT_EQ(marcas(janela.MarcadoresSite), (QList<bool>{true, true, true}));
    // Back from step 3 returns to step 2 and clears the third bullet.
    janela.BtVoltar3->click();
    EXPECT_EQ(janela.etapa(), 2);
    EXPECT_EQ(marcas(janela.MarcadoresSite), (QList<bool>{true, true, false}));
    janela.Button2->click();
    // The first of these clicks reaches step 3; the second finishes the web path.
    janela.Button2->click();
    EXPECT_EQ(janela.result(), EtapasAssistente::SiteConcluido);
}

TEST_F(PrimeiroUso, PresetForTheOnlineShopAndCancelFromAnyPanel)
{
    TFormAssistente loja(abertura);
    // iniciarSite skips the start panel and the company register: the web path opens at step 1
    // with its first bullet done.
    loja.iniciarSite();
    EXPECT_TRUE(loja.RbSite->isChecked());
    EXPECT_EQ(loja.Paineis->currentWidget(), loja.Panel3);
    EXPECT_EQ(loja.etapa(), 1);
    EXPECT_EQ(marcas(loja.MarcadoresSite), (QList<bool>{true, false, false}));
    loja.BtCancelar3->click();
    EXPECT_EQ(loja.result(), EtapasAssistente::Cancelado);

    TFormAssistente inicio(abertura);
    inicio.BtCancelar1->click();
    EXPECT_EQ(inicio.result(), EtapasAssistente::Cancelado);
    TFormAssistente software(abertura);
    software.RbSoftware->click();
    software.BtCancelar2->click();
    EXPECT_EQ(software.result(), EtapasAssistente::Cancelado);
    // Neither the preset nor any of the three cancels opened a window.
    EXPECT_TRUE(abertura.abertas.isEmpty());
}
