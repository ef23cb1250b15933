// brenvale-convert --check: one line per problem on standard output, status 4 when there is any,
// 0 for a sound plate, and nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/convertisseur.h"
#include "support/lancement.h"
#include "support/support.h"

namespace brenvale {
namespace {

using Resultat = test::Lancement;

Resultat Controle(const std::filesystem::path& fichier)
{
    return test::Lance_Convertisseur({"--check", fichier.string()});
}

// A plate with one feature for each problem the check knows, a sound hole, a feature the reader
// leaves out and a section of an unhandled type: every one is named, in the file's order.
TEST(ControleConvertisseur, NamesEveryFaultyFeatureLineByLine)
{
    test::Dossier_Temporaire dossier;
    const auto fichier = dossier / "plaque.feat";
    std::filesystem::copy_file(test::Donnee("plaque-a-controler.feat"), fichier);
    const Resultat r = Controle(fichier);
    EXPECT_EQ(4, r.statut);
    EXPECT_EQ(
        "Feature FEAT13 ignorée : valeur numérique hors limites\n"
        "Type de feature non traitéTYPE9\n"
        "FEAT2 « T prof 0 » : HAUTEUR nulle : paroi de hauteur nulle\n"
        "FEAT3 « T arrondi prof 0 » : HAUTEUR nulle : axe de l'embouchure de longueur nulle, "
        "surface de révolution dégénérée\n"
        "FEAT4 « T lamage sans prof » : lamage sans profondeur (PROF_LAMAGE nulle) : paroi du "
        "lamage de hauteur nulle\n"
        "FEAT5 « T fond nul » : DIAM_2 égal à DIAMETRE : fond annulaire de largeur nulle\n"
        "FEAT6 « T rayon nul » : DIAMETRE / 2 inférieur à 0,00005 mm : rayon écrit 0, cercle "
        "dégénéré\n"
        "FEAT7 « T repere » : 3D_DIR parallèle à 3D_NOR : repère impossible\n"
        "FEAT8 « R carre » : LONGUEUR égale à LARGEUR : segments du contour de longueur nulle\n"
        "FEAT9 « R court » : LONGUEUR inférieure à LARGEUR : contour qui se recoupe\n"
        "FEAT10 « P 2R=L » : 2 × RAYON égal à LONGUEUR : segments du contour de longueur nulle\n"
        "FEAT11 « P R>L/2 » : RAYON supérieur à LONGUEUR / 2 : contour qui se recoupe\n"
        "FEAT12 « P point » : 3D_ORI illisible, lu comme 0;0;0\n",
        r.sortie);
    // The reading's own lines and the summary go to standard error.
    EXPECT_NE(std::string::npos, r.erreurs.find("Relecture : " + fichier.string() + "\n"));
    EXPECT_NE(std::string::npos,
              r.erreurs.find("Contrôle : 11 feature(s) à vérifier sur 12, 2 section(s) non "
                             "lue(s)\n"));
    // Nothing is written beside the input.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dossier.chemin()),
                               std::filesystem::directory_iterator()));
}

// Small plates, each with one thing the summary and the status must show: a feature with two
// problems is one feature to look at; a section the library will not hold is a problem even when
// every feature read is sound.
TEST(ControleConvertisseur, SummaryAndStatus)
{
    const std::string trou_sain =
        "TYPE_FEATURE=TYPE1\r\nNOM=T\r\nDIAMETRE=10\r\nHAUTEUR=20\r\n3D_ORI=0;0;0\r\n"
        "3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";
    struct Cas {
        const char* nom;
        std::string sections;  // after [FICHIER]
        const char* resume;
    };
    const Cas cas[] = {
        {"DeuxProblemesUneFeature",
         "NbFeatures=1\r\n[FEAT1]\r\nTYPE_FEATURE=TYPE2\r\nNOM=P\r\nLONGUEUR=40\r\n"
         "LARGEUR=20\r\nRAYON=0.00002\r\nHAUTEUR=0\r\n3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n"
         "3D_DIR=0;-1;0\r\n",
         "Contrôle : 1 feature(s) à vérifier sur 1\n"},
        {"TypeNonTraite",
         "NbFeatures=2\r\n[FEAT1]\r\n" + trou_sain + "[FEAT2]\r\nTYPE_FEATURE=TYPE9\r\nNOM=X\r\n",
         "Contrôle : 0 feature(s) à vérifier sur 1, 1 section(s) non lue(s)\n"},
        {"FeatureIgnoree",
         "NbFeatures=2\r\n[FEAT1]\r\n" + trou_sain +
             "[FEAT2]\r\nTYPE_FEATURE=TYPE1\r\nNOM=G\r\nDIAMETRE=1e400\r\nHAUTEUR=20\r\n",
         "Contrôle : 0 feature(s) à vérifier sur 1, 1 section(s) non lue(s)\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        test::Dossier_Temporaire dossier;
        const auto fichier = dossier / "plaque.feat";
        test::Ecrit_Fichier(fichier, "[FICHIER]\r\n" + c.sections);
        const Resultat r = Controle(fichier);
        EXPECT_EQ(4, r.statut) << r.sortie;
        EXPECT_NE(std::string::npos, r.erreurs.find(c.resume)) << r.erreurs;
    }
}

TEST(ControleConvertisseur, TheExamplesCheckClean)
{
    for (const char* nom : {"bride-percee.feat", "plaque-mixte.feat", "poche-simple.feat"}) {
        SCOPED_TRACE(nom);
        const Resultat r = Controle(test::Exemple(nom));
        EXPECT_EQ(0, r.statut) << r.sortie;
        EXPECT_EQ("", r.sortie);
        EXPECT_NE(std::string::npos, r.erreurs.find("Contrôle : 0 feature(s) à vérifier"));
    }
}

// A frame typed with rounded vectors is made perpendicular by the reading: a correction, listed so
// that the user knows, but the plate is sound (status 0); beside a real problem, status 4.
TEST(ControleConvertisseur, CorrectionsAloneLeaveTheStatusAtZero)
{
    const std::string incline =
        "TYPE_FEATURE=TYPE1\r\nDIAMETRE=10\r\nHAUTEUR=20\r\n3D_ORI=0;0;0\r\n"
        "3D_NOR=0.27;0.53;-0.8\r\n3D_DIR=0.89;-0.46;0\r\n";
    const std::string sain =
        "TYPE_FEATURE=TYPE1\r\nDIAMETRE=10\r\nHAUTEUR=20\r\n"
        "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";
    const std::string corrige_seul =
        "FEAT1 « T incline » : corrigé : 3D_DIR rendu "
        "perpendiculaire à 3D_NOR\n";
    struct Cas {
        const char* nom;
        std::string feat2;  // beside the corrected FEAT1
        int statut;
        std::string sortie;
        const char* resume;
    };
    const Cas cas[] = {
        {"correction seule", sain, 0, corrige_seul,
         "Contrôle : 0 feature(s) à vérifier sur 2, 1 feature(s) corrigée(s)\n"},
        {"correction et profondeur nulle",
         "TYPE_FEATURE=TYPE1\r\nNOM=T0\r\nDIAMETRE=10\r\nHAUTEUR=0\r\n"
         "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n",
         4, corrige_seul + "FEAT2 « T0 » : HAUTEUR nulle : paroi de hauteur nulle\n",
         "Contrôle : 1 feature(s) à vérifier sur 2, 1 feature(s) corrigée(s)\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        test::Dossier_Temporaire dossier;
        const auto fichier = dossier / "plaque.feat";
        test::Ecrit_Fichier(fichier, "[FICHIER]\r\nNbFeatures=2\r\n[FEAT1]\r\nNOM=T incline\r\n" +
                                         incline + "[FEAT2]\r\n" + c.feat2);
        const Resultat r = Controle(fichier);
        EXPECT_EQ(c.statut, r.statut);
        EXPECT_EQ(c.sortie, r.sortie);
        EXPECT_NE(std::string::npos, r.erreurs.find(c.resume)) << r.erreurs;
    }
}

TEST(ControleConvertisseur, UsageAndMissingFile)
{
    std::ostringstream sortie;
    std::ostringstream erreurs;
    EXPECT_EQ(1, Convertir({"--check", "a.feat", "b.igs"}, {}, sortie, erreurs));
    EXPECT_EQ(1, Convertir({"--check", "--dry-run", "a.feat"}, {}, sortie, erreurs));
    EXPECT_EQ(0, Convertir({"--help"}, {}, sortie, erreurs));
    EXPECT_NE(std::string::npos, sortie.str().find("--check"));
    const Resultat r = Controle("/nonexistent/plaque.feat");
    EXPECT_EQ(2, r.statut);
    EXPECT_EQ("", r.sortie);
    EXPECT_NE(std::string::npos, r.erreurs.find("fichier introuvable ou illisible")) << r.erreurs;
}

// A file that is no FEATURE file is refused as an unreadable one, its cause named, rather than
// checked clean as an empty plate.
TEST(ControleConvertisseur, NoFeatureFileIsRefused)
{
    test::Dossier_Temporaire dossier;
    const auto vide = dossier / "vide.feat";
    const auto image = dossier / "image.feat";
    test::Ecrit_Fichier(vide, "");
    test::Ecrit_Fichier(image, std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    const struct {
        std::filesystem::path fichier;
        const char* cause;
    } cas[] = {
        {vide, "fichier vide : ce n'est pas un fichier FEATURE : "},
        {image, "ni section [FICHIER] ni section FEAT : ce n'est pas un fichier FEATURE : "}};
    for (const auto& c : cas) {
        const Resultat r = Controle(c.fichier);
        EXPECT_EQ(2, r.statut);
        EXPECT_EQ("", r.sortie);
        EXPECT_NE(std::string::npos, r.erreurs.find(c.cause + c.fichier.string())) << r.erreurs;
    }
}

}  // namespace
}  // namespace brenvale
