// The check before a plate goes to CAM. Each row is a FEATURE section read by the real reader:
// the problems the check names for it, and what Open CASCADE makes of the IGES file that the
// output writes for it. Every rule is shown by a faulty row that Open CASCADE fails on or
// misbuilds, and by sound rows where the check says nothing and the same entity reads back right.
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conversion/ecriture_iges.h"
#include "features/controle.h"
#include "import/profil_ini.h"
#include "import/relecture.h"
#include "support/enregistreur.h"
#include "support/occt/relecture_occt.h"
#include "support/support.h"

namespace brenvale {
namespace {

using S = Sorte_Probleme;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr double Pi = std::numbers::pi;

// What Open CASCADE makes of one entity of the feature.
enum class Relu {
    Sain,          // transferred without a fail-level message, measuring what the feature says
    Echoue,        // not transferred, with a fail-level message
    Degenere,      // transferred, but measuring 0 where the feature says more
    Faux,          // transferred, but measuring far from what the feature says, or in pieces
    Sans_Fichier,  // the IGES output fails: there is no file to read
};

struct Cas_Controle {
    const char* nom;
    const char* type;  // TYPE_FEATURE
    const char* cles;  // the section's keys besides TYPE_FEATURE and NOM
    std::vector<Sorte_Probleme> problemes;
    int entite;  // IGES type of the entity looked at
    int rang;    // which of the feature's entities of that type (0 first)
    double
        attendu;  // its area (surfaces) or length (curves) as the feature describes it; < 0: none
    Relu relu;
};

void PrintTo(const Cas_Controle& c, std::ostream* os) { *os << c.nom; }

// The frame used unless a row gives its own: 3D_NOR (0;0;-1), 3D_DIR (0;-1;0).
constexpr const char* Repere_Standard = "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";

const Cas_Controle Cas[] = {
    // Holes: R = 5, H = 20 unless said.
    {"TrouSain", "TYPE1", "DIAMETRE=10\r\nHAUTEUR=20\r\n", {}, 122, 0, 2 * Pi * 5 * 20, Relu::Sain},
    {"TrouProfondeurNulle",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=0\r\n",
     {S::Profondeur_Nulle},
     122,
     0,
     0,
     Relu::Echoue},
    {"ArrondiSain",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=20\r\nRAYON_LAMAGE=2\r\n",
     {},
     120,
     0,
     Pi* Pi * 2 * 7 - 2 * Pi * 4,
     Relu::Sain},
    {"ArrondiProfondeurNulle",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=0\r\nRAYON_LAMAGE=2\r\n",
     {S::Profondeur_Nulle},
     120,
     0,
     Pi* Pi * 2 * 7 - 2 * Pi * 4,
     Relu::Echoue},
    {"FraisureSaine",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=20\r\nDIAMETRE_LAMAGE=18\r\nPROF_LAMAGE=4\r\nANGLE_LAMAGE=45\r\n",
     {},
     120,
     0,
     Pi*(5 + 9) * std::sqrt(32.0),
     Relu::Sain},
    {"FraisureProfondeurNulle",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=0\r\nDIAMETRE_LAMAGE=18\r\nPROF_LAMAGE=4\r\nANGLE_LAMAGE=45\r\n",
     {S::Profondeur_Nulle},
     120,
     0,
     Pi*(5 + 9) * std::sqrt(32.0),
     Relu::Echoue},
    {"ArrondiSurToutLeTrou",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=2\r\nRAYON_LAMAGE=2\r\n",
     {S::Paroi_Trou_Nulle},
     122,
     0,
     0,
     Relu::Echoue},
    {"LamageSain",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=20\r\nDIAMETRE_LAMAGE=18\r\nPROF_LAMAGE=6\r\n",
     {},
     122,
     0,
     2 * Pi * 9 * 6,
     Relu::Sain},
    {"LamageSansProfondeur",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=20\r\nDIAMETRE_LAMAGE=18\r\nPROF_LAMAGE=0\r\n",
     {S::Lamage_Sans_Profondeur},
     122,
     0,
     0,
     Relu::Echoue},
    // A right angle is no countersink: the mouth is a counterbore, checked as one.
    {"LamageAngleDroitSansProfondeur",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=20\r\nDIAMETRE_LAMAGE=18\r\nPROF_LAMAGE=0\r\nANGLE_LAMAGE=90\r\n",
     {S::Lamage_Sans_Profondeur},
     122,
     0,
     0,
     Relu::Echoue},
    {"FondLamageNul",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=20\r\nDIAMETRE_LAMAGE=10.00001\r\nPROF_LAMAGE=5\r\n",
     {S::Fond_Largeur_Nulle},
     144,
     0,
     Pi*(5.000005 * 5.000005 - 25),
     Relu::Faux},
    {"FondAnnulaireSain",
     "TYPE1",
     "DIAMETRE=10\r\nDIAM_2=4\r\nHAUTEUR=20\r\n",
     {},
     144,
     0,
     Pi*(25 - 4),
     Relu::Sain},
    {"FondAnnulaireNul",
     "TYPE1",
     "DIAMETRE=10\r\nDIAM_2=9.99999\r\nHAUTEUR=20\r\n",
     {S::Fond_Largeur_Nulle},
     144,
     0,
     Pi*(25 - 4.999995 * 4.999995),
     Relu::Faux},
    {"RayonTrouEcritNul",
     "TYPE1",
     "DIAMETRE=0.00008\r\nHAUTEUR=20\r\n",
     {S::Rayon_Ecrit_Nul},
     100,
     0,
     2 * Pi * 0.00004,
     Relu::Degenere},
    {"RayonFondEcritNul",
     "TYPE1",
     "DIAMETRE=10\r\nDIAM_2=0.00008\r\nHAUTEUR=20\r\n",
     {S::Rayon_Ecrit_Nul},
     100,
     1,
     2 * Pi * 0.00004,
     Relu::Degenere},
    {"RayonArrondiEcritNul",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=20\r\nRAYON_LAMAGE=0.00002\r\n",
     {S::Rayon_Ecrit_Nul},
     100,
     0,
     Pi / 2 * 0.00002,
     Relu::Degenere},
    {"TrouRepereParallele",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=20\r\n3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;0;1\r\n",
     {S::Sortie_Echouera},
     0,
     0,
     0,
     Relu::Sans_Fichier},

    // 3D_DIR within 1e-6 of 3D_NOR: the reader leaves it, the output writes a skewed frame.
    // Open CASCADE 7.6 fails on the wall, and crashes on the bottom plane: the wall is looked at.
    {"PocheReperePresqueParallele",
     "TYPE2",
     "LONGUEUR=40\r\nLARGEUR=20\r\nRAYON=3\r\nHAUTEUR=12\r\n3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n"
     "3D_DIR=0;0.001;1\r\n",
     {S::Repere_Degenere},
     122,
     0,
     (2 * (40 + 20) - 8 * 3 + 2 * Pi * 3) * 12,
     Relu::Echoue},

    // Slots: RAYON = LARGEUR / 2, so that the reader makes an oblong.
    {"OblongSain",
     "TYPE3",
     "LONGUEUR=40\r\nLARGEUR=10\r\nRAYON=5\r\nHAUTEUR=8\r\n",
     {},
     122,
     0,
     (2 * 30 + Pi * 10) * 8,
     Relu::Sain},
    {"OblongLongueurEgaleLargeur",
     "TYPE3",
     "LONGUEUR=10\r\nLARGEUR=10\r\nRAYON=5\r\nHAUTEUR=8\r\n",
     {S::Segments_Nuls},
     110,
     0,
     0,
     Relu::Echoue},
    {"OblongPlusLargeQueLong",
     "TYPE3",
     "LONGUEUR=6\r\nLARGEUR=10\r\nRAYON=5\r\nHAUTEUR=8\r\n",
     {S::Contour_Croise},
     108,
     0,
     -1,
     Relu::Faux},
    {"OblongRayonEcritNul",
     "TYPE3",
     "LONGUEUR=40\r\nLARGEUR=0.00008\r\nRAYON=0.00004\r\nHAUTEUR=8\r\n",
     {S::Rayon_Ecrit_Nul},
     100,
     0,
     Pi * 0.00004,
     Relu::Degenere},
    {"OblongSansLargeur",
     "TYPE3",
     "LONGUEUR=40\r\nHAUTEUR=8\r\n",
     {S::Sortie_Echouera},
     0,
     0,
     0,
     Relu::Sans_Fichier},
    {"OblongProfondeurNulle",
     "TYPE3",
     "LONGUEUR=40\r\nLARGEUR=10\r\nRAYON=5\r\nHAUTEUR=0\r\n",
     {S::Profondeur_Nulle},
     122,
     0,
     0,
     Relu::Echoue},

    // Pockets: LARGEUR above 2 × RAYON.
    {"PocheSaine",
     "TYPE2",
     "LONGUEUR=40\r\nLARGEUR=20\r\nRAYON=3\r\nHAUTEUR=12\r\n",
     {},
     122,
     0,
     (2 * (40 + 20) - 8 * 3 + 2 * Pi * 3) * 12,
     Relu::Sain},
    {"PocheVive",
     "TYPE2",
     "LONGUEUR=40\r\nLARGEUR=20\r\nHAUTEUR=12\r\n",
     {},
     108,
     0,
     800,
     Relu::Sain},
    {"PocheDeuxRayonsEgalLongueur",
     "TYPE2",
     "LONGUEUR=10\r\nLARGEUR=20\r\nRAYON=5\r\nHAUTEUR=12\r\n",
     {S::Segments_Nuls},
     110,
     0,
     0,
     Relu::Echoue},
    {"PocheRayonSuperieurDemiLongueur",
     "TYPE2",
     "LONGUEUR=6\r\nLARGEUR=20\r\nRAYON=5\r\nHAUTEUR=12\r\n",
     {S::Contour_Croise},
     108,
     0,
     -1,
     Relu::Faux},
    {"PocheRayonEcritNul",
     "TYPE2",
     "LONGUEUR=40\r\nLARGEUR=20\r\nRAYON=0.00002\r\nHAUTEUR=12\r\n",
     {S::Rayon_Ecrit_Nul},
     100,
     0,
     Pi / 2 * 0.00002,
     Relu::Degenere},
    // The limits themselves are legal: a radius of 0.00005 is written 0.0001, a depth of 0.01
    // makes a wall.
    {"PocheRayonALaLimite",
     "TYPE2",
     "LONGUEUR=40\r\nLARGEUR=20\r\nRAYON=0.00005\r\nHAUTEUR=12\r\n",
     {},
     100,
     0,
     Pi / 2 * 0.0001,
     Relu::Sain},
    {"PocheProfondeurALaLimite",
     "TYPE2",
     "LONGUEUR=40\r\nLARGEUR=20\r\nRAYON=3\r\nHAUTEUR=0.01\r\n",
     {},
     122,
     0,
     (2 * (40 + 20) - 8 * 3 + 2 * Pi * 3) * 0.01,
     Relu::Sain},
    {"PocheProfondeurNulle",
     "TYPE2",
     "LONGUEUR=40\r\nLARGEUR=20\r\nRAYON=3\r\nHAUTEUR=0\r\n",
     {S::Profondeur_Nulle},
     122,
     0,
     0,
     Relu::Echoue},
    {"PocheRepereParallele",
     "TYPE2",
     "LONGUEUR=40\r\nLARGEUR=20\r\nRAYON=3\r\nHAUTEUR=12\r\n3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n"
     "3D_DIR=0;0;-1\r\n",
     {S::Sortie_Echouera},
     0,
     0,
     0,
     Relu::Sans_Fichier},

    // What the reading met. A direction typed at 0.57° from perpendicular is made perpendicular:
    // the file is sound, but the feature is not exactly as typed.
    {"RepereRedresse",
     "TYPE2",
     "LONGUEUR=40\r\nLARGEUR=20\r\nRAYON=3\r\nHAUTEUR=12\r\n3D_ORI=0;0;0\r\n3D_NOR=0;0.01;-1\r\n"
     "3D_DIR=0;-1;0\r\n",
     {S::Correction},
     122,
     0,
     (2 * (40 + 20) - 8 * 3 + 2 * Pi * 3) * 12,
     Relu::Sain},
    // An unreadable point: the file is sound for Open CASCADE, the feature is not where meant.
    {"PointIllisible",
     "TYPE1",
     "DIAMETRE=10\r\nHAUTEUR=20\r\n3D_ORI=10;20\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n",
     {S::Relecture},
     122,
     0,
     2 * Pi * 5 * 20,
     Relu::Sain},
};

Bibliotheque_Feature Lit(const Cas_Controle& c)
{
    std::string texte = std::string("[FICHIER]\r\nNbFeatures=1\r\n[FEAT1]\r\nTYPE_FEATURE=") +
                        c.type + "\r\nNOM=X1\r\n" + c.cles;
    if (std::string_view(c.cles).find("3D_NOR") == std::string_view::npos) {
        texte += Repere_Standard;
    }
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    test::Messagerie_Enregistreuse messages;
    Relecture_Profil(Profil_Ini(texte), "plaque.feat", bibliotheque, table, messages);
    return bibliotheque;
}

class Controle : public ::testing::TestWithParam<Cas_Controle> {};

TEST_P(Controle, NamesTheProblemsThatOpenCascadeMeets)
{
    const Cas_Controle& c = GetParam();
    const Bibliotheque_Feature bibliotheque = Lit(c);
    ASSERT_EQ(1, bibliotheque.Nb_Lus);

    const auto controles = Controle_Bibliotheque(bibliotheque);
    ASSERT_EQ(1u, controles.size());
    EXPECT_EQ("FEAT1", controles[0].Section);
    EXPECT_EQ("X1", controles[0].Nom);
    std::vector<Sorte_Probleme> sortes;
    for (const auto& p : controles[0].Problemes) {
        sortes.push_back(p.Sorte);
        EXPECT_FALSE(p.Texte.empty());
    }
    EXPECT_THAT(sortes, ElementsAreArray(c.problemes));

    test::Dossier_Temporaire dossier;
    const auto fichier = dossier / "plaque.igs";
    test::Messagerie_Enregistreuse messages;
    const auto compte_rendu = Ecriture_IGES(fichier.string(), bibliotheque, messages, {});
    if (c.relu == Relu::Sans_Fichier) {
        EXPECT_FALSE(compte_rendu.Reussi);
        // The check gives the output's own cause, or for a frame that cannot be built, that
        // cause in the file's own words, as the output does.
        const std::string& texte = controles[0].Problemes.back().Texte;
        const std::string debut = "la sortie IGES échouera : ";
        if (texte.find("repère impossible") != std::string::npos) {
            EXPECT_EQ("3D_DIR parallèle à 3D_NOR : repère impossible", texte);
            EXPECT_THAT(compte_rendu.Cause, HasSubstr(" : " + texte));
            EXPECT_THAT(compte_rendu.Cause, Not(HasSubstr("déterminant")));
            return;
        }
        ASSERT_THAT(texte, ::testing::StartsWith(debut));
        EXPECT_THAT(compte_rendu.Cause, HasSubstr(texte.substr(debut.size())));
        return;
    }
    ASSERT_TRUE(compte_rendu.Reussi) << compte_rendu.Cause;

    test::Relecture_OCCT lecture(fichier);
    EXPECT_THAT(lecture.Echecs_Lecture(), IsEmpty());
    const auto numeros = lecture.DE_Du_Type(c.entite);
    ASSERT_LT(static_cast<std::size_t>(c.rang), numeros.size());
    const std::int32_t de = numeros[static_cast<std::size_t>(c.rang)];
    const auto mesure = lecture.Mesure(de);
    const bool echec_signale = !lecture.Echecs_Transfert().empty();
    const bool surface = c.entite == 108 || c.entite == 120 || c.entite == 122 || c.entite == 144;
    const double valeur = surface ? mesure.Aire : mesure.Longueur;
    const bool proche = c.attendu >= 0 && std::abs(valeur - c.attendu) <= 1e-3 * c.attendu + 1e-3;
    // A plane bounded by one outline is one face; walls have a face per outline member.
    const bool une_piece = (c.entite != 108 && c.entite != 144) || mesure.Nb_Faces == 1;
    SCOPED_TRACE("DE " + std::to_string(de) + " : mesuré " + std::to_string(valeur) + ", " +
                 std::to_string(mesure.Nb_Faces) + " face(s)");
    switch (c.relu) {
        case Relu::Sain:
            EXPECT_TRUE(mesure.Transferee);
            EXPECT_FALSE(echec_signale) << lecture.Echecs_Transfert().front();
            EXPECT_TRUE(proche && une_piece);
            break;
        case Relu::Echoue:
            EXPECT_FALSE(mesure.Transferee);
            EXPECT_TRUE(echec_signale);
            break;
        case Relu::Degenere:
            EXPECT_TRUE(mesure.Transferee);
            EXPECT_GT(c.attendu, 0);
            EXPECT_EQ(0.0, valeur);
            break;
        case Relu::Faux:
            EXPECT_TRUE(mesure.Transferee);
            EXPECT_FALSE(proche && une_piece);
            break;
        case Relu::Sans_Fichier:
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Regles, Controle, ::testing::ValuesIn(Cas),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// The reading's findings stay with the feature and come first among its problems.
TEST(ControleRelecture, AnUnreadablePointIsNamedWithItsFeature)
{
    const Bibliotheque_Feature bibliotheque = Lit(Cas[std::size(Cas) - 1]);
    const auto controles = Controle_Bibliotheque(bibliotheque);
    ASSERT_EQ(1u, controles.size());
    ASSERT_FALSE(controles[0].Problemes.empty());
    // The log line that names the key takes the place of the message box's fixed text.
    EXPECT_EQ("3D_ORI illisible, lu comme 0;0;0", controles[0].Problemes[0].Texte);
    EXPECT_EQ(1u, controles[0].Problemes.size());
}

TEST(ControleRelecture, AFrameMadePerpendicularIsNamedWithItsFeature)
{
    const Bibliotheque_Feature bibliotheque = Lit(Cas[std::size(Cas) - 2]);
    const auto controles = Controle_Bibliotheque(bibliotheque);
    ASSERT_EQ(1u, controles.size());
    ASSERT_EQ(1u, controles[0].Problemes.size());
    EXPECT_EQ("3D_DIR rendu perpendiculaire à 3D_NOR", controles[0].Problemes[0].Texte);
    // A correction, listed but not a fault: the feature is not one to check.
    EXPECT_EQ(Sorte_Probleme::Correction, controles[0].Problemes[0].Sorte);
    EXPECT_EQ(0, Nb_Features_A_Verifier(controles));
    EXPECT_EQ(1, Nb_Features_Corrigees(controles));
}

// A pocket whose width is twice its radius, or less: the reader makes a slot of the first and
// never builds the second, but a library built otherwise is checked the same way.
TEST(ControleRectangle, LargeurEtDeuxRayons)
{
    const Bibliotheque_Feature bibliotheque =
        Lit({"",
             "TYPE2",
             "LONGUEUR=40\r\nLARGEUR=20\r\nRAYON=3\r\nHAUTEUR=12\r\n",
             {},
             0,
             0,
             0,
             Relu::Sain});
    ASSERT_EQ(1, bibliotheque.Nb_Rectangles);
    Feature_Rectangle poche = bibliotheque.Rectangles[1];
    const std::pair<double, Sorte_Probleme> cas[] = {{6, S::Segments_Nuls},
                                                     {5.5, S::Contour_Croise}};
    for (const auto& [largeur, sorte] : cas) {
        SCOPED_TRACE(largeur);
        poche.Largeur = largeur;
        const auto problemes = Controle_Rectangle(poche);
        ASSERT_FALSE(problemes.empty());
        EXPECT_EQ(sorte, problemes[0].Sorte);
        EXPECT_THAT(problemes[0].Texte, HasSubstr("LARGEUR"));
    }
}

// The check walks the library in output order (holes, slots, pockets) and tells which features
// need a look.
TEST(ControleBibliotheque, ListsEveryFeatureInOutputOrder)
{
    const std::string texte =
        std::string("[FICHIER]\r\nNbFeatures=4\r\n") +
        "[FEAT1]\r\nTYPE_FEATURE=TYPE3\r\nNOM=R1\r\nLONGUEUR=40\r\nLARGEUR=10\r\nRAYON=5\r\n"
        "HAUTEUR=8\r\n" +
        Repere_Standard +
        "[FEAT2]\r\nTYPE_FEATURE=TYPE1\r\nNOM=T0\r\nDIAMETRE=10\r\nHAUTEUR=0\r\n" +
        Repere_Standard +
        "[FEAT3]\r\nTYPE_FEATURE=TYPE2\r\nNOM=P1\r\nLONGUEUR=40\r\nLARGEUR=20\r\nRAYON=3\r\n"
        "HAUTEUR=12\r\n" +
        Repere_Standard +
        "[FEAT4]\r\nTYPE_FEATURE=TYPE1\r\nNOM=T1\r\nDIAMETRE=10\r\nHAUTEUR=20\r\n" +
        Repere_Standard;
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    test::Messagerie_Enregistreuse messages;
    Relecture_Profil(Profil_Ini(texte), "plaque.feat", bibliotheque, table, messages);

    const auto controles = Controle_Bibliotheque(bibliotheque);
    ASSERT_EQ(4u, controles.size());
    const std::pair<Sorte_Feature, const char*> attendus[] = {{Sorte_Feature::Circulaire, "FEAT2"},
                                                              {Sorte_Feature::Circulaire, "FEAT4"},
                                                              {Sorte_Feature::Oblong, "FEAT1"},
                                                              {Sorte_Feature::Rectangle, "FEAT3"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(attendus[i].first, controles[i].Sorte);
        EXPECT_EQ(attendus[i].second, controles[i].Section);
    }
    EXPECT_EQ(2, controles[1].Index);
    EXPECT_EQ("T0", controles[0].Nom);
    EXPECT_EQ(1u, controles[0].Problemes.size());
    EXPECT_EQ(1, Nb_Features_A_Verifier(controles));

    // It advances its range feature by feature, and stops at the first check once asked to.
    Progression entiere;
    EXPECT_EQ(4u, Controle_Bibliotheque(bibliotheque, entiere).size());
    EXPECT_DOUBLE_EQ(1.0, entiere.Fait());
    EXPECT_STREQ("Contrôle", entiere.Etape());
    Progression annulee;
    annulee.Annule();
    EXPECT_EQ(1u, Controle_Bibliotheque(bibliotheque, annulee).size());
}

}  // namespace
}  // namespace brenvale
