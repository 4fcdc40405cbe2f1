#pragma once

#include <QColor>
#include <QImage>
#include <QtGlobal>

class QLabel;

// A progress bar drawn into an image, rounded at both ends, with a percentage in
// a label over it. Neither the image nor the label is owned.
class TKxProgressBar
{
public:
    static inline const QColor CorFundo = QColor(0xF3, 0xF3, 0xF3);
    static inline const QColor CorPreenchida = QColor(0xB7, 0xEB, 0xBB);
    static inline const QColor CorContorno = Qt::white;
    static inline const QColor CorTexto = QColor(0x80, 0x80, 0x80);

    // Only stores the maximum: set it before the position.
    void definirMaximo(qint64 maximo) { m_maximo = maximo; }
    // Stores the position and, when there is an image, redraws the bar.
    void definirPosicao(qint64 posicao);
    void definirRotulo(QLabel *rotulo);
    void definirImagem(QLabel *imagem) { m_imagem = imagem; }
    void definirEsquerda(int esquerda) { m_esquerda = esquerda; }
    void definirTopo(int topo) { m_topo = topo; }

    qint64 maximo() const { return m_maximo; }
    qint64 posicao() const { return m_posicao; }

    // The percentage shown: the position over a hundredth of the maximum, rounded
    // half to even; 0 for position 0 and for a maximum of 0.
    static int percentual(qint64 posicao, qint64 maximo);
    // The bar of a percentage on a surface of the given size.
    static QImage desenhar(int largura, int altura, int percentual);

private:
    void atualizarBarra();

    qint64 m_maximo = 100;
    qint64 m_posicao = 0;
    QLabel *m_rotulo = nullptr;
    QLabel *m_imagem = nullptr;
    int m_esquerda = 0;
    int m_topo = 0;
};
