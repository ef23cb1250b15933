#include "texte.h"

#include <array>
#include <cstdint>

namespace brenvale::shell {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same value, as Windows' own conversion does.
constexpr std::array<char16_t, 32> Cp1252_80_9F{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool Suite(unsigned char octet) { return (octet & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence that starts at `debut`, 0 when there is none
// (overlong forms, surrogates and code points above U+10FFFF are not well-formed).
std::size_t Longueur_Utf8(std::string_view octets, std::size_t debut)
{
    const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(octets[debut + i]); };
    const std::size_t reste = octets.size() - debut;
    const unsigned char tete = octet(0);
    if (tete >= 0xC2 && tete <= 0xDF) {
        return reste >= 2 && Suite(octet(1)) ? 2 : 0;
    }
    if (tete >= 0xE0 && tete <= 0xEF) {
        if (reste < 3 || !Suite(octet(1)) || !Suite(octet(2))) return 0;
        if (tete == 0xE0 && octet(1) < 0xA0) return 0;
        if (tete == 0xED && octet(1) > 0x9F) return 0;
        return 3;
    }
    if (tete >= 0xF0 && tete <= 0xF4) {
        if (reste < 4 || !Suite(octet(1)) || !Suite(octet(2)) || !Suite(octet(3))) return 0;
        if (tete == 0xF0 && octet(1) < 0x90) return 0;
        if (tete == 0xF4 && octet(1) > 0x8F) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

// A log line often holds both kinds of text at once: the system's own words, UTF-8 in the source
// ("Type de feature non traité"), followed by a value copied from the FEATURE file, which is
// Windows-1252 ("TYPE" + 0xE9). Deciding once for the whole line would garble one of the two, so
// the decision is made per character: a byte that starts a well-formed UTF-8 sequence is read as
// UTF-8, any other byte as Windows-1252. Windows-1252 text that happens to form valid UTF-8 needs
// an accented capital or symbol followed by one of 0x80..0xBF (e.g. "Ã©"), which real names do not
// hold. The table is our own rather than an ICU codec, so the result does not depend on how Qt was
// built.
QString Texte_Affichable(std::string_view octets)
{
    QString texte;
    texte.reserve(static_cast<qsizetype>(octets.size()));
    std::size_t i = 0;
    while (i < octets.size()) {
        const auto octet = static_cast<unsigned char>(octets[i]);
        if (octet < 0x80) {
            texte.append(QChar(static_cast<char16_t>(octet)));
            ++i;
        } else if (const std::size_t longueur = Longueur_Utf8(octets, i); longueur > 0) {
            texte.append(QString::fromUtf8(octets.data() + i, static_cast<qsizetype>(longueur)));
            i += longueur;
        } else {
            texte.append(
                QChar(octet <= 0x9F ? Cp1252_80_9F[octet - 0x80] : static_cast<char16_t>(octet)));
            ++i;
        }
    }
    return texte;
}

}  // namespace brenvale::shell
