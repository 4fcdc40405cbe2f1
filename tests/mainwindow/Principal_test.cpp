#include "Principal.h"

#include "Carregando.h"
#include "ConsultaTeste.h"
#include "ConexaoDados.h"
#include "ContaBancoClass.h"
#include "EmpresaClass.h"
#include "IniFile.h"
#include "Login.h"
#include "MenuPrincipal.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "SaidaRegistrada.h"
#include "ScriptedDialogs.h"
#include "SqlTexto.h"
#include "TempDatabase.h"
#include "ThreadsPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <QToolButton>
#include <QHeaderView>
#include <QAbstractItemModel>
#include <QToolBar>
#include "GravarJanela.h"

#include <gtest/gtest.h>

namespace {

TFormLogin *janelaDeLogin()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *login = qobject_cast<TFormLogin *>(w); login && login->isVisible())
            return login;
    return nullptr;
}

// A program folder of its own whose database list points at the database's folder.
class JanelaPrincipal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptedDialogs::current().reset();
        Paths::setProgramDir(programa.path());
    }
    void TearDown() override
    {
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
    }
    // Company 1 with its account 1 (bank 001) and customer 1, "Ana".
    static void empresaContaECliente(TempDatabase &db)
    {
        db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, FL_DESATIVAR_EMP) "
                               "VALUES (1, 'Empresa Um Ltda', 'Um', 0)"));
        db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_CONTA_CB, ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, "
                               "ST_CONTA_CB) VALUES (1, 1, '001', '0123-4', '12345-6')"));
        db.exec(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (1, 'Ana')"));
    }
    void apontarPara(const QString &pastaBancos)
    {
        IniFile(programa.filePath(QStringLiteral("Zelvarino.ini")))
            .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), pastaBancos);
    }
    // Logs in through the login window, choosing the entries in turn.
    bool entrar(TFormPrincipal &janela, QStringList escolhas)
    {
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            if (TFormLogin *login = janelaDeLogin()) {
                if (escolhas.isEmpty()) {
                    login->BTCancelar->click();
                    return;
                }
                login->ComboBox1->setCurrentIndex(login->ComboBox1->findText(escolhas.takeFirst()));
                login->BTEntrar->click();
            }
        });
        relogio.start(20);
        janela.FormActivate();
        return bancoConectadoAgora();
    }
    static bool bancoConectadoAgora() { return usuarioGlobal && usuarioGlobal->conectado(); }

    QTemporaryDir programa;
    SaidaRegistrada saida;
};

} // namespace

TEST_F(JanelaPrincipal, CreationBuildsTheSessionAndCleansUp)
{
    QByteArray buscas;
    for (int i = 1; i <= 15; ++i)
        buscas += QByteArray::number(i) + "\r\n";
    QFile f(programa.filePath(QStringLiteral("busca.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(buscas);
    f.close();
    QFile velho(programa.filePath(QStringLiteral("velho.xml")));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);
    velho.close();
    QFile novo(programa.filePath(QStringLiteral("novo.xml")));
    ASSERT_TRUE(novo.open(QIODevice::WriteOnly));
    novo.close();

    {
        TFormPrincipal janela;
        EXPECT_EQ(FormPrincipal, &janela);
        ASSERT_NE(globalInfo, nullptr);
        EXPECT_EQ(globalInfo->usuario(), usuarioGlobal);
        EXPECT_EQ(globalInfo->empresa(), empresaGlobal);
        EXPECT_NE(contaBancoGlobal, nullptr);
        EXPECT_NE(dadosGlobal, nullptr);
        EXPECT_EQ(empresaGlobal->conexao(), usuarioGlobal->conexao());
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("ReDararorara Lite - "));
        EXPECT_FALSE(janela.ToolBar1->isEnabled());
        EXPECT_EQ(janela.EdVencimento->text(), QDate::currentDate().toString(QStringLiteral("MM/yyyy")));
        EXPECT_EQ(janela.cobrancas.limiteCobrancas, 100);
        EXPECT_EQ(janela.listaBuscas.size(), 10);
        EXPECT_EQ(janela.listaBuscas.first(), QStringLiteral("6"));
        EXPECT_TRUE(QFileInfo(programa.filePath(QStringLiteral("TEMP"))).isDir());
        EXPECT_FALSE(QFileInfo::exists(programa.filePath(QStringLiteral("velho.xml"))));
        EXPECT_TRUE(QFileInfo::exists(programa.filePath(QStringLiteral("novo.xml"))));
        EXPECT_EQ(janela.PageControl1->count(), 2);
        EXPECT_NE(janela.AreaCobrancas, nullptr);
        // no training document beside the program: no blank "Treinamento" tab
        EXPECT_FALSE(janela.PageControl1->isTabVisible(1));
    }
    EXPECT_EQ(FormPrincipal, nullptr);
    EXPECT_EQ(globalInfo, nullptr);
    EXPECT_EQ(usuarioGlobal, nullptr);
    EXPECT_EQ(empresaGlobal, nullptr);
}

TEST_F(JanelaPrincipal, TrainingTabShowsTheDocumentBesideTheProgram)
{
    QFile documento(programa.filePath(QStringLiteral("treinamento-redararorara.htm")));
    ASSERT_TRUE(documento.open(QIODevice::WriteOnly));
    documento.write("<html><body><h1>Treinamento</h1><p>Como emitir uma cobran&ccedil;a.</p></body></html>");
    documento.close();
    TFormPrincipal janela;
    ASSERT_EQ(janela.PageControl1->tabText(1), QStringLiteral("Treinamento"));
    EXPECT_TRUE(janela.PageControl1->isTabVisible(1));
    janela.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(janela.WebBrowser1->toPlainText().contains(QStringLiteral("Como emitir uma cobrança.")));
    if (const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS"); !pasta.isEmpty())
        janela.grab().save(pasta + QStringLiteral("/principal-treinamento.png"));
}

TEST_F(JanelaPrincipal, MenusHoldTheirCaptionsShortcutsAndTests)
{
    TFormPrincipal janela;
    const struct { const char *acao; const char *caminho; const char *atalho; bool visivel; } itens[] = {
        {"Logout1Click", "Arquivo>Fazer logout", "", true},
        {"FazerBackup1Click", "Arquivo>Fazer backup", "", true},
        {"Sair1Click", "Arquivo>Sair", "Ctrl+Q", true},
        {"Assistente1Click", "Cadastro>Assistente de cadastro", "", false},
        {"ProdutoseServicos1Click", "Cadastro>Produtos e Serviços", "Ctrl+S", true},
        {"Nova1Click", "Cobranças>Nova cobrança", "Ctrl+N", true},
        {"Encontrarboleto1Click", "Cobranças>Buscar cobrança pelo código", "F3", true},
        {"Imprimirmarcados1Click", "Cobranças>Imprimir cobranças marcadas", "Ctrl+P", true},
        {"Oque1Click", "On-line>Boleto loja virtual>O que é", "", true},
        {"Sincronizacao1Click", "On-line>Sincronização de boletos", "Ctrl+B", true},
        {"FilaEmails1Click", "On-line>Fila de envio de e-mails", "Ctrl+F", true},
        {"LivroOcorrencias1Click", "Ferramentas>Livro de ocorrências", "Ctrl+O", true},
        {"RelatoriosXML1Click", "Relatórios>Relatórios XML", "Ctrl+R", true},
        {"PrestacaoContasBoleto1Click", "Relatórios>Seleção de Relatórios>Prestação de Contas no Boleto", "", true},
        {"Modelos1Click", "Relatórios>Modelos ", "Ctrl+M", true},
        {"CaminhoDB1Click", "Ajuda>Auxiliares>Caminho do DB", "", true},
    };
    for (const auto &i : itens) {
        QAction *item = janela.acao(QLatin1String(i.acao));
        ASSERT_NE(item, nullptr) << i.acao;
        QStringList caminho{item->text()};
        for (QObject *pai = item->parent(); auto *menu = qobject_cast<QMenu *>(pai); pai = pai->parent())
            caminho.prepend(menu->title());
        EXPECT_EQ(caminho.join(QLatin1Char('>')), QString::fromUtf8(i.caminho)) << i.acao;
        EXPECT_EQ(item->shortcut(), QKeySequence(QLatin1String(i.atalho))) << i.acao;
        EXPECT_EQ(item->isVisible(), i.visivel) << i.acao;
    }
    // the "Cobranças" menu as the clerk opens it
    if (auto *cobrancas = qobject_cast<QMenu *>(janela.acao(QStringLiteral("Encontrarboleto1Click"))->parent());
        cobrancas && !pastaDasJanelas().isEmpty()) {
        cobrancas->popup(QPoint());
        gravarJanela(*cobrancas, QStringLiteral("menu-cobrancas"));
        cobrancas->hide();
    }
    QStringList topo;
    for (QAction *a : janela.menuBar()->actions())
        topo << a->text();
    EXPECT_EQ(topo, MenuPrincipal::menusPrincipais());
    QStringList botoes;
    for (QAction *a : janela.ToolBar1->actions())
        if (a->isVisible())
            botoes << a->text();
    EXPECT_EQ(botoes, QStringList({"Atualizar", "Config.", "Arq. retorno", "Segunda via", "Imprimir", "Clientes",
                                   "Caixa", "Inad.", "Suporte", "Apres."}));

    // Without a session no right is held: each entry answers as its test says.
    const struct { const char *acao; const char *texto; Dialogs::Icon icone; } respostas[] = {
        {"FazerBackup1Click", "Acesso negado.", Dialogs::Icon::Information},
        {"Configuracoes1Click", "Acesso negado.", Dialogs::Icon::Information},
        {"Marcadores1Click", "Acesso não permitido.", Dialogs::Icon::Information},
        {"ProdutoseServicos1Click", "Acesso não permitido.", Dialogs::Icon::Information},
        {"TiposdeOcorrencia1Click", "Acesso não permitido.", Dialogs::Icon::Warning},
        {"ImportarCobrancas1Click", "Acesso não permitido.", Dialogs::Icon::Information},
        {"Alterarproxnmerodeboleto1Click", "Acesso não permitido.", Dialogs::Icon::Information},
        {"Contabancria1Click", "Acesso não permitido.", Dialogs::Icon::Information},
        // without a company: never "Acesso negado." for what needs one
        {"ArqRetornoClick", "Cadastre uma empresa antes.", Dialogs::Icon::Information},
        // the permission test grants every number
        {"LivroOcorrencias1Click", "Cadastre uma empresa antes.", Dialogs::Icon::Information},
        {"RelatoriosXML1Click", "Cadastre uma empresa antes.", Dialogs::Icon::Information},
        {"Imposto1Click", "Cadastre uma empresa antes.", Dialogs::Icon::Information},
        {"Privacidade1Click", "Esta função ainda não está disponível.", Dialogs::Icon::Information},
        {"AbrirMes1Click", "Cadastre uma empresa antes.", Dialogs::Icon::Information},
        {"FecharMes1Click", "Cadastre uma empresa antes.", Dialogs::Icon::Information},
    };
    for (const auto &r : respostas) {
        ScriptedDialogs::current().reset();
        janela.acao(QLatin1String(r.acao))->trigger();
        ASSERT_EQ(ScriptedDialogs::current().asked().size(), 1) << r.acao;
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QString::fromUtf8(r.texto)) << r.acao;
        EXPECT_EQ(ScriptedDialogs::current().asked().first().icon, r.icone) << r.acao;
    }
    // a wrong answer to the support prompt leaves the tool unopened
    for (const char *ferramenta : {"TestenivelClick", "ReprocessarSkm1Click", "Migrarcamposadicionais1Click"}) {
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().answer(QStringLiteral("x"));
        janela.acao(QLatin1String(ferramenta))->trigger();
        ASSERT_EQ(ScriptedDialogs::current().asked().size(), 1) << ferramenta;
        EXPECT_EQ(ScriptedDialogs::current().asked().first().caption, QStringLiteral("Senha")) << ferramenta;
        EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Só o suporte pode fazer isto. Digite a senha"))
            << ferramenta;
    }
    // "Empresa" with only the last entry registers the first company, through the
    // program's register (not plugged in here)
    ScriptedDialogs::current().reset();
    int novas = 0;
    TFormPrincipal::registrarJanela(QStringLiteral("NovaEmpresa"), [&novas](TFormPrincipal &) { return ++novas; });
    janela.acao(QStringLiteral("Empresa1Click"))->trigger();
    TFormPrincipal::registrarJanela(QStringLiteral("NovaEmpresa"), nullptr);
    EXPECT_EQ(novas, 1);
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(JanelaPrincipal, WindowsOfOtherModulesPlugIntoTheirEntries)
{
    TFormPrincipal janela;
    int aberturas = 0;
    TFormPrincipal::registrarJanela(QStringLiteral("Privacidade1Click"), [&](TFormPrincipal &dono) {
        EXPECT_EQ(&dono, &janela);
        ++aberturas;
        return 1;
    });
    janela.acao(QStringLiteral("Privacidade1Click"))->trigger();
    TFormPrincipal::registrarJanela(QStringLiteral("Privacidade1Click"), nullptr);
    EXPECT_EQ(aberturas, 1);
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

TEST_F(JanelaPrincipal, LoginLoopCompanySelectionRenamesTheDatabaseAndClosing)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                           "FL_DESATIVAR_EMP) VALUES (1, 'Empresa Um Ltda', 'Um', '12.345.678/0001-90', 0)"));
    db.exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ST_NOME_CONF, ST_VALOR_CONF, ID_EMPRESA_EMP) "
                           "VALUES ('fecharmes.anterior.a', '31/01/2024', 1)"));
    ConexaoDados::compartilhada().fechar();
    const QDir pasta(db.dir());
    // an older file of the target name, and a file that is no database
    {
        QFile antigo(pasta.filePath(QStringLiteral("12345678000190.GDB")));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
        QFile ruim(pasta.filePath(QStringLiteral("RUIM.GDB")));
        ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
        ruim.write("x");
    }
    apontarPara(db.dir());

    TFormPrincipal janela;
    // the first choice fails: its error is shown and the login comes back
    ASSERT_TRUE(entrar(janela, {QStringLiteral("RUIM.GDB"), QStringLiteral("TESTE.GDB")}));
    ASSERT_FALSE(ScriptedDialogs::current().asked().isEmpty());
    EXPECT_EQ(ScriptedDialogs::current().asked().first().icon, Dialogs::Icon::Error);

    EXPECT_EQ(janela.CbEmpresas->count(), 2);
    EXPECT_EQ(janela.CbEmpresas->itemText(1), QStringLiteral("Adicionar nova empresa..."));
    EXPECT_EQ(janela.CbEmpresas->currentIndex(), 0);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("ReDararorara Lite - Empresa Um Ltda"));
    EXPECT_EQ(janela.PainelStatus[1]->text(), QStringLiteral("Fechamento: 31/01/2024"));
    EXPECT_TRUE(janela.ToolBar1->isEnabled());
    EXPECT_TRUE(janela.Timer3->isActive());
    // the open file took the CNPJ's name; the older one went to DB_TEMP
    EXPECT_TRUE(usuarioGlobal->conectado());
    EXPECT_EQ(usuarioGlobal->arquivoBanco(), QStringLiteral("12345678000190.GDB"));
    EXPECT_EQ(QFileInfo(ConexaoDados::compartilhada().banco()).fileName(), QStringLiteral("12345678000190.GDB"));
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("TESTE.GDB"))));
    QFile guardado(programa.filePath(QStringLiteral("DB_TEMP/12345678000190.GDB")));
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    EXPECT_EQ(guardado.readAll(), QByteArray("antigo"));
    EXPECT_EQ(IniFile(programa.filePath(QStringLiteral("DB/DBFiles.ini")))
                  .readString(QStringLiteral("12345678000190.GDB"), QStringLiteral("name")),
              QStringLiteral("Um"));
    EXPECT_EQ(empresaGlobal->chavesSeguranca.value(0).size(), 10);

    // threads: started once, a second tick makes no others, stopped at closing
    janela.Timer3Timer();
    TThrCores *cores = janela.thrCores();
    TThrMunicipios *municipios = janela.thrMunicipios();
    ASSERT_NE(cores, nullptr);
    ASSERT_NE(municipios, nullptr);
    janela.Timer3Timer();
    EXPECT_EQ(janela.thrCores(), cores);
    EXPECT_EQ(janela.thrMunicipios(), municipios);
    EXPECT_EQ(janela.passoCores(), 2);
    EXPECT_EQ(janela.corEmpresas(), CoresEmpresa::Repouso);

    // "FECHAR?" answered No keeps everything as it was
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::No);
    EXPECT_FALSE(janela.FormClose());
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("FECHAR?"));
    EXPECT_EQ(ScriptedDialogs::current().asked().first().caption, QStringLiteral("Encerrando..."));
    EXPECT_FALSE(QFileInfo::exists(programa.filePath(QStringLiteral("busca.txt"))));
    EXPECT_TRUE(cores->isRunning());
    EXPECT_EQ(saida.pedidos, 0);

    // Yes: no backup now, the searches saved, the threads ended, the program asked to end
    janela.listaBuscas = QStringList{QStringLiteral("ana")};
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    ScriptedDialogs::current().answer(Dialogs::No);
    EXPECT_TRUE(janela.FormClose());
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList({"FECHAR?", "Deseja criar o BACKUP agora?"}));
    EXPECT_TRUE(QFileInfo::exists(programa.filePath(QStringLiteral("busca.txt"))));
    EXPECT_TRUE(cores->isFinished());
    EXPECT_TRUE(municipios->isFinished());
    // the municipality table beside the program, in the program's code page
    QFile tabela(programa.filePath(QStringLiteral("Municipios.txt")));
    ASSERT_TRUE(tabela.open(QIODevice::ReadOnly));
    const QByteArray bytes = tabela.readAll();
    EXPECT_TRUE(bytes.contains("\r\n3550308|S\xC3O PAULO||\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n5300108|BRAS\xCDLIA||\r\n"));
    EXPECT_FALSE(bytes.contains("\xC3\x83"));
    EXPECT_EQ(saida.pedidos, 1);
    ConexaoDados::compartilhada().fechar();
}

TEST_F(JanelaPrincipal, DatabaseWithoutCompanyOffersOnlyTheNewEntry)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    ConexaoDados::compartilhada().fechar();
    apontarPara(db.dir());

    TFormPrincipal janela;
    ASSERT_TRUE(entrar(janela, {QStringLiteral("TESTE.GDB")}));
    // no CNPJ: the first-run wizard is asked for
    EXPECT_TRUE(ScriptedDialogs::current().texts().contains(MenuPrincipal::Indisponivel));
    EXPECT_EQ(janela.CbEmpresas->count(), 1);
    EXPECT_EQ(janela.CbEmpresas->currentIndex(), -1);
    EXPECT_EQ(usuarioGlobal->arquivoBanco(), QStringLiteral("TESTE.GDB"));

    ScriptedDialogs::current().reset();
    janela.acao(QStringLiteral("Contabancria1Click"))->trigger();
    EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList({"Cadastre uma empresa antes."}));

    // the selector blinks while there is no company
    EXPECT_EQ(janela.passoCores(), 1);
    EXPECT_EQ(janela.corEmpresas(), CoresEmpresa::Sinal);
    janela.passoCores();
    EXPECT_EQ(janela.corEmpresas(), CoresEmpresa::Repouso);

    // logging out and in again keeps the session object and its threads
    janela.Timer3Timer();
    TThrCores *cores = janela.thrCores();
    TGlobalInfo *sessao = globalInfo;
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (TFormLogin *login = janelaDeLogin())
            login->BTEntrar->click();
    });
    relogio.start(20);
    janela.acao(QStringLiteral("Logout1Click"))->trigger();
    relogio.stop();
    EXPECT_EQ(ScriptedDialogs::current().asked().first().text, QStringLiteral("Deseja mesmo fazer logout do sistema?"));
    EXPECT_TRUE(usuarioGlobal->conectado());
    EXPECT_EQ(globalInfo, sessao);
    EXPECT_EQ(globalInfo->usuario(), usuarioGlobal);
    EXPECT_EQ(janela.thrCores(), cores);
    janela.encerrarThreads();
    EXPECT_TRUE(cores->isFinished());
    ConexaoDados::compartilhada().fechar();
}

// Logging out into a database without a company leaves nothing of the old list:
// no row, mark or selection, and no entry reaches the new database with old ids.
TEST_F(JanelaPrincipal, LogoutIntoAnotherDatabaseEmptiesTheChargesList)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    // both databases hold a cancelled charge 1 and an open charge 2
    const QString vencimento = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).toString(Qt::ISODate);
    db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_CONTA_CB, ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, "
                           "ST_CONTA_CB) VALUES (1, 1, '001', '0123-4', '12345-6')"));
    db.exec(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (1, 'Ana')"));
    for (int status : {2, 0})
        db.exec(QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, FL_STATUS_RECB, "
                               "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB) VALUES (1, 1, 1, %1, '%2', 10, 10)")
                    .arg(status)
                    .arg(vencimento));
    ConexaoDados::compartilhada().fechar();
    const QDir pasta(db.dir());
    ASSERT_TRUE(QFile::copy(db.path(), pasta.filePath(QStringLiteral("VAZIO.GDB"))));
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(db.path()));
    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                           "FL_DESATIVAR_EMP) VALUES (1, 'Empresa Um Ltda', 'Um', '12.345.678/0001-90', 0)"));
    ConexaoDados::compartilhada().fechar();
    apontarPara(db.dir());

    TFormPrincipal janela;
    ASSERT_TRUE(entrar(janela, {QStringLiteral("TESTE.GDB")}));
    janela.CbFiltro->setCurrentIndex(0);
    janela.BTRecarregarClick();
    ASSERT_EQ(janela.dadosCobrancas().size(), 2);
    janela.marcarTodas(true);
    janela.ListViewBoletos->setCurrentIndex(janela.ListViewBoletos->model()->index(0, 0));
    ASSERT_EQ(janela.contarCobrancasMarcadas(), 2);

    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (TFormLogin *login = janelaDeLogin()) {
            login->ComboBox1->setCurrentIndex(login->ComboBox1->findText(QStringLiteral("VAZIO.GDB")));
            login->BTEntrar->click();
        }
    });
    relogio.start(20);
    janela.acao(QStringLiteral("Logout1Click"))->trigger();
    relogio.stop();
    ASSERT_TRUE(usuarioGlobal->conectado());
    ASSERT_EQ(usuarioGlobal->arquivoBanco(), QStringLiteral("VAZIO.GDB"));
    EXPECT_EQ(janela.CbEmpresas->count(), 1);

    EXPECT_TRUE(janela.dadosCobrancas().isEmpty());
    EXPECT_EQ(janela.ListViewBoletos->model()->rowCount(), 0);
    EXPECT_FALSE(janela.ListViewBoletos->currentIndex().isValid());
    EXPECT_FALSE(janela.ListViewBoletos->selectionModel()->hasSelection());
    EXPECT_EQ(janela.contarCobrancasMarcadas(), 0);
    EXPECT_EQ(janela.PainelStatus[0]->text(), QString());

    // the entries without a company check find nothing to act on
    for (const char *acao : {"Desfazercancelamento1Click", "Alterardatadevencimentodascobranas1Click"}) {
        ScriptedDialogs::current().reset();
        janela.acao(QLatin1String(acao))->trigger();
        EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList{"Nenhuma cobrança marcada."}) << acao;
    }
    // and a reload still lists nothing of either database
    janela.BTRecarregarClick();
    EXPECT_TRUE(janela.dadosCobrancas().isEmpty());
    TcustomDados dados;
    dados.OpenSql(QStringLiteral("SELECT LIST(FL_STATUS_RECB || ':' || DT_VENCIMENTO_RECB, ' ') AS L FROM RECEBIMENTO"));
    EXPECT_EQ(dados.AsString(QStringLiteral("L")), QStringLiteral("2:%1 0:%1").arg(vencimento));
    dados.CloseQuery();
    janela.encerrarThreads();
    ConexaoDados::compartilhada().fechar();
}

TEST_F(JanelaPrincipal, CancellingTheLoginClosesTheWindowWithoutQuestions)
{
    apontarPara(programa.path());
    TFormPrincipal janela;
    janela.show();
    EXPECT_FALSE(entrar(janela, {}));
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(saida.pedidos, 1);
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

// "Corrigir bug Ocorrências": under the loading window every occurrence gets a new
// key with its texts and tags; a row that fails is named in an error box and kept.
TEST_F(JanelaPrincipal, OccurrenceRepairRewritesUnderTheLoadingWindowAndReportsTheOutcome)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    db.exec(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (1, 'Ana')"));
    for (const char *titulo : {"Ligação d'Ana", "Promessa"})
        db.exec(QStringLiteral("INSERT INTO OCORRENCIAS (ID_CLIENTE_SAC, ST_USUARIO_USR, DT_OCORRENCIA_OCO, "
                               "ID_TIPO_OCORRENCIA_TOCO, ST_TITULO_UOC, TX_TEXTO_UOC, FL_INATIVO_OCO) VALUES "
                               "(1, 'TESTE', '2024-03-14', 1, %1, 'Texto de ' || %1, 0)")
                    .arg(SqlTexto::literal(QString::fromUtf8(titulo))));
    db.exec(QStringLiteral("INSERT INTO TAGS (ID_TAG_TAG, ST_NOME_TAG) VALUES (7, 'Promessa')"));
    db.exec(QStringLiteral("INSERT INTO TAG_OCORRENCIAS (ID_TAG_TAG, ID_OCORRENCIA_OCO) "
                           "SELECT 7, ID_OCORRENCIA_OCO FROM OCORRENCIAS"));
    const auto ocorrencias = [] {
        return ConsultaTeste::coluna(QStringLiteral(
            "SELECT O.ID_OCORRENCIA_OCO || ':' || O.ST_TITULO_UOC || ':' || O.TX_TEXTO_UOC || ':' || "
            "COALESCE(T.ID_TAG_TAG, 'sem marcador') FROM OCORRENCIAS O "
            "LEFT JOIN TAG_OCORRENCIAS T ON (T.ID_OCORRENCIA_OCO = O.ID_OCORRENCIA_OCO) ORDER BY O.ST_TITULO_UOC"));
    };
    EXPECT_EQ(ocorrencias(), (QStringList{QStringLiteral("1:Ligação d'Ana:Texto de Ligação d'Ana:7"),
                                          QStringLiteral("2:Promessa:Texto de Promessa:7")}));

    TFormPrincipal janela;
    janela.show();
    QString texto;
    bool habilitada = true;
    QTimer::singleShot(0, [&] {
        if (TFormCarregando::FormCarregando && TFormCarregando::FormCarregando->isVisible())
            texto = TFormCarregando::FormCarregando->Label2->text();
        habilitada = janela.isEnabled();
    });
    janela.acao(QStringLiteral("CorrigirDBOcorrencia1Click"))->trigger();
    EXPECT_EQ(texto, QStringLiteral("Corrigindo BD Ocorrencia"));
    EXPECT_FALSE(habilitada);
    EXPECT_TRUE(janela.isEnabled());
    EXPECT_TRUE(TFormCarregando::FormCarregando.isNull());
    ASSERT_EQ(ScriptedDialogs::current().asked().size(), 1);
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Correção Concluida com sucesso."));
    EXPECT_EQ(ScriptedDialogs::current().asked().first().icon, Dialogs::Icon::Information);
    EXPECT_EQ(ocorrencias(), (QStringList{QStringLiteral("3:Ligação d'Ana:Texto de Ligação d'Ana:7"),
                                          QStringLiteral("4:Promessa:Texto de Promessa:7")}));

    // a row the database refuses to rewrite is named, and it stays whole
    db.exec(QStringLiteral("CREATE EXCEPTION E_TRAVADA 'Ocorrência travada'"));
    db.exec(QStringLiteral("CREATE TRIGGER OCORRENCIAS_TRAVA FOR OCORRENCIAS ACTIVE BEFORE DELETE POSITION 0 AS "
                           "BEGIN EXCEPTION E_TRAVADA; END"));
    ScriptedDialogs::current().reset();
    janela.acao(QStringLiteral("CorrigirDBOcorrencia1Click"))->trigger();
    EXPECT_TRUE(janela.isEnabled());
    EXPECT_TRUE(TFormCarregando::FormCarregando.isNull());
    ASSERT_EQ(ScriptedDialogs::current().asked().size(), 1);
    EXPECT_TRUE(ScriptedDialogs::current().lastText().startsWith(QStringLiteral("Erro ao corrigir a ocorrência 3: ")))
        << ScriptedDialogs::current().lastText().toStdString();
    EXPECT_TRUE(ScriptedDialogs::current().lastText().contains(QStringLiteral("Ocorrência travada")));
    EXPECT_EQ(ScriptedDialogs::current().asked().first().icon, Dialogs::Icon::Error);
    EXPECT_EQ(ocorrencias(), (QStringList{QStringLiteral("3:Ligação d'Ana:Texto de Ligação d'Ana:7"),
                                          QStringLiteral("4:Promessa:Texto de Promessa:7")}));
}

TEST_F(JanelaPrincipal, ChargesListReloadsWhenTheWindowsThatSettleOrCreateChargesClose)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    empresaContaECliente(db);
    const QString novaCobranca =
        QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, FL_STATUS_RECB, "
                       "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB) VALUES (1, 1, 1, 0, '%1', 10, 10)")
            .arg(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).toString(Qt::ISODate));
    db.exec(novaCobranca);
    ConexaoDados::compartilhada().fechar();
    apontarPara(db.dir());

    TFormPrincipal janela;
    ASSERT_TRUE(entrar(janela, {QStringLiteral("TESTE.GDB")}));
    const auto linhas = [&] { return janela.ListViewBoletos->model()->rowCount(); };
    ASSERT_EQ(linhas(), 1);
    // return file, agreements, defaulters, the month's recurring charges: each window
    // here creates a charge, which the list shows as soon as the window closes
    int esperadas = 1;
    for (const char *acao : {"ArqRetornoClick", "Acordos1Click", "InadimplenciaClick", "Mensalidades1Click"}) {
        SCOPED_TRACE(acao);
        const QString nome = QString::fromLatin1(acao);
        bool aberta = false;
        TFormPrincipal::registrarJanela(nome, [&](TFormPrincipal &) {
            aberta = true;
            db.exec(novaCobranca);
            return 1;
        });
        janela.executar(nome);
        TFormPrincipal::registrarJanela(nome, nullptr);
        EXPECT_TRUE(aberta) << ScriptedDialogs::current().lastText().toStdString();
        EXPECT_EQ(linhas(), ++esperadas);
    }
}

// The clerk makes another company current by logging into its database, and the
// company register saved makes its company current again: either way the list is
// loaded anew from its first page, with what changed since and under that company;
// the company entered by the login lists its charges of every type.
TEST_F(JanelaPrincipal, AnotherCompanyMadeCurrentReloadsTheChargesListFromItsFirstPage)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_CONTA_CB, ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, "
                           "ST_CONTA_CB) VALUES (1, 1, '001', '0123-4', '12345-6')"));
    db.exec(QStringLiteral("INSERT INTO SACADO (ID_SACADO_SAC, ST_NOME_SAC) VALUES (1, 'Ana')"));
    const QString novaCobranca =
        QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, FL_STATUS_RECB, "
                       "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB) VALUES (1, 1, 1, 0, '%1', 10, 10)")
            .arg(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).toString(Qt::ISODate));
    ConexaoDados::compartilhada().fechar();
    const QDir pasta(db.dir());
    const QString dois = pasta.filePath(QStringLiteral("DOIS.GDB"));
    ASSERT_TRUE(QFile::copy(db.path(), dois));
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(db.path()));
    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, FL_DESATIVAR_EMP) "
                           "VALUES (1, 'Empresa Um Ltda', 'Um', 0)"));
    db.exec(novaCobranca);
    ConexaoDados::compartilhada().fechar();
    ASSERT_TRUE(ConexaoDados::compartilhada().abrir(dois));
    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, FL_DESATIVAR_EMP) "
                           "VALUES (1, 'Empresa Dois Ltda', 'Dois', 0)"));
    db.exec(novaCobranca);
    db.exec(novaCobranca);
    ConexaoDados::compartilhada().fechar();
    apontarPara(db.dir());

    TFormPrincipal janela;
    ASSERT_TRUE(entrar(janela, {QStringLiteral("TESTE.GDB")}));
    const auto cedentes = [&] {
        QStringList r;
        for (const _TDado &d : janela.dadosCobrancas())
            r << QString::number(d.idRecebimento) + QLatin1Char(':') + d.cedenteNome;
        return r;
    };
    ASSERT_EQ(janela.CbEmpresas->count(), 2);
    EXPECT_EQ(janela.CbEmpresas->currentText(), QStringLiteral("Um"));
    EXPECT_EQ(janela.cbOnline->currentText(), QStringLiteral("Todos os tipos"));
    EXPECT_EQ(cedentes(), QStringList{QStringLiteral("1:Empresa Um Ltda")});

    // The register saved with a new name, a charge added meanwhile, the second
    // page asked for.
    db.exec(novaCobranca);
    janela.cobrancas.indiceCobrancas = 1;
    ScriptedDialogs::current().reset();
    int cadastros = 0;
    TFormPrincipal::registrarJanela(QStringLiteral("Empresa1Click"), [&](TFormPrincipal &) {
        ++cadastros;
        db.exec(QStringLiteral("UPDATE EMPRESA SET ST_NOME_EMP = 'Empresa Um e Filhos Ltda' WHERE ID_EMPRESA_EMP = 1"));
        return 1;
    });
    janela.acao(QStringLiteral("Empresa1Click"))->trigger();
    TFormPrincipal::registrarJanela(QStringLiteral("Empresa1Click"), nullptr);
    EXPECT_EQ(cadastros, 1);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("ReDararorara Lite - Empresa Um e Filhos Ltda"));
    EXPECT_EQ(janela.cobrancas.indiceCobrancas, 0);
    EXPECT_EQ(cedentes(), (QStringList{QStringLiteral("1:Empresa Um e Filhos Ltda"),
                                       QStringLiteral("2:Empresa Um e Filhos Ltda")}));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty()) << ScriptedDialogs::current().lastText().toStdString();

    // Logging out into the other company's database, the second page asked for and
    // the list filtered to the virtual shop's charges, of which there are none.
    janela.cbOnline->setCurrentIndex(janela.cbOnline->findText(QStringLiteral("Loja Virtual")));
    emit janela.cbOnline->activated(janela.cbOnline->currentIndex());
    ASSERT_TRUE(cedentes().isEmpty());
    janela.cobrancas.indiceCobrancas = 1;
    ScriptedDialogs::current().reset();
    ScriptedDialogs::current().answer(Dialogs::Yes);
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (TFormLogin *login = janelaDeLogin()) {
            login->ComboBox1->setCurrentIndex(login->ComboBox1->findText(QStringLiteral("DOIS.GDB")));
            login->BTEntrar->click();
        }
    });
    relogio.start(20);
    janela.acao(QStringLiteral("Logout1Click"))->trigger();
    relogio.stop();
    ASSERT_TRUE(usuarioGlobal->conectado());
    ASSERT_EQ(usuarioGlobal->arquivoBanco(), QStringLiteral("DOIS.GDB"));
    EXPECT_EQ(ScriptedDialogs::current().asked().first().text, QStringLiteral("Deseja mesmo fazer logout do sistema?"));
    EXPECT_EQ(janela.CbEmpresas->currentText(), QStringLiteral("Dois"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("ReDararorara Lite - Empresa Dois Ltda"));
    EXPECT_EQ(janela.cobrancas.indiceCobrancas, 0);
    EXPECT_EQ(janela.cbOnline->currentText(), QStringLiteral("Todos os tipos"));
    EXPECT_EQ(cedentes(), (QStringList{QStringLiteral("1:Empresa Dois Ltda"), QStringLiteral("2:Empresa Dois Ltda")}));
    EXPECT_EQ(janela.ListViewBoletos->model()->rowCount(), 2);
    janela.resize(1100, 600);
    gravarJanela(janela, QStringLiteral("principal-outra-empresa"));
    EXPECT_TRUE(janela.ToolBar1->isEnabled());
    janela.encerrarThreads();
    ConexaoDados::compartilhada().fechar();
}

TEST_F(JanelaPrincipal, ChargesListLoadsPagesMonthsAndSorts)
{
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    empresaContaECliente(db);
    const QDate mes(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    for (const QDate &venc : {mes, mes.addDays(1), mes.addDays(2), mes.addMonths(1)})
        db.exec(QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, FL_STATUS_RECB, "
                               "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB) VALUES (1, 1, 1, 0, '%1', 10, 10)")
                    .arg(venc.toString(Qt::ISODate)));
    ConexaoDados::compartilhada().fechar();
    apontarPara(db.dir());

    TFormPrincipal janela;
    ASSERT_TRUE(entrar(janela, {QStringLiteral("TESTE.GDB")}));
    const auto linhas = [&] { return janela.ListViewBoletos->model()->rowCount(); };
    const auto codigos = [&] {
        QStringList r;
        for (const _TDado &d : janela.dadosCobrancas())
            r << QString::number(d.idRecebimento);
        return r.join(QLatin1Char(','));
    };
    EXPECT_EQ(linhas(), 3);
    EXPECT_EQ(codigos(), QStringLiteral("1,2,3"));
    EXPECT_EQ(janela.PainelStatus[0]->text(),
              QStringLiteral("Listando um total de 3 cobrança(s), de 1 até 3, no valor total de R$30,00"));
    EXPECT_TRUE(janela.ListViewBoletos->isEnabled());

    janela.EdFiltro->setText(QStringLiteral("2"));
    emit janela.EdFiltro->returnPressed();
    EXPECT_EQ(codigos(), QStringLiteral("1,2"));
    janela.SpeedButton2->click();
    EXPECT_EQ(codigos(), QStringLiteral("3"));
    EXPECT_EQ(janela.PainelStatus[0]->text(),
              QStringLiteral("Listando um total de 1 cobrança(s), de 3 até 3, no valor total de R$10,00"));
    janela.SpeedButton1->click();
    janela.SpeedButton1->click();
    EXPECT_EQ(janela.cobrancas.indiceCobrancas, 0);

    janela.BTSelData->click();
    EXPECT_EQ(janela.EdVencimento->text(), mes.addMonths(1).toString(QStringLiteral("MM/yyyy")));
    EXPECT_EQ(codigos(), QStringLiteral("4"));
    janela.BTSelData->click();
    EXPECT_EQ(linhas(), 0);
    EXPECT_FALSE(janela.pnNotificar->isHidden());
    janela.BTNaoPesquisarData->click();
    EXPECT_EQ(codigos(), QStringLiteral("1,2"));
    EXPECT_TRUE(janela.pnNotificar->isHidden());

    // "Cod" is the active column after showing: descending first, then ascending
    emit janela.ListViewBoletos->header()->sectionClicked(ListaCobrancas::ColCod);
    EXPECT_EQ(codigos(), QStringLiteral("4,3"));
    emit janela.ListViewBoletos->header()->sectionClicked(ListaCobrancas::ColCod);
    EXPECT_EQ(codigos(), QStringLiteral("1,2"));

    // a code found as an online id shows that charge alone, once
    db.exec(QStringLiteral("UPDATE RECEBIMENTO SET ID_ONLINE_RECB=777 WHERE ID_RECEBIMENTO_RECB=4"));
    ScriptedDialogs::current().answer(QStringLiteral("777"));
    QAction *buscar = nullptr;
    for (QMenu *menu : janela.menuBar()->findChildren<QMenu *>())
        if (menu->title() == QStringLiteral("Cobranças"))
            for (QAction *item : menu->actions())
                if (item->text() == QStringLiteral("Buscar cobrança pelo código"))
                    buscar = item;
    ASSERT_NE(buscar, nullptr);
    buscar->trigger();
    EXPECT_EQ(ScriptedDialogs::current().asked().last().caption, QStringLiteral("Localizar cobrança"));
    EXPECT_EQ(codigos(), QStringLiteral("4"));
    janela.BTRecarregarClick();
    EXPECT_EQ(codigos(), QStringLiteral("1,2"));
    EXPECT_TRUE(janela.menuBar()->findChildren<QMenu *>().first()->isEnabled());

    janela.EdFiltro->setText(QStringLiteral("5000"));
    ScriptedDialogs::current().reset();
    emit janela.EdFiltro->returnPressed();
    EXPECT_EQ(janela.EdFiltro->text(), QStringLiteral("1000"));
    ASSERT_FALSE(ScriptedDialogs::current().asked().isEmpty());
    EXPECT_EQ(ScriptedDialogs::current().asked().last().text,
              QStringLiteral("Não é aconselhável que mostre mais de 1.000 cobranças por vez."));
    EXPECT_EQ(linhas(), 4);
}
