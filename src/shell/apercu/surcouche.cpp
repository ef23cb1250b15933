/*
 * Projects the overlay's segments and arcs to the view through the camera's affine map, drops
 * those lying wholly outside the view, and turns each arc into short chords. Everything kept is
 * drawn in one drawLines call in the overlay's single colour. While the view moves, an overlay of
 * too many pieces is skipped altogether.
 */
#include "apercu/surcouche.h"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "apercu/camera.h"

namespace brenvale::shell {

namespace {

// Above this many lines the overlay is drawn one pixel wide without antialiasing, as the scene is:
// thick or smoothed lines cost several times more per line.
constexpr std::size_t Traits_Epais_Max = 100'000;

}  // namespace

void Dessine_Surcouche(QPainter& peintre, const Camera_Apercu& camera,
                       const Surcouche_Apercu& surcouche, bool rapide)
{
    if (rapide) {
        // Each arc counts once here, although it is drawn as many chords.
        std::size_t pieces = 0;
        for (const auto& g : surcouche.groupes) {
            pieces += g.segments.size() + g.arcs.size();
        }
        // While the view moves, a very large overlay would make every frame several times
        // slower: it waits for the view to stop.
        if (pieces > Traits_Epais_Max) {
            return;
        }
    }
    // a[0..3] gives the screen x and a[4..7] the screen y of a model point.
    const auto a = camera.Application();
    const double largeur = camera.Largeur();
    const double hauteur = camera.Hauteur();
    const auto x_de = [&a](double x, double y, double z) {
        return a[0] * x + a[1] * y + a[2] * z + a[3];
    };
    const auto y_de = [&a](double x, double y, double z) {
        return a[4] * x + a[5] * y + a[6] * z + a[7];
    };
    // True only when both ends lie beyond the same edge by more than 2 px, so a segment crossing
    // the view with both ends outside is kept.
    const auto hors_champ = [&](double x0, double y0, double x1, double y1) {
        return std::max(x0, x1) < -2 || std::min(x0, x1) > largeur + 2 || std::max(y0, y1) < -2 ||
               std::min(y0, y1) > hauteur + 2;
    };
    std::vector<QLineF> traits;
    for (const auto& g : surcouche.groupes) {
        for (const auto& s : g.segments) {
            const double x0 = x_de(s.a[0], s.a[1], s.a[2]), y0 = y_de(s.a[0], s.a[1], s.a[2]);
            const double x1 = x_de(s.b[0], s.b[1], s.b[2]), y1 = y_de(s.b[0], s.b[1], s.b[2]);
            if (!hors_champ(x0, y0, x1, y1)) {
                traits.emplace_back(x0, y0, x1, y1);
            }
        }
        for (const auto& arc : g.arcs) {
            const double cx = x_de(arc.centre[0], arc.centre[1], arc.centre[2]);
            const double cy = y_de(arc.centre[0], arc.centre[1], arc.centre[2]);
            // u and v are directions, so the translation terms a[3] and a[7] are left out.
            const double ux = a[0] * arc.u[0] + a[1] * arc.u[1] + a[2] * arc.u[2];
            const double uy = a[4] * arc.u[0] + a[5] * arc.u[1] + a[6] * arc.u[2];
            const double vx = a[0] * arc.v[0] + a[1] * arc.v[1] + a[2] * arc.v[2];
            const double vy = a[4] * arc.v[0] + a[5] * arc.v[1] + a[6] * arc.v[2];
            // The larger projected axis sizes both the square tested against the view and the
            // number of chords.
            const double rayon = std::max(std::hypot(ux, uy), std::hypot(vx, vy));
            if (hors_champ(cx - rayon, cy - rayon, cx + rayon, cy + rayon)) {
                continue;
            }
            // Chords straying at most half a pixel from the arc: r (1 - cos(π/n)) <= 1/2.
            const double par_tour =
                std::clamp(std::ceil(std::numbers::pi * std::sqrt(rayon)), 4.0, 128.0);
            const double balayage = arc.balayage;
            // A half turn at 32 per turn gives 16 chords; any sweep gets at least one.
            const int n = std::max(
                1, static_cast<int>(std::ceil(par_tour * balayage / (2 * std::numbers::pi))));
            double px = cx + ux, py = cy + uy;
            for (int i = 1; i <= n; ++i) {
                const double t = balayage * i / n;
                const double qx = cx + std::cos(t) * ux + std::sin(t) * vx;
                const double qy = cy + std::cos(t) * uy + std::sin(t) * vy;
                traits.emplace_back(px, py, qx, qy);
                px = qx;
                py = qy;
            }
        }
    }
    if (traits.empty()) {
        return;
    }
    // Decided on the chords actually kept after culling, not on the pieces.
    const bool epais = traits.size() <= Traits_Epais_Max;
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing, epais);
    QPen crayon(surcouche.couleur);
    // A cosmetic pen keeps its width in pixels, whatever the painter's transform.
    crayon.setCosmetic(true);
    crayon.setWidthF(epais ? surcouche.epaisseur : 1.0);
    crayon.setCapStyle(Qt::RoundCap);
    peintre.setPen(crayon);
    peintre.drawLines(traits.data(), static_cast<int>(traits.size()));
    peintre.restore();
}

}  // namespace brenvale::shell
