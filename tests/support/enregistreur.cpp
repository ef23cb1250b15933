/*
 * Records every entity a feature writer emits instead of writing it out, so tests can inspect
 * types, data and pointers. Each emitter override fills only the fields its entity type uses, then
 * hands the entity to Ajoute, which stamps the type, the DE number and the attributes and returns
 * the number the writer later uses as a pointer. Numbers come from Numero_DE over the count
 * already recorded, starting from the number given to the constructor. Par_DE, Types and
 * Renvois_Casses only read the recorded list.
 */
#include "support/enregistreur.h"

#include <stdexcept>

#include "iges/numerotation_de.h"

namespace brenvale::test {

std::int32_t Emetteur_Enregistreur::Ajoute(Entite_Enregistree e, const Attributs_DE& de,
                                           std::int32_t type)
{
    e.Type = type;
    // The number is derived from the index before push_back, so the first entity receives the
    // constructor's starting number; the value returned is read back from the stored copy.
    e.DE = Numero_DE(entites.size(), premier_);
    // Test rows (Qt data-driven): each row pairs raw core bytes with the QString the decoder must
    // give: plain ASCII, valid UTF-8, Windows-1252 only, a mixed line, and malformed UTF-8 that
    // must fall back to 1252 byte by byte.
    e.Attributs = de;
    entites.push_back(std::move(e));
    return entites.back().DE;
}

// Linear search returning the first match in emission order; the reference stays valid only until
// the next emission, since push_back may reallocate the vector.
const Entite_Enregistree& Emetteur_Enregistreur::Par_DE(std::int32_t de) const
{
    for (const auto& e : entites) {
        if (e.DE == de) {
            return e;
        }
    }
    throw std::out_of_range("aucune entité au DE " + std::to_string(de));
}

std::vector<std::int32_t> Emetteur_Enregistreur::Types() const
{
    std::vector<std::int32_t> types;
    for (const auto& e : entites) {
        types.push_back(e.Type);
    }
    return types;
}

// A pointer passes only when it names an entity emitted strictly earlier, so forward references
// and self references are reported as well as unknown numbers.
std::vector<std::string> Emetteur_Enregistreur::Renvois_Casses() const
{
    std::vector<std::string> casses;
    const auto verifie = [&](const Entite_Enregistree& e, std::int32_t cible, bool zero_permis) {
        // A matrix pointer of 0 is always accepted; a Renvois pointer of 0 is accepted only for
        // type 108.
        if (cible == 0 && zero_permis) {
            return;
        }
        bool trouve = false;
        for (const auto& autre : entites) {
            if (autre.DE == cible && autre.DE < e.DE) {
                trouve = true;
                break;
            }
        }
        if (!trouve) {
            casses.push_back("type " + std::to_string(e.Type) + " DE " + std::to_string(e.DE) +
                             " -> " + std::to_string(cible));
        }
    };
    // Each entity is checked on its matrix pointer first, then on each Renvois in order, giving
    // one line per failing pointer, so one entity can yield several lines.
    for (const auto& e : entites) {
        verifie(e, e.Attributs.Matrice, true);
        for (const auto cible : e.Renvois) {
            // A plane's bounding curve may be 0 (an unbounded plane); any other pointer must hit.
            verifie(e, cible, e.Type == 108);
        }
    }
    return casses;
}

std::int32_t Emetteur_Enregistreur::Arc(const Point3D& centre, const Point3D& debut,
                                        const Point3D& fin, const Attributs_DE& de)
{
    Entite_Enregistree e;
    e.Points = {centre, debut, fin};
    return Ajoute(std::move(e), de, 100);
}

std::int32_t Emetteur_Enregistreur::Composite(std::span<const std::int32_t> membres,
                                              const Attributs_DE& de)
{
    Entite_Enregistree e;
    e.Renvois.assign(membres.begin(), membres.end());
    return Ajoute(std::move(e), de, 102);
}

std::int32_t Emetteur_Enregistreur::Plan(const Plan_IGES& plan, std::int32_t courbe,
                                         const Point3D& affichage, const Attributs_DE& de)
{
    Entite_Enregistree e;
    e.Plan = plan;
    // The bounding curve is the plane's only Renvois, which is why Renvois_Casses lets it be 0 for
    // this type.
    e.Renvois = {courbe};
    e.Points = {affichage};
    return Ajoute(std::move(e), de, 108);
}

std::int32_t Emetteur_Enregistreur::Ligne(const Point3D& debut, const Point3D& fin,
                                          const Attributs_DE& de)
{
    Entite_Enregistree e;
    e.Points = {debut, fin};
    return Ajoute(std::move(e), de, 110);
}

std::int32_t Emetteur_Enregistreur::Point(const Point3D& p, const Attributs_DE& de)
{
    Entite_Enregistree e;
    e.Points = {p};
    return Ajoute(std::move(e), de, 116);
}

std::int32_t Emetteur_Enregistreur::Revolution(std::int32_t axe, std::int32_t generatrice,
                                               const Attributs_DE& de)
{
    Entite_Enregistree e;
    // Both axis and generatrix must have been emitted before, and neither may be 0.
    e.Renvois = {axe, generatrice};
    return Ajoute(std::move(e), de, 120);
}

std::int32_t Emetteur_Enregistreur::Cylindre_Tabule(const Point3D& fin, std::int32_t directrice,
                                                    const Attributs_DE& de)
{
    Entite_Enregistree e;
    e.Renvois = {directrice};
    e.Points = {fin};
    return Ajoute(std::move(e), de, 122);
}

std::int32_t Emetteur_Enregistreur::Matrice(const Matrice3x3& rotation, const Point3D& translation,
                                            const Attributs_DE& de)
{
    Entite_Enregistree e;
    e.Rotation = rotation;
    // The translation is kept as the only point; the rotation has its own field.
    e.Points = {translation};
    return Ajoute(std::move(e), de, 124);
}

std::int32_t Emetteur_Enregistreur::Courbe_Sur_Surface(std::int32_t surface, std::int32_t courbe,
                                                       const Attributs_DE& de)
{
    Entite_Enregistree e;
    e.Renvois = {surface, courbe};
    return Ajoute(std::move(e), de, 142);
}

std::int32_t Emetteur_Enregistreur::Surface_Limitee(std::int32_t surface, std::int32_t exterieur,
                                                    std::int32_t interieur, const Attributs_DE& de)
{
    Entite_Enregistree e;
    // The order surface, exterieur, interieur is what tests read back; an interieur of 0 is
    // reported as broken, because only type 108 may hold 0.
    e.Renvois = {surface, exterieur, interieur};
    return Ajoute(std::move(e), de, 144);
}

std::int32_t Emetteur_Enregistreur::Note(std::string_view texte, const Point3D& position,
                                         const Attributs_DE& de)
{
    Entite_Enregistree e;
    // Copied into an owned string, since the view need not outlive the call.
    e.Texte = std::string(texte);
    e.Points = {position};
    return Ajoute(std::move(e), de, 212);
}

std::int32_t Emetteur_Enregistreur::Couleur(std::int32_t rouge, std::int32_t vert,
                                            std::int32_t bleu, const Attributs_DE& de)
{
    Entite_Enregistree e;
    // The components are stored as given, with no range check.
    e.Composantes = {rouge, vert, bleu};
    return Ajoute(std::move(e), de, 314);
}

}  // namespace brenvale::test
