// Element labels and colour names to IGES colour numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace brenvale {

// Exact comparison, first match wins: "Rectangle" 2, "Oblong" 5, "Circulaire" 7, "Yellow" 5,
// "Lamage" 4, "Fond_Lamage" 5, "Fond" 3, "Side" 4, "Texte" 1, "Green" 3, "Blue" 4,
// "Magenta" 6, "Red" 2, "Cyan" 7, "White" 8; anything else 8.
std::int16_t Couleur_Libelle(std::string_view libelle);

}  // namespace brenvale
