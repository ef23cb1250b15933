// The conversion path that both front ends take: a FEATURE file read into a library, a library
// written into an output file. The window and the command-line converter call these two and
// nothing below them, and read the same report.
#pragma once

#include <cstdint>
#include <string>

#include "base/messagerie.h"
#include "base/progression.h"
#include "conversion/format_sortie.h"
#include "conversion/reglages.h"
#include "import/bibliotheque.h"
#include "import/relecture.h"

namespace brenvale {

enum class Statut_Conversion_Etape : std::uint8_t {
    Reussie,
    Entree_Illisible,  // the FEATURE file is missing or cannot be read; nothing changed
    Sortie_Echouee,    // the output could not be written; the earlier file is intact
    Annulee,           // cancelled through its Progression; nothing changed
};

// What one step of a conversion ended with.
struct Compte_Rendu_Conversion {
    Statut_Conversion_Etape Statut = Statut_Conversion_Etape::Reussie;
    // French, for the user; empty on success. Bytes as the core has them (paths, feature names).
    std::string Cause;
    // True when the cause is a fault that no step expected (an exception from inside the core),
    // rather than a refusal the step makes on purpose.
    bool Imprevu = false;
    std::int32_t Nb_Entites = 0;  // entities written, on a successful writing
    // What a successful reading met beyond the sound features (unreadable points, features left
    // out, unhandled types), each also logged.
    Bilan_Relecture Bilan;

    bool Reussie() const { return Statut == Statut_Conversion_Etape::Reussie; }
};

// Reads the FEATURE file at `chemin` with Relecture_Feature: on success `bibliotheque` and the
// counts of `table` are the file's; otherwise nothing changed and the report says why
// (Entree_Illisible): a file missing or unreadable, changing while read, or no FEATURE file at
// all (empty, or with neither a [FICHIER] nor a FEAT section). The reader's lines and message boxes
// go to `messages`, and what it met is counted in the report's Bilan. The reading advances
// `plage`, and a cancel asked for there ends it as Annulee with nothing changed. Never throws.
Compte_Rendu_Conversion Lit_Bibliotheque(const std::string& chemin,
                                         Bibliotheque_Feature& bibliotheque, Table_Familles& table,
                                         Messagerie& messages, const Plage_Progression& plage = {});

// True when an output to `chemin` goes into the program's standard output ("-", /dev/stdout,
// /dev/fd/1, ...) rather than a file: whatever else the program prints there must go elsewhere.
bool Sortie_Standard(const std::string& chemin);

// Writes the whole library at `chemin` in `format` with that format's writer. The writer's lines
// go to `messages`; a failure also goes there as an error line ("ERREUR Ecriture IGES : " and the
// cause) and comes back as Sortie_Echouee with its cause; the earlier file is then intact. The
// writing advances `plage` when it is not empty (it overrides the options' own), and a cancel
// asked for there ends it as Annulee, the earlier file intact and nothing logged as an error.
// Never throws.
Compte_Rendu_Conversion Ecrit_Bibliotheque(const std::string& chemin,
                                           const Bibliotheque_Feature& bibliotheque,
                                           Messagerie& messages, const Reglages_Regionaux& reglages,
                                           Format_Sortie format = Format_Sortie::IGES,
                                           const Options_Ecriture& options = {},
                                           const Plage_Progression& plage = {});

}  // namespace brenvale
