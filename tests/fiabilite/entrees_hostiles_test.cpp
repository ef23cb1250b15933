// Inputs and surroundings a hostile user or a careless launcher gives the converter: a small
// stack, escape sequences in the file, a date no Start record can hold, regional settings whose
// decimal separator is two bytes, a section of a hundred thousand keys, megabytes of empty lines,
// a report that cannot be written. Each row runs the real program; none may crash, hang, write a
// control byte to the terminal, cut a character in two or go unsaid.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fiabilite/fichier_converti.h"
#include "fiabilite/programme.h"
#include "generateur.h"
#include "import/texte_affichable.h"
#include "support/iges_structure.h"
#include "support/support.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::Fichier;
using test::Lit_Fichier;
using test::Section;
using test::Trou;

const std::string Ancien = "ancienne sortie\r\n";

struct Chemins {
    fs::path entree;
    fs::path sortie;
};

struct Cas_Hostile {
    const char* nom;
    std::function<std::string()> octets;  // the input's bytes
    std::function<std::vector<std::string>(const Chemins&)> arguments;
    std::function<void()> prepare;  // in the child, just before exec
    int statut;
    std::vector<std::string> journal = {};  // fragments of standard output
    std::vector<std::string> erreurs = {};  // fragments of standard error
    // Further checks of the file written (empty when none was).
    std::function<void(const std::string& igs)> verifie = {};
    const char* nom_entree = "entree.feat";
    // The run is held under a limit of address space, which the address sanitizer's own
    // reservations exceed whatever the program does: skipped in that build.
    bool limite_memoire = false;
};

void PrintTo(const Cas_Hostile& cas, std::ostream* os) { *os << cas.nom; }

class Entree_Hostile : public ::testing::TestWithParam<Cas_Hostile> {};

// Valid UTF-8 holding no control byte but line ends: what a terminal shows as it is.
bool Affichable(const std::string& texte)
{
    std::string sans_fins = texte;
    std::erase(sans_fins, '\n');
    return Texte_Affichable(sans_fins) == sans_fins;
}

TEST_P(Entree_Hostile, NiPlantageNiOctetDeControleNiSilence)
{
    const Cas_Hostile& cas = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (cas.limite_memoire) {
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
    }
#endif
    test::Dossier_Temporaire dossier;
    fs::create_directory(dossier / "journaux");
    fs::create_directory(dossier / "travail");
    // The program runs in the test's folder on relative names, so that what it writes of them
    // (the Start section holds the input's path) does not depend on where that folder lies.
    const Chemins chemins{cas.nom_entree, fs::path("travail") / "entree.igs"};
    test::Ecrit_Fichier(dossier.chemin() / chemins.entree, cas.octets());
    test::Ecrit_Fichier(dossier.chemin() / chemins.sortie, Ancien);
    const std::string ici = dossier.chemin().string();
    const auto r =
        test::Execute_Prepare(cas.arguments(chemins), dossier / "journaux", [&ici, &cas] {
            if (::chdir(ici.c_str()) != 0) {
                ::_exit(125);
            }
            cas.prepare();
        });
    EXPECT_EQ(r.statut, cas.statut) << r.sortie.substr(0, 2000) << r.erreurs.substr(0, 2000);
    for (const auto& fragment : cas.journal) {
        EXPECT_NE(r.sortie.find(fragment), std::string::npos) << fragment << "\n" << r.sortie;
    }
    for (const auto& fragment : cas.erreurs) {
        EXPECT_NE(r.erreurs.find(fragment), std::string::npos) << fragment << "\n" << r.erreurs;
    }
    EXPECT_TRUE(Affichable(r.sortie)) << r.sortie.substr(0, 2000);
    EXPECT_TRUE(Affichable(r.erreurs)) << r.erreurs.substr(0, 2000);
    const std::string mode = cas.arguments(chemins).front();
    const bool ecrit =
        (cas.statut == 0 || cas.statut == 4) && mode != "--check" && mode != "--dry-run";
    const std::string igs = Lit_Fichier(dossier.chemin() / chemins.sortie);
    if (!ecrit) {
        EXPECT_EQ(igs, Ancien);
    } else if (igs != Ancien) {
        EXPECT_EQ(test::Analyse_Fichier_IGES(dossier.chemin() / chemins.sortie).Problemes,
                  std::vector<std::string>{});
        if (cas.verifie) {
            cas.verifie(igs);
        }
    } else {
        ADD_FAILURE() << "nothing written";
    }
    EXPECT_EQ(test::Noms_Du_Dossier(dossier / "travail"), std::vector<std::string>{"entree.igs"});
}

std::vector<std::string> Conversion(const Chemins& c) { return {c.entree, c.sortie}; }
std::vector<std::string> Controle(const Chemins& c) { return {"--check", c.entree}; }
std::vector<std::string> Essai(const Chemins& c) { return {"--dry-run", c.entree}; }

std::string Plaque() { return banc::Genere_Features(2000, 11); }
std::string Un_Trou() { return Fichier("1", Section(1, Trou)); }
// A plate the check finds a problem in (a hole of depth 0), so that --check has a report.
std::string A_Verifier()
{
    return Fichier("1", Section(1, "TYPE_FEATURE=TYPE1\r\nNOM=T\r\nDIAMETRE=6\r\nHAUTEUR=0\r\n" +
                                       test::Repere));
}

void Rien() {}
void Pile_De_80_Kio()
{
    const rlimit limite{80 << 10, 80 << 10};
    ::setrlimit(RLIMIT_STACK, &limite);
}
void Sortie_Sur(const char* chemin)
{
    const int fd = ::open(chemin, O_WRONLY);
    ::dup2(fd, STDOUT_FILENO);
}
// Standard output on an anonymous file already as large as the file-size limit, so that every
// write there fails while standard error (a file starting empty) still takes its few lines.
// SIGXFSZ is at its default action: the launcher sets nothing else.
void Sortie_Sans_Place()
{
    const int fd = ::open("/tmp", O_TMPFILE | O_WRONLY | O_APPEND, 0600);
    const std::string plein(4096, '.');
    if (fd < 0 || ::write(fd, plein.data(), plein.size()) != 4096) {
        ::_exit(124);
    }
    ::dup2(fd, STDOUT_FILENO);
    const rlimit limite{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limite);
}
std::function<void()> Date(const char* valeur)
{
    return [valeur] { ::setenv("SOURCE_DATE_EPOCH", valeur, 1); };
}
std::function<void()> Locale(const char* valeur)
{
    return [valeur] { ::setenv("LC_ALL", valeur, 1); };
}

// Every record of the Start section, columns 1 to 72, is valid UTF-8 on its own.
void Debut_Entier(const std::string& igs)
{
    std::size_t debut = 0;
    int lus = 0;
    while (debut + 80 <= igs.size() && igs[debut + 72] == 'S') {
        const std::string texte = igs.substr(debut, 72);
        EXPECT_EQ(Texte_Affichable(texte), texte) << "Start record " << lus + 1;
        debut += 82;
        ++lus;
    }
    EXPECT_EQ(lus, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Fiabilite, Entree_Hostile,
    ::testing::Values(
        // No buffer on the stack that a small one cannot hold, on any thread: 80 KiB.
        Cas_Hostile{
            "PetitePile_Conversion", Plaque, Conversion, Pile_De_80_Kio, 0, {"Ecriture IGES "}},
        Cas_Hostile{
            "PetitePile_Controle", Plaque, Controle, Pile_De_80_Kio, 0, {}, {"Contrôle : "}},
        Cas_Hostile{"PetitePile_Essai",
                    Plaque,
                    Essai,
                    Pile_De_80_Kio,
                    0,
                    {"Fin de Relecture : 2000 Feature(s)"}},
        // An escape sequence ("\e[2J" clears the screen) reaches the terminal as "?".
        Cas_Hostile{"Echappement_TypeFeature",
                    [] { return Fichier("1", Section(1, "TYPE_FEATURE=\x1b[2J\r\n")); },
                    Conversion,
                    Rien,
                    4,
                    {"Type de feature non traité?[2J"}},
        Cas_Hostile{"Echappement_NomAuControle",
                    [] {
                        return Fichier("1", Section(1,
                                                    "TYPE_FEATURE=TYPE1\r\nNOM=\x1b[2J\r\n"
                                                    "DIAMETRE=6\r\nHAUTEUR=0\r\n" +
                                                        test::Repere));
                    },
                    Controle,
                    Rien,
                    4,
                    {"FEAT1 « ?[2J » : HAUTEUR nulle"}},
        Cas_Hostile{"Echappement_CheminEntree",
                    Un_Trou,
                    Conversion,
                    Rien,
                    0,
                    {"Relecture : ?[2J.feat\n"},
                    {},
                    {},
                    "\x1b[2J.feat"},
        // SOURCE_DATE_EPOCH that the Start section cannot hold is refused, as reproducible builds
        // ask; the last second of year 9999 is the latest it holds.
        Cas_Hostile{"Date_HorsLimites",
                    Un_Trou,
                    Conversion,
                    Date("99999999999999999"),
                    1,
                    {},
                    {"SOURCE_DATE_EPOCH « 99999999999999999 »"}},
        Cas_Hostile{"Date_ApresAn9999",
                    Un_Trou,
                    Conversion,
                    Date("253402300800"),
                    1,
                    {},
                    {"SOURCE_DATE_EPOCH « 253402300800 »"}},
        Cas_Hostile{
            "Date_Negative", Un_Trou, Essai, Date("-1"), 1, {}, {"SOURCE_DATE_EPOCH « -1 »"}},
        Cas_Hostile{"Date_Illisible",
                    Un_Trou,
                    Conversion,
                    Date("1e9"),
                    1,
                    {},
                    {"SOURCE_DATE_EPOCH « 1e9 »"}},
        Cas_Hostile{"Date_Derniere",
                    Un_Trou,
                    Conversion,
                    Date("253402300799"),
                    0,
                    {},
                    {},
                    [](const std::string& igs) {
                        EXPECT_NE(igs.find("DATE             : 9999-12-31 23:59:59"),
                                  std::string::npos);
                    }},
        // --dry-run takes the command it tries, output included, and writes nothing.
        Cas_Hostile{"Essai_AvecSortie",
                    Un_Trou,
                    [](const Chemins& c) -> std::vector<std::string> {
                        return {"--dry-run", c.entree, c.sortie};
                    },
                    Rien,
                    0,
                    {"Fin de Relecture : 1 Feature(s)"}},
        // A short log, held in the buffer until the end, lost on a full device: said once.
        Cas_Hostile{"Essai_JournalCourtPerdu",
                    Un_Trou,
                    Essai,
                    [] { Sortie_Sur("/dev/full"); },
                    0,
                    {},
                    {"le journal n'a pas pu être écrit sur la sortie standard"}},
        // The check's report is what it is for: lost, it is a failure.
        Cas_Hostile{"Controle_RapportPerdu",
                    A_Verifier,
                    Controle,
                    [] { Sortie_Sur("/dev/full"); },
                    3,
                    {},
                    {"le rapport du contrôle n'a pas pu être écrit sur la sortie standard"}},
        // A file-size limit where no output file is opened: the streams' writes fail, the program
        // is not killed by SIGXFSZ.
        Cas_Hostile{"Controle_LimiteDeTaille",
                    A_Verifier,
                    Controle,
                    Sortie_Sans_Place,
                    3,
                    {},
                    {"le rapport du contrôle n'a pas pu être écrit sur la sortie standard"}},
        Cas_Hostile{"Essai_LimiteDeTaille",
                    Un_Trou,
                    Essai,
                    Sortie_Sans_Place,
                    0,
                    {},
                    {"le journal n'a pas pu être écrit sur la sortie standard"}},
        // A decimal separator of two bytes (U+066B, Pashto) is written whole in the note.
        Cas_Hostile{"SeparateurDeDeuxOctets",
                    [] {
                        return Fichier("1", Section(1,
                                                    "TYPE_FEATURE=TYPE1\r\nNOM=T\r\nDIAMETRE=6"
                                                    "\r\nHAUTEUR=12.5\r\n" +
                                                        test::Repere));
                    },
                    Conversion,
                    Locale("ps_AF.UTF-8"),
                    0,
                    {},
                    {},
                    [](const std::string& igs) {
                        // 7 bytes: "T-12", the two of the separator, "5".
                        EXPECT_NE(igs.find("7HT-12\xd9\xab"
                                           "5,"),
                                  std::string::npos);
                    }},
        // A date written with three-byte digits (Burmese) and a long accented path (" FICHIER
        // FEATURE : " and 27 "é" reach column 73 in the middle of one): no Start record ends
        // inside a character.
        Cas_Hostile{
            "DateEnBirman", Un_Trou, Conversion, Locale("my_MM.UTF-8"), 0, {}, {}, Debut_Entier},
        Cas_Hostile{"CheminAccentue",
                    Un_Trou,
                    Conversion,
                    Rien,
                    0,
                    {},
                    {},
                    Debut_Entier,
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3"
                    "\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                    "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3"
                    "\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.feat"},
        // One section of a hundred thousand keys before the plate: every feature read (the
        // time it takes is measured by the benchmarks).
        Cas_Hostile{"SectionDeCentMilleCles",
                    [] {
                        std::string notes = "[NOTES]\r\n";
                        for (int i = 0; i < 100000; ++i) {
                            notes += "cle" + std::to_string(i) + "=valeur\r\n";
                        }
                        return notes + Plaque();
                    },
                    Essai,
                    Rien,
                    0,
                    {"Fin de Relecture : 2000 Feature(s)"}},
        // One feature and 32 MiB of empty lines under a limit of 160 MiB of address space: the
        // reading takes a small multiple of the file, whatever its lines.
        Cas_Hostile{"LignesVidesSousLimiteMemoire",
                    [] { return Un_Trou() + std::string(std::size_t{32} << 20, '\n'); },
                    Conversion,
                    [] {
                        const rlimit limite{rlim_t{160} << 20, rlim_t{160} << 20};
                        ::setrlimit(RLIMIT_AS, &limite);
                    },
                    0,
                    {"Ecriture IGES 1 Circulaire(s)"},
                    {},
                    {},
                    "entree.feat",
                    true},
        // The same with one line of 32 MiB of "=": no value per byte is reserved either.
        Cas_Hostile{"EgalesSurUneLigneSousLimiteMemoire",
                    [] { return Un_Trou() + std::string(std::size_t{32} << 20, '=') + "\r\n"; },
                    Conversion,
                    [] {
                        const rlimit limite{rlim_t{160} << 20, rlim_t{160} << 20};
                        ::setrlimit(RLIMIT_AS, &limite);
                    },
                    0,
                    {"Ecriture IGES 1 Circulaire(s)"},
                    {},
                    {},
                    "entree.feat",
                    true}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

// Memory runs out at every step of a run, in each mode, from too little to start the program to
// plenty: a status and its cause, never a crash (std::bad_alloc ended --check with 134, and the
// conversion too in a Release build). The same sweep as Sorties.MemoireEpuisee, for --check and
// --dry-run beside the conversion; CI runs it in a Release build as well.
TEST(Memoire, EpuiseeDansChaqueMode)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
    test::Dossier_Temporaire dossier;
    fs::create_directory(dossier / "journaux");
    const fs::path entree = dossier / "gros.feat";
    test::Ecrit_Fichier(entree, banc::Genere_Features(1000, 7));
    const fs::path sortie = dossier / "p.igs";
    struct Mode {
        const char* nom;
        std::vector<std::string> arguments;
        std::vector<int> permis;  // the statuses a run may end with
    };
    const Mode modes[] = {
        {"--check", {"--check", entree.string()}, {0, 2}},
        {"--dry-run", {"--dry-run", entree.string()}, {0, 2}},
        {"conversion", {entree.string(), sortie.string()}, {0, 2, 3}},
    };
    for (const auto& mode : modes) {
        std::set<int> statuts;
        for (rlim_t ko = 4096; ko <= 16 * 1024 + 256 * 1024;
             ko += ko < 16 * 1024 ? 512 : 256 * 1024) {
            SCOPED_TRACE(std::string(mode.nom) + ", " + std::to_string(ko) + " Kio");
            const auto r = test::Execute_Prepare(mode.arguments, dossier / "journaux", [ko] {
                const rlimit limite{ko << 10, ko << 10};
                ::setrlimit(RLIMIT_AS, &limite);
            });
            if (r.statut == 127) {
                continue;  // too little to load the program at all
            }
            statuts.insert(r.statut);
            ASSERT_NE(std::find(mode.permis.begin(), mode.permis.end(), r.statut),
                      mode.permis.end())
                << r.statut << "\n"
                << r.erreurs.substr(0, 2000);
            if (r.statut == 2 || r.statut == 3) {
                EXPECT_TRUE(r.erreurs.find("mémoire insuffisante") != std::string::npos ||
                            r.erreurs.find("Cannot allocate memory") != std::string::npos)
                    << r.erreurs;
            }
        }
        // The sweep reached both a failure and a success.
        EXPECT_EQ(statuts.count(0), 1u) << mode.nom;
        EXPECT_GE(statuts.size(), 2u) << mode.nom;
    }
}

}  // namespace
}  // namespace brenvale
