// Geometry that readers cannot build is never a silent success: the conversion, its dry run and
// the check agree on each feature. A degenerate feature gives its check line on standard error
// and status 4 (the file written); a frame the output cannot hold fails the output (status 3, the
// file not written) whatever the kind of feature; a key missing from the file is named as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/iges_structure.h"
#include "support/lancement.h"
#include "support/support.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

struct Cas_Geometrie {
    const char* nom;
    std::string corps;  // the keys of FEAT1, NOM "F"
    int conversion;     // status of a plain conversion
    int essai;          // of --dry-run
    int controle;       // of --check
    // The problem's text: in the cause on standard error (status 3), in the check's line on
    // standard error (status 4) and on the check's standard output. Empty for a sound feature.
    std::string probleme;
};

void PrintTo(const Cas_Geometrie& cas, std::ostream* os) { *os << cas.nom; }

class Statut_Geometrie : public ::testing::TestWithParam<Cas_Geometrie> {};

const std::string Poche_Vive = "TYPE_FEATURE=TYPE3\nLONGUEUR=30\nLARGEUR=10\nHAUTEUR=5\n";
const std::string Trou = "TYPE_FEATURE=TYPE1\nDIAMETRE=6\nHAUTEUR=10\n";
const std::string Origine = "3D_ORI=0;0;0\n";
const std::string Droit = "3D_NOR=0;0;-1\n3D_DIR=0;-1;0\n";

TEST_P(Statut_Geometrie, ConversionEssaiEtControleDAccord)
{
    const Cas_Geometrie& cas = GetParam();
    test::Dossier_Temporaire dossier;
    const std::string entree = (dossier / "f.feat").string();
    const fs::path igs = dossier / "f.igs";
    test::Ecrit_Fichier(entree, "[FICHIER]\nNbFeatures=1\n[FEAT1]\nNOM=F\n" + cas.corps);

    const auto conversion = test::Lance_Convertisseur({entree});
    EXPECT_EQ(conversion.statut, cas.conversion) << conversion.erreurs;
    if (cas.conversion == 3) {
        EXPECT_NE(conversion.erreurs.find("échec de l'écriture de " + igs.string() +
                                          " : feature FEAT1 (" +
                                          cas.corps.substr(13, cas.corps.find('\n') - 13) +
                                          ") « F » : " + cas.probleme),
                  std::string::npos)
            << conversion.erreurs;
        EXPECT_FALSE(fs::exists(igs));
    } else {
        ASSERT_TRUE(fs::exists(igs));
        EXPECT_EQ(test::Analyse_Fichier_IGES(igs).Problemes, std::vector<std::string>{});
        if (cas.probleme.empty()) {
            EXPECT_EQ(conversion.erreurs, "");
        } else {
            EXPECT_NE(conversion.erreurs.find("FEAT1 « F » : " + cas.probleme + "\n"),
                      std::string::npos)
                << conversion.erreurs;
        }
    }

    // The STEP output fails and succeeds on the same features, for the same cause.
    const fs::path stp = dossier / "f.stp";
    const auto step = test::Lance_Convertisseur({entree, stp.string()});
    EXPECT_EQ(step.statut, cas.conversion) << step.erreurs;
    EXPECT_EQ(fs::exists(stp), cas.conversion != 3);
    if (!cas.probleme.empty()) {
        EXPECT_NE(step.erreurs.find(cas.probleme), std::string::npos) << step.erreurs;
    }
    const auto essai = test::Lance_Convertisseur({"--dry-run", entree});
    EXPECT_EQ(essai.statut, cas.essai) << essai.erreurs;

    const auto controle = test::Lance_Convertisseur({"--check", entree});
    EXPECT_EQ(controle.statut, cas.controle) << controle.sortie << controle.erreurs;
    if (!cas.probleme.empty()) {
        EXPECT_NE(controle.sortie.find("FEAT1 « F » : "), std::string::npos) << controle.sortie;
        EXPECT_NE(controle.sortie.find(cas.probleme), std::string::npos) << controle.sortie;
    }
}

const std::string Rayon_Nul = " inférieur à 0,00005 mm : rayon écrit 0, cercle dégénéré";

INSTANTIATE_TEST_SUITE_P(
    Convertisseur, Statut_Geometrie,
    ::testing::Values(
        Cas_Geometrie{"Sain", Trou + Origine + Droit, 0, 0, 0, ""},
        Cas_Geometrie{"PocheVive_NormaleNulle",
                      Poche_Vive + Origine + "3D_NOR=0;0;0\n3D_DIR=0;-1;0\n", 3, 4, 4,
                      "3D_NOR nul ou absent : repère impossible"},
        Cas_Geometrie{"PocheVive_DirectionNulle",
                      Poche_Vive + Origine + "3D_NOR=0;0;-1\n3D_DIR=0;0;0\n", 3, 4, 4,
                      "3D_DIR nul ou absent : repère impossible"},
        // An empty 3D_DIR is a point that cannot be read (status 4 already); the frame then has
        // no direction, which is what the check names.
        Cas_Geometrie{"PocheVive_DirectionVide", Poche_Vive + Origine + "3D_NOR=0;0;-1\n3D_DIR=\n",
                      3, 4, 4, "3D_DIR nul ou absent : repère impossible"},
        Cas_Geometrie{"PocheVive_DirectionParallele",
                      Poche_Vive + Origine + "3D_NOR=0;0;-1\n3D_DIR=0;0;2\n", 3, 4, 4,
                      "3D_DIR parallèle à 3D_NOR : repère impossible"},
        Cas_Geometrie{"Trou_DirectionParallele", Trou + Origine + "3D_NOR=0;0;-1\n3D_DIR=0;0;1\n",
                      3, 4, 4, "3D_DIR parallèle à 3D_NOR : repère impossible"},
        // Directions whose length a double cannot square are still directions.
        Cas_Geometrie{"PocheVive_NormaleMinuscule",
                      Poche_Vive + Origine + "3D_NOR=0;0;-1e-200\n3D_DIR=0;-1;0\n", 0, 0, 0, ""},
        Cas_Geometrie{"PocheVive_NormaleEnorme",
                      Poche_Vive + Origine + "3D_NOR=1e200;1e200;1e200\n3D_DIR=1e200;-1e200;0\n", 0,
                      0, 0, ""},
        Cas_Geometrie{"Trou_NormaleMinuscule",
                      Trou + Origine + "3D_NOR=0;0;-1e-200\n3D_DIR=0;-1e-300;0\n", 0, 0, 0, ""},
        // Radii the file writes as 0: written, and said.
        Cas_Geometrie{"Trou_DiametreMinuscule",
                      "TYPE_FEATURE=TYPE1\nDIAMETRE=0.00004\nHAUTEUR=10\n" + Origine + Droit, 4, 4,
                      4, "DIAMETRE / 2" + Rayon_Nul},
        Cas_Geometrie{"Trou_DiametreDenormal",
                      "TYPE_FEATURE=TYPE1\nDIAMETRE=1e-320\nHAUTEUR=10\n" + Origine + Droit, 4, 4,
                      4, "DIAMETRE / 2" + Rayon_Nul},
        Cas_Geometrie{"Poche_RayonMinuscule",
                      "TYPE_FEATURE=TYPE3\nLONGUEUR=30\nLARGEUR=10\nRAYON=0.00001\nHAUTEUR=5\n" +
                          Origine + Droit,
                      4, 4, 4, "RAYON" + Rayon_Nul},
        // A radius lost against the coordinates (1e-320 beside 15) leaves arcs without one: the
        // output cannot write them.
        Cas_Geometrie{"Poche_RayonDenormal",
                      "TYPE_FEATURE=TYPE3\nLONGUEUR=30\nLARGEUR=10\nRAYON=1e-320\nHAUTEUR=5\n" +
                          Origine + Droit,
                      3, 4, 4, "RAYON trop petit : ses arcs ont un rayon nul"},
        Cas_Geometrie{"Trou_ProfondeurNulle",
                      "TYPE_FEATURE=TYPE1\nDIAMETRE=6\nHAUTEUR=0\n" + Origine + Droit, 4, 4, 4,
                      "HAUTEUR nulle : paroi de hauteur nulle"},
        // A key missing from the file is named as missing, not as a value of 0.
        Cas_Geometrie{"Trou_ProfondeurAbsente",
                      "TYPE_FEATURE=TYPE1\nDIAMETRE=6\n" + Origine + Droit, 4, 4, 4,
                      "HAUTEUR absente : paroi de hauteur nulle"},
        // A misspelt DIAMETRE leaves neither a diameter nor a width: an oblong of width 0,
        // whose arcs have no radius.
        Cas_Geometrie{"DiametreMalEcrit",
                      "TYPE_FEATURE=TYPE1\nDIAMETR=6\nHAUTEUR=10\n" + Origine + Droit, 3, 4, 4,
                      "DIAMETRE absent, LARGEUR absente : oblong de largeur nulle, ses arcs n'ont "
                      "pas de rayon"}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

}  // namespace
}  // namespace brenvale
