// The construction of each feature's points, curves and surfaces in its own frame, emitted as
// IGES entities through an Emetteur_Entites.
#pragma once

#include <cstdint>
#include <string_view>

#include "iges/emetteur.h"
#include "import/bibliotheque.h"

namespace brenvale {

// An arc given in model space (start p1, end p2, centre c, plane normal n), written as a blanked
// transformation matrix whose local x axis points at p1, then the arc in its local XY plane,
// coloured by Couleur_Libelle(libelle). Returns the arc's DE number (the matrix's is 2 less).
// Throws Erreur_Matrice_Singuliere when p1 equals c or n is zero or parallel to p1 - c.
std::int32_t Ecrit_Arc_Repere(Emetteur_Entites& sortie, const Point3D& p1, const Point3D& p2,
                              const Point3D& c, const Point3D& n, std::string_view libelle,
                              std::int32_t masque, std::int32_t subordonne);

// One feature each. `separateur_decimal` is the regional decimal separator of the note's depth.
void Ecriture_Circulaire(Emetteur_Entites& sortie, const Feature_Circulaire& feature,
                         std::string_view separateur_decimal);
void Ecriture_Oblong(Emetteur_Entites& sortie, const Feature_Oblong& feature,
                     std::string_view separateur_decimal);
void Ecriture_Rectangle(Emetteur_Entites& sortie, const Feature_Rectangle& feature,
                        std::string_view separateur_decimal);

}  // namespace brenvale
