/*
 * Vector and 3 x 3 matrix arithmetic on Point3D and Matrice3x3. Matrices are read column by
 * column, so Applique_Matrice computes m . v. Inverse_Matrice divides the adjugate by Determinant
 * and throws only when the determinant is exactly zero. Vers_Repere_Local applies such a matrix
 * and then subtracts a translation to bring a point into a local frame.
 */
#include "geometry/geometrie.h"

#include <algorithm>
#include <cmath>

namespace brenvale {

Erreur_Matrice_Singuliere::Erreur_Matrice_Singuliere()
    : Erreur_Brenvale("repère dégénéré : matrice de déterminant nul, non inversible")
{
}

double Produit_Scalaire(const Point3D& a, const Point3D& b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

Point3D Produit_Vectoriel(const Point3D& a, const Point3D& b)
{
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

Point3D Difference(const Point3D& a, const Point3D& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

Point3D Ajoute_Multiple(const Point3D& a, const Point3D& b, double k)
{
    return {a.X + k * b.X, a.Y + k * b.Y, a.Z + k * b.Z};
}

Point3D Normalise(const Point3D& v)
{
    const double l = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    if (l == 0.0) {
        return {};
    }
    return {v.X / l, v.Y / l, v.Z / l};
}

Point3D A_L_Echelle(const Point3D& v)
{
    // A squared length that underflows to 0 or overflows leaves Normalise nothing usable to divide
    // by. For example, (0,0,1e-200) squares to 0 and would normalise to the zero vector.
    const double carre = Produit_Scalaire(v, v);
    if (carre != 0.0 && std::isfinite(carre)) {
        return v;
    }
    // Dividing by the largest magnitude puts every coordinate in [-1, 1], with at least one at ±1.
    // The new squared length then lies in [1, 3].
    const double plus_grande = std::max({std::abs(v.X), std::abs(v.Y), std::abs(v.Z)});
    if (plus_grande == 0.0 || !std::isfinite(plus_grande)) {
        return v;
    }
    return {v.X / plus_grande, v.Y / plus_grande, v.Z / plus_grande};
}

Point3D Normale_Plan(const Point3D& p, const Point3D& q, const Point3D& r)
{
    return Normalise(Produit_Vectoriel(Difference(p, q), Difference(r, q)));
}

Matrice3x3 Matrice_Colonnes(const Point3D& a, const Point3D& b, const Point3D& c)
{
    return {{a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z}};
}

double Determinant(const Matrice3x3& mat)
{
    const double* m = mat.m;
    // m1..m9 of the storage order are m[0]..m[8].
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[3] * (m[1] * m[8] - m[2] * m[7]) +
           m[6] * (m[1] * m[5] - m[2] * m[4]);
}

Matrice3x3 Inverse_Matrice(const Matrice3x3& mat)
{
    const double d = Determinant(mat);
    // This is an exact test, so a nearly singular matrix is still inverted rather than refused.
    if (d == 0.0) {
        throw Erreur_Matrice_Singuliere();
    }
    const double* m = mat.m;
    return {{(m[4] * m[8] - m[7] * m[5]) / d, -(m[1] * m[8] - m[7] * m[2]) / d,
             (m[1] * m[5] - m[4] * m[2]) / d, -(m[3] * m[8] - m[6] * m[5]) / d,
             (m[0] * m[8] - m[6] * m[2]) / d, -(m[0] * m[5] - m[3] * m[2]) / d,
             (m[3] * m[7] - m[6] * m[4]) / d, -(m[0] * m[7] - m[6] * m[1]) / d,
             (m[0] * m[4] - m[3] * m[1]) / d}};
}

Point3D Applique_Matrice(const Matrice3x3& mat, const Point3D& v)
{
    const double* m = mat.m;
    return {m[0] * v.X + m[3] * v.Y + m[6] * v.Z, m[1] * v.X + m[4] * v.Y + m[7] * v.Z,
            m[2] * v.X + m[5] * v.Y + m[8] * v.Z};
}

void Vers_Repere_Local(const Matrice3x3& m, const Point3D& t, Point3D& p)
{
    // The rotation is applied first, then t is subtracted in the rotated space.
    p = Difference(Applique_Matrice(m, p), t);
}

}  // namespace brenvale
