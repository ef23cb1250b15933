#include "features/bibliotheque_entites.h"

#include <algorithm>
#include <vector>

#include "features/features.h"
#include "features/couleurs.h"

namespace brenvale {

void Suivi_Emission::Debut_Feature(const Feature_Commune&, const char*, int) {}
bool Suivi_Emission::Echec_Feature(const Feature_Commune&, const std::exception&) { return false; }
void Suivi_Emission::Fin_Groupe(const char*, int) {}

namespace {

template <typename Feature, typename Ecrivain>
void Emet_Groupe(Emetteur_Entites& sortie, const std::vector<Feature>& features,
                 std::int16_t nombre, Ecrivain ecrivain, const char* genre, const char* pluriel,
                 std::string_view separateur_decimal, Suivi_Emission& suivi)
{
    // Element 0 is never used; the count and the array agree, but a short array is not overrun.
    const int dernier = std::min<int>(nombre, static_cast<int>(features.size()) - 1);
    int ecrits = 0;
    for (int i = 1; i <= dernier; ++i) {
        const Feature& feature = features[static_cast<std::size_t>(i)];
        suivi.Debut_Feature(feature, genre, i);
        try {
            ecrivain(sortie, feature, separateur_decimal);
            ++ecrits;
        } catch (const std::exception& erreur) {
            if (!suivi.Echec_Feature(feature, erreur)) {
                throw;
            }
        }
    }
    suivi.Fin_Groupe(pluriel, ecrits);
}

}  // namespace

void Emet_Bibliotheque(Emetteur_Entites& sortie, const Bibliotheque_Feature& bibliotheque,
                       std::string_view separateur_decimal, Suivi_Emission& suivi)
{
    Attributs_DE couleur;
    couleur.Couleur = Couleur_Libelle("Texte");
    sortie.Couleur(130, 130, 130, couleur);
    Emet_Groupe(sortie, bibliotheque.Circulaires, bibliotheque.Nb_Circulaires,
                Ecriture_Circulaire, "circulaire", "Circulaire(s)", separateur_decimal, suivi);
    Emet_Groupe(sortie, bibliotheque.Oblongs, bibliotheque.Nb_Oblongs, Ecriture_Oblong, "oblong",
                "Oblong(s)", separateur_decimal, suivi);
    Emet_Groupe(sortie, bibliotheque.Rectangles, bibliotheque.Nb_Rectangles, Ecriture_Rectangle,
                "rectangle", "Rectangle(s)", separateur_decimal, suivi);
}

}  // namespace brenvale
