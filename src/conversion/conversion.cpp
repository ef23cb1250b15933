#include "conversion/conversion.h"

#include <exception>
#include <new>
#include <string>

#include "conversion/cause_entree.h"
#include "iges/fichier_sortie.h"
#include "import/relecture.h"

namespace brenvale {
namespace {

// Why the reader refused the file it returned `statut` for.
std::string Cause_Refus(std::int16_t statut, const std::string& chemin)
{
    switch (statut) {
        case Relecture_Fichier_Instable:
            return "le fichier a changé pendant la lecture";
        case Relecture_Fichier_Vide:
        case Relecture_Pas_Feature:
            return Cause_Refus_Relecture(statut);
        default:
            return Cause_Entree(chemin);
    }
}

}  // namespace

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
        compte_rendu.Cause = chemin + " : " + Cause_Refus(statut, chemin);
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

bool Sortie_Standard(const std::string& chemin) { return Flux_Nomme(chemin) == 1; }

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
