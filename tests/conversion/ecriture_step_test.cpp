// The STEP writer as a whole file: its structure, its names, its bytes run to run, and what it
// does when the output or a feature fails or the work is cancelled. What the file means to a
// reader is relecture_step_test.cpp's, with Open CASCADE.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "conversion/conversion.h"
#include "conversion/ecriture_step.h"
#include "import/relecture.h"
#include "support/bibliotheques.h"
#include "support/support.h"

namespace brenvale {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::int64_t Nouvel_An_2025 = 1735689600;

Reglages_Regionaux Reglages()
{
    Reglages_Regionaux r;
    r.Date_Heure = "01/01/2025 00:00:00";
    r.Instant = Nouvel_An_2025;
    return r;
}

Bibliotheque_Feature Lit_Exemple(const char* nom)
{
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    test::Messagerie_Enregistreuse messages;
    EXPECT_EQ(0, Relecture_Feature(test::Exemple(nom).string(), bibliotheque, table, messages));
    return bibliotheque;
}

// The data section's instances: number -> text after "#n=", the ";" and line end taken off.
struct Donnees_STEP {
    std::map<std::int64_t, std::string> Instances;
    std::vector<std::string> Problemes;
};

// Reads the structure of the exchange structure the writer promises: the header, then one
// instance a line, numbered from 1 up without gaps, each referring only to instances written
// before it, every line ending with CR LF, the end.
Donnees_STEP Analyse(const std::string& octets)
{
    Donnees_STEP d;
    const std::string debut_donnees = "\r\nDATA;\r\n";
    const std::string fin = "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
    if (octets.rfind("ISO-10303-21;\r\nHEADER;\r\n", 0) != 0) {
        d.Problemes.push_back("pas d'en-tête ISO-10303-21");
    }
    const auto donnees = octets.find(debut_donnees);
    if (donnees == std::string::npos || octets.size() < fin.size() ||
        octets.compare(octets.size() - fin.size(), fin.size(), fin) != 0) {
        d.Problemes.push_back("sections de données mal délimitées");
        return d;
    }
    std::size_t i = donnees + debut_donnees.size();
    const std::size_t arret = octets.size() - fin.size();
    std::int64_t attendu = 1;
    while (i < arret) {
        const auto eol = octets.find("\r\n", i);
        const std::string ligne = octets.substr(i, eol - i);
        i = eol + 2;
        const auto egal = ligne.find('=');
        if (ligne.empty() || ligne[0] != '#' || egal == std::string::npos || ligne.back() != ';') {
            d.Problemes.push_back("ligne mal formée : " + ligne);
            continue;
        }
        const std::int64_t numero = std::stoll(ligne.substr(1, egal - 1));
        if (numero != attendu) {
            d.Problemes.push_back("#" + std::to_string(numero) + " au lieu de #" +
                                  std::to_string(attendu));
        }
        attendu = numero + 1;
        const std::string texte = ligne.substr(egal + 1, ligne.size() - egal - 2);
        // References outside strings.
        bool chaine = false;
        for (std::size_t k = 0; k < texte.size(); ++k) {
            if (texte[k] == '\'') {
                chaine = !chaine;
            } else if (!chaine && texte[k] == '#') {
                std::size_t l = k + 1;
                while (l < texte.size() && std::isdigit(static_cast<unsigned char>(texte[l]))) {
                    ++l;
                }
                const std::int64_t vers = std::stoll(texte.substr(k + 1, l - k - 1));
                if (vers >= numero || vers < 1) {
                    d.Problemes.push_back("#" + std::to_string(numero) + " renvoie à #" +
                                          std::to_string(vers));
                }
            }
        }
        if (chaine) {
            d.Problemes.push_back("chaîne non fermée : " + ligne);
        }
        d.Instances[numero] = texte;
    }
    return d;
}

// The instances of one entity type, in order.
std::vector<std::string> Du_Type(const Donnees_STEP& d, std::string_view type)
{
    std::vector<std::string> r;
    for (const auto& [numero, texte] : d.Instances) {
        if (texte.rfind(std::string(type) + "(", 0) == 0) {
            r.push_back(texte);
        }
    }
    return r;
}

class Ecriture_STEP_Fichier : public ::testing::Test {
protected:
    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
};

TEST_F(Ecriture_STEP_Fichier, StructureNomsEtJournal)
{
    const Bibliotheque_Feature bibliotheque = Lit_Exemple("plaque-mixte.feat");
    const auto chemin = dossier / "plaque.stp";
    const auto cr = Ecriture_STEP(chemin.string(), bibliotheque, messages, Reglages());
    ASSERT_TRUE(cr.Reussi) << cr.Cause;
    const std::string octets = test::Lit_Fichier(chemin);
    const Donnees_STEP d = Analyse(octets);
    EXPECT_THAT(d.Problemes, IsEmpty());
    EXPECT_EQ(static_cast<std::int64_t>(d.Instances.size()), cr.Nb_Instances);
    EXPECT_THAT(octets, HasSubstr("FILE_NAME('plaque.stp','2025-01-01T00:00:00+00:00',"));
    EXPECT_THAT(octets, HasSubstr("FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'))"));

    // The plate, then one product per feature in the stream's order (holes, slots, pockets),
    // each named after its section and its NOM, and used once by the plate.
    const auto produits = Du_Type(d, "PRODUCT");
    ASSERT_EQ(produits.size(), 1u + static_cast<std::size_t>(bibliotheque.Nb_Lus));
    EXPECT_EQ(produits.front(), "PRODUCT('plaque-mixte','plaque-mixte','',(#3))");
    EXPECT_EQ(produits[1], "PRODUCT('FEAT1 T1 D6 borgne','FEAT1 T1 D6 borgne','',(#3))");
    EXPECT_EQ(produits[14],
              "PRODUCT('FEAT21 T14 per\\X\\E7age lat\\X\\E9ral M5','FEAT21 T14 per\\X\\E7age "
              "lat\\X\\E9ral M5','',(#3))");
    EXPECT_THAT(produits[16], HasSubstr("'FEAT11 O1 lumiere 30x8'"));
    EXPECT_THAT(produits.back(), HasSubstr("'FEAT16 P3 poche 30x20 R4 a 30 deg'"));
    const auto usages = Du_Type(d, "NEXT_ASSEMBLY_USAGE_OCCURRENCE");
    ASSERT_EQ(usages.size(), static_cast<std::size_t>(bibliotheque.Nb_Lus));
    EXPECT_THAT(usages.front(), HasSubstr("('FEAT1 T1 D6 borgne','FEAT1 T1 D6 borgne',''"));
    // Each colour's style is written once, whatever the number of faces.
    EXPECT_EQ(Du_Type(d, "PRESENTATION_STYLE_ASSIGNMENT").size(), 4u);
    EXPECT_EQ(Du_Type(d, "STYLED_ITEM").size(), Du_Type(d, "ADVANCED_FACE").size());

    EXPECT_EQ(messages.log, (std::vector<std::string>{"Ecriture STEP 15 Circulaire(s)",
                                                      "Ecriture STEP 5 Oblong(s)",
                                                      "Ecriture STEP 3 Rectangle(s)"}));
}

// The same library and moment give the same bytes; another moment changes the time stamp only.
TEST_F(Ecriture_STEP_Fichier, MemesOctetsDUneEcritureALAutre)
{
    const Bibliotheque_Feature bibliotheque = Lit_Exemple("bride-percee.feat");
    const auto a = dossier / "a.stp";
    const auto b = dossier / "b.stp";
    const auto c = dossier / "c.stp";
    ASSERT_TRUE(Ecriture_STEP(a.string(), bibliotheque, messages, Reglages()).Reussi);
    ASSERT_TRUE(Ecriture_STEP(b.string(), bibliotheque, messages, Reglages()).Reussi);
    Reglages_Regionaux plus_tard = Reglages();
    plus_tard.Instant = Nouvel_An_2025 + 86400 + 3661;
    ASSERT_TRUE(Ecriture_STEP(c.string(), bibliotheque, messages, plus_tard).Reussi);
    std::string octets_a = test::Lit_Fichier(a);
    std::string octets_b = test::Lit_Fichier(b);
    std::string octets_c = test::Lit_Fichier(c);
    // The files' own names are in their headers.
    octets_b.replace(octets_b.find("'b.stp'"), 7, "'a.stp'");
    EXPECT_EQ(octets_a, octets_b);
    const auto horodatage = octets_c.find("'2025-01-02T01:01:01+00:00'");
    ASSERT_NE(horodatage, std::string::npos);
    octets_c.replace(horodatage, 27, "'2025-01-01T00:00:00+00:00'");
    octets_c.replace(octets_c.find("'c.stp'"), 7, "'a.stp'");
    EXPECT_EQ(octets_a, octets_c);
}

TEST(Horodatage_STEP, DateCivileEnUTC)
{
    EXPECT_EQ(Horodatage_STEP(0), "1970-01-01T00:00:00+00:00");
    EXPECT_EQ(Horodatage_STEP(Nouvel_An_2025), "2025-01-01T00:00:00+00:00");
    EXPECT_EQ(Horodatage_STEP(951782400), "2000-02-29T00:00:00+00:00");
    EXPECT_EQ(Horodatage_STEP(4107542399), "2100-02-28T23:59:59+00:00");
    EXPECT_EQ(Horodatage_STEP(253402300799), "9999-12-31T23:59:59+00:00");
    EXPECT_EQ(Horodatage_STEP(-1), "1969-12-31T23:59:59+00:00");
}

// A NOM's Windows-1252 bytes, whatever they are, become the characters they stand for.
TEST_F(Ecriture_STEP_Fichier, NomsWindows1252)
{
    Bibliotheque_Feature bibliotheque;
    Feature_Circulaire trou;
    test::Repere_Standard(trou);
    trou.Rayon = 4;
    trou.Hauteur = 20;
    trou.Libelle = "FEAT812 (TYPE1)";
    trou.Nom =
        "T \xD8"
        "8 prof 20 l'\x80 \\ \x9C\x81\t";
    test::Ajoute_Feature(bibliotheque, trou);
    trou.Libelle.clear();
    trou.Nom.clear();
    test::Ajoute_Feature(bibliotheque, trou);
    const auto chemin = dossier / "noms.stp";
    ASSERT_TRUE(Ecriture_STEP(chemin.string(), bibliotheque, messages, Reglages()).Reussi);
    const auto produits = Du_Type(Analyse(test::Lit_Fichier(chemin)), "PRODUCT");
    ASSERT_EQ(produits.size(), 3u);
    EXPECT_THAT(produits[1], HasSubstr("'FEAT812 T \\X\\D88 prof 20 l''\\X2\\20AC\\X0\\ \\\\ "
                                       "\\X2\\0153FFFD\\X0\\?'"));
    // A feature with neither label nor NOM is named as a failure would name it.
    EXPECT_THAT(produits[2], HasSubstr("'circulaire n\\X\\B0 2'"));
}

// A failed output leaves the earlier file whole and no temporary file, and says why once.
TEST_F(Ecriture_STEP_Fichier, EchecsDeLaSortie)
{
    // A copy of the example is read, so that a writer that does not refuse its input harms the
    // copy only.
    const auto source = dossier / "source.feat";
    test::Ecrit_Fichier(source, test::Lit_Fichier(test::Exemple("poche-simple.feat")));
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    ASSERT_EQ(0, Relecture_Feature(source.string(), bibliotheque, table, messages));
    struct Cas {
        const char* nom;
        std::string chemin;
        const char* cause;
    };
    const auto dans_absent = (dossier / "absent" / "plaque.stp").string();
    const Cas cas[] = {
        {"dossier absent", dans_absent, "absent"},
        {"le fichier FEATURE lu", bibliotheque.Chemin, "est le fichier FEATURE lu"},
        {"un dossier", dossier.chemin().string(), "est un dossier"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        test::Messagerie_Enregistreuse m;
        const std::string avant = std::filesystem::is_regular_file(c.chemin)
                                      ? test::Lit_Fichier(c.chemin)
                                      : std::string();
        const auto cr = Ecriture_STEP(c.chemin, bibliotheque, m, Reglages());
        EXPECT_FALSE(cr.Reussi);
        EXPECT_THAT(cr.Cause, HasSubstr(c.cause));
        EXPECT_EQ(m.log, std::vector<std::string>{"ERREUR Ecriture STEP : " + cr.Cause});
        if (!avant.empty()) {
            EXPECT_EQ(test::Lit_Fichier(c.chemin), avant);
        }
        EXPECT_EQ(test::Noms_Du_Dossier(dossier.chemin()), std::vector<std::string>{"source.feat"});
    }
}

// A feature the output cannot hold fails it, naming the feature; the earlier file stays.
TEST_F(Ecriture_STEP_Fichier, FeatureEnEchecNommee)
{
    Bibliotheque_Feature bibliotheque;
    Feature_Oblong oblong;
    test::Repere_Standard(oblong);
    oblong.Libelle = "FEAT1 (TYPE2)";
    oblong.Nom = "O1";
    oblong.Longueur = 30;
    oblong.Largeur = 8;
    oblong.Hauteur = 5;
    test::Ajoute_Feature(bibliotheque, oblong);
    // A depth axis along Axe_X leaves no frame to place the feature by.
    oblong.Libelle = "FEAT2 (TYPE2)";
    oblong.Nom = "O2";
    oblong.Axe_Z = oblong.Axe_X;
    test::Ajoute_Feature(bibliotheque, oblong);
    const auto chemin = dossier / "plaque.stp";
    test::Ecrit_Fichier(chemin, "ancien\r\n");
    const auto cr = Ecriture_STEP(chemin.string(), bibliotheque, messages, Reglages());
    EXPECT_FALSE(cr.Reussi);
    EXPECT_EQ(cr.Cause,
              "feature FEAT2 (TYPE2) « O2 » : repère dégénéré : matrice de déterminant nul, non "
              "inversible");
    EXPECT_EQ(test::Lit_Fichier(chemin), "ancien\r\n");
    EXPECT_EQ(test::Noms_Du_Dossier(dossier.chemin()), std::vector<std::string>{"plaque.stp"});
}

// Through the conversion path: cancelled before it starts or between two groups, the writing
// keeps the earlier file and logs no failure; uncancelled, its progress reaches every feature.
TEST_F(Ecriture_STEP_Fichier, AnnulationEtProgression)
{
    const Bibliotheque_Feature bibliotheque = Lit_Exemple("plaque-mixte.feat");
    const auto chemin = dossier / "plaque.stp";
    test::Ecrit_Fichier(chemin, "ancien\r\n");
    class Qui_Annule final : public Messagerie {
    public:
        Qui_Annule(Progression& p, bool avant) : p_(p)
        {
            if (avant) p_.Annule();
        }
        std::vector<std::string> log;
        std::vector<std::string> erreurs;
        void Ajoute_Log(std::string_view texte) override
        {
            log.emplace_back(texte);
            if (texte.find("Circulaire(s)") != std::string_view::npos) p_.Annule();
        }
        void Message_Log(std::string_view) override {}
        void Boite_Message(std::string_view) override {}
        void Ajoute_Erreur(std::string_view texte) override { erreurs.emplace_back(texte); }

    private:
        Progression& p_;
    };
    for (const bool avant : {true, false}) {
        SCOPED_TRACE(avant ? "annulée avant" : "annulée après les trous");
        Progression progression;
        Qui_Annule qui_annule(progression, avant);
        const auto cr = Ecrit_Bibliotheque(chemin.string(), bibliotheque, qui_annule, Reglages(),
                                           Format_Sortie::STEP, {}, progression);
        EXPECT_EQ(cr.Statut, Statut_Conversion_Etape::Annulee);
        EXPECT_THAT(qui_annule.erreurs, IsEmpty());
        // The walk stops at the next feature: no later group is written, nor told.
        EXPECT_EQ(qui_annule.log, avant
                                      ? std::vector<std::string>{}
                                      : std::vector<std::string>{"Ecriture STEP 15 Circulaire(s)"});
        EXPECT_EQ(test::Lit_Fichier(chemin), "ancien\r\n");
        EXPECT_EQ(test::Noms_Du_Dossier(dossier.chemin()), std::vector<std::string>{"plaque.stp"});
    }
    Progression progression;
    const auto cr = Ecrit_Bibliotheque(chemin.string(), bibliotheque, messages, Reglages(),
                                       Format_Sortie::STEP, {}, progression);
    ASSERT_TRUE(cr.Reussie()) << cr.Cause;
    EXPECT_GT(cr.Nb_Entites, 0);
    EXPECT_EQ(progression.Fait(), 1.0);
}

// An empty library is a plate without parts: still a whole file.
TEST_F(Ecriture_STEP_Fichier, BibliothequeVide)
{
    const auto chemin = dossier / "vide.stp";
    ASSERT_TRUE(
        Ecriture_STEP(chemin.string(), Bibliotheque_Feature{}, messages, Reglages()).Reussi);
    const Donnees_STEP d = Analyse(test::Lit_Fichier(chemin));
    EXPECT_THAT(d.Problemes, IsEmpty());
    EXPECT_EQ(Du_Type(d, "PRODUCT"),
              std::vector<std::string>{"PRODUCT('FEATURE','FEATURE','',(#3))"});
    EXPECT_THAT(Du_Type(d, "ADVANCED_FACE"), IsEmpty());
}

}  // namespace
}  // namespace brenvale
