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

// A FEATURE file of `nombre` features (at most 32767) that reaches every path of the reader and
// the feature writers rather than a realistic mix: every kind and every mouth, countersink
// angles up to and including 90 degrees, pockets with radii close to half their width and
// radii close to the smallest a file can hold, frames straight, tilted about any axis and typed
// with rounded vectors (which the reader makes perpendicular), names with commas, Windows-1252
// and UTF-8 bytes and names longer than a record. Every feature converts without error. The same
// seed gives the same bytes. Lines end with CR LF.
std::string Genere_Plaque_Variee(int nombre, std::uint64_t graine);

}  // namespace brenvale::banc
