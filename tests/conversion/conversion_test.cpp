// The conversion path of both front ends: reading and writing through one entry point each, with
// one report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "conversion/conversion.h"
#include "support/support.h"

namespace brenvale {
namespace {

// Keeps failure lines apart from the log, as the command-line converter does.
class Messagerie_Erreurs_A_Part final : public Messagerie {
public:
    std::vector<std::string> log, erreurs;
    void Ajoute_Log(std::string_view texte) override { log.emplace_back(texte); }
    void Message_Log(std::string_view texte) override { log.emplace_back(texte); }
    void Boite_Message(std::string_view texte) override { log.emplace_back(texte); }
    void Ajoute_Erreur(std::string_view texte) override { erreurs.emplace_back(texte); }
};

class Conversion : public ::testing::Test {
protected:
    test::Dossier_Temporaire dossier;
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Messagerie_Erreurs_A_Part messages;
    Reglages_Regionaux reglages{".", "2025-01-01 00:00:00"};

    void SetUp() override { Defaut_Familles(table); }
};

TEST_F(Conversion, LectureDUnFichierAbsentNeChangeRien)
{
    ASSERT_TRUE(
        Lit_Bibliotheque(test::Exemple("poche-simple.feat").string(), bibliotheque, table, messages)
            .Reussie());
    const auto absent = (dossier / "absent.feat").string();
    const Compte_Rendu_Conversion cr = Lit_Bibliotheque(absent, bibliotheque, table, messages);
    EXPECT_EQ(cr.Statut, Statut_Conversion_Etape::Entree_Illisible);
    EXPECT_NE(cr.Cause.find(absent), std::string::npos) << cr.Cause;
    EXPECT_FALSE(cr.Imprevu);
    EXPECT_EQ(bibliotheque.Nb_Lus, 1);
}

TEST_F(Conversion, EcritureReussieCompteLesEntites)
{
    ASSERT_TRUE(
        Lit_Bibliotheque(test::Exemple("bride-percee.feat").string(), bibliotheque, table, messages)
            .Reussie());
    const auto sortie = dossier / "bride.igs";
    const Compte_Rendu_Conversion cr =
        Ecrit_Bibliotheque(sortie.string(), bibliotheque, messages, reglages);
    ASSERT_TRUE(cr.Reussie()) << cr.Cause;
    EXPECT_TRUE(cr.Cause.empty());
    // Every entity has two Directory Entry records: the file's D count is twice the report's.
    const std::string octets = test::Lit_Fichier(sortie);
    const auto terminaison = octets.substr(octets.size() - 82);
    EXPECT_EQ(std::stoi(terminaison.substr(17, 7)), 2 * cr.Nb_Entites) << terminaison;
    EXPECT_TRUE(messages.erreurs.empty());
}

TEST_F(Conversion, EcritureEchoueeRapporteEtSignaleUneFois)
{
    const auto sortie = (dossier / "absent" / "plaque.igs").string();
    const Compte_Rendu_Conversion cr = Ecrit_Bibliotheque(sortie, bibliotheque, messages, reglages);
    EXPECT_EQ(cr.Statut, Statut_Conversion_Etape::Sortie_Echouee);
    EXPECT_FALSE(cr.Imprevu);
    const std::string absent =
        std::string(1, static_cast<char>(std::filesystem::path::preferred_separator)) + "absent";
    EXPECT_NE(cr.Cause.find(absent), std::string::npos) << cr.Cause;
    // One failure line, through Ajoute_Erreur, so that a front end can show it its own way.
    EXPECT_EQ(messages.erreurs, std::vector<std::string>{"ERREUR Ecriture IGES : " + cr.Cause});
    for (const auto& ligne : messages.log) {
        EXPECT_EQ(ligne.find(cr.Cause), std::string::npos) << ligne;
    }
}

TEST(Format_Sortie, ChaqueFormatEstChoisiParSonNom)
{
    for (const Ecrivain_Sortie& ecrivain : Formats_Sortie()) {
        EXPECT_EQ(&Ecrivain_De(ecrivain.Format), &ecrivain) << ecrivain.Nom;
        EXPECT_EQ(ecrivain.Extension.front(), '.') << ecrivain.Nom;
        EXPECT_NE(ecrivain.Ecrit, nullptr) << ecrivain.Nom;
    }
    EXPECT_EQ(Ecrivain_De(Format_Sortie::IGES).Extension, ".igs");
}

}  // namespace
}  // namespace brenvale
