/*
 * Maps model points to screen pixels with an orthographic camera and bounds what preview groups
 * cover on screen. The camera holds a rotation (rows: right, up, towards the viewer), a target
 * projected to the image centre, a scale in pixels per millimetre and the image size; Application
 * turns these into the affine map that Projette and Etendue apply. Orbite, Deplace and Zoom change
 * the rotation, target and scale from mouse moves, and Cadre runs Etendue with the axes alone to
 * centre and scale the view on the groups.
 */
#include "apercu/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brenvale::shell {

namespace {

constexpr double Tour = 2 * std::numbers::pi;
// Radians of turn per pixel of drag: half a turn across a 314-pixel drag.
constexpr double Echelle_Min = 1e-6;
// With Echelle_Min, keeps the scale positive, so the divisions by echelle_ in Deplace and Zoom
// never divide by zero.
constexpr double Echelle_Max = 1e6;

// Row i of the row-major 3×3 rotation: 0 right, 1 up, 2 towards the viewer.
Point3D Ligne_Axes(const std::array<double, 9>& axes, int i)
{
    const auto k = static_cast<std::size_t>(3 * i);
    return {axes[k], axes[k + 1], axes[k + 2]};
}

void Pose_Ligne(std::array<double, 9>& axes, int i, const Point3D& v)
{
    const auto k = static_cast<std::size_t>(3 * i);
    axes[k] = v.X;
    axes[k + 1] = v.Y;
    axes[k + 2] = v.Z;
}

// The dot product of map entries k..k+2 with p, without the offset.
double Lineaire(const std::array<double, 8>& a, std::size_t k, const Point_F& p)
{
    return a[k] * p[0] + a[k + 1] * p[1] + a[k + 2] * p[2];
}

// Grows [min, max] to hold c + cos(t)·u + sin(t)·v for t in [0, balayage].
void Etendue_Arc(double c, double u, double v, double balayage, double& min, double& max)
{
    const auto tient = [&](double valeur) {
        min = std::min(min, valeur);
        max = std::max(max, valeur);
    };
    // The arc's two ends, at t = 0 and t = balayage.
    tient(c + u);
    tient(c + std::cos(balayage) * u + std::sin(balayage) * v);
    // c + A·cos(t - phi): the extremes sit at phi and phi + π.
    const double amplitude = std::hypot(u, v);
    double phi = std::atan2(v, u);
    for (int i = 0; i < 2; ++i, phi += std::numbers::pi) {
        // An extreme counts only if the arc reaches its angle: u = 0, v = 1 gives phi = π/2, so a
        // quarter arc reaches the maximum c + 1 but not the minimum at 3π/2.
        double t = std::fmod(phi, Tour);
        if (t < 0) t += Tour;
        if (t <= balayage) tient(c + (i == 0 ? amplitude : -amplitude));
    }
}

}  // namespace

Etendue_Ecran Etendue(std::span<const Groupe_Apercu> groupes, const std::array<double, 8>& a)
{
    Etendue_Ecran e;
    // Infinite starting bounds let the first point set both ends.
    e.x_min = e.y_min = HUGE_VAL;
    e.x_max = e.y_max = -HUGE_VAL;
    const auto point = [&](const Point_F& p) {
        const double x = Lineaire(a, 0, p) + a[3];
        const double y = Lineaire(a, 4, p) + a[7];
        e.x_min = std::min(e.x_min, x);
        e.x_max = std::max(e.x_max, x);
        e.y_min = std::min(e.y_min, y);
        e.y_max = std::max(e.y_max, y);
        e.vide = false;
    };
    for (const auto& g : groupes) {
        for (const auto& s : g.segments) {
            point(s.a);
            point(s.b);
        }
        for (const auto& arc : g.arcs) {
            Etendue_Arc(Lineaire(a, 0, arc.centre) + a[3], Lineaire(a, 0, arc.u),
                        Lineaire(a, 0, arc.v), arc.balayage, e.x_min, e.x_max);
            Etendue_Arc(Lineaire(a, 4, arc.centre) + a[7], Lineaire(a, 4, arc.u),
                        Lineaire(a, 4, arc.v), arc.balayage, e.y_min, e.y_max);
            e.vide = false;
        }
        for (const auto& p : g.points) point(p);
        for (const auto& p : g.notes) point(p);
    }
    // With no piece, the infinite bounds become zeros and vide stays true.
    if (e.vide) {
        e = {};
    }
    return e;
}

void Camera_Apercu::Taille(int largeur, int hauteur)
{
    // At least one pixel each way, so the centre and the fitting in Cadre work with a real size.
    largeur_ = std::max(1, largeur);
    hauteur_ = std::max(1, hauteur);
}

void Camera_Apercu::Axes_Depuis(const Point3D& vers_observateur, const Point3D& haut)
{
    // y is haut with its part along z removed, then normalised; right is y × z, giving a
    // right-handed orthonormal basis. haut must not be parallel to vers_observateur.
    const Point3D z = Normalise(vers_observateur);
    const Point3D y = Normalise(Ajoute_Multiple(haut, z, -Produit_Scalaire(haut, z)));
    Pose_Ligne(axes_, 0, Produit_Vectoriel(y, z));
    Pose_Ligne(axes_, 1, y);
    Pose_Ligne(axes_, 2, z);
}

void Camera_Apercu::Vue_Dessus() { Axes_Depuis({0, 0, 1}, {0, 1, 0}); }

void Camera_Apercu::Vue_Face() { Axes_Depuis({0, -1, 0}, {0, 0, 1}); }

void Camera_Apercu::Vue_Isometrique() { Axes_Depuis({1, -1, 1}, {0, 0, 1}); }

void Camera_Apercu::Echelle(double pixels_par_mm)
{
    echelle_ = std::clamp(pixels_par_mm, Echelle_Min, Echelle_Max);
}

std::array<double, 8> Camera_Apercu::Application() const
{
    const Point3D droite = Ligne_Axes(axes_, 0);
    const Point3D haut = Ligne_Axes(axes_, 1);
    const double s = echelle_;
    // Screen y uses minus up because it grows downwards; the offsets cancel the target's own
    // terms, so Projette(cible_) gives exactly (largeur/2, hauteur/2).
    return {s * droite.X, s * droite.Y,
            s * droite.Z, largeur_ / 2.0 - s * Produit_Scalaire(droite, cible_),
            -s * haut.X,  -s * haut.Y,
            -s * haut.Z,  hauteur_ / 2.0 + s * Produit_Scalaire(haut, cible_)};
}

Point_Ecran Camera_Apercu::Projette(const Point3D& p) const
{
    const auto a = Application();
    return {a[0] * p.X + a[1] * p.Y + a[2] * p.Z + a[3],
            a[4] * p.X + a[5] * p.Y + a[6] * p.Z + a[7]};
}

void Camera_Apercu::Orbite(double dx, double dy)
{
    // Sideways: the model turns about its own Z axis, so that its vertical stays vertical.
    const double lacet = dx * Radians_Par_Pixel;
    const double c = std::cos(lacet);
    const double s = std::sin(lacet);
    for (int i = 0; i < 3; ++i) {
        const Point3D r = Ligne_Axes(axes_, i);
        Pose_Ligne(axes_, i, {c * r.X + s * r.Y, -s * r.X + c * r.Y, r.Z});
    }
    // Up and down: about the screen's horizontal axis; dragging down brings the top forward.
    const double tangage = dy * Radians_Par_Pixel;
    const Point3D haut = Ligne_Axes(axes_, 1);
    const Point3D vers = Ligne_Axes(axes_, 2);
    const double ct = std::cos(tangage);
    const double st = std::sin(tangage);
    // Up and towards turn together in their plane; a 100-pixel drag turns one radian.
    const Point3D nouveau_vers = Ajoute_Multiple(Ajoute_Multiple({}, haut, st), vers, ct);
    const Point3D nouveau_haut = Ajoute_Multiple(Ajoute_Multiple({}, haut, ct), vers, -st);
    // Rebuilt orthonormal, so that rounding does not pile up over many drags.
    Axes_Depuis(nouveau_vers, nouveau_haut);
}

void Camera_Apercu::Deplace(double dx, double dy)
{
    // A pixel is 1/echelle_ mm; moving the target against the drag makes the model follow the
    // mouse, with y's sign flipped because screen y grows downwards.
    cible_ = Ajoute_Multiple(cible_, Ligne_Axes(axes_, 0), -dx / echelle_);
    cible_ = Ajoute_Multiple(cible_, Ligne_Axes(axes_, 1), dy / echelle_);
}

void Camera_Apercu::Zoom(double facteur, double x, double y)
{
    const double avant = echelle_;
    Echelle(echelle_ * facteur);
    // The model point under (x, y) before and after must be the same.
    const double k = 1 / avant - 1 / echelle_;
    cible_ = Ajoute_Multiple(cible_, Ligne_Axes(axes_, 0), (x - largeur_ / 2.0) * k);
    cible_ = Ajoute_Multiple(cible_, Ligne_Axes(axes_, 1), -(y - hauteur_ / 2.0) * k);
}

bool Camera_Apercu::Cadre(std::span<const Groupe_Apercu> groupes, double marge)
{
    const Point3D droite = Ligne_Axes(axes_, 0);
    const Point3D haut = Ligne_Axes(axes_, 1);
    const Point3D vers = Ligne_Axes(axes_, 2);
    // With zero offsets and unit scale, Etendue yields millimetre bounds along the screen's right
    // and up; the second pass, along the viewing direction, gives depth, whose middle only places
    // the target.
    const auto plan =
        Etendue(groupes, {droite.X, droite.Y, droite.Z, 0, haut.X, haut.Y, haut.Z, 0});
    if (plan.vide) {
        return false;
    }
    const auto profondeur = Etendue(groupes, {vers.X, vers.Y, vers.Z, 0, 0, 0, 0, 0});
    const double cx = (plan.x_min + plan.x_max) / 2;
    const double cy = (plan.y_min + plan.y_max) / 2;
    const double cz = (profondeur.x_min + profondeur.x_max) / 2;
    cible_ = Ajoute_Multiple(Ajoute_Multiple(Ajoute_Multiple({}, droite, cx), haut, cy), vers, cz);

    // With marge 0.05, 90% of each side is used: 200 mm across 900 px gives 4.05 px/mm, and the
    // smaller of the width and height scales wins.
    const double utile = std::max(0.0, 1 - 2 * marge);
    const double l = plan.x_max - plan.x_min;
    const double h = plan.y_max - plan.y_min;
    double echelle = HUGE_VAL;
    if (l > 0) echelle = std::min(echelle, largeur_ * utile / l);
    if (h > 0) echelle = std::min(echelle, hauteur_ * utile / h);
    // A zero width or height puts no bound on the scale; a single point keeps the current scale.
    if (echelle != HUGE_VAL) {
        Echelle(echelle);
    }
    return true;
}

}  // namespace brenvale::shell
