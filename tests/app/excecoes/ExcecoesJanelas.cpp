#include "Aplicacao.h"

#include "AppExit.h"
#include "ConexaoDados.h"
#include "CorrecaoMonetaria.h"
#include "ImportarCobrancas.h"
#include "IndicesCorrecao.h"
#include "ServicoOnline.h"
#include "IniFile.h"
#include "JanelasDoPrograma.h"
#include "Login.h"
#include "Paths.h"
#include "Principal.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "ServicosPrincipal.h"
#include "../support/PrincipalAberto.h"
#include "FirebirdFile.h"

#include <ibase.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QNetworkReply>
#include <QUrl>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Runs the slot through the event loop, as a click does: what it throws meets the
// application's catch, not this test.
void pelaFila(QObject *objeto, const char *slot)
{
    QMetaObject::invokeMethod(objeto, slot, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

// The main window answers a menu entry after the failure: "Abrir mês" asks for a
// date, and a cancelled date is answered with its message.
void janelaResponde(TFormPrincipal &janela)
{
    auto &dialogos = ScriptedDialogs::current();
    dialogos.reset();
    dialogos.answer(ScriptedDialogs::Cancelled{});
    pelaFila(janela.acao(QStringLiteral("AbrirMes1Click")), "trigger");
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Operação cancelada."));
    EXPECT_TRUE(janela.isEnabled());
}

// Puts the database in read-only mode through this process's own engine (another
// process could not open the file while this one holds it).
QString tornarSomenteLeitura(const QString &banco)
{
    QByteArray spb(1, char(isc_spb_version));
    spb += char(isc_spb_current_version);
    const QByteArray usuario("SYSDBA");
    spb += char(isc_spb_user_name);
    spb += char(usuario.size());
    spb += usuario;
    ISC_STATUS_ARRAY status = {};
    isc_svc_handle servico = 0;
    if (isc_service_attach(status, 0, "service_mgr", &servico, ushort(spb.size()), spb.constData()))
        return FirebirdFile::statusText(status);
    const QByteArray caminho = banco.toUtf8();
    QByteArray pedido(1, char(isc_action_svc_properties));
    pedido += char(isc_spb_dbname);
    pedido += char(caminho.size() & 0xff);
    pedido += char((caminho.size() >> 8) & 0xff);
    pedido += caminho;
    pedido += char(isc_spb_prp_access_mode);
    pedido += char(isc_spb_prp_am_readonly);
    QString erro;
    if (isc_service_start(status, &servico, nullptr, ushort(pedido.size()), pedido.constData()))
        erro = FirebirdFile::statusText(status);
    ISC_STATUS_ARRAY fim = {};
    isc_service_detach(fim, &servico);
    return erro;
}

class Excecoes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptedDialogs::current().reset();
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                               "FL_DESATIVAR_EMP) VALUES (1, 'Empresa Um Ltda', 'Um', '12.345.678/0001-90', 0)"));
        db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, "
                               "DT_SALDOINICIAL_CB) VALUES (1, '001', 'Conta Matriz', '2024-01-01')"));
        db.exec(QStringLiteral("INSERT INTO PRODUTOS (ST_DESCRICAO_PRD, VL_UNITARIO_PRD, FL_SERVICO_PRD, "
                               "FL_DESATIVADO_PRD) VALUES ('Mensalidade', 10, 0, 0)"));
        instalarPrograma(programa, db);
    }
    void TearDown() override
    {
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
    }

    SaidaRegistrada saida;
    TempDatabase db;
    QTemporaryDir programa;
};

} // namespace

TEST(Aplicacao, MessagesArePortuguese)
{
    EXPECT_EQ(TAplicacao::mensagemDoErro(ErroDados(QStringLiteral("attempt to write a read-only database"))),
              QStringLiteral("Não foi possível concluir a operação no banco de dados.\r\n"
                             "attempt to write a read-only database"));
    EXPECT_EQ(TAplicacao::mensagemDoErro(KxError(QStringLiteral("Arquivo inválido."))),
              QStringLiteral("Arquivo inválido."));
    EXPECT_EQ(TAplicacao::mensagemDoErro(std::runtime_error("boom")),
              QStringLiteral("Ocorreu um erro inesperado. A operação não foi concluída."));
}

TEST(Aplicacao, QtsOwnTextsArePortuguese)
{
    QDialogButtonBox caixa(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(caixa.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

TEST(Aplicacao, NetworkErrorsInTheProgramsOwnWords)
{
    // nothing listens on port 1 of this machine
    QStringList linhas;
    QString erro;
    EXPECT_FALSE(IndicesCorrecao::baixar(QUrl(QStringLiteral("http://127.0.0.1:1/indices.dat")), linhas, erro));
    EXPECT_EQ(erro, QStringLiteral("O servidor (127.0.0.1) recusou a conexão. Tente mais tarde."));
    EXPECT_EQ(ServicoOnline::mensagemErroRede(QNetworkReply::HostNotFoundError, QStringLiteral("exemplo.com.br")),
              QStringLiteral("Servidor não encontrado (exemplo.com.br). Verifique sua conexão com a internet."));
}

TEST_F(Excecoes, MarkersWithoutTheirTableShowTheErrorAndTheProgramGoesOn)
{
    db.exec(QStringLiteral("DROP TABLE TAGS"));
    TFormPrincipal janela;
    ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(janela));
    auto &dialogos = ScriptedDialogs::current();

    // the register opens modally; its load fails inside the show
    bool aberta = false;
    QTimer fechar;
    QObject::connect(&fechar, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("TFormMarcadores")) {
                aberta = true;
                qobject_cast<QDialog *>(w)->reject();
            }
    });
    fechar.start(0);
    pelaFila(janela.acao(QStringLiteral("Marcadores1Click")), "trigger");
    fechar.stop();
    EXPECT_TRUE(aberta);
    ASSERT_FALSE(dialogos.asked().isEmpty());
    EXPECT_EQ(dialogos.asked().first().icon, Dialogs::Icon::Error);
    EXPECT_TRUE(dialogos.asked().first().text.startsWith(
        QStringLiteral("Não foi possível concluir a operação no banco de dados.")))
        << dialogos.asked().first().text.toStdString();
    janelaResponde(janela);
}

TEST_F(Excecoes, ChargeImportOfAnOverlongCustomerCodeShowsTheErrorAndTheProgramGoesOn)
{
    TFormPrincipal janela;
    ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(janela));
    auto &dialogos = ScriptedDialogs::current();

    QFile arquivo(programa.filePath(QStringLiteral("cobs.csv")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("CLIENTE|VENCIMENTO|VALOR\r\n" + QByteArray(40000, '7') + "|10/05/2024|150,00\r\n");
    arquivo.close();

    ServicosPrincipal servicos(janela);
    TFormImportarCobrancas importar(servicos, &janela);
    importar.show();
    importar.EdArquivo->setText(arquivo.fileName());
    pelaFila(importar.Button1, "click");
    ASSERT_EQ(importar.ListViewCobs->topLevelItemCount(), 1);
    importar.Marcartodas1Click();
    importar.CbProduto->setCurrentIndex(0);
    dialogos.reset();
    pelaFila(importar.Button2, "click");
    // the window's own answer (the code is refused) or the program's: never the end
    ASSERT_FALSE(dialogos.asked().isEmpty());
    EXPECT_FALSE(dialogos.lastText().isEmpty());
    EXPECT_TRUE(importar.isVisible());
    importar.reject();
    janelaResponde(janela);
}

TEST_F(Excecoes, ConfirmingTheIndexTableOnAReadOnlyDatabaseShowsTheErrorAndTheProgramGoesOn)
{
    // the company's database, read-only from the start
    const QString banco = ConexaoDados::compartilhada().banco();
    ConexaoDados::compartilhada().fechar();
    ASSERT_EQ(tornarSomenteLeitura(banco), QString());
    TFormPrincipal janela;
    ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(janela));
    auto &dialogos = ScriptedDialogs::current();

    TFormCorrecaoMonetaria correcao(&janela);
    correcao.FormShow();
    correcao.show();
    // one index to write
    correcao.StringGrid1->setRowCount(std::max(2, correcao.StringGrid1->rowCount()));
    const QStringList indice{QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("0,5")};
    for (int c = 0; c < 3; ++c)
        correcao.StringGrid1->setItem(1, c, new QTableWidgetItem(indice.at(c)));
    dialogos.reset();
    pelaFila(correcao.findChild<QPushButton *>(QStringLiteral("BtConfirmar")), "click");
    ASSERT_FALSE(dialogos.asked().isEmpty());
    EXPECT_EQ(dialogos.asked().last().icon, Dialogs::Icon::Error);
    // the window's own message or the program's one: never the end of the process
    EXPECT_FALSE(dialogos.lastText().isEmpty());
    EXPECT_TRUE(correcao.isVisible());
    correcao.reject();
    janelaResponde(janela);
}

TEST_F(Excecoes, AnErrorThatEscapesASlotIsShownAndTheProgramGoesOn)
{
    TFormPrincipal janela;
    ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(janela));
    auto &dialogos = ScriptedDialogs::current();
    QPushButton botao(QStringLiteral("Confirmar"), &janela);
    QObject::connect(&botao, &QPushButton::clicked, [] {
        throw ErroDados(QStringLiteral("attempt to write a read-only database"), QStringLiteral("DELETE FROM X"));
    });
    dialogos.reset();
    pelaFila(&botao, "click");
    ASSERT_EQ(dialogos.asked().size(), 1);
    EXPECT_EQ(dialogos.asked().first().icon, Dialogs::Icon::Error);
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Não foi possível concluir a operação no banco de dados.\r\n"
                                                  "attempt to write a read-only database"));
    // and from a timer
    QTimer relogio;
    relogio.setSingleShot(true);
    QObject::connect(&relogio, &QTimer::timeout, [] { throw KxError(QStringLiteral("Arquivo inválido.")); });
    dialogos.reset();
    relogio.start(0);
    // the event loop runs until the timer's error is shown, however long that takes
    while (dialogos.asked().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Arquivo inválido."));
    janelaResponde(janela);
}

TEST_F(Excecoes, AClosingDateThatCannotBeStoredLeavesTheStatusBarAsItWas)
{
    // every write of a company setting is refused by the database
    db.exec(QStringLiteral("CREATE EXCEPTION E_BLOQUEIO 'bloqueado'"));
    db.exec(QStringLiteral("CREATE TRIGGER T_BLOQUEIO FOR EMPRESA_CONF BEFORE INSERT OR UPDATE AS "
                           "BEGIN EXCEPTION E_BLOQUEIO; END"));
    TFormPrincipal janela;
    ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(janela));
    auto &dialogos = ScriptedDialogs::current();
    const QString antes = janela.PainelStatus[1]->text();
    dialogos.reset();
    dialogos.answer(QDate(2024, 1, 31));
    dialogos.answer(Dialogs::Ok);
    pelaFila(janela.acao(QStringLiteral("FecharMes1Click")), "trigger");
    EXPECT_EQ(janela.PainelStatus[1]->text(), antes);
    bool erro = false;
    for (const auto &a : dialogos.asked())
        erro = erro || a.icon == Dialogs::Icon::Error;
    EXPECT_TRUE(erro) << dialogos.texts().join(" | ").toStdString();
    EXPECT_FALSE(dialogos.texts().contains(QStringLiteral("Data de fechamento alterada para 31/01/2024.")));
    janelaResponde(janela);
}

TEST_F(Excecoes, ClosingAndOpeningAMonthShowTheirResult)
{
    TFormPrincipal janela;
    ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(janela));
    auto &dialogos = ScriptedDialogs::current();
    for (const char *acao : {"FecharMes1Click", "AbrirMes1Click"}) {
        dialogos.reset();
        dialogos.answer(QDate(2024, 1, 31));
        dialogos.answer(Dialogs::Ok);
        pelaFila(janela.acao(QLatin1String(acao)), "trigger");
        EXPECT_EQ(janela.PainelStatus[1]->text(), QStringLiteral("Fechamento: 31/01/2024")) << acao;
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Data de fechamento alterada para 31/01/2024.")) << acao;
    }
}
