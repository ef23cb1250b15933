// The IGES output of one file: the Emetteur_Entites that formats every entity into Parameter Data
// and Directory Entry records and collects them in two anonymous scratch files beside the output,
// or in memory for one block of a file formatted in several blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "iges/emetteur.h"
#include "iges/enregistrements.h"
#include "iges/fichier_sortie.h"

namespace brenvale {

class Sortie_IGES final : public Emetteur_Entites {
public:
    // Creates the P and D scratch files in the output's folder, each opened once for the whole
    // output; counters start at 1. `limite` is the highest sequence number a record may get.
    // Throws Erreur_Sortie_IGES when a file cannot be created.
    explicit Sortie_IGES(const Cible_Sortie& cible, std::int32_t limite = Limite_Enregistrements);
    // The same in the folder of `chemin`, which is neither read nor written.
    explicit Sortie_IGES(const std::string& chemin, std::int32_t limite = Limite_Enregistrements);
    // In memory: the records go to Texte_P and Texte_D, the first entity gets DE number
    // `premier_d` and its first P record the sequence number `premier_p`.
    Sortie_IGES(std::int32_t premier_d, std::int32_t premier_p,
                std::int32_t limite = Limite_Enregistrements);
    ~Sortie_IGES() override = default;
    Sortie_IGES(const Sortie_IGES&) = delete;
    Sortie_IGES& operator=(const Sortie_IGES&) = delete;

    // Each writes the entity's P records (back-pointer: the current Compteur_D) and its two D
    // records, and returns its DE number. Throws Erreur_Sortie_IGES (write failure, record limit)
    // or Erreur_Brenvale (a value that is not finite).
    std::int32_t Arc(const Point3D& centre, const Point3D& debut, const Point3D& fin,
                     const Attributs_DE& de) override;
    std::int32_t Composite(std::span<const std::int32_t> membres, const Attributs_DE& de) override;
    std::int32_t Plan(const Plan_IGES& plan, std::int32_t courbe, const Point3D& affichage,
                      const Attributs_DE& de) override;
    std::int32_t Ligne(const Point3D& debut, const Point3D& fin, const Attributs_DE& de) override;
    std::int32_t Point(const Point3D& p, const Attributs_DE& de) override;
    std::int32_t Revolution(std::int32_t axe, std::int32_t generatrice,
                            const Attributs_DE& de) override;
    std::int32_t Cylindre_Tabule(const Point3D& fin, std::int32_t directrice,
                                 const Attributs_DE& de) override;
    std::int32_t Matrice(const Matrice3x3& rotation, const Point3D& translation,
                         const Attributs_DE& de) override;
    std::int32_t Courbe_Sur_Surface(std::int32_t surface, std::int32_t courbe,
                                    const Attributs_DE& de) override;
    std::int32_t Surface_Limitee(std::int32_t surface, std::int32_t exterieur,
                                 std::int32_t interieur, const Attributs_DE& de) override;
    std::int32_t Note(std::string_view texte, const Point3D& position,
                      const Attributs_DE& de) override;
    std::int32_t Couleur(std::int32_t rouge, std::int32_t vert, std::int32_t bleu,
                         const Attributs_DE& de) override;

    // The entities of the groups of features, which only the file holds (the feature writers and
    // the preview know nothing of them). 402 form 7 with the members in order and the name
    // property `nom` (0 for none); `de` gives the matrix. 406 form 15 of the text's bytes.
    std::int32_t Groupe(std::span<const std::int32_t> membres, std::int32_t nom,
                        const Attributs_DE& de);
    std::int32_t Nom(std::string_view texte);

    // The sequence number of the next P record, and the DE number of the next entity.
    std::int32_t Compteur_P() const { return compteur_p_; }
    std::int32_t Compteur_D() const { return compteur_d_; }

    // Writes out what is buffered, so that both files can be read back. Throws Erreur_Sortie_IGES.
    void Ferme();

    const Fichier_Sortie& P() const { return *p_; }
    const Fichier_Sortie& D() const { return *d_; }

    // The records formatted in memory (empty when writing to files).
    std::string& Texte_P() { return memoire_p_; }
    std::string& Texte_D() { return memoire_d_; }

private:
    // Writes the entity whose parameter string is in parametres_.
    std::int32_t Emet(Type_Entite type, const Attributs_DE& de);

    std::int32_t limite_;
    std::int32_t compteur_p_ = 1;
    std::int32_t compteur_d_ = 1;
    std::string parametres_;
    std::string memoire_p_;
    std::string memoire_d_;
    std::optional<Fichier_Sortie> p_;
    std::optional<Fichier_Sortie> d_;
    std::string* tampon_p_ = &memoire_p_;
    std::string* tampon_d_ = &memoire_d_;
};

}  // namespace brenvale
