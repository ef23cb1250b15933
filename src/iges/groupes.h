// Optional groups of features, so that a CAD reader shows each feature as one named object.
//
// After the features' entities the file gains, when asked:
//   - per feature, a name property (406 form 15) holding the text of the feature's note, then a
//     group (402 form 7, group without back pointers) of the feature's top-level entities (those
//     that no other entity points to: marker point, walls, bottoms, faces, note), naming the
//     property and coloured by the file's colour definition;
//   - a name property with the FEATURE file's name and a root group of all the feature groups.
// Nothing written before changes: the groups point to existing entities, which keep their DE
// numbers and need no back pointer.
//
// Why this shape (measured with Open CASCADE 7.6 and FreeCAD 0.20, which reads IGES through Open
// CASCADE's XDE reader):
//   - A single root makes FreeCAD's File > Open keep one compound per feature in the IGES colours
//     (with many top-level shapes it merges everything into one grey shape), and its scripted
//     import no longer crashes.
//   - XDE flattens a group of groups into one compound and names only what it finds as a whole
//     shape or, for a coloured entity, as a sub-shape. The colour on each feature group makes it
//     look the group up as a sub-shape of the root, so each feature's compound becomes a
//     sub-shape named after the feature. The faces keep their own colours.
//   - Placing the feature groups by a matrix instead turns them into named components of an XDE
//     assembly, but FreeCAD then merges the plate into grey again and its scripted import
//     crashes: not used.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "iges/emetteur.h"

namespace brenvale {

class Sortie_IGES;

// Passes every entity on to another emitter unchanged and notes, feature by feature, which of
// them no other entity points to.
class Collecte_Groupes final : public Emetteur_Entites {
public:
    explicit Collecte_Groupes(Emetteur_Entites& sortie) : sortie_(sortie) {}

    // The entities that follow belong to a new feature; `nom_secours` names its group when the
    // feature writes no note.
    void Debut_Feature(std::string nom_secours);

    // The DE number of the colour definition written before the features, 0 when none.
    std::int32_t Definition_Couleur() const { return definition_couleur_; }

    // One per feature that wrote at least one top-level entity, in file order. The name is the
    // note's bytes as the feature wrote them.
    struct Groupe_Feature {
        std::string Nom;
        std::vector<std::int32_t> Membres;  // DE numbers, in file order
    };
    std::vector<Groupe_Feature> Groupes() const;

    std::int32_t Arc(const Point3D& centre, const Point3D& debut, const Point3D& fin,
                     const Attributs_DE& de) override;
    std::int32_t Composite(std::span<const std::int32_t> membres, const Attributs_DE& de) override;
    std::int32_t Plan(const Plan_IGES& plan, std::int32_t courbe, const Point3D& affichage,
                      const Attributs_DE& de) override;
    std::int32_t Ligne(const Point3D& debut, const Point3D& fin, const Attributs_DE& de) override;
    std::int32_t Point(const Point3D& p, const Attributs_DE& de) override;
    std::int32_t Revolution(std::int32_t axe, std::int32_t generatrice,
                            const Attributs_DE& de) override;
    std::int32_t Cylindre_Tabule(const Point3D& fin, std::int32_t directrice,
                                 const Attributs_DE& de) override;
    std::int32_t Matrice(const Matrice3x3& rotation, const Point3D& translation,
                         const Attributs_DE& de) override;
    std::int32_t Courbe_Sur_Surface(std::int32_t surface, std::int32_t courbe,
                                    const Attributs_DE& de) override;
    std::int32_t Surface_Limitee(std::int32_t surface, std::int32_t exterieur,
                                 std::int32_t interieur, const Attributs_DE& de) override;
    std::int32_t Note(std::string_view texte, const Point3D& position,
                      const Attributs_DE& de) override;
    std::int32_t Couleur(std::int32_t rouge, std::int32_t vert, std::int32_t bleu,
                         const Attributs_DE& de) override;

private:
    struct Feature_Notee {
        std::string Nom;
        bool Note_Lue = false;
        std::vector<std::int32_t> Entites;  // every entity but matrices, in file order
    };
    // Notes an entity of the current feature (none before the first feature) and the entities it
    // points to; returns `de`. Matrices are never members: only a DE field points to them.
    std::int32_t Note_Entite(std::int32_t de, std::initializer_list<std::int32_t> pointees = {});
    void Note_Pointee(std::int32_t de);

    Emetteur_Entites& sortie_;
    std::vector<Feature_Notee> features_;
    std::vector<bool> pointees_;  // by DE number
    std::int32_t definition_couleur_ = 0;
};

// Writes the groups after everything else (see the top of this file): `groupes` as Groupes() gave
// them (names as the readers should show them), coloured by `definition_couleur` (a colour
// definition is written first when 0); `nom_racine` names the root group. Nothing is written when
// there is no group. Returns the number of feature groups written. Throws what Sortie_IGES throws.
int Ecrit_Groupes(Sortie_IGES& sortie, const std::vector<Collecte_Groupes::Groupe_Feature>& groupes,
                  std::int32_t definition_couleur, std::string_view nom_racine);

}  // namespace brenvale
