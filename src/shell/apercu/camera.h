// The orthographic camera of the 3D preview: where a model point lands on the screen, and the
// moves a user makes with the mouse.
#pragma once

#include <array>
#include <span>

#include "conversion/apercu_scene.h"
#include "geometry/geometrie.h"

namespace brenvale::shell {

// How far a drag of one pixel turns the model.
inline constexpr double Radians_Par_Pixel = 0.01;

// A point or a vector on the screen, in pixels; y grows downwards.
struct Point_Ecran {
    double x = 0.0;
    double y = 0.0;
};

// The view turns the model about `cible`, which lands at the centre of the image. The rows of
// `axes` are the screen's right, up and towards-the-viewer directions in model space, a rotation.
class Camera_Apercu {
public:
    Camera_Apercu() { Vue_Isometrique(); }

    // The image size in pixels.
    void Taille(int largeur, int hauteur);
    int Largeur() const { return largeur_; }
    int Hauteur() const { return hauteur_; }

    // Looking down the model's -Z, X to the right and Y up.
    void Vue_Dessus();
    // Looking along +Y at the face y = min: X to the right, Z up.
    void Vue_Face();
    // Looking from the front-right-top corner (+X, -Y, +Z) with Z up.
    void Vue_Isometrique();

    // Pixels per millimetre, and the model point at the centre of the image.
    double Echelle() const { return echelle_; }
    void Echelle(double pixels_par_mm);
    const Point3D& Cible() const { return cible_; }
    void Cible(const Point3D& p) { cible_ = p; }
    const std::array<double, 9>& Axes() const { return axes_; }

    // Where the model point lands in the image.
    Point_Ecran Projette(const Point3D& p) const;
    // The projection as an affine map: screen x = a[0..2]·p + a[3], screen y = a[4..6]·p + a[7].
    std::array<double, 8> Application() const;

    // Turns the model as a mouse drag of (dx, dy) pixels does: sideways about the model's Z axis,
    // up and down about the screen's horizontal axis, both about `cible`.
    void Orbite(double dx, double dy);
    // Slides the model with the mouse by (dx, dy) pixels.
    void Deplace(double dx, double dy);
    // Multiplies the scale by `facteur`, keeping the model point under (x, y) where it is.
    void Zoom(double facteur, double x, double y);

    // Chooses the centre and scale that show every piece of the groups, leaving `marge` (a
    // fraction of the image, each side) free. The direction of view stays. Returns false, changing
    // nothing, when the groups hold nothing.
    bool Cadre(std::span<const Groupe_Apercu> groupes, double marge = 0.05);

private:
    void Axes_Depuis(const Point3D& vers_observateur, const Point3D& haut);

    std::array<double, 9> axes_{};
    Point3D cible_;
    double echelle_ = 1.0;
    int largeur_ = 1;
    int hauteur_ = 1;
};

// The smallest and largest screen x and y that the pieces reach under the affine map of
// Camera_Apercu::Application; arcs are bounded exactly, not sampled. `vide` tells there was none.
struct Etendue_Ecran {
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    bool vide = true;
};
Etendue_Ecran Etendue(std::span<const Groupe_Apercu> groupes, const std::array<double, 8>& a);

}  // namespace brenvale::shell
