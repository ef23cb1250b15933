// Output formats. Each format is one writer beside the others (ecriture_iges.cpp for IGES) and
// one row of the table in format_sortie.cpp; the front ends name a format and never a writer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/messagerie.h"
#include "base/progression.h"
#include "conversion/reglages.h"
#include "import/bibliotheque.h"

namespace brenvale {

struct Compte_Rendu_Conversion;

// What the user may add to the output, whatever its format.
struct Options_Ecriture {
    // After every feature, one named group per feature and a root group named after the FEATURE
    // file (see iges/groupes.h), logged as "Ecriture IGES 23 Groupe(s)". The entities before them
    // are the same with or without.
    bool Groupes = false;
    // Advanced feature by feature while the file is built; once a cancel is asked for there, the
    // writer stops at its next feature and returns Annulee, its temporaries removed and the
    // earlier file intact. Empty: no progress is told and nothing cancels.
    Plage_Progression Suivi{};
};

enum class Format_Sortie : std::uint8_t { IGES };

// One output format as the front ends see it.
struct Ecrivain_Sortie {
    Format_Sortie Format;
    std::string_view Nom;        // in the log's lines: "ERREUR Ecriture IGES : "
    std::string_view Extension;  // of its files, the point included: ".igs"
    std::string_view Filtre;     // of the save dialog: "Fichier IGES (*.igs)"
    // Writes the whole library at the path, replacing the file there only when complete; logs its
    // own lines and its failure's cause; returns Reussie, Annulee or Sortie_Echouee with the
    // cause. May throw on a fault it did not foresee; Ecrit_Bibliotheque turns that into a
    // report.
    Compte_Rendu_Conversion (*Ecrit)(const std::string& chemin,
                                     const Bibliotheque_Feature& bibliotheque, Messagerie& messages,
                                     const Reglages_Regionaux& reglages,
                                     const Options_Ecriture& options);
};

// The writer of `format`.
const Ecrivain_Sortie& Ecrivain_De(Format_Sortie format);

// Every format, in the order the front ends offer them.
std::span<const Ecrivain_Sortie> Formats_Sortie();

}  // namespace brenvale
