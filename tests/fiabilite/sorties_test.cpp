// Faults on output, through the installed converter: whatever goes wrong, the earlier file stays
// whole or the new one is complete, no temporary file stays behind, and the failure shows in the
// exit status, on standard error and in the log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "fiabilite/programme.h"
#include "generateur.h"
#include "support/iges_structure.h"
#include "support/support.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using test::Contraintes;
using test::Execute;
using test::Lit_Fichier;

const std::string Ancien = "ancienne sortie\r\n";

// The names of the files in a folder, sorted.
std::vector<std::string> Contenu(const fs::path& dossier)
{
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(dossier)) {
        noms.push_back(e.path().filename().string());
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

// Files whose names end like the output's temporary files.
std::vector<std::string> Temporaires(const fs::path& dossier)
{
    std::vector<std::string> restes;
    for (const auto& e : fs::recursive_directory_iterator(dossier)) {
        const std::string nom = e.path().filename().string();
        for (const char* suffixe : {"~P", "~D", "~T"}) {
            if (nom.size() > 2 && nom.compare(nom.size() - 2, 2, suffixe) == 0) {
                restes.push_back(nom);
            }
        }
    }
    return restes;
}

class Sorties : public ::testing::Test {
public:  // the rows of the fault table prepare their fault through these
    test::Dossier_Temporaire dossier;
    fs::path journaux = dossier / "journaux";
    fs::path travail = dossier / "travail";
    fs::path entree = travail / "piece.feat";
    test::Vue_IGES reference;  // the complete output of `entree`

    void SetUp() override
    {
        fs::create_directory(journaux);
        fs::create_directory(travail);
        test::Ecrit_Fichier(entree, banc::Genere_Features(40, 11));
        const auto r = Execute({entree.string(), (dossier / "reference.igs").string()}, journaux);
        ASSERT_EQ(r.statut, 0) << r.erreurs;
        const auto analyse = test::Analyse_Fichier_IGES(dossier / "reference.igs");
        ASSERT_EQ(analyse.Problemes, std::vector<std::string>{});
        reference = analyse.Vue;
    }

    // A complete output: sound, with as many records as the reference.
    void Attend_Complete(const fs::path& sortie) const
    {
        const auto analyse = test::Analyse_Fichier_IGES(sortie);
        EXPECT_EQ(analyse.Problemes, std::vector<std::string>{}) << sortie;
        EXPECT_EQ(analyse.Vue.Nb_D, reference.Nb_D);
        EXPECT_EQ(analyse.Vue.Nb_P, reference.Nb_P);
    }
};

// One fault: how to set it up, and what the converter must say.
struct Cas_Sortie {
    const char* nom;
    // Prepares the fault in the fixture; returns the output path to give the converter.
    std::function<fs::path(Sorties&)> prepare;
    Contraintes contraintes;
    int statut;             // 0: the new file is complete; 3: the earlier file is intact
    const char* raison;     // in the cause on standard error (failures only)
};

void PrintTo(const Cas_Sortie& cas, std::ostream* os) { *os << cas.nom; }

class Faute_De_Sortie : public Sorties, public ::testing::WithParamInterface<Cas_Sortie> {};

TEST_P(Faute_De_Sortie, AncienIntactOuNouveauCompletSansTemporaire)
{
    const Cas_Sortie& cas = GetParam();
    if (cas.contraintes.personne && ::geteuid() != 0) {
        GTEST_SKIP() << "dropping to another user needs root; as a plain user the folder's "
                        "permissions alone refuse the write, which the same row then shows";
    }
    const fs::path sortie = cas.prepare(*this);
    const bool ancien_present = fs::is_regular_file(sortie);
    const std::string entree_avant = Lit_Fichier(entree);

    const auto r = Execute({entree.string(), sortie.string()}, journaux, cas.contraintes);

    EXPECT_EQ(r.statut, cas.statut) << r.sortie << r.erreurs;
    EXPECT_EQ(Temporaires(dossier.chemin()), std::vector<std::string>{});
    EXPECT_EQ(Lit_Fichier(entree), entree_avant);
    if (cas.statut == 0) {
        Attend_Complete(sortie);
        EXPECT_EQ(r.erreurs, "");
        return;
    }
    if (ancien_present) {
        EXPECT_EQ(Lit_Fichier(sortie), fs::equivalent(sortie, entree) ? entree_avant : Ancien);
    }
    EXPECT_NE(r.erreurs.find("brenvale-convert : échec de l'écriture de " + sortie.string() +
                             " : "),
              std::string::npos)
        << r.erreurs;
    EXPECT_NE(r.erreurs.find(cas.raison), std::string::npos) << r.erreurs;
    // Printed once: the log on standard output does not repeat the cause.
    EXPECT_EQ(r.sortie.find("ERREUR Ecriture IGES"), std::string::npos) << r.sortie;
}

fs::path Avec_Ancien(const fs::path& sortie)
{
    test::Ecrit_Fichier(sortie, Ancien);
    return sortie;
}

INSTANTIATE_TEST_SUITE_P(
    Fiabilite, Faute_De_Sortie,
    ::testing::Values(
        Cas_Sortie{"DossierAbsent", [](Sorties& s) { return s.travail / "absent" / "p.igs"; },
                   {}, 3, "No such file or directory"},
        Cas_Sortie{"CheminEstUnDossier",
                   [](Sorties& s) {
                       fs::create_directory(s.travail / "p.igs");
                       return s.travail / "p.igs";
                   },
                   {}, 3, "est un dossier"},
        Cas_Sortie{"SortieEgaleEntree", [](Sorties& s) { return s.entree; }, {}, 3,
                   "fichier FEATURE lu"},
        Cas_Sortie{"SortieEgaleEntreeParUnLien",
                   [](Sorties& s) {
                       fs::create_symlink(s.entree, s.travail / "lien.igs");
                       return s.travail / "lien.igs";
                   },
                   {}, 3, "fichier FEATURE lu"},
        // The folder belongs to root and is closed to others; the converter runs as nobody.
        Cas_Sortie{"DossierNonInscriptible",
                   [](Sorties& s) {
                       const auto sortie = Avec_Ancien(s.travail / "p.igs");
                       fs::permissions(s.travail, fs::perms::owner_all | fs::perms::group_read |
                                                      fs::perms::group_exec |
                                                      fs::perms::others_read |
                                                      fs::perms::others_exec);
                       if (::geteuid() != 0) {
                           fs::permissions(s.travail, fs::perms::owner_write,
                                           fs::perm_options::remove);
                       }
                       return sortie;
                   },
                   {RLIM_INFINITY, true}, 3, "Permission denied"},
        // The folder is open to all: a rename could replace the file, a write could not.
        Cas_Sortie{"FichierProtegeEnEcriture",
                   [](Sorties& s) {
                       const auto sortie = Avec_Ancien(s.travail / "p.igs");
                       fs::permissions(s.travail, fs::perms::all);
                       fs::permissions(sortie, fs::perms::owner_read | fs::perms::group_read |
                                                   fs::perms::others_read);
                       return sortie;
                   },
                   {RLIM_INFINITY, true}, 3, "est protégé en écriture : Permission denied"},
        Cas_Sortie{"DisquePleinPendantLesTemporaires",
                   [](Sorties& s) { return Avec_Ancien(s.travail / "p.igs"); },
                   {4096, false}, 3, "File too large"},
        Cas_Sortie{"RestesDUneExecutionInterrompue",
                   [](Sorties& s) {
                       const auto sortie = Avec_Ancien(s.travail / "p.igs");
                       for (const char* suffixe : {"~P", "~D", "~T"}) {
                           test::Ecrit_Fichier(sortie.string() + suffixe, "restes\r\n");
                       }
                       return sortie;
                   },
                   {}, 0, ""},
        Cas_Sortie{"BlancsEtNonASCII",
                   [](Sorties& s) {
                       const auto dossier = s.travail / "dossier à blancs  é";
                       fs::create_directory(dossier);
                       return Avec_Ancien(dossier / "sortie n°1 – pièce.igs");
                   },
                   {}, 0, ""},
        // Linux names are bytes: a Windows-1252 name is not UTF-8.
        Cas_Sortie{"NomEnWindows1252",
                   [](Sorties& s) { return s.travail / "pi\xe8""ce \xe9.igs"; }, {}, 0, ""}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

// The disk fills while the file is assembled: room for each temporary section, not for the whole.
TEST_F(Sorties, DisquePleinPendantLAssemblage)
{
    const auto total = fs::file_size(dossier / "reference.igs");
    const auto p = static_cast<std::uintmax_t>(reference.Nb_P) * 82;
    const auto d = static_cast<std::uintmax_t>(reference.Nb_D) * 82;
    ASSERT_LT(std::max(p, d) + 1000, total);
    const auto sortie = Avec_Ancien(travail / "p.igs");
    const auto r = Execute({entree.string(), sortie.string()}, journaux,
                           Contraintes{static_cast<rlim_t>(std::max(p, d) + 500), false});
    EXPECT_EQ(r.statut, 3) << r.erreurs;
    EXPECT_NE(r.erreurs.find("p.igs~T"), std::string::npos) << "fails while assembling: "
                                                            << r.erreurs;
    EXPECT_NE(r.erreurs.find("File too large"), std::string::npos) << r.erreurs;
    EXPECT_EQ(Lit_Fichier(sortie), Ancien);
    EXPECT_EQ(Contenu(travail), (std::vector<std::string>{"p.igs", "piece.feat"}));
}

// Killed part way through a large output: the earlier file stays whole under its name, and the
// leftovers are temporary files that the next run removes.
TEST_F(Sorties, TueEnCoursDEcriture)
{
    const fs::path gros = travail / "gros.feat";
    test::Ecrit_Fichier(gros, banc::Genere_Features(6000, 5));
    const fs::path sortie = travail / "gros.igs";
    const std::string ancien = Lit_Fichier(dossier / "reference.igs");  // a real earlier output
    test::Ecrit_Fichier(sortie, ancien);

    struct Etape {
        const char* nom;
        std::string temporaire;
        std::uintmax_t taille;  // kill once the temporary file has reached this size
    };
    const Etape etapes[] = {
        {"pendant les enregistrements P", sortie.string() + "~P", std::uintmax_t{2} << 20},
        {"pendant l'assemblage", sortie.string() + "~T", 1},
    };
    int assemblage_atteint = 0;
    for (const auto& etape : etapes) {
        SCOPED_TRACE(etape.nom);
        test::Programme programme({gros.string(), sortie.string()}, journaux);
        bool tue = false;
        while (!programme.Fini()) {
            std::error_code ec;
            const auto taille = fs::file_size(etape.temporaire, ec);
            if (!ec && taille >= etape.taille) {
                programme.Tue();
                tue = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!tue) {
            // The whole output went through before the kill: then it must be complete.
            EXPECT_EQ(programme.Attend(), 0);
            EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
            ASSERT_STRNE(etape.nom, "pendant les enregistrements P") << "output too small";
            test::Ecrit_Fichier(sortie, ancien);
            continue;
        }
        assemblage_atteint += etape.taille == 1 ? 1 : 0;
        EXPECT_EQ(programme.Attend(), -SIGKILL);
        EXPECT_EQ(Lit_Fichier(sortie), ancien);
        for (const auto& nom : Contenu(travail)) {
            EXPECT_TRUE(nom == "gros.feat" || nom == "gros.igs" || nom == "piece.feat" ||
                        nom.rfind("gros.igs~", 0) == 0)
                << nom;
        }
    }
    RecordProperty("assemblage_interrompu", assemblage_atteint);

    // The next run removes the leftovers and writes the whole file.
    const auto r = Execute({gros.string(), sortie.string()}, journaux);
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
    EXPECT_EQ(Temporaires(dossier.chemin()), std::vector<std::string>{});
}

}  // namespace
}  // namespace brenvale
