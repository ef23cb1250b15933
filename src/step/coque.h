// One open shell of faces, built from the pieces of curve that bound them: the faces of one part.
//
// The faces are given as their makers describe them: a plane bounded by outlines of segments and
// arcs, the wall an outline sweeps along a vector, the surface a segment or an arc sweeps in a
// full turn about an axis. The shell writes each as an ADVANCED_FACE on an elementary surface
// (plane, cylinder, cone, torus) and shares what faces have in common: points closer than
// Tolerance_STEP are one vertex, and the same segment or arc between two vertices is one edge
// (used forwards by one face and, as a rule, backwards by its neighbour), so that a hole's wall
// and bottom meet along one circle.
//
// Every face's loops run counterclockwise about its normal, the inner loop of a ring clockwise;
// on a cylinder, cone or torus the loop goes round the surface's parameter rectangle (bottom
// circle, seam edge, top circle backwards, seam edge backwards) and the face's sense says whether
// that matches the surface's own normal. Degenerate pieces (shorter than the tolerance, arcs of a
// smaller radius) are left out of the loops, and a face that has no area left is not written: a
// reader cannot build it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/geometrie.h"
#include "step/entites.h"

namespace brenvale {

// Below this distance (mm) two points are one, as the file's uncertainty says.
inline constexpr double Tolerance_STEP = 1e-7;

// A segment from Debut to Fin, or an arc of centre Centre that runs counterclockwise about the
// unit vector Axe from Debut to Fin, a full circle when Fin equals Debut.
struct Morceau_Courbe {
    Point3D Debut;
    Point3D Fin;
    bool Arc = false;
    Point3D Centre;
    Point3D Axe;
};

class Coque_STEP {
public:
    explicit Coque_STEP(Sortie_STEP& sortie) : sortie_(sortie) {}

    // A plane through `point` of unit normal `normale`, inside the closed outline `exterieur`
    // and outside the closed outline `interieur` (none when empty). Either outline may run
    // either way.
    void Face_Plane(const Point3D& point, const Point3D& normale,
                    std::span<const Morceau_Courbe> exterieur,
                    std::span<const Morceau_Courbe> interieur, Couleur_STEP couleur);
    // The wall that the outline sweeps along `vecteur`: one face per piece, a plane for a segment
    // and a cylinder for an arc (which must be swept along its axis).
    void Faces_Balayees(std::span<const Morceau_Courbe> directrice, const Point3D& vecteur,
                        Couleur_STEP couleur);
    // The surface that `generatrice` sweeps in a full turn about the axis through `origine` along
    // the unit vector `axe`: a cone, a cylinder or a flat ring for a segment, a torus for an arc
    // whose plane holds the axis.
    void Face_Revolution(const Point3D& origine, const Point3D& axe,
                         const Morceau_Courbe& generatrice, Couleur_STEP couleur);

    // The faces written so far, in order, with their colours.
    const std::vector<Sortie_STEP::Face_Coloree>& Faces() const { return faces_; }

private:
    struct Sommet {
        Point3D Position;
        std::int64_t Point = 0;
        std::int64_t Numero = 0;
    };
    struct Repere_Ecrit {
        Point3D Origine;
        Point3D Axe;
        Point3D Reference;
        std::int64_t Numero = 0;
    };
    struct Arete {
        std::size_t Debut = 0;  // indices in sommets_
        std::size_t Fin = 0;
        Point3D Milieu;  // the point halfway along it, which tells apart two edges between the
                         // same vertices
        Point3D Axe;     // of a circle: which way it runs
        std::int64_t Numero = 0;
    };

    // A point or a placement already written for this shell is written once.
    std::int64_t Point(const Point3D& p);
    std::int64_t Repere(const Point3D& origine, const Point3D& axe, const Point3D& reference);
    std::size_t Sommet_En(const Point3D& p);
    // The edge along the piece, as the piece runs; nothing for a degenerate piece.
    bool Arete_De(const Morceau_Courbe& m, Arete_Orientee& resultat);
    // The edges of an outline, in order, without its degenerate pieces.
    std::vector<Arete_Orientee> Aretes_De(std::span<const Morceau_Courbe> contour);
    void Ajoute_Face(std::span<const std::int64_t> limites, std::int64_t surface, bool meme_sens,
                     Couleur_STEP couleur);

    Sortie_STEP& sortie_;
    std::vector<std::pair<Point3D, std::int64_t>> points_;
    std::vector<Repere_Ecrit> reperes_;
    std::vector<Sommet> sommets_;
    std::vector<Arete> aretes_;
    std::vector<Sortie_STEP::Face_Coloree> faces_;
};

// Twice the area the outline encloses, signed: positive when it runs counterclockwise about the
// unit vector `normale`. Exact for segments and arcs alike.
double Aire_Double(std::span<const Morceau_Courbe> contour, const Point3D& normale);

// atan(x) for x >= 0, within a few units in the last place, from additions, products, quotients
// and square roots alone, which IEEE 754 rounds exactly: the C libraries of Linux and Windows may
// differ in the last bit of atan, and a cone's half-angle must be the same bytes on both.
double Arc_Tangente(double x);

// The angle (radians, in (0, 2 pi]) an arc sweeps from its start to its end; 2 pi for a circle.
double Balayage(const Morceau_Courbe& arc);

}  // namespace brenvale
