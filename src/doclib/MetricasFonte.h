#pragma once

// Widths of the three type faces every document uses, so that the layouts can
// align and cut texts the same way whatever draws them: the PDF names the
// standard faces (Helvetica, Helvetica-Bold, Courier), the screen and the
// printer get their metric twins from fontconfig (Nimbus Sans, Nimbus Mono).

#include <QByteArray>
#include <QString>

enum class Face { Normal, Negrito, Fixa };

namespace MetricasFonte {

// Width in millimetres of a text in the 8-bit code page at a size in points.
double largura(const QByteArray &texto, double pontos, Face face);
double largura(const QString &texto, double pontos, Face face);
// The longest start of the text that fits the width; "" when nothing fits.
QString cortar(const QString &texto, double larguraMm, double pontos, Face face);

} // namespace MetricasFonte
