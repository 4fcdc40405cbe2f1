#pragma once

// The sheet fixture for the windows: helpers to reach a grid's cells through its view.

#include "../../domain/support/PlanilhaFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

class JanelaPlanilhaFixture : public PlanilhaFixture
{
protected:
    // Double-click on a cell of the view.
    static void duploClique(QAbstractItemView *visao, int linha, int coluna)
    {
        const QModelIndex i = visao->model()->index(linha, coluna);
        visao->setCurrentIndex(i);
        const QPoint centro = visao->visualRect(i).center();
        QTest::mouseClick(visao->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(visao->viewport(), Qt::LeftButton, {}, centro);
    }

    // Starts editing a cell as a typed key does and types the text; false when
    // the cell opened no editor. Enter ends the editing.
    static bool digitar(QAbstractItemView *visao, int linha, int coluna, const QString &texto)
    {
        const QModelIndex i = visao->model()->index(linha, coluna);
        visao->setCurrentIndex(i);
        QWidget *antes = QApplication::focusWidget();
        visao->edit(i);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!editor || editor == antes || !visao->isAncestorOf(editor))
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor closes through a queued call; let it go before the next one.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

};
