/*
 * Formats a double for a feature note. Values that are not finite are refused; to_chars writes the
 * general form with 15 significant digits; then each '.' becomes the regional separator and each
 * 'e' becomes 'E'.
 */
#include "features/texte_general.h"

#include <array>
#include <charconv>
#include <cmath>

#include "base/erreur.h"

namespace brenvale {

std::string Texte_General(double v, std::string_view separateur_decimal)
{
    if (!std::isfinite(v)) {
        throw Erreur_Brenvale("valeur numérique non finie (infinie ou indéterminée)");
    }
    // -0.0 compares equal to 0.0, so it also returns "0" and never shows as "-0".
    if (v == 0.0) {
        return "0";
    }
    std::array<char, 64> tampon{};
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), v,
                                 std::chars_format::general, 15);
    std::string brut(tampon.data(), r.ptr);
    // to_chars gives "1e+20"; the general conversion writes "1E+20".
    std::string texte;
    texte.reserve(brut.size() + separateur_decimal.size());
    for (const char c : brut) {
        if (c == '.') {
            texte.append(separateur_decimal);
        } else if (c == 'e') {
            texte.push_back('E');
        } else {
            texte.push_back(c);
        }
    }
    return texte;
}

}  // namespace brenvale
