// The output object and the assembly of whole files: exact records, log lines, temporary files,
// and what a failure leaves behind.
#include "conversion/ecriture_iges.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "features/bibliotheque_entites.h"
#include "iges/sortie_iges.h"
#include "support/bibliotheques.h"
#include "support/iges_structure.h"
#include "support/support.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using test::Analyse_Fichier_IGES;
using test::Lit_Fichier;
using test::Noms_Du_Dossier;

// Builds hole number i: its name TROUi becomes the note text TROUi-20 (name, dash, height) in the
// group test, and its label FEATi (TYPE1) is what failure causes quote. Each hole sits 10 units
// further along X, so TROU3 is at (30, 5, 0).
Feature_Circulaire Trou(int i)
{
    Feature_Circulaire f;
    f.Nom = "TROU" + std::to_string(i);
    f.Libelle = "FEAT" + std::to_string(i) + " (TYPE1)";
    test::Repere_Standard(f, {10.0 * i, 5, 0});
    f.Rayon = 5;
    f.Hauteur = 20;
    return f;
}

// Circulaires is sized to one before any hole is added, so the holes go in after index 0. The
// tests rely on this: Circulaires[2] is TROU2 and Circulaires[5000] carries FEAT5000. The log
// still counts only real features, so Bibliotheque(3, true) logs 4 circulars: three holes and the
// counterbore.
Bibliotheque_Feature Bibliotheque(int nb_trous, bool autres_genres = false)
{
    Bibliotheque_Feature b;
    b.Chemin = "/donnees/plaque.feat";
    b.Circulaires.resize(1);
    for (int i = 1; i <= nb_trous; ++i) {
        test::Ajoute_Feature(b, Trou(i));
    }
    if (autres_genres) {
        // The counterbore is hole 90 with two extra radii. It is counted among the circulars and
        // noted as TROU90-20.
        auto lamage = Trou(90);
        lamage.Rayon_2 = 2;
        lamage.Rayon_Lamage = 1;
        test::Ajoute_Feature(b, lamage);

        Feature_Oblong o;
        o.Nom = "RAINURE";
        o.Libelle = "FEAT91 (TYPE2)";
        test::Repere_Standard(o, {0, 50, 0});
        o.Longueur = 30;
        o.Largeur = 10;
        o.Hauteur = 5;
        test::Ajoute_Feature(b, o);

        // The rectangle's frame is set by hand with X and Y swapped against the world axes while Z
        // stays up. X×Y is then (0,0,-1), so this frame is mirrored (determinant -1), unlike the
        // standard frames of the other features.
        Feature_Rectangle r;
        r.Nom = "POCHE";
        r.Libelle = "FEAT92 (TYPE3)";
        r.Origine = {0, 100, 0};
        r.Axe_X = {0, 1, 0};
        r.Axe_Y = {1, 0, 0};
        r.Axe_Z = {0, 0, 1};
        r.Longueur = 40;
        r.Largeur = 20;
        r.Hauteur = 5;
        r.Rayon = 3;
        test::Ajoute_Feature(b, r);
    }
    return b;
}

// Splits the bytes into records without their CR LF, so a file ending in CR LF yields no empty
// last element. Ten 80-column records give ten strings.
std::vector<std::string> Lignes(const std::string& octets)
{
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    while (debut < octets.size()) {
        const auto fin = octets.find("\r\n", debut);
        lignes.push_back(octets.substr(debut, fin - debut));
        debut = fin + 2;
    }
    return lignes;
}

class Ecriture : public ::testing::Test {
protected:
    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    // The date in the S section keeps this form. In the G section it is written as
    // 13H030218.122354 (yymmdd.hhmmss), as the exact records below show.
    Reglages_Regionaux reglages{",", "18/02/2003 12:23:54"};

    // Every file of a test goes in the fixture's temporary folder, whose listing the tests compare
    // to what must remain.
    std::string Chemin(const char* nom = "plaque.igs") const { return (dossier / nom).string(); }
};

// The counters hold the next number to hand out. The point takes D records 1 and 2 and P record 1.
// The note then gets DE 3 and takes D records 3 and 4 and P records 2 and 3, which leaves the
// counters at 5 and 4.
TEST_F(Ecriture, SortieIGES_NumeroteLesEntitesEtEcritUneFoisPourToutes)
{
    const auto chemin = Chemin();
    {
        Sortie_IGES sortie(chemin);
        EXPECT_EQ(sortie.Point({0, 0, 0}, {}), 1);
        EXPECT_EQ(sortie.Compteur_P(), 2);
        EXPECT_EQ(sortie.Note("R12-8", {1, 2, 3}, {}), 3);
        EXPECT_EQ(sortie.Compteur_P(), 4);
        EXPECT_EQ(sortie.Compteur_D(), 5);
        // Nothing reaches the files before the buffer fills or the output closes.
        EXPECT_EQ(sortie.P().Relit(), "");
        sortie.Ferme();
        const auto d = Lignes(sortie.D().Relit());
        const auto p = Lignes(sortie.P().Relit());
        ASSERT_EQ(d.size(), 4u);
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(d[0].substr(0, 16), "     116       1");
        EXPECT_EQ(d[2].substr(0, 16), "     212       2");
        // Columns 25 to 32 of the second D record hold the entity's parameter line count.
        EXPECT_EQ(d[3].substr(24, 8), "       2") << "the note's line count";
        // Columns 65 to 72 of a P record point back to the entity's DE, and 73 to 80 hold the
        // section letter and sequence number.
        EXPECT_EQ(p[0].substr(64), "       1P0000001");
        EXPECT_EQ(p[1].substr(64), "       3P0000002");
        EXPECT_EQ(p[2].substr(0, 8), "0,0;    ");
        EXPECT_EQ(p[2].substr(64), "       3P0000003");
    }
    // Checked after the scope ends, so it is the output object's destructor that has emptied the
    // folder.
    EXPECT_TRUE(Noms_Du_Dossier(dossier.chemin()).empty()) << "the output object removes its files";
}

// Even with no feature, the file holds one colour definition (type 314). That gives 4 S, 2 G, 2 D,
// 1 P and 1 T records, each of 80 columns plus CR LF. Nb_D counts D records, not entities.
TEST_F(Ecriture, BibliothequeVide_DixEnregistrementsExacts)
{
    const auto chemin = Chemin();
    const auto cr = Ecriture_IGES(chemin, Bibliotheque_Feature{}, messages, reglages);
    ASSERT_TRUE(cr.Reussi) << cr.Cause;
    // A success leaves the cause empty.
    EXPECT_EQ(cr.Cause, "");
    EXPECT_EQ(cr.Nb_D, 2);
    EXPECT_EQ(cr.Nb_P, 1);
    const std::string etoiles(72, '*');
    const std::vector<std::string> attendu{
        etoiles + "S0000001",
        "DATE             : 18/02/2003 12:23:54" + std::string(34, ' ') + "S0000002",
        " FICHIER FEATURE : " + std::string(53, ' ') + "S0000003",
        etoiles + "S0000004",
        ",,,,,8HIGES 5.1,32,45,7,324,15,,1.,2,2HMM,1,0.35,13H030218.122354,      G0000001",
        "1.D-02,0.,,,4,0,13H030218.122354;                                       G0000002",
        "     314       1       0       0       0       0       0       000000001D0000001",
        "     314       0       2       1       0       0       0COLOR   00000001D0000002",
        "314,130.0000,130.0000,130.0000;                                        1P0000001",
        "S0000004G0000002D0000002P0000001" + std::string(40, ' ') + "T0000001",
    };
    const auto octets = Lit_Fichier(chemin);
    EXPECT_EQ(Lignes(octets), attendu);
    // Ten records of 82 bytes each give 820 bytes.
    EXPECT_EQ(octets.size(), 10u * 82u) << "every record ends with CR LF";
    // One log line is written per kind of feature, even when the count is zero.
    EXPECT_EQ(messages.log, (std::vector<std::string>{"Ecriture IGES 0 Circulaire(s)",
                                                      "Ecriture IGES 0 Oblong(s)",
                                                      "Ecriture IGES 0 Rectangle(s)"}));
    EXPECT_EQ(Noms_Du_Dossier(dossier.chemin()), std::vector<std::string>{"plaque.igs"});
}

// The S record keeps 72 columns of text: the 19-character label " FICHIER FEATURE : " plus the
// first 53 characters of the 60-character path, and the other 7 are dropped.
TEST_F(Ecriture, CheminFeatureLongCoupeAColonne72)
{
    auto b = Bibliotheque(0);
    b.Chemin = std::string(60, 'c');
    ASSERT_TRUE(Ecriture_IGES(Chemin(), b, messages, reglages).Reussi);
    EXPECT_EQ(Lignes(Lit_Fichier(Chemin()))[2],
              " FICHIER FEATURE : " + std::string(53, 'c') + "S0000003");
}

// The decimal separator setting is ",", yet the G record still starts with "1.D-02,", so these
// numbers keep a point.
TEST_F(Ecriture, BibliothequeComplete_StructureSaineEtJournal)
{
    const auto b = Bibliotheque(3, true);
    const auto cr = Ecriture_IGES(Chemin(), b, messages, reglages);
    ASSERT_TRUE(cr.Reussi) << cr.Cause;
    const auto analyse = Analyse_Fichier_IGES(Chemin());
    EXPECT_EQ(analyse.Problemes, std::vector<std::string>{});
    EXPECT_EQ(analyse.Vue.Nb_D, cr.Nb_D);
    EXPECT_EQ(analyse.Vue.Nb_P, cr.Nb_P);
    ASSERT_FALSE(analyse.Vue.Entites.empty());
    EXPECT_EQ(analyse.Vue.Entites.front().Type, 314);
    // The second G record is checked here; the first holds the date and parameters seen in the
    // exact empty-library test.
    EXPECT_EQ(analyse.Vue.G[1].substr(0, 7), "1.D-02,");
    EXPECT_EQ(messages.log, (std::vector<std::string>{"Ecriture IGES 4 Circulaire(s)",
                                                      "Ecriture IGES 1 Oblong(s)",
                                                      "Ecriture IGES 1 Rectangle(s)"}));
    EXPECT_EQ(Noms_Du_Dossier(dossier.chemin()), std::vector<std::string>{"plaque.igs"});
}

// The entities that another entity of the file points to (members, curves, surfaces, matrices).
std::set<std::int32_t> Pointees(const test::Vue_IGES& vue)
{
    std::set<std::int32_t> p;
    for (const auto& e : vue.Entites) {
        if (e.Matrice != 0) {
            p.insert(e.Matrice);
        }
        if (e.Type == 102 || e.Type == 108 || e.Type == 120 || e.Type == 122 || e.Type == 142 ||
            e.Type == 144) {
            for (std::size_t i = 1; i < e.Champs.size(); ++i) {
                const auto& c = e.Champs[i];
                if (!c.empty() && c.find_first_not_of("0123456789") == std::string::npos) {
                    p.insert(std::stoi(c));
                }
            }
        }
    }
    return p;
}

// With groups, everything written without them comes first, byte for byte; then one name and one
// group per feature holding exactly its top-level entities, then the root group.
TEST_F(Ecriture, Groupes_AjoutesApresLesEntitesQuiNeChangentPas)
{
    const auto b = Bibliotheque(3, true);
    ASSERT_TRUE(Ecriture_IGES(Chemin("sans.igs"), b, messages, reglages).Reussi);
    messages.log.clear();
    Options_Ecriture options;
    options.Groupes = true;
    const auto cr = Ecriture_IGES(Chemin("avec.igs"), b, messages, reglages, options);
    ASSERT_TRUE(cr.Reussi) << cr.Cause;
    EXPECT_EQ(messages.log, (std::vector<std::string>{
                                "Ecriture IGES 4 Circulaire(s)", "Ecriture IGES 1 Oblong(s)",
                                "Ecriture IGES 1 Rectangle(s)", "Ecriture IGES 6 Groupe(s)"}));

    const auto sans = Analyse_Fichier_IGES(Chemin("sans.igs"));
    const auto avec = Analyse_Fichier_IGES(Chemin("avec.igs"));
    ASSERT_EQ(avec.Problemes, std::vector<std::string>{});
    const auto l_sans = Lignes(Lit_Fichier(Chemin("sans.igs")));
    const auto l_avec = Lignes(Lit_Fichier(Chemin("avec.igs")));
    const auto nb_sg = sans.Vue.S.size() + sans.Vue.G.size();
    const auto nb_d = static_cast<std::size_t>(sans.Vue.Nb_D);
    const auto nb_p = static_cast<std::size_t>(sans.Vue.Nb_P);
    const auto d_avec = static_cast<std::size_t>(avec.Vue.Nb_D);
    ASSERT_GT(d_avec, nb_d);
    for (std::size_t i = 0; i < nb_sg + nb_d; ++i) {
        EXPECT_EQ(l_avec[i], l_sans[i]) << "S, G or D record " << i + 1;
    }
    for (std::size_t i = 0; i < nb_p; ++i) {
        EXPECT_EQ(l_avec[nb_sg + d_avec + i], l_sans[nb_sg + nb_d + i]) << "P record " << i + 1;
    }
    EXPECT_EQ(l_avec.back().substr(0, 16), l_sans.back().substr(0, 16)) << "S and G counts";

    // The added entities: name and group per feature, then the root's name and the root.
    const auto& tous = avec.Vue.Entites;
    const auto premier_ajoute = sans.Vue.Entites.size();
    // Six features (4 circulars, 1 oblong and 1 rectangle) each add a name (406) and a group
    // (402). Then the root adds its own name and group, for 14 entities in all.
    ASSERT_EQ(tous.size(), premier_ajoute + 2 * 6 + 2);
    const auto pointees = Pointees(sans.Vue);
    std::vector<std::int32_t> sommets;  // what the groups should hold, in file order
    for (const auto& e : sans.Vue.Entites) {
        // Top-level entities are those that are neither the colour definition nor a matrix, and
        // that no other entity points to. These are exactly what the groups must hold between
        // them.
        if (e.Type != 124 && e.Type != 314 && pointees.count(e.DE) == 0) {
            sommets.push_back(e.DE);
        }
    }
    std::vector<std::int32_t> membres;
    std::vector<std::int32_t> groupes;
    const std::vector<std::string> notes{"TROU1-20",  "TROU2-20",  "TROU3-20",
                                         "TROU90-20", "RAINURE-5", "POCHE-5"};
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const auto& nom = tous[premier_ajoute + 2 * k];
        const auto& groupe = tous[premier_ajoute + 2 * k + 1];
        ASSERT_EQ(nom.Type, 406);
        ASSERT_EQ(groupe.Type, 402);
        EXPECT_EQ(groupe.Forme, 7);
        EXPECT_EQ(groupe.Couleur, -1) << "coloured by the colour definition";
        EXPECT_EQ(groupe.Matrice, 0);
        // The group's fields are: type, member count n, n member DEs, associativity count,
        // property count, and the property pointer. That makes n + 5 fields, the last of which
        // must be the name's DE.
        const auto n = static_cast<std::size_t>(std::stoi(groupe.Champs[1]));
        std::vector<std::int32_t> types;
        std::string texte_note;
        for (std::size_t i = 0; i < n; ++i) {
            const auto* m = avec.Vue.Entite(std::stoi(groupe.Champs[2 + i]));
            membres.push_back(m->DE);
            types.push_back(m->Type);
            if (m->Type == 212) {
                // The note's text is the third field from the end of its parameters, a Hollerith
                // string such as 8HTROU1-20.
                texte_note = m->Champs[m->Champs.size() - 3];
            }
        }
        EXPECT_EQ(types.front(), 116) << "the marker point first";
        EXPECT_EQ(types.back(), 212) << "the note last";
        EXPECT_EQ(groupe.Champs.size(), n + 5) << "no associativity, one property";
        EXPECT_EQ(std::stoi(groupe.Champs[n + 4]), nom.DE);
        EXPECT_EQ(nom.Champs[2], std::to_string(notes[k].size()) + "H" + notes[k]);
        EXPECT_EQ(texte_note, nom.Champs[2]) << "named after its note";
        groupes.push_back(groupe.DE);
    }
    EXPECT_EQ(membres, sommets) << "every top-level entity in one group, in file order";
    // The output file is avec.igs, yet the root is named "plaque", so the root's name comes from
    // the feature path /donnees/plaque.feat.
    EXPECT_EQ(tous[tous.size() - 2].Champs[2], "6Hplaque");
    const auto& racine = tous.back();
    // The root's colour is 0, while each feature group has -1, which points to the colour
    // definition.
    EXPECT_EQ(racine.Couleur, 0);
    std::vector<std::int32_t> enfants;
    for (std::size_t i = 0; i < 6; ++i) {
        enfants.push_back(std::stoi(racine.Champs[2 + i]));
    }
    EXPECT_EQ(enfants, groupes);
}

// A library without features gets no group at all: the file is the one written without them.
TEST_F(Ecriture, Groupes_AucunSansFeature)
{
    Options_Ecriture options;
    options.Groupes = true;
    ASSERT_TRUE(
        Ecriture_IGES(Chemin("avec.igs"), Bibliotheque(0), messages, reglages, options).Reussi);
    ASSERT_TRUE(Ecriture_IGES(Chemin("sans.igs"), Bibliotheque(0), messages, reglages).Reussi);
    EXPECT_EQ(Lit_Fichier(Chemin("avec.igs")), Lit_Fichier(Chemin("sans.igs")));
    // The log holds both runs. The grouped run comes first and logs three kind lines, so index 3
    // is its groups line.
    EXPECT_EQ(messages.log[3], "Ecriture IGES 0 Groupe(s)");
}

TEST_F(Ecriture, EnBlocsLesOctetsDUneEcritureFeatureApresFeature)
{
    // Several blocks of features, the groups' ends inside the last one: the file holds, at their
    // places, exactly the records that one output writing feature after feature formats.
    const auto b = Bibliotheque(9000, true);
    const auto cr = Ecriture_IGES(Chemin(), b, messages, reglages);
    ASSERT_TRUE(cr.Reussi) << cr.Cause;
    Sortie_IGES reference(1, 1);
    Suivi_Emission suivi;
    Emet_Bibliotheque(reference, b, reglages.Separateur_Decimal, suivi);
    const std::string& d = reference.Texte_D();
    const std::string& p = reference.Texte_P();
    const std::string fichier = Lit_Fichier(Chemin());
    ASSERT_GT(fichier.size(), d.size() + p.size() + 82);
    // The D section starts where the file's end minus the T record (82 bytes) and the reference's
    // P and D texts leaves off.
    const std::size_t debut_d = fichier.size() - 82 - p.size() - d.size();
    EXPECT_EQ(debut_d, 6u * 82) << "four S and two G records before the D section";
    EXPECT_TRUE(fichier.compare(debut_d, d.size(), d) == 0);
    EXPECT_TRUE(fichier.compare(debut_d + d.size(), p.size(), p) == 0);
    // The reference's counters hold the next number, so the file's counts are one less.
    EXPECT_EQ(cr.Nb_D, reference.Compteur_D() - 1);
    EXPECT_EQ(cr.Nb_P, reference.Compteur_P() - 1);
    EXPECT_EQ(fichier.substr(fichier.size() - 82),
              Ligne_Terminaison(4, 2, cr.Nb_D, cr.Nb_P) + "\r\n");
    EXPECT_EQ(messages.log, (std::vector<std::string>{"Ecriture IGES 9001 Circulaire(s)",
                                                      "Ecriture IGES 1 Oblong(s)",
                                                      "Ecriture IGES 1 Rectangle(s)"}));
    EXPECT_EQ(Noms_Du_Dossier(dossier.chemin()), std::vector<std::string>{"plaque.igs"});
}

TEST_F(Ecriture, EchecDansUnBlocLointain_LaFeatureEstNommee)
{
    auto b = Bibliotheque(6000);
    // Index 5000 is the hole labelled FEAT5000 because index 0 holds no hole. The failure falls in
    // a block far from the first one.
    b.Circulaires[5000].Rayon = std::numeric_limits<double>::quiet_NaN();
    const auto cr = Ecriture_IGES(Chemin(), b, messages, reglages);
    ASSERT_FALSE(cr.Reussi);
    EXPECT_NE(cr.Cause.find("FEAT5000 (TYPE1)"), std::string::npos) << cr.Cause;
    // A failed output logs only its error line and none of the per-kind counts.
    EXPECT_EQ(messages.log, std::vector<std::string>{"ERREUR Ecriture IGES : " + cr.Cause});
    // No temporary file and no partial output are left in the folder.
    EXPECT_TRUE(Noms_Du_Dossier(dossier.chemin()).empty());
}

TEST_F(Ecriture, PlusDe32767EnregistrementsD)
{
    // 16-bit counters stopped at 32766 records per section; the format allows 9,999,999.
    const auto cr = Ecriture_IGES(Chemin(), Bibliotheque(2500), messages, reglages);
    ASSERT_TRUE(cr.Reussi) << cr.Cause;
    // Nb_D counts records, and the analysis below recounts them.
    EXPECT_GT(cr.Nb_D, 32767);
    const auto analyse = Analyse_Fichier_IGES(Chemin());
    EXPECT_EQ(analyse.Problemes, std::vector<std::string>{});
    EXPECT_EQ(analyse.Vue.Nb_D, cr.Nb_D);
}

TEST_F(Ecriture, RemplaceLeFichierPrecedentSansToucherAuxFichiersDeLUtilisateur)
{
    const auto b = Bibliotheque(2, true);
    ASSERT_TRUE(Ecriture_IGES(Chemin(), b, messages, reglages).Reussi);
    const auto premier = Lit_Fichier(Chemin());
    // The user's own files whose names look like temporary ones, and an older, longer output.
    for (const char* nom : {"plaque.igs~P", "plaque.igs~D", "plaque.igs~T"}) {
        test::Ecrit_Fichier(Chemin(nom), std::string("fichier de l'utilisateur ") + nom);
    }
    // The earlier output is twice as long as the new one. Reading back exactly the new bytes shows
    // that no tail of the old file survives.
    test::Ecrit_Fichier(Chemin(), premier + premier);
    ASSERT_TRUE(Ecriture_IGES(Chemin(), b, messages, reglages).Reussi);
    EXPECT_EQ(Lit_Fichier(Chemin()), premier);
    // The listing is sorted, which is why ~D comes before ~P here.
    EXPECT_EQ(
        Noms_Du_Dossier(dossier.chemin()),
        (std::vector<std::string>{"plaque.igs", "plaque.igs~D", "plaque.igs~P", "plaque.igs~T"}));
    for (const char* nom : {"plaque.igs~P", "plaque.igs~D", "plaque.igs~T"}) {
        EXPECT_EQ(Lit_Fichier(Chemin(nom)), std::string("fichier de l'utilisateur ") + nom);
    }
}

// What a failed output leaves in the folder.
enum class Reste { Rien, Ancien_Fichier, Dossier };

// A failure: how to set it up, what the cause must mention, and what must be left.
struct Cas_Echec {
    // Becomes the suffix of the instantiated test's name.
    const char* nom;
    // Brings the fault into a sound library of two features of each kind, written at `chemin`
    // with the record limit `limite`.
    void (*faute)(Bibliotheque_Feature& b, std::string& chemin, std::int32_t& limite);
    std::vector<std::string> mots;  // fragments the cause must hold
    Reste reste;                    // Ancien_Fichier: an earlier output exists and must stay whole
};

// Takes the fixture's folder, log and settings, with a failure case as its parameter.
class Echec : public Ecriture, public ::testing::WithParamInterface<Cas_Echec> {};

TEST_P(Echec, RienNeResteEtLaCauseEstJournalisee)
{
    auto b = Bibliotheque(2, true);
    std::string chemin = Chemin();
    std::int32_t limite = Limite_Enregistrements;
    // The fault may move `chemin`, so the earlier file is written afterwards, at the final path.
    GetParam().faute(b, chemin, limite);
    const std::string ancien = "ancien contenu\r\n";
    if (GetParam().reste == Reste::Ancien_Fichier) {
        test::Ecrit_Fichier(chemin, ancien);
    }

    // This call passes the record limit without any writing options.
    const auto cr = Ecriture_IGES(chemin, b, messages, reglages, limite);

    EXPECT_FALSE(cr.Reussi);
    for (const auto& mot : GetParam().mots) {
        EXPECT_NE(cr.Cause.find(mot), std::string::npos) << "'" << mot << "' not in: " << cr.Cause;
    }
    ASSERT_FALSE(messages.log.empty());
    // The cause is logged as the last line, behind the ERREUR prefix.
    EXPECT_EQ(messages.log.back(), "ERREUR Ecriture IGES : " + cr.Cause);
    switch (GetParam().reste) {
        case Reste::Ancien_Fichier:
            EXPECT_EQ(Lit_Fichier(chemin), ancien);
            EXPECT_EQ(Noms_Du_Dossier(dossier.chemin()), std::vector<std::string>{"plaque.igs"});
            break;
        case Reste::Dossier:
            // The directory at the output path must stay, still empty, and it must be the only
            // name in the folder.
            EXPECT_TRUE(fs::is_directory(chemin));
            EXPECT_TRUE(Noms_Du_Dossier(chemin).empty());
            EXPECT_EQ(Noms_Du_Dossier(dossier.chemin()), std::vector<std::string>{"plaque.igs"});
            break;
        case Reste::Rien:
            EXPECT_TRUE(Noms_Du_Dossier(dossier.chemin()).empty());
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ecriture, Echec,
    ::testing::Values(
        Cas_Echec{"DossierAbsent",
                  [](Bibliotheque_Feature&, std::string& chemin, std::int32_t&) {
                      // The parent folder does not exist. The cause must name the missing folder
                      // and carry the system's error text for ENOENT.
                      chemin = (fs::path(chemin).parent_path() / "absent" / "plaque.igs").string();
                  },
                  {"impossible d'ouvrir le dossier", "/absent", "No such file or directory"},
                  Reste::Rien},
        Cas_Echec{"CheminEstUnDossier",
                  [](Bibliotheque_Feature&, std::string& chemin, std::int32_t&) {
                      fs::create_directory(chemin);
                  },
                  {"plaque.igs", "dossier"},
                  Reste::Dossier},
        Cas_Echec{"RepereNul",
                  [](Bibliotheque_Feature& b, std::string&, std::int32_t&) {
                      // A frame whose three axes are all zero cannot be written. The cause names
                      // both the label and the feature name.
                      b.Circulaires[2].Axe_X = {};
                      b.Circulaires[2].Axe_Y = {};
                      b.Circulaires[2].Axe_Z = {};
                  },
                  {"FEAT2 (TYPE1)", "TROU2"},
                  Reste::Ancien_Fichier},
        Cas_Echec{"RayonNonFini",
                  [](Bibliotheque_Feature& b, std::string&, std::int32_t&) {
                      // Rectangles[1] is POCHE, the only rectangle added after the empty slot.
                      b.Rectangles[1].Longueur = std::numeric_limits<double>::quiet_NaN();
                  },
                  {"FEAT92 (TYPE3)", "POCHE", "non finie"},
                  Reste::Ancien_Fichier},
        Cas_Echec{"LimiteDesEnregistrements",
                  [](Bibliotheque_Feature&, std::string&, std::int32_t& limite) { limite = 40; },
                  {"limite est de 40"},
                  Reste::Ancien_Fichier},
        Cas_Echec{"SortieEstLeFichierLu",
                  [](Bibliotheque_Feature& b, std::string& chemin, std::int32_t&) {
                      // The earlier file stands for the FEATURE file that was read.
                      b.Chemin = chemin;
                  },
                  {"plaque.igs", "fichier FEATURE lu"},
                  Reste::Ancien_Fichier}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

TEST_F(Ecriture, CauseSansFeatureQuandLaSortieEchoue)
{
    // A write failure is not the fault of the feature being written.
    const auto cr = Ecriture_IGES(Chemin(), Bibliotheque(3), messages, reglages, 30);
    // Three holes need more than 30 records, so the output reaches the limit while it is writing.
    ASSERT_FALSE(cr.Reussi);
    EXPECT_EQ(cr.Cause.find("FEAT"), std::string::npos) << cr.Cause;
}

// A disk that fills part way, in a child process whose file size is limited: the write fails with
// EFBIG (SIGXFSZ ignored). `limite_octets` picks the stage: the temporary files, or the assembly.
int Ecrit_Avec_Limite_De_Taille(const std::string& chemin, const Bibliotheque_Feature& b,
                                rlim_t limite_octets, const std::string& ancien)
{
    // The child process reports through its exit code: 0 when every check holds, and 10 to 15 for
    // the first check that fails. The parent returns that code, or 100 plus the signal number if
    // the child was killed.
    const pid_t enfant = fork();
    if (enfant == 0) {
        // With SIGXFSZ ignored, a write past RLIMIT_FSIZE returns EFBIG instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{limite_octets, limite_octets};
        if (setrlimit(RLIMIT_FSIZE, &limite) != 0) {
            _exit(10);
        }
        test::Messagerie_Enregistreuse m;
        const auto cr = Ecriture_IGES(chemin, b, m, Reglages_Regionaux{".", "x"});
        if (cr.Reussi) {
            _exit(11);
        }
        // "File too large" is the system's text for EFBIG, and the cause must also name the output
        // path.
        if (cr.Cause.find("File too large") == std::string::npos ||
            cr.Cause.find(chemin) == std::string::npos) {
            _exit(12);
        }
        if (m.log.empty() || m.log.back() != "ERREUR Ecriture IGES : " + cr.Cause) {
            _exit(13);
        }
        if (Lit_Fichier(chemin) != ancien) {
            _exit(14);
        }
        // Only the earlier file may remain in the folder, with no temporary file beside it.
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e :
             fs::directory_iterator(fs::path(chemin).parent_path())) {
            ++n;
        }
        // _exit ends the child without running the test framework's handlers a second time.
        _exit(n == 1 ? 0 : 15);
    }
    int etat = 0;
    waitpid(enfant, &etat, 0);
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : 100 + WTERMSIG(etat);
}

TEST_F(Ecriture, DisquePleinEnCoursDEcriture)
{
    const auto b = Bibliotheque(60, true);
    // Measure the sections with a free run first.
    const auto cr = Ecriture_IGES(Chemin("mesure.igs"), b, messages, reglages);
    ASSERT_TRUE(cr.Reussi);
    const auto total = fs::file_size(Chemin("mesure.igs"));
    fs::remove(Chemin("mesure.igs"));
    // Every record is 82 bytes, so the larger of the two sections measures at most this many
    // bytes.
    const auto plus_grande_section = static_cast<std::uintmax_t>(std::max(cr.Nb_D, cr.Nb_P)) * 82;
    // The whole file must exceed the largest section by more than 2000 bytes. Then a limit of
    // section + 1000 lets each section be written but stops the assembled file.
    ASSERT_LT(plus_grande_section + 2000, total);

    const std::string ancien = "ancien contenu\r\n";
    test::Ecrit_Fichier(Chemin(), ancien);
    EXPECT_EQ(Ecrit_Avec_Limite_De_Taille(Chemin(), b, 4096, ancien), 0)
        << "failing while the temporary files are written";
    EXPECT_EQ(Ecrit_Avec_Limite_De_Taille(Chemin(), b, plus_grande_section + 1000, ancien), 0)
        << "failing while the file is assembled";
    // After both children have failed, the parent still reads the earlier file unchanged.
    EXPECT_EQ(Lit_Fichier(Chemin()), ancien);
}

}  // namespace
}  // namespace brenvale
