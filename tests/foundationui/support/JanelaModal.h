#pragma once

#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs f on the modal window the code under test is about to show, once its loop
// runs, so that a test can drive a real exec() through the window's controls.
template<class Janela>
void aoAbrir(std::function<void(Janela &)> f)
{
    QTimer::singleShot(0, [f] {
        QWidget *w = QApplication::activeModalWidget();
        if (!qobject_cast<Janela *>(w)) {
            for (QWidget *topo : QApplication::topLevelWidgets())
                if (topo->isVisible() && qobject_cast<Janela *>(topo))
                    w = topo;
        }
        if (auto *janela = qobject_cast<Janela *>(w)) {
            f(*janela);
            return;
        }
        // Nothing of that kind came up: end any dialog so the test fails instead of hanging.
        for (QWidget *topo : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(topo); d && d->isVisible())
                d->reject();
    });
}

// Installs a dialog layer for one scope and brings the scripted one back after.
class ComCamadaDialogos
{
public:
    explicit ComCamadaDialogos(Dialogs &camada) { Dialogs::install(&camada); }
    ~ComCamadaDialogos();
};
