// The example plate written with groups, read back the way CAD programs built on Open CASCADE's
// XDE document reader read it: one named shape for the plate, one named compound per feature,
// every face in the colour its IGES entity gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "conversion/ecriture_iges.h"
#include "import/relecture.h"
#include "occt/lecture_xde.h"
#include "occt/relecture_occt.h"
#include "support/iges_structure.h"
#include "support/support.h"

namespace brenvale {
namespace {

// The text of a name property (406 form 15) as the file holds it ("4HT1 A" gives "T1 A").
std::string Texte_Nom(const test::Entite_IGES& nom)
{
    const std::string& h = nom.Champs.at(2);
    return h.substr(h.find('H') + 1);
}

std::int32_t Entier(const std::string& champ) { return std::stoi(champ); }

TEST(Groupes_XDE, ExempleLuCommeUnObjetNommeParFeatureEnCouleurs)
{
    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    Bibliotheque_Feature bibliotheque;
    Table_Familles familles;
    Defaut_Familles(familles);
    ASSERT_EQ(0, Relecture_Feature(test::Exemple("plaque-mixte.feat").string(), bibliotheque,
                                   familles, messages));
    const auto chemin = dossier / "plaque-mixte.igs";
    Options_Ecriture options;
    options.Groupes = true;
    const auto cr = Ecriture_IGES(chemin.string(), bibliotheque, messages,
                                  Reglages_Regionaux{".", "01/02/2024 10:00:00"}, options);
    ASSERT_TRUE(cr.Reussi) << cr.Cause;
    const auto analyse = test::Analyse_Fichier_IGES(chemin);
    ASSERT_EQ(analyse.Problemes, std::vector<std::string>{});
    EXPECT_EQ(test::Echecs_Lecture_IGES(chemin), std::vector<std::string>{});
    const auto& vue = analyse.Vue;

    // What the file says: the root group is the last entity, its members the feature groups.
    const auto& racine = vue.Entites.back();
    ASSERT_EQ(racine.Type, 402);
    const auto nb = Entier(racine.Champs.at(1));
    ASSERT_EQ(nb, bibliotheque.Nb_Lus);
    struct Attendu {
        std::string Nom;
        std::vector<test::Couleur_RVB> Couleurs;  // of its member surfaces, without repeats
    };
    std::vector<Attendu> attendus;
    for (std::int32_t k = 0; k < nb; ++k) {
        const auto* groupe = vue.Entite(Entier(racine.Champs.at(static_cast<std::size_t>(2 + k))));
        ASSERT_NE(groupe, nullptr);
        const auto n = static_cast<std::size_t>(Entier(groupe->Champs.at(1)));
        Attendu a;
        a.Nom = Texte_Nom(*vue.Entite(Entier(groupe->Champs.at(n + 4))));
        std::set<test::Couleur_RVB> couleurs;
        for (std::size_t i = 0; i < n; ++i) {
            const auto* membre = vue.Entite(Entier(groupe->Champs.at(2 + i)));
            if (membre->Type == 108 || membre->Type == 120 || membre->Type == 122 ||
                membre->Type == 144) {
                couleurs.insert(test::Couleur_IGES(membre->Couleur));
            }
        }
        a.Couleurs.assign(couleurs.begin(), couleurs.end());
        attendus.push_back(std::move(a));
    }
    EXPECT_EQ(attendus.front().Nom, "T1 D6 borgne-12");
    // The notes hold Windows-1252 bytes; names are written as UTF-8, which XDE decodes.
    EXPECT_EQ(attendus.at(13).Nom, "T14 per\u00e7age lat\u00e9ral M5-15");

    // What XDE builds from it.
    const auto document = test::Lecture_XDE(chemin);
    ASSERT_TRUE(document.Lu);
    ASSERT_EQ(document.Formes_Libres.size(), 1u) << test::Texte_Arbre(document);
    const auto& plaque = document.Formes_Libres.front();
    EXPECT_EQ(plaque.Nom, "plaque-mixte");
    EXPECT_TRUE(plaque.Compose);
    EXPECT_EQ(plaque.Couleurs_Faces.size(), static_cast<std::size_t>(plaque.Nb_Faces))
        << "every face has a colour";
    ASSERT_EQ(plaque.Sous_Formes.size(), attendus.size()) << test::Texte_Arbre(document);
    int faces = 0;
    for (std::size_t k = 0; k < attendus.size(); ++k) {
        const auto& feature = plaque.Sous_Formes[k];
        SCOPED_TRACE(attendus[k].Nom);
        EXPECT_EQ(feature.Nom, attendus[k].Nom);
        EXPECT_TRUE(feature.Compose);
        EXPECT_GT(feature.Nb_Faces, 0);
        EXPECT_EQ(feature.Couleurs_Faces.size(), static_cast<std::size_t>(feature.Nb_Faces));
        auto couleurs = feature.Couleurs_Faces;
        couleurs.erase(std::unique(couleurs.begin(), couleurs.end()), couleurs.end());
        EXPECT_EQ(couleurs, attendus[k].Couleurs);
        faces += feature.Nb_Faces;
    }
    EXPECT_EQ(faces, plaque.Nb_Faces) << "every face belongs to one feature";
}

// Without groups the same reader sees the file as before: many loose shapes, no feature names.
TEST(Groupes_XDE, SansGroupesAucunNomDeFeature)
{
    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    Bibliotheque_Feature bibliotheque;
    Table_Familles familles;
    Defaut_Familles(familles);
    ASSERT_EQ(0, Relecture_Feature(test::Exemple("poche-simple.feat").string(), bibliotheque,
                                   familles, messages));
    const auto chemin = dossier / "poche-simple.igs";
    ASSERT_TRUE(Ecriture_IGES(chemin.string(), bibliotheque, messages,
                              Reglages_Regionaux{".", "01/02/2024 10:00:00"})
                    .Reussi);
    const auto document = test::Lecture_XDE(chemin);
    ASSERT_TRUE(document.Lu);
    EXPECT_GT(document.Formes_Libres.size(), 1u);
    for (const auto& forme : document.Formes_Libres) {
        EXPECT_TRUE(forme.Sous_Formes.empty());
    }
}

}  // namespace
}  // namespace brenvale
