// Bad inputs through the whole converter: each is read, reported and written (or refused) without
// a crash, a hang or a silent loss; every file written is a sound IGES file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fiabilite/fichier_converti.h"
#include "fiabilite/programme.h"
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

// Counts the occurrences of `motif` in `texte`. Each search restarts one byte after the start of
// the last match, so overlapping matches count: "aaa" searched for "aa" gives 2. The tests count
// "\n" with it to count lines.
std::size_t Compte(const std::string& texte, const std::string& motif)
{
    std::size_t n = 0;
    for (auto i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1)) {
        ++n;
    }
    return n;
}

using Resultat = test::Conversion;

// Each test gets its own fresh folder, the `entree` and `igs` paths inside it, and `Convertit`,
// which writes the input and runs the converter in the test's process.
class Entrees : public ::testing::Test, protected test::Fichier_Converti {};

// One bad input and what its run must show. `octets` is a function, so large inputs such as 64 KiB
// of noise are built only when their case runs.
struct Cas_Entree {
    const char* nom;
    std::function<std::string()> octets;
    int lus;                           // "Fin de Relecture : N Feature(s)"
    std::vector<std::string> journal;  // fragments of standard output
    std::size_t lignes_erreurs;        // lines on standard error: boxes, then the summary
    int statut = 0;                    // 4: written, but the reading met a problem
};

// Lets gtest name a failing case by `nom` instead of dumping the struct's bytes.
void PrintTo(const Cas_Entree& cas, std::ostream* os) { *os << cas.nom; }

class Entree_Mauvaise : public Entrees, public ::testing::WithParamInterface<Cas_Entree> {};

// Each case's checks run in this order: status, features read, log fragments, count of standard
// error lines, IGES structure, and no leftover file named after the output with a suffix.
TEST_P(Entree_Mauvaise, LueEtEcriteSansPerte)
{
    const Cas_Entree& cas = GetParam();
    const Resultat r = Convertit(cas.octets());
    // This is fatal: with the wrong status the remaining checks would describe the wrong path, so
    // both outputs are printed and the test stops.
    ASSERT_EQ(r.statut, cas.statut) << r.sortie << r.erreurs;
    EXPECT_NE(r.sortie.find("Fin de Relecture : " + std::to_string(cas.lus) + " Feature(s)"),
              std::string::npos)
        << r.sortie.substr(0, 2000);
    for (const auto& fragment : cas.journal) {
        EXPECT_NE(r.sortie.find(fragment), std::string::npos) << fragment;
    }
    // The number of lines is the number of "\n" on standard error. A case with no boxes and no
    // summary expects 0.
    EXPECT_EQ(Compte(r.erreurs, "\n"), cas.lignes_erreurs) << r.erreurs.substr(0, 2000);
    // Analyses the file at the `igs` path, not the bytes kept in `r.igs`. An empty `Problemes`
    // list means the structure check found nothing.
    const auto analyse = test::Analyse_Fichier_IGES(igs);
    EXPECT_EQ(analyse.Problemes, std::vector<std::string>{});
    // Files named after the output with a "~P" or "~D" suffix must not remain once the run has
    // ended.
    EXPECT_FALSE(fs::exists(igs.string() + "~P") || fs::exists(igs.string() + "~D"));
}

// Deterministic noise: `mt19937` with a fixed seed gives the same bytes on every run, so a failing
// case reproduces. Each byte is the low 8 bits of one 32-bit draw.
std::string Bruit(std::size_t taille, unsigned graine)
{
    std::mt19937 alea(graine);
    std::string octets(taille, '\0');
    for (char& c : octets) {
        c = static_cast<char>(alea() & 0xFF);
    }
    return octets;
}

// The last lambda names each test after `nom`, so every `nom` must be unique and a valid gtest
// name.
INSTANTIATE_TEST_SUITE_P(
    Fiabilite, Entree_Mauvaise,
    ::testing::Values(
        Cas_Entree{"OctetsQuelconquesPuisUnTrou",
                   [] { return Bruit(1 << 16, 4) + "\r\n" + Fichier("1", Section(1, Trou)); },
                   1,
                   {"Ecriture IGES 1 Circulaire(s)"},
                   0},
        // The NUL ends the number: the value is read in part, and said so.
        Cas_Entree{
            "OctetNUL",
            [] { return Fichier("1", Section(1, "NOM=a\0b\r\nDIAMETRE=6\0\r\n"s + Trou)); },
            1,
            {"Ecriture IGES 1 Circulaire(s)", "Feature FEAT1 : DIAMETRE « 6\0 » lu comme 6"s},
            1,
            4},
        Cas_Entree{"LignesSansEgal",
                   [] { return Fichier("1", Section(1, "sans egal\r\nDIAMETRE 6\r\n" + Trou)); },
                   1,
                   {},
                   0},
        Cas_Entree{"EnteteNonFerme",
                   [] { return Lit_Fichier(test::Donnee("entete-non-ferme.feat")); },
                   1,
                   {"Type de feature non traité"},
                   1,
                   4},
        Cas_Entree{"SectionsEtClesRepetees",
                   [] { return Lit_Fichier(test::Donnee("sections-repetees.feat")); },
                   1,
                   {},
                   0},
        Cas_Entree{"ValeursDePlusDe254Octets",
                   [] {
                       // NOM holds 1000 bytes and HAUTEUR holds "12." followed by 297 fives, 300
                       // characters in all. Both exceed 254 bytes, yet the case expects status 0,
                       // no log fragment and no line on standard error.
                       return Fichier(
                           "1", Section(1, "NOM=" + std::string(1000, 'N') + "\r\nHAUTEUR=12." +
                                               std::string(297, '5') + "\r\n" + Trou));
                   },
                   1,
                   {},
                   0},
        // 254 digits left after the cut: far beyond what a record holds.
        Cas_Entree{"HauteurDe300Chiffres",
                   [] {
                       // Unlike the previous HAUTEUR, which starts "12." and stays small after the
                       // cut, this value stays huge. The feature is dropped, so zero features are
                       // read.
                       return Fichier(
                           "1", Section(1, "HAUTEUR=" + std::string(300, '1') + "\r\n" + Trou));
                   },
                   0,
                   {"Feature FEAT1 ignorée : valeur numérique hors limites"},
                   1,
                   4},
        Cas_Entree{
            "Nombre1e999",
            [] { return Fichier("2", Section(1, "DIAMETRE=1e999\r\n" + Trou) + Section(2, Trou)); },
            1,
            {"Feature FEAT1 ignorée : valeur numérique hors limites"},
            1,
            4},
        Cas_Entree{"NanEtInf",
                   [] {
                       // Four non-finite spellings (nan, inf, -Infinity and a point made of them)
                       // sit beside one finite RAYON. Each of the four gets its own log line as
                       // read as 0. Together they still cost a single summary line on standard
                       // error, and a slot is written.
                       return Fichier("1", Section(1,
                                                   "DIAMETRE=nan\r\nLARGEUR=inf\r\nRAYON=5\r\n"
                                                   "LONGUEUR=-Infinity\r\n3D_ORI=nan;inf;-inf\r\n" +
                                                       Trou));
                   },
                   1,
                   {"Ecriture IGES 1 Oblong(s)", "Feature FEAT1 : DIAMETRE « nan » lu comme 0",
                    "Feature FEAT1 : LARGEUR « inf » lu comme 0",
                    "Feature FEAT1 : LONGUEUR « -Infinity » lu comme 0",
                    "Feature FEAT1 : 3D_ORI « nan;inf;-inf » lu comme 0;0;0"},
                   1,
                   4},
        Cas_Entree{"NbFeatures40000",
                   [] { return Fichier("40000", Section(1, Trou)); },
                   0,
                   {"Fichier : NbFeatures « 40000 » supérieur à 32767, lu comme 0",
                    "Fichier : 1 section(s) FEAT au-delà de NbFeatures=0 non lue(s)"},
                   1,
                   4},
        Cas_Entree{"NbFeaturesMoins3",
                   [] { return Fichier("-3", Section(1, Trou)); },
                   0,
                   {"Fichier : NbFeatures « -3 » inférieur à 0, lu comme 0"},
                   1,
                   4},
        Cas_Entree{"NbFeaturesBienAuDelaDesSections",
                   [] { return Fichier("30000", Section(1, Trou) + Section(2, Trou)); },
                   2,
                   {"Ecriture IGES 2 Circulaire(s)"},
                   1,
                   4},
        // Every key of the format, each present and empty: no family, nothing read.
        Cas_Entree{"ToutesLesClesVides",
                   [] {
                       // The text is built by hand rather than with `Fichier`, because `Fichier`
                       // fills in `Fichier=essai` and a NbFeatures value. The section also omits
                       // `Trou`, so no key has a value.
                       return "[FICHIER]\r\nFichier=\r\nCommentaire=\r\nNbFeatures=\r\n" +
                              Section(1,
                                      "TYPE_FEATURE=\r\nNOM=\r\nDIAMETRE=\r\nDIAM_2=\r\n"
                                      "LONGUEUR=\r\nHAUTEUR=\r\nRAYON=\r\nLARGEUR=\r\n"
                                      "ANGLE_LAMAGE=\r\nRAYON_LAMAGE=\r\n"
                                      "DIAMETRE_LAMAGE=\r\nPROF_LAMAGE=\r\n3D_ORI=\r\n"
                                      "3D_NOR=\r\n3D_DIR=\r\n");
                   },
                   0,
                   {"Ecriture IGES 0 Circulaire(s)", "Fichier : NbFeatures absent, lu comme 0",
                    "Fichier : 1 section(s) FEAT au-delà de NbFeatures=0 non lue(s)"},
                   1,
                   4}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

// 30000 features are declared but only 2 sections exist. The 29998 missing ones (30000 − 2) each
// get a log line, while standard error holds exactly the one summary line.
TEST_F(Entrees, NbFeaturesBienAuDelaDesSections_UneLigneParSectionAbsente)
{
    const Resultat r = Convertit(Fichier("30000", Section(1, Trou) + Section(2, Trou)));
    ASSERT_EQ(r.statut, 4);
    // Including the "\n" matches whole line ends, so each missing section counts exactly once.
    EXPECT_EQ(Compte(r.sortie, "Type de feature non traité\n"), 29998u);
    EXPECT_EQ(r.erreurs,
              "brenvale-convert : relecture imparfaite : 0 point(s) illisible(s), "
              "0 feature(s) ignorée(s), 29998 type(s) de feature non traité(s)\n");
}

// Every key empty but the family: the frame is missing, so each point is reported and the
// feature cannot be drawn; the output fails naming it and writes nothing.
TEST_F(Entrees, ToutesLesClesVidesSaufLaFamille)
{
    // An earlier output is put in place first, so the final check can show that the failed run
    // left it byte for byte.
    test::Ecrit_Fichier(igs, "ancienne sortie\r\n");
    const Resultat r =
        Convertit(Fichier("1", Section(1,
                                       "TYPE_FEATURE=TYPE1\r\nNOM=\r\nDIAMETRE=\r\nHAUTEUR=\r\n"
                                       "3D_ORI=\r\n3D_NOR=\r\n3D_DIR=\r\n")));
    // Status 3: the reading finished but the output failed.
    EXPECT_EQ(r.statut, 3) << r.sortie << r.erreurs;
    // One message for the reading's three unreadable points; the log has a line for each.
    EXPECT_EQ(Compte(r.erreurs, "Erreur relecture point  = <-1> Tab\n"), 1u) << r.erreurs;
    // The reading has three unreadable points (3D_ORI, 3D_NOR, 3D_DIR). Only the first is spelled
    // out on standard error; the line after it sends the other 2 to the log.
    EXPECT_NE(r.erreurs.find("feature FEAT1 (3D_ORI) : lu comme 0;0;0\n2 autre(s) point(s) "
                             "illisible(s) : voir le journal\n"),
              std::string::npos)
        << r.erreurs;
    // The log, unlike standard error, holds one line per unreadable point: 3.
    EXPECT_EQ(Compte(r.sortie, " illisible, lu comme 0;0;0\n"), 3u) << r.sortie;
    // The failure names both the section and its family.
    EXPECT_NE(r.erreurs.find("FEAT1 (TYPE1)"), std::string::npos) << r.erreurs;
    EXPECT_EQ(Lit_Fichier(igs), "ancienne sortie\r\n");
}

// 3D_DIR parallel to 3D_NOR leaves no X axis. A hole, a slot and a rounded pocket need it for
// their arcs: the output fails, names the feature and keeps the earlier file. A sharp pocket is
// only lines and planes: it is written.
struct Cas_Parallele {
    const char* nom;
    // The section body without its frame. The test appends NOM and a frame whose direction is the
    // exact opposite of its normal.
    std::string corps;
    // Whether the converter must write the file (status 0) or fail naming the feature (status 3).
    bool ecrit;
};

void PrintTo(const Cas_Parallele& cas, std::ostream* os) { *os << cas.nom; }

class Dir_Parallele_A_Nor : public Entrees, public ::testing::WithParamInterface<Cas_Parallele> {};

TEST_P(Dir_Parallele_A_Nor, EchecNommeOuFichierSain)
{
    const auto& cas = GetParam();
    test::Ecrit_Fichier(igs, "ancienne sortie\r\n");
    // FEAT1 is the plain hole. FEAT2 carries NOM=fautif, the case's body, and the frame
    // 3D_NOR=(0,0,-1), 3D_DIR=(0,0,1).
    const Resultat r = Convertit(Fichier(
        "2",
        Section(1, Trou) + Section(2, "NOM=fautif\r\n" + cas.corps +
                                          "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;0;1\r\n")));
    // Both sections are read whatever the writing then does.
    EXPECT_NE(r.sortie.find("Fin de Relecture : 2 Feature(s)"), std::string::npos) << r.sortie;
    if (cas.ecrit) {
        ASSERT_EQ(r.statut, 0) << r.erreurs;
        EXPECT_EQ(test::Analyse_Fichier_IGES(igs).Problemes, std::vector<std::string>{});
    } else {
        EXPECT_EQ(r.statut, 3);
        // The failure names the section, its family and its NOM between guillemets.
        EXPECT_NE(r.erreurs.find("FEAT2 (TYPE2) « fautif »"), std::string::npos) << r.erreurs;
        // The failure is reported on standard error only. Standard output must not claim an IGES
        // writing error.
        EXPECT_EQ(r.sortie.find("ERREUR Ecriture IGES"), std::string::npos) << r.sortie;
        EXPECT_EQ(Lit_Fichier(igs), "ancienne sortie\r\n");
    }
    // Unlike the first suite, this also checks for a "~T" suffix.
    EXPECT_FALSE(fs::exists(igs.string() + "~P") || fs::exists(igs.string() + "~D") ||
                 fs::exists(igs.string() + "~T"));
}

// The two pockets differ only in RAYON: with RAYON=3 the pocket has arcs and fails, without it the
// pocket is written.
INSTANTIATE_TEST_SUITE_P(
    Fiabilite, Dir_Parallele_A_Nor,
    ::testing::Values(
        Cas_Parallele{"Trou", "TYPE_FEATURE=TYPE2\r\nDIAMETRE=10\r\nHAUTEUR=5\r\n", false},
        Cas_Parallele{"Oblong",
                      "TYPE_FEATURE=TYPE2\r\nLONGUEUR=30\r\nLARGEUR=10\r\nRAYON=5\r\nHAUTEUR=5\r\n",
                      false},
        Cas_Parallele{"PocheArrondie",
                      "TYPE_FEATURE=TYPE2\r\nLONGUEUR=40\r\nLARGEUR=20\r\nRAYON=3\r\nHAUTEUR=5\r\n",
                      false},
        Cas_Parallele{"PocheAAnglesVifs",
                      "TYPE_FEATURE=TYPE2\r\nLONGUEUR=40\r\nLARGEUR=20\r\nHAUTEUR=5\r\n", true}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

// 32767 sections without any point: three message lines each, and none of them waits for anyone.
// The installed program writes them to a file and goes on: the reading completes; the writing
// then stops at the first feature, whose frame is all zeros, and names it.
TEST_F(Entrees, FeaturesSansPoints_LesMessagesNeBloquentPas)
{
    // 32767 sections: the `NbFeatures40000` case shows that any higher count is read as 0. The
    // family cycles through n % 3 + 1, so FEAT1 is TYPE2, FEAT2 is TYPE3 and FEAT3 is TYPE1.
    std::string sections;
    for (int n = 1; n <= 32767; ++n) {
        sections += Section(
            n, "TYPE_FEATURE=TYPE" + std::to_string(n % 3 + 1) + "\r\nDIAMETRE=6\r\nHAUTEUR=4\r\n");
    }
    // The input is written directly, because `Execute` runs the installed program rather than
    // `Convertit`.
    test::Ecrit_Fichier(entree, Fichier("32767", sections));
    fs::create_directory(dossier / "journaux");

    // `--dry-run` only reads the file. The `journaux` folder is where the program writes its log.
    const auto lecture = test::Execute({"--dry-run", entree.string()}, dossier / "journaux");
    EXPECT_EQ(lecture.statut, 4);
    EXPECT_NE(lecture.sortie.find("Fin de Relecture : 32767 Feature(s)"), std::string::npos)
        << lecture.sortie;
    // One message (three lines) for every unreadable point, one log line each, the summary.
    EXPECT_EQ(Compte(lecture.erreurs, "\n"), 4u) << lecture.erreurs;
    EXPECT_EQ(Compte(lecture.erreurs, "Erreur relecture point  = <-1> Tab\n"), 1u);
    EXPECT_NE(lecture.erreurs.find("98300 autre(s) point(s) illisible(s) : voir le journal\n"),
              std::string::npos)
        << lecture.erreurs;
    // One log line per point: 32767 × 3 = 98301.
    EXPECT_EQ(Compte(lecture.sortie, " illisible, lu comme 0;0;0\n"), 98301u);
    EXPECT_NE(lecture.erreurs.find("brenvale-convert : relecture imparfaite : 98301 point(s) "
                                   "illisible(s), 0 feature(s) ignorée(s), 0 type(s) de feature "
                                   "non traité(s)\n"),
              std::string::npos);

    test::Ecrit_Fichier(igs, "ancienne sortie\r\n");
    // The same input is converted for real this time, over an earlier output.
    const auto conversion = test::Execute({entree.string()}, dossier / "journaux");
    EXPECT_EQ(conversion.statut, 3);
    EXPECT_EQ(Compte(conversion.erreurs, "\n"), 5u) << conversion.erreurs;
    // The first feature is FEAT1, whose family is TYPE2 (1 % 3 + 1). Its normal is missing, so no
    // frame can be built and the writing stops there.
    EXPECT_NE(conversion.erreurs.find("échec de l'écriture de " + igs.string() +
                                      " : feature FEAT1 (TYPE2) : 3D_NOR nul ou absent : "
                                      "repère impossible"),
              std::string::npos)
        << conversion.erreurs.substr(conversion.erreurs.size() - 300);
    EXPECT_EQ(Lit_Fichier(igs), "ancienne sortie\r\n");
}

// Inputs that cannot be read, through the installed converter: each names its cause after the
// "ATTENTION ERREUR" line, with status 2 and nothing written (an earlier output stays as it was).
// None of them blocks, a FIFO with no writer included.
struct Cas_Illisible {
    const char* nom;
    // Prepares the input in `dossier` and returns its path.
    std::function<fs::path(const fs::path& dossier)> prepare;
    const char* cause;      // after "brenvale-convert : <path> : "
    bool personne = false;  // run as nobody (the fault needs another user than root)
};

void PrintTo(const Cas_Illisible& cas, std::ostream* os) { *os << cas.nom; }

// Not mixed with `Fichier_Converti`: each case builds its own input in its own temporary folder.
class Entree_Illisible : public ::testing::TestWithParam<Cas_Illisible> {};

TEST_P(Entree_Illisible, CauseNommeeRienEcrit)
{
    const auto& cas = GetParam();
    // Running as another user needs root, so without root the case is skipped rather than failed.
    if (cas.personne && ::geteuid() != 0) {
        GTEST_SKIP() << "dropping to another user needs root";
    }
    test::Dossier_Temporaire dossier;
    fs::create_directory(dossier / "journaux");
    const fs::path feat = cas.prepare(dossier.chemin());
    // Two runs: with no output present, then over an earlier output that must survive.
    for (const bool ancien : {false, true}) {
        SCOPED_TRACE(ancien ? "sur un ancien" : "sans ancien");
        const fs::path sortie = dossier / "sortie.igs";
        // Clears whatever the previous run left, so the "sans ancien" run really starts with no
        // output.
        fs::remove(sortie);
        if (ancien) {
            test::Ecrit_Fichier(sortie, "ancienne sortie\r\n");
        }
        test::Contraintes contraintes;
        contraintes.personne = cas.personne;
        // The program is started without waiting for it, so a blocked run can be detected.
        test::Programme programme({feat.string(), sortie.string()}, dossier / "journaux",
                                  contraintes);
        // Polls every 2 ms for up to 60 s. A converter waiting forever, such as one opening the
        // FIFO that has no writer, fails the test at the limit instead of hanging it.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!programme.Fini() && std::chrono::steady_clock::now() < limite) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(programme.Fini()) << "the converter blocked";
        EXPECT_EQ(programme.Attend(), 2) << programme.Erreurs();
        // Standard error must be exactly these two lines and nothing else.
        EXPECT_EQ(programme.Erreurs(), "ATTENTION ERREUR\nbrenvale-convert : " + feat.string() +
                                           " : " + cas.cause + "\n");
        if (ancien) {
            EXPECT_EQ(Lit_Fichier(sortie), "ancienne sortie\r\n");
        } else {
            // `symlink_status` is used so that even a dangling link at the output path counts as
            // written.
            EXPECT_FALSE(fs::exists(fs::symlink_status(sortie)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fiabilite, Entree_Illisible,
    ::testing::Values(
        Cas_Illisible{"Absente", [](const fs::path& d) { return d / "absente.feat"; },
                      "fichier introuvable"},
        Cas_Illisible{"DossierAbsent", [](const fs::path& d) { return d / "non" / "e.feat"; },
                      "fichier introuvable"},
        Cas_Illisible{"Dossier",
                      [](const fs::path& d) {
                          // A folder given a `.feat` name.
                          fs::create_directory(d / "dossier.feat");
                          return d / "dossier.feat";
                      },
                      "c'est un dossier, pas un fichier"},
        Cas_Illisible{"Fifo",
                      [](const fs::path& d) {
                          // The FIFO is created and no writer ever opens it.
                          EXPECT_EQ(::mkfifo((d / "tube.feat").c_str(), 0644), 0);
                          return d / "tube.feat";
                      },
                      "ce n'est pas un fichier ordinaire mais un tube nommé (FIFO)"},
        Cas_Illisible{"Peripherique", [](const fs::path&) { return fs::path("/dev/null"); },
                      "ce n'est pas un fichier ordinaire mais un périphérique (mode caractère)"},
        Cas_Illisible{"LectureRefusee",
                      [](const fs::path& d) {
                          // A minimal FEATURE file is written, so the permission is the only
                          // fault.
                          test::Ecrit_Fichier(d / "prive.feat", "[FICHIER]\r\nNbFeatures=0\r\n");
                          // Only the owner may read. A run as another user is refused on opening.
                          fs::permissions(d / "prive.feat", fs::perms::owner_read);
                          return d / "prive.feat";
                      },
                      "lecture refusée (Permission denied)", true},
        Cas_Illisible{"DossierFerme",
                      [](const fs::path& d) {
                          fs::create_directory(d / "ferme");
                          test::Ecrit_Fichier(d / "ferme" / "e.feat", "[FICHIER]\r\n");
                          // The file itself stays readable, but another user cannot enter the
                          // folder, so the path fails before the file is reached.
                          fs::permissions(d / "ferme", fs::perms::owner_all);
                          return d / "ferme" / "e.feat";
                      },
                      "accès refusé (Permission denied)", true},
        // A regular file whose reading fails: the process's own memory at address 0.
        Cas_Illisible{"ErreurDeLecture", [](const fs::path&) { return fs::path("/proc/self/mem"); },
                      "fichier illisible (Input/output error)"},
        // Files that are no FEATURE file: read as an empty plate, they would give an empty IGES
        // file in place of the earlier one.
        Cas_Illisible{"FichierVide",
                      [](const fs::path& d) {
                          // An empty file. If it were read as an empty plate, an earlier output
                          // would be replaced by an empty IGES file.
                          test::Ecrit_Fichier(d / "vide.feat", "");
                          return d / "vide.feat";
                      },
                      "fichier vide : ce n'est pas un fichier FEATURE"},
        Cas_Illisible{"OctetsQuelconques",
                      [](const fs::path& d) {
                          // 64 KiB of noise with seed 3 and no valid section after it. The first
                          // suite's seed 4 noise is followed by a valid file and is read.
                          test::Ecrit_Fichier(d / "image.feat", Bruit(1 << 16, 3));
                          return d / "image.feat";
                      },
                      "ni section [FICHIER] ni section FEAT : ce n'est pas un fichier FEATURE"}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

}  // namespace
}  // namespace brenvale
