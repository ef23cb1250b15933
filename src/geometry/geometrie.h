// Points, vectors, 3 x 3 matrices and frames, and the arithmetic on them.
// Pure values and pure functions: no I/O, no state.
#pragma once

#include "base/erreur.h"

namespace brenvale {

// A point or a vector alike.
struct Point3D {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    friend bool operator==(const Point3D&, const Point3D&) = default;
};

// Nine values stored column by column: m[0..2] is the first column, m[3..5] the second,
// m[6..8] the third.
struct Matrice3x3 {
    double m[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    friend bool operator==(const Matrice3x3&, const Matrice3x3&) = default;
};

// A frame. Nothing promises unit length, orthogonality or a handedness.
struct Repere3D {
    Point3D Origine;
    Point3D Axe_X;
    Point3D Axe_Y;
    Point3D Axe_Z;
    friend bool operator==(const Repere3D&, const Repere3D&) = default;
};

// Inversion of a matrix whose determinant is exactly zero (a frame with a zero or doubled axis).
class Erreur_Matrice_Singuliere : public Erreur_Brenvale {
public:
    Erreur_Matrice_Singuliere();
};

// a.b
double Produit_Scalaire(const Point3D& a, const Point3D& b);
// a x b
Point3D Produit_Vectoriel(const Point3D& a, const Point3D& b);
// a - b
Point3D Difference(const Point3D& a, const Point3D& b);
// a + k.b; Ajoute_Multiple({}, v, -1) is the exact negation of v.
Point3D Ajoute_Multiple(const Point3D& a, const Point3D& b, double k);
// v divided by its length; the zero vector stays zero (no tolerance).
Point3D Normalise(const Point3D& v);
// A vector whose squared length is 0 or beyond a double though a coordinate is not 0 (0;0;1e-200,
// 1e200;1e200;1e200), divided by its largest coordinate: the same direction, of a length that
// Normalise can take. Every other vector is returned as it is, to the last bit.
Point3D A_L_Echelle(const Point3D& v);
// Unit normal of the plane through p, q, r with q as the common corner; (0,0,0) when degenerate.
Point3D Normale_Plan(const Point3D& p, const Point3D& q, const Point3D& r);
// The matrix whose columns are a, b, c.
Matrice3x3 Matrice_Colonnes(const Point3D& a, const Point3D& b, const Point3D& c);
double Determinant(const Matrice3x3& m);
// Adjugate over determinant; throws Erreur_Matrice_Singuliere when the determinant is exactly 0.
Matrice3x3 Inverse_Matrice(const Matrice3x3& m);
// m . v
Point3D Applique_Matrice(const Matrice3x3& m, const Point3D& v);
// p becomes m . p - t
void Vers_Repere_Local(const Matrice3x3& m, const Point3D& t, Point3D& p);

}  // namespace brenvale
