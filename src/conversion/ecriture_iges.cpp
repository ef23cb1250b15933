#include "conversion/ecriture_iges.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "base/chemins.h"
#include "features/bibliotheque_entites.h"
#include "iges/enregistrements.h"
#include "iges/fichier_sortie.h"
#include "iges/sortie_iges.h"

namespace brenvale {

namespace {

// The input path as the Start section shows it: every byte below 32 and 127 becomes "?", so that
// a path holding a line break cannot break a record in two.
std::string Chemin_Affichable(std::string chemin)
{
    for (char& c : chemin) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet < 32 || octet == 127) {
            c = '?';
        }
    }
    return chemin;
}

// Names the feature being written when it fails, and logs each group's count.
class Suivi_Ecriture final : public Suivi_Emission {
public:
    explicit Suivi_Ecriture(Messagerie& messages) : messages_(messages) {}

    void Debut_Feature(const Feature_Commune& feature, const char* genre, int indice) override
    {
        feature_ = &feature;
        genre_ = genre;
        indice_ = indice;
    }

    void Fin_Groupe(const char* pluriel, int ecrits) override
    {
        feature_ = nullptr;
        messages_.Ajoute_Log("Ecriture IGES " + std::to_string(ecrits) + " " + pluriel);
    }

    // "feature FEAT3 (TYPE2) « T1 »", or the empty text when no feature is being written.
    std::string Description() const
    {
        if (feature_ == nullptr) {
            return {};
        }
        std::string d = "feature ";
        if (feature_->Libelle.empty()) {
            d += std::string(genre_) + " n° " + std::to_string(indice_);
        } else {
            d += feature_->Libelle;
        }
        if (!feature_->Nom.empty()) {
            d += " « " + feature_->Nom + " »";
        }
        return d;
    }

private:
    Messagerie& messages_;
    const Feature_Commune* feature_ = nullptr;
    const char* genre_ = "";
    int indice_ = 0;
};

}  // namespace

Compte_Rendu_Ecriture Ecriture_IGES(const std::string& chemin,
                                    const Bibliotheque_Feature& bibliotheque,
                                    Messagerie& messages, const Reglages_Regionaux& reglages)
{
    return Ecriture_IGES(chemin, bibliotheque, messages, reglages, Limite_Enregistrements);
}

Compte_Rendu_Ecriture Ecriture_IGES(const std::string& chemin,
                                    const Bibliotheque_Feature& bibliotheque,
                                    Messagerie& messages, const Reglages_Regionaux& reglages,
                                    std::int32_t limite_enregistrements)
{
    Compte_Rendu_Ecriture compte_rendu;
    Suivi_Ecriture suivi(messages);
    std::string cause;
    try {
        // Saving over the FEATURE file that was read would destroy the user's source data.
        std::error_code ec;
        if (!bibliotheque.Chemin.empty() &&
            std::filesystem::equivalent(Chemin_Systeme(chemin),
                                        Chemin_Systeme(bibliotheque.Chemin), ec) &&
            !ec) {
            throw Erreur_Sortie_IGES("« " + chemin +
                                     " » est le fichier FEATURE lu : il ne sera pas remplacé");
        }
        Cible_Sortie cible(chemin);
        if (cible.Autres_Liens() > 0) {
            messages.Ajoute_Log("« " + chemin + " » a " + std::to_string(cible.Autres_Liens()) +
                                " autre(s) nom(s) (liens physiques) : ils gardent l'ancien contenu");
        }

        Sortie_IGES sortie(cible, limite_enregistrements);
        Emet_Bibliotheque(sortie, bibliotheque, reglages.Separateur_Decimal, suivi);
        sortie.Ferme();

        // The file is assembled beside its final name; the earlier file stays whole until the
        // rename replaces it in one step.
        const std::int32_t nb_d = sortie.Compteur_D() - 1;
        const std::int32_t nb_p = sortie.Compteur_P() - 1;
        Fichier_Sortie assemblage(cible, "fichier temporaire d'assemblage de « " + chemin + " »",
                                  false);
        auto& t = assemblage.Tampon();
        std::int32_t compteur_s = 1;
        const std::string etoiles(72, '*');
        Ajoute_Ligne_Section(t, etoiles, Section::S, 0, compteur_s);
        Ajoute_Ligne_Section(t, "DATE             : " + reglages.Date_Heure, Section::S, 0,
                             compteur_s);
        Ajoute_Ligne_Section(t, " FICHIER FEATURE : " + Chemin_Affichable(bibliotheque.Chemin),
                             Section::S, 0, compteur_s);
        Ajoute_Ligne_Section(t, etoiles, Section::S, 0, compteur_s);
        t.append(Enregistrements_Globaux());
        assemblage.Ajoute_Fichier(sortie.D());
        assemblage.Ajoute_Fichier(sortie.P());
        t.append(Ligne_Terminaison(compteur_s - 1, 2, nb_d, nb_p)).append("\r\n");
        cible.Remplace_Par(assemblage);
        compte_rendu.Reussi = true;
        compte_rendu.Nb_D = nb_d;
        compte_rendu.Nb_P = nb_p;
        return compte_rendu;
    } catch (const Erreur_Sortie_IGES& e) {
        // The output itself failed; the feature being written is not at fault.
        cause = e.what();
    } catch (const std::bad_alloc&) {
        cause = "mémoire insuffisante pour écrire le fichier IGES";
    } catch (const std::exception& e) {
        const std::string feature = suivi.Description();
        cause = feature.empty() ? std::string(e.what()) : feature + " : " + e.what();
    }
    messages.Ajoute_Erreur("ERREUR Ecriture IGES : " + cause);
    compte_rendu.Cause = cause;
    return compte_rendu;
}

}  // namespace brenvale
