/*
 * Draws a rounded progress bar into an image label and writes its percentage into a label placed
 * over it. The setters only store values, except definirPosicao, which redraws through
 * atualizarBarra once an image label is set. Because of that, the maximum must be stored before
 * the position that uses it.
 */
#include "KxProgressBar.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cmath>

void TKxProgressBar::definirPosicao(qint64 posicao)
{
    m_posicao = posicao;
    if (m_imagem)
        atualizarBarra();
}

void TKxProgressBar::definirRotulo(QLabel *rotulo)
{
    m_rotulo = rotulo;
    if (!rotulo)
        return;
    rotulo->setFixedWidth(295);
    rotulo->setAttribute(Qt::WA_TranslucentBackground);
    rotulo->setAutoFillBackground(false);
    QFont fonte(QStringLiteral("MS Sans Serif"));
    rotulo->setFont(fonte);
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    paleta.setColor(QPalette::WindowText, CorTexto);
    rotulo->setPalette(paleta);
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->clear();
}

int TKxProgressBar::percentual(qint64 posicao, qint64 maximo)
{
    // Without a maximum there is no share to show.
    if (posicao == 0 || maximo == 0)
        return 0;
    // Dividing by a hundredth of the maximum: position 1 of maximum 3 gives 1 / 0.03 = 33.3, shown
    // as 33; position 50 of 200 gives 25.
    return int(std::nearbyint(double(posicao) / (double(maximo) / 100.0)));
}

QImage TKxProgressBar::desenhar(int largura, int altura, int p)
{
    QImage imagem(qMax(largura, 1), qMax(altura, 1), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setPen(CorContorno);
    pintor.setBrush(p > 0 ? CorPreenchida : CorFundo);
    // End caps are 30 by 25 ellipses; the left one fills once anything is done, the right one only
    // at 100.
    pintor.drawEllipse(QRect(0, 0, 30, 25));
    pintor.setBrush(p == 100 ? CorPreenchida : CorFundo);
    pintor.drawEllipse(QRect(largura - 30, 0, 30, 25));
    pintor.setBrush(CorFundo);
    pintor.drawRect(QRect(QPoint(18, 1), QPoint(largura - 18 - 1, 24 - 1)));
    if (p > 1) {
        pintor.setBrush(CorPreenchida);
        // The fill grows from x 18 across the width less both caps: a width of 300 at 50% gives 18
        // + 264 * 50 / 100 = 150.
        const int direita = 18 + (largura - 36) * p / 100;
        pintor.drawRect(QRect(QPoint(18, 1), QPoint(direita - 1, 24 - 1)));
    }
    return imagem;
}

void TKxProgressBar::atualizarBarra()
{
    m_imagem->move(m_esquerda, m_topo);
    if (m_rotulo)
        m_rotulo->move(m_esquerda + 7, m_topo + 6);
    const int p = percentual(m_posicao, m_maximo);
    m_imagem->setPixmap(QPixmap::fromImage(desenhar(m_imagem->width(), m_imagem->height(), p)));
    if (m_rotulo)
        m_rotulo->setText(QString::number(p) + QLatin1Char('%'));
}
