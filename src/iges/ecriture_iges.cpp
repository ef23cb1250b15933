#include "iges/ecriture_iges.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <vector>

#include "base/chemins.h"
#include "features/bibliotheque_entites.h"
#include "iges/enregistrements.h"
#include "iges/fichier_sortie.h"
#include "iges/sortie_iges.h"

namespace brenvale {

namespace {

// Removes the temporary files when the output ends, however it ends.
class Nettoyage {
public:
    explicit Nettoyage(const std::vector<std::string>& chemins)
    {
        for (const auto& c : chemins) {
            chemins_.push_back(Chemin_Systeme(c));
        }
        Efface();  // leftovers of an interrupted run
    }
    ~Nettoyage() { Efface(); }
    Nettoyage(const Nettoyage&) = delete;
    Nettoyage& operator=(const Nettoyage&) = delete;

private:
    void Efface() noexcept
    {
        for (const auto& c : chemins_) {
            std::error_code ignore;
            std::filesystem::remove(c, ignore);
        }
    }
    std::vector<std::filesystem::path> chemins_;
};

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
    const std::string chemin_assemblage = chemin + "~T";
    Suivi_Ecriture suivi(messages);
    std::string cause;
    try {
        const Nettoyage nettoyage({chemin + "~P", chemin + "~D", chemin_assemblage});
        std::error_code ec;
        const std::filesystem::path systeme = Chemin_Systeme(chemin);
        if (std::filesystem::is_directory(systeme, ec)) {
            throw Erreur_Sortie_IGES("« " + chemin + " » est un dossier, pas un fichier");
        }
        // Saving over the FEATURE file that was read would destroy the user's source data.
        if (!bibliotheque.Chemin.empty() &&
            std::filesystem::equivalent(systeme, Chemin_Systeme(bibliotheque.Chemin), ec) && !ec) {
            throw Erreur_Sortie_IGES("« " + chemin +
                                     " » est le fichier FEATURE lu : il ne sera pas remplacé");
        }

        // The rename below would replace a write-protected file that a plain write could not
        // touch; refuse it the same way. Opening for append changes neither bytes nor dates.
        if (std::filesystem::exists(systeme, ec)) {
            errno = 0;
            std::ofstream essai(systeme, std::ios::binary | std::ios::app);
            if (!essai) {
                throw Erreur_Sortie_IGES("« " + chemin + " » est protégé en écriture : " +
                                         std::generic_category().message(errno != 0 ? errno : EACCES));
            }
        }

        Sortie_IGES sortie(chemin, limite_enregistrements);
        Emet_Bibliotheque(sortie, bibliotheque, reglages.Separateur_Decimal, suivi);
        sortie.Ferme();

        // The file is assembled beside its final name; the earlier file stays whole until the
        // rename replaces it in one step.
        const std::int32_t nb_d = sortie.Compteur_D() - 1;
        const std::int32_t nb_p = sortie.Compteur_P() - 1;
        {
            Fichier_Sortie assemblage(chemin_assemblage);
            auto& t = assemblage.Tampon();
            std::int32_t compteur_s = 1;
            const std::string etoiles(72, '*');
            Ajoute_Ligne_Section(t, etoiles, Section::S, 0, compteur_s);
            Ajoute_Ligne_Section(t, "DATE             : " + reglages.Date_Heure, Section::S, 0,
                                 compteur_s);
            Ajoute_Ligne_Section(t, " FICHIER FEATURE : " + bibliotheque.Chemin, Section::S, 0,
                                 compteur_s);
            Ajoute_Ligne_Section(t, etoiles, Section::S, 0, compteur_s);
            t.append(Enregistrements_Globaux());
            assemblage.Ajoute_Fichier(sortie.Chemin_D());
            assemblage.Ajoute_Fichier(sortie.Chemin_P());
            t.append(Ligne_Terminaison(compteur_s - 1, 2, nb_d, nb_p)).append("\r\n");
            assemblage.Ferme();
        }
        std::filesystem::rename(Chemin_Systeme(chemin_assemblage), systeme, ec);
        if (ec) {
            throw Erreur_Sortie_IGES("impossible de remplacer « " + chemin + " » : " +
                                     ec.message());
        }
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
    messages.Ajoute_Log("ERREUR Ecriture IGES : " + cause);
    compte_rendu.Cause = cause;
    return compte_rendu;
}

}  // namespace brenvale
