#include "geometry/geometrie.h"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

void Attend_Point(const Point3D& attendu, const Point3D& obtenu, double tolerance = 1e-12)
{
    EXPECT_NEAR(attendu.X, obtenu.X, tolerance);
    EXPECT_NEAR(attendu.Y, obtenu.Y, tolerance);
    EXPECT_NEAR(attendu.Z, obtenu.Z, tolerance);
}

struct Cas_Normalise {
    Point3D entree;
    Point3D attendu;
};

TEST(Geometrie, NormaliseKeepsZeroAndScalesOthers)
{
    const Cas_Normalise cas[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{3, 4, 0}, {0.6, 0.8, 0}},
        {{0, 0, -2}, {0, 0, -1}},
        {{1e-100, 0, 0}, {1, 0, 0}},  // no tolerance: a tiny vector is still divided
    };
    for (const auto& c : cas) {
        Attend_Point(c.attendu, Normalise(c.entree));
    }
}

TEST(Geometrie, CrossProductAndPlaneNormal)
{
    EXPECT_EQ((Point3D{0, -1, 0}), Produit_Vectoriel({1, 0, 0}, {0, 0, 1}));
    EXPECT_EQ((Point3D{0, 0, 0}), Normale_Plan({0, 0, 0}, {1, 1, 1}, {2, 2, 2}));
    EXPECT_EQ((Point3D{0, 0, 0}), Normale_Plan({1, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    // q is the common corner; swapping p and r reverses the normal.
    Attend_Point({0, 0, 1}, Normale_Plan({1, 0, 0}, {0, 0, 0}, {0, 1, 0}));
    Attend_Point({0, 0, -1}, Normale_Plan({0, 1, 0}, {0, 0, 0}, {1, 0, 0}));
}

TEST(Geometrie, NegationThroughAjouteMultipleIsExact)
{
    const Point3D v{0.1, -2.5, 1e-17};
    EXPECT_EQ((Point3D{-0.1, 2.5, -1e-17}), Ajoute_Multiple({}, v, -1));
    EXPECT_EQ((Point3D{-1, 2, 3}), Difference({1, 2, 3}, {2, 0, 0}));
    EXPECT_DOUBLE_EQ(32.0, Produit_Scalaire({1, 2, 3}, {4, 5, 6}));
}

TEST(Geometrie, MatricesAreStoredColumnByColumn)
{
    const Matrice3x3 m = Matrice_Colonnes({1, 2, 3}, {4, 5, 6}, {7, 8, 10});
    EXPECT_EQ((Matrice3x3{{1, 2, 3, 4, 5, 6, 7, 8, 10}}), m);
    // v.X times the first column plus v.Y times the second plus v.Z times the third.
    EXPECT_EQ((Point3D{1 + 8 + 21, 2 + 10 + 24, 3 + 12 + 30}), Applique_Matrice(m, {1, 2, 3}));
    EXPECT_DOUBLE_EQ(-3.0, Determinant(m));
}

TEST(Geometrie, InverseUndoesTheMatrix)
{
    const Matrice3x3 identite = Matrice_Colonnes({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    EXPECT_DOUBLE_EQ(1.0, Determinant(identite));
    EXPECT_EQ(identite, Inverse_Matrice(identite));

    // Determinant -1: the inverse is the transpose.
    const Matrice3x3 gauche = Matrice_Colonnes({0, -1, 0}, {1, 0, 0}, {0, 0, -1});
    EXPECT_DOUBLE_EQ(-1.0, Determinant(gauche));
    EXPECT_EQ(Matrice_Colonnes({0, 1, 0}, {-1, 0, 0}, {0, 0, -1}), Inverse_Matrice(gauche));

    const Matrice3x3 quelconque = Matrice_Colonnes({2, 1, 0.5}, {-1, 3, 2}, {0.25, 0, 4});
    const Point3D p{1.5, -7, 3.25};
    Attend_Point(p, Applique_Matrice(Inverse_Matrice(quelconque), Applique_Matrice(quelconque, p)));
}

TEST(Geometrie, InverseOfASingularMatrixThrows)
{
    // A frame whose first axis is zero (3D_DIR parallel to 3D_NOR) and one with a doubled axis.
    EXPECT_THROW(Inverse_Matrice(Matrice_Colonnes({0, 0, 0}, {0, 1, 0}, {0, 0, 1})),
                 Erreur_Matrice_Singuliere);
    EXPECT_THROW(Inverse_Matrice(Matrice_Colonnes({1, 0, 0}, {0, 0, 1}, {0, 0, 1})),
                 Erreur_Matrice_Singuliere);
}

TEST(Geometrie, VersRepereLocal)
{
    const Matrice3x3 identite = Matrice_Colonnes({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    Point3D p{1, 2, 3};
    Vers_Repere_Local(identite, {1, 2, 3}, p);
    EXPECT_EQ((Point3D{0, 0, 0}), p);

    // A world point into a frame: inverse matrix, translation = inverse . origin.
    const Matrice3x3 m = Matrice_Colonnes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    const Matrice3x3 mi = Inverse_Matrice(m);
    const Point3D origine{10, 0, 0};
    Point3D q{10, 5, 2};
    Vers_Repere_Local(mi, Applique_Matrice(mi, origine), q);
    Attend_Point({5, 0, 2}, q);
}

}  // namespace
}  // namespace brenvale
