// Inputs that the number rule or the file's structure read otherwise than their author meant: a
// decimal comma, a unit after a number, a broken NbFeatures, sections beyond it, an empty file, a
// file saved as UTF-8 or UTF-16 with its byte order mark. Each is read as the rule says, so the
// file written has the bytes of its plain equivalent, and each is said: a log line, status 4 and
// the count in the summary (none for an encoding read whole).
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fiabilite/fichier_converti.h"
#include "support/iges_structure.h"
#include "support/support.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::Fichier;
using test::Section;
using test::Trou;

std::string Trous(int nombre)
{
    std::string s;
    for (int n = 1; n <= nombre; ++n) {
        s += Section(n, Trou);
    }
    return s;
}

// Windows-1252 text (ASCII, and letters from 0xA0 up, which are their own code points) as UTF-16
// with its byte order mark.
std::string UTF16(const std::string& texte, bool petit_boutiste)
{
    std::string s = petit_boutiste ? "\xFF\xFE"s : "\xFE\xFF"s;
    for (const char c : texte) {
        if (petit_boutiste) {
            s += c;
            s += '\0';
        } else {
            s += '\0';
            s += c;
        }
    }
    return s;
}

const std::string Piece_1252 =
    "NOM=Pi\xE8"
    "ce \x80 10\r\n";
const std::string Piece_UTF8 =
    "NOM=Pi\xC3\xA8"
    "ce \xE2\x82\xAC 10\r\n";

struct Cas_Lecture {
    const char* nom;
    std::string octets;
    std::string equivalent;  // what the rule made of it: the same IGES bytes
    int statut;
    std::string ligne;  // a whole line of the log
    std::string bilan;  // a fragment of the summary on standard error; empty: no summary
};

void PrintTo(const Cas_Lecture& cas, std::ostream* os) { *os << cas.nom; }

using Resultat = test::Conversion;

class Lecture_Signalee : public ::testing::TestWithParam<Cas_Lecture>,
                         protected test::Fichier_Converti {};

TEST_P(Lecture_Signalee, DiteEtEcriteCommeLaRegleLaLit)
{
    const Cas_Lecture& cas = GetParam();
    const Resultat r = Convertit(cas.octets);
    ASSERT_EQ(r.statut, cas.statut) << r.sortie << r.erreurs;
    EXPECT_NE(r.sortie.find("\n" + cas.ligne + "\n"), std::string::npos) << r.sortie;
    if (cas.bilan.empty()) {
        EXPECT_EQ(r.erreurs, "");
    } else {
        EXPECT_NE(r.erreurs.find("relecture imparfaite"), std::string::npos) << r.erreurs;
        EXPECT_NE(r.erreurs.find(cas.bilan), std::string::npos) << r.erreurs;
    }
    EXPECT_EQ(test::Analyse_Fichier_IGES(igs).Problemes, std::vector<std::string>{});
    fs::remove(igs);  // what is compared is the plain file's own output
    const Resultat equivalent = Convertit(cas.equivalent);
    ASSERT_FALSE(equivalent.igs.empty()) << equivalent.erreurs;
    EXPECT_TRUE(r.igs == equivalent.igs) << "the bytes written differ from the plain file's";
}

INSTANTIATE_TEST_SUITE_P(
    Fiabilite, Lecture_Signalee,
    ::testing::Values(
        Cas_Lecture{"VirguleDecimale", Fichier("1", Section(1, "HAUTEUR=12,5\r\n" + Trou)),
                    Fichier("1", Section(1, "HAUTEUR=12\r\n" + Trou)), 4,
                    "Feature FEAT1 : HAUTEUR « 12,5 » lu comme 12",
                    ", 1 valeur(s) lue(s) en partie"},
        Cas_Lecture{"UniteApresLeNombre", Fichier("1", Section(1, "DIAM_2=8 mm\r\n" + Trou)),
                    Fichier("1", Section(1, "DIAM_2=8\r\n" + Trou)), 4,
                    "Feature FEAT1 : DIAM_2 « 8 mm » lu comme 8", ", 1 valeur(s) lue(s) en partie"},
        Cas_Lecture{"Lettres", Fichier("1", Section(1, "PROF_LAMAGE=abc\r\n" + Trou)),
                    Fichier("1", Section(1, "PROF_LAMAGE=0\r\n" + Trou)), 4,
                    "Feature FEAT1 : PROF_LAMAGE « abc » lu comme 0",
                    ", 1 valeur(s) lue(s) en partie"},
        Cas_Lecture{"PointAVirgule", Fichier("1", Section(1, "3D_ORI=1,5;2;3,25\r\n" + Trou)),
                    Fichier("1", Section(1, "3D_ORI=1;2;3\r\n" + Trou)), 4,
                    "Feature FEAT1 : 3D_ORI « 1,5;2;3,25 » lu comme 1;2;3",
                    ", 1 valeur(s) lue(s) en partie"},
        // A unit after the point's last number: that number alone is read in part.
        Cas_Lecture{"PointDernierNombre", Fichier("1", Section(1, "3D_ORI=1;2;3 mm\r\n" + Trou)),
                    Fichier("1", Section(1, "3D_ORI=1;2;3\r\n" + Trou)), 4,
                    "Feature FEAT1 : 3D_ORI « 1;2;3 mm » lu comme 1;2;3",
                    ", 1 valeur(s) lue(s) en partie"},
        Cas_Lecture{"NbFeaturesLettres", Fichier("abc", Trous(1)), Fichier("0", ""), 4,
                    "Fichier : NbFeatures « abc » lu comme 0", ", 1 valeur(s) lue(s) en partie"},
        Cas_Lecture{"NbFeaturesAvecVirgule", Fichier("2,7", Trous(3)), Fichier("2", Trous(2)), 4,
                    "Fichier : NbFeatures « 2,7 » lu comme 2", ", 1 valeur(s) lue(s) en partie"},
        Cas_Lecture{"NbFeaturesNegatif", Fichier("-5", Trous(1)), Fichier("0", ""), 4,
                    "Fichier : NbFeatures « -5 » inférieur à 0, lu comme 0",
                    ", 2 défaut(s) du fichier"},
        Cas_Lecture{"NbFeaturesAuDelaDe16Bits", Fichier("2147483648", Trous(1)), Fichier("0", ""),
                    4, "Fichier : NbFeatures « 2147483648 » supérieur à 32767, lu comme 0",
                    ", 2 défaut(s) du fichier"},
        Cas_Lecture{"NbFeaturesHorsLimites", Fichier("1e999", ""), Fichier("0", ""), 4,
                    "Fichier : NbFeatures « 1e999 » hors limites, lu comme 0",
                    ", 1 défaut(s) du fichier"},
        Cas_Lecture{"NbFeaturesAbsent", "[FICHIER]\r\nFichier=essai\r\n" + Trous(1),
                    Fichier("0", ""), 4, "Fichier : NbFeatures absent, lu comme 0",
                    ", 2 défaut(s) du fichier"},
        Cas_Lecture{"SansSectionFichier", Trous(1), Fichier("0", ""), 4,
                    "Fichier : pas de section [FICHIER], NbFeatures lu comme 0",
                    ", 2 défaut(s) du fichier"},
        // FEAT007 is no FEATn: not counted among the sections beyond.
        Cas_Lecture{"SectionsAuDelaDeNbFeatures", Fichier("5", Trous(23) + "[FEAT007]\r\n" + Trou),
                    Fichier("5", Trous(5)), 4,
                    "Fichier : 18 section(s) FEAT au-delà de NbFeatures=5 non lue(s)",
                    ", 1 défaut(s) du fichier"},
        Cas_Lecture{"UTF8AvecMarque", "\xEF\xBB\xBF" + Fichier("1", Section(1, Piece_UTF8 + Trou)),
                    Fichier("1", Section(1, Piece_1252 + Trou)), 0,
                    "Fichier : texte UTF-8 (marque d'ordre des octets), lu en Windows-1252", ""},
        Cas_Lecture{"UTF8HorsDeWindows1252",
                    "\xEF\xBB\xBF" + Fichier("1", Section(1, "NOM=a \xE2\x86\x92 b\r\n" + Trou)),
                    Fichier("1", Section(1, "NOM=a ? b\r\n" + Trou)), 4,
                    "Fichier : 1 caractère(s) hors de Windows-1252 lu(s) comme « ? »",
                    ", 1 défaut(s) du fichier"},
        Cas_Lecture{"UTF16PetitBoutiste",
                    UTF16(Fichier("1", Section(1,
                                               "NOM=Pi\xE8"
                                               "ce\r\n" +
                                                   Trou)),
                          true),
                    Fichier("1", Section(1,
                                         "NOM=Pi\xE8"
                                         "ce\r\n" +
                                             Trou)),
                    0, "Fichier : texte UTF-16 LE (marque d'ordre des octets), lu en Windows-1252",
                    ""},
        Cas_Lecture{"UTF16GrandBoutiste",
                    UTF16(Fichier("1", Section(1,
                                               "NOM=Pi\xE8"
                                               "ce\r\n" +
                                                   Trou)),
                          false),
                    Fichier("1", Section(1,
                                         "NOM=Pi\xE8"
                                         "ce\r\n" +
                                             Trou)),
                    0, "Fichier : texte UTF-16 BE (marque d'ordre des octets), lu en Windows-1252",
                    ""}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

// A value read in part is a row of the check, under its feature; a fault of the file has its own,
// and is enough for status 4. The line telling a byte order mark is no fault: no row, status 0.
TEST(Lecture_Signalee_Controle, UneRangeeParValeurEtParDefaut)
{
    struct Cas {
        const char* nom;
        std::string octets;
        int statut;
        std::string rangees;  // the whole standard output
    };
    const Cas cas[] = {
        {"valeur et défaut", Fichier("1", Section(1, "HAUTEUR=12,5\r\n" + Trou) + Section(2, Trou)),
         4,
         "Fichier : 1 section(s) FEAT au-delà de NbFeatures=1 non lue(s)\n"
         "FEAT1 « T » : HAUTEUR « 12,5 » lu comme 12\n"},
        {"défaut seul", Fichier("1", Trous(2)), 4,
         "Fichier : 1 section(s) FEAT au-delà de NbFeatures=1 non lue(s)\n"},
        {"marque UTF-8", "\xEF\xBB\xBF" + Fichier("1", Trous(1)), 0, ""},
    };
    test::Dossier_Temporaire dossier;
    const fs::path entree = dossier / "entree.feat";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        test::Ecrit_Fichier(entree, c.octets);
        const test::Lancement r = test::Lance_Convertisseur({"--check", entree.string()});
        EXPECT_EQ(r.statut, c.statut) << r.erreurs;
        EXPECT_EQ(r.sortie, c.rangees);
    }
}

// A failed output names the feature by its NOM and the file by its path: both may hold
// Windows-1252 bytes (the FEATURE file's, a name made on Windows), and standard error shows them
// as UTF-8 like every other line. The IGES bytes would keep them as they are.
TEST(Erreurs_En_UTF8, NomEtCheminWindows1252)
{
    test::Dossier_Temporaire dossier;
    const fs::path entree = dossier / "entree.feat";
    const fs::path sortie = dossier / "sortie-\xE9.igs";
    test::Ecrit_Fichier(entree, Fichier("1",
                                        "[FEAT1]\r\nTYPE_FEATURE=TYPE1\r\nNOM=Pi\xE8"
                                        "ce\r\nDIAMETRE=6\r\nHAUTEUR=10\r\n"
                                        "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;0;1\r\n"));
    const test::Lancement r = test::Lance_Convertisseur({entree.string(), sortie.string()});
    EXPECT_EQ(r.statut, 3);
    const std::string& texte = r.erreurs;
    EXPECT_NE(texte.find("sortie-\xC3\xA9.igs"), std::string::npos) << texte;
    EXPECT_NE(texte.find("« Pi\xC3\xA8"
                         "ce »"),
              std::string::npos)
        << texte;
    EXPECT_EQ(texte.find('\xE9'), std::string::npos) << texte;
    EXPECT_EQ(texte.find('\xE8'), std::string::npos) << texte;
}

}  // namespace
}  // namespace brenvale
