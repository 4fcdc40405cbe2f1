#pragma once

#include <QApplication>
#include <exception>

// The program's application object. Whatever escapes a window action (a slot, an
// event handler, a timer) reaches notify() and stops there: its message is shown as
// an error box through the dialog layer and the program goes on. This is the one
// place for it, since no try around exec() sees an exception that GLib's dispatcher
// stands between.
class TAplicacao : public QApplication
{
    Q_OBJECT

public:
    // Installs Qt's own Brazilian Portuguese texts (buttons, file and print
    // dialogs), whatever the system's locale.
    TAplicacao(int &argc, char **argv);

    bool notify(QObject *receptor, QEvent *evento) override;

    // The text the user sees for an escaped exception.
    static QString mensagemDoErro(const std::exception &erro);
    // Shows it; what notify() does with everything it catches.
    static void mostrarErro(const std::exception &erro);
    // True when Qt's translation was found and installed.
    static bool carregarTraducaoQt(QCoreApplication &app);
};
