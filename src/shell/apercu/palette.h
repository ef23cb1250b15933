// The preview's colours.
#pragma once

#include <QColor>

namespace brenvale::shell {

// The colour in which the preview draws IGES colour number `couleur` (1 black ... 8 white);
// numbers outside 1..8 as 8.
QColor Couleur_Iges(int couleur);

// The background of the drawing: a dark grey on which both black and white pieces show.
QColor Couleur_Fond();

}  // namespace brenvale::shell
