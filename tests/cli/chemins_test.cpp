// Paths with characters outside ASCII and the ANSI code pages: the converter reads, names by
// default, writes and reports them, in-process and as the real program. On Windows every one
// reaches the system through the wide calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/chemins.h"
#include "cli/convertisseur.h"
#include "support/support.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using test::Dossier_Temporaire;

constexpr std::string_view Trou =
    "[FICHIER]\r\nFichier=trou\r\nNbFeatures=1\r\n"
    "[FEAT1]\r\nTYPE_FEATURE=TYPE1\r\nNOM=T1\r\nDIAMETRE=10\r\nHAUTEUR=12.5\r\n"
    "3D_ORI=0;0;-12.5\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";

struct Cas_Chemin {
    const char* nom;
    const char* dossier;  // under the test's folder; empty: the test's folder itself
    const char* entree;
    const char* sortie;  // empty: the default, the input's name with .igs beside it
};

// UTF-8 in the source: é, œ (outside Latin-1), € and ’ (outside Latin-1, inside Windows-1252),
// inner blanks.
const Cas_Chemin Cas[] = {
    {"Accent", "", "pièce é.feat", "pièce é.igs"},
    {"LigatureParDefaut", "", "œuvre.feat", ""},
    {"EuroDansLeDossier", "prix en €", "devis.feat", "devis €.igs"},
    {"ApostropheParDefaut", "", "l’atelier.feat", ""},
    {"BlancsEtToutEnsemble", "é œ € ’", "plaque  à  blancs.feat", ""},
    {"SortieDansUnAutreDossierParDefaut", "œ/€", "é’.feat", ""},
};

class Chemins : public ::testing::TestWithParam<Cas_Chemin> {
protected:
    Dossier_Temporaire racine;
    fs::path dossier;
    std::string entree;  // as the program keeps paths
    std::string destination;

    void SetUp() override
    {
        const Cas_Chemin& c = GetParam();
        dossier = racine.chemin() / Chemin_Systeme(c.dossier);
        fs::create_directories(dossier);
        entree = Texte_Chemin(dossier / Chemin_Systeme(c.entree));
        test::Ecrit_Fichier(Chemin_Systeme(entree), Trou);
        destination = *c.sortie != '\0'
                          ? Texte_Chemin(dossier / Chemin_Systeme(c.sortie))
                          : Texte_Chemin(Chemin_Systeme(entree).replace_extension(".igs"));
    }

    std::vector<std::string> Arguments() const
    {
        if (*GetParam().sortie != '\0') {
            return {entree, destination};
        }
        return {entree};
    }

    // The output is whole and names the input; nothing else is left in the folder.
    void Verifie_Sortie() const
    {
        const std::string igs = test::Lit_Fichier(Chemin_Systeme(destination));
        std::string debut;  // the Start section's text, records joined
        std::istringstream lignes(igs);
        for (std::string l; std::getline(lignes, l) && l.size() > 72 && l[72] == 'S';) {
            debut += l.substr(0, 72);
        }
        // The record holds the path's bytes as they are, cut at column 72, or before the UTF-8
        // character that column 72 would split (the folder's random name moves that column).
        std::string attendu = " FICHIER FEATURE : " + entree;
        std::size_t fin = std::min<std::size_t>(72, attendu.size());
        while (fin > 0 && fin < attendu.size() &&
               (static_cast<unsigned char>(attendu[fin]) & 0xC0) == 0x80) {
            --fin;
        }
        attendu.resize(fin);
        EXPECT_NE(debut.find(attendu), std::string::npos) << debut;
        EXPECT_NE(igs.find("T0000001\r\n"), std::string::npos);
        std::vector<std::string> noms;
        for (const auto& e : fs::directory_iterator(dossier)) {
            if (!e.is_directory()) {
                noms.push_back(Texte_Chemin(e.path().filename()));
            }
        }
        std::sort(noms.begin(), noms.end());
        std::vector<std::string> attendus{Texte_Chemin(Chemin_Systeme(entree).filename()),
                                          Texte_Chemin(Chemin_Systeme(destination).filename())};
        std::sort(attendus.begin(), attendus.end());
        EXPECT_EQ(noms, attendus);
    }
};

TEST_P(Chemins, EnProcessus)
{
    std::ostringstream sortie;
    std::ostringstream erreurs;
    Environnement_Conversion environnement;
    environnement.Date_Source = 1700000000;
    ASSERT_EQ(Convertir(Arguments(), environnement, sortie, erreurs), Conversion_Reussie)
        << erreurs.str();
    EXPECT_NE(sortie.str().find("Ecriture : " + destination + "\n"), std::string::npos)
        << sortie.str();
    Verifie_Sortie();
}

TEST_P(Chemins, Programme)
{
    const auto r = test::Lance_Programme(BRENVALE_CONVERT, Arguments(),
                                         {"SOURCE_DATE_EPOCH=1700000000", "LC_ALL=C"});
    ASSERT_EQ(r.statut, Conversion_Reussie) << r.sortie;
    // The log names both files in UTF-8, on a console as in a redirected output.
    EXPECT_NE(r.sortie.find("Relecture : " + entree + "\n"), std::string::npos) << r.sortie;
    EXPECT_NE(r.sortie.find("Ecriture : " + destination + "\n"), std::string::npos) << r.sortie;
    Verifie_Sortie();
}

INSTANTIATE_TEST_SUITE_P(Convertisseur, Chemins, ::testing::ValuesIn(Cas),
                         [](const auto& rangee) { return std::string(rangee.param.nom); });

// The installed program itself: exit statuses reach the caller.
TEST(Programme, ExitStatuses)
{
    Dossier_Temporaire dossier;
    const std::string entree = Texte_Chemin(dossier / "plaque.feat");
    test::Ecrit_Fichier(dossier / "plaque.feat", Trou);
    const auto statut = [](const std::vector<std::string>& arguments) {
        return test::Lance_Programme(BRENVALE_CONVERT, arguments).statut;
    };
    EXPECT_EQ(0, statut({"--help"}));
    EXPECT_EQ(0, statut({"--version"}));
    EXPECT_EQ(1, statut({}));
    EXPECT_EQ(2, statut({Texte_Chemin(dossier / "absent.feat")}));
    EXPECT_EQ(0, statut({entree}));
    EXPECT_EQ(3, statut({entree, Texte_Chemin(dossier / "absent" / "x.igs")}));
    // Written, but the reading met a problem.
    test::Ecrit_Fichier(dossier / "douteux.feat", "[FICHIER]\nNbFeatures=1\n");
    EXPECT_EQ(4, statut({Texte_Chemin(dossier / "douteux.feat")}));
    EXPECT_TRUE(std::filesystem::exists(dossier / "douteux.igs"));
}

}  // namespace
}  // namespace brenvale
