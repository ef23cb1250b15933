// brenvale-convert --check: the check of a FEATURE file before it goes to CAM, without writing.
#pragma once

#include <ostream>
#include <string>

namespace brenvale {

// Reads the FEATURE file at `entree` and checks every feature. Standard output gets one line per
// problem: the section, the feature's Nom and the problem, in French ("FEAT3 « T1 » : HAUTEUR
// nulle : paroi de hauteur nulle"); a feature or a section that the reading left out gets its
// line too. The reading's own log lines and the closing summary go to `erreurs`. Returns 0 for a
// clean file, 4 when there is any problem, 2 when the file cannot be read.
int Controle_Fichier(const std::string& entree, std::ostream& sortie, std::ostream& erreurs);

}  // namespace brenvale
