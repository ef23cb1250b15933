/*
 * Tests the reading of FEATURE files into a Bibliotheque_Feature and a Table_Familles. Each test
 * writes a text to a temporary file and calls Relecture_Feature, or calls Relecture_Profil on a
 * parsed Profil_Ini. It then checks the stored records, the family counts, the status and every
 * message captured by Messagerie_Enregistreuse. Fichier_Feature and Section build the texts,
 * putting the test's own keys before a default frame so that they win. The cases cover circular,
 * rectangular and oblong classification, frame building, number and range rules, and refused or
 * unreadable files. They also cover replacing the previous library only at the end, and a
 * two-thread reading that must match a sequential one.
 */
#include "import/relecture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "import/ouvrier_relecture.h"
#include "support/support.h"

namespace brenvale {
namespace {

using namespace std::string_literals;
using test::Dossier_Temporaire;
using test::Messagerie_Enregistreuse;

// A whole FEATURE text: the [FICHIER] section announcing `nb` sections, then `sections`.
std::string Fichier_Feature(const std::string& nb, const std::string& sections)
{
    // CRLF line ends throughout; nb is inserted as raw text so that tests can pass malformed or
    // missing counts.
    return "[FICHIER]\r\nFichier=essai.feat\r\nCommentaire=Pièce d'essai\r\nNbFeatures=" + nb +
           "\r\n" + sections;
}

// Section FEATn of family `type`. `corps` comes first, so its keys win over the frame that
// follows (the frame of a hole drilled down from z = 0, Axe_X (1,0,0), Axe_Y (0,-1,0)).
std::string Section(int n, const std::string& type, const std::string& corps)
{
    // The frame keys come after corps, and Profil_Ini keeps the first occurrence of a key. Any
    // 3D_ORI, 3D_NOR or 3D_DIR written in corps therefore replaces the default.
    return "[FEAT" + std::to_string(n) + "]\r\nTYPE_FEATURE=" + type + "\r\n" + corps +
           "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";
}

// One reading into a fresh library and default family table.
struct Lecteur {
    Dossier_Temporaire dossier;
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Messagerie_Enregistreuse messages;
    // Starts at -1 so a test can tell whether Lit has run.
    std::int16_t statut = -1;

    // The tests rely on the default table naming families 1 to 3 "TYPE1" to "TYPE3".
    Lecteur() { Defaut_Familles(table); }

    std::int16_t Lit(const std::string& texte, const std::string& nom = "f.feat")
    {
        // Each call writes a new file in the same temporary directory, so successive readings in
        // one test can use different names.
        const auto chemin = dossier / nom;
        test::Ecrit_Fichier(chemin, texte);
        statut = Relecture_Feature(chemin.string(), bibliotheque, table, messages);
        return statut;
    }
};

void Attend_Point(const Point3D& obtenu, const Point3D& attendu)
{
    // A tolerance of 1e-12 absorbs the rounding of normalised axes.
    EXPECT_NEAR(obtenu.X, attendu.X, 1e-12);
    EXPECT_NEAR(obtenu.Y, attendu.Y, 1e-12);
    EXPECT_NEAR(obtenu.Z, attendu.Z, 1e-12);
}

TEST(Relecture_Feature, trou_type_de_bout_en_bout)
{
    Lecteur l;
    ASSERT_EQ(
        l.Lit(Fichier_Feature("1", Section(1, "TYPE1", "NOM=T1\r\nDIAMETRE=10\r\nHAUTEUR=20\r\n"))),
        0);
    const auto& b = l.bibliotheque;
    EXPECT_EQ(b.Chemin, (l.dossier / "f.feat").string());
    EXPECT_EQ(b.Fichier, "essai.feat");
    EXPECT_EQ(b.Commentaire, "Pièce d'essai");
    EXPECT_EQ(b.Nb_Lus, 1);
    ASSERT_EQ(b.Nb_Circulaires, 1);
    EXPECT_EQ(b.Nb_Oblongs, 0);
    EXPECT_EQ(b.Nb_Rectangles, 0);
    // Element 0 is blank; every array's upper index equals its count.
    ASSERT_EQ(b.Circulaires.size(), 2U);
    EXPECT_EQ(b.Oblongs.size(), 1U);
    EXPECT_EQ(b.Rectangles.size(), 1U);
    EXPECT_TRUE(b.Circulaires[0].Nom.empty());
    EXPECT_EQ(b.Circulaires[0].Rayon, 0.0);
    const auto& f = b.Circulaires[1];
    EXPECT_EQ(f.Nom, "T1");
    EXPECT_EQ(f.Libelle, "FEAT1 (TYPE1)");
    // DIAMETRE 10 is stored halved as Rayon 5.
    EXPECT_EQ(f.Rayon, 5.0);
    EXPECT_EQ(f.Hauteur, 20.0);
    Attend_Point(f.Origine, {0, 0, 0});
    Attend_Point(f.Axe_X, {1, 0, 0});
    Attend_Point(f.Axe_Y, {0, -1, 0});
    // Axe_Z is the unit vector opposite 3D_NOR and Axe_Y is 3D_DIR. The expected Axe_X equals
    // Axe_Z × Axe_Y: (0,0,1) × (0,-1,0) = (1,0,0).
    Attend_Point(f.Axe_Z, {0, 0, 1});
    EXPECT_EQ(l.table.Total, 1);
    EXPECT_EQ(l.table.Familles[1].Nombre, 1);
    EXPECT_EQ(l.table.Familles[1].Nom, "TYPE1");
    EXPECT_TRUE(l.messages.tout.empty());
}

TEST(Relecture_Feature, champs_du_trou_et_du_lamage)
{
    Lecteur l;
    l.Lit(
        Fichier_Feature("1", Section(1, "TYPE3",
                                     "DIAMETRE=8.5\r\nDIAM_2=3\r\nHAUTEUR=12\r\nANGLE_LAMAGE=45\r\n"
                                     "RAYON_LAMAGE=0.5\r\nDIAMETRE_LAMAGE=16\r\nPROF_LAMAGE=4\r\n"
                                     "LONGUEUR=99\r\nLARGEUR=99\r\nRAYON=99\r\n")));
    ASSERT_EQ(l.bibliotheque.Nb_Circulaires, 1);
    const auto& f = l.bibliotheque.Circulaires[1];
    // DIAMETRE and DIAM_2 are halved into Rayon and Rayon_2 (8.5 gives 4.25, 3 gives 1.5). The
    // LONGUEUR, LARGEUR and RAYON of 99 are not used once a positive diameter makes the feature
    // circular.
    EXPECT_EQ(f.Rayon, 4.25);
    EXPECT_EQ(f.Rayon_2, 1.5);
    EXPECT_EQ(f.Hauteur, 12.0);
    EXPECT_EQ(f.Angle_Lamage, 45.0);
    EXPECT_EQ(f.Rayon_Lamage, 0.5);
    EXPECT_EQ(f.Diametre_Lamage, 16.0);  // kept whole, not halved
    EXPECT_EQ(f.Prof_Lamage, 4.0);
    EXPECT_EQ(l.table.Familles[3].Nombre, 1);
}

enum class Genre { Circulaire, Rectangle, Oblong };

struct Cas_Genre {
    const char* nom;
    std::string type;
    std::string corps;
    Genre genre;
    double largeur;  // rectangle and oblong
    double rayon;    // circular radius or rectangle corner radius
};

TEST(Relecture_Feature, classement_par_dimensions)
{
    // The rows fix the rules. A positive DIAMETRE makes a circle of radius DIAMETRE/2. Otherwise
    // the width is LARGEUR or, when it is absent, 2 × RAYON: RAYON 5 gives width 10. RAYON below
    // half the width gives a rectangle with that corner radius, even a negative one. RAYON at or
    // above half the width gives an oblong. With a negative DIAMETRE, no 2 × RAYON default
    // applies, and the width stays 0.
    const Cas_Genre cas[] = {
        {"diametre positif l'emporte", "TYPE1", "DIAMETRE=8\r\nLARGEUR=20\r\nRAYON=3\r\n",
         Genre::Circulaire, 0, 4},
        {"famille et genre independants", "TYPE2", "DIAMETRE=6\r\n", Genre::Circulaire, 0, 3},
        {"largeur par defaut 2 x RAYON, pas en dessous", "TYPE1", "RAYON=5\r\nLONGUEUR=30\r\n",
         Genre::Oblong, 10, 0},
        {"rayon sous la demi-largeur", "TYPE1", "RAYON=2\r\nLARGEUR=10\r\n", Genre::Rectangle, 10,
         2},
        {"sans rayon : angles vifs", "TYPE3", "LARGEUR=10\r\n", Genre::Rectangle, 10, 0},
        {"rayon au-dela de la demi-largeur", "TYPE1", "RAYON=6\r\nLARGEUR=10\r\n", Genre::Oblong,
         10, 0},
        {"rayon egal a la demi-largeur", "TYPE1", "RAYON=5\r\nLARGEUR=10\r\n", Genre::Oblong, 10,
         0},
        {"diametre negatif sans largeur par defaut", "TYPE1",
         "DIAMETRE=-4\r\nLARGEUR=0\r\nRAYON=0\r\n", Genre::Oblong, 0, 0},
        {"diametre negatif et rayon", "TYPE1", "DIAMETRE=-4\r\nRAYON=3\r\n", Genre::Oblong, 0, 0},
        {"rien du tout", "TYPE1", "", Genre::Oblong, 0, 0},
        {"RAYON negatif : rectangle", "TYPE1", "RAYON=-3\r\nLARGEUR=10\r\n", Genre::Rectangle, 10,
         -3},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Lecteur l;
        // LONGUEUR 30 and HAUTEUR 7 come first, so every row shares them, and the checks below
        // expect them on whichever kind is stored.
        ASSERT_EQ(l.Lit(Fichier_Feature(
                      "1", Section(1, c.type, "LONGUEUR=30\r\nHAUTEUR=7\r\n" + c.corps))),
                  0);
        const auto& b = l.bibliotheque;
        EXPECT_EQ(b.Nb_Lus, 1);
        EXPECT_EQ(b.Nb_Circulaires + b.Nb_Oblongs + b.Nb_Rectangles, 1);
        switch (c.genre) {
            case Genre::Circulaire:
                ASSERT_EQ(b.Nb_Circulaires, 1);
                EXPECT_EQ(b.Circulaires[1].Rayon, c.rayon);
                EXPECT_EQ(b.Circulaires[1].Hauteur, 7.0);
                break;
            case Genre::Rectangle:
                ASSERT_EQ(b.Nb_Rectangles, 1);
                EXPECT_EQ(b.Rectangles[1].Largeur, c.largeur);
                EXPECT_EQ(b.Rectangles[1].Rayon, c.rayon);
                EXPECT_EQ(b.Rectangles[1].Longueur, 30.0);
                EXPECT_EQ(b.Rectangles[1].Hauteur, 7.0);
                break;
            case Genre::Oblong:
                ASSERT_EQ(b.Nb_Oblongs, 1);
                EXPECT_EQ(b.Oblongs[1].Largeur, c.largeur);
                EXPECT_EQ(b.Oblongs[1].Longueur, 30.0);
                EXPECT_EQ(b.Oblongs[1].Hauteur, 7.0);
                break;
        }
        // The family index is the digit ending the type name, so "TYPE3" counts in Familles[3].
        const int rang = c.type.back() - '0';
        EXPECT_EQ(l.table.Familles[static_cast<std::size_t>(rang)].Nombre, 1);
        EXPECT_EQ(l.table.Total, 1);
    }
}

TEST(Relecture_Feature, records_dans_l_ordre_de_lecture)
{
    Lecteur l;
    std::string sections;
    // Sections listed out of order: they are looked up by name, and stored in the order 1..N.
    sections += Section(3, "TYPE1", "NOM=C3\r\nDIAMETRE=3\r\n");
    sections += Section(1, "TYPE1", "NOM=C1\r\nDIAMETRE=1\r\n");
    sections += Section(2, "TYPE2", "NOM=R2\r\nLARGEUR=5\r\n");
    sections += Section(4, "TYPE3", "NOM=C4\r\nDIAMETRE=4\r\n");
    l.Lit(Fichier_Feature("4", sections));
    const auto& b = l.bibliotheque;
    ASSERT_EQ(b.Nb_Circulaires, 3);
    EXPECT_EQ(b.Circulaires[1].Nom, "C1");
    EXPECT_EQ(b.Circulaires[2].Nom, "C3");
    EXPECT_EQ(b.Circulaires[3].Nom, "C4");
    EXPECT_EQ(b.Circulaires[3].Libelle, "FEAT4 (TYPE3)");
    ASSERT_EQ(b.Nb_Rectangles, 1);
    EXPECT_EQ(b.Rectangles[1].Libelle, "FEAT2 (TYPE2)");
    EXPECT_EQ(b.Nb_Lus, 4);
    EXPECT_EQ(l.table.Familles[1].Nombre, 2);
    EXPECT_EQ(l.table.Familles[2].Nombre, 1);
    EXPECT_EQ(l.table.Familles[3].Nombre, 1);
    EXPECT_EQ(l.table.Total, 4);
}

struct Cas_Repere {
    const char* nom;
    std::string points;
    Point3D origine, x, y, z;
};

TEST(Relecture_Feature, repere_du_feature)
{
    const double r = 1.0 / std::sqrt(2.0);
    // In the tilted row, 3D_NOR (0,-0.7071,-0.7071) normalises to (0,-r,-r), so Axe_Z is (0,r,r),
    // and Axe_X = Axe_Z × (1,0,0) = (0,r,-r). When 3D_DIR is parallel to 3D_NOR, both Y and Z are
    // (0,0,1), and their cross product gives a zero Axe_X. An ORI with a fourth part keeps its
    // first three.
    const Cas_Repere cas[] = {
        {"D (1,0,0) et N (0,0,1)",
         "3D_ORI=0;0;0\r\n3D_NOR=0;0;1\r\n3D_DIR=1;0;0\r\n",
         {0, 0, 0},
         {0, -1, 0},
         {1, 0, 0},
         {0, 0, -1}},
        {"axes ramenes a l'unite, origine telle quelle",
         "3D_ORI=10;-20;30.5\r\n3D_NOR=0;0;-5\r\n3D_DIR=0;-2;0\r\n",
         {10, -20, 30.5},
         {1, 0, 0},
         {0, -1, 0},
         {0, 0, 1}},
        {"face inclinee",
         "3D_ORI=1;2;3\r\n3D_NOR=0;-0.7071;-0.7071\r\n3D_DIR=1;0;0\r\n",
         {1, 2, 3},
         {0, r, -r},
         {1, 0, 0},
         {0, r, r}},
        {"DIR parallele a NOR : Axe_X nul",
         "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;0;2\r\n",
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 1},
         {0, 0, 1}},
        {"DIR non perpendiculaire ramene dans le plan de NOR",
         "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;1\r\n",
         {0, 0, 0},
         {1, 0, 0},
         {0, -1, 0},
         {0, 0, 1}},
        {"ORI a quatre parties",
         "3D_ORI=1;2;3;4\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n",
         {1, 2, 3},
         {1, 0, 0},
         {0, -1, 0},
         {0, 0, 1}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Lecteur l;
        l.Lit(Fichier_Feature("1", Section(1, "TYPE1", "DIAMETRE=4\r\n" + c.points)));
        ASSERT_EQ(l.bibliotheque.Nb_Circulaires, 1);
        const auto& f = l.bibliotheque.Circulaires[1];
        Attend_Point(f.Origine, c.origine);
        Attend_Point(f.Axe_X, c.x);
        Attend_Point(f.Axe_Y, c.y);
        Attend_Point(f.Axe_Z, c.z);
        // A projected 3D_DIR is reported in the log only; none of these frames opens a message
        // box.
        EXPECT_TRUE(l.messages.boites.empty());
    }
}

TEST(Relecture_Feature, points_illisibles_une_ligne_chacun_une_boite_en_tout)
{
    Lecteur l;
    // No frame keys at all in FEAT1: its lines come in the order 3D_ORI, 3D_NOR, 3D_DIR.
    l.Lit(Fichier_Feature("2", "[FEAT1]\r\nTYPE_FEATURE=TYPE1\r\nDIAMETRE=4\r\n" +
                                   Section(2, "TYPE1", "DIAMETRE=4\r\n3D_ORI=1;2\r\n")));
    // One log line per point, naming its section and key; then one box for the whole reading:
    // the first point's fixed text, its file and feature, and how many more the log holds.
    const std::string chemin = (l.dossier / "f.feat").string();
    // Every log line comes before the single box, and the box's count is the number of unreadable
    // points minus the one it names: 4 - 1 = 3.
    EXPECT_EQ(l.messages.tout,
              (std::vector<std::string>{
                  "log: Feature FEAT1 : 3D_ORI illisible, lu comme 0;0;0",
                  "log: Feature FEAT1 : 3D_NOR illisible, lu comme 0;0;0",
                  "log: Feature FEAT1 : 3D_DIR illisible, lu comme 0;0;0",
                  "log: Feature FEAT2 : 3D_ORI illisible, lu comme 0;0;0",
                  "boite: Erreur relecture point  = <-1> Tab\nFichier " + chemin +
                      ", feature FEAT1 (3D_ORI) : lu comme 0;0;0\n3 autre(s) point(s) "
                      "illisible(s) : voir le journal"}));
    // Each line is a problem of the kind its key gives, so that a front end counts them.
    ASSERT_EQ(l.messages.signales.size(), 4U);
    EXPECT_EQ(l.messages.signales[3], (Messagerie_Enregistreuse::Signalement{
                                          Gravite::Probleme, "3D_ORI illisible, lu comme 0;0;0",
                                          "Feature FEAT2 : 3D_ORI illisible, lu comme 0;0;0"}));
    // The features are still stored, with zero points where the text could not be read.
    ASSERT_EQ(l.bibliotheque.Nb_Circulaires, 2);
    // FEAT1's normal read as zero, so its Axe_Z stays zero rather than failing the feature. FEAT2
    // keeps the default normal and only its origin is zeroed.
    Attend_Point(l.bibliotheque.Circulaires[1].Axe_Z, {0, 0, 0});
    Attend_Point(l.bibliotheque.Circulaires[2].Origine, {0, 0, 0});
    Attend_Point(l.bibliotheque.Circulaires[2].Axe_Z, {0, 0, 1});
    EXPECT_EQ(l.table.Total, 2);
}

struct Cas_Type {
    const char* nom;
    std::string sections;
    std::vector<std::string> messages;
};

TEST(Relecture_Feature, types_non_traites)
{
    // The type must equal a family name exactly, so "type1" is refused. The message appends the
    // type with no separator and ends at "traité" when the type is empty or missing. Blanks and
    // quotes around the value are removed by the profile reader before the comparison.
    const Cas_Type cas[] = {
        {"casse comptee",
         Section(1, "type1", "DIAMETRE=4\r\n"),
         {"Type de feature non traitétype1"}},
        {"famille inconnue",
         Section(1, "TYPE4", "DIAMETRE=4\r\n"),
         {"Type de feature non traitéTYPE4"}},
        {"type vide", Section(1, "", "DIAMETRE=4\r\n"), {"Type de feature non traité"}},
        {"section absente", "", {"Type de feature non traité"}},
        {"cle absente", "[FEAT1]\r\nDIAMETRE=4\r\n", {"Type de feature non traité"}},
        {"blancs et guillemets retires avant la comparaison",
         "[FEAT1]\r\nTYPE_FEATURE = \"TYPE1\" \r\nDIAMETRE=4\r\n",
         {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Lecteur l;
        l.Lit(Fichier_Feature("1", c.sections));
        EXPECT_EQ(l.statut, 0);
        EXPECT_EQ(l.messages.apres_evenements, c.messages);
        // A refused type counts neither in Nb_Lus nor in the table.
        EXPECT_EQ(l.bibliotheque.Nb_Lus, c.messages.empty() ? 1 : 0);
        EXPECT_EQ(l.table.Total, c.messages.empty() ? 1 : 0);
    }
}

TEST(Relecture_Feature, nb_features_plus_grand_que_les_sections)
{
    Lecteur l;
    l.Lit(Fichier_Feature(
        "5", Section(1, "TYPE1", "DIAMETRE=4\r\n") + Section(2, "TYPE2", "DIAMETRE=4\r\n")));
    EXPECT_EQ(l.bibliotheque.Nb_Lus, 2);
    // NbFeatures 5 with only FEAT1 and FEAT2 present: FEAT3 to FEAT5 have no type and give three
    // messages.
    EXPECT_EQ(l.messages.apres_evenements,
              std::vector<std::string>(3, "Type de feature non traité"));
}

struct Cas_Nb {
    const char* texte;  // nullptr: no NbFeatures key
    std::int16_t lus;
    std::vector<std::string> log;  // what the reading says of NbFeatures and of the sections left
};

TEST(Relecture_Feature, nombre_de_sections_lues)
{
    std::string quatre;
    for (int n = 1; n <= 4; ++n) {
        quatre += Section(n, "TYPE1", "DIAMETRE=4\r\n");
    }
    const auto au_dela = [](int sections, int n) {
        return "Fichier : " + std::to_string(sections) +
               " section(s) FEAT au-delà de NbFeatures=" + std::to_string(n) + " non lue(s)";
    };
    const std::string absent = "Fichier : NbFeatures absent, lu comme 0";
    // NbFeatures goes through the 16-bit rounding: 2.5 gives 2 and 3.5 gives 4. With four
    // sections, "2.5" leaves 4 - 2 = 2 beyond the count, and "1,9" reads 1 in part and leaves 3.
    // The messages tell negatives, values above 32767, overflow, unreadable text and absence
    // apart, and an empty value counts as absent.
    const Cas_Nb cas[] = {
        {"2.5", 2, {au_dela(2, 2)}},
        {"3.5", 4, {}},
        {"4", 4, {}},
        {"0", 0, {au_dela(4, 0)}},
        {"-3", 0, {"Fichier : NbFeatures « -3 » inférieur à 0, lu comme 0", au_dela(4, 0)}},
        // Below the 16 bits, rounded to 0 like a value above them: still said to be below 0.
        {"-40000", 0, {"Fichier : NbFeatures « -40000 » inférieur à 0, lu comme 0", au_dela(4, 0)}},
        {"40000",
         0,
         {"Fichier : NbFeatures « 40000 » supérieur à 32767, lu comme 0", au_dela(4, 0)}},
        {"1e999", 0, {"Fichier : NbFeatures « 1e999 » hors limites, lu comme 0", au_dela(4, 0)}},
        {"abc", 0, {"Fichier : NbFeatures « abc » lu comme 0", au_dela(4, 0)}},
        {"", 0, {absent, au_dela(4, 0)}},
        {nullptr, 0, {absent, au_dela(4, 0)}},
        {" 2 ", 2, {au_dela(2, 2)}},
        {"1,9", 1, {"Fichier : NbFeatures « 1,9 » lu comme 1", au_dela(3, 1)}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte == nullptr ? "(absent)" : c.texte);
        Lecteur l;
        const std::string entete = c.texte == nullptr
                                       ? "[FICHIER]\r\n"
                                       : "[FICHIER]\r\nNbFeatures=" + std::string(c.texte) + "\r\n";
        EXPECT_EQ(l.Lit(entete + quatre), 0);
        EXPECT_EQ(l.bibliotheque.Nb_Lus, c.lus);
        EXPECT_EQ(l.bibliotheque.Nb_Circulaires, c.lus);
        EXPECT_EQ(l.table.Total, c.lus);
        EXPECT_EQ(l.messages.log, c.log);
        // These readings add nothing to boxes or to the messages sent after events.
        EXPECT_TRUE(l.messages.boites.empty() && l.messages.apres_evenements.empty());
    }
}

TEST(Relecture_Feature, textes_gardes_octet_pour_octet)
{
    Lecteur l;
    const std::string nom_300(300, 'N');
    l.Lit(Fichier_Feature(
        "2", Section(1, "TYPE1", "NOM=" + nom_300 + "\r\nDIAMETRE=4\r\n") +
                 Section(2, "TYPE1", "NOM=Per\xe7\x61ge \xe0 \"60\xb0\"\r\nDIAMETRE=4\r\n")));
    ASSERT_EQ(l.bibliotheque.Nb_Circulaires, 2);
    // Names are cut to 254 bytes like any profile value, and 8-bit bytes and inner quotes are kept
    // as written.
    EXPECT_EQ(l.bibliotheque.Circulaires[1].Nom, std::string(254, 'N'));
    EXPECT_EQ(l.bibliotheque.Circulaires[2].Nom, "Per\xe7\x61ge \xe0 \"60\xb0\"");
}

TEST(Relecture_Feature, valeurs_hors_limites_ni_gardees_ni_comptees)
{
    Lecteur l;
    std::string sections;
    sections += Section(1, "TYPE1", "NOM=bon1\r\nDIAMETRE=4\r\n");
    sections += Section(2, "TYPE2", "DIAMETRE=1e999\r\n");
    sections += Section(3, "TYPE3", "DIAMETRE=4\r\nPROF_LAMAGE=-1D400\r\n");
    // RAYON 1e308 reads fine, but the default width 2 × RAYON overflows, so FEAT4 is abandoned
    // like the two features with an overflowing literal.
    sections += Section(4, "TYPE1", "RAYON=1e308\r\n");  // 2 x RAYON as default width
    // Directions whose lengths no double can square are still directions: kept.
    sections += Section(5, "TYPE2",
                        "NOM=grand\r\nDIAMETRE=4\r\n3D_NOR=1e300;1e300;0\r\n3D_DIR=0;0;1e300\r\n");
    sections += Section(6, "TYPE2", "NOM=bon2\r\nLARGEUR=10\r\nRAYON=1\r\n");
    l.Lit(Fichier_Feature("6", sections));
    // Not even the points of an abandoned feature are read: no box.
    const auto& b = l.bibliotheque;
    // FEAT1, FEAT5 and FEAT6 are kept. The families count only stored features, so TYPE2 counts
    // FEAT5 and FEAT6 but not the abandoned FEAT2.
    EXPECT_EQ(b.Nb_Lus, 3);
    ASSERT_EQ(b.Nb_Circulaires, 2);
    EXPECT_EQ(b.Circulaires[1].Nom, "bon1");
    EXPECT_EQ(b.Circulaires[2].Nom, "grand");
    const double c = 1 / std::sqrt(2.0);
    // 3D_NOR (1e300,1e300,0) still normalises to (c,c,0), although its squared length overflows a
    // double, and Axe_Z is its opposite.
    EXPECT_NEAR(b.Circulaires[2].Axe_Z.X, -c, 1e-15);
    EXPECT_NEAR(b.Circulaires[2].Axe_Z.Y, -c, 1e-15);
    EXPECT_EQ(b.Circulaires[2].Axe_Y, (Point3D{0, 0, 1}));
    ASSERT_EQ(b.Nb_Rectangles, 1);
    EXPECT_EQ(b.Rectangles[1].Nom, "bon2");
    EXPECT_EQ(b.Nb_Oblongs, 0);
    EXPECT_EQ(l.table.Familles[1].Nombre, 1);
    EXPECT_EQ(l.table.Familles[2].Nombre, 2);
    EXPECT_EQ(l.table.Familles[3].Nombre, 0);
    EXPECT_EQ(l.table.Total, 3);
    EXPECT_EQ(l.messages.log,
              (std::vector<std::string>{"Feature FEAT2 ignorée : valeur numérique hors limites",
                                        "Feature FEAT3 ignorée : valeur numérique hors limites",
                                        "Feature FEAT4 ignorée : valeur numérique hors limites"}));
    EXPECT_TRUE(l.messages.boites.empty());
}

// What the reading meets besides sound features: every problem has its line, in reading order
// and after its message box, and is counted in the summary the converter's status comes from.
struct Cas_Probleme {
    const char* nom;
    std::string sections;  // FEAT1 (and more), under NbFeatures = nb
    std::string nb;
    std::vector<std::string> tout;  // boxes and log lines, in order
    // The braces in each row fill these counters in this order; unnamed trailing counters stay
    // zero.
    Bilan_Relecture bilan;          // points, ignored, types, frames made perpendicular, partial
    std::int16_t lus;
};

TEST(Relecture_Feature, problemes_de_relecture_signales_et_comptes)
{
    const std::string redresse = "log: Feature FEAT1 : 3D_DIR rendu perpendiculaire à 3D_NOR";
    const std::string ignore = "log: Feature FEAT1 ignorée : valeur numérique hors limites";
    const Cas_Probleme cas[] = {
        {"trou sain", Section(1, "TYPE1", "DIAMETRE=4\r\n"), "1", {}, {}, 1},
        {"point illisible",
         Section(6, "TYPE1", "DIAMETRE=4\r\n3D_ORI=abc\r\n"),
         "6",
         {"apres-evenements: Type de feature non traité",
          "apres-evenements: Type de feature non traité",
          "apres-evenements: Type de feature non traité",
          "apres-evenements: Type de feature non traité",
          "apres-evenements: Type de feature non traité",
          "log: Feature FEAT6 : 3D_ORI illisible, lu comme 0;0;0",
          "boite: Erreur relecture point abc = <0> Tab\nFichier {chemin}, feature FEAT6 (3D_ORI) : "
          "lu comme 0;0;0"},
         {1, 0, 5, 0},
         1},
        {"trois parties de lettres : lues 0 par la regle des nombres",
         Section(1, "TYPE1", "DIAMETRE=4\r\n3D_ORI=a;b;c\r\n"),
         "1",
         {"log: Feature FEAT1 : 3D_ORI « a;b;c » lu comme 0;0;0"},
         {0, 0, 0, 0, 1},
         1},
        {"repere incline a deux decimales",
         Section(1, "TYPE1", "DIAMETRE=4\r\n3D_NOR=0.27;0.53;-0.8\r\n3D_DIR=0.89;-0.46;0\r\n"),
         "1",
         {redresse},
         {0, 0, 0, 1},
         1},
        {"incline exactement perpendiculaire : laisse tel quel",
         Section(1, "TYPE1", "DIAMETRE=4\r\n3D_NOR=0.6;0;-0.8\r\n3D_DIR=0.8;0;0.6\r\n"),
         "1",
         {},
         {},
         1},
        {"ecart de 1e-8 : redresse",
         Section(1, "TYPE1", "DIAMETRE=4\r\n3D_NOR=0;0;1\r\n3D_DIR=1;0;1e-8\r\n"),
         "1",
         {redresse},
         {0, 0, 0, 1},
         1},
        {"ecart de 1e-10 : tenu pour perpendiculaire",
         Section(1, "TYPE1", "DIAMETRE=4\r\n3D_NOR=0;0;1\r\n3D_DIR=1;0;1e-10\r\n"),
         "1",
         {},
         {},
         1},
        {"presque parallele, cos 1 - 2e-6 : redresse",
         Section(1, "TYPE1", "DIAMETRE=4\r\n3D_NOR=0;0;1\r\n3D_DIR=0.002;0;1\r\n"),
         "1",
         {redresse},
         {0, 0, 0, 1},
         1},
        {"parallele a 1e-7 pres : laisse tel quel",
         Section(1, "TYPE1", "DIAMETRE=4\r\n3D_NOR=0;0;1\r\n3D_DIR=0.0004;0;1\r\n"),
         "1",
         {},
         {},
         1},
        {"parallele : laisse tel quel",
         Section(1, "TYPE1", "DIAMETRE=4\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;0;3\r\n"),
         "1",
         {},
         {},
         1},
        {"type non traite",
         Section(1, "TYPE7", "DIAMETRE=4\r\n"),
         "1",
         {"apres-evenements: Type de feature non traitéTYPE7"},
         {0, 0, 1, 0},
         0},
        {"dimension de 1e12",
         Section(1, "TYPE1", "LONGUEUR=1e12\r\nLARGEUR=10\r\n"),
         "1",
         {ignore},
         {0, 1, 0, 0},
         0},
        {"dimension de -1e12",
         Section(1, "TYPE1", "DIAMETRE=4\r\nPROF_LAMAGE=-1e12\r\n"),
         "1",
         {ignore},
         {0, 1, 0, 0},
         0},
        {"dimension juste sous 1e12",
         Section(1, "TYPE1", "LONGUEUR=999999999999.9\r\nLARGEUR=10\r\n"),
         "1",
         {},
         {},
         1},
        {"deux fois RAYON atteint 1e12",
         Section(1, "TYPE1", "RAYON=5e11\r\nLARGEUR=10\r\n"),
         "1",
         {ignore},
         {0, 1, 0, 0},
         0},
        {"deux fois RAYON sous 1e12", Section(1, "TYPE1", "RAYON=4.9e11\r\n"), "1", {}, {}, 1},
        {"RAYON de -1e308",
         Section(1, "TYPE1", "RAYON=-1e308\r\nLARGEUR=10\r\n"),
         "1",
         {ignore},
         {0, 1, 0, 0},
         0},
        {"angle non ecrit : toute valeur",
         Section(1, "TYPE1", "DIAMETRE=4\r\nANGLE_LAMAGE=1e15\r\n"),
         "1",
         {},
         {},
         1},
        {"origine a 1e12",
         Section(1, "TYPE1", "DIAMETRE=4\r\n3D_ORI=0;-1e12;0\r\n"),
         "1",
         {ignore},
         {0, 1, 0, 0},
         0},
        {"dimension hors limites : points non lus",
         "[FEAT1]\r\nTYPE_FEATURE=TYPE1\r\nDIAMETRE=2e12\r\n",
         "1",
         {ignore},
         {0, 1, 0, 0},
         0},
        {"origine hors limites apres un repere redresse",
         Section(1, "TYPE1", "DIAMETRE=4\r\n3D_ORI=1e13;0;0\r\n3D_NOR=0;0;1\r\n3D_DIR=1;0;0.1\r\n"),
         "1",
         {redresse, ignore},
         {0, 1, 0, 1},
         0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Dossier_Temporaire dossier;
        test::Ecrit_Fichier(dossier / "f.feat", Fichier_Feature(c.nb, c.sections));
        Bibliotheque_Feature bibliotheque;
        Table_Familles table;
        Defaut_Familles(table);
        Messagerie_Enregistreuse messages;
        Bilan_Relecture bilan;
        // Preset to a nonzero value, so the check below proves the reading resets the summary
        // instead of adding to it.
        bilan.Points_Illisibles = 99;  // reset by the reading
        ASSERT_EQ(
            Relecture_Feature((dossier / "f.feat").string(), bibliotheque, table, messages, bilan),
            0);
        std::vector<std::string> attendu = c.tout;
        for (std::string& ligne : attendu) {
            // The temporary path is known only now; 8 is the length of "{chemin}".
            if (const auto place = ligne.find("{chemin}"); place != std::string::npos) {
                ligne.replace(place, 8, (dossier / "f.feat").string());
            }
        }
        EXPECT_EQ(messages.tout, attendu);
        // The one correction is told as such; every other finding as a problem.
        for (const auto& signale : messages.signales) {
            // Only the projection of 3D_DIR is a correction; every other finding must be flagged
            // as a problem.
            const bool correction = signale.genre == "3D_DIR rendu perpendiculaire à 3D_NOR";
            EXPECT_EQ(signale.gravite, correction ? Gravite::Correction : Gravite::Probleme)
                << signale.texte;
        }
        EXPECT_EQ(bilan.Points_Illisibles, c.bilan.Points_Illisibles);
        EXPECT_EQ(bilan.Features_Ignorees, c.bilan.Features_Ignorees);
        EXPECT_EQ(bilan.Types_Non_Traites, c.bilan.Types_Non_Traites);
        EXPECT_EQ(bilan.Reperes_Redresses, c.bilan.Reperes_Redresses);
        EXPECT_EQ(bilan.Valeurs_Partielles, c.bilan.Valeurs_Partielles);
        EXPECT_EQ(bilan.Problemes(), c.bilan.Problemes());
        EXPECT_EQ(bibliotheque.Nb_Lus, c.lus);
        EXPECT_EQ(table.Total, c.lus);
    }
}

double Norme(const Point3D& p) { return std::sqrt(Produit_Scalaire(p, p)); }

// The frame a tilted hand-typed file gets: before, Y and Z kept the angle the file gives them
// (cos 0.0037 here); now Y is 3D_DIR without its part along 3D_NOR, and the three axes are
// orthonormal to the last bits.
TEST(Relecture_Feature, repere_incline_rendu_orthonorme)
{
    Lecteur l;
    l.Lit(Fichier_Feature(
        "1",
        Section(1, "TYPE1", "DIAMETRE=4\r\n3D_NOR=0.27;0.53;-0.8\r\n3D_DIR=0.89;-0.46;0\r\n")));
    ASSERT_EQ(l.bibliotheque.Nb_Circulaires, 1);
    const auto& f = l.bibliotheque.Circulaires[1];
    const Point3D d{0.89, -0.46, 0};
    const Point3D n = Normalise({0.27, 0.53, -0.8});
    EXPECT_GT(std::abs(Produit_Scalaire(Normalise(d), n)), 3e-3);  // what the file gives
    // Expected Y by projection in long double: 3D_DIR minus its component along the unit normal,
    // then scaled to length one. d.Z is 0, so dn needs only the X and Y terms.
    const long double dn = 0.89L * n.X - 0.46L * n.Y;
    const long double py[] = {0.89L - dn * n.X, -0.46L - dn * n.Y, -dn * n.Z};
    const long double ly = std::sqrt(py[0] * py[0] + py[1] * py[1] + py[2] * py[2]);
    Attend_Point(f.Axe_Y, {static_cast<double>(py[0] / ly), static_cast<double>(py[1] / ly),
                           static_cast<double>(py[2] / ly)});
    // Axe_Z is expected opposite to the unit normal.
    Attend_Point(f.Axe_Z, Ajoute_Multiple({}, n, -1));
    for (const Point3D& axe : {f.Axe_X, f.Axe_Y, f.Axe_Z}) {
        // All three axes must come out unit length and mutually orthogonal to within 1e-15.
        EXPECT_NEAR(Norme(axe), 1.0, 1e-15);
    }
    EXPECT_NEAR(Produit_Scalaire(f.Axe_X, f.Axe_Y), 0.0, 1e-15);
    EXPECT_NEAR(Produit_Scalaire(f.Axe_Y, f.Axe_Z), 0.0, 1e-15);
    EXPECT_NEAR(Produit_Scalaire(f.Axe_X, f.Axe_Z), 0.0, 1e-15);
    EXPECT_EQ(l.messages.log,
              std::vector<std::string>{"Feature FEAT1 : 3D_DIR rendu perpendiculaire à 3D_NOR"});
}

TEST(Relecture_Feature, seconde_lecture_remplace_la_premiere)
{
    Lecteur l;
    std::string trois;
    trois += Section(1, "TYPE1", "DIAMETRE=4\r\n");
    trois += Section(2, "TYPE2", "LARGEUR=10\r\n");
    trois += Section(3, "TYPE3", "RAYON=3\r\n");
    ASSERT_EQ(l.Lit(Fichier_Feature("3", trois), "a.feat"), 0);
    ASSERT_EQ(l.table.Total, 3);
    ASSERT_EQ(
        l.Lit("[FICHIER]\r\nNbFeatures=1\r\n" + Section(1, "TYPE2", "DIAMETRE=6\r\n"), "b.feat"),
        0);
    const auto& b = l.bibliotheque;
    EXPECT_EQ(b.Chemin, (l.dossier / "b.feat").string());
    // The second file has no Fichier or Commentaire, so the earlier values are cleared, not kept.
    EXPECT_EQ(b.Fichier, "");
    EXPECT_EQ(b.Commentaire, "");
    EXPECT_EQ(b.Nb_Lus, 1);
    EXPECT_EQ(b.Nb_Circulaires, 1);
    EXPECT_EQ(b.Circulaires.size(), 2U);
    EXPECT_EQ(b.Nb_Oblongs, 0);
    EXPECT_EQ(b.Oblongs.size(), 1U);
    EXPECT_EQ(b.Nb_Rectangles, 0);
    EXPECT_EQ(b.Rectangles.size(), 1U);
    EXPECT_EQ(l.table.Total, 1);
    // Family names survive from one reading to the next, but every count restarts from the new
    // file.
    EXPECT_EQ(l.table.Familles[1].Nombre, 0);
    EXPECT_EQ(l.table.Familles[2].Nombre, 1);
    EXPECT_EQ(l.table.Familles[3].Nombre, 0);
    EXPECT_EQ(l.table.Familles[1].Nom, "TYPE1");
    EXPECT_EQ(l.table.Familles[2].Nom, "TYPE2");
    EXPECT_EQ(l.table.Familles[3].Nom, "TYPE3");
    // A file announcing nothing empties the library.
    ASSERT_EQ(l.Lit("[FICHIER]\r\nNbFeatures=0\r\n", "c.feat"), 0);
    EXPECT_EQ(l.bibliotheque.Nb_Lus, 0);
    EXPECT_EQ(l.bibliotheque.Nb_Circulaires, 0);
    EXPECT_EQ(l.bibliotheque.Circulaires.size(), 1U);
    EXPECT_EQ(l.table.Total, 0);
}

TEST(Relecture_Feature, fichier_illisible_statut_98_rien_ne_change)
{
    Lecteur l;
    ASSERT_EQ(l.Lit(Fichier_Feature("1", Section(1, "TYPE1", "NOM=garde\r\nDIAMETRE=4\r\n"))), 0);
    const auto chemin_lu = l.bibliotheque.Chemin;

    std::filesystem::create_directory(l.dossier / "dossier.feat");
    test::Ecrit_Fichier(l.dossier / "ferme.feat", "[FICHIER]\r\nNbFeatures=0\r\n");
    std::filesystem::permissions(l.dossier / "ferme.feat", std::filesystem::perms::none);
    // Root reads a file without permissions; Windows has no permission bits that forbid reading.
    const bool lit_tout = test::Lit_Sans_Permission();

    struct Cas {
        const char* nom;
        std::string chemin;
    };
    std::vector<Cas> cas = {
        {"chemin vide", ""},
        {"fichier absent", (l.dossier / "absent.feat").string()},
        {"dossier", (l.dossier / "dossier.feat").string()},
        {"peripherique", "/dev/null"},
    };
    if (!lit_tout) {
        cas.push_back({"sans permission", (l.dossier / "ferme.feat").string()});
    }
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case reads into a copy with an extra family 200, to show a failed read touches no
        // entry of the table.
        Table_Familles table = l.table;
        table.Familles[200].Nom = "autre";
        table.Familles[200].Nombre = 5;
        // Status 98 for every unreadable path: empty, missing, a directory, a device or a
        // forbidden file. The library keeps its previous path and records.
        EXPECT_EQ(Relecture_Feature(c.chemin, l.bibliotheque, table, l.messages), 98);
        EXPECT_EQ(l.bibliotheque.Chemin, chemin_lu);
        EXPECT_EQ(l.bibliotheque.Nb_Circulaires, 1);
        EXPECT_EQ(l.bibliotheque.Circulaires[1].Nom, "garde");
        EXPECT_EQ(table.Total, 1);
        EXPECT_EQ(table.Familles[1].Nombre, 1);
        EXPECT_EQ(table.Familles[200].Nombre, 5);
    }
    // A file that cannot be opened adds no message of any kind.
    EXPECT_TRUE(l.messages.tout.empty());
}

// Records, at each Message_Log, what the caller's library holds at that moment.
class Messagerie_Curieuse final : public Messagerie {
public:
    explicit Messagerie_Curieuse(const Bibliotheque_Feature& b) : bibliotheque_(b) {}
    std::vector<std::int16_t> lus_pendant;
    void Ajoute_Log(std::string_view) override {}
    void Message_Log(std::string_view) override { lus_pendant.push_back(bibliotheque_.Nb_Lus); }
    void Boite_Message(std::string_view) override {}

private:
    const Bibliotheque_Feature& bibliotheque_;
};

TEST(Relecture_Feature, bibliotheque_remplacee_seulement_a_la_fin)
{
    Dossier_Temporaire dossier;
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    Messagerie_Muette muette;
    test::Ecrit_Fichier(dossier / "un.feat",
                        Fichier_Feature("1", Section(1, "TYPE1", "DIAMETRE=4\r\n")));
    ASSERT_EQ(Relecture_Feature((dossier / "un.feat").string(), bibliotheque, table, muette), 0);

    // Window events run inside Message_Log: what they see must be the previous library whole.
    test::Ecrit_Fichier(
        dossier / "deux.feat",
        Fichier_Feature("4", Section(1, "TYPE1", "DIAMETRE=4\r\n") +
                                 Section(2, "TYPE1", "DIAMETRE=4\r\n") + Section(3, "TYPE9", "") +
                                 Section(4, "TYPE1", "DIAMETRE=4\r\n")));
    Messagerie_Curieuse curieuse(bibliotheque);
    ASSERT_EQ(Relecture_Feature((dossier / "deux.feat").string(), bibliotheque, table, curieuse),
              0);
    // The one Message_Log, for the TYPE9 section, still sees the previous Nb_Lus of 1, and the
    // three new features appear only after the call returns.
    EXPECT_EQ(curieuse.lus_pendant, std::vector<std::int16_t>{1});
    EXPECT_EQ(bibliotheque.Nb_Lus, 3);
}

TEST(Relecture_Feature, entete_non_ferme_ne_deborde_pas)
{
    Lecteur l;
    ASSERT_EQ(l.Lit(test::Lit_Fichier(test::Donnee("entete-non-ferme.feat"))), 0);
    const auto& b = l.bibliotheque;
    // FEAT1 stays a sharp rectangle: the RAYON under the broken header is not its own.
    ASSERT_EQ(b.Nb_Rectangles, 1);
    // A RAYON written under the broken header does not reach FEAT1, which stays a rectangle with
    // sharp corners.
    EXPECT_EQ(b.Rectangles[1].Rayon, 0.0);
    EXPECT_EQ(b.Rectangles[1].Largeur, 10.0);
    EXPECT_EQ(b.Nb_Lus, 1);
    EXPECT_EQ(l.messages.apres_evenements, std::vector<std::string>{"Type de feature non traité"});
}

TEST(Relecture_Feature, sections_et_cles_repetees)
{
    Lecteur l;
    ASSERT_EQ(l.Lit(test::Lit_Fichier(test::Donnee("sections-repetees.feat"))), 0);
    const auto& b = l.bibliotheque;
    ASSERT_EQ(b.Nb_Circulaires, 1);
    const auto& f = b.Circulaires[1];
    EXPECT_EQ(f.Nom, "premier");  // first key of the first occurrence
    EXPECT_EQ(f.Rayon, 5.0);      // DIAMETRE repeated: the first one counts
    EXPECT_EQ(f.Hauteur, 0.0);    // only in the later [feat1], which adds nothing
    EXPECT_EQ(f.Libelle, "FEAT1 (TYPE2)");
    EXPECT_EQ(l.table.Familles[2].Nombre, 1);
    EXPECT_EQ(b.Commentaire, "premier commentaire");
}

// What one reading stored, feature by feature, to compare two readings.
std::vector<std::string> Contenu(const Bibliotheque_Feature& b)
{
    std::vector<std::string> lignes{std::to_string(b.Nb_Lus)};
    const auto commun = [&](const Feature_Commune& f, double hauteur) {
        const auto p = [](const Point3D& q) {
            return std::to_string(q.X) + ";" + std::to_string(q.Y) + ";" + std::to_string(q.Z);
        };
        lignes.push_back(f.Libelle + " " + f.Nom + " " + p(f.Origine) + " " + p(f.Axe_X) + " " +
                         p(f.Axe_Y) + " " + p(f.Axe_Z) + " " + std::to_string(hauteur));
    };
    for (int i = 1; i <= b.Nb_Circulaires; ++i) {
        commun(b.Circulaires[static_cast<std::size_t>(i)],
               b.Circulaires[static_cast<std::size_t>(i)].Hauteur);
    }
    for (int i = 1; i <= b.Nb_Oblongs; ++i) {
        commun(b.Oblongs[static_cast<std::size_t>(i)],
               b.Oblongs[static_cast<std::size_t>(i)].Hauteur);
    }
    for (int i = 1; i <= b.Nb_Rectangles; ++i) {
        commun(b.Rectangles[static_cast<std::size_t>(i)],
               b.Rectangles[static_cast<std::size_t>(i)].Hauteur);
    }
    return lignes;
}

// Two FEATURE files pasted together read as the first one alone: the second one's sections are
// later copies, and lend nothing, not even the keys the first one lacks (a name, a depth, the
// number of features).
TEST(Relecture_Feature, deux_fichiers_concatenes_lus_comme_le_premier)
{
    const std::string incomplet =
        "[FICHIER]\r\nFichier=incomplet.feat\r\n"
        "[FEAT1]\r\nTYPE_FEATURE=TYPE1\r\nDIAMETRE=6\r\n"
        "3D_ORI=0;0;-5\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";
    const std::string complet = Fichier_Feature(
        "2", Section(1, "TYPE2", "NOM=AUTRE1\r\nDIAMETRE=8\r\nHAUTEUR=12\r\n") +
                 Section(2, "TYPE3", "NOM=AUTRE2\r\nLONGUEUR=30\r\nLARGEUR=10\r\nHAUTEUR=4\r\n"));
    const std::string avec_nb = Fichier_Feature("1", Section(1, "TYPE1", "DIAMETRE=6\r\n"));
    const std::string mixte = test::Lit_Fichier(test::Exemple("plaque-mixte.feat"));
    const std::string bride = test::Lit_Fichier(test::Exemple("bride-percee.feat"));
    struct Cas {
        const char* nom;
        std::string premier, second;
    };
    const Cas cas[] = {
        {"premier sans NbFeatures ni NOM", incomplet, complet},
        {"premier sans NOM ni HAUTEUR", avec_nb, complet},
        {"plaque puis bride", mixte, bride},
        {"bride puis plaque", bride, mixte},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Lecteur seul;
        ASSERT_EQ(seul.Lit(c.premier), 0);
        Lecteur colles;
        // Whatever ends the first file, the second one's header starts a line.
        ASSERT_EQ(colles.Lit(c.premier + "\r\n" + c.second), 0);
        // The second file's sections are later copies of names already read, so the first
        // occurrence wins, and nothing from them fills a key the first file lacks.
        EXPECT_EQ(Contenu(colles.bibliotheque), Contenu(seul.bibliotheque));
        EXPECT_EQ(colles.bibliotheque.Fichier, seul.bibliotheque.Fichier);
        EXPECT_EQ(colles.table.Total, seul.table.Total);
        // The same lines, but that the pasted file's sections beyond the first's NbFeatures are
        // said to be left unread.
        const auto sans_au_dela = [](std::vector<std::string> lignes) {
            std::erase_if(lignes, [](const std::string& l) {
                return l.find(" section(s) FEAT au-delà de NbFeatures=") != std::string::npos;
            });
            return lignes;
        };
        EXPECT_EQ(sans_au_dela(colles.messages.tout), sans_au_dela(seul.messages.tout));
    }
}

// A file that is no FEATURE file (empty, only a byte order mark, or neither a [FICHIER] nor a
// FEAT section) is refused and leaves the library read before as it was; FEAT sections without
// [FICHIER] are a FEATURE file with a fault.
TEST(Relecture_Feature, pas_un_fichier_feature_ne_remplace_rien)
{
    struct Cas {
        const char* nom;
        std::string texte;
        std::int16_t statut;
    };
    const Cas cas[] = {
        {"vide", "", Relecture_Fichier_Vide},
        {"marque seule", "\xEF\xBB\xBF", Relecture_Fichier_Vide},
        {"lignes vides", "\r\n\r\n", Relecture_Pas_Feature},
        {"autres sections", "[NOTES]\r\nNbFeatures=1\r\n[FEAT]\r\n[FEATX]\r\n",
         Relecture_Pas_Feature},
        {"FEAT sans FICHIER", Section(2, "TYPE1", "DIAMETRE=4\r\n"), Relecture_Reussie},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Lecteur l;
        ASSERT_EQ(l.Lit(Fichier_Feature("1", Section(1, "TYPE1", "NOM=avant\r\nDIAMETRE=4\r\n"))),
                  0);
        // Clears the messages of the first reading, so the refused text can be shown to add none.
        l.messages = {};
        EXPECT_EQ(l.Lit(c.texte), c.statut);
        if (c.statut != Relecture_Reussie) {
            ASSERT_EQ(l.bibliotheque.Nb_Circulaires, 1);
            EXPECT_EQ(l.bibliotheque.Circulaires[1].Nom, "avant");
            EXPECT_EQ(l.table.Total, 1);
            EXPECT_TRUE(l.messages.tout.empty());
        } else {
            // Without [FICHIER] the count reads as 0, so FEAT2 is reported beyond it, and the
            // successful reading stores nothing.
            EXPECT_EQ(l.bibliotheque.Nb_Lus, 0);  // NbFeatures read as 0: said, FEAT2 beyond it
        }
    }
}

TEST(Relecture_Feature, octets_quelconques_et_NUL)
{
    // A fixed seed, so the noise and the outcome are the same on each run.
    std::mt19937 alea(98);
    std::uniform_int_distribution<int> octet(0, 255);
    std::string bruit;
    for (int i = 0; i < 1 << 18; ++i) {
        bruit.push_back(static_cast<char>(octet(alea)));
    }
    {
        // No FEATURE file: refused, nothing read.
        SCOPED_TRACE("bruit seul");
        Lecteur l;
        // This noise holds no [FICHIER] or FEAT header, so it is refused with nothing logged.
        EXPECT_EQ(l.Lit(bruit), Relecture_Pas_Feature);
        EXPECT_EQ(l.bibliotheque.Nb_Lus, 0);
        EXPECT_TRUE(l.messages.tout.empty());
    }
    {
        SCOPED_TRACE("bruit puis sections valides");
        Lecteur l;
        const std::string texte =
            bruit + "\r\n" +
            Fichier_Feature("1", Section(1, "TYPE1", "NOM=a\0b\r\nDIAMETRE=1\0\r\n"s));
        EXPECT_EQ(l.Lit(texte), 0);
        ASSERT_EQ(l.bibliotheque.Nb_Circulaires, 1);
        EXPECT_EQ(l.bibliotheque.Circulaires[1].Nom, "a\0b"s);
        // DIAMETRE "1\0" reads as 1, since the NUL ends the number, and it is halved to 0.5. The
        // NUL inside the name is kept.
        EXPECT_EQ(l.bibliotheque.Circulaires[1].Rayon, 0.5);  // NUL ends the number
    }
}

// A file that is not a FEATURE file is refused, and the plate loaded stays; one with a [FICHIER]
// or a FEAT section, however faulty, is read (its faults are said as the file's own).
TEST(Relecture_Feature, pas_un_fichier_feature)
{
    struct Cas {
        const char* nom;
        std::string octets;
        std::int16_t statut;
    };
    const std::string trou = Section(1, "TYPE1", "DIAMETRE=8\r\nHAUTEUR=5\r\n");
    const Cas cas[] = {
        {"vide", "", Relecture_Fichier_Vide},
        {"marque UTF-8 seule", "\xEF\xBB\xBF", Relecture_Fichier_Vide},
        {"image PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10"s, Relecture_Pas_Feature},
        {"blancs", " \r\n\r\n\t\r\n", Relecture_Pas_Feature},
        {"texte sans section", "TYPE_FEATURE=TYPE1\r\nDIAMETRE=8\r\n", Relecture_Pas_Feature},
        {"sections d'un autre programme", "[Options]\r\na=1\r\n[FEATURE]\r\n[FEAT]\r\n[FEATx1]\r\n",
         Relecture_Pas_Feature},
        {"FICHIER seul", "[FICHIER]\r\n", Relecture_Reussie},
        {"FEAT sans FICHIER", trou, Relecture_Reussie},
        {"FEAT007 sans FICHIER", "[FEAT007]\r\n", Relecture_Reussie},
        {"fichier en minuscules", "[fichier]\r\nNbFeatures=0\r\n", Relecture_Reussie},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Lecteur l;
        ASSERT_EQ(l.Lit(Fichier_Feature("1", trou), "plaque.feat"), Relecture_Reussie);
        l.messages.log.clear();
        EXPECT_EQ(l.Lit(c.octets), c.statut);
        if (c.statut == Relecture_Reussie) {
            // The successful reading replaced the plate, so the stored path is now the new file's,
            // and there is no refusal cause to give.
            EXPECT_NE(l.bibliotheque.Chemin.find("f.feat"), std::string::npos);
            EXPECT_EQ(Cause_Refus_Relecture(c.statut), "");
            continue;
        }
        // Nothing changed: the plate read before, its counts, and not a line in the log.
        EXPECT_NE(l.bibliotheque.Chemin.find("plaque.feat"), std::string::npos);
        EXPECT_EQ(l.bibliotheque.Nb_Circulaires, 1);
        EXPECT_EQ(l.table.Total, 1);
        EXPECT_EQ(l.messages.log, std::vector<std::string>{});
        EXPECT_NE(Cause_Refus_Relecture(c.statut).find("pas un fichier FEATURE"),
                  std::string::npos);
    }
    EXPECT_EQ(Cause_Refus_Relecture(Relecture_Fichier_Vide),
              "fichier vide : ce n'est pas un fichier FEATURE");
    // A missing file is not given a refusal text by this function.
    EXPECT_EQ(Cause_Refus_Relecture(Relecture_Fichier_Absent), "");
}

TEST(Relecture_Feature, gros_fichier)
{
    // About 50 MB: the largest count of sections a reading takes, each with a long remark that
    // the reader never asks for.
    const int nombre = 32767;
    const std::string remarque(1300, 'r');
    std::string texte = "[FICHIER]\r\nFichier=gros.feat\r\nNbFeatures=32767\r\n";
    texte.reserve(52'000'000);
    for (int n = 1; n <= nombre; ++n) {
        const std::string i = std::to_string(n);
        texte += "[FEAT" + i + "]\r\nTYPE_FEATURE=TYPE" + std::to_string(n % 3 + 1) + "\r\nNOM=F" +
                 i + "\r\nREMARQUE=" + remarque + "\r\n";
        // n % 3 picks the family and the shape. 0 gives TYPE1 with a diameter (circular). 1 gives
        // TYPE2 with LARGEUR 10 and RAYON 2 (rectangle). 2 gives TYPE3 with width 2 × 4 = 8 and
        // RAYON 4 (oblong).
        switch (n % 3) {
            case 0:
                texte += "DIAMETRE=" + std::to_string(n % 20 + 1) + "\r\nHAUTEUR=10\r\n";
                break;
            case 1:
                texte += "LONGUEUR=40\r\nLARGEUR=10\r\nRAYON=2\r\nHAUTEUR=5\r\n";
                break;
            default:
                texte += "LONGUEUR=30\r\nRAYON=4\r\nHAUTEUR=5\r\n";
                break;
        }
        texte += "3D_ORI=" + i + ";0;-10\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";
    }
    ASSERT_GT(texte.size(), 45'000'000U);
    Lecteur l;
    ASSERT_EQ(l.Lit(texte), 0);
    const auto& b = l.bibliotheque;
    EXPECT_EQ(b.Nb_Lus, 32767);
    // 32767 = 3 × 10922 + 1, and the remainder falls on n % 3 == 1, so rectangles get one more.
    // The last section, n = 32767, is a rectangle with origin X 32767.
    EXPECT_EQ(b.Nb_Circulaires, 10922);
    EXPECT_EQ(b.Nb_Rectangles, 10923);
    EXPECT_EQ(b.Nb_Oblongs, 10922);
    EXPECT_EQ(l.table.Total, 32767);
    EXPECT_EQ(b.Rectangles[b.Nb_Rectangles].Nom, "F32767");
    EXPECT_EQ(b.Rectangles[b.Nb_Rectangles].Origine.X, 32767.0);
    EXPECT_TRUE(l.messages.tout.empty());
}

struct Cas_Point {
    std::string texte;
    Point3D attendu;
    std::string message;  // empty: no box
};

TEST(Lit_Point, cas)
{
    const Cas_Point cas[] = {
        {"1;2;3", {1, 2, 3}, ""},
        {"10.5;0;-3", {10.5, 0, -3}, ""},
        {" 1 ; 2 ; 3 ", {1, 2, 3}, ""},
        {"1;2;3;4", {1, 2, 3}, ""},
        {"1;2;3;1e999", {1, 2, 3}, ""},
        {";;", {0, 0, 0}, ""},
        {"1,5;2;3", {1, 2, 3}, ""},
        {"a;b;c", {0, 0, 0}, ""},
        {"1;2", {0, 0, 0}, "Erreur relecture point 1;2 = <1> Tab"},
        {"", {0, 0, 0}, "Erreur relecture point  = <-1> Tab"},
        {"7", {0, 0, 0}, "Erreur relecture point 7 = <0> Tab"},
        {"1;1e999;3", {0, 0, 0}, "Erreur relecture point 1;1e999;3 = <2> Tab"},
        {"1;2;-1e999;4", {0, 0, 0}, "Erreur relecture point 1;2;-1e999;4 = <3> Tab"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        Messagerie_Enregistreuse messages;
        const Point3D p = Lit_Point(c.texte, messages);
        EXPECT_EQ(p, c.attendu);
        if (c.message.empty()) {
            EXPECT_TRUE(messages.tout.empty());
        } else {
            EXPECT_EQ(messages.tout, std::vector<std::string>{"boite: " + c.message});
        }
    }
}

// A large file is read on two threads; what comes out must be what a reading of its sections one
// after the other gives: the same messages in the same order, the same records in the same
// places, the same counts. Problems are spread over both halves.
TEST(Relecture_Feature, grand_fichier_comme_lu_dans_l_ordre)
{
    constexpr int nombre = 3001;
    std::string sections;
    for (int n = 1; n <= nombre; ++n) {
        const std::string nom = "NOM=N" + std::to_string(n) + "\r\n";
        // Rows are picked in this order, so a multiple of both 7 and 11 is an untreated type.
        // FEAT7 is the first unreadable point, and problems fall throughout both halves of the
        // file.
        if (n % 11 == 0) {
            sections += Section(n, "TYPE9", nom + "DIAMETRE=4\r\n");
        } else if (n % 13 == 0) {
            sections += Section(n, "TYPE2", nom + "DIAMETRE=1e999\r\n");
        } else if (n % 7 == 0) {
            sections += Section(n, "TYPE1", nom + "DIAMETRE=4\r\n3D_ORI=abc\r\n");
        } else if (n % 17 == 0) {
            sections += Section(n, "TYPE3",
                                nom +
                                    "LONGUEUR=30\r\nLARGEUR=10\r\nRAYON=2\r\n"
                                    "3D_NOR=0.27;0.53;-0.8\r\n3D_DIR=0.89;-0.46;0\r\n");
        } else if (n % 19 == 0) {
            sections += Section(n, "TYPE3", nom + "DIAMETRE=4\r\nHAUTEUR=12,5\r\n");
        } else if (n % 3 == 0) {
            sections += Section(n, "TYPE2", nom + "LONGUEUR=30\r\nLARGEUR=10\r\nRAYON=5\r\n");
        } else if (n % 3 == 1) {
            sections += Section(n, "TYPE1", nom + "LONGUEUR=30\r\nLARGEUR=10\r\nRAYON=2\r\n");
        } else {
            sections += Section(n, "TYPE3", nom + "DIAMETRE=" + std::to_string(n) + "\r\n");
        }
    }
    const Profil_Ini profil(Fichier_Feature(std::to_string(nombre), sections));

    // The same sections, one after the other.
    Bibliotheque_Feature attendue;
    attendue.Circulaires.resize(1);
    attendue.Oblongs.resize(1);
    attendue.Rectangles.resize(1);
    Messagerie_Enregistreuse messages_attendus;
    Bilan_Relecture bilan_attendu;
    std::int16_t compteur = 0;
    for (int n = 1; n <= nombre; ++n) {
        const std::string section = "FEAT" + std::to_string(n);
        if (n % 11 == 0) {
            // Untreated types are not passed to Relecture_Un_Feature; the test writes their
            // message and counts them itself, as the whole reading is expected to.
            messages_attendus.Message_Log("Type de feature non traitéTYPE9");
            ++bilan_attendu.Types_Non_Traites;
            continue;
        }
        // compteur and attendue collect the records one section at a time, in file order, as the
        // reference for the threaded reading.
        Relecture_Un_Feature(profil, section, compteur, attendue, messages_attendus, bilan_attendu);
    }
    // One box once the whole file is read, for the first unreadable point in the file's order.
    messages_attendus.Boite_Message(
        "Erreur relecture point abc = <0> Tab\nFichier grand.feat, "
        "feature FEAT7 (3D_ORI) : lu comme 0;0;0\n" +
        std::to_string(bilan_attendu.Points_Illisibles - 1) +
        " autre(s) point(s) illisible(s) : voir le journal");

    // Where the system gives no thread, the whole file is read on this one, with the same result.
    class Sans_Fil final : public Ouvrier_Relecture {
    public:
        // Refusing every thread with resource_unavailable_try_again models a system that gives no
        // thread; the reading must then do all the work on the calling thread.
        std::thread Demarre(std::function<void()>) override
        {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
    } sans_fil;
    // A null worker is traced as the two-thread case; the second pass uses the refusing worker.
    for (Ouvrier_Relecture* ouvrier :
         {static_cast<Ouvrier_Relecture*>(nullptr), static_cast<Ouvrier_Relecture*>(&sans_fil)}) {
        SCOPED_TRACE(ouvrier == nullptr ? "deux fils" : "aucun fil");
        Bibliotheque_Feature lue;
        Table_Familles table;
        Defaut_Familles(table);
        Messagerie_Enregistreuse messages;
        Bilan_Relecture bilan;
        // The previous worker is put back after the reading, so later tests use the same one as
        // before.
        Ouvrier_Relecture* avant = Remplace_Ouvrier(ouvrier);
        Relecture_Profil(profil, "grand.feat", lue, table, messages, bilan);
        Remplace_Ouvrier(avant);

        EXPECT_EQ(messages.tout, messages_attendus.tout);
        // The lines of the half read aside keep their severity and kind.
        EXPECT_EQ(messages.signales, messages_attendus.signales);
        EXPECT_EQ(bilan.Points_Illisibles, bilan_attendu.Points_Illisibles);
        EXPECT_EQ(bilan.Features_Ignorees, bilan_attendu.Features_Ignorees);
        EXPECT_EQ(bilan.Types_Non_Traites, bilan_attendu.Types_Non_Traites);
        EXPECT_EQ(bilan.Reperes_Redresses, bilan_attendu.Reperes_Redresses);
        EXPECT_EQ(bilan.Valeurs_Partielles, bilan_attendu.Valeurs_Partielles);
        EXPECT_GT(bilan.Points_Illisibles, 100);
        EXPECT_GT(bilan.Valeurs_Partielles, 100);
        EXPECT_GT(bilan.Reperes_Redresses, 100);
        EXPECT_EQ(lue.Nb_Lus, attendue.Nb_Lus);
        EXPECT_EQ(table.Total, attendue.Nb_Lus);
        EXPECT_EQ(lue.Nb_Circulaires, attendue.Nb_Circulaires);
        EXPECT_EQ(lue.Nb_Rectangles, attendue.Nb_Rectangles);
        EXPECT_EQ(lue.Nb_Oblongs, attendue.Nb_Oblongs);
        const auto memes = [](const auto& obtenus, const auto& attendus) {
            ASSERT_EQ(obtenus.size(), attendus.size());
            // Index 0 is the blank element and is skipped, and each record's findings and frame
            // must match the sequential reading.
            for (std::size_t i = 1; i < obtenus.size(); ++i) {
                SCOPED_TRACE(attendus[i].Libelle);
                EXPECT_EQ(obtenus[i].Libelle, attendus[i].Libelle);
                EXPECT_EQ(obtenus[i].Nom, attendus[i].Nom);
                EXPECT_EQ(obtenus[i].Constats_Lecture, attendus[i].Constats_Lecture);
                EXPECT_EQ(obtenus[i].Origine, attendus[i].Origine);
                EXPECT_EQ(obtenus[i].Axe_Y, attendus[i].Axe_Y);
                EXPECT_EQ(obtenus[i].Hauteur, attendus[i].Hauteur);
            }
        };
        memes(lue.Circulaires, attendue.Circulaires);
        memes(lue.Rectangles, attendue.Rectangles);
        memes(lue.Oblongs, attendue.Oblongs);
    }
}

// The worker fails (memory runs out while it reads its half): the reading fails with that error,
// never passes for a complete one, and the library read before stays as it was.
TEST(Relecture_Feature, echec_du_fil_transmis)
{
    std::string sections;
    for (int n = 1; n <= 2000; ++n) {
        sections += Section(n, "TYPE1", "NOM=N" + std::to_string(n) + "\r\nDIAMETRE=4\r\n");
    }
    const Profil_Ini profil(Fichier_Feature("2000", sections));
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    Messagerie_Enregistreuse messages;
    // A first one-feature reading gives the library that the failed reading must leave as it was.
    Relecture_Profil(Profil_Ini(Fichier_Feature("1", Section(1, "TYPE2", "NOM=AVANT\r\n"))),
                     "avant.feat", bibliotheque, table, messages);
    ASSERT_EQ(1, bibliotheque.Nb_Lus);

    class Echec_Apres_Lecture final : public Ouvrier_Relecture {
    public:
        void Lit(const std::function<void()>& lecture) override
        {
            // The half is read in full before the throw, so the test shows a finished half is not
            // committed once its worker fails.
            lecture();
            throw std::bad_alloc();
        }
    } echec;
    Ouvrier_Relecture* avant = Remplace_Ouvrier(&echec);
    EXPECT_THROW(Relecture_Profil(profil, "grand.feat", bibliotheque, table, messages),
                 std::bad_alloc);
    Remplace_Ouvrier(avant);
    // The exception propagates out of Relecture_Profil, and the library and table still hold the
    // earlier reading.
    EXPECT_EQ(1, bibliotheque.Nb_Lus);
    EXPECT_EQ("avant.feat", bibliotheque.Chemin);
    EXPECT_EQ(1, table.Total);
}
}  // namespace
}  // namespace brenvale
