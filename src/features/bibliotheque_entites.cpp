/*
 * Walks the feature library as one stream of entities, either whole with a group end after each
 * array (Emet_Bibliotheque) or as a numbered slice of elements (Emet_Elements). Both paths use
 * Dernier to cap each array at its last real index, and Emet_Features to emit features in index
 * order, ask the Suivi_Emission about a stop before each one, and let it choose whether a writer's
 * exception is skipped or rethrown. Element 0 is the colour; circular holes, then slots, then
 * pockets follow from 1, and Nombre_Elements counts the arrays in that same order.
 */
#include "features/bibliotheque_entites.h"

#include <algorithm>
#include <vector>

#include "features/couleurs.h"
#include "features/features.h"

namespace brenvale {

// By default nothing is heard, every writer error goes through and the walk never stops.
void Suivi_Emission::Debut_Feature(const Feature_Commune&, const char*, int) {}
bool Suivi_Emission::Echec_Feature(const Feature_Commune&, const std::exception&) { return false; }
void Suivi_Emission::Fin_Groupe(const char*, int) {}
bool Suivi_Emission::Arret_Demande() const { return false; }

namespace {

// Records 1..count of the array, or fewer when the array is shorter than its count says.
template <typename Feature>
int Dernier(const std::vector<Feature>& features, std::int16_t nombre)
{
    // Index 0 is never a record, so the last usable index is size - 1: a count of 5 in 4 elements
    // gives 3, and an empty array or a negative count gives 0, so a loop from 1 emits nothing.
    return std::max(0, std::min<int>(nombre, static_cast<int>(features.size()) - 1));
}

// Emits features `premier` to `dernier` of one array; the number written without error.
template <typename Feature, typename Ecrivain>
int Emet_Features(Emetteur_Entites& sortie, const std::vector<Feature>& features, int premier,
                  int dernier, Ecrivain ecrivain, const char* genre,
                  std::string_view separateur_decimal, Suivi_Emission& suivi)
{
    int ecrits = 0;
    for (int i = premier; i <= dernier; ++i) {
        // Polled before each feature, so a stop asked during feature i still lets feature i
        // finish.
        if (suivi.Arret_Demande()) {
            break;
        }
        const Feature& feature = features[static_cast<std::size_t>(i)];
        suivi.Debut_Feature(feature, genre, i);
        try {
            ecrivain(sortie, feature, separateur_decimal);
            // Counted only once the writer returns, so a skipped failure is left out of the total.
            ++ecrits;
        } catch (const std::exception& erreur) {
            if (!suivi.Echec_Feature(feature, erreur)) {
                throw;
            }
        }
    }
    return ecrits;
}

template <typename Feature, typename Ecrivain>
void Emet_Groupe(Emetteur_Entites& sortie, const std::vector<Feature>& features,
                 std::int16_t nombre, Ecrivain ecrivain, const char* genre, const char* pluriel,
                 std::string_view separateur_decimal, Suivi_Emission& suivi)
{
    // Element 0 is never used; the count and the array agree, but a short array is not overrun.
    const int ecrits = Emet_Features(sortie, features, 1, Dernier(features, nombre), ecrivain,
                                     genre, separateur_decimal, suivi);
    // A walk stopped on request does not end its group: no count of a part of it is told.
    if (!suivi.Arret_Demande()) {
        suivi.Fin_Groupe(pluriel, ecrits);
    }
}

void Emet_Couleur(Emetteur_Entites& sortie)
{
    Attributs_DE couleur;
    couleur.Couleur = Couleur_Libelle("Texte");
    sortie.Couleur(130, 130, 130, couleur);
}

// The part [debut, fin) of an array whose features are elements `premier` onwards.
template <typename Feature, typename Ecrivain>
void Emet_Partie(Emetteur_Entites& sortie, const std::vector<Feature>& features,
                 std::int16_t nombre, std::size_t& premier, std::size_t debut, std::size_t fin,
                 Ecrivain ecrivain, const char* genre, std::string_view separateur_decimal,
                 Suivi_Emission& suivi)
{
    // premier is this array's first element number on entry and the next array's on exit; element
    // e is index e - premier + 1. With premier 1, three features, debut 2 and fin 10: de is 2, a
    // is 4, indices 2 and 3 are emitted, and premier becomes 4.
    const auto n = static_cast<std::size_t>(Dernier(features, nombre));
    const std::size_t de = std::max(debut, premier);
    const std::size_t a = std::min(fin, premier + n);
    if (de < a) {
        Emet_Features(sortie, features, static_cast<int>(de - premier + 1),
                      static_cast<int>(a - premier), ecrivain, genre, separateur_decimal, suivi);
    }
    // Advanced even when the range misses this array, so the next array's numbering stays right.
    premier += n;
}

}  // namespace

std::size_t Nombre_Elements(const Bibliotheque_Feature& bibliotheque)
{
    const auto& b = bibliotheque;
    // The leading 1 is the colour element; Dernier caps each array as the walks do, so the total
    // matches what Emet_Elements can emit.
    return 1 + static_cast<std::size_t>(Dernier(b.Circulaires, b.Nb_Circulaires)) +
           static_cast<std::size_t>(Dernier(b.Oblongs, b.Nb_Oblongs)) +
           static_cast<std::size_t>(Dernier(b.Rectangles, b.Nb_Rectangles));
}

void Emet_Elements(Emetteur_Entites& sortie, const Bibliotheque_Feature& bibliotheque,
                   std::string_view separateur_decimal, Suivi_Emission& suivi, std::size_t debut,
                   std::size_t fin)
{
    // Element 0 is the colour, emitted only when the range starts there and is not empty.
    if (debut == 0 && fin > 0) {
        Emet_Couleur(sortie);
    }
    std::size_t premier = 1;
    Emet_Partie(sortie, bibliotheque.Circulaires, bibliotheque.Nb_Circulaires, premier, debut, fin,
                Ecriture_Circulaire, "circulaire", separateur_decimal, suivi);
    Emet_Partie(sortie, bibliotheque.Oblongs, bibliotheque.Nb_Oblongs, premier, debut, fin,
                Ecriture_Oblong, "oblong", separateur_decimal, suivi);
    Emet_Partie(sortie, bibliotheque.Rectangles, bibliotheque.Nb_Rectangles, premier, debut, fin,
                Ecriture_Rectangle, "rectangle", separateur_decimal, suivi);
}

void Emet_Bibliotheque(Emetteur_Entites& sortie, const Bibliotheque_Feature& bibliotheque,
                       std::string_view separateur_decimal, Suivi_Emission& suivi)
{
    // Emitted first, so that the colour takes DE number 1 ahead of every feature's entities.
    Emet_Couleur(sortie);
    Emet_Groupe(sortie, bibliotheque.Circulaires, bibliotheque.Nb_Circulaires, Ecriture_Circulaire,
                "circulaire", "Circulaire(s)", separateur_decimal, suivi);
    Emet_Groupe(sortie, bibliotheque.Oblongs, bibliotheque.Nb_Oblongs, Ecriture_Oblong, "oblong",
                "Oblong(s)", separateur_decimal, suivi);
    Emet_Groupe(sortie, bibliotheque.Rectangles, bibliotheque.Nb_Rectangles, Ecriture_Rectangle,
                "rectangle", "Rectangle(s)", separateur_decimal, suivi);
}

}  // namespace brenvale
