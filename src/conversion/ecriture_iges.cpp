#include "conversion/ecriture_iges.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/chemins.h"
#include "features/bibliotheque_entites.h"
#include "features/controle.h"
#include "iges/compteur_entites.h"
#include "iges/enregistrements.h"
#include "iges/fichier_sortie.h"
#include "iges/groupes.h"
#include "iges/sortie_iges.h"
#include "import/texte_affichable.h"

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
    Suivi_Ecriture(Messagerie& messages, Etape_Progression& etape)
        : messages_(messages), etape_(etape)
    {
    }

    // From now on each feature also starts a group there.
    void Rassemble(Collecte_Groupes* groupes) { groupes_ = groupes; }

    void Debut_Feature(const Feature_Commune& feature, const char* genre, int indice) override
    {
        etape_.Avance();
        feature_ = &feature;
        genre_ = genre;
        indice_ = indice;
        if (groupes_ != nullptr) {
            groupes_->Debut_Feature(Description().substr(std::string_view("feature ").size()));
        }
    }

    void Fin_Groupe(const char* pluriel, int ecrits) override
    {
        feature_ = nullptr;
        messages_.Ajoute_Log("Ecriture IGES " + std::to_string(ecrits) + " " + pluriel);
    }

    bool Arret_Demande() const override { return etape_.Annulee(); }

    // Why the frame of the feature being written cannot be built, in the FEATURE file's words;
    // nullptr when it can, or when no feature is being written.
    const char* Repere_Impossible() const
    {
        return feature_ == nullptr ? nullptr : Cause_Repere_Impossible(*feature_);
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
    Etape_Progression& etape_;
    Collecte_Groupes* groupes_ = nullptr;
    const Feature_Commune* feature_ = nullptr;
    const char* genre_ = "";
    int indice_ = 0;
};

// The root group's name: the FEATURE file's name without folder and extension, or "FEATURE".
std::string Nom_Racine(const std::string& chemin_feature)
{
    const std::string nom = std::filesystem::path(chemin_feature).stem().string();
    return nom.empty() ? std::string("FEATURE") : nom;
}

// Every record of the file is 80 columns and CR LF.
constexpr std::int64_t Octets_Enregistrement = 82;

// How many elements (features) one block of the file holds: enough to keep both cores busy for a
// while, few enough that the two texts of a block stay a few megabytes.
constexpr std::size_t Elements_Par_Bloc = 1024;

// The first DE number of every element (element 0, the colour definition, has 1) and the groups'
// counts, for the log lines written once the file is complete.
class Suivi_Plan final : public Suivi_Emission {
public:
    explicit Suivi_Plan(const Compteur_Entites& compteur) : compteur_(compteur)
    {
        premiers_de.push_back(1);
    }
    void Debut_Feature(const Feature_Commune&, const char*, int) override
    {
        premiers_de.push_back(compteur_.Prochain());
    }
    void Fin_Groupe(const char* pluriel, int ecrits) override
    {
        groupes.emplace_back(pluriel, ecrits);
    }

    std::vector<std::int32_t> premiers_de;
    std::vector<std::pair<const char*, int>> groupes;

private:
    const Compteur_Entites& compteur_;
};

// The value of a field of `largeur` columns, right-aligned (blanks or zeros before the digits).
std::int32_t Lit_Champ(const char* champ, int largeur)
{
    std::int32_t v = 0;
    for (int i = 0; i < largeur; ++i) {
        if (champ[i] >= '0' && champ[i] <= '9') {
            v = v * 10 + (champ[i] - '0');
        }
    }
    return v;
}

// Writes v right-aligned in `largeur` columns, padded with `remplissage`.
void Ecrit_Champ(char* champ, int largeur, std::int32_t v, char remplissage)
{
    for (int i = largeur; i-- > 0;) {
        if (v > 0 || i == largeur - 1) {
            champ[i] = static_cast<char>('0' + v % 10);
            v /= 10;
        } else {
            champ[i] = remplissage;
        }
    }
}

// A block formatted with its P records numbered from 1 is moved to its place in the file: `ecart`
// is added to the sequence number of each P record (columns 74-80) and to the parameter data
// pointer of each entity (columns 9-16 of its first D record).
void Decale_Bloc(std::string& p, std::string& d, std::int32_t ecart)
{
    for (std::size_t i = 0; i + Octets_Enregistrement <= p.size();
         i += static_cast<std::size_t>(Octets_Enregistrement)) {
        char* const sequence = p.data() + i + 73;
        Ecrit_Champ(sequence, 7, Lit_Champ(sequence, 7) + ecart, '0');
    }
    for (std::size_t i = 0; i + 2 * Octets_Enregistrement <= d.size();
         i += static_cast<std::size_t>(2 * Octets_Enregistrement)) {
        char* const pointeur = d.data() + i + 8;
        Ecrit_Champ(pointeur, 8, Lit_Champ(pointeur, 8) + ecart, ' ');
    }
}

// Writes the whole file into `fichier` in one pass: the S and G records (`entete`, `nb_s` of them),
// the D section, the P section and the Terminate record each go straight to their place, the
// place of the P section being known from the entity count once the entities are numbered. The
// features are formatted in blocks on two threads. Returns the groups' counts, or nothing when a
// feature fails or the records reach `limite`: the caller then writes the file the plain way, which
// reports the failure as it always does. Also nothing once the work was asked to stop, checked
// before each block.
std::optional<std::vector<std::pair<const char*, int>>> Ecrit_En_Un_Passage(
    Fichier_Sortie& fichier, const std::string& entete, std::int32_t nb_s,
    const Bibliotheque_Feature& bibliotheque, std::string_view separateur, std::int32_t limite,
    std::int32_t& nb_d, std::int32_t& nb_p, Etape_Progression& etape)
{
    Compteur_Entites compteur;
    Suivi_Plan plan(compteur);
    try {
        Emet_Bibliotheque(compteur, bibliotheque, separateur, plan);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::size_t elements = Nombre_Elements(bibliotheque);
    if (plan.premiers_de.size() != elements || compteur.Prochain() - 1 > limite) {
        return std::nullopt;
    }
    plan.premiers_de.push_back(compteur.Prochain());
    nb_d = compteur.Prochain() - 1;

    fichier.Ecrit_A(0, entete);
    const auto debut_d = static_cast<std::int64_t>(entete.size());
    const std::int64_t debut_p = debut_d + std::int64_t{nb_d} * Octets_Enregistrement;

    Suivi_Emission muet;
    std::int32_t compteur_p = 1;
    std::string textes[4];  // P and D of the first half, P and D of the second, kept between blocks
    for (std::size_t debut = 0; debut < elements; debut += Elements_Par_Bloc) {
        if (etape.Annulee()) {
            return std::nullopt;
        }
        const std::size_t fin = std::min(elements, debut + Elements_Par_Bloc);
        const std::size_t milieu = debut + (fin - debut) / 2;

        Sortie_IGES premiere(plan.premiers_de[debut], compteur_p, limite);
        Sortie_IGES seconde(plan.premiers_de[milieu], 1, limite);
        premiere.Texte_P().swap(textes[0]);
        premiere.Texte_D().swap(textes[1]);
        seconde.Texte_P().swap(textes[2]);
        seconde.Texte_D().swap(textes[3]);
        // Sized once: the D records of a half follow from its entity count, and its P records
        // are about as many. Texts that only grow keep their pages from one block to the next.
        const auto reserve = [&](Sortie_IGES& s, std::size_t de, std::size_t a) {
            const auto octets_d =
                static_cast<std::size_t>(plan.premiers_de[a] - plan.premiers_de[de]) *
                static_cast<std::size_t>(Octets_Enregistrement);
            s.Texte_P().clear();
            s.Texte_D().clear();
            s.Texte_D().reserve(octets_d);
            s.Texte_P().reserve(octets_d + octets_d / 4);
        };
        reserve(premiere, debut, milieu);
        reserve(seconde, milieu, fin);
        bool echec_second = false;
        const auto formate_seconde = [&]() noexcept {
            try {
                Emet_Elements(seconde, bibliotheque, separateur, muet, milieu, fin);
            } catch (...) {
                echec_second = true;
            }
        };
        std::thread ouvrier;
        try {
            ouvrier = std::thread(formate_seconde);
        } catch (const std::system_error&) {
            formate_seconde();  // no thread to be had: the same work, one half after the other
        }
        bool echec_premier = false;
        try {
            Emet_Elements(premiere, bibliotheque, separateur, muet, debut, milieu);
        } catch (...) {
            echec_premier = true;
        }
        if (ouvrier.joinable()) {
            ouvrier.join();
        }
        if (echec_premier || echec_second) {
            return std::nullopt;
        }
        const std::int32_t lignes_seconde = seconde.Compteur_P() - 1;
        const std::int32_t ecart = premiere.Compteur_P() - 1;
        if (lignes_seconde > limite - ecart) {
            return std::nullopt;
        }
        if (ecart > 0) {
            Decale_Bloc(seconde.Texte_P(), seconde.Texte_D(), ecart);
        }
        fichier.Ecrit_A(debut_d + std::int64_t{plan.premiers_de[debut] - 1} * Octets_Enregistrement,
                        premiere.Texte_D(), seconde.Texte_D());
        fichier.Ecrit_A(debut_p + std::int64_t{compteur_p - 1} * Octets_Enregistrement,
                        premiere.Texte_P(), seconde.Texte_P());
        compteur_p = ecart + lignes_seconde + 1;
        etape.Avance(static_cast<std::int64_t>(fin - debut));
        premiere.Texte_P().swap(textes[0]);
        premiere.Texte_D().swap(textes[1]);
        seconde.Texte_P().swap(textes[2]);
        seconde.Texte_D().swap(textes[3]);
    }
    nb_p = compteur_p - 1;
    fichier.Ecrit_A(debut_p + std::int64_t{nb_p} * Octets_Enregistrement,
                    Ligne_Terminaison(nb_s, 2, nb_d, nb_p) + "\r\n");
    return std::move(plan.groupes);
}

}  // namespace

Compte_Rendu_Ecriture Ecriture_IGES(const std::string& chemin,
                                    const Bibliotheque_Feature& bibliotheque, Messagerie& messages,
                                    const Reglages_Regionaux& reglages)
{
    return Ecriture_IGES(chemin, bibliotheque, messages, reglages, Limite_Enregistrements);
}

Compte_Rendu_Ecriture Ecriture_IGES(const std::string& chemin,
                                    const Bibliotheque_Feature& bibliotheque, Messagerie& messages,
                                    const Reglages_Regionaux& reglages,
                                    std::int32_t limite_enregistrements)
{
    return Ecriture_IGES(chemin, bibliotheque, messages, reglages, Options_Ecriture{},
                         limite_enregistrements);
}

Compte_Rendu_Ecriture Ecriture_IGES(const std::string& chemin,
                                    const Bibliotheque_Feature& bibliotheque, Messagerie& messages,
                                    const Reglages_Regionaux& reglages,
                                    const Options_Ecriture& options,
                                    std::int32_t limite_enregistrements)
{
    Compte_Rendu_Ecriture compte_rendu;
    Etape_Progression etape(options.Suivi, "Écriture",
                            static_cast<std::int64_t>(Nombre_Elements(bibliotheque)));
    Suivi_Ecriture suivi(messages, etape);
    std::string cause;
    // Asked to stop: no failure to log; the temporaries go with their objects, the earlier file
    // stays.
    const auto annulee = [&compte_rendu] {
        compte_rendu.Annule = true;
        compte_rendu.Cause = "opération annulée";
        return compte_rendu;
    };
    try {
        // Saving over the FEATURE file that was read would destroy the user's source data.
        std::error_code ec;
        if (!bibliotheque.Chemin.empty() &&
            std::filesystem::equivalent(Chemin_Systeme(chemin), Chemin_Systeme(bibliotheque.Chemin),
                                        ec) &&
            !ec) {
            throw Erreur_Sortie_IGES("« " + chemin +
                                     " » est le fichier FEATURE lu : il ne sera pas remplacé");
        }
        Cible_Sortie cible(chemin);
        if (cible.Autres_Liens() > 0) {
            messages.Ajoute_Log(
                "« " + chemin + " » a " + std::to_string(cible.Autres_Liens()) +
                " autre(s) nom(s) (liens physiques) : ils gardent l'ancien contenu");
        }

        std::string entete;
        std::int32_t compteur_s = 1;
        const std::string etoiles(72, '*');
        Ajoute_Ligne_Section(entete, etoiles, Section::S, 0, compteur_s);
        Ajoute_Ligne_Section(entete, "DATE             : " + reglages.Date_Heure, Section::S, 0,
                             compteur_s);
        Ajoute_Ligne_Section(entete, " FICHIER FEATURE : " + Chemin_Affichable(bibliotheque.Chemin),
                             Section::S, 0, compteur_s);
        Ajoute_Ligne_Section(entete, etoiles, Section::S, 0, compteur_s);
        entete.append(Enregistrements_Globaux());
        const std::string description = "fichier temporaire d'assemblage de « " + chemin + " »";

        // The file is assembled beside its final name; the earlier file stays whole until the
        // rename replaces it in one step.
        std::int32_t nb_d = 0;
        std::int32_t nb_p = 0;
        bool ecrit = false;
        // Groups of features are written after every feature, by the plain way.
        if (!options.Groupes) {
            Fichier_Sortie assemblage(cible, description, false);
            const auto groupes = Ecrit_En_Un_Passage(assemblage, entete, compteur_s - 1,
                                                     bibliotheque, reglages.Separateur_Decimal,
                                                     limite_enregistrements, nb_d, nb_p, etape);
            if (etape.Annulee()) {
                return annulee();
            }
            if (groupes) {
                for (const auto& [pluriel, ecrits] : *groupes) {
                    suivi.Fin_Groupe(pluriel, ecrits);
                }
                cible.Remplace_Par(assemblage);
                ecrit = true;
            }
        }
        if (!ecrit) {
            // Groups asked for, or a feature failed or a limit was reached: the plain way,
            // feature after feature through two scratch files, which also reports the first
            // failure with its feature and the groups written before it.
            Sortie_IGES sortie(cible, limite_enregistrements);
            if (options.Groupes) {
                Collecte_Groupes collecte(sortie);
                suivi.Rassemble(&collecte);
                Emet_Bibliotheque(collecte, bibliotheque, reglages.Separateur_Decimal, suivi);
                suivi.Rassemble(nullptr);
                if (etape.Annulee()) {
                    return annulee();
                }
                // Readers show names as UTF-8 text; the notes hold the FEATURE file's bytes.
                auto groupes = collecte.Groupes();
                for (auto& g : groupes) {
                    g.Nom = Texte_Affichable(g.Nom);
                }
                const int nb = Ecrit_Groupes(sortie, groupes, collecte.Definition_Couleur(),
                                             Texte_Affichable(Nom_Racine(bibliotheque.Chemin)));
                messages.Ajoute_Log("Ecriture IGES " + std::to_string(nb) + " Groupe(s)");
            } else {
                Emet_Bibliotheque(sortie, bibliotheque, reglages.Separateur_Decimal, suivi);
            }
            if (etape.Annulee()) {
                return annulee();
            }
            sortie.Ferme();
            nb_d = sortie.Compteur_D() - 1;
            nb_p = sortie.Compteur_P() - 1;
            Fichier_Sortie assemblage(cible, description, false);
            auto& t = assemblage.Tampon();
            t.append(entete);
            assemblage.Ajoute_Fichier(sortie.D());
            assemblage.Ajoute_Fichier(sortie.P());
            t.append(Ligne_Terminaison(compteur_s - 1, 2, nb_d, nb_p)).append("\r\n");
            cible.Remplace_Par(assemblage);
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
        // A frame that cannot be built fails on its matrix; the user is told which keys of the
        // FEATURE file to change rather than the matrix's own words.
        const char* repere = suivi.Repere_Impossible();
        const std::string texte = repere != nullptr ? repere : e.what();
        const std::string feature = suivi.Description();
        cause = feature.empty() ? texte : feature + " : " + texte;
    }
    messages.Ajoute_Erreur("ERREUR Ecriture IGES : " + cause);
    compte_rendu.Cause = cause;
    return compte_rendu;
}

}  // namespace brenvale
