/*
 * Defines the two constructors; each passes the user's sentence unchanged to std::runtime_error.
 */
#include "base/erreur.h"

namespace brenvale {

Erreur_Brenvale::Erreur_Brenvale(const std::string& texte) : std::runtime_error(texte) {}
Erreur_Brenvale::Erreur_Brenvale(const char* texte) : std::runtime_error(texte) {}

}  // namespace brenvale
