/*
 * Draws the layouts with QPainter in device pixels: d() turns millimetres into pixels by the
 * resolution, and modelo's offsets build up in m_dx and m_dy, which the drawing calls add. The
 * size passed to novaPagina is ignored; each page after the first asks the device for a new one.
 */
#include "TelaPintor.h"

#include <QPainter>
#include <QPen>

// m_escala is pixels per millimetre: 300 dpi gives 11.81.
TelaPintor::TelaPintor(QPainter &pintor, double resolucao, std::function<void()> proximaPagina)
    : m_pintor(pintor), m_escala(resolucao / 25.4), m_proximaPagina(std::move(proximaPagina))
{
}

void TelaPintor::novaPagina(double, double)
{
    if (m_paginas > 0 && m_proximaPagina)
        m_proximaPagina();
    ++m_paginas;
}

void TelaPintor::texto(double x, double y, const QString &texto, double pontos, Face face,
                       Alinhamento alinhamento)
{
    if (texto.isEmpty())
        return;
    QFont fonte(face == Face::Fixa ? QStringLiteral("Courier") : QStringLiteral("Helvetica"));
    fonte.setStyleHint(face == Face::Fixa ? QFont::TypeWriter : QFont::Helvetica);
    fonte.setBold(face == Face::Negrito);
    // Points to device pixels: a point is 1/72 inch.
    fonte.setPixelSize(qMax(1, qRound(pontos * 25.4 / 72.0 * m_escala)));
    m_pintor.setFont(fonte);
    m_pintor.setPen(Qt::black);
    // Measured with the same metrics as the PDF writer, not with the painter's font, so aligned
    // texts land where the layout placed them.
    double largura = MetricasFonte::largura(texto, pontos, face);
    if (alinhamento == Alinhamento::Centro)
        x -= largura / 2;
    else if (alinhamento == Alinhamento::Direita)
        x -= largura;
    m_pintor.drawText(QPointF(d(x + m_dx), d(y + m_dy)), texto);
}

void TelaPintor::linha(double x1, double y1, double x2, double y2, double espessura, bool tracejada)
{
    QPen caneta(Qt::black, d(espessura));
    if (tracejada)
        caneta.setStyle(Qt::DashLine);
    m_pintor.setPen(caneta);
    m_pintor.drawLine(QPointF(d(x1 + m_dx), d(y1 + m_dy)), QPointF(d(x2 + m_dx), d(y2 + m_dy)));
}

void TelaPintor::retangulo(double x, double y, double largura, double altura, bool preenchido,
                           double cinza, double espessura)
{
    const QRectF r(d(x + m_dx), d(y + m_dy), d(largura), d(altura));
    if (preenchido) {
        // A grey from 0 to 1 becomes a level from 0 to 255; values outside are clamped.
        const int nivel = qBound(0, qRound(cinza * 255), 255);
        m_pintor.fillRect(r, QColor(nivel, nivel, nivel));
    } else {
        m_pintor.setPen(QPen(Qt::black, d(espessura)));
        m_pintor.setBrush(Qt::NoBrush);
        m_pintor.drawRect(r);
    }
}

void TelaPintor::imagem(double x, double y, double largura, double altura, const QString &arquivo)
{
    auto it = m_imagens.find(arquivo);
    if (it == m_imagens.end())
        it = m_imagens.insert(arquivo, QImage(arquivo));
    if (it->isNull())
        return;
    const double escala = std::min(largura / it->width(), altura / it->height());
    const double l = it->width() * escala, a = it->height() * escala;
    m_pintor.drawImage(QRectF(d(x + m_dx + (largura - l) / 2), d(y + m_dy + (altura - a) / 2), d(l), d(a)),
                       *it);
}

void TelaPintor::modelo(const QString &, double dx, double dy, const std::function<void(Tela &)> &desenhar)
{
    // For nested frames the offsets add up and are removed afterwards, so later calls are back at
    // the outer offset.
    m_dx += dx;
    m_dy += dy;
    desenhar(*this);
    m_dx -= dx;
    m_dy -= dy;
}
