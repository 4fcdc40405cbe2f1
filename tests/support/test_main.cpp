#include "ScriptedDialogs.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ::testing::InitGoogleTest(&argc, argv);
    // No test may ever block on a real dialog: every test runs with the scripted
    // one, which fails the test when asked something it was not told to answer.
    ScriptedDialogs dialogs;
    Dialogs::install(&dialogs);
    const int rc = RUN_ALL_TESTS();
    Dialogs::install(nullptr);
    return rc;
}
