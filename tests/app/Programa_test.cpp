#include "Programa.h"

#include "CobrancaClass.h"
#include "ConexaoDados.h"
#include "ContaBancoClass.h"
#include "EmpresaClass.h"
#include "IniFile.h"
#include "Login.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
#include "SacadoClass.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Programa, CommandLine)
{
    using Programa::Mode;
    const struct { QStringList args; Mode mode; bool endAll; } cases[] = {
        {{}, Mode::Normal, true},
        {{"backup"}, Mode::Backup, true},
        {{"BACKUPALL", "applicationbackup"}, Mode::BackupAll, false},
        {{"BackupAll"}, Mode::BackupAll, true},
        {{"outro"}, Mode::Normal, true},
    };
    for (const auto &c : cases) {
        const auto cl = Programa::parseCommandLine(c.args);
        EXPECT_EQ(cl.mode, c.mode) << c.args.join(' ').toStdString();
        EXPECT_EQ(cl.endAllProcesses, c.endAll) << c.args.join(' ').toStdString();
    }
}

TEST(Programa, FormatSettingsAndTitle)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QLocale::setDefault(QLocale::c());
    Programa::applyFormatSettings(*app);
    const QLocale local;
    EXPECT_EQ(local.decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(local.groupSeparator(), QStringLiteral("."));
    EXPECT_EQ(local.dateFormat(QLocale::ShortFormat), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(local.toString(QTime(9, 5, 7), QLocale::LongFormat).left(8), QStringLiteral("09:05:07"));
    EXPECT_EQ(local.toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("ReDararorara"));
}

namespace {

// A program folder of its own whose database list points at the given folder.
struct ProgramaTemporario
{
    explicit ProgramaTemporario(const QString &pastaBancos)
    {
        Paths::setProgramDir(pasta.path());
        IniFile(pasta.filePath(QStringLiteral("Zelvarino.ini")))
            .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), pastaBancos);
    }
    ~ProgramaTemporario() { Paths::setProgramDir(QString()); }
    QTemporaryDir pasta;
};

TFormLogin *janelaDeLogin()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *login = qobject_cast<TFormLogin *>(w); login && login->isVisible())
            return login;
    return nullptr;
}

} // namespace

TEST(Programa, StartsIntoTheLoginWindowAndLeavesWithSair)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QTemporaryDir bancos;
    QFile(bancos.filePath(QStringLiteral("A.GDB"))).open(QIODevice::WriteOnly);
    ProgramaTemporario programa(bancos.path());

    QStringList vistos;
    QString produto;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (TFormLogin *login = janelaDeLogin()) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    vistos << w->windowTitle();
            produto = login->LabelProduto->text();
            login->BTCancelar->click();
        }
    });
    relogio.start(20);
    EXPECT_EQ(Programa::run(*app), 0);
    EXPECT_TRUE(vistos.contains(QStringLiteral("ReDararorara Lite - ")));
    EXPECT_EQ(produto, QStringLiteral("ReDararorara 3-8-14"));
    EXPECT_EQ(globalInfo, nullptr);
    EXPECT_EQ(Programa::VersionText(), QStringLiteral("3-8-14"));
}

TEST(Programa, HoldsAnOpenSessionAfterTheLogin)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (1, 'Empresa')"));
    db.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC) VALUES ('Ana d''Ávila')"));
    db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, DT_SALDOINICIAL_CB) "
                           "VALUES (1, '001', 'Conta Matriz', '2024-01-01')"));
    db.exec(QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, FL_STATUS_RECB, "
                           "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB) "
                           "SELECT ID_SACADO_SAC, 1, (SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO), 0, '2024-04-10', "
                           "12.5, 12.5 FROM SACADO"));
    ConexaoDados::compartilhada().fechar();
    ProgramaTemporario programa(db.dir());
    ScriptedDialogs::current().reset();

    bool sessaoAberta = false;
    QString banco;
    // What the session's own objects list once the login opened the database.
    QStringList lido;
    bool globaisNaSessao = false;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (TFormLogin *login = janelaDeLogin()) {
            login->BTEntrar->click();
        } else if (usuarioGlobal && usuarioGlobal->conectado() && globalInfo) {
            sessaoAberta = globalInfo->usuario() == usuarioGlobal;
            banco = usuarioGlobal->arquivoBanco();
            globaisNaSessao = empresaGlobal && contaBancoGlobal && globalInfo->empresa() == empresaGlobal
                              && empresaGlobal->conexao() == usuarioGlobal->conexao()
                              && contaBancoGlobal->conexao() == usuarioGlobal->conexao();
            TSacado *sacado = globalInfo->sacado();
            TCobranca *cobranca = globalInfo->cobranca();
            TContaBanco *conta = globalInfo->contaBanco();
            if (sacado && cobranca && conta) {
                const ConexaoDados *doUsuario = usuarioGlobal->conexao();
                lido << QString::number(sacado->conexao() == doUsuario && cobranca->conexao() == doUsuario
                                        && conta->conexao() == doUsuario);
                try {
                    sacado->listarSacadosPorFiltro(1);
                    lido << sacado->AsString(QStringLiteral("ST_NOME_SAC"));
                    cobranca->listarCobrancasPorFiltro(0);
                    lido << cobranca->AsString(QStringLiteral("VL_EMITIDO_RECB"));
                    conta->carregarContas(1, false);
                    lido << conta->AsString(QStringLiteral("ST_DESCRICAO_CB"))
                         << conta->AsString(QStringLiteral("ST_NOMEBANCO_BAN"));
                } catch (const KxError &e) {
                    lido << e.message();
                }
            }
            relogio.stop();
            // quitting closes the main window: "FECHAR?" yes, no backup
            ScriptedDialogs::current().answer(Dialogs::Yes);
            ScriptedDialogs::current().answer(Dialogs::No);
            QCoreApplication::quit();
        }
    });
    relogio.start(20);
    EXPECT_EQ(Programa::run(*app), 0);
    EXPECT_TRUE(sessaoAberta);
    EXPECT_EQ(banco, QStringLiteral("TESTE.GDB"));
    EXPECT_TRUE(globaisNaSessao);
    EXPECT_EQ(lido, QStringList({"1", "Ana d'Ávila", "12,5", "Conta Matriz", "BANCO DO BRASIL"}));
    EXPECT_FALSE(ConexaoDados::compartilhada().conectado()); // closed when the program ends
    EXPECT_EQ(empresaGlobal, nullptr);
    EXPECT_EQ(contaBancoGlobal, nullptr);
    EXPECT_FALSE(ScriptedDialogs::current().pending());
    ScriptedDialogs::current().reset();
    QCoreApplication::processEvents();
}

TEST(Programa, DatabaseNewerThanTheProgramEndsIt)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    TempDatabase db;
    ASSERT_TRUE(db.ok()) << db.erro().toStdString();
    db.exec(QStringLiteral("SET GENERATOR VERSAO TO 126"));
    ConexaoDados::compartilhada().fechar();
    ProgramaTemporario programa(db.dir());
    ScriptedDialogs::current().reset();

    int logins = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (TFormLogin *login = janelaDeLogin()) {
            // the first time it logs in; shown again, the program did not end
            if (++logins == 1)
                login->BTEntrar->click();
            else
                login->BTCancelar->click();
        }
    });
    relogio.start(20);
    EXPECT_EQ(Programa::run(*app), 0);
    EXPECT_EQ(logins, 1);
    const QStringList vistos = ScriptedDialogs::current().texts();
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_TRUE(vistos.first().startsWith(
        QStringLiteral("O banco de dados utilizado só trabalha com versões mais recentes deste software.")));
    ScriptedDialogs::current().reset();
    // the request to end is still queued: delivered now, outside any loop, it ends nothing later
    QCoreApplication::processEvents();
}
