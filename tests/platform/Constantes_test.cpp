/*
 * Checks where windows open. The default position is the screen centre. posicionarJanela centres a
 * window on the primary screen's available area without resizing it. A window with a parent ends
 * up centred over that parent even when it grows before it is shown.
 */
#include "Constantes.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Constantes, WindowsOpenCentredOnTheScreen)
{
    EXPECT_EQ(constantes::DefaultFormPosition(), constantes::PosicaoJanela::CentroDaTela);
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    // The doubled screen size shows that a window larger than the screen is still centred and
    // keeps its size rather than being shrunk.
    for (const QSize tamanho : {QSize(400, 300), QSize(1024, 700), tela.size() * 2}) {
        QWidget janela;
        janela.resize(tamanho);
        janela.move(0, 0);
        constantes::posicionarJanela(&janela);
        EXPECT_EQ(janela.geometry().center(), tela.center()) << tamanho.width();
        EXPECT_EQ(janela.size(), tamanho);
    }
    // A null window has to be accepted without a crash.
    constantes::posicionarJanela(nullptr);
}

TEST(Constantes, ADialogOpensCentredOverItsOpenerWithTheSizeItIsShownWith)
{
    QWidget principal;
    principal.setGeometry(100, 80, 900, 600);
    principal.show();
    QWidget dialogo(&principal, Qt::Dialog);
    dialogo.resize(200, 100);
    constantes::posicionarJanela(&dialogo);
    // the layout makes it larger before it shows
    dialogo.resize(500, 300);
    dialogo.show();
    // within the few pixels the platform's frame adds
    EXPECT_LE((dialogo.frameGeometry().center() - principal.frameGeometry().center()).manhattanLength(), 6);
    EXPECT_EQ(dialogo.size(), QSize(500, 300));
}
