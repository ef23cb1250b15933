// Why an input could not be read, asked of the system it lies on; one implementation per system
// (cause_entree_posix.cpp, cause_entree_windows.cpp), chosen by the build.
#pragma once

#include <string>

namespace brenvale {

// Why the input `chemin` could not be read, in French, with the system's own text where it gives
// one ("fichier introuvable", "c'est un dossier, pas un fichier", ...). Nothing here blocks on a
// special file.
std::string Cause_Entree(const std::string& chemin);

}  // namespace brenvale
