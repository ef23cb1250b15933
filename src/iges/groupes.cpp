/*
 * Sits between the feature code and Sortie_IGES, passing each entity on to the output while noting
 * which feature wrote it and which entities other entities point to. Debut_Feature must come
 * before the entities of a feature, or they join no group. Once all features are written, Groupes
 * keeps only the entities nothing points to, and Ecrit_Groupes writes one group per feature under
 * a single root group.
 */
#include "iges/groupes.h"

#include "iges/sortie_iges.h"

namespace brenvale {

// The fallback name stays unless the feature writes a Note.
void Collecte_Groupes::Debut_Feature(std::string nom_secours)
{
    features_.push_back({std::move(nom_secours), false, {}});
}

void Collecte_Groupes::Note_Pointee(std::int32_t de)
{
    // Zero or a negative number points at no entity, so it is skipped.
    if (de <= 0) {
        return;
    }
    const auto i = static_cast<std::size_t>(de);
    // Grows to cover the number: noting 7 in a vector of size 3 resizes it to 8, with 3 to 7
    // false.
    if (pointees_.size() <= i) {
        pointees_.resize(i + 1, false);
    }
    pointees_[i] = true;
}

std::int32_t Collecte_Groupes::Note_Entite(std::int32_t de,
                                           std::initializer_list<std::int32_t> pointees)
{
    for (const auto p : pointees) {
        Note_Pointee(p);
    }
    // Before any Debut_Feature the entity belongs to no feature, though the entities it points to
    // are still noted.
    if (!features_.empty()) {
        features_.back().Entites.push_back(de);
    }
    return de;
}

// Meant to be called after every entity is written, since an entity is left out if any later
// entity, in any feature, points to it.
std::vector<Collecte_Groupes::Groupe_Feature> Collecte_Groupes::Groupes() const
{
    std::vector<Groupe_Feature> groupes;
    for (const auto& f : features_) {
        Groupe_Feature g{f.Nom, {}};
        for (const auto de : f.Entites) {
            const auto i = static_cast<std::size_t>(de);
            // A number past the vector's end was never pointed to, so it stays a member.
            if (i >= pointees_.size() || !pointees_[i]) {
                g.Membres.push_back(de);
            }
        }
        // A feature whose every entity is pointed to gives no group.
        if (!g.Membres.empty()) {
            groupes.push_back(std::move(g));
        }
    }
    return groupes;
}

std::int32_t Collecte_Groupes::Arc(const Point3D& centre, const Point3D& debut, const Point3D& fin,
                                   const Attributs_DE& de)
{
    return Note_Entite(sortie_.Arc(centre, debut, fin, de));
}

std::int32_t Collecte_Groupes::Composite(std::span<const std::int32_t> membres,
                                         const Attributs_DE& de)
{
    // The members come as a span, so they are noted one by one rather than through the initializer
    // list.
    for (const auto m : membres) {
        Note_Pointee(m);
    }
    return Note_Entite(sortie_.Composite(membres, de));
}

std::int32_t Collecte_Groupes::Plan(const Plan_IGES& plan, std::int32_t courbe,
                                    const Point3D& affichage, const Attributs_DE& de)
{
    return Note_Entite(sortie_.Plan(plan, courbe, affichage, de), {courbe});
}

std::int32_t Collecte_Groupes::Ligne(const Point3D& debut, const Point3D& fin,
                                     const Attributs_DE& de)
{
    return Note_Entite(sortie_.Ligne(debut, fin, de));
}

std::int32_t Collecte_Groupes::Point(const Point3D& p, const Attributs_DE& de)
{
    return Note_Entite(sortie_.Point(p, de));
}

std::int32_t Collecte_Groupes::Revolution(std::int32_t axe, std::int32_t generatrice,
                                          const Attributs_DE& de)
{
    return Note_Entite(sortie_.Revolution(axe, generatrice, de), {axe, generatrice});
}

std::int32_t Collecte_Groupes::Cylindre_Tabule(const Point3D& fin, std::int32_t directrice,
                                               const Attributs_DE& de)
{
    return Note_Entite(sortie_.Cylindre_Tabule(fin, directrice, de), {directrice});
}

std::int32_t Collecte_Groupes::Matrice(const Matrice3x3& rotation, const Point3D& translation,
                                       const Attributs_DE& de)
{
    // A transformation matrix is written without being added to the feature.
    return sortie_.Matrice(rotation, translation, de);
}

std::int32_t Collecte_Groupes::Courbe_Sur_Surface(std::int32_t surface, std::int32_t courbe,
                                                  const Attributs_DE& de)
{
    return Note_Entite(sortie_.Courbe_Sur_Surface(surface, courbe, de), {surface, courbe});
}

std::int32_t Collecte_Groupes::Surface_Limitee(std::int32_t surface, std::int32_t exterieur,
                                               std::int32_t interieur, const Attributs_DE& de)
{
    return Note_Entite(sortie_.Surface_Limitee(surface, exterieur, interieur, de),
                       {surface, exterieur, interieur});
}

std::int32_t Collecte_Groupes::Note(std::string_view texte, const Point3D& position,
                                    const Attributs_DE& de)
{
    const std::int32_t numero = sortie_.Note(texte, position, de);
    // Only the first note of a feature gives its name; later notes keep it.
    if (!features_.empty() && !features_.back().Note_Lue) {
        features_.back().Nom = std::string(texte);
        features_.back().Note_Lue = true;
    }
    return Note_Entite(numero);
}

std::int32_t Collecte_Groupes::Couleur(std::int32_t rouge, std::int32_t vert, std::int32_t bleu,
                                       const Attributs_DE& de)
{
    const std::int32_t numero = sortie_.Couleur(rouge, vert, bleu, de);
    // Keeps the first colour definition, which Ecrit_Groupes points every group to.
    if (definition_couleur_ == 0) {
        definition_couleur_ = numero;
    }
    return Note_Entite(numero);
}

// Returns the number of feature groups written, not counting the root; with no groups nothing is
// written, not even the root.
int Ecrit_Groupes(Sortie_IGES& sortie, const std::vector<Collecte_Groupes::Groupe_Feature>& groupes,
                  std::int32_t definition_couleur, std::string_view nom_racine)
{
    if (groupes.empty()) {
        return 0;
    }
    // A colour definition is a negative pointer in the colour field; the features always write
    // one first, but a group needs a colour whatever happens.
    Attributs_DE couleur;
    couleur.Couleur =
        definition_couleur != 0 ? -definition_couleur : -sortie.Couleur(130, 130, 130, {});
    std::vector<std::int32_t> racine;
    racine.reserve(groupes.size());
    for (const auto& g : groupes) {
        const std::int32_t nom = sortie.Nom(g.Nom);
        racine.push_back(sortie.Groupe(g.Membres, nom, couleur));
    }
    const std::int32_t nom = sortie.Nom(nom_racine);
    // The root group takes default attributes, without the colour.
    sortie.Groupe(racine, nom, {});
    return static_cast<int>(groupes.size());
}

}  // namespace brenvale
