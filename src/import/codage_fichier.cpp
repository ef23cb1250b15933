/*
 * Turns the bytes of a file that begins with a UTF-8 or UTF-16 byte order mark into Windows-1252,
 * dropping the mark and writing "?" for each malformed sequence or character the code page lacks,
 * counted in Codage_Fichier::Remplaces; bytes without a mark are returned untouched.
 */
#include "import/codage_fichier.h"

#include <cstdint>
#include <string_view>

#include "import/texte_affichable.h"

namespace brenvale {

namespace {

// Above every code point, so it never stands for a decoded character.
constexpr char32_t Invalide = 0xFFFFFFFF;

// Appends the Windows-1252 byte of `c`, or "?" when the code page has none.
void Ajoute_1252(std::string& sortie, char32_t c, int& remplaces)
{
    // Below 0x80 and from 0xA0 to 0xFF, Windows-1252 holds each character at its own number; only
    // 0x80..0x9F need the table search below.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        sortie.push_back(static_cast<char>(c));
        return;
    }
    for (unsigned octet = 0x80; octet < 0xA0; ++octet) {
        const char32_t defini = Caractere_Windows1252(static_cast<unsigned char>(octet));
        // The undefined bytes stand for the control characters of the same number, as Windows
        // converts them.
        if (defini == c || (defini == 0 && c == octet)) {
            sortie.push_back(static_cast<char>(octet));
            return;
        }
    }
    sortie.push_back('?');
    ++remplaces;
}

// The character at `i` of UTF-8 text, moving `i` past it; Invalide for a malformed sequence
// (then `i` moves one byte on).
char32_t Suivant_UTF8(std::string_view t, std::size_t& i)
{
    const auto octet = [&](std::size_t k) { return static_cast<std::uint8_t>(t[k]); };
    const std::uint8_t b0 = octet(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    std::size_t longueur = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 are refused at once, since they can only start
    // overlong or out-of-range sequences.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        longueur = 2;
        c = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        longueur = 3;
        c = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        longueur = 4;
        c = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return Invalide;
    }
    // A sequence cut off by the end of the text counts as one bad byte, and decoding resumes at
    // the next byte.
    if (i + longueur > t.size()) {
        ++i;
        return Invalide;
    }
    for (std::size_t k = 1; k < longueur; ++k) {
        const std::uint8_t b = octet(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return Invalide;
        }
        // For "\xC3\xA9", 0x03 shifted by six and joined with 0x29 gives 0xE9, é.
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, values past 0x10FFFF and UTF-16 surrogates are malformed too.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return Invalide;
    }
    i += longueur;
    return c;
}

std::string Depuis_UTF8(std::string_view t, int& remplaces)
{
    std::string sortie;
    sortie.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        const char32_t c = Suivant_UTF8(t, i);
        if (c == Invalide) {
            sortie.push_back('?');
            ++remplaces;
        } else {
            Ajoute_1252(sortie, c, remplaces);
        }
    }
    return sortie;
}

std::string Depuis_UTF16(std::string_view t, bool petit_boutiste, int& remplaces)
{
    const auto unite = [&](std::size_t k) -> char32_t {
        const auto a = static_cast<std::uint8_t>(t[k]);
        const auto b = static_cast<std::uint8_t>(t[k + 1]);
        return petit_boutiste ? char32_t(a | (b << 8)) : char32_t((a << 8) | b);
    };
    std::string sortie;
    sortie.reserve(t.size() / 2);
    std::size_t i = 0;
    for (; i + 1 < t.size(); i += 2) {
        char32_t c = unite(i);
        // A high surrogate joins the next unit only when a whole unit follows and it is a low
        // surrogate; D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < t.size()) {
            const char32_t bas = unite(i + 2);
            if (bas >= 0xDC00 && bas <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (bas - 0xDC00);
                i += 2;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            sortie.push_back('?');  // a lone surrogate
            ++remplaces;
        } else {
            Ajoute_1252(sortie, c, remplaces);
        }
    }
    // An odd byte count leaves one byte that the loop never read.
    if (i < t.size()) {
        sortie.push_back('?');  // half a unit at the end
        ++remplaces;
    }
    return sortie;
}

}  // namespace

std::string Octets_Windows1252(std::string octets, Codage_Fichier& codage)
{
    // Reset first, so that nothing from an earlier call remains in the name or the count.
    codage = {};
    const std::string_view t(octets);
    if (t.starts_with("\xEF\xBB\xBF")) {
        codage.Nom = "UTF-8";
        return Depuis_UTF8(t.substr(3), codage.Remplaces);
    }
    if (t.starts_with("\xFF\xFE")) {
        codage.Nom = "UTF-16 LE";
        return Depuis_UTF16(t.substr(2), true, codage.Remplaces);
    }
    if (t.starts_with("\xFE\xFF")) {
        codage.Nom = "UTF-16 BE";
        return Depuis_UTF16(t.substr(2), false, codage.Remplaces);
    }
    return octets;
}

}  // namespace brenvale
