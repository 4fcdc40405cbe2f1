#include "Constantes.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Constantes, WindowsOpenCentredOnTheScreen)
{
    EXPECT_EQ(constantes::DefaultFormPosition(), constantes::PosicaoJanela::CentroDaTela);
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QSize tamanho : {QSize(400, 300), QSize(1024, 700), tela.size() * 2}) {
        QWidget janela;
        janela.resize(tamanho);
        janela.move(0, 0);
        constantes::posicionarJanela(&janela);
        EXPECT_EQ(janela.geometry().center(), tela.center()) << tamanho.width();
        EXPECT_EQ(janela.size(), tamanho);
    }
    constantes::posicionarJanela(nullptr);
}
