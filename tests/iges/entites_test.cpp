// Parameter strings of the twelve entity writers, and the number pictures they use.
#include "iges/entites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "iges/enregistrements.h"
#include "iges/nombres.h"

namespace brenvale {
namespace {

// One row of the parameterised suite: the test name, a call that writes one entity's parameter
// string into the buffer it is given, and the exact text expected back, ending in ';'.
struct Cas_Ecrivain {
    const char* nom;
    std::function<void(std::string&)> ecrit;
    std::string attendu;
};

class Ecrivains : public ::testing::TestWithParam<Cas_Ecrivain> {};

// Each Cas_Ecrivain below becomes its own test, named after its nom field by the last argument of
// the instantiation.
TEST_P(Ecrivains, ChaineDeParametres)
{
    // The buffer is reused from one entity to the next: leftovers must not survive.
    std::string tampon = "reste d'une entite precedente, plus longue que la suivante;";
    // The buffer starts non-empty and longer than several expected strings, so any writer that
    // appended to it or left a tail behind would fail the comparison.
    GetParam().ecrit(tampon);
    EXPECT_EQ(tampon, GetParam().attendu);
}

// Given row by row; MatriceLigneParLigne shows how these nine values are laid out in the output.
const Matrice3x3 Identite{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
// Composite expects their count, 5, then each pointer, then one empty field before ';'.
const std::vector<std::int32_t> Membres{7, 11, 13, 17, 19};

INSTANTIATE_TEST_SUITE_P(
    Entites, Ecrivains,
    ::testing::Values(
        Cas_Ecrivain{"Arc_PointsDebutEtFinEgaux",
                     [](std::string& s) {
                         // Start and end are both (5,0,9), which IGES type 100 reads as a full
                         // circle; the expected text shows only X and Y of each end point, with
                         // their Z of 9 written nowhere.
                         Ecrit_Arc(s, {0, 0, 0}, {5, 0, 9}, {5, 0, 9});
                     },
                     "100,0.0000,0.0000,0.0000,5.0000,0.0000,5.0000,0.0000;"},
        Cas_Ecrivain{"Composite", [](std::string& s) { Ecrit_Composite(s, Membres); },
                     "102,5,7,11,13,17,19,;"},
        Cas_Ecrivain{"Plan",
                     [](std::string& s) {
                         // A, B, C, D are written as given, then 9 as the boundary pointer, the
                         // symbol point, and a final "1." field.
                         Ecrit_Plan(s, {0, 0, 1, -20}, 9, {1, 2, 3});
                     },
                     "108,0.0000,0.0000,1.0000,-20.0000,9,1.0000,2.0000,3.0000,1.;"},
        Cas_Ecrivain{"PlanSansContour",
                     [](std::string& s) {
                         // A boundary pointer of 0 is still written, as the integer 0.
                         Ecrit_Plan(s, {1, 0, 0, 0}, 0, {0, 0, 0});
                     },
                     "108,1.0000,0.0000,0.0000,0.0000,0,0.0000,0.0000,0.0000,1.;"},
        Cas_Ecrivain{"Ligne",
                     [](std::string& s) {
                         Ecrit_Ligne(s, {0, 0, 0}, {1, 2, 3});
                     },
                     "110,0.0000,0.0000,0.0000,1.0000,2.0000,3.0000;"},
        Cas_Ecrivain{"Point",
                     [](std::string& s) {
                         // The trailing 0 after the three coordinates is written by Ecrit_Point
                         // itself, not passed in.
                         Ecrit_Point(s, {1.5, -2, 0});
                     },
                     "116,1.5000,-2.0000,0.0000,0;"},
        Cas_Ecrivain{"Revolution", [](std::string& s) { Ecrit_Revolution(s, 13, 15); },
                     "120,13,15,0.0000,6.2832;"},
        Cas_Ecrivain{"CylindreTabule_DirectriceEnTete",
                     [](std::string& s) {
                         // The directrix pointer comes before the generatrix end point.
                         Ecrit_Cylindre_Tabule(s, {0, 0, 20}, 9);
                     },
                     "122,9,0.0000,0.0000,20.0000;"},
        Cas_Ecrivain{"MatriceIdentite",
                     [](std::string& s) {
                         Ecrit_Matrice(s, Identite, {10, 20, 5});
                     },
                     "124,1.0000,0.0000,0.0000,10.0000,0.0000,1.0000,0.0000,20.0000,0.0000,"
                     "0.0000,1.0000,5.0000;"},
        Cas_Ecrivain{"MatriceLigneParLigne",
                     [](std::string& s) {
                         // The output is transposed: each group of four starts with one input
                         // column, so the first is 1, 4, 7, then translation 10.
                         Ecrit_Matrice(s, Matrice3x3{{1, 2, 3, 4, 5, 6, 7, 8, 9}}, {10, 11, 12});
                     },
                     "124,1.0000,4.0000,7.0000,10.0000,2.0000,5.0000,8.0000,11.0000,3.0000,"
                     "6.0000,9.0000,12.0000;"},
        Cas_Ecrivain{"CourbeSurSurface", [](std::string& s) { Ecrit_Courbe_Sur_Surface(s, 21, 9); },
                     "142,0,21,0,9,2;"},
        Cas_Ecrivain{"SurfaceLimitee", [](std::string& s) { Ecrit_Surface_Limitee(s, 21, 23, 25); },
                     "144,21,1,1,23,25;"},
        Cas_Ecrivain{"Note",
                     [](std::string& s) {
                         // The text goes out as a Hollerith string whose byte count, 5, also
                         // appears as the third field, so the 5HR12-8 field needs no quoting.
                         Ecrit_Note(s, "R12-8", {1, 2, 3});
                     },
                     "212,1,5,1.0,8.0,1,0.000,0.000,0,0,1.0000,2.0000,3.0000,5HR12-8,0,0;"},
        Cas_Ecrivain{"NoteOctetsWindows1252",
                     [](std::string& s) {
                         // Byte 0xC7 is copied unchanged and counts as one, giving 7.
                         Ecrit_Note(s,
                                    "PER\xC7"
                                    "AGE",
                                    {0, 0, 0});
                     },
                     "212,1,7,1.0,8.0,1,0.000,0.000,0,0,0.0000,0.0000,0.0000,7HPER\xC7"
                     "AGE,0,0;"},
        // The count is in bytes: "É" takes two in UTF-8.
        Cas_Ecrivain{
            "NoteUTF8",
            [](std::string& s) {
                Ecrit_Note(s, "\xC3\x89TAGE-12", {0, 0, 0});
            },
            "212,1,9,1.0,8.0,1,0.000,0.000,0,0,0.0000,0.0000,0.0000,9H\xC3\x89TAGE-12,0,0;"},
        Cas_Ecrivain{"NoteVide",
                     [](std::string& s) {
                         // An empty text still yields the count 0 and a bare "0H" field.
                         Ecrit_Note(s, "", {0, 0, 0});
                     },
                     "212,1,0,1.0,8.0,1,0.000,0.000,0,0,0.0000,0.0000,0.0000,0H,0,0;"},
        Cas_Ecrivain{"Couleur", [](std::string& s) { Ecrit_Couleur(s, 130, 130, 130); },
                     "314,130.0000,130.0000,130.0000;"}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

// Both strings exceed the 64 data columns of one P record, so each is split over two records at a
// field boundary.
TEST(Entites, LongueursEtDecoupesDesExemples)
{
    std::string s;
    std::int32_t compteur = 1;
    Ecrit_Note(s, "R12-8", {1, 2, 3});
    EXPECT_EQ(s.size(), 67u);
    // compteur is the running record number: it goes from 1 to 3, so two records were written.
    auto r = Ligne_Section(s, Section::P, 1, compteur);
    EXPECT_EQ(compteur, 3);
    // The 67 characters split as 63 up to "5HR12-8," plus one space of padding, then "0,0;" on the
    // next record.
    EXPECT_EQ(r.substr(0, 64), "212,1,5,1.0,8.0,1,0.000,0.000,0,0,1.0000,2.0000,3.0000,5HR12-8, ");
    // The second record's data starts at offset 82, so each record takes 82 characters of r.
    EXPECT_EQ(r.substr(82, 64), "0,0;" + std::string(60, ' '));

    Ecrit_Matrice(s, Identite, {10, 20, 5});
    EXPECT_EQ(s.size(), 90u);
    compteur = 1;
    r = Ligne_Section(s, Section::P, 1, compteur);
    EXPECT_EQ(compteur, 3);
    // These 62 characters fill the first record; the next field, "0.0000,", would need 69 columns,
    // so it opens the second record and two spaces pad this one.
    const std::string premier = "124,1.0000,0.0000,0.0000,10.0000,0.0000,1.0000,0.0000,20.0000,";
    EXPECT_EQ(r.substr(0, 64), premier + std::string(64 - premier.size(), ' '));
}

// Each writer refuses NaN or an infinity in any coordinate or coefficient by throwing, instead of
// writing it.
TEST(Entites, ValeurNonFinieRefusee)
{
    std::string s;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(Ecrit_Point(s, {nan, 0, 0}), Erreur_Brenvale);
    EXPECT_THROW(Ecrit_Ligne(s, {0, 0, 0}, {0, -inf, 0}), Erreur_Brenvale);
    EXPECT_THROW(Ecrit_Plan(s, {0, 0, 1, inf}, 0, {}), Erreur_Brenvale);
    EXPECT_THROW(Ecrit_Note(s, "T", {0, 0, nan}), Erreur_Brenvale);
}

struct Cas_Nombre {
    double valeur;
    int decimales;
    const char* attendu;
};

TEST(Nombres, Pictures)
{
    // Rounding works on the binary value of the double, with ties to even; a negative value that
    // rounds to zero loses its minus sign.
    const std::vector<Cas_Nombre> table{
        {12, 4, "12.0000"},
        {-0.5, 4, "-0.5000"},
        {3.14159, 4, "3.1416"},
        {0, 4, "0.0000"},
        {-0.0, 4, "0.0000"},
        {-0.00001, 4, "0.0000"},  // rounds to zero: no minus sign
        {-0.00004999, 4, "0.0000"},
        {-0.00005001, 4, "-0.0001"},
        {0.03125, 4, "0.0312"},  // an exact tie goes to the even digit
        {0.09375, 4, "0.0938"},
        {1.00005, 4, "1.0001"},  // the double lies just above the tie
        {0.00015, 4, "0.0001"},  // and this one just below
        {2.675, 2, "2.67"},
        {1e15, 4, "1000000000000000.0000"},
        {-123456789.123456, 4, "-123456789.1235"},
        {1e300, 1, nullptr},  // long but exact: checked below
        {1, 1, "1.0"},
        {8, 1, "8.0"},
        {0, 3, "0.000"},
        {-0.04, 1, "0.0"},
        {2 * 3.14159265358979323846, 4, "6.2832"},
    };
    for (const auto& c : table) {
        const auto texte = Texte_Reel(c.valeur, c.decimales);
        // A null attendu marks the 1e300 row, checked by shape: 301 integer digits and ".0" give
        // 303 characters.
        if (c.attendu != nullptr) {
            EXPECT_EQ(texte, c.attendu) << c.valeur;
        } else {
            EXPECT_EQ(texte.substr(0, 4), "1000");
            EXPECT_EQ(texte.substr(texte.size() - 2), ".0");
            EXPECT_EQ(texte.size(), 303u);
        }
    }
    // Texte_Reel throws on both infinities and on NaN, whatever the number of decimals.
    for (const double v :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(Texte_Reel(v, 4), Erreur_Brenvale) << v;
    }
    // Unlike the entity writers, Ajoute_Entier appends, so the leading "x" stays; the two integers
    // are joined with no separator.
    std::string s = "x";
    Ajoute_Entier(s, -42);
    Ajoute_Entier(s, 9'999'999);
    EXPECT_EQ(s, "x-429999999");
}

}  // namespace
}  // namespace brenvale
