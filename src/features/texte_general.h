// The depth of a feature as its note shows it to people.
#pragma once

#include <string>
#include <string_view>

namespace brenvale {

// The general conversion of a double for texts meant for people: at most 15 significant digits,
// no leading blank, no trailing zeros, no point for a whole number, exponent form ("1E+20",
// "1E-05") outside [1E-4, 1E15), and the given decimal separator. A value that is not finite
// throws Erreur_Brenvale.
std::string Texte_General(double v, std::string_view separateur_decimal);

}  // namespace brenvale
