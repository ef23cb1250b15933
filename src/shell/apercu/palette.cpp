#include "apercu/palette.h"

namespace brenvale::shell {

QColor Couleur_Iges(int couleur)
{
    switch (couleur) {
        case 1:
            return QColor(0, 0, 0);
        case 2:
            return QColor(255, 0, 0);
        case 3:
            return QColor(0, 255, 0);
        case 4:
            return QColor(0, 0, 255);
        case 5:
            return QColor(255, 255, 0);
        case 6:
            return QColor(255, 0, 255);
        case 7:
            return QColor(0, 255, 255);
        default:
            return QColor(255, 255, 255);
    }
}

QColor Couleur_Fond() { return QColor(96, 100, 108); }

// The output's entities take black, red, green, blue, yellow and cyan (features/couleurs.cpp);
// magenta and white are left for the overlays.
QColor Couleur_A_Verifier() { return QColor(255, 0, 255); }
QColor Couleur_Selection() { return QColor(255, 255, 255); }
QColor Couleur_Ligne_A_Verifier() { return QColor(200, 0, 0); }
QColor Couleur_Ligne_Corrigee() { return QColor(0, 100, 190); }

}  // namespace brenvale::shell
