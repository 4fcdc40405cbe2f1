// The first day in the program: from an empty DB/ folder through the login, the
// first-run wizard's company and bank-account steps and the settings dialog.

#include "AppExit.h"
#include "Backup.h"
#include "ServicoFirebird.h"
#include "TempDatabase.h"
#include "Assistente.h"
#include "CadDespesas.h"
#include "Caixa.h"
#include "CadContaBancaria.h"
#include "CadEmpresas.h"
#include "Carregando.h"
#include "ConexaoDados.h"
#include "ConfiguracoesEx.h"
#include "ConsultaTeste.h"
#include "customDados.h"
#include "IniFile.h"
#include "JanelasDoPrograma.h"
#include "support/PrimeiroAcesso.h"
#include "Login.h"
#include "MenuPrincipal.h"
#include "Paths.h"
#include "PlanoContasClass.h"
#include "SelPlanoContas.h"
#include "Principal.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServidorOnline.h"
#include "PrincipalUteis.h"
#include "SelTipoCadSac.h"
#include "support/PrincipalAberto.h"

#include <QAction>
#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QToolBar>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Returns the first visible top-level widget of type Janela, or nullptr when there is none. Hidden
// instances are skipped, so a window that was closed but is still alive is not picked up in place
// of the one just opened.
template<typename Janela>
Janela *visivel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *j = qobject_cast<Janela *>(w); j && j->isVisible())
            return j;
    return nullptr;
}

// Grabs a window to a PNG beside the build, for a look at it.
void fotografar(QWidget *janela, const char *nome)
{
    // The return value of save() is not checked, so a screenshot that cannot be written does not
    // fail the test. PROJECT_BINARY_DIR must be defined by the build for this to compile.
    QDir().mkpath(QStringLiteral(PROJECT_BINARY_DIR "/telas"));
    janela->grab().save(QStringLiteral(PROJECT_BINARY_DIR "/telas/") + QLatin1String(nome) + QStringLiteral(".png"));
}

// The in-place editor open on the settings grid, if any.
template<typename Editor>
Editor *editorAberto(TFormConfiguracoesEx *conf)
{
    // Pending events run first so that an editor opened by the key press or click just before is
    // created and shown before the search. Item-view editors are children of the viewport, so only
    // the viewport's children are searched.
    QCoreApplication::processEvents();
    for (Editor *e : conf->Grade->viewport()->findChildren<Editor *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

} // namespace

// Runs the first-run wizard on an empty program folder, checks the company database it creates,
// then drives the settings dialog through number, list and yes/no edits and checks what was stored
// and audited.
TEST(PrimeiroDia, FromAnEmptyFolderToACompanyWithItsAccountAndSettings)
{
    SaidaRegistrada saida;
    // The scripted dialogs are shared by every test, so they are reset here. Texts or queued
    // answers left over from an earlier test would otherwise be read as this test's.
    auto &dialogos = ScriptedDialogs::current();
    dialogos.reset();
    // The shared connection is closed so nothing opened by an earlier test is still connected when
    // the program folder changes.
    ConexaoDados::compartilhada().fechar();
    // The temporary folder is removed when the test ends. Its DB subfolder has to exist before the
    // wizard runs, which is why its creation is asserted.
    QTemporaryDir programa;
    ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("DB")));
    // The program folder stays pointed at the temporary one until it is set back to an empty
    // string at the end of the test.
    Paths::setProgramDir(programa.path());
    JanelasDoPrograma::registrar();

    {
        // The window lives inside this block, so it is destroyed before the shared connection is
        // closed and the program folder is reset below.
        TFormPrincipal janela;
        janela.show();
        // The values must match the checks that follow. The first names the company's database
        // file, the second is read back from EMPRESA, the third is the name shown in the company
        // combo, and 341, 1234-5 and 12345-6 come back from CONTA_BANCO.
        const QStringList passos = primeiroAcesso(
            janela,
            {QStringLiteral("11222333000181"), QStringLiteral("Padaria Pão Quente Ltda"), QStringLiteral("Pão Quente"),
             QStringLiteral("Rua das Flores, 10"), QStringLiteral("Manaus"), QStringLiteral("AM"), QStringLiteral("341"),
             QStringLiteral("Itaú Centro"), QStringLiteral("1234-5"), QStringLiteral("12345-6"),
             QStringLiteral("01/02/2024"), QStringLiteral("109")},
            fotografar);

        // On a mismatch, every dialog text seen so far is printed, so the step where the wizard
        // stopped can be identified.
        EXPECT_EQ(passos, (QStringList{"login", "empresa", "conta", "escolha", "clientes"}))
            << dialogos.texts().join(" | ").toStdString();
        // The database queries below need an open connection, so a missing one ends the test here
        // instead of piling up failures.
        ASSERT_TRUE(usuarioGlobal && usuarioGlobal->conectado());

        // the company and its account are in the company's own database
        EXPECT_TRUE(QFile::exists(QDir(programa.path()).filePath(QStringLiteral("DB/11222333000181.GDB"))));
        // Only the file named after the first wizard value may exist. No database under any other
        // name may be left behind.
        EXPECT_FALSE(QFile::exists(QDir(programa.path()).filePath(QStringLiteral("DB/Nova_empresa.GDB"))));
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_NOME_EMP FROM EMPRESA")),
                  QStringLiteral("Padaria Pão Quente Ltda"));
        // Firebird's || joins the three columns, so the expected text is bank, agency and account
        // separated by slashes: 341/1234-5/12345-6.
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_BANCO_CB || '/' || ST_AGENCIABANCO_CB || '/' || "
                                                      "ST_CONTA_CB FROM CONTA_BANCO")),
                  QStringLiteral("341/1234-5/12345-6"));
        // the chart-of-accounts cache is there from the login on, and its picker
        ASSERT_NE(contasGlobal, nullptr);
        EXPECT_FALSE(contasGlobal->isEmpty());
        EXPECT_NE(FormSelPlanoContas, nullptr);
        // and the company is selected in the main window
        EXPECT_EQ(janela.empresaSelecionada(), 0);
        EXPECT_EQ(janela.CbEmpresas->currentText(), QStringLiteral("Pão Quente"));
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("ReDararorara Lite - Padaria Pão Quente Ltda"));
        // as it opens on a screen that holds its default size
        janela.setWindowState(Qt::WindowNoState);
        janela.resize(TFormPrincipal::TamanhoPadrao);
        fotografar(&janela, "principal");

        // the settings dialog from "Config.": two changes, saved and audited
        dialogos.reset();
        // The address of this local service is written to the global ini so the program's online
        // calls reach it. The service records the paths requested, which are checked after the
        // dialog closes.
        ServidorOnline servico;
        Principal::gravarIniGlobal(QStringLiteral("servicoonline"), QStringLiteral("endereco"), true,
                                   servico.endereco());
        // With an interval of 0, the timer fires again and again inside the dialog's modal loop.
        // The flag makes the body run only once, on the first tick where the dialog is visible.
        bool configurado = false;
        QTimer configurar;
        QObject::connect(&configurar, &QTimer::timeout, [&] {
            auto *conf = visivel<TFormConfiguracoesEx>();
            if (!conf || configurado)
                return;
            configurado = true;
            // These are the values the new company starts with, checked before any edit.
            EXPECT_EQ(conf->valor(conf->linhaDoTitulo(QStringLiteral("Tipo de Boleto"))), QStringLiteral("Boleto A"));
            EXPECT_EQ(conf->valor(conf->linhaDoTitulo(QStringLiteral("Juros: Pro rata dia"))), QStringLiteral("Não"));
            const int spread = conf->linhaDoTitulo(QStringLiteral("Spread"));
            // a number setting opens the number editor (F2 as a double click); what is no number is
            // refused naming the setting and is not stored, a number is
            const struct { const char *titulo, *digitado, *aviso, *fica; } numeros[] = {
                {"Spread", "abc", "A configuração \"Spread\" aceita apenas números inteiros: 'abc' não é um número.",
                 nullptr},
                {"Spread", "1,5", "A configuração \"Spread\" aceita apenas números inteiros: '1,5' não é um número.",
                 nullptr},
                {"Spread", "12", "", "12"},
                {"Spread", "3", "", "3"},
                {"Taxa Bancária", "1,2x",
                 "A configuração \"Taxa Bancária\" aceita apenas números, como 2,50: '1,2x' não é um número.",
                 nullptr},
            };
            // The cases run in order, so Spread ends at 3 for the later checks. The Taxa Bancária
            // case is refused and keeps whatever value it had.
            for (const auto &caso : numeros) {
                SCOPED_TRACE(std::string(caso.titulo) + " <- " + caso.digitado);
                const int r = conf->linhaDoTitulo(QString::fromUtf8(caso.titulo));
                // a refused text leaves the value as it was
                const QString fica = caso.fica ? QString::fromUtf8(caso.fica) : conf->valor(r);
                // Resetting before each case makes lastText() report only this edit's warning, or
                // an empty string when the text is accepted.
                dialogos.reset();
                // The current cell is the title column, yet F2 still has to open the number editor
                // for that row's value.
                conf->Grade->setCurrentCell(r, TFormConfiguracoesEx::ColConfiguracao);
                QTest::keyClick(conf->Grade, Qt::Key_F2);
                // Without an editor there is nothing to type into, so the case is counted as
                // failed and the loop moves on rather than dereferencing null.
                QLineEdit *numero = editorAberto<QLineEdit>(conf);
                if (!numero) {
                    ADD_FAILURE() << "no number editor";
                    continue;
                }
                EXPECT_EQ(numero->objectName(), QStringLiteral("numero"));
                // Selecting everything first makes the typed text replace the old value instead of
                // being inserted into it.
                numero->selectAll();
                QTest::keyClicks(numero, QString::fromUtf8(caso.digitado));
                // Only the "abc" case starts with 'a', so this screenshot is taken once.
                if (*caso.digitado == 'a')
                    fotografar(conf, "configuracoes-numero");
                QTest::keyClick(numero, Qt::Key_Return);
                QCoreApplication::processEvents(); // the view commits after the key
                // Four things must hold: the warning text, the stored value, the cell text all
                // match, and the editor has closed. This is true whether the text was accepted or
                // refused.
                EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(caso.aviso));
                EXPECT_EQ(conf->valor(r), fica);
                EXPECT_EQ(conf->Grade->item(r, TFormConfiguracoesEx::ColValor)->text(), fica);
                EXPECT_EQ(editorAberto<QLineEdit>(conf), nullptr);
            }
            // a pasted text is held to the same rule
            dialogos.reset();
            // Setting the item's text with no editor open goes through the same check. "três" is
            // refused and Spread stays 3.
            conf->Grade->item(spread, TFormConfiguracoesEx::ColValor)->setText(QStringLiteral("três"));
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("A configuração \"Spread\" aceita apenas números inteiros: 'três' não é um número."));
            EXPECT_EQ(conf->valor(spread), QStringLiteral("3"));
            // the way the older scripts edit: the editor opened, the cell's text set, the next row edited
            dialogos.reset();
            // Rewriting the value Spread already holds raises no warning. Calling editarLinha on a
            // yes/no row flips it from Não to Sim with no editor involved.
            conf->editarLinha(spread);
            conf->Grade->item(spread, TFormConfiguracoesEx::ColValor)->setText(QStringLiteral("3"));
            EXPECT_EQ(dialogos.lastText(), QString());
            conf->editarLinha(conf->linhaDoTitulo(QStringLiteral("Juros: Pro rata dia")));
            EXPECT_EQ(conf->valor(conf->linhaDoTitulo(QStringLiteral("Juros: Pro rata dia"))), QStringLiteral("Sim"));
            // a selection opens a drop-down with its items, by double click
            const int tipoBoleto = conf->linhaDoTitulo(QStringLiteral("Tipo de Boleto"));
            // The cell is scrolled into view first, because visualItemRect of a cell off screen
            // would not hit it. A single click precedes the double click, as a user would do.
            conf->Grade->scrollToItem(conf->Grade->item(tipoBoleto, TFormConfiguracoesEx::ColValor));
            const QRect celula = conf->Grade->visualItemRect(conf->Grade->item(tipoBoleto, TFormConfiguracoesEx::ColValor));
            QTest::mouseClick(conf->Grade->viewport(), Qt::LeftButton, {}, celula.center());
            QTest::mouseDClick(conf->Grade->viewport(), Qt::LeftButton, {}, celula.center());
            if (QComboBox *lista = editorAberto<QComboBox>(conf)) {
                EXPECT_EQ(lista->count(), 12);
                EXPECT_EQ(lista->currentText(), QStringLiteral("Boleto A"));
                fotografar(conf, "configuracoes-lista");
                lista->setCurrentIndex(lista->findText(QStringLiteral("Carnê 3 vias por folha")));
                // setCurrentIndex does not emit activated, which Qt sends only for user choices.
                // It is emitted by hand so the choice is committed and the drop-down closes.
                emit lista->activated(lista->currentIndex());
                EXPECT_EQ(editorAberto<QComboBox>(conf), nullptr);
            } else {
                ADD_FAILURE() << "no drop-down on \"Tipo de Boleto\"";
            }
            EXPECT_EQ(conf->valor(tipoBoleto), QStringLiteral("Carnê 3 vias por folha"));
            conf->Grade->setCurrentCell(spread, 0);
            fotografar(conf, "configuracoes");
            // "sempre", then the difference it allows
            const int confiar = conf->linhaDoTitulo(QStringLiteral("Confiar nos cálculos do banco"));
            EXPECT_EQ(conf->valor(confiar), QStringLiteral("nunca"));
            conf->editarLinha(confiar);
            EXPECT_EQ(conf->valor(confiar), QStringLiteral("sempre"));
            dialogos.answer(QStringLiteral("2,5"));
            conf->editarLinha(confiar);
            EXPECT_EQ(conf->valor(confiar), QStringLiteral("Se a diferença for menor que: 2,50"));
            const int porta = conf->linhaDoTitulo(QStringLiteral("Proxy:Porta"));
            conf->editarLinha(porta);
            conf->Grade->item(porta, TFormConfiguracoesEx::ColValor)->setText(QStringLiteral("3128"));
            // a new internet password goes to the online service with one synchronisation
            dialogos.answer(QStringLiteral("segredo"));
            conf->editarLinha(conf->linhaDoTitulo(QStringLiteral("Senha da Internet")));
            conf->BtSalvar->click();
            // Finishing the animation at once makes the save message readable immediately after
            // the click.
            conf->terminarAnimacao();
            EXPECT_EQ(conf->LbSalvando->text(), QStringLiteral("Configurações salvas com sucesso."));
            // a second save without edits writes and audits nothing
            conf->BtSalvar->click();
            conf->terminarAnimacao();
            // Closing the dialog ends the modal loop that config->trigger() is blocked in. Without
            // it, the trigger call would never return.
            conf->BtFechar->click();
        });
        configurar.start(0);
        QAction *config = nullptr;
        // The toolbar action is found by its object name. Its visible text, "Config.", is checked
        // separately.
        for (QAction *a : janela.ToolBar1->actions())
            if (a->objectName() == QStringLiteral("btConfiguracoes1Click"))
                config = a;
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->text(), QStringLiteral("Config."));
        // trigger() returns only after the dialog opened by this action has closed, and the timer
        // has done all its work inside it.
        config->trigger();
        configurar.stop();
        EXPECT_TRUE(configurado);
        // EMPRESA_CONF stores Spread as "3". Its audit text reads "de  para 3" with two spaces,
        // because there was no earlier value.
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF WHERE "
                                                      "ST_NOME_CONF = 'boleto.spread'")),
                  QStringLiteral("3"));
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT FL_PRORATADIA_EMP FROM EMPRESA")), QStringLiteral("1"));
        // The Tipo de Boleto choice is kept in the user's ini under Cobranças, not in
        // EMPRESA_CONF.
        EXPECT_EQ(usuarioGlobal->lerIni(QStringLiteral("tipoboleto"), QStringLiteral("Cobranças")), QStringLiteral("5"));
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD = "
                                                      "'Configuração: Spread alterada de  para 3.'")),
                  QStringLiteral("1"));
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD = "
                                                      "'Configuração: Juros: Pro rata dia alterada de Não para Sim.'")),
                  QStringLiteral("1"));
        // STARTING matches every audit row that begins with "Configuração:", which gives the total
        // written by the first save.
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD "
                                                      "STARTING 'Configuração:'")),
                  QStringLiteral("6"));
        EXPECT_EQ(servico.caminhos().filter(QStringLiteral("sincro_clientesb.php")).size(), 1);
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF WHERE "
                                                      "ST_NOME_CONF = 'retorno.diferencapermitida'")),
                  QStringLiteral("2,50"));
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF WHERE "
                                                      "ST_NOME_CONF = 'retorno.confiarbanco'")),
                  QStringLiteral("sempre"));
        // The proxy port must be readable through the user object and also present in the ini file
        // inside the program folder.
        EXPECT_EQ(usuarioGlobal->lerIni(QStringLiteral("proxy"), QStringLiteral("port")), QStringLiteral("3128"));
        EXPECT_EQ(IniFile(QDir(programa.path()).filePath(QStringLiteral("deruvuzova.ini")))
                      .readString(QStringLiteral("proxy"), QStringLiteral("port")),
                  QStringLiteral("3128"));

        // closing: "FECHAR?" yes, no backup
        dialogos.reset();
        // The answers are used in order: Yes to "FECHAR?", then No to the backup question.
        dialogos.answer(Dialogs::Yes);
        dialogos.answer(Dialogs::No);
        janela.close();
    }
    // Teardown runs after the window is gone, leaving no connection, program folder or dialog
    // state for the next test.
    ConexaoDados::compartilhada().fechar();
    Paths::setProgramDir(QString());
    dialogos.reset();
}

// The company the first-run wizard registers is the current one at once, for every
// window: the cash book and its entry editor list its account, and an entry is saved
// and settled there without a new login.
TEST(PrimeiroDia, TheWizardsCompanyKeepsItsCashBookWithoutANewLogin)
{
    SaidaRegistrada saida;
    auto &dialogos = ScriptedDialogs::current();
    dialogos.reset();
    ConexaoDados::compartilhada().fechar();
    QTemporaryDir programa;
    ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("DB")));
    Paths::setProgramDir(programa.path());
    JanelasDoPrograma::registrar();
    {
        TFormPrincipal janela;
        janela.show();
        // The wizard values are the same as in the first test, without the screenshot callback.
        const QStringList passos = primeiroAcesso(
            janela, {QStringLiteral("11222333000181"), QStringLiteral("Padaria Pão Quente Ltda"),
                     QStringLiteral("Pão Quente"), QStringLiteral("Rua das Flores, 10"), QStringLiteral("Manaus"),
                     QStringLiteral("AM"), QStringLiteral("341"), QStringLiteral("Itaú Centro"),
                     QStringLiteral("1234-5"), QStringLiteral("12345-6"), QStringLiteral("01/02/2024"),
                     QStringLiteral("109")});
        // The rest of the test needs the registered company, so a different step sequence stops
        // the test here.
        ASSERT_EQ(passos, (QStringList{"login", "empresa", "conta", "escolha", "clientes"}))
            << dialogos.texts().join(" | ").toStdString();
        // The account id is read so the cash-book row can be matched against it.
        const QString conta = ConsultaTeste::valor(QStringLiteral("SELECT ID_CONTA_CB FROM CONTA_BANCO"));
        // what the clerk registers before the first entry: the cost centres and a payee
        {
            TcustomDados cadastro;
            // Two cost centres are inserted, with FL_TIPO_CC 0 and 1, both marked as default, and
            // a payee with id 7 that the entry editor refers to below.
            cadastro.ExecSql(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, "
                                            "FL_TIPO_CC, ST_ORDENACAO_CC, FL_PADRAO_CC) "
                                            "VALUES (1, '1', 'Administrativo', 0, '001', 1)"));
            cadastro.ExecSql(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, "
                                            "FL_TIPO_CC, ST_ORDENACAO_CC, FL_PADRAO_CC) "
                                            "VALUES (2, '1', 'Loja', 1, '001', 1)"));
            cadastro.ExecSql(QStringLiteral("INSERT INTO FAVORECIDO (ID_FAVORECIDO_FAV, ST_NOME_FAV) "
                                            "VALUES (7, 'Moinho Norte')"));
        }

        dialogos.reset();
        // A fresh cash book built after the wizard has finished, with no new login in between.
        TFormCaixa caixa(&janela);
        // The account is expected at index 1 of the cash book's combo, so index 0 holds some other
        // item.
        EXPECT_EQ(caixa.CbConta->findText(QStringLiteral("Itaú Centro")), 1);
        ASSERT_TRUE(caixa.carregarCaixa(-1)) << dialogos.texts().join(" | ").toStdString();
        QStringList contasDoEditor;
        // The single shot fires once btNovo's click has opened the modal entry editor, which is
        // why it looks for the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<TFormCadDespesas *>(QApplication::activeModalWidget());
            if (!editor) {
                ADD_FAILURE() << "the entry editor did not come up";
                return;
            }
            for (int i = 0; i < editor->CbContaBanco->count(); ++i)
                contasDoEditor << editor->CbContaBanco->itemText(i);
            editor->EdVencimento->setText(QStringLiteral("20/03/2024"));
            editor->EdValor->setText(QStringLiteral("250"));
            // setText does not emit editingFinished, so it is emitted by hand to make the editor
            // process the value.
            emit editor->EdValor->editingFinished();
            editor->EdConta->setText(QStringLiteral("2.1.1"));
            editor->EdHistorico->setText(QStringLiteral("Farinha"));
            // The id must match the FAVORECIDO row inserted with id 7, and the text its name.
            editor->idFavorecido = QStringLiteral("7");
            editor->EdFavorecido->setText(QStringLiteral("Moinho Norte"));
            editor->CbContaBanco->setCurrentIndex(editor->CbContaBanco->findText(QStringLiteral("Itaú Centro")));
            editor->cbLiquidarPrimeira->setChecked(true);
            fotografar(editor, "primeiro-lancamento");
            editor->btSalvar->click();
            // An editor still visible after Save means the entry was refused. Rejecting it ends
            // the modal loop so that btNovo->click() can return.
            if (editor->isVisible()) {
                ADD_FAILURE() << "not saved: " << dialogos.texts().join(" | ").toStdString();
                editor->reject();
            }
        });
        caixa.btNovo->click();
        // The editor must list exactly one account, the wizard's.
        EXPECT_EQ(contasDoEditor, QStringList{QStringLiteral("Itaú Centro")});
        // The expected row is the outflow of 250 stored as -250.0000, status 1, and a settlement
        // date equal to the due date entered, 2024-03-20.
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ID_CONTA_CB || ';' || VL_VALOR_MOV || ';' || "
                                                      "FL_STATUS_MOV || ';' || DT_LIQUIDACAO_MOV FROM CONTABANCO_MOV")),
                  conta + QStringLiteral(";-250.0000;1;2024-03-20"));

        dialogos.reset();
        dialogos.answer(Dialogs::Yes);
        dialogos.answer(Dialogs::No);
        janela.close();
    }
    ConexaoDados::compartilhada().fechar();
    Paths::setProgramDir(QString());
    dialogos.reset();
}

// Backs up the open company from the menu, checks that the program is still connected with the
// company selected and that the copy restores, then checks that answering yes to the backup
// question on close makes a copy again.
TEST(PrimeiroDia, BackupFromTheMenuBacksUpTheOpenCompanyAndTheProgramGoesOn)
{
    SaidaRegistrada saida;
    auto &dialogos = ScriptedDialogs::current();
    dialogos.reset();
    QTemporaryDir programa;
    QString banco;
    {
        // A temporary database with one company is built, and its file is copied into DB under the
        // name the program expects for that company.
        TempDatabase db;
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                               "FL_DESATIVAR_EMP) VALUES (1, 'Empresa Um Ltda', 'Um', '11.222.333/0001-81', 0)"));
        // The shared connection is closed before the file is copied, so no connection is open on
        // it during the copy.
        ConexaoDados::compartilhada().fechar();
        ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("DB")));
        banco = QDir(programa.path()).filePath(QStringLiteral("DB/11222333000181.GDB"));
        ASSERT_TRUE(QFile::copy(db.path(), banco));
    }
    Paths::setProgramDir(programa.path());
    JanelasDoPrograma::registrar();
    {
        TFormPrincipal janela;
        // The test stops here if the program cannot be entered.
        ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(janela));

        QString pasta;
        QString status;
        QTimer operador;
        QObject::connect(&operador, &QTimer::timeout, [&] {
            auto *backup = visivel<TFormBackup>();
            // An empty folder name means this dialog has not been handled yet. Once it is set,
            // later ticks do nothing until it is cleared again.
            if (!backup || !pasta.isEmpty())
                return;
            pasta = backup->pastaBackup();
            EXPECT_EQ(backup->findChild<QComboBox *>(QStringLiteral("bases"))->currentText(),
                      QStringLiteral("Um"));
            fotografar(backup, "backup");
            // The button is matched by its text, including the & of its keyboard mnemonic.
            for (QPushButton *b : backup->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("&Backup"))
                    b->click();
            // The result label is read only after the backup has finished and pending events have
            // run. Either a success or an error text is taken.
            backup->aguardarProcessamento();
            QCoreApplication::processEvents();
            for (QLabel *l : backup->findChildren<QLabel *>())
                if (l->text().startsWith(QStringLiteral("Backup")) || l->text().startsWith(QStringLiteral("Erro")))
                    status = l->text();
            // Rejecting the dialog ends the modal loop that the menu action is blocked in.
            backup->reject();
        });
        operador.start(0);
        janela.acao(QStringLiteral("FazerBackup1Click"))->trigger();
        operador.stop();

        EXPECT_EQ(status, QStringLiteral("Backup realizado com sucesso."));
        // the program is back on the same database, the company still selected
        ASSERT_TRUE(usuarioGlobal && usuarioGlobal->conectado());
        EXPECT_EQ(janela.empresaSelecionada(), 0);
        EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT ST_NOME_EMP FROM EMPRESA")),
                  QStringLiteral("Empresa Um Ltda"));

        // the backup restores into a new database with the company in it
        QStringList copias;
        // Backups may be in subfolders of the backup folder, so the search is recursive and takes
        // every .gbk file.
        for (QDirIterator i(pasta, {QStringLiteral("*.gbk")}, QDir::Files, QDirIterator::Subdirectories); i.hasNext();)
            copias << i.next();
        ASSERT_FALSE(copias.isEmpty()) << pasta.toStdString();
        const QString restaurado = QDir(programa.path()).filePath(QStringLiteral("restaurado.GDB"));
        // Progress messages are discarded. Only the existence of the restored file is checked.
        ServicoFirebird(QString(), TUsuario::UsuarioPadrao, TUsuario::SenhaPadrao)
            .restaurar(copias.first(), restaurado, false, [](const QString &) {});
        ASSERT_TRUE(QFile::exists(restaurado));

        // closing: "Sim" to the backup backs up the open company here, as the menu does
        QFile::remove(copias.first());
        // Clearing both values lets the timer handle the backup dialog that the close will open.
        status.clear();
        pasta.clear();
        operador.start(0);
        dialogos.reset();
        // The first Yes answers "FECHAR?", the second answers the backup question, and the exact
        // texts are checked after close.
        dialogos.answer(Dialogs::Yes);
        dialogos.answer(Dialogs::Yes);
        janela.close();
        operador.stop();
        EXPECT_EQ(dialogos.texts(), QStringList({"FECHAR?", "Deseja criar o BACKUP agora?"}));
        EXPECT_EQ(status, QStringLiteral("Backup realizado com sucesso."));
        // The same file name comes back, so the close backs up the same open company as the menu
        // did.
        ASSERT_TRUE(QFile::exists(copias.first())) << copias.first().toStdString();
        const QString fechamento = QDir(programa.path()).filePath(QStringLiteral("fechamento.GDB"));
        ServicoFirebird(QString(), TUsuario::UsuarioPadrao, TUsuario::SenhaPadrao)
            .restaurar(copias.first(), fechamento, false, [](const QString &) {});
        ASSERT_TRUE(QFile::exists(fechamento));
    }
    ConexaoDados::compartilhada().fechar();
    Paths::setProgramDir(QString());
    dialogos.reset();
}
