#include "conversion/format_sortie.h"

#include <array>

#include "conversion/conversion.h"
#include "conversion/ecriture_iges.h"
#include "iges/numerotation_de.h"

namespace brenvale {
namespace {

// Ecriture_IGES keeps its own report (with the record counts that its tests read).
Compte_Rendu_Conversion Ecrit_IGES(const std::string& chemin,
                                   const Bibliotheque_Feature& bibliotheque, Messagerie& messages,
                                   const Reglages_Regionaux& reglages,
                                   const Options_Ecriture& options)
{
    const Compte_Rendu_Ecriture ecriture =
        Ecriture_IGES(chemin, bibliotheque, messages, reglages, options);
    Compte_Rendu_Conversion compte_rendu;
    if (!ecriture.Reussi) {
        compte_rendu.Statut = ecriture.Annule ? Statut_Conversion_Etape::Annulee
                                              : Statut_Conversion_Etape::Sortie_Echouee;
        compte_rendu.Cause = ecriture.Cause;
    }
    compte_rendu.Nb_Entites = ecriture.Nb_D / Enregistrements_DE_Par_Entite;
    return compte_rendu;
}

// The one place where output formats are listed; a new format is a writer file and a row here.
constexpr std::array<Ecrivain_Sortie, 1> Formats{{
    {Format_Sortie::IGES, "IGES", ".igs", "Fichier IGES (*.igs)", &Ecrit_IGES},
}};

}  // namespace

const Ecrivain_Sortie& Ecrivain_De(Format_Sortie format)
{
    for (const auto& ecrivain : Formats) {
        if (ecrivain.Format == format) {
            return ecrivain;
        }
    }
    return Formats.front();
}

std::span<const Ecrivain_Sortie> Formats_Sortie() { return Formats; }

}  // namespace brenvale
