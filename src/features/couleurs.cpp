/*
 * Maps a label to an IGES colour number by scanning a fixed table, giving 8 for any label not in
 * it.
 */
#include "features/couleurs.h"

#include <array>
#include <utility>

namespace brenvale {

std::int16_t Couleur_Libelle(std::string_view libelle)
{
    // No name repeats, so the table's order changes no result; several names share a number.
    static constexpr std::array<std::pair<std::string_view, std::int16_t>, 15> table{{
        {"Rectangle", 2},
        {"Oblong", 5},
        {"Circulaire", 7},
        {"Yellow", 5},
        {"Lamage", 4},
        {"Fond_Lamage", 5},
        {"Fond", 3},
        {"Side", 4},
        {"Texte", 1},
        {"Green", 3},
        {"Blue", 4},
        {"Magenta", 6},
        {"Red", 2},
        {"Cyan", 7},
        {"White", 8},
    }};
    for (const auto& [nom, couleur] : table) {
        if (nom == libelle) {
            return couleur;
        }
    }
    return 8;
}

}  // namespace brenvale
