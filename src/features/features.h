// The construction of each feature's points, curves and surfaces in its own frame, emitted as
// IGES entities through an Emetteur_Entites.
#pragma once

#include <cstdint>
#include <string_view>

#include "iges/emetteur.h"
#include "import/bibliotheque.h"

namespace brenvale {

// Why the output cannot hold the frame of `feature`, in the file's words ("3D_DIR parallèle à
// 3D_NOR : repère impossible"): a zero 3D_NOR or 3D_DIR (missing, empty or 0;0;0), or a 3D_DIR
// along 3D_NOR. nullptr when it can.
const char* Cause_Repere_Impossible(const Feature_Commune& feature);

// An arc given in model space (start p1, end p2, centre c, plane normal n), written as a blanked
// transformation matrix whose local x axis points at p1, then the arc in its local XY plane,
// coloured by Couleur_Libelle(libelle). Returns the arc's DE number (the matrix's is 2 less).
// Throws Erreur_Arc_Sans_Rayon when p1 is c (to the last bit: a radius lost against the
// coordinates), Erreur_Matrice_Singuliere when n is zero or parallel to p1 - c.
std::int32_t Ecrit_Arc_Repere(Emetteur_Entites& sortie, const Point3D& p1, const Point3D& p2,
                              const Point3D& c, const Point3D& n, std::string_view libelle,
                              std::int32_t masque, std::int32_t subordonne);

class Erreur_Arc_Sans_Rayon : public Erreur_Brenvale {
public:
    Erreur_Arc_Sans_Rayon() : Erreur_Brenvale("arc de rayon nul") {}
};

// One feature each. `separateur_decimal` is the regional decimal separator of the note's depth.
// Each throws Erreur_Brenvale with Cause_Repere_Impossible before emitting anything when the
// frame cannot be held, whatever the kind of feature; a slot or pocket whose arcs have no radius
// throws one that names the key at fault.
void Ecriture_Circulaire(Emetteur_Entites& sortie, const Feature_Circulaire& feature,
                         std::string_view separateur_decimal);
void Ecriture_Oblong(Emetteur_Entites& sortie, const Feature_Oblong& feature,
                     std::string_view separateur_decimal);
void Ecriture_Rectangle(Emetteur_Entites& sortie, const Feature_Rectangle& feature,
                        std::string_view separateur_decimal);

}  // namespace brenvale
