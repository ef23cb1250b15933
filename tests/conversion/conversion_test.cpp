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
    // Every text except those given to Ajoute_Erreur lands in log, so a test can check that a
    // failure line appears once in erreurs and never in log.
    std::vector<std::string> log, erreurs;
    void Ajoute_Log(std::string_view texte) override { log.emplace_back(texte); }
    void Message_Log(std::string_view texte) override { log.emplace_back(texte); }
    void Boite_Message(std::string_view texte) override { log.emplace_back(texte); }
    void Ajoute_Erreur(std::string_view texte) override { erreurs.emplace_back(texte); }
};

// Each test gets a fresh temporary folder, an empty library and a family table that SetUp resets
// to the defaults. The fixed regional settings, with a point as decimal separator and a fixed
// date, keep written output independent of the machine's locale.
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
    // The library already holds poche-simple (Nb_Lus 1). Reading a missing file must report
    // Entree_Illisible, name the path, not count as unexpected, and keep that count.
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
    // The last 82 bytes are taken as the Terminate record (80 columns plus a two-byte line end).
    // Its seven characters from offset 17 hold the D count.
    const auto terminaison = octets.substr(octets.size() - 82);
    EXPECT_EQ(std::stoi(terminaison.substr(17, 7)), 2 * cr.Nb_Entites) << terminaison;
    EXPECT_TRUE(messages.erreurs.empty());
}

TEST_F(Conversion, EcritureEchoueeRapporteEtSignaleUneFois)
{
    // The parent folder "absent" does not exist, so the output cannot be opened; the empty library
    // is never reached.
    const auto sortie = (dossier / "absent" / "plaque.igs").string();
    const Compte_Rendu_Conversion cr = Ecrit_Bibliotheque(sortie, bibliotheque, messages, reglages);
    EXPECT_EQ(cr.Statut, Statut_Conversion_Etape::Sortie_Echouee);
    EXPECT_FALSE(cr.Imprevu);
    // Built from the platform's separator, so the check holds whichever separator the path uses.
    const std::string absent =
        std::string(1, static_cast<char>(std::filesystem::path::preferred_separator)) + "absent";
    EXPECT_NE(cr.Cause.find(absent), std::string::npos) << cr.Cause;
    // One failure line, through Ajoute_Erreur, so that a front end can show it its own way.
    EXPECT_EQ(messages.erreurs, std::vector<std::string>{"ERREUR Ecriture IGES : " + cr.Cause});
    // The cause must not reach the log as well, or a front end showing both channels would show it
    // twice.
    for (const auto& ligne : messages.log) {
        EXPECT_EQ(ligne.find(cr.Cause), std::string::npos) << ligne;
    }
}

// Cancels its Progression at the first log line that holds `declencheur`.
class Messagerie_Qui_Annule final : public Messagerie {
public:
    // Keeps a reference: the Progression must outlive this messenger.
    Messagerie_Qui_Annule(Progression& progression, std::string declencheur)
        : progression_(progression), declencheur_(std::move(declencheur))
    {
    }
    std::vector<std::string> log, erreurs;
    void Ajoute_Log(std::string_view texte) override
    {
        log.emplace_back(texte);
        // An empty trigger never cancels; the "annulee avant" cases rely on this, having cancelled
        // the Progression themselves.
        if (!declencheur_.empty() && texte.find(declencheur_) != std::string_view::npos) {
            progression_.Annule();
        }
    }
    // All log channels go through Ajoute_Log, so whichever one carries the trigger text cancels.
    void Message_Log(std::string_view texte) override { Ajoute_Log(texte); }
    void Boite_Message(std::string_view texte) override { Ajoute_Log(texte); }
    void Ajoute_Erreur(std::string_view texte) override { erreurs.emplace_back(texte); }

private:
    Progression& progression_;
    std::string declencheur_;
};

// A reading cancelled before it starts, or between two sections, leaves the library and the
// counts of the earlier reading; uncancelled, its progress reaches every section.
TEST_F(Conversion, LectureAnnuleeNeChangeRien)
{
    ASSERT_TRUE(
        Lit_Bibliotheque(test::Exemple("poche-simple.feat").string(), bibliotheque, table, messages)
            .Reussie());
    const auto fichier = dossier / "plaque.feat";
    // Forty sections, so that a cancellation during the first leaves later sections unread.
    std::string texte = "[FICHIER]\r\nNbFeatures=40\r\n";
    for (int i = 1; i <= 40; ++i) {
        // The first hole's frame is made perpendicular, which the log says.
        texte += "[FEAT" + std::to_string(i) +
                 "]\r\nTYPE_FEATURE=TYPE1\r\nDIAMETRE=10\r\nHAUTEUR=20\r\n3D_ORI=0;0;0\r\n" +
                 (i == 1 ? "3D_NOR=0;0.01;-1\r\n" : "3D_NOR=0;0;-1\r\n") + "3D_DIR=0;-1;0\r\n";
    }
    test::Ecrit_Fichier(fichier, texte);
    struct Cas {
        const char* nom;
        bool avant;
        const char* declencheur;
    };
    for (const Cas& c :
         {Cas{"annulee avant", true, ""}, Cas{"annulee pendant", false, "rendu perpendiculaire"}}) {
        SCOPED_TRACE(c.nom);
        Progression progression;
        if (c.avant) progression.Annule();
        Messagerie_Qui_Annule qui_annule(progression, c.declencheur);
        const Compte_Rendu_Conversion cr =
            Lit_Bibliotheque(fichier.string(), bibliotheque, table, qui_annule, &progression);
        EXPECT_EQ(cr.Statut, Statut_Conversion_Etape::Annulee);
        // Still the poche-simple reading: one feature, a table total of 1, and the earlier path.
        EXPECT_EQ(bibliotheque.Nb_Lus, 1);
        EXPECT_EQ(table.Total, 1);
        EXPECT_NE(bibliotheque.Chemin, fichier.string());
        // A cancelled reading never completes its progress.
        EXPECT_LT(progression.Fait(), 1.0);
    }
    // The same file, read without cancellation, loads all 40 features and brings progress to 1.
    Progression progression;
    ASSERT_TRUE(
        Lit_Bibliotheque(fichier.string(), bibliotheque, table, messages, &progression).Reussie());
    EXPECT_EQ(bibliotheque.Nb_Lus, 40);
    EXPECT_DOUBLE_EQ(progression.Fait(), 1.0);
}

// A writing cancelled before it starts or between two features, on the one-pass way and on the
// way with groups, keeps the earlier file byte for byte, leaves no temporary file and logs no
// failure.
TEST_F(Conversion, EcritureAnnuleeGardeLAncienFichier)
{
    ASSERT_TRUE(
        Lit_Bibliotheque(test::Exemple("plaque-mixte.feat").string(), bibliotheque, table, messages)
            .Reussie());
    const auto sortie = dossier / "plaque.igs";
    // A marker content, compared byte for byte after each cancelled writing.
    test::Ecrit_Fichier(sortie, "ancien contenu\r\n");
    struct Cas {
        const char* nom;
        bool groupes;
        bool avant;
        const char* declencheur;
    };
    for (const Cas& c : {Cas{"un passage, annulee avant", false, true, ""},
                         Cas{"groupes, annulee avant", true, true, ""},
                         Cas{"groupes, annulee apres les trous", true, false, "Circulaire(s)"}}) {
        SCOPED_TRACE(c.nom);
        Progression progression;
        if (c.avant) progression.Annule();
        Messagerie_Qui_Annule qui_annule(progression, c.declencheur);
        Options_Ecriture options;
        options.Groupes = c.groupes;
        const Compte_Rendu_Conversion cr =
            Ecrit_Bibliotheque(sortie.string(), bibliotheque, qui_annule, reglages,
                               Format_Sortie::IGES, options, &progression);
        EXPECT_EQ(cr.Statut, Statut_Conversion_Etape::Annulee);
        EXPECT_TRUE(qui_annule.erreurs.empty());
        EXPECT_EQ(test::Lit_Fichier(sortie), "ancien contenu\r\n");
        // Exactly one entry left in the folder: the earlier output, with no temporary file beside
        // it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.chemin()),
                                std::filesystem::directory_iterator()),
                  1);
    }
    // Uncancelled, with default options, the writing replaces the marker and completes its
    // progress.
    Progression progression;
    ASSERT_TRUE(Ecrit_Bibliotheque(sortie.string(), bibliotheque, messages, reglages,
                                   Format_Sortie::IGES, {}, &progression)
                    .Reussie());
    EXPECT_DOUBLE_EQ(progression.Fait(), 1.0);
}

TEST(Format_Sortie, ChaqueFormatEstChoisiParSonNom)
{
    // Each registered writer must be found again from its own format by identity, have an
    // extension beginning with a dot, and carry a writing function.
    for (const Ecrivain_Sortie& ecrivain : Formats_Sortie()) {
        EXPECT_EQ(&Ecrivain_De(ecrivain.Format), &ecrivain) << ecrivain.Nom;
        EXPECT_EQ(ecrivain.Extension.front(), '.') << ecrivain.Nom;
        EXPECT_NE(ecrivain.Ecrit, nullptr) << ecrivain.Nom;
    }
    EXPECT_EQ(Ecrivain_De(Format_Sortie::IGES).Extension, ".igs");
}

}  // namespace
}  // namespace brenvale
