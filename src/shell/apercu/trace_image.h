// The preview's software rasteriser: lines and rectangles traced straight into an image, several
// times quicker than the painter's general path when a frame holds very many short lines.
#pragma once

#include <QImage>
#include <QLineF>
#include <span>

namespace brenvale::shell {

// Traces 1-pixel lines of `couleur` into `image` (32 bits per pixel), coordinates in logical
// pixels times `ratio`: each line is clipped to the image, then followed by Bresenham's steps.
void Trace_Traits(QImage& image, std::span<const QLineF> traits, qreal ratio, QRgb couleur);

// Fills the rectangle at (x, y) of l × h logical pixels, times `ratio`, clipped to the image.
void Remplit_Rectangle(QImage& image, double x, double y, double l, double h, qreal ratio,
                       QRgb couleur);

}  // namespace brenvale::shell
