// Faults on output, through the installed converter: whatever goes wrong, the earlier file stays
// whole or the new one is complete, nothing of the run stays behind (and nothing of the user's
// goes), and the failure shows in the exit status, on standard error and in the log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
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

// Every entry under a folder (links not followed), relative to it, sorted.
std::vector<std::string> Contenu(const fs::path& dossier)
{
    std::vector<std::string> noms;
    for (const auto& e : fs::recursive_directory_iterator(dossier)) {
        noms.push_back(fs::relative(e.path(), dossier).string());
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

// Waits for the end; a child that has not ended after `secondes` is killed and the test fails:
// the converter must never block.
int Attend_Sans_Blocage(test::Programme& programme, int secondes = 60)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(secondes);
    while (!programme.Fini()) {
        if (std::chrono::steady_clock::now() > limite) {
            programme.Tue();
            ADD_FAILURE() << "the converter blocked";
            return -SIGKILL;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return programme.Attend();
}

class Sorties : public ::testing::Test {
public:  // the rows of the fault table prepare their fault through these
    test::Dossier_Temporaire dossier;
    fs::path journaux = dossier / "journaux";
    fs::path travail = dossier / "travail";
    fs::path entree = dossier / "piece.feat";
    std::string nouveau;  // the complete output of `entree`, byte for byte

    void SetUp() override
    {
        fs::create_directory(journaux);
        fs::create_directory(travail);
        test::Ecrit_Fichier(entree, banc::Genere_Features(40, 11));
        const auto r = Execute({entree.string(), (dossier / "reference.igs").string()}, journaux);
        ASSERT_EQ(r.statut, 0) << r.erreurs;
        const auto analyse = test::Analyse_Fichier_IGES(dossier / "reference.igs");
        ASSERT_EQ(analyse.Problemes, std::vector<std::string>{});
        nouveau = Lit_Fichier(dossier / "reference.igs");
    }
};

// Whether a row is tried with no earlier output, over one, or both.
enum Formes : unsigned { Sans_Ancien = 1, Sur_Un_Ancien = 2, Les_Deux = 3 };

// One fault: how to set it up, and what the converter must do.
struct Cas_Sortie {
    const char* nom;
    Formes formes;
    // Prepares the fault in `travail`, with or without an earlier output (written by Ancien_Si);
    // returns the output path to give the converter.
    std::function<fs::path(Sorties&, bool ancien)> prepare;
    Contraintes contraintes;
    int statut;          // 0: the new file is complete; 3: the earlier file is intact
    const char* raison;  // in the cause on standard error (failures only)
    // Further checks once the converter has ended (the node kept, the link kept...).
    std::function<void(Sorties&, const fs::path& sortie)> verifie = {};
    bool root = false;  // the fault needs root to be set up
};

fs::path Ancien_Si(const fs::path& fichier, bool ancien)
{
    if (ancien) {
        test::Ecrit_Fichier(fichier, Ancien);
    }
    return fichier;
}

struct Rangee {
    Cas_Sortie cas;
    bool ancien;
};
void PrintTo(const Rangee& r, std::ostream* os) { *os << r.cas.nom << (r.ancien ? "/ancien" : ""); }

class Faute_De_Sortie : public Sorties, public ::testing::WithParamInterface<Rangee> {};

TEST_P(Faute_De_Sortie, AncienIntactOuNouveauCompletRienDAutre)
{
    const Cas_Sortie& cas = GetParam().cas;
    const bool ancien = GetParam().ancien;
    if ((cas.contraintes.personne || cas.root) && ::geteuid() != 0) {
        GTEST_SKIP() << "setting this fault up needs root (another user, a device node, a "
                        "file given to another owner)";
    }
    const fs::path sortie = cas.prepare(*this, ancien);
    // What the converter may add: the output, or the file its link points at.
    std::set<std::string> permis{fs::relative(sortie, travail).string()};
    for (fs::path lien = sortie; fs::is_symlink(lien);) {
        const fs::path cible = fs::read_symlink(lien);
        lien = cible.is_absolute() ? cible : lien.parent_path() / cible;
        permis.insert(fs::relative(lien, travail).lexically_normal().string());
    }
    std::map<std::string, std::string> avant;  // every regular file's bytes
    for (const auto& nom : Contenu(travail)) {
        if (fs::is_regular_file(fs::symlink_status(travail / nom))) {
            avant[nom] = Lit_Fichier(travail / nom);
        }
    }
    const auto noms_avant = Contenu(travail);
    const std::string entree_avant = Lit_Fichier(entree);

    test::Programme programme({entree.string(), sortie.string()}, journaux, cas.contraintes);
    const int statut = Attend_Sans_Blocage(programme);
    const std::string erreurs = programme.Erreurs();
    const std::string journal = programme.Sortie();

    EXPECT_EQ(statut, cas.statut) << journal << erreurs;
    EXPECT_EQ(Lit_Fichier(entree), entree_avant);
    // Nothing else left, nothing of the user's lost or changed.
    for (const auto& nom : Contenu(travail)) {
        const bool present_avant =
            std::find(noms_avant.begin(), noms_avant.end(), nom) != noms_avant.end();
        EXPECT_TRUE(present_avant || (cas.statut == 0 && permis.count(nom) == 1)) << nom;
    }
    for (const auto& nom : noms_avant) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(travail / nom))) << nom << " disappeared";
    }
    for (const auto& [nom, octets] : avant) {
        if (cas.statut != 0 || permis.count(nom) == 0) {
            EXPECT_EQ(Lit_Fichier(travail / nom), octets) << nom;
        }
    }
    if (cas.statut == 0) {
        EXPECT_EQ(Lit_Fichier(sortie), nouveau);
        EXPECT_EQ(erreurs, "");
    } else {
        EXPECT_NE(
            erreurs.find("brenvale-convert : échec de l'écriture de " + sortie.string() + " : "),
            std::string::npos)
            << erreurs;
        EXPECT_NE(erreurs.find(cas.raison), std::string::npos) << erreurs;
        // Printed once: the log on standard output does not repeat the cause.
        EXPECT_EQ(journal.find("ERREUR Ecriture IGES"), std::string::npos) << journal;
    }
    if (cas.verifie) {
        cas.verifie(*this, sortie);
    }
}

fs::perms Permissions(const fs::path& p) { return fs::symlink_status(p).permissions(); }

const Cas_Sortie Cas[] = {
    {"DossierAbsent",
     Sans_Ancien,
     [](Sorties& s, bool) { return s.travail / "absent" / "p.igs"; },
     {},
     3,
     "No such file or directory"},
    {"CheminEstUnDossier",
     Sans_Ancien,
     [](Sorties& s, bool) {
         fs::create_directory(s.travail / "p.igs");
         return s.travail / "p.igs";
     },
     {},
     3,
     "est un dossier"},
    {"SortieEgaleEntree",
     Sur_Un_Ancien,
     [](Sorties& s, bool) { return s.entree; },
     {},
     3,
     "fichier FEATURE lu"},
    {"SortieEgaleEntreeParUnLien",
     Sur_Un_Ancien,
     [](Sorties& s, bool) {
         fs::create_symlink(s.entree, s.travail / "lien.igs");
         return s.travail / "lien.igs";
     },
     {},
     3,
     "fichier FEATURE lu"},
    // The folder belongs to root and is closed to others; the converter runs as nobody.
    {"DossierNonInscriptible",
     Les_Deux,
     [](Sorties& s, bool ancien) {
         const auto sortie = Ancien_Si(s.travail / "p.igs", ancien);
         fs::permissions(s.travail, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
         return sortie;
     },
     {RLIM_INFINITY, true},
     3,
     "Permission denied"},
    // The folder is open to all: a rename could replace the file, a write could not.
    {"FichierProtegeEnEcriture",
     Sur_Un_Ancien,
     [](Sorties& s, bool) {
         const auto sortie = Ancien_Si(s.travail / "p.igs", true);
         fs::permissions(s.travail, fs::perms::all);
         fs::permissions(sortie,
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return sortie;
     },
     {RLIM_INFINITY, true},
     3,
     "est protégé en écriture : Permission denied"},
    {"DisquePleinPendantLesTemporaires",
     Les_Deux,
     [](Sorties& s, bool ancien) { return Ancien_Si(s.travail / "p.igs", ancien); },
     {4096, false},
     3,
     "File too large"},
    // Files of the user's own whose names look like the temporary files of older versions.
    {"FichiersDeLUtilisateurAuxNomsTemporaires",
     Les_Deux,
     [](Sorties& s, bool ancien) {
         const auto sortie = Ancien_Si(s.travail / "plate.igs", ancien);
         for (const char* suffixe : {"~P", "~D", "~T"}) {
             test::Ecrit_Fichier(sortie.string() + suffixe, "fichier de l'utilisateur\r\n");
         }
         return sortie;
     },
     {},
     0,
     ""},
    {"BlancsEtNonASCII",
     Les_Deux,
     [](Sorties& s, bool ancien) {
         const auto dossier = s.travail / "dossier à blancs  é";
         fs::create_directory(dossier);
         return Ancien_Si(dossier / "sortie n°1 – pièce.igs", ancien);
     },
     {},
     0,
     ""},
    // Linux names are bytes: a Windows-1252 name is not UTF-8.
    {"NomEnWindows1252",
     Les_Deux,
     [](Sorties& s, bool ancien) {
         return Ancien_Si(s.travail /
                              "pi\xe8"
                              "ce \xe9.igs",
                          ancien);
     },
     {},
     0,
     ""},
    {"NomDe255Octets",
     Les_Deux,
     [](Sorties& s, bool ancien) {
         return Ancien_Si(s.travail / (std::string(251, 'n') + ".igs"), ancien);
     },
     {},
     0,
     ""},
    // Opening a FIFO to write waits for a reader: the converter must not even try.
    {"Fifo",
     Sans_Ancien,
     [](Sorties& s, bool) {
         const auto sortie = s.travail / "p.igs";
         EXPECT_EQ(::mkfifo(sortie.c_str(), 0644), 0);
         return sortie;
     },
     {},
     3,
     "est un tube nommé (FIFO), pas un fichier ordinaire",
     [](Sorties& s, const fs::path& sortie) { EXPECT_TRUE(fs::is_fifo(sortie)) << s.travail; }},
    // A copy of the null device.
    {"Peripherique",
     Sans_Ancien,
     [](Sorties& s, bool) {
         const auto sortie = s.travail / "p.igs";
         EXPECT_EQ(::mknod(sortie.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
         return sortie;
     },
     {},
     3,
     "est un périphérique (mode caractère)",
     [](Sorties& s, const fs::path& sortie) {
         EXPECT_TRUE(fs::is_character_file(sortie)) << s.travail;
     },
     true},
    {"Socket",
     Sans_Ancien,
     [](Sorties& s, bool) {
         const auto sortie = s.travail / "p.igs";
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un adresse{};
         adresse.sun_family = AF_UNIX;
         std::strncpy(adresse.sun_path, sortie.c_str(), sizeof adresse.sun_path - 1);
         EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0)
             << sortie;
         ::close(fd);
         return sortie;
     },
     {},
     3,
     "est une socket",
     [](Sorties& s, const fs::path& sortie) { EXPECT_TRUE(fs::is_socket(sortie)) << s.travail; }},
    // The link stays a link; its target gets the new file (created, when the link dangles).
    {"LienSymbolique",
     Les_Deux,
     [](Sorties& s, bool ancien) {
         fs::create_directory(s.travail / "cibles");
         Ancien_Si(s.travail / "cibles" / "vraie.igs", ancien);
         fs::create_symlink("cibles/vraie.igs", s.travail / "p.igs");
         return s.travail / "p.igs";
     },
     {},
     0,
     "",
     [](Sorties& s, const fs::path& sortie) {
         EXPECT_TRUE(fs::is_symlink(sortie));
         EXPECT_EQ(fs::read_symlink(sortie), "cibles/vraie.igs");
         EXPECT_EQ(Lit_Fichier(s.travail / "cibles" / "vraie.igs"), s.nouveau);
     }},
    // A link to a link, with an absolute path in the second.
    {"ChaineDeLiens",
     Les_Deux,
     [](Sorties& s, bool ancien) {
         Ancien_Si(s.travail / "vraie.igs", ancien);
         fs::create_symlink(s.travail / "vraie.igs", s.travail / "milieu.igs");
         fs::create_symlink("milieu.igs", s.travail / "p.igs");
         return s.travail / "p.igs";
     },
     {},
     0,
     "",
     [](Sorties& s, const fs::path& sortie) {
         EXPECT_TRUE(fs::is_symlink(sortie));
         EXPECT_TRUE(fs::is_symlink(s.travail / "milieu.igs"));
         EXPECT_EQ(Lit_Fichier(s.travail / "vraie.igs"), s.nouveau);
     }},
    // The replaced file keeps its permission bits; a new file gets the usual ones.
    {"Mode600",
     Sur_Un_Ancien,
     [](Sorties& s, bool) {
         const auto sortie = Ancien_Si(s.travail / "p.igs", true);
         fs::permissions(sortie, fs::perms::owner_read | fs::perms::owner_write);
         return sortie;
     },
     {},
     0,
     "",
     [](Sorties&, const fs::path& sortie) {
         EXPECT_EQ(Permissions(sortie), fs::perms::owner_read | fs::perms::owner_write);
     }},
    // The set-user-ID, set-group-ID and sticky bits too.
    {"BitsSpeciaux",
     Sur_Un_Ancien,
     [](Sorties& s, bool) {
         const auto sortie = Ancien_Si(s.travail / "p.igs", true);
         EXPECT_EQ(::chmod(sortie.c_str(), 07664), 0);
         return sortie;
     },
     {},
     0,
     "",
     [](Sorties&, const fs::path& sortie) {
         struct stat etat {};
         ASSERT_EQ(::stat(sortie.c_str(), &etat), 0);
         EXPECT_EQ(etat.st_mode & 07777, 07664u);
     }},
    // Root may give the new file the earlier file's owner and group.
    {"ProprietaireEtGroupe",
     Sur_Un_Ancien,
     [](Sorties& s, bool) {
         const auto sortie = Ancien_Si(s.travail / "p.igs", true);
         EXPECT_EQ(::chown(sortie.c_str(), 65534, 65534), 0);
         fs::permissions(sortie,
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         return sortie;
     },
     {},
     0,
     "",
     [](Sorties&, const fs::path& sortie) {
         struct stat etat {};
         ASSERT_EQ(::stat(sortie.c_str(), &etat), 0);
         EXPECT_EQ(etat.st_uid, 65534u);
         EXPECT_EQ(etat.st_gid, 65534u);
         EXPECT_EQ(etat.st_mode & 07777, 0640u);
     },
     true},
    // Another name for the same file: this name gets the new file, the other keeps the earlier
    // one (the rename that keeps the output whole replaces a name, not the bytes behind it).
    {"LienPhysique",
     Sur_Un_Ancien,
     [](Sorties& s, bool) {
         const auto sortie = Ancien_Si(s.travail / "p.igs", true);
         fs::create_hard_link(sortie, s.travail / "autre-nom.igs");
         return sortie;
     },
     {},
     0,
     "",
     [](Sorties& s, const fs::path& sortie) {
         EXPECT_EQ(Lit_Fichier(s.travail / "autre-nom.igs"), Ancien);
         EXPECT_EQ(fs::hard_link_count(sortie), 1u);
     }},
};

std::vector<Rangee> Rangees()
{
    std::vector<Rangee> r;
    for (const auto& cas : Cas) {
        if ((cas.formes & Sans_Ancien) != 0) {
            r.push_back({cas, false});
        }
        if ((cas.formes & Sur_Un_Ancien) != 0) {
            r.push_back({cas, true});
        }
    }
    return r;
}

INSTANTIATE_TEST_SUITE_P(Fiabilite, Faute_De_Sortie, ::testing::ValuesIn(Rangees()),
                         [](const auto& rangee) {
                             return std::string(rangee.param.cas.nom) +
                                    (rangee.param.ancien ? "_SurUnAncien" : "_SansAncien");
                         });

// The disk fills while the file is assembled: room for each temporary section, not for the whole.
TEST_F(Sorties, DisquePleinPendantLAssemblage)
{
    const auto analyse = test::Analyse_Structure_IGES(nouveau);
    const auto total = nouveau.size();
    const auto p = static_cast<std::uintmax_t>(analyse.Vue.Nb_P) * 82;
    const auto d = static_cast<std::uintmax_t>(analyse.Vue.Nb_D) * 82;
    ASSERT_LT(std::max(p, d) + 1000, total);
    const auto sortie = Ancien_Si(travail / "p.igs", true);
    const auto r = Execute({entree.string(), sortie.string()}, journaux,
                           Contraintes{static_cast<rlim_t>(std::max(p, d) + 500), false});
    EXPECT_EQ(r.statut, 3) << r.erreurs;
    EXPECT_NE(r.erreurs.find("fichier temporaire d'assemblage de « " + sortie.string() + " »"),
              std::string::npos)
        << "fails while assembling: " << r.erreurs;
    EXPECT_NE(r.erreurs.find("File too large"), std::string::npos) << r.erreurs;
    EXPECT_EQ(Lit_Fichier(sortie), Ancien);
    EXPECT_EQ(Contenu(travail), std::vector<std::string>{"p.igs"});
}

// A line break and other control bytes in the input's path: shown as "?" in the Start section,
// which keeps one record per line.
TEST_F(Sorties, OctetsDeControleDansLeCheminDEntree)
{
    const fs::path bizarre = travail / "pi\nece\t\x7f\x01.feat";
    fs::copy_file(entree, bizarre);
    for (const bool ancien : {false, true}) {
        SCOPED_TRACE(ancien ? "sur un ancien" : "sans ancien");
        const fs::path sortie = Ancien_Si(travail / "p.igs", ancien);
        const auto r = Execute({bizarre.string(), sortie.string()}, journaux);
        ASSERT_EQ(r.statut, 0) << r.erreurs;
        const auto analyse = test::Analyse_Fichier_IGES(sortie);
        EXPECT_EQ(analyse.Problemes, std::vector<std::string>{});
        // The record holds the first 72 columns of the line.
        std::string attendu = " FICHIER FEATURE : " + bizarre.string();
        std::replace_if(
            attendu.begin(), attendu.end(),
            [](char o) { return static_cast<unsigned char>(o) < 32 || o == 127; }, '?');
        attendu.resize(72, ' ');
        EXPECT_NE(Lit_Fichier(sortie).find("\r\n" + attendu + "S0000003\r\n"), std::string::npos);
        // Where the line is short enough to show the name whole.
        const auto court = travail / "a\nb.feat";
        fs::copy_file(entree, court, fs::copy_options::overwrite_existing);
        ASSERT_EQ(Execute({court.string(), sortie.string()}, journaux).statut, 0);
        if (court.string().size() + 19 <= 72) {
            EXPECT_NE(Lit_Fichier(sortie).find("/a?b.feat"), std::string::npos);
        }
        fs::remove(court);
        EXPECT_EQ(Contenu(travail),
                  (std::vector<std::string>{"p.igs", bizarre.filename().string()}));
        fs::remove(sortie);
    }
}

// Two conversions to the same output at once, with different inputs: each round leaves one whole
// file, equal to what one of them writes alone, and both say they succeeded.
TEST_F(Sorties, DeuxConversionsVersLaMemeSortie)
{
    const fs::path a = dossier / "a.feat";
    const fs::path b = dossier / "b.feat";
    test::Ecrit_Fichier(a, banc::Genere_Features(300, 3));
    test::Ecrit_Fichier(b, banc::Genere_Features(200, 4));
    const fs::path sortie = travail / "commune.igs";
    std::string seul_a;
    std::string seul_b;
    for (const auto& [feat, seul] : {std::pair{a, &seul_a}, std::pair{b, &seul_b}}) {
        ASSERT_EQ(Execute({feat.string(), sortie.string()}, journaux).statut, 0);
        *seul = Lit_Fichier(sortie);
    }
    ASSERT_NE(seul_a, seul_b);
    int gagnant_a = 0;
    for (int tour = 0; tour < 20; ++tour) {
        SCOPED_TRACE(tour);
        if (tour % 2 == 1) {
            fs::remove(sortie);  // half the rounds with no earlier file
        }
        const std::string numero = std::to_string(tour);
        const fs::path journaux_a = journaux / ("a" + numero);
        const fs::path journaux_b = journaux / ("b" + numero);
        fs::create_directories(journaux_a);
        fs::create_directories(journaux_b);
        test::Programme pa({a.string(), sortie.string()}, journaux_a);
        test::Programme pb({b.string(), sortie.string()}, journaux_b);
        EXPECT_EQ(Attend_Sans_Blocage(pa), 0) << pa.Erreurs();
        EXPECT_EQ(Attend_Sans_Blocage(pb), 0) << pb.Erreurs();
        const std::string resultat = Lit_Fichier(sortie);
        EXPECT_TRUE(resultat == seul_a || resultat == seul_b);
        gagnant_a += resultat == seul_a ? 1 : 0;
        EXPECT_EQ(Contenu(travail), std::vector<std::string>{"commune.igs"});
    }
    RecordProperty("tours_gagnes_par_a", gagnant_a);
}

// The converter's temporary files, seen from outside: the files it holds open in `travail`
// (anonymous ones show as "dossier/#inode (deleted)"), with their sizes.
std::vector<std::uintmax_t> Temporaires_Ouverts(pid_t pid, const fs::path& travail)
{
    std::vector<std::uintmax_t> tailles;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::error_code ec_lien;
        const auto cible = fs::read_symlink(e.path(), ec_lien).string();
        struct stat etat {};
        if (!ec_lien && cible.rfind(travail.string() + "/", 0) == 0 &&
            ::stat(e.path().c_str(), &etat) == 0 && S_ISREG(etat.st_mode)) {
            tailles.push_back(static_cast<std::uintmax_t>(etat.st_size));
        }
    }
    return tailles;
}

// Ended by a signal part way through a large output: the earlier file stays whole under its name
// and nothing of the run is left, for SIGINT, SIGTERM and SIGHUP (the handler removes its files)
// and for SIGKILL (the temporary files are anonymous on this file system).
TEST_F(Sorties, SignalEnCoursDEcriture)
{
    const fs::path gros = dossier / "gros.feat";
    test::Ecrit_Fichier(gros, banc::Genere_Features(6000, 5));
    const fs::path sortie = travail / "gros.igs";
    const std::string ancien = nouveau;  // a real earlier output
    test::Ecrit_Fichier(sortie, ancien);

    struct Etape {
        const char* nom;
        // true once the moment has come, from the sizes of the open temporary files
        std::function<bool(const std::vector<std::uintmax_t>&)> moment;
    };
    const Etape etapes[] = {
        {"pendant les enregistrements P",
         [](const auto& t) {
             return std::any_of(t.begin(), t.end(), [](auto n) { return n >= (2u << 20); });
         }},
        {"pendant l'assemblage", [](const auto& t) { return t.size() >= 3; }},
    };
    std::map<std::string, int> atteints;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        for (const auto& etape : etapes) {
            SCOPED_TRACE(std::string(strsignal(signal)) + ", " + etape.nom);
            test::Programme programme({gros.string(), sortie.string()}, journaux);
            bool signale = false;
            while (!programme.Fini()) {
                if (etape.moment(Temporaires_Ouverts(programme.Pid(), travail))) {
                    programme.Signale(signal);
                    signale = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            const int statut = Attend_Sans_Blocage(programme);
            if (!signale) {
                // The whole output went through first: then it must be complete.
                EXPECT_EQ(statut, 0);
                EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
                test::Ecrit_Fichier(sortie, ancien);
                continue;
            }
            ++atteints[etape.nom];
            EXPECT_EQ(statut, -signal) << programme.Erreurs();
            if (Lit_Fichier(sortie) != ancien) {
                // The signal came while the rename was under way: it is held until the new file
                // is in place, whole.
                EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
                test::Ecrit_Fichier(sortie, ancien);
            }
            EXPECT_EQ(Contenu(travail), std::vector<std::string>{"gros.igs"});
        }
    }
    EXPECT_GT(atteints["pendant les enregistrements P"], 0) << "output too small";
    RecordProperty("assemblage_interrompu", atteints["pendant l'assemblage"]);
}

// Started with SIGHUP ignored (nohup, trap '' HUP), the converter leaves it ignored: hangups
// while it writes do not end it, and the output is complete.
TEST_F(Sorties, SignalIgnoreParLAppelant)
{
    const fs::path gros = dossier / "gros.feat";
    test::Ecrit_Fichier(gros, banc::Genere_Features(6000, 5));
    const fs::path sortie = Ancien_Si(travail / "gros.igs", true);
    test::Contraintes contraintes;
    contraintes.signal_ignore = SIGHUP;
    test::Programme programme({gros.string(), sortie.string()}, journaux, contraintes);
    int signaux = 0;
    while (!programme.Fini()) {
        if (!Temporaires_Ouverts(programme.Pid(), travail).empty()) {
            programme.Signale(SIGHUP);
            ++signaux;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(Attend_Sans_Blocage(programme), 0) << programme.Erreurs();
    EXPECT_GT(signaux, 0) << "output too small";
    EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
    EXPECT_EQ(Contenu(travail), std::vector<std::string>{"gros.igs"});
}

// Memory runs out (an address space limit) at each stage in turn: every run ends with a status
// the converter gives (never a crash), a failure names its cause, and the earlier file stays.
TEST_F(Sorties, MemoireEpuisee)
{
    const fs::path gros = dossier / "gros.feat";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
    test::Ecrit_Fichier(gros, banc::Genere_Features(1000, 7));
    const fs::path sortie = travail / "p.igs";
    std::set<int> statuts;
    // From too little to start the program, by half a megabyte, then plenty.
    std::vector<rlim_t> limites;
    for (rlim_t ko = 4096; ko <= 16 * 1024; ko += 512) {
        limites.push_back(ko);
    }
    limites.push_back(256 * 1024);
    for (const rlim_t ko : limites) {
        SCOPED_TRACE(std::to_string(ko) + " Kio");
        test::Ecrit_Fichier(sortie, Ancien);
        test::Contraintes contraintes;
        contraintes.limite_memoire = ko << 10;
        const auto r = Execute({gros.string(), sortie.string()}, journaux, contraintes);
        if (r.statut == 123 || r.statut == 127) {
            continue;  // too little to start the program at all
        }
        statuts.insert(r.statut);
        ASSERT_TRUE(r.statut == 0 || r.statut == 2 || r.statut == 3) << r.statut << "\n"
                                                                     << r.sortie << r.erreurs;
        if (r.statut == 0) {
            EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
        } else {
            EXPECT_EQ(Lit_Fichier(sortie), Ancien);
            EXPECT_TRUE(r.erreurs.find("mémoire insuffisante") != std::string::npos ||
                        r.erreurs.find("Cannot allocate memory") != std::string::npos)
                << r.erreurs;
        }
        if (r.statut == 3) {
            EXPECT_NE(r.erreurs.find("brenvale-convert : échec de l'écriture de "),
                      std::string::npos)
                << r.erreurs;
        }
        EXPECT_EQ(Contenu(travail), std::vector<std::string>{"p.igs"});
    }
    std::string vus;
    for (const int s : statuts) {
        vus += ' ';
        vus += std::to_string(s);
    }
    EXPECT_TRUE(statuts.count(0) == 1 && (statuts.count(2) == 1 || statuts.count(3) == 1))
        << "the limits never reached a failure and a success; statuses seen:" << vus;
    RecordProperty("statuts", vus);
}

// A huge input (a sparse file) whose buffer cannot be had: status 2 with the cause.
TEST_F(Sorties, MemoireEpuiseeEnLecture)
{
    const fs::path enorme = dossier / "enorme.feat";
    {
        const int fd = ::open(enorme.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 33), 0);  // 8 GiB of nothing, no disk used
        ::close(fd);
    }
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
    const fs::path sortie = Ancien_Si(travail / "p.igs", true);
    test::Contraintes contraintes;
    contraintes.limite_memoire = rlim_t{256} << 20;
    const auto r = Execute({enorme.string(), sortie.string()}, journaux, contraintes);
    EXPECT_EQ(r.statut, 2) << r.erreurs;
    EXPECT_NE(r.erreurs.find("ATTENTION ERREUR\nbrenvale-convert : " + enorme.string() +
                             " : mémoire insuffisante pour lire le fichier"),
              std::string::npos)
        << r.erreurs;
    EXPECT_EQ(Lit_Fichier(sortie), Ancien);
}

// Memory runs out on the worker thread that reads the second half of a large file: the reading
// fails as a whole, with its cause, rather than passing for a plate with sections missing.
TEST_F(Sorties, MemoireEpuiseeSurLeFilDeLecture)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
    const fs::path gros = dossier / "gros.feat";
    test::Ecrit_Fichier(gros, banc::Genere_Features(30000, 21));
    const fs::path sortie = Ancien_Si(travail / "p.igs", true);
    test::Contraintes contraintes;
    contraintes.limite_memoire = rlim_t{80} << 20;
    const auto r = Execute({gros.string(), sortie.string()}, journaux, contraintes);
    EXPECT_EQ(r.statut, 2) << r.sortie << r.erreurs;
    EXPECT_NE(r.erreurs.find("mémoire insuffisante"), std::string::npos) << r.erreurs;
    EXPECT_EQ(r.sortie.find("non traité"), std::string::npos) << r.sortie;
    EXPECT_EQ(Lit_Fichier(sortie), Ancien);
    EXPECT_EQ(Contenu(travail), std::vector<std::string>{"p.igs"});
}

// File descriptors run out at each stage in turn: status 3 while writing (2 while reading), the
// system's cause on standard error, the earlier file intact; with enough, a complete file.
TEST_F(Sorties, DescripteursEpuises)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime opens files of its own at start and at exit";
#endif
    const fs::path sortie = travail / "p.igs";
    std::set<int> statuts;
    for (rlim_t n = 3; n <= 12; ++n) {
        SCOPED_TRACE(std::to_string(n) + " descripteurs");
        test::Ecrit_Fichier(sortie, Ancien);
        test::Contraintes contraintes;
        contraintes.limite_descripteurs = n;
        const auto r = Execute({entree.string(), sortie.string()}, journaux, contraintes);
        if (r.statut == 127) {
            continue;  // too few to load the program's libraries at all
        }
        statuts.insert(r.statut);
        ASSERT_TRUE(r.statut == 0 || r.statut == 2 || r.statut == 3) << r.statut << "\n"
                                                                     << r.sortie << r.erreurs;
        if (r.statut == 0) {
            EXPECT_EQ(Lit_Fichier(sortie), nouveau);
        } else {
            EXPECT_EQ(Lit_Fichier(sortie), Ancien);
            EXPECT_NE(r.erreurs.find("Too many open files"), std::string::npos) << r.erreurs;
        }
        EXPECT_EQ(Contenu(travail), std::vector<std::string>{"p.igs"});
    }
    // Reading takes one descriptor, no more than loading the program's libraries: it cannot be
    // the one to run out here.
    EXPECT_EQ(statuts.count(0), 1u);
    EXPECT_EQ(statuts.count(3), 1u);
}

}  // namespace
}  // namespace brenvale
