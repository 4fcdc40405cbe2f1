// The "On-line" menu of the main window against a stand-in of the online slip
// service: the second-copy upload, privacy on and off, the server date and the web
// synchronisation, on a company database the window logged into.
#include "JanelasDoPrograma.h"

#include "AppExit.h"
#include "Assistente.h"
#include "CadContaBancaria.h"
#include "ConexaoDados.h"
#include "IniFile.h"
#include "Login.h"
#include "Paths.h"
#include "Principal.h"
#include "PrincipalUteis.h"
#include "Privacidade.h"
#include "ReDararoraraApi.h"
#include "ReDararoraraThread.h"
#include "SaidaRegistrada.h"
#include "ScriptedDialogs.h"
#include "ServidorOnline.h"
#include "SincronizacaoOnline.h"
#include "TempDatabase.h"
#include "customDados.h"
#include "KxBDados.h"
#include "support/PrincipalAberto.h"
#include "upload.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

QString valor(const QString &sql)
{
    TcustomDados d;
    d.OpenSql(sql);
    return d.Eof() ? QString() : d.AsStringAt(0);
}

// Pages the program sends to the browser, noted instead of opened.
class PaginasAbertas final : public QObject
{
    Q_OBJECT
public:
    PaginasAbertas()
    {
        for (const char *esquema : {"http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(esquema), this, "abrir");
    }
    ~PaginasAbertas() override
    {
        for (const char *esquema : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(esquema));
    }
    QStringList abertas;

public slots:
    void abrir(const QUrl &url) { abertas << url.toString(); }
};

// Runs acao on the privacy window once it shows.
void naPrivacidade(const std::function<void(TFormPrivacidade &)> &acao)
{
    QTimer::singleShot(0, [acao] {
        if (auto *janela = qobject_cast<TFormPrivacidade *>(QApplication::activeModalWidget()))
            acao(*janela);
        else
            ADD_FAILURE() << "no privacy window";
    });
}

} // namespace

TEST(MenuOnline, TheOnlineActionsReachTheService)
{
    SaidaRegistrada saida;
    ScriptedDialogs::current().reset();
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                           "FL_DESATIVAR_EMP, ST_MD5_EMP, ST_APELIDO_EMP, ST_SENHA_EMP) VALUES (1, 'Empresa Um Ltda', "
                           "'Um', '12.345.678/0001-90', 0, 'EMP-MD5', 'loja', 'segredo')"));
    db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, "
                           "ST_DESCRICAO_CB, DT_SALDOINICIAL_CB, ST_MD5_CB, FL_GERARONLINE_CB, NM_CNAB_CB, "
                           "NM_TIPOPROTESTO_CB, ST_CARTEIRA_CB) VALUES (1, '237', '1234-5', '98765-4', 'Conta web', "
                           "'2024-01-01', 'CB-MD5', 1, 400, 3, '09')"));
    ConexaoDados::compartilhada().fechar();
    QTemporaryDir programa;
    Paths::setProgramDir(programa.path());
    IniFile(programa.filePath(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), db.dir());
    JanelasDoPrograma::registrar();

    ServidorOnline servidor;
    servidor.responder(QStringLiteral("/download.php"), QByteArray("ERRO=0\r\n"));
    servidor.responder(QStringLiteral("/leitura_boletos.php"), QByteArray("ok"));
    servidor.responder(QStringLiteral("/limpar_2via.php"), QByteArray(""));
    servidor.responder(QStringLiteral("/hpserver/data.php"), QByteArray("data=15/03/2024\r\n"));
    servidor.responder(QStringLiteral("/boletoonline/sincro_contab.php"), QByteArray("ok"));
    servidor.responder(QStringLiteral("/boletoonline/sincro_clientesb.php"),
                       QByteArray("\"W1\";\"Ana Web\";\"123.456.789-09\";\r\n"));
    servidor.responder(QStringLiteral("/boletoonline/sincro_boletosd.php"), QByteArray());
    servidor.responder(QStringLiteral("/boletoonline/sincro_visa.php"), QByteArray());
    {
        TFormPrincipal janela;
        QTimer entrada;
        QObject::connect(&entrada, &QTimer::timeout, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *login = qobject_cast<TFormLogin *>(w); login && login->isVisible())
                    login->BTEntrar->click();
        });
        entrada.start(20);
        janela.FormActivate();
        entrada.stop();
        ASSERT_TRUE(usuarioGlobal && usuarioGlobal->conectado());
        Principal::gravarIniGlobal(QStringLiteral("servicoonline"), QStringLiteral("endereco"), true,
                                   servidor.endereco());
        ScriptedDialogs::current().reset();

        // "Sincronização de boletos": the company's data file goes up and is read
        janela.acao(QStringLiteral("Sincronizacao1Click"))->trigger();
        EXPECT_EQ(ScriptedDialogs::current().texts(),
                  QStringList{QStringLiteral("Sincronização concluída com sucesso! 0 boletos disponíveis para 2. via.")});
        ASSERT_EQ(servidor.caminhos(), (QStringList{QStringLiteral("/download.php"), QStringLiteral("/leitura_boletos.php")}));
        EXPECT_EQ(servidor.pedidos().first().campos.value(QStringLiteral("CNPJ")), QStringLiteral("LOJA"));
        EXPECT_EQ(servidor.pedidos().first().campos.value(QStringLiteral("MD5")), QStringLiteral("EMP-MD5"));
        // no open charge: the company line has no row to read its values from
        EXPECT_EQ(ServidorOnline::descompactar(servidor.pedidos().first().arquivo),
                  QByteArray("||||||||||||||||||||-1||-1||||\r\n"));
        EXPECT_TRUE(janela.ToolBar1->isEnabled());
        ScriptedDialogs::current().reset();

        // "Privacidade" on: the service clears the second copies; the upload is then refused
        naPrivacidade([](TFormPrivacidade &p) {
            p.ckDesativar->setChecked(true);
            p.btFechar->click();
        });
        janela.acao(QStringLiteral("Privacidade1Click"))->trigger();
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_PRIVACIDADE_EMP FROM EMPRESA")), QStringLiteral("1"));
        EXPECT_EQ(servidor.caminhos().last(), QStringLiteral("/limpar_2via.php"));
        const qsizetype pedidos = servidor.pedidos().size();
        janela.acao(QStringLiteral("Sincronizacao1Click"))->trigger();
        janela.acao(QStringLiteral("SincronizacaoCompleta1Click"))->trigger();
        janela.acao(QStringLiteral("ComoAcessar2via1Click"))->trigger();
        janela.acao(QStringLiteral("SegundaViaClick"))->trigger();
        PaginasAbertas paginas;
        janela.acao(QStringLiteral("LojaVirtualClick"))->trigger();
        EXPECT_EQ(ScriptedDialogs::current().texts(), QStringList(5, Principal::TextoPrivacidade));
        EXPECT_EQ(servidor.pedidos().size(), pedidos);
        EXPECT_TRUE(paginas.abertas.isEmpty()) << paginas.abertas.join(' ').toStdString();
        ScriptedDialogs::current().reset();

        // and off again: nothing is sent
        naPrivacidade([](TFormPrivacidade &p) {
            EXPECT_TRUE(p.ckDesativar->isChecked());
            p.ckDesativar->setChecked(false);
            p.btFechar->click();
        });
        janela.acao(QStringLiteral("Privacidade1Click"))->trigger();
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_PRIVACIDADE_EMP FROM EMPRESA")), QStringLiteral("0"));
        EXPECT_EQ(servidor.pedidos().size(), pedidos);
        janela.acao(QStringLiteral("SegundaViaClick"))->trigger();
        EXPECT_EQ(ScriptedDialogs::current().lastText(),
                  QStringLiteral("Selecione alguma cobrança. Para selecionar apenas clique sobre a cobrança."));
        ScriptedDialogs::current().reset();

        // the server date through the plug-in API, on the window's session
        TReDararoraraApi api(programa.filePath(QStringLiteral("debug-api.txt")));
        EXPECT_EQ(api.ExecuteAction(QStringLiteral("GetTelmaruneDate"), QString()), QStringLiteral("15/03/2024"));

        // the web synchronisation with the key of the window's first company
        const SincronizacaoOnline::Resultado r = SincronizacaoOnline::sincronizarOnline(false, usuarioGlobal, &janela);
        EXPECT_EQ(r.clientes, 1);
        EXPECT_EQ(servidor.pedidos().last().caminho, QStringLiteral("/boletoonline/sincro_visa.php"));
        EXPECT_EQ(servidor.pedidos().last().campos.value(QStringLiteral("MD5Empresa")), QStringLiteral("EMP-MD5"));
        EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_SAC FROM SACADO WHERE ST_SINCRO_SAC='W1'")),
                  QStringLiteral("Ana Web"));

        // "Contas bancárias" > the online account > "Editar": saving it sends it to the service
        JanelasDoPrograma::registrar();
        auto *contas = janela.findChild<QMenu *>(QStringLiteral("ContasOnline"));
        ASSERT_NE(contas, nullptr);
        emit contas->aboutToShow();
        QAction *editar = nullptr;
        for (QAction *item : contas->actions())
            if (item->menu() && item->text() == QLatin1String("Conta web"))
                editar = item->menu()->actions().value(0);
        ASSERT_NE(editar, nullptr);
        EXPECT_EQ(editar->text(), QStringLiteral("Editar"));
        QTimer::singleShot(0, [] {
            auto *cadastro = qobject_cast<TFormCadContaBancaria *>(QApplication::activeModalWidget());
            ASSERT_NE(cadastro, nullptr);
            cadastro->edDescricao->setText(QStringLiteral("Conta da loja"));
            cadastro->btSalvar->click();
            // a refused save must fail the test, not leave it waiting on the window
            if (cadastro->isVisible()) {
                ADD_FAILURE() << ScriptedDialogs::current().texts().join(" | ").toStdString();
                cadastro->reject();
            }
        });
        editar->trigger();
        emit contas->aboutToShow();
        EXPECT_TRUE(std::any_of(contas->actions().cbegin(), contas->actions().cend(),
                                [](QAction *a) { return a->text() == QLatin1String("Conta da loja"); }));
        EXPECT_EQ(servidor.pedidos().last().caminho, QStringLiteral("/boletoonline/sincro_contab.php"));
        EXPECT_EQ(servidor.pedidos().last().campos.value(QStringLiteral("DESCRICAO")), QStringLiteral("Conta da loja"));
        EXPECT_EQ(servidor.pedidos().last().campos.value(QStringLiteral("MD5Empresa")), QStringLiteral("EMP-MD5"));
        EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty()) << ScriptedDialogs::current().texts().join(" | ").toStdString();

        // toolbar "Loja virtual": the example form of the company's online account
        janela.acao(QStringLiteral("LojaVirtualClick"))->trigger();
        ASSERT_EQ(paginas.abertas.size(), 1);
        EXPECT_TRUE(paginas.abertas.first().startsWith(servidor.endereco())) << paginas.abertas.first().toStdString();
        EXPECT_TRUE(paginas.abertas.first().contains(
            QStringLiteral("/boletoonline/exemplod.php?k=EMP-MD5&c=CB-MD5&Redirect=")))
            << paginas.abertas.first().toStdString();

        // without an online account the first-run wizard opens at the bank account, and
        // the submenu no longer lists the account
        TcustomDados().ExecSql(QStringLiteral("UPDATE CONTA_BANCO SET FL_GERARONLINE_CB=0"));
        bool assistenteAberto = false;
        QTimer::singleShot(0, [&assistenteAberto] {
            auto *assistente = qobject_cast<TFormAssistente *>(QApplication::activeModalWidget());
            ASSERT_NE(assistente, nullptr);
            assistenteAberto = true;
            EXPECT_EQ(assistente->Paineis->currentWidget(), assistente->Panel3);
            EXPECT_TRUE(assistente->RbSite->isChecked());
            EXPECT_EQ(assistente->etapa(), 1);
            assistente->BtCancelar3->click();
        });
        janela.acao(QStringLiteral("LojaVirtualClick"))->trigger();
        EXPECT_TRUE(assistenteAberto);
        EXPECT_EQ(paginas.abertas.size(), 1);
        EXPECT_TRUE(std::none_of(contas->actions().cbegin(), contas->actions().cend(),
                                 [](QAction *a) { return a->text() == QLatin1String("Conta da loja"); }));
        EXPECT_TRUE(ScriptedDialogs::current().texts().isEmpty()) << ScriptedDialogs::current().texts().join(" | ").toStdString();

        // "O que é": the virtual store's page on the configured service
        janela.acao(QStringLiteral("Oque1Click"))->trigger();
        ASSERT_EQ(paginas.abertas.size(), 2);
        EXPECT_EQ(paginas.abertas.last(), servidor.endereco() + QStringLiteral("/lojavirtual.php"));
        EXPECT_EQ(saida.pedidos, 0);
    }
    ConexaoDados::compartilhada().fechar();
    Paths::setProgramDir(QString());
    ScriptedDialogs::current().reset();
}

#include "Online_test.moc"

// "2ª via" from the list opens the second copy of the charge as stored: another
// clerk moved it to another customer after the list was read, and the page's
// login is the new customer's.
TEST_F(PrincipalAberto, SecondCopyFromTheListIsOfTheChargeAsStored)
{
    const int ana = sacado(QStringLiteral("Ana"));
    const int bia = sacado(QStringLiteral("Bia"), QStringLiteral("987.654.321-00"));
    exec(QStringLiteral("UPDATE SACADO SET ST_SINCRO_SAC='B-9' WHERE ID_SACADO_SAC=%1").arg(bia));
    const int id = cobranca(ana, 0, QStringLiteral("2024-03-28"), QStringLiteral("150.00"));
    Principal::gravarIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("link"), true,
                               QStringLiteral("https://sol.exemplo.com.br/boleto.php"));
    carregarTodas();
    ASSERT_EQ(janela->dadosCobrancas().size(), 1);
    janela->ListViewBoletos->setCurrentIndex(janela->modeloCobrancas->index(0, 0));

    ConexaoDados outra;
    ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
    TKxBDados(&outra).exe(QStringLiteral("UPDATE RECEBIMENTO SET ID_SACADO_SAC=%1 WHERE ID_RECEBIMENTO_RECB=%2")
                              .arg(bia)
                              .arg(id));
    outra.fechar();

    PaginasAbertas paginas;
    acionar(QStringLiteral("SegundaViaClick"));
    QString daBia, daAna;
    TCobranca cobrancas;
    cobrancas.linkSegundaVia(janela->dadosCobrancas().first().md5Conta, QString::number(bia), daBia, false,
                             QStringLiteral("0"), QString::number(id));
    cobrancas.linkSegundaVia(janela->dadosCobrancas().first().md5Conta, QString::number(ana), daAna, false,
                             QStringLiteral("0"), QString::number(id));
    ASSERT_NE(daBia, daAna);
    EXPECT_EQ(paginas.abertas, QStringList{QUrl(daBia).toString()});
}

// A charge another clerk deleted after the list was read opens no second copy
// from the list's copy: the clerk is told it no longer exists.
TEST_F(PrincipalAberto, SecondCopyOfAChargeDeletedSinceTheListWasReadIsRefused)
{
    const int ana = sacado(QStringLiteral("Ana"));
    const int id = cobranca(ana, 0, QStringLiteral("2024-03-28"), QStringLiteral("150.00"));
    Principal::gravarIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("link"), true,
                               QStringLiteral("https://sol.exemplo.com.br/boleto.php"));
    carregarTodas();
    ASSERT_EQ(janela->dadosCobrancas().size(), 1);
    janela->ListViewBoletos->setCurrentIndex(janela->modeloCobrancas->index(0, 0));

    ConexaoDados outra;
    ASSERT_TRUE(outra.abrir(ConexaoDados::compartilhada().banco()));
    TKxBDados(&outra).exe(QStringLiteral("DELETE FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id));
    outra.fechar();

    ScriptedDialogs::current().reset();
    PaginasAbertas paginas;
    acionar(QStringLiteral("SegundaViaClick"));
    EXPECT_TRUE(paginas.abertas.isEmpty()) << paginas.abertas.join(' ').toStdString();
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("A cobrança #%1 não existe mais: foi excluída por outro usuário. Atualize a lista de "
                             "cobranças.")
                  .arg(id));
    ScriptedDialogs::current().reset();
}
