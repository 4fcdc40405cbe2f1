#pragma once

// A company database with a user, the scripted dialogs reset and helpers to act
// on a modal window once it shows.

#include "../../domain/support/CobrancaFixture.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

class JanelasFixture : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
    }

    ScriptedDialogs &dialogos() { return ScriptedDialogs::current(); }

    // Acts on the visible window of that class as soon as it is shown modally.
    template<typename Janela>
    static void naJanela(std::function<void(Janela &)> acao)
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

    // A double click on the row, as the list reports it.
    static void duploClique(QTreeWidget *lista, int linha, int coluna = 1)
    {
        QTreeWidgetItem *item = lista->topLevelItem(linha);
        lista->setCurrentItem(item);
        emit lista->itemDoubleClicked(item, coluna);
    }

    static QStringList coluna(const QTreeWidget *lista, int c)
    {
        QStringList valores;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            valores << lista->topLevelItem(i)->text(c);
        return valores;
    }
    using CobrancaFixture::coluna;
};
