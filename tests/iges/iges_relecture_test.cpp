// Our files read back by an independent IGES reader (Open CASCADE): no fail-level message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

}  // namespace
}  // namespace brenvale
