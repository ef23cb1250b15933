/*
 * Checks Profil_Ini, the parser of INI text, and lookups through Lit_Valeur_Ini against a table of
 * reading rules. Further tests cover empty text, a megabyte of random bytes, and copying or moving
 * a parsed profile. Section and key names compare without regard to ASCII case, and values lose
 * surrounding blanks and one pair of quotes. Values are cut to 254 bytes, and for repeated keys or
 * sections the first occurrence wins. A missing section or key reads as an empty string.
 */
#include "import/profil_ini.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace brenvale {
namespace {

using namespace std::string_literals;

struct Cas_Profil {
    const char* nom;
    std::string texte;
    std::string section;
    std::string cle;
    std::string attendu;
};

TEST(Profil_Ini, regles_de_lecture)
{
    // A 300-byte value is expected back as its first 254 bytes, and the cut also applies after the
    // quotes are removed.
    const std::string long_300(300, 'n');
    const std::string long_254(254, 'n');
    // An unclosed header such as "[B" creates no section, and the keys after it belong to no
    // section rather than to the one before. Only ASCII letters fold, so \xC9 and \xE9 stay
    // different. NUL bytes are kept inside names and values, which is why those rows use
    // std::string literals.
    const Cas_Profil cas[] = {
        {"noms sans egard a la casse", "[Fichier]\nnbFEATURES=3\n", "FICHIER", "NbFeatures", "3"},
        {"blancs et tabulations autour", "  [ FEAT1 ]\t \n\t NOM \t=\t  abc  def \t\n", "FEAT1",
         "NOM", "abc  def"},
        {"guillemets retires", "[A]\nk=\" a b \"\n", "A", "k", " a b "},
        {"guillemet seul garde", "[A]\nk=\"\n", "A", "k", "\""},
        {"guillemets vides", "[A]\nk=\"\"\n", "A", "k", ""},
        {"guillemet ouvrant seul garde", "[A]\nk=\"abc\n", "A", "k", "\"abc"},
        {"une seule paire retiree", "[A]\nk=\"\"x\"\"\n", "A", "k", "\"x\""},
        {"egal dans la valeur", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"valeur vide", "[A]\nk=\n", "A", "k", ""},
        {"cle absente", "[A]\nk=1\n", "A", "j", ""},
        {"section absente", "[A]\nk=1\n", "B", "k", ""},
        {"premiere cle gagne", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        {"section repetee : cles de la copie ignorees", "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\nj=4\n", "A",
         "j", ""},
        {"section repetee : premiere valeur gardee", "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\n", "A", "k",
         "1"},
        {"section repetee : rien ne fuit dans la section d'avant", "[A]\nk=1\n[B]\n[a]\nj=4\n", "B",
         "j", ""},
        {"section repetee : la section suivante est lue", "[A]\n[a]\nj=2\n[C]\nj=3\n", "C", "j",
         "3"},
        {"CR LF", "[A]\r\nk=1\r\nj=2\r\n", "A", "j", "2"},
        {"CR seul", "[A]\rk=1\rj=2\r", "A", "j", "2"},
        {"fin sans saut de ligne", "[A]\nk=fin", "A", "k", "fin"},
        {"ligne sans egal ignoree", "[A]\nsans egal\nk=1\n", "A", "k", "1"},
        {"cle avant tout entete ignoree", "k=0\n[A]\nj=1\n", "A", "k", ""},
        {"texte apres le crochet fermant", "[A] ; note\nk=1\n", "A", "k", "1"},
        {"cle vide ignoree", "[A]\n=1\n", "A", "", ""},
        {"entete non ferme : rien ne fuit", "[A]\nk=1\n[B\nj=2\n", "A", "j", ""},
        {"entete non ferme : pas de section", "[A]\nk=1\n[B\nj=2\n", "B", "j", ""},
        {"entete non ferme : suite lue", "[A]\n[B\nj=2\n[C]\nj=3\n", "C", "j", "3"},
        {"valeur de 300 octets coupee", "[A]\nk=" + long_300 + "\n", "A", "k", long_254},
        {"valeur de 254 octets entiere", "[A]\nk=" + long_254 + "\n", "A", "k", long_254},
        {"coupe apres les guillemets", "[A]\nk=\"" + long_254 + "\"\n", "A", "k", long_254},
        {"octets 8 bits gardes", "[A]\nNOM=Per\xe7\x61ge \xc9\n", "A", "nom", "Per\xe7\x61ge \xc9"},
        {"casse 8 bits non repliee", "[A]\nk\xc9=1\n", "A", "k\xe9", ""},
        {"NUL dans une valeur", "[A]\nk=a\0b\n"s, "A", "k", "a\0b"s},
        {"NUL dans un nom", "[A\0B]\nk=1\n"s, "A\0b"s, "k", "1"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // A fresh profile is built from each row's text, so no state carries over from one row to
        // the next.
        const Profil_Ini profil(c.texte);
        EXPECT_EQ(Lit_Valeur_Ini(profil, c.section, c.cle), c.attendu);
    }
}

TEST(Profil_Ini, texte_vide)
{
    const Profil_Ini profil(std::string{});
    // With no text there is no section, and the lookup still returns an empty string rather than
    // failing.
    EXPECT_EQ(profil.Nombre_Sections(), 0U);
    EXPECT_EQ(Lit_Valeur_Ini(profil, "FICHIER", "NbFeatures"), "");
}

TEST(Profil_Ini, survit_aux_octets_quelconques)
{
    // Seeded, so a failure can be replayed; every byte value appears, NUL, CR, "[", "]" and "="
    // included.
    std::mt19937 alea(1234);
    std::uniform_int_distribution<int> octet(0, 255);
    std::string texte;
    // 1 << 20 random bytes, a mebibyte of noise, come before the real section.
    for (int i = 0; i < 1 << 20; ++i) {
        texte.push_back(static_cast<char>(octet(alea)));
    }
    // The leading newline makes the header start a line whatever byte the noise ends with, and the
    // value must still be found after the noise.
    texte += "\n[FICHIER]\nNbFeatures=7\n";
    const Profil_Ini profil(std::move(texte));
    EXPECT_EQ(Lit_Valeur_Ini(profil, "FICHIER", "NbFeatures"), "7");
}

TEST(Profil_Ini, copie_et_deplacement_gardent_les_valeurs)
{
    // The value is longer than the inline buffer of a short string on common standard libraries,
    // so the copy and the moved-to profile each depend on heap-held text.
    Profil_Ini original(std::string("[A]\nk=valeur assez longue pour sortir du tampon court\n"));
    const Profil_Ini copie = original;
    const Profil_Ini deplace = std::move(original);
    // The lookups use a different case from the text, so case-blind lookup must survive both the
    // copy and the move.
    EXPECT_EQ(copie.Valeur("a", "K"), "valeur assez longue pour sortir du tampon court");
    EXPECT_EQ(deplace.Valeur("a", "K"), "valeur assez longue pour sortir du tampon court");
}

}  // namespace
}  // namespace brenvale
