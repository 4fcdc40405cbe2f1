#pragma once

// The layouts on a QPainter: the print preview, a printer, or a picture. The
// faces are asked for by the names of the PDF's standard faces; fontconfig gives
// their metric twins, so texts fall where the layout measured them.

#include "Tela.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <functional>

class QPainter;

class TelaPintor : public Tela
{
public:
    // novaPagina asks the device for a new page through proximaPagina (not for the
    // first one); resolution is the device's dots per inch.
    TelaPintor(QPainter &pintor, double resolucao, std::function<void()> proximaPagina);

    void novaPagina(double largura, double altura) override;
    void texto(double x, double y, const QString &texto, double pontos, Face face,
               Alinhamento alinhamento = Alinhamento::Esquerda) override;
    void linha(double x1, double y1, double x2, double y2, double espessura = 0.2,
               bool tracejada = false) override;
    void retangulo(double x, double y, double largura, double altura, bool preenchido,
                   double cinza = 0, double espessura = 0.2) override;
    void imagem(double x, double y, double largura, double altura, const QString &arquivo) override;
    void modelo(const QString &chave, double dx, double dy,
                const std::function<void(Tela &)> &desenhar) override;

    int paginas() const { return m_paginas; }

private:
    double d(double mm) const { return mm * m_escala; }

    QPainter &m_pintor;
    double m_escala;
    std::function<void()> m_proximaPagina;
    int m_paginas = 0;
    double m_dx = 0, m_dy = 0;
    QHash<QString, QImage> m_imagens;
};
