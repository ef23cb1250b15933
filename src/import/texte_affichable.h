// Texts shown to people mix the system's own messages (UTF-8) with values from FEATURE files
// (Windows-1252 bytes). This turns such a mix into valid UTF-8 for display.
#pragma once

#include <string>
#include <string_view>

namespace brenvale {

// Valid UTF-8 sequences pass unchanged; every other byte is read as Windows-1252 and re-encoded
// (the five bytes that code page leaves undefined become U+FFFD). ASCII is unchanged but for the
// control bytes (below 32, and 127) other than the line break, which become "?": a text shown
// never acts on a terminal (an escape sequence, a carriage return that rewrites the line).
std::string Texte_Affichable(std::string_view octets);

// The character of Windows-1252 byte `octet`, or 0 for the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t Caractere_Windows1252(unsigned char octet);

}  // namespace brenvale
