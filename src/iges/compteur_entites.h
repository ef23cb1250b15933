// An emitter that formats nothing and only numbers the entities it receives, as the output would
// number them. Running feature writers into it tells where each entity's Directory Entry records
// fall before any record is formatted, or whether a writer fails on a feature, with the output's
// own cause, without writing anything.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "iges/emetteur.h"
#include "iges/enregistrements.h"
#include "iges/numerotation_de.h"

namespace brenvale {

class Compteur_Entites final : public Emetteur_Entites {
public:
    // The DE number the next entity will take.
    std::int32_t Prochain() const { return prochain_; }

    std::int32_t Arc(const Point3D&, const Point3D&, const Point3D&, const Attributs_DE&) override
    {
        return Suivante();
    }
    std::int32_t Composite(std::span<const std::int32_t>, const Attributs_DE&) override
    {
        return Suivante();
    }
    std::int32_t Plan(const Plan_IGES&, std::int32_t, const Point3D&, const Attributs_DE&) override
    {
        return Suivante();
    }
    std::int32_t Ligne(const Point3D&, const Point3D&, const Attributs_DE&) override
    {
        return Suivante();
    }
    std::int32_t Point(const Point3D&, const Attributs_DE&) override { return Suivante(); }
    std::int32_t Revolution(std::int32_t, std::int32_t, const Attributs_DE&) override
    {
        return Suivante();
    }
    std::int32_t Cylindre_Tabule(const Point3D&, std::int32_t, const Attributs_DE&) override
    {
        return Suivante();
    }
    std::int32_t Matrice(const Matrice3x3&, const Point3D&, const Attributs_DE&) override
    {
        return Suivante();
    }
    std::int32_t Courbe_Sur_Surface(std::int32_t, std::int32_t, const Attributs_DE&) override
    {
        return Suivante();
    }
    std::int32_t Surface_Limitee(std::int32_t, std::int32_t, std::int32_t,
                                 const Attributs_DE&) override
    {
        return Suivante();
    }
    std::int32_t Note(std::string_view, const Point3D&, const Attributs_DE&) override
    {
        return Suivante();
    }
    std::int32_t Couleur(std::int32_t, std::int32_t, std::int32_t, const Attributs_DE&) override
    {
        return Suivante();
    }

private:
    std::int32_t Suivante()
    {
        if (prochain_ > std::numeric_limits<std::int32_t>::max() - Enregistrements_DE_Par_Entite) {
            throw Erreur_Sortie_IGES("trop d'entités");
        }
        prochain_ += Enregistrements_DE_Par_Entite;
        return prochain_ - Enregistrements_DE_Par_Entite;
    }
    std::int32_t prochain_ = Premier_DE;
};

}  // namespace brenvale
