// Reproducible FEATURE files of any size for benchmarks and large-input tests.
#pragma once

#include <cstdint>
#include <string>

namespace brenvale::banc {

// A FEATURE file of `nombre` features (at most 32767) in a realistic mix: about half plain holes,
// the rest spread over rounded, counterbored and countersunk mouths, annular and open bottoms,
// oblong slots, sharp and rounded pockets; three families; a quarter of the frames tilted.
// Every 3D_DIR is perpendicular to its 3D_NOR and every slot has a width, so the file converts
// without error. The same seed gives the same bytes. Lines end with CR LF.
std::string Genere_Features(int nombre, std::uint64_t graine);

}  // namespace brenvale::banc
