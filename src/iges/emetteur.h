// The stream of IGES entities, as the feature writers produce it.
//
// A feature writer calls one method per entity, in file order; each call returns the entity's
// DE number (the sequence number of its first Directory Entry record), by which later entities
// point to it. The IGES output implements this interface by formatting Parameter Data and
// Directory Entry records; a preview or a test recorder can implement it as well. Nothing here
// knows about files or columns.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "geometry/geometrie.h"

namespace brenvale {

// A plane A.x + B.y + C.z = D; (A, B, C) is the unit normal.
struct Plan_IGES {
    double A = 0.0;
    double B = 0.0;
    double C = 0.0;
    double D = 0.0;
};

// The Directory Entry values that the caller chooses. For some entity types the output writes
// fixed values in their place (the colour of types 122, 124, 212 and 314, for one): see
// Attributs_Ecrits in iges/enregistrements.h.
struct Attributs_DE {
    std::int32_t Matrice = 0;     // DE number of the transformation matrix, 0 for none
    std::int32_t Couleur = 0;     // IGES colour number
    std::int32_t Masque = 0;      // blank status: 0 visible, 1 blanked
    std::int32_t Subordonne = 0;  // subordinate entity switch: 0 independent, 1 dependent
    std::int32_t Forme = 0;       // form number (used for type 108 only)
};

class Emetteur_Entites {
public:
    virtual ~Emetteur_Entites() = default;

    // 100: arc in the XY plane of its matrix; only X and Y of the points are written.
    virtual std::int32_t Arc(const Point3D& centre, const Point3D& debut, const Point3D& fin,
                             const Attributs_DE& de) = 0;
    // 102: composite curve of the listed members, in order.
    virtual std::int32_t Composite(std::span<const std::int32_t> membres,
                                   const Attributs_DE& de) = 0;
    // 108: plane, bounded by the curve named (0 for none), with a display point.
    virtual std::int32_t Plan(const Plan_IGES& plan, std::int32_t courbe, const Point3D& affichage,
                              const Attributs_DE& de) = 0;
    // 110: line segment.
    virtual std::int32_t Ligne(const Point3D& debut, const Point3D& fin,
                               const Attributs_DE& de) = 0;
    // 116: point.
    virtual std::int32_t Point(const Point3D& p, const Attributs_DE& de) = 0;
    // 120: surface of revolution of the generatrix about the axis line, a full turn.
    virtual std::int32_t Revolution(std::int32_t axe, std::int32_t generatrice,
                                    const Attributs_DE& de) = 0;
    // 122: tabulated cylinder of the directrix; fin is the terminate point of the generatrix.
    virtual std::int32_t Cylindre_Tabule(const Point3D& fin, std::int32_t directrice,
                                         const Attributs_DE& de) = 0;
    // 124: transformation matrix (rotation stored column by column) and translation.
    virtual std::int32_t Matrice(const Matrice3x3& rotation, const Point3D& translation,
                                 const Attributs_DE& de) = 0;
    // 142: curve on a parametric surface, model-space curve only.
    virtual std::int32_t Courbe_Sur_Surface(std::int32_t surface, std::int32_t courbe,
                                            const Attributs_DE& de) = 0;
    // 144: trimmed surface with one outer and one inner boundary.
    virtual std::int32_t Surface_Limitee(std::int32_t surface, std::int32_t exterieur,
                                         std::int32_t interieur, const Attributs_DE& de) = 0;
    // 212: general note; the text's bytes are written unchanged.
    virtual std::int32_t Note(std::string_view texte, const Point3D& position,
                              const Attributs_DE& de) = 0;
    // 314: colour definition.
    virtual std::int32_t Couleur(std::int32_t rouge, std::int32_t vert, std::int32_t bleu,
                                 const Attributs_DE& de) = 0;
};

}  // namespace brenvale
