// One run of the converter inside the test's process, as its command line would run it: the exit
// status and the text of both streams. For suites that link the converter (brenvale_cli).
// Without a date in the environment given, the run takes a fixed one (as SOURCE_DATE_EPOCH does),
// so that two runs write the same bytes.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/convertisseur.h"

namespace brenvale::test {

struct Lancement {
    int statut = -1;
    std::string sortie;   // the log
    std::string erreurs;  // message boxes, errors and the closing summary
};

inline Lancement Lance_Convertisseur(const std::vector<std::string>& arguments,
                                     Environnement_Conversion environnement = {})
{
    if (!environnement.Date_Source) {
        environnement.Date_Source = 1700000000;
    }
    std::ostringstream sortie;
    std::ostringstream erreurs;
    Lancement r;
    r.statut = Convertir(arguments, environnement, sortie, erreurs);
    r.sortie = sortie.str();
    r.erreurs = erreurs.str();
    return r;
}

}  // namespace brenvale::test
