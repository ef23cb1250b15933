/*
 * Checks Lit_Nombre, Arrondi_Entier16 and Texte_Nombre with tables of cases, each traced by its
 * input so a failing row names itself. The expected Lit_Nombre rules are these: it skips blanks
 * inside the number, takes D or E as the exponent letter, stops at the first character that cannot
 * continue the number, reads underflow as an unsigned zero and throws Erreur_Nombre_Hors_Limites
 * on overflow. Its optional flag reports whether only blanks followed the number.
 */
#include "import/nombre_texte.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace brenvale {
namespace {

// The tests that catch Erreur_Brenvale, such as erreur_nomme_le_texte, rely on the out-of-range
// error deriving from it.
static_assert(std::is_base_of_v<Erreur_Brenvale, Erreur_Nombre_Hors_Limites>);

struct Cas_Nombre {
    const char* texte;
    double attendu;
};

TEST(Lit_Nombre, regle_des_nombres)
{
    // Blanks, tabs and newlines are skipped even between the sign, the digits and the exponent, so
    // " - 1 2 . 5 e 1" reads as -12.5e1 = -125. The range is judged on the final value:
    // "0.001e310" gives 1e307 without error, and "1e-999" underflows to 0.
    const Cas_Nombre cas[] = {
        {"12.5", 12.5},
        {"1,5", 1.0},  // a comma ends the number
        {"abc", 0.0},
        {"", 0.0},
        {" - 1 2 . 5 e 1", -125.0},
        {"1 2", 12.0},
        {"1\t2\n3", 123.0},
        {"1\r2", 1.0},  // CR is not among the ignored characters
        {"1D2", 100.0},
        {"1d2", 100.0},
        {"1e2", 100.0},
        {"1E+2", 100.0},
        {"25e-1", 2.5},
        {"25D-1", 2.5},
        {"+3", 3.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5.0},
        {"-5.e1", -50.0},
        {"007", 7.0},
        {"1.5.3", 1.5},
        {"12abc", 12.0},
        {"1e", 1.0},  // an exponent letter without digits is not part of the number
        {"1e+", 1.0},
        {"1E-x", 1.0},
        {"1ee2", 1.0},
        {"--1", 0.0},
        {"+-1", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {"e5", 0.0},
        {"nan", 0.0},
        {"NaN", 0.0},
        {"inf", 0.0},
        {"-inf", 0.0},
        {"infinity", 0.0},
        {"&H10", 0.0},
        {"&O17", 0.0},
        {"0x10", 0.0},
        {"1e-999", 0.0},
        {"-1e-999", 0.0},
        {"1000e-330", 0.0},
        {"0e999", 0.0},
        {"0.000e99999", 0.0},
        {"0.001e310", 1e307},
        {"1e308", 1e308},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        {"0.1", 0.1},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        // Exact equality: each expected value is the double nearest its decimal text, so any
        // rounding drift fails the row.
        EXPECT_EQ(Lit_Nombre(c.texte), c.attendu);
    }
}

TEST(Lit_Nombre, zero_sans_signe)
{
    // A written minus zero and a negative underflow must both come back as +0.
    EXPECT_FALSE(std::signbit(Lit_Nombre("-0")));
    EXPECT_FALSE(std::signbit(Lit_Nombre("-1e-999")));
}

TEST(Lit_Nombre, hors_limites_leve_une_erreur)
{
    // "0.1e310" overflows although its exponent is smaller than that of the accepted "0.001e310".
    // "9e308abc" shows that trailing text does not excuse an overflowing number.
    const char* const cas[] = {
        "1e999",
        "-1e999",
        "1D400",
        "1.8e308",
        "0.1e310",
        "1 e 9 9 9",
        "1e99999999999999999999999999",
        "9e308abc",
    };
    for (const char* texte : cas) {
        SCOPED_TRACE(texte);
        EXPECT_THROW(Lit_Nombre(texte), Erreur_Nombre_Hors_Limites);
    }
}

TEST(Lit_Nombre, erreur_nomme_le_texte)
{
    try {
        Lit_Nombre("1e999");
        // Reached only if no exception was thrown.
        FAIL() << "no error";
    } catch (const Erreur_Brenvale& e) {
        // The message must quote the text that was read, so a log line can show which value was
        // out of range.
        EXPECT_NE(std::string(e.what()).find("1e999"), std::string::npos);
    }
}

TEST(Lit_Nombre, point_decimal_quel_que_soit_le_locale)
{
    const char* francais = nullptr;
    // Tries several locale names whose decimal separator is a comma; the first one that setlocale
    // accepts is kept.
    for (const char* nom : {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR", "de_DE.UTF-8"}) {
        if (std::setlocale(LC_ALL, nom) != nullptr) {
            francais = nom;
            break;
        }
    }
    if (francais == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    }
    // Under a comma locale the point still reads as decimal and the comma still ends the number,
    // so Lit_Nombre does not depend on LC_NUMERIC.
    EXPECT_EQ(Lit_Nombre("12.5"), 12.5);
    EXPECT_EQ(Lit_Nombre("1,5"), 1.0);
    // Restores the C locale for the tests that follow in the same process.
    std::setlocale(LC_ALL, "C");
}

struct Cas_Arrondi {
    double valeur;
    std::int16_t attendu;
};

TEST(Arrondi_Entier16, moitie_au_pair_et_bornes)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. A rounded result
    // outside -32768..32767 gives 0. So 32767.5 rounds to 32768 and yields 0, while -32768.5
    // rounds to the even -32768 and is kept. NaN also yields 0.
    const Cas_Arrondi cas[] = {
        {2.5, 2},
        {3.5, 4},
        {0.5, 0},
        {1.5, 2},
        {-2.5, -2},
        {-3.5, -4},
        {2.4, 2},
        {2.6, 3},
        {-0.4, 0},
        {32767.0, 32767},
        {32767.4, 32767},
        {32767.5, 0},
        {-32768.0, -32768},
        {-32768.5, -32768},
        {-32768.6, 0},
        {40000.0, 0},
        {-40000.0, 0},
        {1e300, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.valeur);
        EXPECT_EQ(Arrondi_Entier16(c.valeur), c.attendu);
    }
}

}  // namespace
}  // namespace brenvale

namespace brenvale {
namespace {

struct Cas_Entier {
    const char* texte;
    double attendu;
    bool entier;  // the number took the whole text (blanks aside)
};

// What the rule reads, and whether it read the whole text: anything but blanks after the number
// is a text read only in part, which the reader reports.
TEST(Lit_Nombre, lu_en_entier_ou_en_partie)
{
    // Trailing blanks, empty text and an underflow all count as whole. A comma, a unit, a dangling
    // exponent letter or a second point leave the flag false and return the number read so far.
    const Cas_Entier cas[] = {
        {"12.5", 12.5, true}, {"12,5", 12.0, false},   {"8 mm", 8.0, false},  {"abc", 0.0, false},
        {"", 0.0, true},      {"   ", 0.0, true},      {" 1 2 ", 12.0, true}, {"1e5", 1e5, true},
        {"1E", 1.0, false},   {"1e+", 1.0, false},     {"0e5", 0.0, true},    {"-0", 0.0, true},
        {"000", 0.0, true},   {"0,0", 0.0, false},     {"+", 0.0, false},     {"-", 0.0, false},
        {".", 0.0, false},    {"5.", 5.0, true},       {".5", 0.5, true},     {"1D2", 100.0, true},
        {"nan", 0.0, false},  {"&H10", 0.0, false},    {"6\t\n", 6.0, true},  {"1e-400", 0.0, true},
        {"3;4", 3.0, false},  {"12.5.3", 12.5, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        // Starts at the opposite of the expected flag, so the check below fails if Lit_Nombre
        // leaves the flag unwritten.
        bool entier = !c.entier;
        EXPECT_EQ(Lit_Nombre(c.texte, entier), c.attendu);
        EXPECT_EQ(entier, c.entier);
    }
}

TEST(Texte_Nombre, le_plus_court_qui_se_relit)
{
    // Integral values print without a decimal point, and zero prints without a sign.
    EXPECT_EQ(Texte_Nombre(12.0), "12");
    EXPECT_EQ(Texte_Nombre(12.5), "12.5");
    EXPECT_EQ(Texte_Nombre(-0.125), "-0.125");
    EXPECT_EQ(Texte_Nombre(0.0), "0");
}

}  // namespace
}  // namespace brenvale
