// A recording Emetteur_Entites: keeps every entity the feature writers emit, with its data and
// Directory Entry attributes, and numbers them 1, 3, 5, ... as the IGES output does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "iges/emetteur.h"
#include "iges/numerotation_de.h"

namespace brenvale::test {

// One emitted entity. Which fields are filled depends on the type:
//   100 Points {centre, debut, fin}        102 Renvois = members
//   108 Plan, Renvois {courbe}, Points {affichage}
//   110 Points {debut, fin}                116 Points {p}
//   120 Renvois {axe, generatrice}         122 Renvois {directrice}, Points {fin}
//   124 Rotation, Points {translation}     142 Renvois {surface, courbe}
//   144 Renvois {surface, exterieur, interieur}
//   212 Texte, Points {position}           314 Composantes {rouge, vert, bleu}
struct Entite_Enregistree {
    std::int32_t Type = 0;
    std::int32_t DE = 0;
    Attributs_DE Attributs;
    std::vector<Point3D> Points;
    std::vector<std::int32_t> Renvois;
    Matrice3x3 Rotation;
    Plan_IGES Plan;
    std::string Texte;
    std::array<std::int32_t, 3> Composantes{};
};

class Emetteur_Enregistreur final : public Emetteur_Entites {
public:
    // `premier_DE` is the number the first entity receives (the real output starts its features
    // at 3, after the colour definition).
    explicit Emetteur_Enregistreur(std::int32_t premier_DE = Premier_DE) : premier_(premier_DE) {}

    std::vector<Entite_Enregistree> entites;

    // The entity with that DE number; throws std::out_of_range when there is none.
    const Entite_Enregistree& Par_DE(std::int32_t de) const;
    // The entity types in emission order.
    std::vector<std::int32_t> Types() const;
    // One line per broken reference: a pointer (Renvois or matrix DE) that names no entity
    // emitted earlier. Empty when every reference points backwards to a recorded entity.
    std::vector<std::string> Renvois_Casses() const;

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
    std::int32_t Ajoute(Entite_Enregistree e, const Attributs_DE& de, std::int32_t type);
    std::int32_t premier_;
};

}  // namespace brenvale::test
