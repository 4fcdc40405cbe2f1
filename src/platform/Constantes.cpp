#include "Constantes.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace constantes {

void posicionarJanela(QWidget *janela, PosicaoJanela posicao)
{
    if (!janela)
        return;
    QScreen *tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    switch (posicao) {
    case PosicaoJanela::CentroDaTela:
        janela->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, janela->size(),
                                                tela->availableGeometry()));
        break;
    }
}

} // namespace constantes
