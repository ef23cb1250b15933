// The number rule of the FEATURE format: how a value's text becomes a double.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/geometrie.h"

namespace brenvale {

// A number in a value lies beyond the range of a double; what() names the text.
class Erreur_Nombre_Hors_Limites : public Erreur_Brenvale {
public:
    explicit Erreur_Nombre_Hors_Limites(std::string_view texte);
};

// The numeric value of `texte` read from its start, without regard to the locale: blanks, tabs
// and line feeds are ignored wherever they stand, then an optional sign, digits with "." as the
// decimal point and an optional exponent brought in by E or D (either case); reading stops at the
// first character that cannot go on with the number, and a text without a number reads as 0
// ("nan", "inf", "&H10" included). Too small a magnitude reads as 0; too large a one throws
// Erreur_Nombre_Hors_Limites, so the result is always finite.
double Lit_Nombre(std::string_view texte);
// The same, also telling in `entier` whether the number took the whole text: false when anything
// but blanks follows it ("12,5", "8 mm", "abc", "nan"), which the rule reads only in part.
double Lit_Nombre(std::string_view texte, bool& entier);
// A number as the log shows it: the shortest text that reads back as `valeur` ("12", "12.5").
std::string Texte_Nombre(double valeur);

// `valeur` rounded to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4);
// 0 when the rounded value does not fit in 16 bits.
std::int16_t Arrondi_Entier16(double valeur);

}  // namespace brenvale
