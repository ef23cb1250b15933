// How the entities of a file are numbered. Every entity takes two Directory Entry records, and
// its DE number, by which other entities point to it, is the sequence number of the first: the
// entities of a file are 1, 3, 5, ... in the order they are written. The IGES output, the
// preview's scene and the test recorder all number entities with these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace brenvale {

inline constexpr std::int32_t Enregistrements_DE_Par_Entite = 2;
inline constexpr std::int32_t Premier_DE = 1;

// The DE number of the entity `rang` places after the one numbered `premier` (0: that one).
constexpr std::int32_t Numero_DE(std::size_t rang, std::int32_t premier = Premier_DE)
{
    return premier + static_cast<std::int32_t>(rang) * Enregistrements_DE_Par_Entite;
}

// The inverse: the rank of the entity numbered `de` among those numbered from `premier`, or
// nothing for a number that no such entity has (below `premier`, or between two entities).
constexpr std::optional<std::size_t> Rang_DE(std::int32_t de, std::int32_t premier = Premier_DE)
{
    if (de < premier || (de - premier) % Enregistrements_DE_Par_Entite != 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>((de - premier) / Enregistrements_DE_Par_Entite);
}

}  // namespace brenvale
