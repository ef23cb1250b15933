// Feature geometry through a recording emitter: which entities, in which order, with which
// Directory Entry attributes and pointers, and where their points land.
#include "features/features.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/enregistreur.h"

namespace brenvale {
namespace {

using test::Emetteur_Enregistreur;
using test::Entite_Enregistree;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The first DE number handed out; not 1, so that a writer that counts on its own is caught.
constexpr std::int32_t Premier = 41;

// Absolute tolerance per coordinate that Attend_Point uses unless a caller passes its own. It
// leaves room only for double rounding, so any real misplacement of a point fails.
constexpr double Tol = 1e-12;

// Compares each coordinate separately with a non-fatal EXPECT_NEAR. One wrong axis is reported on
// its own, and the rest of the test still runs.
void Attend_Point(const Point3D& attendu, const Point3D& obtenu, double tolerance = Tol)
{
    EXPECT_NEAR(attendu.X, obtenu.X, tolerance);
    EXPECT_NEAR(attendu.Y, obtenu.Y, tolerance);
    EXPECT_NEAR(attendu.Z, obtenu.Z, tolerance);
}

// Reads the nine values of m three at a time as the matrix's columns, in the order a, b, c. A
// matrix whose columns are a frame's X, Y and Z axes is therefore checked against those axes as
// given.
void Attend_Colonnes(const Point3D& a, const Point3D& b, const Point3D& c, const Matrice3x3& m)
{
    Attend_Point(a, {m.m[0], m.m[1], m.m[2]});
    Attend_Point(b, {m.m[3], m.m[4], m.m[5]});
    Attend_Point(c, {m.m[6], m.m[7], m.m[8]});
}

// One entity as a line relative to the first DE number n:
// "+6 100 m+4 c7 b0 s0 f0 -> +2 0" (DE, type, matrix, colour, blank, subordinate, form, pointers).
std::string Resume(const Entite_Enregistree& e, std::int32_t n)
{
    // A pointer of 0 is the null pointer and prints as a bare "0". Any other DE prints as its
    // offset from n, so the tables hold whatever first number the recorder was given: with n = 41,
    // DE 45 prints "+4".
    const auto relatif = [n](std::int32_t de) {
        return de == 0 ? std::string("0") : "+" + std::to_string(de - n);
    };
    const Attributs_DE& a = e.Attributs;
    // The entity's own DE always carries a "+", even at offset 0, so "+0" is the first entity and
    // only a pointer can read "0". Matrix, colour, blank, subordinate and form follow in that
    // fixed order.
    std::string s = "+" + std::to_string(e.DE - n) + " " + std::to_string(e.Type) + " m" +
                    relatif(a.Matrice) + " c" + std::to_string(a.Couleur) + " b" +
                    std::to_string(a.Masque) + " s" + std::to_string(a.Subordonne) + " f" +
                    std::to_string(a.Forme);
    // The arrow and its pointers appear only when the entity has any, so a circle or a note ends
    // at its form number.
    if (!e.Renvois.empty()) {
        s += " ->";
        for (const auto r : e.Renvois) {
            s += " " + relatif(r);
        }
    }
    return s;
}

// Keeps emission order, so ElementsAre on the result checks both which entities were written and
// the order they came in.
std::vector<std::string> Resumes(const Emetteur_Enregistreur& sortie)
{
    std::vector<std::string> lignes;
    for (const auto& e : sortie.entites) {
        lignes.push_back(Resume(e, Premier));
    }
    return lignes;
}

// The frame of the worked examples: what the reader builds from 3D_DIR (0,-1,0), 3D_NOR (0,0,-1).
template <class F>
F Dans_Repere_Exemple(F f)
{
    // Sets only the frame fields, for any feature type that has them. These axes have determinant
    // -1: X × Y is (0,0,-1), opposite Z.
    f.Origine = {0, 0, 0};
    f.Axe_X = {1, 0, 0};
    f.Axe_Y = {0, -1, 0};
    f.Axe_Z = {0, 0, 1};
    return f;
}

// R = 5 and H = 20 are set directly. Rayon_2 is a radius, while Diametre_Lamage stays a diameter,
// so 18 gives the counterbore circle of radius 9 seen in FlatCounterbore.
Feature_Circulaire Trou(double rayon_2 = 0, double rayon_lamage = 0, double diametre_lamage = 0,
                        double prof_lamage = 0, double angle_lamage = 0)
{
    Feature_Circulaire f = Dans_Repere_Exemple(Feature_Circulaire{});
    f.Nom = "T1";
    f.Rayon = 5;
    f.Hauteur = 20;
    f.Rayon_2 = rayon_2;
    f.Rayon_Lamage = rayon_lamage;
    f.Diametre_Lamage = diametre_lamage;
    f.Prof_Lamage = prof_lamage;
    f.Angle_Lamage = angle_lamage;
    return f;
}

Feature_Oblong Oblong(double longueur = 40, double largeur = 10, double hauteur = 8)
{
    Feature_Oblong f = Dans_Repere_Exemple(Feature_Oblong{});
    f.Nom = "R12";
    f.Longueur = longueur;
    f.Largeur = largeur;
    f.Hauteur = hauteur;
    return f;
}

// With the radius first, Rectangle(0) and Rectangle(-3) give sharp pockets of the default 40 × 20
// × 12.
Feature_Rectangle Rectangle(double rayon = 2, double longueur = 40, double largeur = 20,
                            double hauteur = 12)
{
    Feature_Rectangle f = Dans_Repere_Exemple(Feature_Rectangle{});
    f.Nom = "P4";
    f.Longueur = longueur;
    f.Largeur = largeur;
    f.Hauteur = hauteur;
    f.Rayon = rayon;
    return f;
}

// The world point halfway along a recorded arc, from its matrix: type 100 arcs run
// counter-clockwise about the matrix's third column, and equal ends make a full circle.
Point3D Milieu_Arc(const Emetteur_Enregistreur& sortie, const Entite_Enregistree& arc)
{
    // The arc's start and end are local to the matrix its DE entry points at; the local centre is
    // taken to be the origin.
    const Entite_Enregistree& repere = sortie.Par_DE(arc.Attributs.Matrice);
    const double a0 = std::atan2(arc.Points[1].Y, arc.Points[1].X);
    double a1 = std::atan2(arc.Points[2].Y, arc.Points[2].X);
    // Lifts the end angle above the start so the sweep is positive, as for a counter-clockwise
    // arc; equal ends gain a full turn. Start (5,0) and end (-5,0) give 0 and π, so the middle is
    // (0,5). Start and end both at (5,0) give 0 and 2π, so the middle is (-5,0).
    while (a1 <= a0) {
        a1 += 2 * std::numbers::pi;
    }
    // The radius comes from the start point alone; the local Z of the arc is dropped.
    const double rayon = std::hypot(arc.Points[1].X, arc.Points[1].Y);
    const double milieu = (a0 + a1) / 2;
    const Point3D local{rayon * std::cos(milieu), rayon * std::sin(milieu), 0};
    // Local to world: rotate by the matrix, then add its translation, stored as the matrix
    // entity's first point.
    const Point3D monde = Applique_Matrice(repere.Rotation, local);
    return Ajoute_Multiple(repere.Points[0], monde, 1);
}

// ---------------------------------------------------------------------------------------------
// Ecrit_Arc_Repere

struct Cas_Arc {
    // colonne_x and colonne_y are the expected first two matrix columns; the third is expected to
    // be the normal itself. local_debut and local_fin are the arc ends in that matrix.
    const char* nom;
    Point3D debut, fin, centre, normale;
    Point3D colonne_x, colonne_y;
    Point3D local_debut, local_fin;
};

TEST(EcritArcRepere, LocalFrameAndArcEnds)
{
    // The frame follows the start. In the reversed quarter, start minus centre is (0,5,0), so X =
    // (0,1,0) and Y = Z × X = (-1,0,0), and the end (15,0,0) lands at local (0,-5,0), three
    // quarters on counter-clockwise. On the tilted plane, start (0,3,4) gives X = (0,0.6,0.8) and
    // Y = (0,-0.8,0.6), and end (0,-4,3) lands at (0,5,0).
    const Cas_Arc cas[] = {
        {"quart de cercle",
         {15, 0, 0},
         {10, 5, 0},
         {10, 0, 0},
         {0, 0, 1},
         {1, 0, 0},
         {0, 1, 0},
         {5, 0, 0},
         {0, 5, 0}},
        {"quart inverse: les trois autres quarts",
         {10, 5, 0},
         {15, 0, 0},
         {10, 0, 0},
         {0, 0, 1},
         {0, 1, 0},
         {-1, 0, 0},
         {5, 0, 0},
         {0, -5, 0}},
        {"cercle complet",
         {15, 0, 0},
         {15, 0, 0},
         {10, 0, 0},
         {0, 0, 1},
         {1, 0, 0},
         {0, 1, 0},
         {5, 0, 0},
         {5, 0, 0}},
        {"demi-cercle",
         {15, 0, 0},
         {5, 0, 0},
         {10, 0, 0},
         {0, 0, 1},
         {1, 0, 0},
         {0, 1, 0},
         {5, 0, 0},
         {-5, 0, 0}},
        {"fin hors du plan: sa cote locale tombe",
         {15, 0, 0},
         {10, 5, 3},
         {10, 0, 0},
         {0, 0, 1},
         {1, 0, 0},
         {0, 1, 0},
         {5, 0, 0},
         {0, 5, 0}},
        {"plan incline",
         {0, 3, 4},
         {0, -4, 3},
         {0, 0, 0},
         {1, 0, 0},
         {0, 0.6, 0.8},
         {0, -0.8, 0.6},
         {5, 0, 0},
         {0, 5, 0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Emetteur_Enregistreur sortie(Premier);
        // The returned DE is the arc's, not the matrix's, as checked against the second entity
        // below.
        const auto de =
            Ecrit_Arc_Repere(sortie, c.debut, c.fin, c.centre, c.normale, "Oblong", 0, 1);
        // Exactly two entities, the 124 matrix first so the arc can point back at it.
        ASSERT_EQ(2u, sortie.entites.size());
        const auto& matrice = sortie.entites[0];
        const auto& arc = sortie.entites[1];
        EXPECT_EQ(arc.DE, de);
        Attend_Colonnes(c.colonne_x, c.colonne_y, c.normale, matrice.Rotation);
        // The matrix's translation must be the centre exactly, with no tolerance.
        EXPECT_EQ(c.centre, matrice.Points[0]);
        Attend_Point({0, 0, 0}, arc.Points[0]);
        Attend_Point(c.local_debut, arc.Points[1]);
        Attend_Point(c.local_fin, arc.Points[2]);
    }
}

TEST(EcritArcRepere, NormalIsUsedUnscaled)
{
    Emetteur_Enregistreur sortie(Premier);
    Ecrit_Arc_Repere(sortie, {15, 0, 0}, {10, 5, 0}, {10, 0, 0}, {0, 0, 2}, "Oblong", 0, 1);
    // A normal of length 2 goes into the third column as is, while X and Y stay unit length; the
    // end still lands at (0,5,0).
    Attend_Colonnes({1, 0, 0}, {0, 1, 0}, {0, 0, 2}, sortie.entites[0].Rotation);
    Attend_Point({0, 5, 0}, sortie.entites[1].Points[2]);
}

TEST(EcritArcRepere, DirectoryAttributes)
{
    struct Cas {
        const char* libelle;
        std::int32_t masque, subordonne, couleur;
    };
    // Colour comes from the label: 5 for "Oblong", 6 for "Magenta", 8 for an unknown one. Blank
    // and subordinate pass straight through to the arc. DE numbers advance by 2 per entity, so the
    // arc is +2 and its matrix pointer reads m+0.
    const Cas cas[] = {{"Oblong", 0, 1, 5}, {"Magenta", 1, 0, 6}, {"inconnu", 1, 1, 8}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.libelle);
        Emetteur_Enregistreur sortie(Premier);
        Ecrit_Arc_Repere(sortie, {15, 0, 0}, {10, 5, 0}, {10, 0, 0}, {0, 0, 1}, c.libelle, c.masque,
                         c.subordonne);
        // The matrix is always blanked, independent, colour 2, whatever the arguments.
        EXPECT_THAT(Resumes(sortie), ElementsAre("+0 124 m0 c2 b1 s0 f0",
                                                 "+2 100 m+0 c" + std::to_string(c.couleur) + " b" +
                                                     std::to_string(c.masque) + " s" +
                                                     std::to_string(c.subordonne) + " f0"));
    }
}

TEST(EcritArcRepere, DegenerateFrameThrowsAfterTheMatrix)
{
    struct Cas {
        const char* nom;
        Point3D debut, centre, normale;
    };
    // A zero normal, and one along start − centre = (5,0,0), both leave no second axis. The 124 is
    // already recorded when the error is thrown, unlike the zero-radius case below.
    const Cas cas[] = {
        {"normale nulle", {15, 0, 0}, {10, 0, 0}, {0, 0, 0}},
        {"normale parallele au rayon", {15, 0, 0}, {10, 0, 0}, {-3, 0, 0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Emetteur_Enregistreur sortie(Premier);
        EXPECT_THROW(
            Ecrit_Arc_Repere(sortie, c.debut, {10, 5, 0}, c.centre, c.normale, "Oblong", 0, 1),
            Erreur_Matrice_Singuliere);
        EXPECT_EQ((std::vector<std::int32_t>{124}), sortie.Types());
    }
}

// An arc whose start is its centre has no radius to give its frame a direction: refused before
// its matrix. A radius far below a double's squared range still gives one.
TEST(EcritArcRepere, RadiusOfZeroThrowsBeforeTheMatrixATinyOneDoesNot)
{
    Emetteur_Enregistreur sortie(Premier);
    EXPECT_THROW(
        Ecrit_Arc_Repere(sortie, {10, 0, 0}, {10, 5, 0}, {10, 0, 0}, {0, 0, 1}, "Oblong", 0, 1),
        Erreur_Arc_Sans_Rayon);
    // The refused call left the emitter empty, so the second call on the same emitter accounts for
    // both entities checked afterwards.
    EXPECT_TRUE(sortie.Types().empty());
    // 1e-320 is subnormal: its square underflows to 0, yet the start still gives the frame a
    // direction.
    EXPECT_NO_THROW(
        Ecrit_Arc_Repere(sortie, {1e-320, 0, 0}, {0, 1e-320, 0}, {}, {0, 0, 1}, "Oblong", 0, 1));
    EXPECT_EQ((std::vector<std::int32_t>{124, 100}), sortie.Types());
}

// ---------------------------------------------------------------------------------------------
// Ecriture_Circulaire: the entity tables of each variant.

struct Cas_Table {
    const char* nom;
    Feature_Circulaire feature;
    std::vector<std::string> attendu;
};

TEST(EcritureCirculaire, EntityTables)
{
    const std::vector<std::string> ouverture = {
        "+0 116 m0 c5 b0 s1 f0",  // marker point
        "+2 124 m0 c4 b0 s1 f0",  // AXIS matrix
        "+4 124 m0 c2 b1 s0 f0",  // feature frame
    };
    // Prepends the three opening entities that every variant shares, so each case lists only what
    // follows them.
    const auto avec_ouverture = [&](std::vector<std::string> suite) {
        std::vector<std::string> tout = ouverture;
        tout.insert(tout.end(), suite.begin(), suite.end());
        return tout;
    };
    // The full bottom of a plain hole: the wall circle in the feature frame (m+4), the cylinder
    // along it, a form 1 plane bounded by the same circle, then the note.
    const std::vector<std::string> fond_plein_7 = {
        "+6 100 m+4 c7 b0 s0 f0", "+8 122 m0 c4 b0 s0 f0 -> +6", "+10 108 m0 c3 b0 s0 f1 -> +6",
        "+12 212 m0 c1 b0 s0 f0"};
    // An inner radius between 0 and R trades the bounded plane for a form 0 plane with a null
    // pointer, trimmed by two curves on surface: outer circle +6, then inner +8. R2 of R or more
    // leaves no bottom at all, and a negative R2 reads as 0. With a fillet, the counterbore keys
    // are ignored, and a counterbore diameter of 2R gives the plain hole despite its depth.
    const Cas_Table cas[] = {
        {"simple, R2 = 0", Trou(), avec_ouverture(fond_plein_7)},
        {"simple, R2 negatif: fond plein comme R2 = 0", Trou(-2), avec_ouverture(fond_plein_7)},
        {"simple, 0 < R2 < R", Trou(2),
         avec_ouverture({"+6 100 m+4 c7 b0 s0 f0", "+8 100 m+4 c7 b0 s0 f0",
                         "+10 122 m0 c4 b0 s0 f0 -> +6", "+12 108 m0 c3 b0 s0 f0 -> 0",
                         "+14 142 m0 c3 b1 s0 f0 -> +12 +6", "+16 142 m0 c3 b1 s0 f0 -> +12 +8",
                         "+18 144 m0 c3 b0 s0 f0 -> +12 +14 +16", "+20 212 m0 c1 b0 s0 f0"})},
        {"simple, R2 = R: ni cercle interieur ni fond", Trou(5),
         avec_ouverture(
             {"+6 100 m+4 c7 b0 s0 f0", "+8 122 m0 c4 b0 s0 f0 -> +6", "+10 212 m0 c1 b0 s0 f0"})},
        {"simple, R2 > R", Trou(7),
         avec_ouverture(
             {"+6 100 m+4 c7 b0 s0 f0", "+8 122 m0 c4 b0 s0 f0 -> +6", "+10 212 m0 c1 b0 s0 f0"})},
        {"conge", Trou(0, 2),
         avec_ouverture({"+6 110 m0 c4 b0 s0 f0", "+8 124 m0 c2 b1 s0 f0",
                         "+10 100 m+8 c4 b0 s0 f0", "+12 120 m0 c4 b0 s0 f0 -> +6 +10",
                         "+14 100 m+4 c7 b0 s0 f0", "+16 122 m0 c4 b0 s0 f0 -> +14",
                         "+18 108 m0 c3 b0 s0 f1 -> +14", "+20 212 m0 c1 b0 s0 f0"})},
        {"lamage plat", Trou(0, 0, 18, 6, 0),
         avec_ouverture({"+6 124 m0 c2 b1 s0 f0", "+8 100 m+6 c4 b0 s0 f0",
                         "+10 100 m+6 c4 b0 s0 f0", "+12 108 m0 c3 b0 s0 f0 -> 0",
                         "+14 142 m0 c3 b1 s0 f0 -> +12 +10", "+16 142 m0 c3 b1 s0 f0 -> +12 +8",
                         "+18 144 m0 c5 b0 s0 f0 -> +12 +14 +16", "+20 122 m0 c4 b0 s0 f0 -> +10",
                         "+22 100 m+4 c7 b0 s0 f0", "+24 122 m0 c4 b0 s0 f0 -> +22",
                         "+26 108 m0 c3 b0 s0 f1 -> +22", "+28 212 m0 c1 b0 s0 f0"})},
        {"fraisage", Trou(0, 0, 18, 4, 45),
         avec_ouverture({"+6 110 m0 c4 b0 s0 f0", "+8 110 m0 c4 b0 s0 f0",
                         "+10 120 m0 c4 b0 s0 f0 -> +6 +8", "+12 100 m+4 c7 b0 s0 f0",
                         "+14 122 m0 c4 b0 s0 f0 -> +12", "+16 108 m0 c3 b0 s0 f1 -> +12",
                         "+18 212 m0 c1 b0 s0 f0"})},
        {"conge et lamage: le conge seul", Trou(0, 2, 18, 6, 0),
         avec_ouverture({"+6 110 m0 c4 b0 s0 f0", "+8 124 m0 c2 b1 s0 f0",
                         "+10 100 m+8 c4 b0 s0 f0", "+12 120 m0 c4 b0 s0 f0 -> +6 +10",
                         "+14 100 m+4 c7 b0 s0 f0", "+16 122 m0 c4 b0 s0 f0 -> +14",
                         "+18 108 m0 c3 b0 s0 f1 -> +14", "+20 212 m0 c1 b0 s0 f0"})},
        {"DL = 2R: bouche simple malgre PL", Trou(0, 0, 10, 6, 0), avec_ouverture(fond_plein_7)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Emetteur_Enregistreur sortie(Premier);
        Ecriture_Circulaire(sortie, c.feature, ".");
        EXPECT_THAT(Resumes(sortie), ElementsAreArray(c.attendu));
        // The recorder's Renvois_Casses list must also stay empty for every variant.
        EXPECT_THAT(sortie.Renvois_Casses(), IsEmpty());
    }
}

TEST(EcritureCirculaire, AngleChoosesCountersinkOnlyStrictlyBetween0And90)
{
    struct Cas {
        double angle;
        std::size_t entites;  // 10 countersink, 15 flat counterbore
    };
    // Only angles strictly inside (0, 90) give the 10-entity countersink (3 opening + 7). 0, 90
    // and angles outside that range fall back to the 15-entity flat counterbore (3 + 12), even
    // with PL = 4.
    const Cas cas[] = {{45, 10}, {0.001, 10}, {89.999, 10}, {0, 15},
                       {90, 15}, {-30, 15},   {120, 15}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.angle);
        Emetteur_Enregistreur sortie(Premier);
        Ecriture_Circulaire(sortie, Trou(0, 0, 18, 4, c.angle), ".");
        EXPECT_EQ(c.entites, sortie.entites.size());
    }
}

// The worked examples on the example frame, R = 5, H = 20.
class TrouExemple : public ::testing::Test {
protected:
    Emetteur_Enregistreur sortie{Premier};
    // Looks an entity up by its DE offset from Premier; offsets are even, as each entity takes two
    // DE numbers.
    const Entite_Enregistree& E(std::int32_t relatif) { return sortie.Par_DE(Premier + relatif); }
};

TEST_F(TrouExemple, PlainHole)
{
    Ecriture_Circulaire(sortie, Trou(), ".");
    EXPECT_EQ((Point3D{0, 0, 0}), E(0).Points[0]);
    // The AXIS matrix's third column is 3D_NOR itself, (0,0,-1), while the feature frame's is its
    // opposite; both keep X at (1,0,0).
    Attend_Colonnes({1, 0, 0}, {0, 1, 0}, {0, 0, -1}, E(2).Rotation);  // AXIS
    EXPECT_EQ((Point3D{0, 0, 0}), E(2).Points[0]);
    Attend_Colonnes({1, 0, 0}, {0, -1, 0}, {0, 0, 1}, E(4).Rotation);  // feature frame
    EXPECT_EQ((Point3D{0, 0, 0}), E(4).Points[0]);
    Attend_Point({0, 0, 0}, E(6).Points[0]);
    // A full circle: start and end both at (5,0,0), local to the feature frame.
    Attend_Point({5, 0, 0}, E(6).Points[1]);
    Attend_Point({5, 0, 0}, E(6).Points[2]);
    // The wall's point is the circle's start carried H = 20 along the depth axis.
    Attend_Point({5, 0, 20}, E(8).Points[0]);
    const Plan_IGES& fond = E(10).Plan;
    // Plane A·x + B·y + C·z = D with (0,0,1,0): the bottom lies at depth 0, the origin's level.
    EXPECT_EQ((std::vector<double>{0, 0, 1, 0}),
              (std::vector<double>{fond.A, fond.B, fond.C, fond.D}));
    EXPECT_EQ((Point3D{0, 0, 0}), E(10).Points[0]);
    // The note is name, dash, depth, placed at the wall's top.
    EXPECT_EQ("T1-20", E(12).Texte);
    Attend_Point({5, 0, 20}, E(12).Points[0]);
}

TEST_F(TrouExemple, FlatCounterbore)
{
    Ecriture_Circulaire(sortie, Trou(0, 0, 18, 6, 0), ".");
    Attend_Colonnes({1, 0, 0}, {0, -1, 0}, {0, 0, 1}, E(6).Rotation);
    // The floor frame sits at H − PL = 20 − 6 = 14. The inner circle has radius 5, the outer
    // radius DL/2 = 9, and the floor plane's D is 14.
    Attend_Point({0, 0, 14}, E(6).Points[0]);
    Attend_Point({5, 0, 0}, E(8).Points[1]);
    Attend_Point({5, 0, 0}, E(8).Points[2]);
    Attend_Point({9, 0, 0}, E(10).Points[1]);
    Attend_Point({9, 0, 0}, E(10).Points[2]);
    const Plan_IGES& plancher = E(12).Plan;
    EXPECT_EQ((std::vector<double>{0, 0, 1, 14}),
              (std::vector<double>{plancher.A, plancher.B, plancher.C, plancher.D}));
    Attend_Point({0, 0, 14}, E(12).Points[0]);
    Attend_Point({9, 0, 20}, E(20).Points[0]);  // counterbore wall
    Attend_Point({5, 0, 14}, E(24).Points[0]);  // hole wall
}

TEST_F(TrouExemple, FlatCounterboreOfDepthZeroKeepsAllItsEntities)
{
    Ecriture_Circulaire(sortie, Trou(0, 0, 18, 0, 0), ".");
    ASSERT_EQ(15u, sortie.entites.size());
    Attend_Point({0, 0, 20}, E(6).Points[0]);   // floor at the top
    Attend_Point({9, 0, 20}, E(20).Points[0]);  // Qc = Pd: a wall of zero height
    Attend_Point({5, 0, 20}, E(24).Points[0]);
}

TEST_F(TrouExemple, RoundedMouthFilletFrameIsARotation)
{
    Ecriture_Circulaire(sortie, Trou(0, 2), ".");
    // The axis line of the surface of revolution runs from the origin to (0,0,20) along the depth
    // axis.
    EXPECT_EQ((Point3D{0, 0, 0}), E(6).Points[0]);
    EXPECT_EQ((Point3D{0, 0, 20}), E(6).Points[1]);
    // Columns Z, X and Z x X (not Axe_Y, which would make it left-handed here).
    Attend_Colonnes({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, E(8).Rotation);
    EXPECT_DOUBLE_EQ(1.0, Determinant(E(8).Rotation));
    // The fillet centre is R + RL = 5 + 2 = 7 across and H − RL = 20 − 2 = 18 deep. Its arc runs
    // from local (0,-2,0) to (2,0,0), a quarter turn counter-clockwise.
    Attend_Point({7, 0, 18}, E(8).Points[0]);
    Attend_Point({0, 0, 0}, E(10).Points[0]);
    Attend_Point({0, -2, 0}, E(10).Points[1]);
    Attend_Point({2, 0, 0}, E(10).Points[2]);
    // The quarter arc bulges away from the hole's centre and the top face: its middle is at
    // Cf + RL (-cos 45, 0, sin 45).
    const double k = 2 * std::numbers::sqrt2 / 2;
    // k = RL · sin 45° = √2 ≈ 1.414, so the middle is expected near (5.586, 0, 19.414).
    Attend_Point({7 - k, 0, 18 + k}, Milieu_Arc(sortie, E(10)));
    // The hole wall now stops at H − RL = 18, where the fillet begins.
    Attend_Point({5, 0, 18}, E(16).Points[0]);
}

TEST_F(TrouExemple, Countersink)
{
    Ecriture_Circulaire(sortie, Trou(0, 0, 18, 4, 45), ".");
    EXPECT_EQ((Point3D{0, 0, 20}), E(6).Points[1]);
    // The cone's generating line runs from (5,0,16), at the hole's radius PL = 4 below the top, to
    // (9,0,20), the mouth radius DL/2 at the top. The hole wall also stops at 16.
    Attend_Point({5, 0, 16}, E(8).Points[0]);
    Attend_Point({9, 0, 20}, E(8).Points[1]);
    Attend_Point({5, 0, 16}, E(14).Points[0]);
}

TEST_F(TrouExemple, InnerCircleMovesTheNoteButNotTheWall)
{
    Ecriture_Circulaire(sortie, Trou(2), ".");
    // The inner circle has radius 2. The wall stays on R = 5, but the note moves to the inner
    // circle's top, (2,0,20).
    Attend_Point({2, 0, 0}, E(8).Points[1]);
    Attend_Point({5, 0, 20}, E(10).Points[0]);
    Attend_Point({2, 0, 20}, E(20).Points[0]);
}

TEST_F(TrouExemple, DepthZero)
{
    Feature_Circulaire f = Trou();
    f.Hauteur = 0;
    Ecriture_Circulaire(sortie, f, ".");
    // Depth 0 drops none of the seven entities: the wall's point falls back onto the circle at
    // (5,0,0).
    ASSERT_EQ(7u, sortie.entites.size());
    Attend_Point({5, 0, 0}, E(8).Points[0]);
    EXPECT_EQ("T1-0", E(12).Texte);
}

TEST(EcritureCirculaire, FilletFrameOnATiltedFrame)
{
    // The reader's frame from 3D_NOR (1, 2, -2)/3 and 3D_DIR (2, 1, 2)/3.
    const Point3D n{1.0 / 3, 2.0 / 3, -2.0 / 3};
    const Point3D d{2.0 / 3, 1.0 / 3, 2.0 / 3};
    Feature_Circulaire f = Trou(0, 2);
    f.Origine = {10, -4, 3};
    f.Axe_Z = Normalise(Ajoute_Multiple({}, n, -1));
    f.Axe_Y = Normalise(d);
    f.Axe_X = Normalise(Produit_Vectoriel(d, n));
    Emetteur_Enregistreur sortie(Premier);
    Ecriture_Circulaire(sortie, f, ".");
    const auto& repere = sortie.Par_DE(Premier + 8);
    EXPECT_NEAR(1.0, Determinant(repere.Rotation), 1e-12);
    const auto& arc = sortie.Par_DE(Premier + 10);
    // The fillet arc's local ends do not depend on the feature's orientation or origin.
    Attend_Point({0, -2, 0}, arc.Points[1]);
    Attend_Point({2, 0, 0}, arc.Points[2]);
}

// 3D_DIR not perpendicular to 3D_NOR: the reader keeps their angle, so Axe_Y and Axe_Z are not
// perpendicular. Nothing fails; the points stay where the frame puts them.
TEST(RepereNonOrthogonal, WrittenAsComputed)
{
    const Point3D n{0, 0, -1};
    const Point3D d = Normalise({0, -1, 1});  // 45 degrees from the depth axis
    // Builds the frame for any feature type: Z = −n, Y = d, X = d × n normalised, which here is
    // (1,0,0), perpendicular to both.
    const auto place = [&](auto f) {
        f.Origine = {1, 2, 3};
        f.Axe_Z = Normalise(Ajoute_Multiple({}, n, -1));
        f.Axe_Y = d;
        f.Axe_X = Normalise(Produit_Vectoriel(d, n));
        return f;
    };
    {
        SCOPED_TRACE("trou a conge");
        Emetteur_Enregistreur sortie(Premier);
        ASSERT_NO_THROW(Ecriture_Circulaire(sortie, place(Trou(0, 2)), "."));
        // 11 entities: the 3 opening entities and the fillet variant's 8.
        ASSERT_EQ(11u, sortie.entites.size());
        // The fillet frame is built from X and Z alone, which stay perpendicular.
        EXPECT_NEAR(1.0, Determinant(sortie.Par_DE(Premier + 8).Rotation), Tol);
        Attend_Point({0, -2, 0}, sortie.Par_DE(Premier + 10).Points[1]);
        Attend_Point({2, 0, 0}, sortie.Par_DE(Premier + 10).Points[2]);
        // The wall circle still starts at local (5,0,0) in the skewed feature frame.
        Attend_Point({5, 0, 0}, sortie.Par_DE(Premier + 14).Points[1]);
    }
    {
        SCOPED_TRACE("oblong");
        Emetteur_Enregistreur sortie(Premier);
        ASSERT_NO_THROW(Ecriture_Oblong(sortie, place(Oblong(40, 10, 8)), "."));
        // 13 entities, as for the slot on the example frame.
        ASSERT_EQ(13u, sortie.entites.size());
        // Half circles in their own matrices, whose third column (Z) is not perpendicular to
        // the first (Y): the matrices are not rotations.
        for (const int arc : {8, 14}) {
            Attend_Point({5, 0, 0}, sortie.Par_DE(Premier + arc).Points[1]);
            Attend_Point({-5, 0, 0}, sortie.Par_DE(Premier + arc).Points[2]);
            const auto& repere = sortie.Par_DE(sortie.Par_DE(Premier + arc).Attributs.Matrice);
            // The arc ends stay at (±5,0,0) locally, while the determinant's size falls well below
            // 1.
            EXPECT_LT(std::abs(Determinant(repere.Rotation)), 0.99);
        }
        EXPECT_THAT(sortie.Renvois_Casses(), IsEmpty());
    }
}

// A frame the output cannot hold fails the feature before it emits anything, with the cause in
// the file's words.
TEST(EcritureCirculaire, ImpossibleFrameThrowsBeforeAnyEntity)
{
    Feature_Circulaire f = Trou();
    // Axe_X of zero is how the reader leaves a frame with 3D_DIR parallel to 3D_NOR. The frame is
    // refused before the first entity, so the emitter stays empty.
    f.Axe_X = {0, 0, 0};  // 3D_DIR parallel to 3D_NOR
    Emetteur_Enregistreur sortie(Premier);
    try {
        Ecriture_Circulaire(sortie, f, ".");
        ADD_FAILURE() << "no exception";
    } catch (const Erreur_Brenvale& e) {
        EXPECT_STREQ(e.what(), "3D_DIR parallèle à 3D_NOR : repère impossible");
    }
    EXPECT_TRUE(sortie.Types().empty());
}

TEST(Notes, NameDashAndDepthWithTheRegionalSeparator)
{
    struct Cas {
        std::string nom;
        double hauteur;
        const char* separateur;
        std::string attendu;
    };
    // The separator replaces the decimal point, and the name's bytes pass untouched. An empty name
    // still gives the dash, and a large depth is written in exponent form with a capital E.
    const Cas cas[] = {
        {"T1", 20, ".", "T1-20"},
        {"T1", 12.5, ".", "T1-12.5"},
        {"T1", 12.5, ",", "T1-12,5"},
        {"\xC9paulement", 0.1, ",", "\xC9paulement-0,1"},  // bytes kept as read
        {"", 1e20, ".", "-1E+20"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        Feature_Circulaire t = Trou();
        Feature_Oblong o = Oblong();
        Feature_Rectangle r = Rectangle();
        t.Nom = o.Nom = r.Nom = c.nom;
        t.Hauteur = o.Hauteur = r.Hauteur = c.hauteur;
        Emetteur_Enregistreur sortie(Premier);
        Ecriture_Circulaire(sortie, t, c.separateur);
        Ecriture_Oblong(sortie, o, c.separateur);
        Ecriture_Rectangle(sortie, r, c.separateur);
        std::vector<std::string> notes;
        for (const auto& e : sortie.entites) {
            if (e.Type == 212) {
                notes.push_back(e.Texte);
            }
        }
        // Each of the three writers emits exactly one note, and the three are identical.
        EXPECT_THAT(notes, ElementsAre(c.attendu, c.attendu, c.attendu));
    }
}

// ---------------------------------------------------------------------------------------------
// Ecriture_Oblong

TEST(EcritureOblong, EntityTable)
{
    Emetteur_Enregistreur sortie(Premier);
    Ecriture_Oblong(sortie, Oblong(), ".");
    // The outline is a 102 composite of five members in order: line M→S1, tip arc 1, line E1→S2,
    // tip arc 2, line back to M, with each arc in its own blanked matrix. Only the first line is
    // not subordinate (s0). The cylinder and the form 1 plane both point at the composite.
    EXPECT_THAT(
        Resumes(sortie),
        ElementsAre("+0 116 m0 c5 b0 s1 f0", "+2 124 m0 c4 b0 s1 f0", "+4 110 m0 c5 b0 s0 f0",
                    "+6 124 m0 c2 b1 s0 f0", "+8 100 m+6 c5 b0 s1 f0", "+10 110 m0 c5 b0 s1 f0",
                    "+12 124 m0 c2 b1 s0 f0", "+14 100 m+12 c5 b0 s1 f0", "+16 110 m0 c5 b0 s1 f0",
                    "+18 102 m0 c5 b0 s0 f0 -> +4 +8 +10 +14 +16", "+20 122 m0 c4 b0 s0 f0 -> +18",
                    "+22 108 m0 c3 b0 s0 f1 -> +18", "+24 212 m0 c1 b0 s0 f0"));
    EXPECT_THAT(sortie.Renvois_Casses(), IsEmpty());
}

class OblongExemple : public ::testing::Test {
protected:
    Emetteur_Enregistreur sortie{Premier};
    const Entite_Enregistree& E(std::int32_t relatif) { return sortie.Par_DE(Premier + relatif); }
};

TEST_F(OblongExemple, OutlineRunsRoundBothTips)
{
    Ecriture_Oblong(sortie, Oblong(40, 10, 8), ".");
    // Marker point and AXIS at the top, the outline at the origin's level.
    EXPECT_EQ((Point3D{0, 0, 8}), E(0).Points[0]);
    EXPECT_EQ((Point3D{0, 0, 8}), E(2).Points[0]);
    Attend_Colonnes({1, 0, 0}, {0, 1, 0}, {0, 0, -1}, E(2).Rotation);
    Attend_Point({0, -5, 0}, E(4).Points[0]);   // M, on the +Y side (Axe_Y is -y here)
    Attend_Point({15, -5, 0}, E(4).Points[1]);  // S1
    Attend_Point({15, 0, 0}, E(6).Points[0]);   // C1
    // Centres lie at ±(L − W)/2 = ±15 along X, and the arcs have radius W/2 = 5, so the tips reach
    // ±20.
    Attend_Point({5, 0, 0}, E(8).Points[1]);
    Attend_Point({-5, 0, 0}, E(8).Points[2]);
    Attend_Point({20, 0, 0}, Milieu_Arc(sortie, E(8)));  // through the tip P+
    Attend_Point({15, 5, 0}, E(10).Points[0]);           // E1
    Attend_Point({-15, 5, 0}, E(10).Points[1]);          // S2
    Attend_Point({-15, 0, 0}, E(12).Points[0]);          // C2
    Attend_Point({-20, 0, 0}, Milieu_Arc(sortie, E(14)));
    Attend_Point({-15, -5, 0}, E(16).Points[0]);
    Attend_Point({0, -5, 0}, E(16).Points[1]);
    // The wall's point is M carried H = 8 along the depth axis.
    Attend_Point({0, -5, 8}, E(20).Points[0]);  // Q
    const Plan_IGES& fond = E(22).Plan;
    EXPECT_EQ((std::vector<double>{0, 0, 1, 0}),
              (std::vector<double>{fond.A, fond.B, fond.C, fond.D}));
    EXPECT_EQ("R12-8", E(24).Texte);
    Attend_Point({0, 0, 8}, E(24).Points[0]);
}

TEST_F(OblongExemple, LengthEqualToWidthMakesACircle)
{
    Ecriture_Oblong(sortie, Oblong(10, 10, 8), ".");
    // L = W puts both centres at the origin and shrinks the three lines to points, yet all 13
    // entities are still written.
    ASSERT_EQ(13u, sortie.entites.size());
    Attend_Point({0, 0, 0}, E(6).Points[0]);
    Attend_Point({0, 0, 0}, E(12).Points[0]);
    for (const int ligne : {4, 10, 16}) {
        Attend_Point(E(ligne).Points[0], E(ligne).Points[1]);
    }
}

TEST_F(OblongExemple, LengthBelowWidthSwapsTheCentres)
{
    Ecriture_Oblong(sortie, Oblong(6, 10, 8), ".");
    ASSERT_EQ(13u, sortie.entites.size());
    // (L − W)/2 = (6 − 10)/2 = −2, so the first centre lands at x = −2 and the second at +2, the
    // other way round.
    Attend_Point({-2, 0, 0}, E(6).Points[0]);
    Attend_Point({2, 0, 0}, E(12).Points[0]);
}

TEST_F(OblongExemple, DepthZero)
{
    Ecriture_Oblong(sortie, Oblong(40, 10, 0), ".");
    // At depth 0, marker, wall point and note all fall to the origin's level.
    EXPECT_EQ((Point3D{0, 0, 0}), E(0).Points[0]);
    Attend_Point({0, -5, 0}, E(20).Points[0]);
    Attend_Point({0, 0, 0}, E(24).Points[0]);
    EXPECT_EQ("R12-0", E(24).Texte);
}

// A slot of width 0 has arcs without radius: refused before any entity, naming the keys that
// gave it no width as the file gives them (missing, or 0).
TEST_F(OblongExemple, WidthZeroThrowsBeforeAnyEntity)
{
    struct Cas {
        std::uint8_t absentes;
        const char* cause;
    };
    // Cles_Absentes is a bit set. The cause names each flagged key as absent, or LARGEUR as nulle
    // when none is flagged, before the fixed tail.
    const Cas cas[] = {
        {0, "LARGEUR nulle : oblong de largeur nulle, ses arcs n'ont pas de rayon"},
        {Cle_Absente_Largeur,
         "LARGEUR absente : oblong de largeur nulle, ses arcs n'ont pas de rayon"},
        {Cle_Absente_Diametre | Cle_Absente_Largeur,
         "DIAMETRE absent, LARGEUR absente : oblong de largeur nulle, ses arcs n'ont pas de "
         "rayon"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cause);
        Feature_Oblong f = Oblong(40, 0, 8);
        f.Cles_Absentes = c.absentes;
        try {
            Ecriture_Oblong(sortie, f, ".");
            ADD_FAILURE() << "no exception";
        } catch (const Erreur_Brenvale& e) {
            EXPECT_STREQ(e.what(), c.cause);
        }
        // The fixture's emitter is shared by all three cases; it must still be empty after each
        // refusal.
        EXPECT_TRUE(sortie.Types().empty());
    }
}

// ---------------------------------------------------------------------------------------------
// Ecriture_Rectangle

TEST(EcritureRectangle, EntityTables)
{
    {
        SCOPED_TRACE("arrondi");
        Emetteur_Enregistreur sortie(Premier);
        Ecriture_Rectangle(sortie, Rectangle(2), ".");
        // Rounded pocket: 3 opening entities, then per corner a blanked matrix, its arc and the
        // following line at offsets 6 + 6k, then composite, cylinder, plane and note, 19 in all.
        // The composite lists the first line, then each arc and line.
        std::vector<std::string> attendu = {"+0 116 m0 c5 b0 s1 f0", "+2 124 m0 c4 b0 s1 f0",
                                            "+4 110 m0 c2 b0 s0 f0"};
        for (int k = 0; k < 4; ++k) {
            const int base = 6 + 6 * k;
            attendu.push_back("+" + std::to_string(base) + " 124 m0 c2 b1 s0 f0");
            attendu.push_back("+" + std::to_string(base + 2) + " 100 m+" + std::to_string(base) +
                              " c2 b0 s1 f0");
            attendu.push_back("+" + std::to_string(base + 4) + " 110 m0 c2 b0 s1 f0");
        }
        attendu.insert(attendu.end(),
                       {"+30 102 m0 c2 b0 s0 f0 -> +4 +8 +10 +14 +16 +20 +22 +26 +28",
                        "+32 122 m0 c4 b0 s0 f0 -> +30", "+34 108 m0 c3 b0 s0 f1 -> +30",
                        "+36 212 m0 c1 b0 s0 f0"});
        EXPECT_THAT(Resumes(sortie), ElementsAreArray(attendu));
        EXPECT_THAT(sortie.Renvois_Casses(), IsEmpty());
    }
    // A zero or negative radius gives the sharp pocket: five lines in a composite of five, then
    // cylinder, plane and note.
    for (const double rayon : {0.0, -3.0}) {
        SCOPED_TRACE(rayon);
        Emetteur_Enregistreur sortie(Premier);
        Ecriture_Rectangle(sortie, Rectangle(rayon), ".");
        EXPECT_THAT(
            Resumes(sortie),
            ElementsAre("+0 116 m0 c5 b0 s1 f0", "+2 124 m0 c4 b0 s1 f0", "+4 110 m0 c2 b0 s0 f0",
                        "+6 110 m0 c2 b0 s1 f0", "+8 110 m0 c2 b0 s1 f0", "+10 110 m0 c2 b0 s1 f0",
                        "+12 110 m0 c2 b0 s1 f0", "+14 102 m0 c2 b0 s0 f0 -> +4 +6 +8 +10 +12",
                        "+16 122 m0 c4 b0 s0 f0 -> +14", "+18 108 m0 c3 b0 s0 f1 -> +14",
                        "+20 212 m0 c1 b0 s0 f0"));
        EXPECT_THAT(sortie.Renvois_Casses(), IsEmpty());
    }
}

class RectangleExemple : public ::testing::Test {
protected:
    Emetteur_Enregistreur sortie{Premier};
    const Entite_Enregistree& E(std::int32_t relatif) { return sortie.Par_DE(Premier + relatif); }
};

TEST_F(RectangleExemple, CornerArcsBulgeTowardsTheirCorners)
{
    Ecriture_Rectangle(sortie, Rectangle(2, 40, 20, 12), ".");
    // As for the slot, the marker sits at the top, H = 12.
    EXPECT_EQ((Point3D{0, 0, 12}), E(0).Points[0]);
    Attend_Point({0, -10, 0}, E(4).Points[0]);   // P0
    Attend_Point({18, -10, 0}, E(4).Points[1]);  // S1
    // Arc centres in drawing order, and each arc's middle towards its corner (Axe_Y is -y).
    const Point3D centres[] = {{18, -8, 0}, {18, 8, 0}, {-18, 8, 0}, {-18, -8, 0}};
    const Point3D coins[] = {{20, -10, 0}, {20, 10, 0}, {-20, 10, 0}, {-20, -10, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& arc = E(8 + 6 * i);
        Attend_Point(centres[i], sortie.Par_DE(arc.Attributs.Matrice).Points[0]);
        const Point3D vers_coin = Normalise(Difference(coins[i], centres[i]));
        // Each arc's middle is its centre plus 2 along the unit vector toward its corner: for
        // centre (18,-8) that is (18 + √2, −8 − √2).
        Attend_Point(Ajoute_Multiple(centres[i], vers_coin, 2), Milieu_Arc(sortie, arc));
        EXPECT_NEAR(2, std::hypot(arc.Points[1].X, arc.Points[1].Y), Tol);
    }
    Attend_Point({-18, -10, 0}, E(28).Points[0]);  // E4
    Attend_Point({0, -10, 0}, E(28).Points[1]);
    Attend_Point({0, -10, 12}, E(32).Points[0]);  // Q
    EXPECT_EQ("P4-12", E(36).Texte);
    Attend_Point({0, 0, 12}, E(36).Points[0]);
}

TEST_F(RectangleExemple, SharpOutlineRunsRoundTheFullRectangle)
{
    Ecriture_Rectangle(sortie, Rectangle(-3, 40, 20, 12), ".");
    // Starting and ending at P0 = (0,-10,0), the sharp outline splits the first long side in two
    // and passes through the four corners themselves.
    const Point3D attendus[][2] = {{{0, -10, 0}, {20, -10, 0}},
                                   {{20, -10, 0}, {20, 10, 0}},
                                   {{20, 10, 0}, {-20, 10, 0}},
                                   {{-20, 10, 0}, {-20, -10, 0}},
                                   {{-20, -10, 0}, {0, -10, 0}}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Attend_Point(attendus[i][0], E(4 + 2 * i).Points[0]);
        Attend_Point(attendus[i][1], E(4 + 2 * i).Points[1]);
    }
}

TEST_F(RectangleExemple, RadiusAboveHalfLengthRunsTheLongSidesBackwards)
{
    Ecriture_Rectangle(sortie, Rectangle(8, 10, 30, 12), ".");
    // R = 8, above L/2 = 5, is still drawn with all 19 rounded-pocket entities, and W = 30 puts
    // the long sides at y = ±15.
    ASSERT_EQ(19u, sortie.entites.size());
    // First line from P0 (x = 0) to S1 at x = L/2 - R = -3.
    Attend_Point({0, -15, 0}, E(4).Points[0]);
    Attend_Point({-3, -15, 0}, E(4).Points[1]);
}

TEST_F(RectangleExemple, DepthZero)
{
    Ecriture_Rectangle(sortie, Rectangle(2, 40, 20, 0), ".");
    EXPECT_EQ((Point3D{0, 0, 0}), E(0).Points[0]);
    // At depth 0 the wall's point stays on P0's level, (0,-10,0).
    Attend_Point({0, -10, 0}, E(32).Points[0]);
    Attend_Point({0, 0, 0}, E(36).Points[0]);
}

// 3D_DIR parallel to 3D_NOR (the reader leaves Axe_X at zero), or either missing: every kind of
// feature fails before it emits anything, a sharp pocket (lines and planes only) included.
TEST(EcritureRectangle, ImpossibleFrameThrowsForEveryKind)
{
    struct Cas {
        const char* nom;
        Point3D x, y, z;
        const char* cause;
    };
    // Axe_X is zero in every case. With Axe_Y set, it means parallel; Axe_Y zero means 3D_DIR is
    // null or missing; Axe_Z zero means 3D_NOR is null or missing.
    const Cas cas[] = {
        {"parallele",
         {0, 0, 0},
         {0, 0, 1},
         {0, 0, 1},
         "3D_DIR parallèle à 3D_NOR : repère impossible"},
        {"direction nulle",
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 1},
         "3D_DIR nul ou absent : repère impossible"},
        {"normale nulle",
         {0, 0, 0},
         {0, -1, 0},
         {0, 0, 0},
         "3D_NOR nul ou absent : repère impossible"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Takes a writer and a feature by value, overwrites only its axes, and requires the named
        // cause with nothing emitted.
        const auto verifie = [&c](auto ecriture, auto f) {
            f.Axe_X = c.x;
            f.Axe_Y = c.y;
            f.Axe_Z = c.z;
            Emetteur_Enregistreur sortie(Premier);
            try {
                ecriture(sortie, f, ".");
                ADD_FAILURE() << "no exception";
            } catch (const Erreur_Brenvale& e) {
                EXPECT_STREQ(e.what(), c.cause);
            }
            EXPECT_TRUE(sortie.Types().empty());
        };
        // Both the sharp and the rounded pocket are refused, then the slot and the hole, all with
        // the same cause.
        verifie(Ecriture_Rectangle, Rectangle(0));
        verifie(Ecriture_Rectangle, Rectangle(2));
        verifie(Ecriture_Oblong, Oblong());
        verifie(Ecriture_Circulaire, Trou());
    }
}

}  // namespace
}  // namespace brenvale
