// The 80-column records: cutting parameter strings into P records, Start records, the two
// Directory Entry records and the counters that tie them together.
#include "iges/enregistrements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/couleurs.h"

namespace brenvale {
namespace {

// The data columns (1-64) of every record of a Ligne_Section result, blanks included.
std::vector<std::string> Segments(const std::string& enregistrements)
{
    // Splits the text on "\r\n" and keeps the first 64 columns of each record, so padding blanks
    // are compared too. The last record has no line end, so `find` gives npos and `substr` takes
    // the rest of the string.
    std::vector<std::string> segments;
    std::size_t debut = 0;
    for (;;) {
        const auto fin = enregistrements.find("\r\n", debut);
        const auto r = enregistrements.substr(debut, fin == std::string::npos ? fin : fin - debut);
        // Each record must be exactly 80 columns wide: 64 data columns, then the 8-column DE
        // pointer, the section letter and a 7-digit sequence number.
        EXPECT_EQ(r.size(), 80u) << r;
        segments.push_back(r.substr(0, 64));
        if (fin == std::string::npos) {
            break;
        }
        // Skips the two bytes of "\r\n" so the next record starts at its first column.
        debut = fin + 2;
    }
    return segments;
}

// Pads a segment with blanks up to the 64 data columns. Callers pass segments of at most 64 bytes.
std::string Cadre(const std::string& s) { return s + std::string(64 - s.size(), ' '); }

struct Cas_Decoupe {
    const char* nom;
    std::string donnees;
    // A case lists the expected segments unpadded; the test pads them with `Cadre` before
    // comparing.
    std::vector<std::string> segments;  // before padding to column 64
};

class Decoupe_P : public ::testing::TestWithParam<Cas_Decoupe> {};

TEST_P(Decoupe_P, CoupeAuxVirgulesQuiSeparentLesParametres)
{
    const auto& cas = GetParam();
    // The P counter holds the sequence number of the next record. `Ligne_Section` advances it by
    // one for each record it writes.
    std::int32_t compteur = 5;
    // 7 is the DE number that every P record carries in columns 65-72.
    const auto r = Ligne_Section(cas.donnees, Section::P, 7, compteur);
    std::vector<std::string> attendus;
    for (const auto& s : cas.segments) {
        attendus.push_back(Cadre(s));
    }
    EXPECT_EQ(Segments(r), attendus);
    EXPECT_EQ(compteur, 5 + static_cast<std::int32_t>(cas.segments.size()));
    // Every record carries the DE number and its own sequence number.
    for (std::size_t i = 0; i < cas.segments.size(); ++i) {
        // Each record takes 82 bytes (80 columns plus "\r\n"), so record i starts at i * 82 and
        // its columns 65-80 start 64 bytes later. For i = 0 this gives "       7P0000005".
        // `to_string` gives a single digit only because no case has more than three segments.
        EXPECT_EQ(r.substr(i * 82 + 64, 16), "       7P000000" + std::to_string(5 + i));
    }
    EXPECT_NE(r.substr(r.size() - 2), "\r\n") << "the caller adds the last line end";
}

// The prefix is 55 bytes. Each case that uses it adds a text that cannot fit beside it in one
// 64-column record.
const std::string Prefixe_Note = "212,1,9,1.0,8.0,1,0.000,0.000,0,0,1.0000,2.0000,3.0000,";

// A cut falls after the last separating comma that fits in 64 columns. In "CentCinquante" that is
// a 62-byte first record, because the next value would reach column 69. Without any comma the cut
// is hard, at 64 (100 x become 64 + 36). Commas inside an nH text are not separators:
// "9HA,B,C,D,E" moves whole to the next record. A text too long for one record ("100H...") is
// itself cut at 64. A 64-byte whole string is split at column 40, while a 64-byte rest after a cut
// stays one record.
INSTANTIATE_TEST_SUITE_P(
    Enregistrements, Decoupe_P,
    ::testing::Values(
        Cas_Decoupe{"SoixanteTrois",
                    "116," + std::string(56, '1') + ",0;",
                    {"116," + std::string(56, '1') + ",0;"}},
        Cas_Decoupe{"SoixanteQuatreDerniereVirguleColonne40",
                    std::string(39, 'a') + "," + std::string(23, 'b') + ";",
                    {std::string(39, 'a') + ",", std::string(23, 'b') + ";"}},
        Cas_Decoupe{"CentCinquante",
                    "110,37.55,74.555,111.5555,148.5,185.55,222.555,259.5555,296.5,333.55,370.555,"
                    "407.5555,444.5,481.55,518.555,555.5555,592.5,629.55,666.555,703.5555,999;",
                    {"110,37.55,74.555,111.5555,148.5,185.55,222.555,259.5555,296.5,",
                     "333.55,370.555,407.5555,444.5,481.55,518.555,555.5555,592.5,",
                     "629.55,666.555,703.5555,999;"}},
        Cas_Decoupe{
            "SansVirgule", std::string(100, 'x'), {std::string(64, 'x'), std::string(36, 'x')}},
        Cas_Decoupe{"VirgulesDansUnTexte",
                    Prefixe_Note + "9HA,B,C,D,E,0,0;",
                    {Prefixe_Note, "9HA,B,C,D,E,0,0;"}},
        Cas_Decoupe{"VirguleDecimaleDansUneNote",
                    Prefixe_Note + "9HPROF 12,5,0,0;",
                    {Prefixe_Note, "9HPROF 12,5,0,0;"}},
        Cas_Decoupe{"TexteDeCentSansVirgule",
                    "212,1,100,1.0,8.0,1,0.000,0.000,0,0,1.0000,2.0000,3.0000,100H" +
                        std::string(100, 'X') + ",0,0;",
                    {"212,1,100,1.0,8.0,1,0.000,0.000,0,0,1.0000,2.0000,3.0000,",
                     "100H" + std::string(60, 'X'), std::string(40, 'X') + ",0,0;"}},
        // After the first cut the rest is exactly 64 columns: one record, not cut again.
        Cas_Decoupe{
            "ResteDeSoixanteQuatre",
            std::string(39, 'a') + "," + std::string(30, 'b') + "," + std::string(32, 'c') + ";",
            {std::string(39, 'a') + ",", std::string(30, 'b') + "," + std::string(32, 'c') + ";"}},
        // A group's name whose last byte, a comma, is the window's last column: that comma is
        // the text's, and the cut falls before the text.
        Cas_Decoupe{"NomFinissantParUneVirguleAuBord",
                    "406,1,55H" + std::string(54, 'n') + ",;",
                    {"406,1,", "55H" + std::string(54, 'n') + ",;"}},
        Cas_Decoupe{"TexteQuiFinitAuBordDeLaFenetre",
                    "212,1,5,1.0,8.0,1,0.000,0.000,0,0,1.0000,2.0000,3.0000,5HR12-8,0,0;",
                    {"212,1,5,1.0,8.0,1,0.000,0.000,0,0,1.0000,2.0000,3.0000,5HR12-8,", "0,0;"}}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

// Rebuilds the parameter string from the records to show that no cut fell inside the note's text.
TEST(Enregistrements, TexteDeLaNoteSeRelitSansBlancAjoute)
{
    // Joining the data columns and dropping the padding after each cut must give the text back:
    // a cut inside "PROF 12,5" would put blanks into it.
    std::int32_t compteur = 1;
    const auto r = Ligne_Section(Prefixe_Note + "9HPROF 12,5,0,0;", Section::P, 3, compteur);
    std::string joint;
    for (auto s : Segments(r)) {
        // Strips the padding blanks. For an all-blank segment, npos + 1 wraps to 0 and the whole
        // segment is erased.
        s.erase(s.find_last_not_of(' ') + 1);
        joint += s;
    }
    EXPECT_EQ(joint, Prefixe_Note + "9HPROF 12,5,0,0;");
}

// S records have 72 data columns, then "S" and a 7-digit sequence number. The DE argument 0
// appears nowhere in them.
TEST(Enregistrements, EnregistrementsDeDebut)
{
    const std::string t72(72, 'a');
    const std::string t100 = std::string(72, 'b') + std::string(28, 'c');
    std::int32_t compteur = 2;
    // A text of exactly 72 bytes fills the record with no padding. The counter goes from 2 to 3.
    EXPECT_EQ(Ligne_Section(t72, Section::S, 0, compteur), t72 + "S0000002");
    // The 28 bytes past column 72 are dropped, not carried into another record. Only the 72 'b'
    // bytes are kept.
    EXPECT_EQ(Ligne_Section(t100, Section::S, 0, compteur), std::string(72, 'b') + "S0000003");
    EXPECT_EQ(Ligne_Section("DATE", Section::S, 0, compteur),
              "DATE" + std::string(68, ' ') + "S0000004");
    // Three records were written from a start of 2, so the counter ends at 5.
    EXPECT_EQ(compteur, 5);
}

// A Start record holds at most 72 bytes and never ends inside a UTF-8 character: a character of
// 2, 3 or 4 bytes that column 72 would split goes, whole, out of the record. Bytes that are no
// UTF-8 (a Windows-1252 path) are characters of their own, cut anywhere.
TEST(Enregistrements, DebutSansCaractereCoupe)
{
    struct Cas {
        const char* nom;
        std::string caractere;
        bool utf8;
    };
    const Cas cas[] = {
        {"2 octets", "\xC3\xA9", true},
        {"3 octets", "\xE1\x81\x82", true},
        {"4 octets", "\xF0\x9F\x94\xA9", true},
        {"Windows-1252", "\xE9", false},
        {"suite invalide",
         "\xE1\x81"
         "A",
         false},
    };
    // `garde` is the number of text bytes the record keeps. Worked case: a 2-byte character after
    // 71 bytes ends at 73, beyond 72, so `garde` is 71 and column 72 is blank. After 70 bytes it
    // ends at 72 and fits, so `garde` is 72.
    for (const auto& c : cas) {
        // The character starts at every column from 66 to 73.
        for (std::size_t avant = 65; avant <= 72; ++avant) {
            SCOPED_TRACE(std::string(c.nom) + ", " + std::to_string(avant) + " octets avant");
            const std::string texte = std::string(avant, 'a') + c.caractere + "zzzzzzzz";
            const std::size_t fin = avant + c.caractere.size();
            // A non-UTF-8 byte, or a 3-byte lead byte that lacks its last continuation byte, is
            // cut like a single-byte character, so the record always keeps 72 bytes.
            const std::size_t garde = !c.utf8 || fin <= 72 ? 72 : avant;
            EXPECT_EQ(Longueur_Sans_Coupure(texte, 72), garde);
            std::int32_t compteur = 1;
            const std::string ligne = Ligne_Section(texte, Section::S, 0, compteur);
            EXPECT_EQ(ligne.substr(0, garde), texte.substr(0, garde));
            // Columns the dropped character would have used are blanks, not part of a character.
            EXPECT_EQ(ligne.substr(garde, 72 - garde), std::string(72 - garde, ' '));
            EXPECT_EQ(ligne.substr(72), "S0000001");
        }
    }
    // A text shorter than the limit keeps its own length.
    EXPECT_EQ(Longueur_Sans_Coupure("court", 72), 5u);
}

TEST(Enregistrements, CadresEtTexteAvantDernier)
{
    // `Cadre_Droite_8` right-justifies a value in 8 columns. A minus sign takes a column, so
    // -9999999 is the lowest value that fits and 99999999 the highest. Values needing a ninth
    // column throw.
    EXPECT_EQ(Cadre_Droite_8(7), "       7");
    EXPECT_EQ(Cadre_Droite_8(-12), "     -12");
    EXPECT_EQ(Cadre_Droite_8(9'999'999), " 9999999");
    EXPECT_EQ(Cadre_Droite_8(-9'999'999), "-9999999");
    EXPECT_EQ(Cadre_Droite_8(0), "       0");
    EXPECT_EQ(Cadre_Droite_8(99'999'999), "99999999");
    EXPECT_THROW(Cadre_Droite_8(100'000'000), Erreur_Sortie_IGES);
    EXPECT_THROW(Cadre_Droite_8(-10'000'000), Erreur_Sortie_IGES);
    EXPECT_THROW(Cadre_Droite_8(123'456'789), Erreur_Sortie_IGES);
    // A text longer than 64 bytes is returned unchanged, neither cut nor padded.
    EXPECT_EQ(Cadre_Gauche_64("ab"), "ab" + std::string(62, ' '));
    EXPECT_EQ(Cadre_Gauche_64(std::string(70, 'z')), std::string(70, 'z'));
    // `Texte_Avant_Dernier` returns the text before the last separator. It is empty when the only
    // separator is at the start or when there is none.
    EXPECT_EQ(Texte_Avant_Dernier("a,b,c", ','), "a,b");
    EXPECT_EQ(Texte_Avant_Dernier(",abc", ','), "");
    EXPECT_EQ(Texte_Avant_Dernier("abc", ','), "");
}

// Column ruler of the D records:
//   12345678 9-----16 17----24 25----32 33----40 41----48 49----56 57----64 65----72 73 74--80
TEST(Enregistrements, RecordsDuRepertoire)
{
    // Argument order, read from the columns: type, P pointer, matrix, the two digits in columns
    // 65-66, the two in 67-68, sequence, level. (100, 12, 9, 1, 0, 13, 1) puts "01" then "00" in
    // the status columns.
    EXPECT_EQ(Ligne_Repertoire_1(100, 12, 9, 1, 0, 13, 1),
              "     100      12       0       0       1       0       9       001000001D0000013");
    EXPECT_EQ(Ligne_Repertoire_1(110, 3, 0, 0, 1, 5, 1),
              "     110       3       0       0       1       0       0       000010001D0000005");
    // Here the order is type, the value for columns 25-32, the value for columns 17-24, sequence,
    // form. The label in columns 57-64 comes from the type: 108 gives PLANE and 110 gives LINE.
    // The form argument 1 is written for 108 but becomes 0 for 110.
    EXPECT_EQ(Ligne_Repertoire_2(122, 2, 2, 14, 0),
              "     122       0       2       2       0       0       0TABULATE00000001D0000014");
    EXPECT_EQ(Ligne_Repertoire_2(108, 1, 3, 8, 1),
              "     108       0       3       1       1       0       0PLANE   00000001D0000008");
    EXPECT_EQ(Ligne_Repertoire_2(110, 1, 3, 8, 1),
              "     110       0       3       1       0       0       0LINE    00000001D0000008");
    // A value of 2 in the first status pair is refused with an exception.
    EXPECT_THROW(Ligne_Repertoire_1(100, 1, 0, 2, 0, 1, 1), Erreur_Sortie_IGES);
}

struct Cas_Repertoire {
    const char* nom;
    Type_Entite type;
    Attributs_DE demandes;
    std::string premier;
    std::string second;
};

class Repertoire : public ::testing::TestWithParam<Cas_Repertoire> {};

TEST_P(Repertoire, ValeursFixesDuTypeRemplacentLesArguments)
{
    const auto& cas = GetParam();
    std::string sortie;
    std::int32_t compteur_d = 7;
    // Two P records written for it: compteur P is 12, so its first record is 10.
    Ecrit_Repertoire(sortie, cas.type, 12, 2, cas.demandes, compteur_d);
    // Each of the two D records ends with "\r\n", unlike the P records from `Ligne_Section`.
    EXPECT_EQ(sortie, cas.premier + "\r\n" + cas.second + "\r\n");
    // One entity uses two D records, so the D counter goes from 7 to 9.
    EXPECT_EQ(compteur_d, 9);
}

// Arguments: matrix 5, colour 4, blanked, subordinate, form 1.
const Attributs_DE Tout{5, 4, 1, 1, 1};

// Which requested attributes the type keeps, read off the rows. The matrix is written as 0 from
// type 120 upward. The colour becomes 2 for TABULATE, AXIS, SPACETXT and COLOR. The "01" in
// columns 67-68 is dropped for types 102, 108, 122, 124, 212 and 314. Only type 108 keeps form 1.
// Type 314 also gets level 0 and "00" in columns 65-66.
INSTANTIATE_TEST_SUITE_P(
    Enregistrements, Repertoire,
    ::testing::Values(
        Cas_Repertoire{
            "Arc", Type_Entite::Arc, Tout,
            "     100      10       0       0       1       0       5       001010001D0000007",
            "     100       0       4       2       0       0       0CIRCLE  00000001D0000008"},
        Cas_Repertoire{
            "Composite", Type_Entite::Composite, Tout,
            "     102      10       0       0       1       0       5       001000001D0000007",
            "     102       0       4       2       0       0       0COMPOSIT00000001D0000008"},
        Cas_Repertoire{
            "Plan", Type_Entite::Plan, Tout,
            "     108      10       0       0       1       0       5       001000001D0000007",
            "     108       0       4       2       1       0       0PLANE   00000001D0000008"},
        Cas_Repertoire{
            "Ligne", Type_Entite::Ligne, Tout,
            "     110      10       0       0       1       0       5       001010001D0000007",
            "     110       0       4       2       0       0       0LINE    00000001D0000008"},
        Cas_Repertoire{
            "Point", Type_Entite::Point, Tout,
            "     116      10       0       0       1       0       5       001010001D0000007",
            "     116       0       4       2       0       0       0POINT   00000001D0000008"},
        Cas_Repertoire{
            "Revolution", Type_Entite::Revolution, Tout,
            "     120      10       0       0       1       0       0       001010001D0000007",
            "     120       0       4       2       0       0       0REVSURF 00000001D0000008"},
        Cas_Repertoire{
            "CylindreTabule", Type_Entite::Cylindre_Tabule, Tout,
            "     122      10       0       0       1       0       0       001000001D0000007",
            "     122       0       2       2       0       0       0TABULATE00000001D0000008"},
        Cas_Repertoire{
            "Matrice", Type_Entite::Matrice, Tout,
            "     124      10       0       0       1       0       0       001000001D0000007",
            "     124       0       2       2       0       0       0AXIS    00000001D0000008"},
        Cas_Repertoire{
            "CourbeSurSurface", Type_Entite::Courbe_Sur_Surface, Tout,
            "     142      10       0       0       1       0       0       001010001D0000007",
            "     142       0       4       2       0       0       0CONS    00000001D0000008"},
        Cas_Repertoire{
            "SurfaceLimitee", Type_Entite::Surface_Limitee, Tout,
            "     144      10       0       0       1       0       0       001010001D0000007",
            "     144       0       4       2       0       0       0FACE    00000001D0000008"},
        Cas_Repertoire{
            "Note", Type_Entite::Note, Tout,
            "     212      10       0       0       1       0       0       001000001D0000007",
            "     212       0       2       2       0       0       0SPACETXT00000001D0000008"},
        Cas_Repertoire{
            "Couleur", Type_Entite::Couleur, Tout,
            "     314      10       0       0       0       0       0       000000001D0000007",
            "     314       0       2       2       0       0       0COLOR   00000001D0000008"},
        Cas_Repertoire{
            "ArcVisibleDependant", Type_Entite::Arc, Attributs_DE{0, 7, 0, 1, 0},
            "     100      10       0       0       1       0       0       000010001D0000007",
            "     100       0       7       2       0       0       0CIRCLE  00000001D0000008"}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

TEST(Enregistrements, AttributsEcritsPourUnApercu)
{
    // Returns the values `Ecrit_Repertoire` would write, so a preview can show them without
    // writing records. They match the TABULATE row above.
    const auto e = Attributs_Ecrits(Type_Entite::Cylindre_Tabule, Attributs_DE{5, 4, 1, 1, 1});
    EXPECT_EQ(e.Etiquette, "TABULATE");
    EXPECT_EQ(e.Niveau, 1);
    EXPECT_EQ(e.Attributs.Couleur, 2);
    EXPECT_EQ(e.Attributs.Matrice, 0);
    EXPECT_EQ(e.Attributs.Masque, 1);
    EXPECT_EQ(e.Attributs.Subordonne, 0);
    EXPECT_EQ(e.Attributs.Forme, 0);
    EXPECT_EQ(Attributs_Ecrits(Type_Entite::Couleur, {}).Niveau, 0);
}

TEST(Enregistrements, DeuxEntitesDeSuite)
{
    std::string p;
    std::string d;
    std::int32_t compteur_p = 1;
    std::int32_t compteur_d = 1;
    for (int i = 0; i < 2; ++i) {
        const auto avant = compteur_p;
        // The P record points back to its DE, which is numbered by the D counter before
        // `Ecrit_Repertoire` advances it: 1 for the first point and 3 for the second.
        Ajoute_Ligne_Section(p, "116,0.0000,0.0000,0.0000,0;", Section::P, compteur_d, compteur_p);
        // The pointer written is the P counter after the append minus the records just written.
        // For the first point that is 2 - 1 = 1.
        Ecrit_Repertoire(d, Type_Entite::Point, compteur_p, compteur_p - avant, {}, compteur_d);
    }
    EXPECT_EQ(compteur_p, 3);
    EXPECT_EQ(compteur_d, 5);
    EXPECT_EQ(d.substr(0, 16), "     116       1");
    EXPECT_EQ(d.substr(73, 7), "0000001");
    EXPECT_EQ(d.substr(82 + 73, 7), "0000002");
    // The second entity's D records start at 2 * 82 = 164, and their P pointer is 2.
    EXPECT_EQ(d.substr(164, 16), "     116       2");
    EXPECT_EQ(d.substr(164 + 73, 7), "0000003");
    EXPECT_EQ(p.substr(64, 16), "       1P0000001");
    EXPECT_EQ(p.substr(82 + 64, 16), "       3P0000002");
}

TEST(Enregistrements, CompteursAuDelaDe16Bits)
{
    // The old 16-bit counters failed at 32767; the format allows seven digits.
    std::int32_t compteur = 32767;
    // A sequence number past 32767 is written with 7 digits ("0032767"), and a DE number of 40001
    // fits its 8 columns.
    EXPECT_EQ(Ligne_Section("116,0;", Section::P, 40001, compteur).substr(64), "   40001P0032767");
    compteur = 9'999'999;
    EXPECT_EQ(Ligne_Section("116,0;", Section::P, 1, compteur).substr(72), "P9999999");
    // The previous call left the counter at 10000000, which needs eight digits, so the next record
    // throws.
    EXPECT_THROW(Ligne_Section("116,0;", Section::P, 1, compteur), Erreur_Sortie_IGES);
}

TEST(Enregistrements, LimiteDesEnregistrementsNeChangeRien)
{
    const std::string long_texte = "110," + std::string(40, '1') + "," + std::string(30, '2') + ";";
    // The cut falls after the comma at column 45, which leaves 31 bytes for a second record.
    ASSERT_EQ(long_texte.size(), 76u);  // two records
    std::string sortie = "avant";
    std::int32_t compteur = 9;
    // The last argument is the highest allowed record number. Records 9 and 10 fit a limit of 10,
    // so the counter becomes 11.
    Ajoute_Ligne_Section(sortie, long_texte, Section::P, 1, compteur, 10);
    EXPECT_EQ(compteur, 11);

    sortie = "avant";
    compteur = 10;
    try {
        // Starting at 10, the second record would be number 11.
        Ajoute_Ligne_Section(sortie, long_texte, Section::P, 1, compteur, 10);
        FAIL() << "record 11 is beyond the limit";
    } catch (const Erreur_Sortie_IGES& e) {
        EXPECT_NE(std::string(e.what()).find("limite est de 10"), std::string::npos) << e.what();
    }
    // The check happens before anything is written: the output and the counter are left as they
    // were, with no first record appended.
    EXPECT_EQ(sortie, "avant");
    EXPECT_EQ(compteur, 10);

    std::int32_t compteur_d = 9;
    Ecrit_Repertoire(sortie, Type_Entite::Point, 2, 1, {}, compteur_d, 10);
    EXPECT_EQ(compteur_d, 11);
    const auto taille = sortie.size();
    // Records 11 and 12 against a limit of 11: the second D record is over the limit, so neither
    // record is written.
    EXPECT_THROW(Ecrit_Repertoire(sortie, Type_Entite::Point, 2, 1, {}, compteur_d, 11),
                 Erreur_Sortie_IGES);
    EXPECT_EQ(sortie.size(), taille);
    EXPECT_EQ(compteur_d, 11);
    Attributs_DE masque_invalide;
    // A value of 3 in this field is refused, just as 2 was in `Ligne_Repertoire_1`.
    masque_invalide.Masque = 3;
    EXPECT_THROW(Ecrit_Repertoire(sortie, Type_Entite::Point, 2, 1, masque_invalide, compteur_d),
                 Erreur_Sortie_IGES);
    EXPECT_EQ(sortie.size(), taille) << "a refused entity leaves no half record";
}

TEST(Enregistrements, GlobalEtTerminaison)
{
    const auto g = Enregistrements_Globaux();
    EXPECT_EQ(
        g,
        ",,,,,8HIGES 5.1,32,45,7,324,15,,1.,2,2HMM,1,0.35,13H030218.122354,      G0000001\r\n"
        "1.D-02,0.,,,4,0,13H030218.122354;                                       G0000002\r\n");
    // Each count is written as its section letter and 7 digits, then blanks up to column 72, then
    // the single T record's own number.
    EXPECT_EQ(Ligne_Terminaison(4, 2, 26, 14),
              "S0000004G0000002D0000026P0000014" + std::string(40, ' ') + "T0000001");
}

TEST(Couleurs, TableDesLibelles)
{
    // Matching is exact: "texte" in lower case, "Fond " with a trailing blank and the empty label
    // all give 8, as "Noir" does.
    const std::vector<std::pair<const char*, int>> table{
        {"Rectangle", 2},   {"Oblong", 5},  {"Circulaire", 7}, {"Yellow", 5}, {"Lamage", 4},
        {"Fond_Lamage", 5}, {"Fond", 3},    {"Side", 4},       {"Texte", 1},  {"Green", 3},
        {"Blue", 4},        {"Magenta", 6}, {"Red", 2},        {"Cyan", 7},   {"White", 8},
        {"texte", 8},       {"", 8},        {"Fond ", 8},      {"Noir", 8}};
    for (const auto& [libelle, couleur] : table) {
        EXPECT_EQ(Couleur_Libelle(libelle), couleur) << '"' << libelle << '"';
    }
}

}  // namespace
}  // namespace brenvale
