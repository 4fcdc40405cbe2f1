#include "QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QtDialogsThread, AWorkersQuestionIsAskedOnTheWindowThread)
{
    QtDialogs dialogs;
    Dialogs::Button resposta = Dialogs::NoButton;
    QThread *trabalhador = QThread::create([&] {
        resposta = dialogs.message(QString(), QStringLiteral("Continuar?"), Dialogs::Icon::Question,
                                   Dialogs::Yes | Dialogs::No, Dialogs::No);
    });
    QThread *mostradaEm = nullptr;
    QTimer resposta_do_usuario;
    QObject::connect(&resposta_do_usuario, &QTimer::timeout, [&] {
        if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            mostradaEm = QThread::currentThread();
            caixa->button(QMessageBox::Yes)->click();
        }
    });
    resposta_do_usuario.start(10);
    trabalhador->start();
    while (!trabalhador->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    trabalhador->wait();
    delete trabalhador;
    EXPECT_EQ(resposta, Dialogs::Yes);
    EXPECT_EQ(mostradaEm, QCoreApplication::instance()->thread());
}
