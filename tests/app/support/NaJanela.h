#pragma once

// Acts on the window of that class once the modal loop that shows it runs.

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

template<typename Janela>
void naJanela(std::function<void(Janela &)> acao)
{
    QTimer::singleShot(0, [acao] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *j = qobject_cast<Janela *>(w); j && j->isVisible()) {
                acao(*j);
                return;
            }
        ADD_FAILURE() << "janela não mostrada";
    });
}
