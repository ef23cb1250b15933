// The preview's colours.
#pragma once

#include <QColor>

namespace brenvale::shell {

// The colour in which the preview draws IGES colour number `couleur` (1 black ... 8 white);
// numbers outside 1..8 as 8.
QColor Couleur_Iges(int couleur);

// The background of the drawing: a dark grey on which both black and white pieces show.
QColor Couleur_Fond();

// The colours of the overlays, shown in the legend: colours that no IGES entity of the output
// takes, so that they never read as a wall, an outline or a bottom.
QColor Couleur_A_Verifier();
QColor Couleur_Selection();
// The colours of the list's rows: a feature to check, a feature the reading corrected.
QColor Couleur_Ligne_A_Verifier();
QColor Couleur_Ligne_Corrigee();

}  // namespace brenvale::shell
