// The parameter strings of the IGES entity types that the output writes.
//
// Each writer replaces the content of `parametres` with the entity's parameter string: the type
// number, a comma, the parameters separated by commas and ";". Reals use the fixed pictures of
// Ajoute_Reel ("#0.0000" unless named otherwise), integers plain decimal text. The buffer is the
// caller's, so one string can serve every entity of an output. A value that is not finite throws
// Erreur_Brenvale. Cutting the string into records is Ajoute_Ligne_Section's work.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "geometry/geometrie.h"
#include "iges/emetteur.h"

namespace brenvale {

// 100: "100,0.0000," then X, Y of the centre, the start and the end (Z is not written).
void Ecrit_Arc(std::string& parametres, const Point3D& centre, const Point3D& debut,
               const Point3D& fin);
// 102: "102,", the count, then every member followed by a comma, then ";" ('102,2,7,11,;').
void Ecrit_Composite(std::string& parametres, std::span<const std::int32_t> membres);
// 108: A, B, C, D, the bounding curve, the display point, each followed by ",", then "1.;".
void Ecrit_Plan(std::string& parametres, const Plan_IGES& plan, std::int32_t courbe,
                const Point3D& affichage);
// 110: start and end points.
void Ecrit_Ligne(std::string& parametres, const Point3D& debut, const Point3D& fin);
// 116: the point, then ",0;" (no display symbol).
void Ecrit_Point(std::string& parametres, const Point3D& p);
// 120: axis, generatrix, start angle 0 and terminate angle 2 pi.
void Ecrit_Revolution(std::string& parametres, std::int32_t axe, std::int32_t generatrice);
// 122: the directrix, then the terminate point of the generatrix.
void Ecrit_Cylindre_Tabule(std::string& parametres, const Point3D& fin, std::int32_t directrice);
// 124: the matrix row by row, each row followed by its translation component.
void Ecrit_Matrice(std::string& parametres, const Matrice3x3& rotation, const Point3D& translation);
// 142: "142,0,", the surface, ",0,", the model-space curve, ",2;".
void Ecrit_Courbe_Sur_Surface(std::string& parametres, std::int32_t surface, std::int32_t courbe);
// 144: the surface, "1,1,", the outer and the inner boundary.
void Ecrit_Surface_Limitee(std::string& parametres, std::int32_t surface, std::int32_t exterieur,
                           std::int32_t interieur);
// 212: one text of the note's bytes, box 1.0 x 8.0, font 1, at the given start point.
void Ecrit_Note(std::string& parametres, std::string_view texte, const Point3D& position);
// 314: red, green and blue with the picture "#0.0000", no colour name.
void Ecrit_Couleur(std::string& parametres, std::int32_t rouge, std::int32_t vert,
                   std::int32_t bleu);

// 402 form 7: "402,", the count, every member, then no associativity and one property, the name
// ('402,3,5,9,13,0,1,41;'); without name (0), no property pointer ('402,1,5,0,0;').
void Ecrit_Groupe(std::string& parametres, std::span<const std::int32_t> membres, std::int32_t nom);
// 406 form 15: one value, the name as a Hollerith text of its bytes ('406,1,4HT1 A;').
void Ecrit_Nom(std::string& parametres, std::string_view nom);

}  // namespace brenvale
