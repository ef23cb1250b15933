#include "import/codage_fichier.h"

#include <gtest/gtest.h>

#include <string>

namespace brenvale {
namespace {

using namespace std::string_literals;

struct Cas_Codage {
    const char* nom;
    std::string octets;
    std::string attendu;  // Windows-1252 bytes
    const char* codage;   // nullptr: no byte order mark
    int remplaces;
};

// Byte order marks, the characters Windows-1252 has above 0x7F (its 0x80-0x9F row included),
// characters it lacks and malformed text: each lacking or malformed one becomes a counted "?".
TEST(Octets_Windows1252, cas)
{
    const Cas_Codage cas[] = {
        {"sans marque : inchangé",
         "NOM=Pi\xE8"
         "ce\r\n\xEF\xBB",
         "NOM=Pi\xE8"
         "ce\r\n\xEF\xBB",
         nullptr, 0},
        {"vide", "", "", nullptr, 0},
        {"UTF-8",
         "\xEF\xBB\xBFNOM=Pi\xC3\xA8"
         "ce \xE2\x82\xAC \xC5\x93 \xC2\xA0\xC3\xBF",
         "NOM=Pi\xE8"
         "ce \x80 \x9C \xA0\xFF",
         "UTF-8", 0},
        {"UTF-8 marque seule", "\xEF\xBB\xBF", "", "UTF-8", 0},
        {"UTF-8 hors de Windows-1252",
         "\xEF\xBB\xBF"
         "a\xE2\x86\x92"
         "b\xF0\x9F\x98\x80",
         "a?b?", "UTF-8", 2},
        {"UTF-8 mal formé",
         "\xEF\xBB\xBF"
         "a\xC3"
         "b\xED\xA0\x80"
         "c",
         "a?b???c", "UTF-8", 4},
        {"UTF-8 contrôle C1 non défini", "\xEF\xBB\xBF\xC2\x81\xC2\x80", "\x81?", "UTF-8", 1},
        {"UTF-16 LE",
         "\xFF\xFE"
         "A\0\xE9\0\xAC\x20\x92\x21"s,
         "A\xE9\x80?", "UTF-16 LE", 1},
        {"UTF-16 BE", "\xFE\xFF\0A\0\xE9\x20\xAC"s, "A\xE9\x80", "UTF-16 BE", 0},
        {"UTF-16 paire de substitution",
         "\xFF\xFE\x3D\xD8\x00\xDE"
         "A\0"s,
         "?A", "UTF-16 LE", 1},
        // The pair in the file's last four bytes is still one character (one "?", not two).
        {"UTF-16 paire de substitution en fin de fichier",
         "\xFF\xFE"
         "A\0\x3D\xD8\x00\xDE"s,
         "A?", "UTF-16 LE", 1},
        {"UTF-16 substitut seul",
         "\xFF\xFE\x00\xDC"
         "A\0"s,
         "?A", "UTF-16 LE", 1},
        {"UTF-16 demi-unité finale",
         "\xFF\xFE"
         "A\0B"s,
         "A?", "UTF-16 LE", 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Codage_Fichier codage;
        EXPECT_EQ(Octets_Windows1252(c.octets, codage), c.attendu);
        if (c.codage == nullptr) {
            EXPECT_EQ(codage.Nom, nullptr);
        } else {
            ASSERT_NE(codage.Nom, nullptr);
            EXPECT_STREQ(codage.Nom, c.codage);
        }
        EXPECT_EQ(codage.Remplaces, c.remplaces);
    }
}

}  // namespace
}  // namespace brenvale
