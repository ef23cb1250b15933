// The whole feature library as one stream of entities, in the order of the IGES file. The IGES
// output and the 3D preview both walk the library through here, so that the entities and their
// DE numbers are the same for both.
#pragma once

#include <cstddef>
#include <exception>
#include <string_view>

#include "iges/emetteur.h"
#include "import/bibliotheque.h"

namespace brenvale {

// Hears how a walk of the library goes. Every member does nothing by default.
class Suivi_Emission {
public:
    virtual ~Suivi_Emission() = default;
    // Before a feature's entities: `genre` is "circulaire", "oblong" or "rectangle" and `indice`
    // the feature's index in its array (from 1).
    virtual void Debut_Feature(const Feature_Commune& feature, const char* genre, int indice);
    // A feature's writer threw: true goes on with the next feature, false lets the error through.
    virtual bool Echec_Feature(const Feature_Commune& feature, const std::exception& erreur);
    // After a whole array: its plural ("Circulaire(s)", "Oblong(s)", "Rectangle(s)") and the
    // number of its features written without error.
    virtual void Fin_Groupe(const char* pluriel, int ecrits);
    // Asked before each feature: true stops the walk there (the work was asked to stop); the
    // caller, which knows why, tells its own caller.
    virtual bool Arret_Demande() const;
};

// Emits the colour definition (DE number 1), then the entities of records 1..count of
// Circulaires, of Oblongs and of Rectangles, each array in index order. `separateur_decimal` is
// the regional decimal separator of the notes.
void Emet_Bibliotheque(Emetteur_Entites& sortie, const Bibliotheque_Feature& bibliotheque,
                       std::string_view separateur_decimal, Suivi_Emission& suivi);

// The same stream cut into elements, so that parts of it can be written apart: element 0 is the
// colour definition, then one element per feature in the order above.
std::size_t Nombre_Elements(const Bibliotheque_Feature& bibliotheque);
// Emits the elements numbered `debut` to `fin` - 1, telling `suivi` of each feature it begins or
// that fails (Fin_Groupe is not called: a range need not end a group).
void Emet_Elements(Emetteur_Entites& sortie, const Bibliotheque_Feature& bibliotheque,
                   std::string_view separateur_decimal, Suivi_Emission& suivi, std::size_t debut,
                   std::size_t fin);

}  // namespace brenvale
