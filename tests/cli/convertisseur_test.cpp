/*
 * Tests of the brenvale-convert command line, each run through test::Lance_Convertisseur and
 * judged by its exit status, its standard output (the log) and its standard error. The fixture
 * gives every test a fresh temporary folder holding plaque.feat with the three-feature Plaque, and
 * most tests write their outputs beside it in that same folder. The statuses checked are 0 for
 * success, 1 for a usage error, 2 for an input that cannot be read, 3 when the output cannot be
 * written and 4 when a file was written but the reading met a problem. The parameterised
 * Relecture_Signalee cases check the log, status and summary against a one-feature file, both in a
 * dry run and in a real write.
 */
#include "cli/convertisseur.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "brenvale_version.h"
#include "support/lancement.h"
#include "support/support.h"

namespace brenvale {
namespace {

using test::Dossier_Temporaire;
using test::Ecrit_Fichier;
using test::Lit_Fichier;

// One hole of each family and a slot; T1 has a depth with decimals so the note shows the
// regional separator.
constexpr std::string_view Plaque =
    "[FICHIER]\r\nFichier=plaque\r\nCommentaire=essai\r\nNbFeatures=3\r\n"
    "[FEAT1]\r\nTYPE_FEATURE=TYPE1\r\nNOM=T1\r\nDIAMETRE=10\r\nHAUTEUR=12.5\r\n"
    "3D_ORI=0;0;-12.5\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n"
    "[FEAT2]\r\nTYPE_FEATURE=TYPE3\r\nNOM=R1\r\nLONGUEUR=30\r\nLARGEUR=10\r\nRAYON=5\r\nHAUTEUR="
    "5\r\n"
    "3D_ORI=50;0;-5\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n"
    "[FEAT3]\r\nTYPE_FEATURE=TYPE3\r\nNOM=P1\r\nLONGUEUR=40\r\nLARGEUR=20\r\nRAYON=3\r\nHAUTEUR="
    "6\r\n"
    "3D_ORI=100;0;-6\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";

using Resultat = test::Lancement;

// Gives every test one runner; the environment defaults to a value-initialised
// Environnement_Conversion, so only the locale test sets a field.
Resultat Lance(const std::vector<std::string>& arguments,
               const Environnement_Conversion& environnement = {})
{
    return test::Lance_Convertisseur(arguments, environnement);
}

// Each test gets its own folder, so outputs and leftovers from one test never reach another.
class Convertisseur : public ::testing::Test {
protected:
    Dossier_Temporaire dossier;
    // Built from dossier, which is declared first and so is constructed first; swapping the two
    // members would read a folder that does not exist yet.
    std::string entree = (dossier / "plaque.feat").string();
    void SetUp() override { Ecrit_Fichier(entree, Plaque); }
};

TEST_F(Convertisseur, DryRunReportsTheReadingAndWritesNothing)
{
    const Resultat r = Lance({"--dry-run", entree});
    EXPECT_EQ(0, r.statut) << r.erreurs;
    // TYPE3 holds both FEAT2 and FEAT3, yet the records split them into one oblong and one
    // rectangle; TYPE2 is listed with 0 even though the plate has none.
    EXPECT_EQ("Relecture : " + entree +
                  "\n"
                  "Fin de Relecture : 3 Feature(s) trouvé(s)\n"
                  "TYPE1 -> 1 Feature(s)\n"
                  "TYPE2 -> 0 Feature(s)\n"
                  "TYPE3 -> 2 Feature(s)\n"
                  "Enregistrements : 1 Circulaire(s), 1 Oblong(s), 1 Rectangle(s)\n",
              r.sortie);
    EXPECT_EQ("", r.erreurs);
    EXPECT_FALSE(std::filesystem::exists(dossier / "plaque.igs"));
}

TEST_F(Convertisseur, WritesBesideTheInputByDefault)
{
    const Resultat r = Lance({entree});
    ASSERT_EQ(0, r.statut) << r.erreurs;
    const auto igs = dossier / "plaque.igs";
    ASSERT_TRUE(std::filesystem::exists(igs));
    EXPECT_NE(std::string::npos, r.sortie.find("Ecriture : " + igs.string() + "\n"));
    EXPECT_NE(std::string::npos, r.sortie.find("Ecriture IGES 1 Circulaire(s)\n"
                                               "Ecriture IGES 1 Oblong(s)\n"
                                               "Ecriture IGES 1 Rectangle(s)\n"));
    const std::string contenu = Lit_Fichier(igs);
    // rfind at position 0 tests a prefix: the file must open with the Start section's first
    // record, 72 asterisks, S, sequence 0000001 and CRLF.
    EXPECT_EQ(
        0u,
        contenu.rfind(
            "************************************************************************S0000001\r\n",
            0));
    // The writing must leave no sibling files with the ~P or ~D suffix beside the output.
    EXPECT_FALSE(std::filesystem::exists(igs.string() + "~P"));
    EXPECT_FALSE(std::filesystem::exists(igs.string() + "~D"));
}

// --groupes adds the groups after the same entities and says so in the log; the dry run's report
// is the same with it; the help lists it.
TEST_F(Convertisseur, GroupesOption)
{
    const auto sans = (dossier / "sans.igs").string();
    const auto avec = (dossier / "avec.igs").string();
    const Resultat r_sans = Lance({entree, sans});
    const Resultat r_avec = Lance({"--groupes", entree, avec});
    ASSERT_EQ(0, r_sans.statut) << r_sans.erreurs;
    ASSERT_EQ(0, r_avec.statut) << r_avec.erreurs;
    // Without the option no log line mentions groups; with it, the groups line follows the
    // rectangles directly.
    EXPECT_EQ(r_sans.sortie.find("Groupe(s)"), std::string::npos);
    EXPECT_NE(r_avec.sortie.find("Ecriture IGES 1 Rectangle(s)\nEcriture IGES 3 Groupe(s)\n"),
              std::string::npos)
        << r_avec.sortie;
    const std::string a = Lit_Fichier(sans);
    const std::string b = Lit_Fichier(avec);
    EXPECT_GT(b.size(), a.size());
    // The text "402," serves as the mark of the group entities, present only in the grouped file.
    EXPECT_NE(b.find("402,"), std::string::npos);
    // IGES strings carry their length before H: 6Hplaque; is the six letters of the input's stem.
    EXPECT_NE(b.find("6Hplaque;"), std::string::npos) << "the root is named after the input";
    EXPECT_EQ(a.find("402,"), std::string::npos);

    const Resultat essai = Lance({"--dry-run", entree});
    const Resultat essai_groupes = Lance({"--dry-run", "--groupes", entree});
    // The dry run's report and status must not change with --groupes.
    EXPECT_EQ(essai.sortie, essai_groupes.sortie);
    EXPECT_EQ(essai.statut, essai_groupes.statut);

    EXPECT_NE(Lance({"--help"}).sortie.find("  --groupes "), std::string::npos);
}

TEST_F(Convertisseur, SourceDateEpochMakesOutputsReproducible)
{
    const auto a = (dossier / "a.igs").string();
    const auto b = (dossier / "b.igs").string();
    // a.igs and b.igs are compared unchanged, so unlike the STEP header below, the IGES bytes must
    // not depend on the output's name.
    ASSERT_EQ(0, Lance({entree, a}).statut);
    ASSERT_EQ(0, Lance({entree, b}).statut);
    EXPECT_EQ(Lit_Fichier(a), Lit_Fichier(b));
    // 2023-11-14 22:13:20 UTC
    EXPECT_NE(std::string::npos, Lit_Fichier(a).find("DATE             : 2023-11-14 22:13:20"));
}

// The output's extension (.stp, .step, in any case) chooses STEP; --format says it outright, over
// the extension; IGES otherwise. Either is written through the same reading, log and statuses.
TEST_F(Convertisseur, StepChoisiParLExtensionOuParFormat)
{
    struct Cas {
        const char* nom;
        std::vector<std::string> arguments;
        std::string sortie;
        // True when the bytes must open with the STEP header rather than IGES.
        bool step;
    };
    const auto dans = [this](const char* nom) { return (dossier / nom).string(); };
    // Covers the extension in any case, --format overriding the extension either way, the default
    // name taking .stp, an unknown extension falling back to IGES, and an option given before --
    // still applying.
    const Cas cas[] = {
        {"extension .stp", {entree, dans("a.stp")}, dans("a.stp"), true},
        {"extension .step", {entree, dans("b.step")}, dans("b.step"), true},
        {"extension en capitales", {entree, dans("c.STP")}, dans("c.STP"), true},
        {"--format step vers .igs",
         {"--format", "step", entree, dans("d.igs")},
         dans("d.igs"),
         true},
        {"--format iges vers .stp",
         {"--format", "iges", entree, dans("e.stp")},
         dans("e.stp"),
         false},
        {"--format step sans sortie", {"--format", "step", entree}, dans("plaque.stp"), true},
        {"extension inconnue", {entree, dans("f.out")}, dans("f.out"), false},
        {"--format iges apres --",
         {"--format", "iges", "--", entree, dans("g.stp")},
         dans("g.stp"),
         false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Resultat r = Lance(c.arguments);
        ASSERT_EQ(0, r.statut) << r.erreurs;
        const std::string octets = Lit_Fichier(c.sortie);
        // The format is recognised by the first bytes only: STEP files open with ISO-10303-21; and
        // HEADER; on CRLF lines.
        EXPECT_EQ(c.step, octets.rfind("ISO-10303-21;\r\nHEADER;", 0) == 0);
        const std::string format = c.step ? "STEP" : "IGES";
        // The log names the chosen format on every count line, right after the Ecriture line.
        EXPECT_NE(std::string::npos, r.sortie.find("Ecriture : " + c.sortie +
                                                   "\n"
                                                   "Ecriture " +
                                                   format +
                                                   " 1 Circulaire(s)\n"
                                                   "Ecriture " +
                                                   format +
                                                   " 1 Oblong(s)\n"
                                                   "Ecriture " +
                                                   format + " 1 Rectangle(s)\n"))
            << r.sortie;
    }
    // SOURCE_DATE_EPOCH fixes the header's time stamp: two runs, the same bytes.
    const auto a = dans("h.stp");
    const auto b = dans("i.stp");
    ASSERT_EQ(0, Lance({entree, a}).statut);
    ASSERT_EQ(0, Lance({"--groupes", entree, b}).statut);
    std::string octets_b = Lit_Fichier(b);
    // The STEP header quotes the output's name, so 'i.stp' (7 characters with its quotes) is
    // swapped for 'h.stp' before comparing; if the name were absent, find would give npos and
    // replace would throw, failing the test.
    octets_b.replace(octets_b.find("'i.stp'"), 7, "'h.stp'");
    EXPECT_EQ(Lit_Fichier(a), octets_b) << "--groupes changes nothing in STEP";
    EXPECT_NE(std::string::npos, Lit_Fichier(a).find("'2023-11-14T22:13:20+00:00'"));

    // An unknown format, --format as the last argument and --format alone are all usage errors
    // with status 1.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--format", "dxf", entree},
          std::vector<std::string>{entree, "--format"}, std::vector<std::string>{"--format"}}) {
        const Resultat r = Lance(arguments);
        EXPECT_EQ(1, r.statut);
        EXPECT_NE(std::string::npos, r.erreurs.find("Usage : brenvale-convert")) << r.erreurs;
    }
    EXPECT_NE(std::string::npos,
              Lance({"--format", "dxf", entree}).erreurs.find("format inconnu « dxf »"));
    EXPECT_NE(Lance({"--help"}).sortie.find("  --format "), std::string::npos);
}

// The statuses are the format's as much as IGES's: 4 when the reading met a problem and the file
// was written, 3 when the output failed, the summary at the end either way.
TEST_F(Convertisseur, StepMemesStatuts)
{
    std::string texte(Plaque);
    // A decimal comma in HAUTEUR=12,5 (the 12 characters replaced) makes the value read only in
    // part, which is what turns the status to 4 while the file is still written.
    texte.replace(texte.find("HAUTEUR=12.5"), 12, "HAUTEUR=12,5");
    Ecrit_Fichier(entree, texte);
    const auto sortie = dossier / "plaque.stp";
    const Resultat ecrit = Lance({entree, sortie.string()});
    EXPECT_EQ(4, ecrit.statut) << ecrit.erreurs;
    EXPECT_TRUE(std::filesystem::exists(sortie));
    EXPECT_NE(std::string::npos, ecrit.erreurs.find(", 1 valeur(s) lue(s) en partie"))
        << ecrit.erreurs;
    // The folder "absent" does not exist, so the output cannot be created.
    const Resultat echoue = Lance({entree, (dossier / "absent" / "x.stp").string()});
    EXPECT_EQ(3, echoue.statut);
    EXPECT_NE(std::string::npos, echoue.erreurs.find("échec de l'écriture")) << echoue.erreurs;
    EXPECT_EQ(std::string::npos, echoue.sortie.find("ERREUR Ecriture STEP")) << echoue.sortie;
}

TEST_F(Convertisseur, LocaleChoosesTheNotesDecimalSeparator)
{
    struct Cas {
        const char* locale;
        const char* note;
    };
    // The note is a Hollerith string: 7HT1-12.5 is T1 and the depth, seven characters either way,
    // so only the separator differs between locales.
    const Cas cas[] = {
        {"C", "7HT1-12.5"},           {"C.UTF-8", "7HT1-12.5"},     {"", "7HT1-12.5"},
        {"en_US.UTF-8", "7HT1-12.5"}, {"fr_FR.UTF-8", "7HT1-12,5"}, {"de_DE", "7HT1-12,5"},
    };
    for (const auto& c : cas) {
        // The same output is rewritten on every pass, so each find reads only that pass's file.
        const auto sortie = (dossier / "note.igs").string();
        Environnement_Conversion environnement;
        environnement.Locale = c.locale;
        ASSERT_EQ(0, Lance({entree, sortie}, environnement).statut) << c.locale;
        EXPECT_NE(std::string::npos, Lit_Fichier(sortie).find(c.note)) << c.locale;
    }
}

TEST_F(Convertisseur, ReportsUsageErrors)
{
    // No arguments, an unknown option, three paths, and --check combined with an output or with
    // --dry-run each give status 1 and the usage text.
    const std::vector<std::vector<std::string>> cas = {
        {},
        {"--frobnicate", "x.feat"},
        {"a.feat", "b.igs", "c.igs"},
        {"--check", "a.feat", "b.igs"},
        {"--check", "--dry-run", "a.feat"},
    };
    for (const auto& arguments : cas) {
        const Resultat r = Lance(arguments);
        EXPECT_EQ(1, r.statut);
        EXPECT_NE(std::string::npos, r.erreurs.find("Usage : brenvale-convert"));
    }
    const Resultat aide = Lance({"--help"});
    EXPECT_EQ(0, aide.statut);
    EXPECT_NE(std::string::npos, aide.sortie.find("Usage : brenvale-convert"));
    // The help text breaks the status 4 description across two lines at this point.
    EXPECT_NE(std::string::npos, aide.sortie.find(", 4 fichier écrit mais\nrelecture imparfaite"));
    EXPECT_NE(std::string::npos, aide.sortie.find("--version"));
}

// The version comes from the project's one number and is printed the way the window's
// --version prints it, before any file is looked at.
TEST_F(Convertisseur, PrintsItsVersion)
{
    // -v is the short form, and with --version a file argument is never opened: status 0 and
    // nothing on standard error even for a missing file.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--version"}, {"-v"}, {"--version", "absent.feat"}}) {
        const Resultat r = Lance(arguments);
        EXPECT_EQ(0, r.statut);
        EXPECT_EQ("brenvale-convert " BRENVALE_VERSION "\n", r.sortie);
        EXPECT_EQ("", r.erreurs);
    }
    // After "--", it is a file name like any other.
    EXPECT_EQ(2, Lance({"--", "--version"}).statut);
}

TEST_F(Convertisseur, MissingOrUnreadableInputGivesStatus2)
{
    // Both a missing file and a directory count as an unreadable input, and standard error must
    // open with ATTENTION ERREUR.
    for (const std::string& chemin :
         {(dossier / "absent.feat").string(), dossier.chemin().string()}) {
        const Resultat r = Lance({chemin});
        EXPECT_EQ(2, r.statut);
        EXPECT_EQ(0u, r.erreurs.rfind("ATTENTION ERREUR\n", 0)) << r.erreurs;
    }
}

TEST_F(Convertisseur, FailedOutputGivesStatus3AndKeepsNothingPartial)
{
    const auto sortie = dossier / "absent" / "plaque.igs";
    const Resultat r = Lance({entree, sortie.string()});
    EXPECT_EQ(3, r.statut);
    EXPECT_NE(std::string::npos, r.erreurs.find("échec de l'écriture")) << r.erreurs;
    // The cause is printed once, on standard error; the log on standard output does not repeat it.
    EXPECT_EQ(std::string::npos, r.sortie.find("ERREUR Ecriture IGES")) << r.sortie;
    // find equals rfind only when "No such file" appears at most once, so the cause is never
    // repeated on standard error.
    EXPECT_EQ(r.erreurs.find("No such file"), r.erreurs.rfind("No such file")) << r.erreurs;
    // No partial file is left at the destination.
    EXPECT_FALSE(std::filesystem::exists(sortie));
}

TEST_F(Convertisseur, RefusesToWriteOverItsInput)
{
    const std::string avant = Lit_Fichier(entree);
    // The same path as input and output is refused as a write failure, and the input's bytes stay
    // as they were.
    const Resultat r = Lance({entree, entree});
    EXPECT_EQ(3, r.statut);
    EXPECT_EQ(avant, Lit_Fichier(entree));
}

TEST_F(Convertisseur, PointMessagesGoToStandardError)
{
    // 3D_ORI has two coordinates instead of three, with LF line ends; standard error must then
    // hold exactly the point message, the file and feature it came from, and the summary.
    Ecrit_Fichier(entree,
                  "[FICHIER]\nNbFeatures=1\n[FEAT1]\nTYPE_FEATURE=TYPE1\nDIAMETRE=4\nHAUTEUR=2\n"
                  "3D_ORI=1;2\n3D_NOR=0;0;-1\n3D_DIR=0;-1;0\n");
    const Resultat r = Lance({"--dry-run", entree});
    EXPECT_EQ(4, r.statut);
    EXPECT_EQ(
        "Erreur relecture point 1;2 = <1> Tab\n"
        "Fichier " +
            entree +
            ", feature FEAT1 (3D_ORI) : lu comme 0;0;0\n"
            "brenvale-convert : relecture imparfaite : 1 point(s) illisible(s), "
            "0 feature(s) ignorée(s), 0 type(s) de feature non traité(s)\n",
        r.erreurs);
    EXPECT_NE(std::string::npos,
              r.sortie.find("Feature FEAT1 : 3D_ORI illisible, lu comme 0;0;0\n"))
        << r.sortie;
}

// What the reading meets reaches the user three ways: a log line per problem (standard output),
// the exit status, and a summary that ends standard error. A frame made perpendicular is only
// logged.
struct Cas_Relecture {
    const char* nom;
    std::string feature;           // FEAT1, under NbFeatures = 1
    std::vector<std::string> log;  // lines expected on standard output, in order
    int statut;                    // written and --dry-run alike
    std::string bilan;             // the last line of standard error; empty: no summary
};

// Google Test calls this to print a parameter in failure messages, so a failing case shows only
// its name.
void PrintTo(const Cas_Relecture& c, std::ostream* os) { *os << c.nom; }

class Relecture_Signalee : public ::testing::TestWithParam<Cas_Relecture> {};

// The origin, normal and direction most cases share: the normal along -Z and the direction along
// -Y, perpendicular as given, so no correction is logged.
const std::string Repere_Droit = "3D_ORI=0;0;-10\n3D_NOR=0;0;-1\n3D_DIR=0;-1;0\n";

// In PointIllisible, 3D_ORI appears twice, first as abc and then from Repere_Droit, and the case
// still expects the illegible report; ValeurHorsLimites drops the feature for HAUTEUR=1e12; the
// rounded frame in the last case is only logged, with status 0 and no summary.
INSTANTIATE_TEST_SUITE_P(
    Convertisseur, Relecture_Signalee,
    ::testing::Values(
        Cas_Relecture{
            "Sain", "TYPE_FEATURE=TYPE1\nDIAMETRE=4\nHAUTEUR=10\n" + Repere_Droit, {}, 0, ""},
        Cas_Relecture{"PointIllisible",
                      "TYPE_FEATURE=TYPE1\nDIAMETRE=4\nHAUTEUR=10\n3D_ORI=abc\n" + Repere_Droit,
                      {"Feature FEAT1 : 3D_ORI illisible, lu comme 0;0;0"},
                      4,
                      "brenvale-convert : relecture imparfaite : 1 point(s) illisible(s), "
                      "0 feature(s) ignorée(s), 0 type(s) de feature non traité(s)"},
        Cas_Relecture{"ValeurHorsLimites",
                      "TYPE_FEATURE=TYPE1\nDIAMETRE=4\nHAUTEUR=1e12\n" + Repere_Droit,
                      {"Feature FEAT1 ignorée : valeur numérique hors limites"},
                      4,
                      "brenvale-convert : relecture imparfaite : 0 point(s) illisible(s), "
                      "1 feature(s) ignorée(s), 0 type(s) de feature non traité(s)"},
        Cas_Relecture{"TypeNonTraite",
                      "TYPE_FEATURE=TYPE4\nDIAMETRE=4\n" + Repere_Droit,
                      {"Type de feature non traitéTYPE4"},
                      4,
                      "brenvale-convert : relecture imparfaite : 0 point(s) illisible(s), "
                      "0 feature(s) ignorée(s), 1 type(s) de feature non traité(s)"},
        Cas_Relecture{"RepereRenduPerpendiculaire",
                      "TYPE_FEATURE=TYPE3\nLONGUEUR=50\nLARGEUR=28\nRAYON=3\nHAUTEUR=15\n"
                      "3D_ORI=0;0;0\n3D_NOR=0.27;0.53;-0.8\n3D_DIR=0.89;-0.46;0\n",
                      {"Feature FEAT1 : 3D_DIR rendu perpendiculaire à 3D_NOR"},
                      0,
                      ""}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

TEST_P(Relecture_Signalee, StatutLogEtBilan)
{
    const Cas_Relecture& c = GetParam();
    Dossier_Temporaire dossier;
    const std::string entree = (dossier / "f.feat").string();
    Ecrit_Fichier(entree, "[FICHIER]\nNbFeatures=1\n[FEAT1]\n" + c.feature);
    // Every case runs as a dry run and as a real write, and both must give the same status, log
    // and summary.
    for (const bool simulation : {true, false}) {
        SCOPED_TRACE(simulation ? "--dry-run" : "ecriture");
        const Resultat r = simulation ? Lance({"--dry-run", entree}) : Lance({entree});
        EXPECT_EQ(c.statut, r.statut) << r.erreurs;
        // The reading's own lines sit between "Relecture : " and "Fin de Relecture".
        std::string attendu = "Relecture : " + entree + "\n";
        for (const auto& ligne : c.log) {
            attendu += ligne + "\n";
        }
        attendu += "Fin de Relecture : ";
        // Prefix test: the log must open with Relecture, then exactly the expected lines, then Fin
        // de Relecture.
        EXPECT_EQ(0u, r.sortie.rfind(attendu, 0)) << r.sortie;
        if (c.bilan.empty()) {
            EXPECT_EQ(std::string::npos, r.erreurs.find("relecture imparfaite")) << r.erreurs;
        } else {
            // Guards the substr below, which would start from a wrapped-around position if
            // standard error were shorter than the summary.
            ASSERT_GE(r.erreurs.size(), c.bilan.size() + 1);
            EXPECT_EQ(c.bilan + "\n", r.erreurs.substr(r.erreurs.size() - c.bilan.size() - 1))
                << r.erreurs;
        }
        // f.igs must exist after the write and must not exist after the dry run.
        EXPECT_EQ(!simulation, std::filesystem::exists(dossier / "f.igs"));
    }
}

// A reading with problems whose writing then fails: status 3 (the writing's), and the summary
// still ends standard error, after the cause.
TEST_F(Convertisseur, FailedOutputAfterAProblemKeepsStatus3AndTheSummary)
{
    // FEAT4 has only its type, so its three points are missing, hence the 3 illegible points the
    // summary expects; NbFeatures=3 (12 characters) is then raised to 4 to count it.
    Ecrit_Fichier(entree, std::string(Plaque) + "[FEAT4]\nTYPE_FEATURE=TYPE1\n");
    std::string texte = Lit_Fichier(entree);
    texte.replace(texte.find("NbFeatures=3"), 12, "NbFeatures=4");
    Ecrit_Fichier(entree, texte);
    const Resultat r = Lance({entree, (dossier / "absent" / "x.igs").string()});
    EXPECT_EQ(3, r.statut);
    const auto cause = r.erreurs.find("échec de l'écriture");
    const auto bilan = r.erreurs.find(
        "brenvale-convert : relecture imparfaite : 3 point(s) "
        "illisible(s), 0 feature(s) ignorée(s), 0 type(s)");
    ASSERT_NE(std::string::npos, cause) << r.erreurs;
    ASSERT_NE(std::string::npos, bilan) << r.erreurs;
    // The writing's cause must come before the summary, which keeps its place at the end.
    EXPECT_LT(cause, bilan);
}

}  // namespace
}  // namespace brenvale
