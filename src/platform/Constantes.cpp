#include "Constantes.h"

#include <QEvent>
#include <algorithm>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace constantes {

namespace {

// Centres a window over its opener (or the screen) when it is shown, with the
// size its layout gave it by then: placed in its constructor it would be placed by
// a size it does not keep, and open off-centre.
class CentrarAoMostrar final : public QObject
{
public:
    explicit CentrarAoMostrar(QWidget *janela) : QObject(janela) { janela->installEventFilter(this); }

    static void centrar(QWidget *janela)
    {
        QScreen *tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
        if (!tela)
            return;
        QRect area = tela->availableGeometry();
        const QWidget *dono = janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
        if (dono && dono->isVisible() && !dono->isMinimized())
            area = dono->frameGeometry();
        QRect alvo = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, janela->size(), area);
        // never beyond the screen's edges
        const QRect tudo = tela->availableGeometry();
        if (alvo.width() <= tudo.width())
            alvo.moveLeft(std::clamp(alvo.left(), tudo.left(), tudo.right() + 1 - alvo.width()));
        if (alvo.height() <= tudo.height())
            alvo.moveTop(std::clamp(alvo.top(), tudo.top(), tudo.bottom() + 1 - alvo.height()));
        janela->move(alvo.topLeft());
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && objeto == parent()) {
            auto *janela = static_cast<QWidget *>(objeto);
            if (!janela->isMaximized() && !janela->isFullScreen())
                centrar(janela);
            janela->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void posicionarJanela(QWidget *janela, PosicaoJanela posicao)
{
    if (!janela)
        return;
    switch (posicao) {
    case PosicaoJanela::CentroDaTela:
        CentrarAoMostrar::centrar(janela);
        if (!janela->isVisible())
            new CentrarAoMostrar(janela);
        break;
    }
}

} // namespace constantes
