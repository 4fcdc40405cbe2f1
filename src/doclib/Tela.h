#pragma once

// What a document layout draws on: pages measured in millimetres from the top left
// corner. One layout serves the PDF file (TelaPdf, our own writer) and the screen
// and the printer (TelaPintor, through QPainter).

#include "MetricasFonte.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

enum class Alinhamento { Esquerda, Centro, Direita };

class Tela
{
public:
    virtual ~Tela() = default;

    virtual void novaPagina(double largura, double altura) = 0;
    // y is the baseline.
    virtual void texto(double x, double y, const QString &texto, double pontos, Face face,
                       Alinhamento alinhamento = Alinhamento::Esquerda) = 0;
    virtual void linha(double x1, double y1, double x2, double y2, double espessura = 0.2,
                       bool tracejada = false) = 0;
    // Filled with a grey level (0 black, 1 white) or only outlined.
    virtual void retangulo(double x, double y, double largura, double altura, bool preenchido,
                           double cinza = 0, double espessura = 0.2) = 0;
    // A bar code's bars, each {x from x0, width} in mm, all of that height; the
    // widths and positions are multiples of the narrow element, which a writer
    // may use to keep them short.
    virtual void barras(double x0, double y, double altura, double estreita,
                        const QList<QPair<double, double>> &barras)
    {
        Q_UNUSED(estreita);
        for (const auto &b : barras)
            retangulo(x0 + b.first, y, b.second, altura, true);
    }
    // A PNG or JPEG file scaled into the box, keeping its proportions; a file that
    // cannot be read draws nothing.
    virtual void imagem(double x, double y, double largura, double altura, const QString &arquivo) = 0;

    // The fixed frame of a layout (rules and captions), drawn at an offset. A
    // writer that can keep it once per document does (the PDF); the others draw it
    // every time.
    virtual void modelo(const QString &chave, double dx, double dy,
                        const std::function<void(Tela &)> &desenhar) = 0;
};
