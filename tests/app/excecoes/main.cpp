#include "Aplicacao.h"
#include "ScriptedDialogs.h"

#include <QLocale>
#include <gtest/gtest.h>

// These tests run under the program's own application object, so that what escapes
// a window action meets the same catch as in the program.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    TAplicacao app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ::testing::InitGoogleTest(&argc, argv);
    ScriptedDialogs dialogs;
    Dialogs::install(&dialogs);
    const int rc = RUN_ALL_TESTS();
    Dialogs::install(nullptr);
    return rc;
}
