#include "Programa.h"

#include "ConexaoDados.h"
#include "IniFile.h"
#include "Login.h"
#include "Paths.h"
#include "ReDararoraraThread.h"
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
    EXPECT_TRUE(vistos.contains(QStringLiteral("ReDararorara")));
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
    ConexaoDados::compartilhada().fechar();
    ProgramaTemporario programa(db.dir());

    bool sessaoAberta = false;
    QString banco;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (TFormLogin *login = janelaDeLogin()) {
            login->BTEntrar->click();
        } else if (usuarioGlobal && usuarioGlobal->conectado() && globalInfo) {
            sessaoAberta = globalInfo->usuario() == usuarioGlobal;
            banco = usuarioGlobal->arquivoBanco();
            QCoreApplication::quit();
        }
    });
    relogio.start(20);
    EXPECT_EQ(Programa::run(*app), 0);
    EXPECT_TRUE(sessaoAberta);
    EXPECT_EQ(banco, QStringLiteral("TESTE.GDB"));
    EXPECT_FALSE(ConexaoDados::compartilhada().conectado()); // closed when the program ends
}
