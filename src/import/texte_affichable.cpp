#include "import/texte_affichable.h"

#include <array>
#include <cstdint>

namespace brenvale {
namespace {

// Windows-1252 bytes 0x80..0x9F; 0 where the code page defines no character.
constexpr std::array<char16_t, 32> Cp1252_80_9F{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void Ajoute_UTF8(std::string& sortie, char32_t c)
{
    if (c < 0x80) {
        sortie.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        sortie.push_back(static_cast<char>(0xC0 | (c >> 6)));
        sortie.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        sortie.push_back(static_cast<char>(0xE0 | (c >> 12)));
        sortie.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        sortie.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Length of the valid UTF-8 sequence starting at `i`, or 0 when there is none.
std::size_t Sequence_UTF8(std::string_view s, std::size_t i)
{
    const auto octet = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = octet(i);
    std::size_t longueur = 0;
    std::uint8_t min1 = 0x80;
    std::uint8_t max1 = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        longueur = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        longueur = 3;
        if (b0 == 0xE0) min1 = 0xA0;  // no overlong forms
        if (b0 == 0xED) max1 = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        longueur = 4;
        if (b0 == 0xF0) min1 = 0x90;
        if (b0 == 0xF4) max1 = 0x8F;
    } else {
        return 0;
    }
    if (i + longueur > s.size()) {
        return 0;
    }
    if (octet(i + 1) < min1 || octet(i + 1) > max1) {
        return 0;
    }
    for (std::size_t k = 2; k < longueur; ++k) {
        if (octet(i + k) < 0x80 || octet(i + k) > 0xBF) {
            return 0;
        }
    }
    return longueur;
}

}  // namespace

char32_t Caractere_Windows1252(unsigned char octet)
{
    return octet >= 0x80 && octet < 0xA0 ? Cp1252_80_9F[octet - 0x80] : char32_t{octet};
}

std::string Texte_Affichable(std::string_view octets)
{
    std::string sortie;
    sortie.reserve(octets.size());
    for (std::size_t i = 0; i < octets.size();) {
        const auto b = static_cast<std::uint8_t>(octets[i]);
        if (b < 0x80) {
            // A control byte of the file ("\e[2J" in a NOM) would act on the terminal or rewrite
            // the line it is shown in. A line break is the message's own (a message box of several
            // lines): no value of a FEATURE file holds one, a line ends there.
            const bool controle = (b < 0x20 && b != '\n') || b == 0x7F;
            sortie.push_back(controle ? '?' : static_cast<char>(b));
            ++i;
            continue;
        }
        if (const std::size_t n = Sequence_UTF8(octets, i); n != 0) {
            sortie.append(octets.substr(i, n));
            i += n;
            continue;
        }
        char32_t c = b;
        if (b < 0xA0) {
            c = Cp1252_80_9F[b - 0x80];
            if (c == 0) {
                c = 0xFFFD;
            }
        }
        Ajoute_UTF8(sortie, c);
        ++i;
    }
    return sortie;
}

}  // namespace brenvale
