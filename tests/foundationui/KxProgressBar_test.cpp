/*
 * Tests TKxProgressBar, which paints a fill into a QLabel image and writes the percentage into a
 * second label placed over it, and the loading window that owns such a bar. The table test sets a
 * maximum and then a position, and checks both the text and the colour of three probe pixels. The
 * window test checks that it is a single shared instance, that it disables its parent while shown,
 * and that it refuses to close until the bar is full.
 */
#include "Carregando.h"
#include "KxProgressBar.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <gtest/gtest.h>

namespace {

// One table row: the position and maximum given to the bar, the expected label text, and whether
// the probes at x=8, x=20 and x=300 should show the fill colour.
struct Barra
{
    qint64 posicao;
    qint64 maximo;
    QString rotulo;
    bool esquerdaVerde;
    bool meioVerde;
    bool direitaVerde;
};

QColor cor(const QImage &imagem, int x, int y)
{
    return QColor(imagem.pixel(x, y));
}

} // namespace

TEST(BarraProgresso, PercentageAndTheGreenParts)
{
    const Barra casos[] = {
        {0, 4, QStringLiteral("0%"), false, false, false},
        {1, 4, QStringLiteral("25%"), true, true, false},
        {4, 4, QStringLiteral("100%"), true, true, true},
        {1, 100, QStringLiteral("1%"), true, false, false},
        {1, 8, QStringLiteral("12%"), true, true, false}, // 12,5 rounds to the even 12
        {3, 0, QStringLiteral("0%"), false, false, false}, // no maximum: nothing to show
    };
    QLabel imagem;
    // A 309-pixel-wide image: at 1 of 4 the fill covers x=20 but not x=300, and at 1 of 100 it
    // covers x=8 but not x=20.
    imagem.resize(309, 25);
    QLabel rotulo;
    TKxProgressBar barra;
    barra.definirImagem(&imagem);
    barra.definirRotulo(&rotulo);
    barra.definirEsquerda(8);
    barra.definirTopo(44);
    // A new bar has a maximum of 100 before any definirMaximo call.
    EXPECT_EQ(barra.maximo(), 100);
    // The label is 14 pixels narrower than the image (309 - 295), and the position checks at the
    // end put it 7 pixels right and 6 pixels down from the image.
    EXPECT_EQ(rotulo.width(), 295);
    EXPECT_EQ(rotulo.alignment(), Qt::AlignCenter);
    for (const Barra &c : casos) {
        // The maximum is set before the position, so each label and drawing reflects the new
        // ratio.
        barra.definirMaximo(c.maximo);
        barra.definirPosicao(c.posicao);
        EXPECT_EQ(rotulo.text(), c.rotulo);
        const QImage desenho = imagem.pixmap().toImage();
        const auto esperada = [](bool verde) {
            return verde ? TKxProgressBar::CorPreenchida : TKxProgressBar::CorFundo;
        };
        EXPECT_EQ(cor(desenho, 8, 12), esperada(c.esquerdaVerde)) << c.rotulo.toStdString();
        EXPECT_EQ(cor(desenho, 20, 12), esperada(c.meioVerde)) << c.rotulo.toStdString();
        EXPECT_EQ(cor(desenho, 300, 12), esperada(c.direitaVerde)) << c.rotulo.toStdString();
    }
    EXPECT_EQ(imagem.pos(), QPoint(8, 44));
    EXPECT_EQ(rotulo.pos(), QPoint(15, 50));
}

TEST(JanelaCarregando, CannotCloseBeforeTheBarIsFull)
{
    QMainWindow principal;
    principal.show();
    TFormCarregando *janela = TFormCarregando::criar(&principal);
    EXPECT_EQ(TFormCarregando::FormCarregando, janela);
    // A second criar returns the existing window instead of building another.
    EXPECT_EQ(TFormCarregando::criar(&principal), janela);
    EXPECT_EQ(janela->Label2->text(), QStringLiteral("Carregando cobranças, espere um momento"));
    EXPECT_EQ(janela->size(), QSize(325, 76));
    janela->barra.definirMaximo(4);
    janela->show();
    EXPECT_FALSE(principal.isEnabled());

    for (int passo = 1; passo <= 3; ++passo)
        janela->barra.definirPosicao(passo);
    EXPECT_EQ(janela->Label1->text(), QStringLiteral("75%"));
    // At 3 of 4 (75%) the close is refused, and the parent stays disabled.
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(principal.isEnabled());

    janela->barra.definirPosicao(4);
    // A full bar lets the close go through, re-enables the parent and clears the static pointer.
    EXPECT_TRUE(janela->close());
    EXPECT_TRUE(principal.isEnabled());
    EXPECT_EQ(TFormCarregando::FormCarregando, nullptr);
    // The window frees itself.
    QPointer<TFormCarregando> vigia(janela);
    // Delivers the pending deferred-delete events so the QPointer can see whether the window was
    // destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigia.isNull());
}
