// Building feature libraries in tests the way the reader fills them.
#pragma once

#include "import/bibliotheque.h"

namespace brenvale::test {

// The frame the reader builds from 3D_DIR (0;-1;0) and 3D_NOR (0;0;-1), at `origine`:
// Axe_X (1, 0, 0), Axe_Y (0, -1, 0), Axe_Z (0, 0, 1).
void Repere_Standard(Feature_Commune& feature, const Point3D& origine = {});

// Appends a record as the reader does: the blank element 0 first when the array is empty, then
// the record at index count + 1, and the count raised.
void Ajoute_Feature(Bibliotheque_Feature& bibliotheque, const Feature_Circulaire& feature);
void Ajoute_Feature(Bibliotheque_Feature& bibliotheque, const Feature_Oblong& feature);
void Ajoute_Feature(Bibliotheque_Feature& bibliotheque, const Feature_Rectangle& feature);

}  // namespace brenvale::test
