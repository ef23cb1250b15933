#include "conversion/format_sortie.h"

#include <array>

#include "conversion/conversion.h"
#include "conversion/ecriture_iges.h"
#include "conversion/ecriture_step.h"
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

Compte_Rendu_Conversion Ecrit_STEP(const std::string& chemin,
                                   const Bibliotheque_Feature& bibliotheque, Messagerie& messages,
                                   const Reglages_Regionaux& reglages,
                                   const Options_Ecriture& options)
{
    const Compte_Rendu_STEP ecriture =
        Ecriture_STEP(chemin, bibliotheque, messages, reglages, options);
    Compte_Rendu_Conversion compte_rendu;
    if (!ecriture.Reussi) {
        compte_rendu.Statut = ecriture.Annule ? Statut_Conversion_Etape::Annulee
                                              : Statut_Conversion_Etape::Sortie_Echouee;
        compte_rendu.Cause = ecriture.Cause;
    }
    compte_rendu.Nb_Entites = static_cast<std::int32_t>(ecriture.Nb_Instances);
    return compte_rendu;
}

// The one place where output formats are listed; a new format is a writer file and a row here.
constexpr std::array<Ecrivain_Sortie, 2> Formats{{
    {Format_Sortie::IGES, "IGES", ".igs", "Fichier IGES (*.igs)", &Ecrit_IGES},
    {Format_Sortie::STEP, "STEP", ".stp", "Fichier STEP (*.stp *.step)", &Ecrit_STEP},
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
