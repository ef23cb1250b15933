#include "iges/ecriture_iges.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "features/features.h"
#include "iges/couleurs.h"
#include "iges/enregistrements.h"
#include "iges/fichier_sortie.h"
#include "iges/sortie_iges.h"

namespace brenvale {

namespace {

// Removes the temporary files when the output ends, however it ends.
class Nettoyage {
public:
    explicit Nettoyage(std::vector<std::string> chemins) : chemins_(std::move(chemins))
    {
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
    std::vector<std::string> chemins_;
};

// The feature being written, to name it when it fails.
struct Feature_En_Cours {
    const Feature_Commune* feature = nullptr;
    const char* genre = "";
    int indice = 0;

    std::string Description() const
    {
        std::string d = "feature ";
        if (feature->Libelle.empty()) {
            d += std::string(genre) + " n° " + std::to_string(indice);
        } else {
            d += feature->Libelle;
        }
        if (!feature->Nom.empty()) {
            d += " « " + feature->Nom + " »";
        }
        return d;
    }
};

// Writes records 1..count of one array, then its log line.
template <typename Feature, typename Ecrivain>
void Ecrit_Groupe(Sortie_IGES& sortie, const std::vector<Feature>& features, std::int16_t nombre,
                  Ecrivain ecrivain, const char* genre, const char* pluriel,
                  Feature_En_Cours& en_cours, Messagerie& messages,
                  const Reglages_Regionaux& reglages)
{
    // Element 0 is never used; the count and the array agree, but a short array is not overrun.
    const int dernier = std::min<int>(nombre, static_cast<int>(features.size()) - 1);
    int ecrits = 0;
    for (int i = 1; i <= dernier; ++i) {
        en_cours = {&features[static_cast<std::size_t>(i)], genre, i};
        ecrivain(sortie, features[static_cast<std::size_t>(i)], reglages.Separateur_Decimal);
        ++ecrits;
    }
    en_cours = {};
    messages.Ajoute_Log("Ecriture IGES " + std::to_string(ecrits) + " " + pluriel);
}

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
    Feature_En_Cours en_cours;
    std::string cause;
    try {
        const Nettoyage nettoyage({chemin + "~P", chemin + "~D", chemin_assemblage});
        std::error_code ec;
        if (std::filesystem::is_directory(chemin, ec)) {
            throw Erreur_Sortie_IGES("« " + chemin + " » est un dossier, pas un fichier");
        }
        // Saving over the FEATURE file that was read would destroy the user's source data.
        if (!bibliotheque.Chemin.empty() &&
            std::filesystem::equivalent(chemin, bibliotheque.Chemin, ec) && !ec) {
            throw Erreur_Sortie_IGES("« " + chemin +
                                     " » est le fichier FEATURE lu : il ne sera pas remplacé");
        }

        // The rename below would replace a write-protected file that a plain write could not
        // touch; refuse it the same way. Opening for append changes neither bytes nor dates.
        if (std::filesystem::exists(chemin, ec)) {
            errno = 0;
            std::FILE* essai = std::fopen(chemin.c_str(), "ab");
            if (essai == nullptr) {
                throw Erreur_Sortie_IGES("« " + chemin + " » est protégé en écriture : " +
                                         std::generic_category().message(errno));
            }
            std::fclose(essai);
        }

        Sortie_IGES sortie(chemin, limite_enregistrements);
        Attributs_DE couleur;
        couleur.Couleur = Couleur_Libelle("Texte");
        sortie.Couleur(130, 130, 130, couleur);

        Ecrit_Groupe(sortie, bibliotheque.Circulaires, bibliotheque.Nb_Circulaires,
                     Ecriture_Circulaire, "circulaire", "Circulaire(s)", en_cours, messages,
                     reglages);
        Ecrit_Groupe(sortie, bibliotheque.Oblongs, bibliotheque.Nb_Oblongs, Ecriture_Oblong,
                     "oblong", "Oblong(s)", en_cours, messages, reglages);
        Ecrit_Groupe(sortie, bibliotheque.Rectangles, bibliotheque.Nb_Rectangles,
                     Ecriture_Rectangle, "rectangle", "Rectangle(s)", en_cours, messages,
                     reglages);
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
        std::filesystem::rename(chemin_assemblage, chemin, ec);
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
        cause = en_cours.feature != nullptr ? en_cours.Description() + " : " + e.what()
                                            : std::string(e.what());
    }
    messages.Ajoute_Log("ERREUR Ecriture IGES : " + cause);
    compte_rendu.Cause = cause;
    return compte_rendu;
}

}  // namespace brenvale
