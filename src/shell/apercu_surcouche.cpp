/*
 * Turns the overlay's segments and arcs into screen lines through the camera's affine map, cutting
 * each arc into chords, then draws them all in one drawLines call with a cosmetic, round-capped
 * pen of the overlay's colour and width. The painter's state is saved before drawing and restored
 * after, so the caller's pen and hints are unchanged.
 */
#include "apercu_surcouche.h"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "apercu_camera.h"

namespace brenvale::shell {

void Dessine_Surcouche(QPainter& peintre, const Camera_Apercu& camera,
                       const Surcouche_Apercu& surcouche)
{
    // The map's first four coefficients give the screen x and the next four the screen y, each a
    // weighted sum of the point's three coordinates plus an offset, with no perspective division.
    const auto a = camera.Application();
    const auto x_de = [&a](const Point_F& p) { return a[0] * p[0] + a[1] * p[1] + a[2] * p[2] + a[3]; };
    const auto y_de = [&a](const Point_F& p) { return a[4] * p[0] + a[5] * p[1] + a[6] * p[2] + a[7]; };
    std::vector<QLineF> traits;
    for (const auto& g : surcouche.groupes) {
        for (const auto& s : g.segments) {
            traits.emplace_back(x_de(s.a), y_de(s.a), x_de(s.b), y_de(s.b));
        }
        for (const auto& arc : g.arcs) {
            // A chord every 1/48 turn: the overlay is a highlight over the exact drawing.
            const int n = std::max(2, static_cast<int>(std::ceil(48 * arc.balayage /
                                                                 (2 * std::numbers::pi))));
            QPointF precedent;
            for (int i = 0; i <= n; ++i) {
                // t runs from 0 to balayage over n + 1 points, so the arc starts at centre + u and
                // turns towards v.
                const double t = static_cast<double>(arc.balayage) * i / n;
                const double c = std::cos(t), s = std::sin(t);
                const Point_F p{static_cast<float>(arc.centre[0] + c * arc.u[0] + s * arc.v[0]),
                                static_cast<float>(arc.centre[1] + c * arc.u[1] + s * arc.v[1]),
                                static_cast<float>(arc.centre[2] + c * arc.u[2] + s * arc.v[2])};
                const QPointF q(x_de(p), y_de(p));
                // The first point only seeds `precedent`; each later point closes one chord.
                if (i > 0) {
                    traits.emplace_back(precedent, q);
                }
                precedent = q;
            }
        }
    }
    // With nothing to draw the painter is left untouched.
    if (traits.empty()) {
        return;
    }
    peintre.save();
    // As for the scene, a very large overlay is drawn without antialiasing, about twice quicker.
    peintre.setRenderHint(QPainter::Antialiasing, traits.size() <= 200'000);
    QPen crayon(surcouche.couleur);
    // Cosmetic: the width is in device pixels whatever transform the painter has.
    crayon.setCosmetic(true);
    crayon.setWidthF(surcouche.epaisseur);
    crayon.setCapStyle(Qt::RoundCap);
    peintre.setPen(crayon);
    peintre.drawLines(traits.data(), static_cast<int>(traits.size()));
    peintre.restore();
}

}  // namespace brenvale::shell
