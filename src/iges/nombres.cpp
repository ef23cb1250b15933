/*
 * Formats integers and fixed-point reals straight into the output text with std::to_chars, which
 * never consults the locale, so the same value gives the same text on every machine.
 */
#include "iges/nombres.h"

#include <array>
#include <charconv>
#include <cmath>

#include "geometry/geometrie.h"

namespace brenvale {

void Ajoute_Entier(std::string& sortie, std::int64_t v)
{
    // 24 bytes hold the longest int64 text, which is 20 characters with its sign.
    std::array<char, 24> tampon{};
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), v);
    sortie.append(tampon.data(), static_cast<std::size_t>(r.ptr - tampon.data()));
}

void Ajoute_Reel(std::string& sortie, double v, int decimales)
{
    if (!std::isfinite(v)) {
        throw Erreur_Brenvale("valeur numérique non finie (infinie ou indéterminée)");
    }
    // 309 integer digits at most for a double, a sign, a point and the decimals.
    std::array<char, 340> tampon{};
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), v,
                                 std::chars_format::fixed, decimales);
    const char* debut = tampon.data();
    // Only a text made of a minus, zeros and the point loses its sign, so -0.00004 at four
    // decimals becomes 0.0000 while -0.0001 keeps it.
    if (*debut == '-') {
        bool nul = true;
        for (const char* c = debut + 1; c != r.ptr; ++c) {
            if (*c != '0' && *c != '.') {
                nul = false;
                break;
            }
        }
        if (nul) {
            ++debut;  // "-0.0000" is written "0.0000"
        }
    }
    sortie.append(debut, static_cast<std::size_t>(r.ptr - debut));
}

std::string Texte_Reel(double v, int decimales)
{
    std::string s;
    Ajoute_Reel(s, v, decimales);
    return s;
}

}  // namespace brenvale
