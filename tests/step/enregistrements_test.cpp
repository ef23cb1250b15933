// The record layer of the STEP output: reals that read back as the same double, strings in the
// exchange structure's encoding, instances and their separators; and the few numbers the shells
// compute on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "step/coque.h"
#include "step/enregistrements.h"

namespace brenvale {
namespace {

std::string Reel(double v)
{
    std::string s;
    Ajoute_Reel_STEP(s, v);
    return s;
}

std::string Chaine(std::string_view texte)
{
    std::string s;
    Ajoute_Chaine_STEP(s, texte);
    return s;
}

TEST(Reel_STEP, SyntaxeDuFormat)
{
    struct Cas {
        const char* nom;
        double valeur;
        const char* attendu;
    };
    const Cas cas[] = {
        {"entier", 5, "5."},
        {"zero", 0, "0."},
        {"zero negatif", -0.0, "0."},
        {"negatif", -12.5, "-12.5"},
        {"fraction", 0.25, "0.25"},
        {"petit", 1e-7, "1.E-07"},
        {"petit negatif", -2.5e-9, "-2.5E-09"},
        {"grand", 1.5e20, "1.5E+20"},
        {"entier long", 123456789, "123456789."},
        {"plus petit denormalise", std::numeric_limits<double>::denorm_min(), "5.E-324"},
        {"plus grand", std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {"un tiers", 1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Reel(c.valeur), c.attendu) << c.nom;
    }
}

// Whatever the double, its text reads back as the same double, and holds a point.
TEST(Reel_STEP, RelitLeMemeDouble)
{
    std::mt19937_64 aleas(20250101);
    std::uniform_int_distribution<std::uint64_t> bits;
    int essais = 0;
    while (essais < 20000) {
        const std::uint64_t b = bits(aleas);
        double v = 0;
        static_assert(sizeof v == sizeof b);
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) {
            continue;
        }
        ++essais;
        const std::string texte = Reel(v);
        ASSERT_NE(texte.find('.'), std::string::npos) << texte;
        EXPECT_EQ(std::strtod(texte.c_str(), nullptr), v == 0 ? 0.0 : v) << texte;
    }
}

TEST(Reel_STEP, RefuseCeQuiNEstPasFini)
{
    std::string s;
    EXPECT_THROW(Ajoute_Reel_STEP(s, std::numeric_limits<double>::infinity()), Erreur_Brenvale);
    EXPECT_THROW(Ajoute_Reel_STEP(s, -std::numeric_limits<double>::infinity()), Erreur_Brenvale);
    EXPECT_THROW(Ajoute_Reel_STEP(s, std::numeric_limits<double>::quiet_NaN()), Erreur_Brenvale);
    EXPECT_TRUE(s.empty());
}

TEST(Chaine_STEP, Encodage)
{
    struct Cas {
        const char* nom;
        const char* texte;  // UTF-8
        const char* attendu;
    };
    const Cas cas[] = {
        {"vide", "", "''"},
        {"ASCII", "T1 D6 borgne", "'T1 D6 borgne'"},
        {"apostrophe doublee", "l'arete", "'l''arete'"},
        {"barre oblique inverse doublee", "a\\b", "'a\\\\b'"},
        {"latin 1",
         "per\xC3\xA7"
         "age lat\xC3\xA9ral",
         "'per\\X\\E7age lat\\X\\E9ral'"},
        {"O barre",
         "T \xC3\x98"
         "8",
         "'T \\X\\D88'"},
        // U+0100 opens a run that U+00FF, the last of latin 1, closes.
        {"bornes de latin 1", "\xC2\xA0\xC4\x80\xC3\xBF", "'\\X\\A0\\X2\\0100\\X0\\\\X\\FF'"},
        {"euro", "\xE2\x82\xAC", "'\\X2\\20AC\\X0\\'"},
        {"suite hors latin 1 en un seul passage", "\xE2\x82\xAC\xC5\x93", "'\\X2\\20AC0153\\X0\\'"},
        {"melange",
         "\xC5\x93"
         "a\xE2\x82\xAC\xC3\xA9",
         "'\\X2\\0153\\X0\\a\\X2\\20AC\\X0\\\\X\\E9'"},
        {"au-dela du plan de base", "\xF0\x9F\x94\xA9", "'\\X4\\0001F529\\X0\\'"},
        {"caractere de remplacement", "\xEF\xBF\xBD", "'\\X2\\FFFD\\X0\\'"},
        {"controles", "a\tb\nc\x7F", "'a?b?c?'"},
        {"octets qui ne sont pas de l'UTF-8", "a\xC3(\xFF", "'a?(?'"},
        // Split so that no "??'" reads as a trigraph.
        {"sequence tronquee en fin", "a\xE2\x82",
         "'a?"
         "?'"},
        {"forme trop longue", "\xC0\xAF",
         "'?"
         "?'"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Chaine(c.texte), c.attendu) << c.nom;
    }
}

TEST(Instance_STEP, ParametresSeparesParDesVirgules)
{
    std::string s;
    const std::int64_t liste[] = {1, 22};
    Instance_STEP(s, 7, "EXEMPLE")
        .Chaine("x")
        .References(liste)
        .Booleen(true)
        .Booleen(false)
        .Absent()
        .Derive()
        .Enumeration("BOTH")
        .Brut("LENGTH_MEASURE(1.E-07)")
        .Triplet({0, -1.5, 20})
        .Debut_Liste()
        .Fin_Liste()
        .Reel(2)
        .Fin();
    EXPECT_EQ(s,
              "#7=EXEMPLE('x',(#1,#22),.T.,.F.,$,*,.BOTH.,LENGTH_MEASURE(1.E-07),(0.,-1.5,20.),(),"
              "2.);\r\n");
    std::string vide;
    Instance_STEP(vide, 12, "VIDE").Fin();
    EXPECT_EQ(vide, "#12=VIDE();\r\n");
}

TEST(En_Tete_STEP, SectionDEnTete)
{
    EXPECT_EQ(
        En_Tete_STEP("Features d'usinage",
                     "pi\xC3\xA8"
                     "ce.stp",
                     "2025-01-01T00:00:00+00:00", "Brenvale"),
        "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('Features d''usinage'),'2;1');\r\n"
        "FILE_NAME('pi\\X\\E8ce.stp','2025-01-01T00:00:00+00:00',(''),(''),'Brenvale',"
        "'Brenvale','');\r\n"
        "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\r\nENDSEC;\r\nDATA;\r\n");
    EXPECT_EQ(Fin_STEP(), "ENDSEC;\r\nEND-ISO-10303-21;\r\n");
}

TEST(Arc_Tangente, AQuelquesUnitesDuDernierChiffrePres)
{
    for (int i = 0; i <= 4000; ++i) {
        const double x = i < 2000 ? i / 1000.0 : std::exp((i - 2000) / 100.0);
        const double attendu = std::atan(x);
        EXPECT_NEAR(Arc_Tangente(x), attendu, 4 * std::numeric_limits<double>::epsilon() * attendu)
            << x;
    }
    EXPECT_EQ(Arc_Tangente(0), 0);
}

// The sign of the area tells the loops' senses; the sweep where an arc stops.
TEST(Aire_Double, SegmentsEtArcsDansLesDeuxSens)
{
    const Point3D z{0, 0, 1};
    // A 4 x 2 rectangle with a half disc of radius 1 on its right side, counterclockwise.
    const Morceau_Courbe contour[] = {
        {{0, 0, 0}, {4, 0, 0}, false, {}, {}},
        {{4, 0, 0}, {4, 2, 0}, true, {4, 1, 0}, z},
        {{4, 2, 0}, {0, 2, 0}, false, {}, {}},
        {{0, 2, 0}, {0, 0, 0}, false, {}, {}},
    };
    const double aire = 8 + std::numbers::pi / 2;
    EXPECT_NEAR(Aire_Double(contour, z), 2 * aire, 1e-12);
    EXPECT_NEAR(Aire_Double(contour, {0, 0, -1}), -2 * aire, 1e-12);
    // The same outline the other way round: the arc clockwise about z is counterclockwise
    // about -z.
    const Point3D moins_z{0, 0, -1};
    const Morceau_Courbe inverse[] = {
        {{0, 0, 0}, {0, 2, 0}, false, {}, {}},
        {{0, 2, 0}, {4, 2, 0}, false, {}, {}},
        {{4, 2, 0}, {4, 0, 0}, true, {4, 1, 0}, moins_z},
        {{4, 0, 0}, {0, 0, 0}, false, {}, {}},
    };
    EXPECT_NEAR(Aire_Double(inverse, z), -2 * aire, 1e-12);
    const Morceau_Courbe cercle[] = {{{13, 10, 5}, {13, 10, 5}, true, {10, 10, 5}, moins_z}};
    EXPECT_NEAR(Aire_Double(cercle, z), -2 * std::numbers::pi * 9, 1e-12);

    EXPECT_NEAR(Balayage(contour[1]), std::numbers::pi, 1e-15);
    EXPECT_NEAR(Balayage(inverse[2]), std::numbers::pi, 1e-15);
    EXPECT_EQ(Balayage(cercle[0]), 2 * std::numbers::pi);
    const Morceau_Courbe quart{{1, 0, 0}, {0, 1, 0}, true, {}, z};
    EXPECT_NEAR(Balayage(quart), std::numbers::pi / 2, 1e-15);
    const Morceau_Courbe trois_quarts{{1, 0, 0}, {0, 1, 0}, true, {}, moins_z};
    EXPECT_NEAR(Balayage(trois_quarts), 3 * std::numbers::pi / 2, 1e-15);
}

}  // namespace
}  // namespace brenvale
