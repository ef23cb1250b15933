// Pieces drawn over the preview in one colour and width: the features that the check faults, the
// feature selected in the list.
#pragma once

#include <QColor>
#include <vector>

#include "conversion/apercu_scene.h"

class QPainter;

namespace brenvale::shell {

class Camera_Apercu;

struct Surcouche_Apercu {
    std::vector<Groupe_Apercu> groupes;  // their own colours are not used
    QColor couleur;
    double epaisseur = 2.0;  // pixels
};

// Draws the segments and arcs of `surcouche` as the camera shows them: antialiased at its width,
// or one pixel wide when it holds very many lines. `rapide` (the view is moving) leaves out an
// overlay of very many pieces.
void Dessine_Surcouche(QPainter& peintre, const Camera_Apercu& camera,
                       const Surcouche_Apercu& surcouche, bool rapide = false);

}  // namespace brenvale::shell
