// Our files read back by an independent IGES reader (Open CASCADE): no fail-level message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/ecriture_iges.h"
#include "import/relecture.h"
#include "occt/relecture_occt.h"
#include "support/bibliotheques.h"
#include "support/iges_structure.h"
#include "support/support.h"

namespace brenvale {
namespace {

Bibliotheque_Feature Quelques_Features()
{
    Bibliotheque_Feature b;
    Feature_Circulaire c;
    c.Libelle = "FEAT1 (TYPE1)";
    c.Nom = "PERCAGE, FOND 12,5";  // commas inside the note's text
    test::Repere_Standard(c);
    c.Rayon = 5;
    c.Hauteur = 20;
    test::Ajoute_Feature(b, c);
    Feature_Rectangle r;
    r.Libelle = "FEAT2 (TYPE3)";
    r.Nom = std::string(100, 'N');  // a text longer than a record
    test::Repere_Standard(r, {0, 50, 0});
    r.Longueur = 40;
    r.Largeur = 20;
    r.Hauteur = 5;
    r.Rayon = 3;
    test::Ajoute_Feature(b, r);
    return b;
}

TEST(Relecture_IGES, AucunEchecALaLecture)
{
    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    for (const auto& [nom, bibliotheque] :
         std::vector<std::pair<std::string, Bibliotheque_Feature>>{
             {"vide.igs", Bibliotheque_Feature{}}, {"features.igs", Quelques_Features()}}) {
        const auto chemin = dossier / nom;
        const auto cr = Ecriture_IGES(chemin.string(), bibliotheque, messages,
                                      Reglages_Regionaux{",", "01/02/2024 10:00:00"});
        ASSERT_TRUE(cr.Reussi) << cr.Cause;
        EXPECT_EQ(test::Analyse_Fichier_IGES(chemin).Problemes, std::vector<std::string>{}) << nom;
        EXPECT_EQ(test::Echecs_Lecture_IGES(chemin), std::vector<std::string>{}) << nom;
    }
}

// What a newcomer converts first: every example, read, written, and read back by Open CASCADE,
// which must load it without a fail-level message and build every surface and trimmed face.
TEST(Relecture_IGES, LesExemplesSeRelisentSansEchec)
{
    test::Dossier_Temporaire dossier;
    for (const char* exemple : {"plaque-mixte.feat", "bride-percee.feat", "poche-simple.feat"}) {
        SCOPED_TRACE(exemple);
        test::Messagerie_Enregistreuse messages;
        Bibliotheque_Feature bibliotheque;
        Table_Familles familles;
        Defaut_Familles(familles);
        ASSERT_EQ(0, Relecture_Feature(test::Exemple(exemple).string(), bibliotheque, familles,
                                       messages));
        ASSERT_GT(bibliotheque.Nb_Lus, 0);
        EXPECT_TRUE(messages.boites.empty());
        const auto chemin = dossier / (std::string(exemple) + ".igs");
        const auto cr = Ecriture_IGES(chemin.string(), bibliotheque, messages,
                                      Reglages_Regionaux{".", "01/02/2024 10:00:00"});
        ASSERT_TRUE(cr.Reussi) << cr.Cause;
        EXPECT_EQ(test::Analyse_Fichier_IGES(chemin).Problemes, std::vector<std::string>{});

        test::Relecture_OCCT lecture(chemin);
        EXPECT_EQ(lecture.Echecs_Lecture(), std::vector<std::string>{});
        // Walls, mouths and trimmed faces: every one a real surface of the examples' plates.
        for (const int type : {120, 122, 144}) {
            for (const std::int32_t de : lecture.DE_Du_Type(type)) {
                const auto mesure = lecture.Mesure(de);
                EXPECT_TRUE(mesure.Transferee) << "type " << type << ", DE " << de;
                EXPECT_GT(mesure.Aire, 0.0) << "type " << type << ", DE " << de;
            }
        }
        EXPECT_EQ(lecture.Echecs_Transfert(), std::vector<std::string>{});
    }
}

// The golden references were reviewed once; whatever is promoted over them must still be a file
// that Open CASCADE loads whole, every wall, mouth and trimmed face a real surface. (The
// compressed generated plate is left to the structure of its smaller siblings.)
TEST(Relecture_IGES, LesReferencesDoreesSeRelisentSansEchec)
{
    std::vector<std::filesystem::path> references;
    for (const auto& entree : std::filesystem::directory_iterator(BRENVALE_GOLDEN)) {
        if (entree.path().extension() == ".igs") {
            references.push_back(entree.path());
        }
    }
    std::sort(references.begin(), references.end());
    ASSERT_GE(references.size(), 6u);
    for (const auto& chemin : references) {
        SCOPED_TRACE(chemin.filename().string());
        EXPECT_EQ(test::Analyse_Fichier_IGES(chemin).Problemes, std::vector<std::string>{});
        test::Relecture_OCCT lecture(chemin);
        EXPECT_EQ(lecture.Echecs_Lecture(), std::vector<std::string>{});
        for (const int type : {120, 122, 144}) {
            for (const std::int32_t de : lecture.DE_Du_Type(type)) {
                const auto mesure = lecture.Mesure(de);
                EXPECT_TRUE(mesure.Transferee) << "type " << type << ", DE " << de;
                EXPECT_GT(mesure.Aire, 0.0) << "type " << type << ", DE " << de;
            }
        }
        EXPECT_EQ(lecture.Echecs_Transfert(), std::vector<std::string>{});
    }
}

// Hand-typed tilted frames: vectors with two decimals are perpendicular only to about 1e-3.
// Written as typed, the outline's arcs leave its plane and Open CASCADE sweeps walls far from
// outline length x depth; with 3D_DIR made perpendicular to 3D_NOR on reading, each wall is that
// product within the four-decimal rounding of the file.
struct Cas_Incline {
    const char* nom;
    std::string feature;  // dimensions of FEAT1
    Point3D normale, direction;
    double mur;       // outline length x depth
    bool faux_avant;  // whether the frame as typed gave a wrong wall
};

void PrintTo(const Cas_Incline& c, std::ostream* os) { *os << c.nom; }

class Repere_Incline : public ::testing::TestWithParam<Cas_Incline> {
protected:
    test::Dossier_Temporaire dossier;

    // Area of the first wall (tabulated cylinder) Open CASCADE builds from the library, and of
    // the first surface of revolution (a rounded mouth) when there is one.
    std::pair<double, double> Mur(const Bibliotheque_Feature& bibliotheque, const std::string& nom)
    {
        test::Messagerie_Enregistreuse messages;
        const auto chemin = dossier / nom;
        const auto cr = Ecriture_IGES(chemin.string(), bibliotheque, messages,
                                      Reglages_Regionaux{".", "01/02/2024 10:00:00"});
        EXPECT_TRUE(cr.Reussi) << cr.Cause;
        EXPECT_EQ(test::Analyse_Fichier_IGES(chemin).Problemes, std::vector<std::string>{});
        test::Relecture_OCCT lecture(chemin);
        EXPECT_EQ(lecture.Echecs_Lecture(), std::vector<std::string>{});
        const auto murs = lecture.DE_Du_Type(122);
        if (murs.empty()) {
            ADD_FAILURE() << "pas de mur";
            return {};
        }
        const auto mesure = lecture.Mesure(murs.front());
        EXPECT_TRUE(mesure.Transferee);
        const auto bords = lecture.DE_Du_Type(120);
        return {mesure.Aire, bords.empty() ? 0.0 : lecture.Mesure(bords.front()).Aire};
    }
};

constexpr double Pi = std::numbers::pi;

INSTANTIATE_TEST_SUITE_P(
    Relecture_IGES, Repere_Incline,
    ::testing::Values(
        Cas_Incline{"PocheArrondie",
                    "TYPE_FEATURE=TYPE3\r\nLONGUEUR=50\r\nLARGEUR=28\r\nRAYON=3\r\nHAUTEUR=15\r\n",
                    {0.27, 0.53, -0.8},
                    {0.89, -0.46, 0},
                    (2 * (50 + 28) - 8 * 3 + 2 * Pi * 3) * 15,
                    true},
        Cas_Incline{"Oblong",
                    "TYPE_FEATURE=TYPE2\r\nLONGUEUR=40\r\nLARGEUR=10\r\nRAYON=5\r\nHAUTEUR=8\r\n",
                    {-0.48, 0.6, -0.64},
                    {0.78, 0.62, 0},
                    (2 * 30 + Pi * 10) * 8,
                    true},
        Cas_Incline{"TrouABordArrondi",
                    "TYPE_FEATURE=TYPE1\r\nDIAMETRE=10\r\nHAUTEUR=20\r\nRAYON_LAMAGE=2\r\n",
                    {0.36, -0.48, -0.8},
                    {0.8, 0.6, 0.01},
                    2 * Pi * 5 * 18,
                    false}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

TEST_P(Repere_Incline, MurEgalAuContourFoisLaProfondeur)
{
    const Cas_Incline& c = GetParam();
    const auto point = [](const Point3D& p) {
        std::ostringstream t;
        t << p.X << ';' << p.Y << ';' << p.Z;
        return t.str();
    };
    const auto chemin = dossier / "incline.feat";
    test::Ecrit_Fichier(chemin, "[FICHIER]\r\nNbFeatures=1\r\n[FEAT1]\r\n" + c.feature +
                                    "3D_ORI=12.5;-7.25;30\r\n3D_NOR=" + point(c.normale) +
                                    "\r\n3D_DIR=" + point(c.direction) + "\r\n");
    test::Messagerie_Enregistreuse messages;
    Bibliotheque_Feature bibliotheque;
    Table_Familles familles;
    Defaut_Familles(familles);
    ASSERT_EQ(0, Relecture_Feature(chemin.string(), bibliotheque, familles, messages));
    ASSERT_EQ(1, bibliotheque.Nb_Lus);
    EXPECT_EQ(messages.log,
              std::vector<std::string>{"Feature FEAT1 : 3D_DIR rendu perpendiculaire à 3D_NOR"});
    Feature_Commune& repere = bibliotheque.Nb_Circulaires == 1
                                  ? static_cast<Feature_Commune&>(bibliotheque.Circulaires[1])
                              : bibliotheque.Nb_Oblongs == 1
                                  ? static_cast<Feature_Commune&>(bibliotheque.Oblongs[1])
                                  : static_cast<Feature_Commune&>(bibliotheque.Rectangles[1]);
    EXPECT_NEAR(0.0, Produit_Scalaire(repere.Axe_Y, repere.Axe_Z), 1e-15);
    const auto [apres, bord_apres] = Mur(bibliotheque, "apres.igs");
    EXPECT_NEAR(c.mur, apres, 5e-4 * c.mur) << "mesuré " << apres << ", attendu " << c.mur;
    if (bibliotheque.Nb_Circulaires == 1) {
        // The rounded mouth: a quarter torus (Pappus), RL = 2 around R = 5.
        const double tore = Pi * Pi * 2 * 7 - 2 * Pi * 4;
        EXPECT_NEAR(tore, bord_apres, 5e-4 * tore);
    }

    // The frame as it was built before: 3D_DIR kept its angle with 3D_NOR.
    repere.Axe_Y = Normalise(c.direction);
    repere.Axe_X = Normalise(Produit_Vectoriel(c.direction, c.normale));
    EXPECT_GT(std::abs(Produit_Scalaire(repere.Axe_Y, repere.Axe_Z)), 2e-3);
    const auto [avant, bord_avant] = Mur(bibliotheque, "avant.igs");
    std::cout << c.nom << " : mur " << avant << " mm2 avant, " << apres << " mm2 apres, " << c.mur
              << " attendu; bord " << bord_avant << " avant, " << bord_apres << " apres\n";
    // A hole's wall and mouth are swept about Axe_Z from points placed along Axe_X: the tilt of
    // Axe_Y does not reach them. A slot's or pocket's outline lies in the X-Y plane.
    if (c.faux_avant) {
        EXPECT_GT(std::abs(avant - c.mur), 0.05 * c.mur);
    }
}

}  // namespace
}  // namespace brenvale
