// Writing the whole STEP file for the feature library.
//
// The features give their entities to this writer through the same stream as to the IGES output
// (Emet_Bibliotheque), so that the geometry is decided once for both formats. The writer keeps
// the surfaces of that stream and writes them as faces:
//   - the plate is one product (an assembly) named after the FEATURE file, like the IGES groups'
//     root;
//   - each feature is a product of its own named "FEATn NOM" (its section and its NOM), placed
//     in the plate by its frame (origin, depth axis Axe_Z and Axe_X, the frame made right-handed:
//     a placement cannot be left-handed), its faces given in that frame;
//   - its faces are the surfaces the IGES file holds for it: the walls (tabulated cylinders, one
//     face per member of the outline: planes and cylinders), the bottoms and counterbore floors
//     (planes, rings), the mouths (cones and tori of the surfaces of revolution), each in the
//     colour the IGES file gives it (walls red, mouths blue, bottoms green, counterbore floors
//     yellow). The marker point, the AXIS matrix, the notes and the curves are the IGES file's
//     own: the STEP file names the feature instead of noting it, and the outlines are the faces'
//     edges.
// Coordinates in a feature's frame are kept to the nanometre (a billionth of a millimetre, far
// below the file's uncertainty of 1E-07 mm), so that the rounding of the frame's change does not
// show ("5.", not "4.999999999999999"); the frames themselves are written exactly.
#pragma once

#include <cstdint>
#include <string>

#include "base/messagerie.h"
#include "conversion/format_sortie.h"
#include "conversion/reglages.h"
#include "import/bibliotheque.h"

namespace brenvale {

struct Compte_Rendu_STEP {
    bool Reussi = false;
    bool Annule = false;  // stopped on request: nothing written, nothing logged as a failure
    std::string Cause;    // French, for the user; empty on success
    std::int64_t Nb_Instances = 0;  // entity instances written
};

// Writes the STEP file at `chemin` for the whole library: the circular features, the oblongs and
// the rectangles, each group followed by its log line ("Ecriture STEP 3 Circulaire(s)"). The file
// is assembled in a temporary file of this run beside its final name, synced, and renamed over it
// only when complete, as the IGES output is (see Cible_Sortie): a failure leaves the earlier file
// as it was, gives "ERREUR Ecriture STEP : " and the cause (naming the feature at fault) to
// Ajoute_Erreur, and returns that cause. Options: Suivi is advanced feature by feature, and once a
// cancel is asked for there the writer stops at the next feature and returns Annule, the earlier
// file intact and nothing logged as a failure; Groupes changes nothing
// (every feature is always a named product). The header's time stamp is `reglages.Instant`.
Compte_Rendu_STEP Ecriture_STEP(const std::string& chemin, const Bibliotheque_Feature& bibliotheque,
                                Messagerie& messages, const Reglages_Regionaux& reglages,
                                const Options_Ecriture& options = {});

// The time stamp of the file's header for `secondes` since 1970-01-01 00:00:00 UTC, in ISO 8601:
// "2025-01-01T00:00:00+00:00".
std::string Horodatage_STEP(std::int64_t secondes);

}  // namespace brenvale
