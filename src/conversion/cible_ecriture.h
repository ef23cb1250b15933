// The file an output replaces, whatever its format: every writer opens its target here, so that
// they all refuse and tell the same things.
#pragma once

#include <string>

#include "base/messagerie.h"
#include "iges/fichier_sortie.h"
#include "import/bibliotheque.h"

namespace brenvale {

class Cible_Ecriture {
public:
    // Refuses (Erreur_Sortie_IGES) a path that names the FEATURE file the library was read from:
    // saving over it would destroy the user's source data. Then opens the target (see
    // Cible_Sortie) and logs the other names (hard links) of the file it replaces, which keep the
    // old content.
    Cible_Ecriture(const std::string& chemin, const Bibliotheque_Feature& bibliotheque,
                   Messagerie& messages);

    Cible_Sortie& Cible() { return cible_; }

private:
    Cible_Sortie cible_;
};

}  // namespace brenvale
