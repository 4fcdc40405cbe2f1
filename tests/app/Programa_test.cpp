#include "Programa.h"

#include <QApplication>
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

TEST(Programa, ShowsTheMainWindowTitled)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QString seen;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                seen = w->windowTitle();
        QCoreApplication::quit();
    });
    EXPECT_EQ(Programa::run(*app), 0);
    EXPECT_EQ(seen, QStringLiteral("ReDararorara"));
    EXPECT_EQ(Programa::VersionText(), QStringLiteral("3-8-14"));
}
