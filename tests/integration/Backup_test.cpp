/*
 * Drives the TFormBackup window as the program opens it, on a session over the shared data
 * connection, with the clock on Saturday 12/12/2026. Scripted dialogs answer file choices and
 * collect messages. Controls are found by object name. Each run waits for the worker with
 * aguardarProcessamento before the test checks the status label, the files in the program's backup
 * folder and the messages. Two tests cover BackupInicio: the backup command line, and ending
 * processes by executable name.
 */
#include "Backup.h"
#include "BackupInicio.h"
#include "BackupPlugIn.h"
#include "Clock.h"
#include "ConexaoDados.h"
#include "IniFile.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "support/AmbienteBackup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class BackupJanelaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ambiente.banco().ok()) << ambiente.banco().erro().toStdString();
        ScriptedDialogs::current().reset();
        Clock::fix(QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
    }
    void TearDown() override
    {
        Clock::release();
        // Every queued scripted answer must have been used, so a test that queues an answer no
        // button asks for fails here.
        EXPECT_FALSE(ScriptedDialogs::current().pending());
    }

    // The window on the program's session, as the start-up makes it.
    std::unique_ptr<TFormBackup> abrir()
    {
        // The user and session are fixture members because the window receives only a raw pointer
        // to the session.
        usuario = std::make_unique<TUsuario>();
        sessao = std::make_unique<TGlobalInfo>();
        sessao->inicializar(&ConexaoDados::compartilhada(), nullptr, usuario.get());
        auto janela = std::make_unique<TFormBackup>(sessao.get());
        janela->show();
        return janela;
    }
    template <typename T> static T *controle(TFormBackup &janela, const char *nome)
    {
        T *c = janela.findChild<T *>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    static void clicar(TFormBackup &janela, const char *botao)
    {
        controle<QPushButton>(janela, botao)->click();
    }
    // Clicks and waits for the worker, which must be gone afterwards.
    static void executar(TFormBackup &janela, const char *botao)
    {
        clicar(janela, botao);
        // processEvents runs what is pending after the wait, so updates posted by the worker reach
        // the window before the idle state and the re-enabled backup button are checked.
        janela.aguardarProcessamento();
        QCoreApplication::processEvents();
        EXPECT_FALSE(janela.processando());
        EXPECT_FALSE(janela.ocupado());
        EXPECT_TRUE(controle<QPushButton>(janela, "backup")->isEnabled());
    }
    static QString status(TFormBackup &janela) { return controle<QLabel>(janela, "status")->text(); }

    AmbienteBackup ambiente;
    std::unique_ptr<TUsuario> usuario;
    std::unique_ptr<TGlobalInfo> sessao;
};

} // namespace

TEST_F(BackupJanelaTest, StartsOnTheProgramsBackupFolderAndStoresAChosenOne)
{
    auto janela = abrir();
    const QString padrao = ambiente.programa() + QStringLiteral("/backup/");
    EXPECT_EQ(controle<QLineEdit>(*janela, "pasta")->text(), padrao);
    EXPECT_EQ(controle<QComboBox>(*janela, "bases")->currentText(), QStringLiteral("TESTE.GDB"));
    EXPECT_EQ(controle<QLineEdit>(*janela, "senha")->echoMode(), QLineEdit::Password);

    const QString outra = ambiente.arquivo(QStringLiteral("outra"));
    // The answer names a file inside the chosen folder; the window keeps only that folder, with a
    // trailing slash.
    ScriptedDialogs::current().answer(outra + QStringLiteral("/Zelvarino.gbk"));
    clicar(*janela, "escolher");
    EXPECT_EQ(controle<QLineEdit>(*janela, "pasta")->text(), outra + QLatin1Char('/'));
    // A second window opened after the first is destroyed reports the same folder, so the choice
    // is stored beyond the window.
    janela.reset();
    EXPECT_EQ(abrir()->pastaBackup(), outra + QLatin1Char('/'));
}

TEST_F(BackupJanelaTest, BacksUpTheSelectedDatabaseAndRestoresIt)
{
    auto janela = abrir();
    executar(*janela, "backup");
    EXPECT_EQ(status(*janela), QStringLiteral("Backup realizado com sucesso."));
    // Each database gets its own subfolder, named after its file without the extension.
    const QString copia = ambiente.programa() + QStringLiteral("/backup/TESTE/backup-sáb.gbk");
    ASSERT_TRUE(QFileInfo::exists(copia));

    ScriptedDialogs::current().answer(copia);
    executar(*janela, "restaurar");
    const QString texto = ScriptedDialogs::current().lastText();
    ASSERT_TRUE(texto.startsWith(QStringLiteral("Sucesso!!! Arquivo restaurado em: \r\n"))) << texto.toStdString();
    // The restored path is everything after the first newline of the success message, and the
    // status label must name it too.
    const QString restaurado = texto.mid(texto.indexOf(QLatin1Char('\n')) + 1);
    EXPECT_EQ(status(*janela), QStringLiteral("Backup restaurado em: ") + restaurado);
    EXPECT_EQ(AmbienteBackup::centroDeCusto(restaurado), AmbienteBackup::NomeCentro);
}

TEST_F(BackupJanelaTest, AMissingDatabaseIsReportedAndTheWindowStaysUsable)
{
    auto janela = abrir();
    ConexaoDados::compartilhada().fechar();
    ASSERT_TRUE(QFile::remove(ambiente.banco().path()));
    executar(*janela, "backup");
    EXPECT_EQ(status(*janela), QStringLiteral("Erro ao conectar na base de dados."));
    // A failed connection creates no backup subfolder for the database.
    EXPECT_FALSE(QFileInfo::exists(ambiente.programa() + QStringLiteral("/backup/TESTE")));
}

TEST_F(BackupJanelaTest, AllDatabasesGoOnPastOneThatFails)
{
    // Three databases; the second one's backup folder cannot be made.
    QTemporaryDir bases;
    ConexaoDados::compartilhada().fechar();
    for (const char *nome : {"A.GDB", "B.GDB", "C.GDB"})
        ASSERT_TRUE(QFile::copy(ambiente.banco().path(), bases.filePath(QLatin1String(nome))));
    // Zelvarino.ini points the connection folder at the three copies, which the general backup
    // goes through in turn.
    IniFile(ambiente.arquivo(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), bases.path());
    QDir().mkpath(ambiente.arquivo(QStringLiteral("backup")));
    QFile bloqueio(ambiente.arquivo(QStringLiteral("backup/B")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();

    auto janela = abrir();
    // prepararBackupGeral swaps the database list for the all-databases label.
    janela->prepararBackupGeral();
    EXPECT_FALSE(controle<QComboBox>(*janela, "bases")->isVisibleTo(janela.get()));
    EXPECT_TRUE(controle<QLabel>(*janela, "todas")->isVisibleTo(janela.get()));
    executar(*janela, "backup");

    // Only B's failure is reported, once. The status counts 2 successes out of 3, and A and C
    // still get their copies.
    EXPECT_EQ(ScriptedDialogs::current().texts(),
              QStringList{QStringLiteral("Não foi possível realizar o backup da empresa B.GDB.")});
    EXPECT_EQ(status(*janela), QStringLiteral("Backup realizado com sucesso em 2 de 3 arquivos."));
    EXPECT_TRUE(QFileInfo::exists(ambiente.arquivo(QStringLiteral("backup/A/backup-sáb.gbk"))));
    EXPECT_TRUE(QFileInfo::exists(ambiente.arquivo(QStringLiteral("backup/C/backup-sáb.gbk"))));
}

TEST_F(BackupJanelaTest, RefusesToCloseWhileBusy)
{
    auto janela = abrir();
    // While busy, the restore button is disabled and close() is refused with a wait message;
    // clearing the flag lets the window close.
    janela->definirOcupado(true);
    EXPECT_FALSE(controle<QPushButton>(*janela, "restaurar")->isEnabled());
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(ScriptedDialogs::current().lastText(), QStringLiteral("Aguarde a conclusão do processamento"));
    janela->definirOcupado(false);
    EXPECT_TRUE(janela->close());
    EXPECT_FALSE(janela->isVisible());
}

TEST(BackupInicio, TheBackupCommandLineShowsOnlyTheBackupWindowUntilItCloses)
{
    AmbienteBackup ambiente;
    ASSERT_TRUE(ambiente.banco().ok());
    bool vista = false;
    // The timer fires while executar processes events. It records whether the window opened in
    // all-databases mode and then closes it, after which executar must return 0.
    QTimer::singleShot(0, [&vista] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *janela = qobject_cast<TFormBackup *>(w); janela && janela->isVisible()) {
                vista = janela->backupGeral();
                janela->findChild<QPushButton *>(QStringLiteral("fechar"))->click();
            }
    });
    EXPECT_EQ(BackupInicio::executar(true, false), 0);
    EXPECT_TRUE(vista);
}

TEST(BackupInicio, EndsTheProcessesOfTheProgramsExecutableOnly)
{
    // A helper started here under a name of its own stands for the program.
    QTemporaryDir pasta;
    // The name carries this process's id, so the helper, a copy of sleep running for 60 seconds,
    // is the process that encerrarProcessos should match.
    const QString nome = QStringLiteral("redararorara-ajudante-%1").arg(QCoreApplication::applicationPid());
    const QString ajudante = pasta.filePath(nome);
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), ajudante));
    QFile::setPermissions(ajudante, QFile::ReadOwner | QFile::ExeOwner);
    QProcess processo;
    processo.start(ajudante, {QStringLiteral("60")});
    ASSERT_TRUE(processo.waitForStarted());

    BackupInicio::encerrarProcessos(nome);
    ASSERT_TRUE(processo.waitForFinished(30000));
    // A crash exit within the wait shows the helper was killed rather than left to finish its 60
    // seconds.
    EXPECT_EQ(processo.exitStatus(), QProcess::CrashExit);
}
