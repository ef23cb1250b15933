/*
 * Writes lines and filled rectangles straight into the pixel memory of a 32-bit image, scaling
 * logical coordinates by `ratio`. Each line is first clipped to the image by narrowing its
 * parameter range, then stepped pixel by pixel with integer error terms. Rectangles are widened
 * outward to whole pixels and cut at the image's edges.
 */
#include "apercu/trace_image.h"

#include <algorithm>
#include <cmath>

namespace brenvale::shell {

void Trace_Traits(QImage& image, std::span<const QLineF> traits, qreal ratio, QRgb couleur)
{
    const int l = image.width();
    const int h = image.height();
    // Rows are addressed by the image's own stride in pixels, which can differ from its width.
    const qsizetype pas = image.bytesPerLine() / 4;
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    // Just inside the last column and row, so that their floor stays in the image.
    const double x_max = l - 1e-6;
    const double y_max = h - 1e-6;
    for (const QLineF& trait : traits) {
        const double x0 = trait.x1() * ratio, y0 = trait.y1() * ratio;
        const double dx = trait.x2() * ratio - x0, dy = trait.y2() * ratio - y0;
        // Liang-Barsky: the part of the line for t in [t0, t1] lies in the image.
        double t0 = 0.0, t1 = 1.0;
        // Narrows [t0, t1] by one edge inequality p·t ≤ q and returns false once the line misses
        // that edge; p == 0 means the line runs parallel to it, so it is kept only when already
        // inside (q ≥ 0).
        const auto borne = [&t0, &t1](double p, double q) {
            if (p == 0) return q >= 0;
            const double r = q / p;
            if (p < 0) {
                if (r > t1) return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::min(t1, r);
            }
            return true;
        };
        if (!borne(-dx, x0) || !borne(dx, x_max - x0) || !borne(-dy, y0) ||
            !borne(dy, y_max - y0)) {
            continue;
        }
        // Clipped, the coordinates are not negative: truncation is their floor.
        int xa = std::clamp(static_cast<int>(x0 + t0 * dx), 0, l - 1);
        int ya = std::clamp(static_cast<int>(y0 + t0 * dy), 0, h - 1);
        const int xb = std::clamp(static_cast<int>(x0 + t1 * dx), 0, l - 1);
        const int yb = std::clamp(static_cast<int>(y0 + t1 * dy), 0, h - 1);
        // Example: from (0,0) to (3,1), ex = 3, ey = −1 and erreur starts at 2; the steps light
        // (0,0), (1,0), (2,1), (3,1).
        const int ex = std::abs(xb - xa), ey = -std::abs(yb - ya);
        const int sx = xa < xb ? 1 : -1, sy = ya < yb ? 1 : -1;
        int erreur = ex + ey;
        for (;;) {
            pixels[ya * pas + xa] = couleur;
            if (xa == xb && ya == yb) break;
            const int e2 = 2 * erreur;
            if (e2 >= ey) {
                erreur += ey;
                xa += sx;
            }
            if (e2 <= ex) {
                erreur += ex;
                ya += sy;
            }
        }
    }
}

void Remplit_Rectangle(QImage& image, double x, double y, double l, double h, qreal ratio,
                       QRgb couleur)
{
    const qsizetype pas = image.bytesPerLine() / 4;
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    // The start is floored and the end ceiled, so partly covered pixels are filled: x = 1, l = 1,
    // ratio 1.5 gives columns 1 and 2.
    const int x0 = std::max(0, static_cast<int>(std::floor(x * ratio)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y * ratio)));
    const int x1 = std::min(image.width(), static_cast<int>(std::ceil((x + l) * ratio)));
    const int y1 = std::min(image.height(), static_cast<int>(std::ceil((y + h) * ratio)));
    for (int j = y0; j < y1; ++j) {
        for (int i = x0; i < x1; ++i) pixels[j * pas + i] = couleur;
    }
}

}  // namespace brenvale::shell
