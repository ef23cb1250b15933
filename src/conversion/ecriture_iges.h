// Writing the whole IGES file for the feature library.
#pragma once

#include <cstdint>
#include <string>

#include "base/messagerie.h"
#include "conversion/format_sortie.h"
#include "conversion/reglages.h"
#include "iges/enregistrements.h"
#include "import/bibliotheque.h"

namespace brenvale {

struct Compte_Rendu_Ecriture {
    bool Reussi = false;
    bool Annule = false;    // stopped on request: nothing written, nothing logged as a failure
    std::string Cause;      // French, for the user; empty on success
    std::int32_t Nb_D = 0;  // Directory Entry records written
    std::int32_t Nb_P = 0;  // Parameter Data records written
};

// Writes the IGES file at `chemin` for the whole library: the colour definition, then every
// circular feature, every oblong and every rectangle, each group followed by its log line
// ("Ecriture IGES 3 Circulaire(s)"). The file is assembled in a temporary file of this run beside
// its final name, synced, and renamed over it only when complete (see Cible_Sortie): a failure
// leaves the earlier file as it was, removes every temporary file of this run, gives
// "ERREUR Ecriture IGES : " and the cause to Ajoute_Erreur, and returns that cause. Running out of
// memory is such a failure.
Compte_Rendu_Ecriture Ecriture_IGES(const std::string& chemin,
                                    const Bibliotheque_Feature& bibliotheque, Messagerie& messages,
                                    const Reglages_Regionaux& reglages);

// The same with another highest sequence number per section than the format's 9,999,999, so that
// the limit's handling can be tried on small files.
Compte_Rendu_Ecriture Ecriture_IGES(const std::string& chemin,
                                    const Bibliotheque_Feature& bibliotheque, Messagerie& messages,
                                    const Reglages_Regionaux& reglages,
                                    std::int32_t limite_enregistrements);

// The same with options; the overloads above write no option.
Compte_Rendu_Ecriture Ecriture_IGES(const std::string& chemin,
                                    const Bibliotheque_Feature& bibliotheque, Messagerie& messages,
                                    const Reglages_Regionaux& reglages,
                                    const Options_Ecriture& options,
                                    std::int32_t limite_enregistrements = Limite_Enregistrements);

}  // namespace brenvale
