// Turning the core's byte strings into text a person can read.
#pragma once

#include <QString>
#include <string_view>

namespace brenvale::shell {

// Decodes a text from the core for display: every well-formed UTF-8 sequence as UTF-8, every other
// byte as Windows-1252.
QString Texte_Affichable(std::string_view octets);

}  // namespace brenvale::shell
