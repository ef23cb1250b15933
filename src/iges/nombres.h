// Number texts of the IGES output. No locale is ever consulted here: the decimal point of the
// pictures is always ".".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brenvale {

// Appends the decimal text of v (no leading blank, "-" when negative).
void Ajoute_Entier(std::string& sortie, std::int64_t v);

// Appends v with a fixed number of decimals, as the pictures "#0.0" (1), "#0.000" (3) and
// "#0.0000" (4): at least one integer digit, "." as point, the exact decimal value rounded to
// nearest. A value that rounds to zero is written without a minus sign. A value that is not
// finite throws Erreur_Brenvale: no infinity or NaN ever reaches a file.
void Ajoute_Reel(std::string& sortie, double v, int decimales);
std::string Texte_Reel(double v, int decimales);

}  // namespace brenvale
