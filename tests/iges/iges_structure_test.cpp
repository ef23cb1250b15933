// The structure checker finds the faults it is there for: a checker that accepts anything would
// let every IGES test pass.
#include "support/iges_structure.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "conversion/ecriture_iges.h"
#include "iges/sortie_iges.h"
#include "support/bibliotheques.h"
#include "support/support.h"

namespace brenvale {
namespace {

using test::Analyse_Structure_IGES;
using test::Vue_IGES;

// A small file written through the output object: every kind of pointer the checker follows,
// groups of features included.
std::string Fichier_Type()
{
    // The file is read back at the end of this function, while `dossier` is still in scope.
    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    Bibliotheque_Feature b;
    b.Chemin = "essai.feat";
    Feature_Oblong o;
    o.Libelle = "FEAT1 (TYPE2)";
    o.Nom = "RAINURE";
    test::Repere_Standard(o);
    o.Longueur = 30;
    o.Largeur = 10;
    o.Hauteur = 5;
    test::Ajoute_Feature(b, o);
    Feature_Circulaire c;
    c.Libelle = "FEAT2 (TYPE1)";
    c.Nom = "LAMAGE";
    test::Repere_Standard(c, {40, 0, 0});
    c.Rayon = 5;
    c.Rayon_2 = 2;
    c.Hauteur = 20;
    c.Rayon_Lamage = 1;
    test::Ajoute_Feature(b, c);
    const auto chemin = (dossier / "essai.igs").string();
    Options_Ecriture options;
    // Groups must be written: several damage cases look up type 402 and 406 entities through
    // Premiere or Derniere, which throw when the file has none.
    options.Groupes = true;
    const auto cr = Ecriture_IGES(chemin, b, messages, Reglages_Regionaux{".", "date"}, options);
    // ADD_FAILURE records the failure without leaving the function, so it still returns whatever
    // the path holds.
    if (!cr.Reussi) {
        ADD_FAILURE() << cr.Cause;
    }
    return test::Lit_Fichier(chemin);
}

// Every record is taken to end with CR LF, as the written file's records do; each element is one
// record without its terminator, so "A\r\nB\r\n" gives {"A", "B"}.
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

// Puts CR LF back after every line, so Joint(Lignes(x)) gives x again for a file whose last record
// ends with CR LF.
std::string Joint(const std::vector<std::string>& lignes)
{
    std::string s;
    for (const auto& l : lignes) {
        s += l + "\r\n";
    }
    return s;
}

// Index in the file of the first D record of the entity at DE number `de`.
std::size_t Ligne_D(const Vue_IGES& vue, std::int32_t de)
{
    // D records are numbered from 1 after the S and G lines, and each entity takes two of them, so
    // DE numbers are odd. With 4 S lines and 3 G lines, DE 3 is at index 4 + 3 + 2 = 9.
    return vue.S.size() + vue.G.size() + static_cast<std::size_t>(de - 1);
}

std::size_t Ligne_P(const Vue_IGES& vue, std::int32_t sequence)
{
    // P records follow the Nb_D D lines, with their sequence numbers starting at 1. With 4 S
    // lines, 3 G lines and 20 D lines, P record 2 is at index 4 + 3 + 20 + 1 = 28.
    return vue.S.size() + vue.G.size() + static_cast<std::size_t>(vue.Nb_D + sequence - 1);
}

// Returns the first entity of that type in file order; the exception makes the calling test fail
// instead of letting it edit an arbitrary line.
const test::Entite_IGES& Premiere(const Vue_IGES& vue, std::int32_t type)
{
    for (const auto& e : vue.Entites) {
        if (e.Type == type) {
            return e;
        }
    }
    throw std::runtime_error("no entity of type " + std::to_string(type));
}

// Same search as Premiere, but from the end, so it finds the last entity of that type.
const test::Entite_IGES& Derniere(const Vue_IGES& vue, std::int32_t type)
{
    for (auto e = vue.Entites.rbegin(); e != vue.Entites.rend(); ++e) {
        if (e->Type == type) {
            return *e;
        }
    }
    throw std::runtime_error("no entity of type " + std::to_string(type));
}

// The parameter string with parameter `indice` replaced.
std::string Remplace_Champ(const test::Entite_IGES& e, std::size_t indice, const std::string& par)
{
    // Champs holds the type number as field 0, so index 2 is the second parameter after the type.
    // at() throws on an index that is out of range.
    auto champs = e.Champs;
    champs.at(indice) = par;
    std::string d;
    for (std::size_t i = 0; i < champs.size(); ++i) {
        // Only the last field gets ';'. When that field is empty, as the 102's trailing parameter
        // is, the result ends in ",;" like the original.
        d += champs[i] + (i + 1 < champs.size() ? "," : ";");
    }
    return d;
}

// Replaces the data columns of a P record, keeping 64 columns.
void Donnees_P(std::string& ligne, const std::string& donnees)
{
    // The new data must fit in 64 columns; columns 65 to 80, which hold the DE back-pointer and
    // the sequence number, are kept from the old record.
    ligne = donnees + std::string(64 - donnees.size(), ' ') + ligne.substr(64);
}

TEST(Structure_IGES, FichierSainEtVueDesEntites)
{
    const auto octets = Fichier_Type();
    const auto a = Analyse_Structure_IGES(octets);
    // Comparing with an empty vector prints every problem found when the test fails.
    EXPECT_EQ(a.Problemes, std::vector<std::string>{});
    const auto& vue = a.Vue;
    ASSERT_EQ(vue.S.size(), 4u);
    EXPECT_EQ(vue.S[2].substr(0, 29), " FICHIER FEATURE : essai.feat");
    EXPECT_EQ(vue.Types().front(), 314);
    const auto& couleur = vue.Entites.front();
    EXPECT_EQ(couleur.Parametres, "314,130.0000,130.0000,130.0000;");
    EXPECT_EQ(couleur.Etiquette, "COLOR   ");
    EXPECT_EQ(couleur.Niveau, 0);
    const auto& composite = Premiere(vue, 102);
    EXPECT_EQ(composite.Champs[0], "102");
    EXPECT_EQ(composite.Champs.size(), 2u + std::stoul(composite.Champs[1]) + 1u)
        << "the count, the members, and the empty parameter before ';'";
    const auto& note = Premiere(vue, 212);
    EXPECT_EQ(note.Couleur, 2);
    ASSERT_GE(note.Champs.size(), 3u);
    // The note's text is a Hollerith string holding the feature's Nom, and only its first 8
    // characters are compared.
    EXPECT_EQ(note.Champs[note.Champs.size() - 3].substr(0, 8), "9HLAMAGE");
    const auto& arc = Premiere(vue, 100);
    // The arc's matrix field has to resolve through Entite to a real entity, here a 124, before
    // its type and Masque are read.
    ASSERT_NE(vue.Entite(arc.Matrice), nullptr);
    EXPECT_EQ(vue.Entite(arc.Matrice)->Type, 124);
    EXPECT_EQ(vue.Entite(arc.Matrice)->Masque, 1);
}

// The case name becomes the test's name (see the instantiation's last lambda), and mot is matched
// as a substring.
struct Cas_Defaut {
    const char* nom;
    // Receives the healthy file's lines together with the healthy view, so every index is computed
    // from the undamaged layout.
    std::function<void(std::vector<std::string>&, const Vue_IGES&)> abime;
    const char* mot;  // expected in one of the problems
};

class Defauts : public ::testing::TestWithParam<Cas_Defaut> {};

TEST_P(Defauts, SontSignales)
{
    const auto octets = Fichier_Type();
    const auto sain = Analyse_Structure_IGES(octets);
    // The healthy file must pass first; otherwise a problem reported later could have nothing to
    // do with the damage.
    ASSERT_TRUE(sain.Problemes.empty());
    auto lignes = Lignes(octets);
    GetParam().abime(lignes, sain.Vue);
    std::string abime = Joint(lignes);
    // A bare LF cannot be made in the line vector, because Joint always writes CR LF, so the first
    // CR is erased after joining.
    if (std::string(GetParam().nom) == "FinDeLigneLF") {
        abime.erase(abime.find("\r\n"), 1);
    }
    const auto a = Analyse_Structure_IGES(abime);
    ASSERT_FALSE(a.Problemes.empty());
    bool trouve = false;
    std::string tous;
    for (const auto& p : a.Problemes) {
        trouve = trouve || p.find(GetParam().mot) != std::string::npos;
        tous += p + "\n";
    }
    EXPECT_TRUE(trouve) << "'" << GetParam().mot << "' not in:\n" << tous;
}

// Offsets are 0-based columns. On the first D record, 73 is the sequence number, 8 the P pointer
// and 48 the matrix. On the second D record, 5 lies inside the type field, 24 is the line count
// and 32 the form. On a P record, 64 is the DE back-pointer. On the Terminate record, 17 is the D
// count. l[5].pop_back() leaves 79 columns, and swapping l[3] with l[4] puts the first G line
// before the last of the 4 S lines.
INSTANTIATE_TEST_SUITE_P(
    Structure_IGES, Defauts,
    ::testing::Values(
        Cas_Defaut{"LigneDe79Colonnes", [](auto& l, const auto&) { l[5].pop_back(); },
                   "79 columns"},
        Cas_Defaut{"FinDeLigneLF", [](auto&, const auto&) {}, "CR LF"},
        Cas_Defaut{"SectionsDansLeDesordre", [](auto& l, const auto&) { std::swap(l[3], l[4]); },
                   "after section"},
        Cas_Defaut{"NumeroDeSequence",
                   [](auto& l, const auto& v) { l[Ligne_D(v, 3)].replace(73, 7, "0000009"); },
                   "sequence number"},
        Cas_Defaut{"TypesDifferentsDansLaPaire",
                   [](auto& l, const auto& v) { l[Ligne_D(v, 3) + 1].replace(5, 3, "110"); },
                   "in the second"},
        Cas_Defaut{"PointeurP",
                   [](auto& l, const auto& v) { l[Ligne_D(v, 3)].replace(8, 8, "       9"); },
                   "P pointer"},
        Cas_Defaut{"NombreDeLignes",
                   [](auto& l, const auto& v) { l[Ligne_D(v, 3) + 1].replace(24, 8, "       2"); },
                   "line count"},
        Cas_Defaut{"RenvoiArriereP",
                   [](auto& l, const auto& v) { l[Ligne_P(v, 2)].replace(64, 8, "       5"); },
                   "P records"},
        Cas_Defaut{"MembreVersUnNumeroPair",
                   [](auto& l, const auto& v) {
                       // The first member's DE is odd; adding 1 makes it point at the second
                       // record of an entity. Copying every field but the empty last one keeps the
                       // ",;" ending.
                       const auto& c = Premiere(v, 102);
                       auto champs = c.Champs;
                       champs[2] = std::to_string(std::stoi(champs[2]) + 1);
                       std::string d;
                       for (std::size_t i = 0; i + 1 < champs.size(); ++i) {
                           d += champs[i] + ",";
                       }
                       Donnees_P(l[Ligne_P(v, c.Pointeur_P)], d + ";");
                   },
                   "member 1 points to"},
        Cas_Defaut{"MatriceVersUnPoint",
                   [](auto& l, const auto& v) {
                       // The expected message shows that DE 3 is a type 116 point in this file.
                       const auto& arc = Premiere(v, 100);
                       l[Ligne_D(v, arc.DE)].replace(48, 8, "       3");
                   },
                   "matrix field points to 3 of type 116"},
        Cas_Defaut{"DirectriceAbsente",
                   [](auto& l, const auto& v) {
                       // Parametres starts with "122,", so offset 4 is the directrix pointer,
                       // which is replaced up to the next comma by 999, a DE that no entity has.
                       const auto& cylindre = Premiere(v, 122);
                       auto d = cylindre.Parametres;
                       d.replace(4, d.find(',', 4) - 4, "999");
                       Donnees_P(l[Ligne_P(v, cylindre.Pointeur_P)], d);
                   },
                   "directrix points to 999, which is no entity"},
        Cas_Defaut{"PlanBorneSansContour",
                   [](auto& l, const auto& v) {
                       // Toggling between 0 and 1 changes the plane's form whatever was written;
                       // r.substr is evaluated before replace modifies the line.
                       const auto& p = Premiere(v, 108);
                       const auto& r = l[Ligne_D(v, p.DE) + 1];
                       l[Ligne_D(v, p.DE) + 1].replace(
                           32, 8, r.substr(32, 8) == "       1" ? "       0" : "       1");
                   },
                   "plane"},
        Cas_Defaut{"ParametresSansPointVirgule",
                   [](auto& l, const auto& v) {
                       // The first P record belongs to the 314 colour entity; turning its ';' into
                       // ',' leaves its parameters without an end.
                       auto& r = l[Ligne_P(v, 1)];
                       r[r.find(';')] = ',';
                   },
                   "no ';'"},
        Cas_Defaut{"MembreDeGroupeVersUneMatrice",
                   [](auto& l, const auto& v) {
                       // Member 1 becomes the arc's 124 matrix, an existing entity of a type the
                       // checker refuses as a group member.
                       const auto& g = Premiere(v, 402);
                       const auto& arc = Premiere(v, 100);
                       Donnees_P(l[Ligne_P(v, g.Pointeur_P)],
                                 Remplace_Champ(g, 2, std::to_string(arc.Matrice)));
                   },
                   "member 1 points to"},
        Cas_Defaut{"MembreDeGroupeAbsent",
                   [](auto& l, const auto& v) {
                       // 999 is beyond every DE in this small file.
                       const auto& g = Premiere(v, 402);
                       Donnees_P(l[Ligne_P(v, g.Pointeur_P)], Remplace_Champ(g, 2, "999"));
                   },
                   "member 1 points to 999, which is no entity"},
        Cas_Defaut{"GroupeDUneAutreForme",
                   [](auto& l, const auto& v) {
                       // The group's form, 7 in the healthy file, becomes 1.
                       l[Ligne_D(v, Premiere(v, 402).DE) + 1].replace(32, 8, "       1");
                   },
                   "not 7"},
        Cas_Defaut{"ProprieteDuGroupeQuiNEstPasUnNom",
                   [](auto& l, const auto& v) {
                       // The last field of the last group is a property pointer; it is set to the
                       // first 116's DE, a point rather than a name.
                       const auto& g = Derniere(v, 402);
                       Donnees_P(l[Ligne_P(v, g.Pointeur_P)],
                                 Remplace_Champ(g, g.Champs.size() - 1,
                                                std::to_string(Premiere(v, 116).DE)));
                   },
                   "property 1 points to"},
        Cas_Defaut{"NomDeLongueurFausse",
                   [](auto& l, const auto& v) {
                       // 3H announces three characters, but five follow.
                       const auto& n = Derniere(v, 406);
                       Donnees_P(l[Ligne_P(v, n.Pointeur_P)], Remplace_Champ(n, 2, "3Hessai"));
                   },
                   "no non-empty Hollerith text"},
        Cas_Defaut{"CompteDansTerminaison",
                   [](auto& l, const auto&) { l.back().replace(17, 7, "0000001"); },
                   "Terminate record"}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

}  // namespace
}  // namespace brenvale
