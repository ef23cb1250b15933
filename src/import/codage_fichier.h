// The text encodings a FEATURE file may come in. The program keeps Windows-1252 bytes; a file
// that Windows saved as UTF-8 or as "Unicode" (UTF-16) says so with a byte order mark, and is
// turned into those bytes before it is read.
#pragma once

#include <string>

namespace brenvale {

// What Octets_Windows1252 found and did.
struct Codage_Fichier {
    const char* Nom = nullptr;  // "UTF-8", "UTF-16 LE", "UTF-16 BE"; none for plain 8-bit text
    int Remplaces = 0;          // characters outside Windows-1252 (or malformed), written as "?"
};

// The file's bytes as Windows-1252: unchanged without a byte order mark; otherwise the mark is
// dropped and the text converted, each character that Windows-1252 lacks becoming "?".
std::string Octets_Windows1252(std::string octets, Codage_Fichier& codage);

}  // namespace brenvale
