#include "conversion/conversion.h"

#include <exception>
#include <new>
#include <string>

#include "conversion/cause_entree.h"
#include "import/relecture.h"

namespace brenvale {
Compte_Rendu_Conversion Lit_Bibliotheque(const std::string& chemin,
                                         Bibliotheque_Feature& bibliotheque, Table_Familles& table,
                                         Messagerie& messages, const Plage_Progression& plage)
{
    Compte_Rendu_Conversion compte_rendu;
    try {
        const std::int16_t statut =
            Relecture_Feature(chemin, bibliotheque, table, messages, compte_rendu.Bilan, plage);
        if (statut == Relecture_Reussie) {
            return compte_rendu;
        }
        if (statut == Relecture_Annulee) {
            compte_rendu.Statut = Statut_Conversion_Etape::Annulee;
            compte_rendu.Cause = "opération annulée";
            return compte_rendu;
        }
        std::string cause = Cause_Refus_Relecture(statut);
        if (cause.empty()) {
            cause = statut == Relecture_Fichier_Instable
                        ? std::string("le fichier a changé pendant la lecture")
                        : Cause_Entree(chemin);
        }
        compte_rendu.Cause = chemin + " : " + cause;
    } catch (const std::bad_alloc&) {
        compte_rendu.Cause = chemin + " : mémoire insuffisante pour lire le fichier";
        compte_rendu.Imprevu = true;
    } catch (const std::exception& e) {
        // The reader reports its own faults; this keeps an unforeseen one from ending the program.
        compte_rendu.Cause = e.what();
        compte_rendu.Imprevu = true;
    }
    compte_rendu.Statut = Statut_Conversion_Etape::Entree_Illisible;
    return compte_rendu;
}

Compte_Rendu_Conversion Ecrit_Bibliotheque(const std::string& chemin,
                                           const Bibliotheque_Feature& bibliotheque,
                                           Messagerie& messages, const Reglages_Regionaux& reglages,
                                           Format_Sortie format, const Options_Ecriture& options,
                                           const Plage_Progression& plage)
{
    const Ecrivain_Sortie& ecrivain = Ecrivain_De(format);
    Compte_Rendu_Conversion compte_rendu;
    Options_Ecriture avec_suivi = options;
    if (plage.Racine() != nullptr) {
        avec_suivi.Suivi = plage;
    }
    try {
        return ecrivain.Ecrit(chemin, bibliotheque, messages, reglages, avec_suivi);
    } catch (const std::bad_alloc&) {
        compte_rendu.Cause =
            "mémoire insuffisante pour écrire le fichier " + std::string(ecrivain.Nom);
    } catch (const std::exception& e) {
        compte_rendu.Cause = e.what();
    }
    // The writers log their own failures; this one escaped the writer.
    messages.Ajoute_Erreur("ERREUR Ecriture " + std::string(ecrivain.Nom) + " : " +
                           compte_rendu.Cause);
    compte_rendu.Statut = Statut_Conversion_Etape::Sortie_Echouee;
    compte_rendu.Imprevu = true;
    return compte_rendu;
}

}  // namespace brenvale
