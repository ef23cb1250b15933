#include "conversion/cible_ecriture.h"

#include <filesystem>
#include <system_error>

#include "base/chemins.h"
#include "iges/enregistrements.h"

namespace brenvale {

namespace {

const std::string& Autre_Que_La_Source(const std::string& chemin,
                                       const Bibliotheque_Feature& bibliotheque)
{
    std::error_code ec;
    if (!bibliotheque.Chemin.empty() &&
        std::filesystem::equivalent(Chemin_Systeme(chemin), Chemin_Systeme(bibliotheque.Chemin),
                                    ec) &&
        !ec) {
        throw Erreur_Sortie_IGES("« " + chemin +
                                 " » est le fichier FEATURE lu : il ne sera pas remplacé");
    }
    return chemin;
}

}  // namespace

Cible_Ecriture::Cible_Ecriture(const std::string& chemin, const Bibliotheque_Feature& bibliotheque,
                               Messagerie& messages)
    : cible_(Autre_Que_La_Source(chemin, bibliotheque))
{
    if (cible_.Autres_Liens() > 0) {
        messages.Ajoute_Log("« " + chemin + " » a " + std::to_string(cible_.Autres_Liens()) +
                            " autre(s) nom(s) (liens physiques) : ils gardent l'ancien contenu");
    }
}

}  // namespace brenvale
