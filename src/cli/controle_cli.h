// brenvale-convert --check: the check of a FEATURE file before it goes to CAM, without writing.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "features/controle.h"
#include "import/bibliotheque.h"

namespace brenvale {

// Reads the FEATURE file at `entree` and checks every feature. Standard output gets one line per
// problem: the section, the feature's Nom and the problem, in French ("FEAT3 « T1 » : HAUTEUR
// nulle : paroi de hauteur nulle"); a feature or a section that the reading left out gets its
// line too. The reading's own log lines and the closing summary go to `erreurs`. Returns 0 for a
// clean file, 4 when there is any problem; as the conversion does, 2 with its cause when the file
// cannot be read or memory runs out, and 3 when the report cannot be written on `sortie`.
int Controle_Fichier(const std::string& entree, std::ostream& sortie, std::ostream& erreurs);

// The check of every feature of `bibliotheque`, in the file's order (FEAT1, FEAT2, ...).
std::vector<Controle_Feature> Controle_Dans_L_Ordre(const Bibliotheque_Feature& bibliotheque);

// The line of one problem: "FEAT3 « T1 » : HAUTEUR nulle : paroi de hauteur nulle", a correction
// marked "corrigé : ", shown as a terminal may show it.
std::string Ligne_Controle(const Controle_Feature& controle, const Probleme_Feature& probleme);

// After a conversion or its dry run: the check's line of each problem that makes readers misbuild
// a feature (what the reading met is already in the log and the summary), then one line counting
// those features, all on `erreurs`. Returns how many features have such a problem.
std::int32_t Signale_Geometrie(const Bibliotheque_Feature& bibliotheque, std::ostream& erreurs);

}  // namespace brenvale
