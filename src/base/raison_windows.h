// The system's own words for a Windows error code.
#pragma once

#include <string>

namespace brenvale {

// The system's text for `erreur` (a GetLastError code), in the user's language, as UTF-8 without
// the final period; "erreur Windows N" when the system has no text for it.
std::string Raison_Windows(unsigned long erreur);

}  // namespace brenvale
