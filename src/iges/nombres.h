// Number texts of the IGES output. No locale is ever consulted here: the decimal point of the
// pictures is always ".", and the one text meant for people (a note's depth) takes its decimal
// separator as an argument.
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

// The general conversion of a double for texts meant for people: at most 15 significant digits,
// no leading blank, no trailing zeros, no point for a whole number, exponent form ("1E+20",
// "1E-05") outside [1E-4, 1E15), and the given decimal separator.
std::string Texte_General(double v, std::string_view separateur_decimal);

}  // namespace brenvale
