/*
 * Each entity's parameters are first formatted into parametres_, then Emet turns them into
 * Parameter Data and Directory Entry records, appended to two buffers and numbered by the two
 * counters. The buffers belong to the two scratch Fichier_Sortie objects, or are memoire_p_ and
 * memoire_d_ when no file was opened. p_ and d_ are either both set or both empty, and each
 * file-only step here checks both. Ferme must run before the files are read back.
 */
#include "iges/sortie_iges.h"

#include "iges/entites.h"
#include "iges/numerotation_de.h"

namespace brenvale {

namespace {

// How a failure names these files to the user: which of the two a failure met (the records of
// the Parameter Data or of the Directory Entry section) means nothing to them.
std::string Description(const std::string& chemin)
{
    return "fichier temporaire de la sortie « " + chemin + " »";
}

}  // namespace

Sortie_IGES::Sortie_IGES(const Cible_Sortie& cible, std::int32_t limite) : limite_(limite)
{
    // The true marks both as scratch files that the system deletes on closing; the buffer pointers
    // are taken only after emplace, once the files exist.
    p_.emplace(cible, Description(cible.Chemin()), true);
    d_.emplace(cible, Description(cible.Chemin()), true);
    tampon_p_ = &p_->Tampon();
    tampon_d_ = &d_->Tampon();
    parametres_.reserve(256);
}

Sortie_IGES::Sortie_IGES(const std::string& chemin, std::int32_t limite) : limite_(limite)
{
    p_.emplace(chemin, Description(chemin));
    d_.emplace(chemin, Description(chemin));
    tampon_p_ = &p_->Tampon();
    tampon_d_ = &d_->Tampon();
    parametres_.reserve(256);
}

// Memory mode: p_ and d_ stay empty and the buffer pointers keep their defaults, memoire_p_ and
// memoire_d_; counters that start elsewhere than 1 let one block continue the numbering of the
// blocks before it.
Sortie_IGES::Sortie_IGES(std::int32_t premier_d, std::int32_t premier_p, std::int32_t limite)
    : limite_(limite), compteur_p_(premier_p), compteur_d_(premier_d)
{
    parametres_.reserve(256);
}

void Sortie_IGES::Ferme()
{
    // In memory mode there is nothing to write out.
    if (p_ && d_) {
        p_->Vide();
        d_->Vide();
    }
}

std::int32_t Sortie_IGES::Emet(Type_Entite type, const Attributs_DE& de)
{
    // The P counter before the entity's lines, so that the difference after them is the number of
    // P records that the D entry declares.
    const auto p_avant = compteur_p_;
    // The P records carry compteur_d_, the DE number this entity is about to get, as their
    // back-pointer.
    Ajoute_Ligne_Section(*tampon_p_, parametres_, Section::P, compteur_d_, compteur_p_, limite_);
    Ecrit_Repertoire(*tampon_d_, type, compteur_p_, compteur_p_ - p_avant, de, compteur_d_,
                     limite_);
    // Buffers are written out only once they reach a megabyte, and only after both record kinds of
    // the entity have been appended.
    if (p_ && d_) {
        p_->Vide_Si_Plein();
        d_->Vide_Si_Plein();
    }
    // After the D records, compteur_d_ names the next entity, so this one is two records back: the
    // first entity moves it from 1 to 3 and gets 1.
    return compteur_d_ - Enregistrements_DE_Par_Entite;
}

std::int32_t Sortie_IGES::Arc(const Point3D& centre, const Point3D& debut, const Point3D& fin,
                              const Attributs_DE& de)
{
    Ecrit_Arc(parametres_, centre, debut, fin);
    return Emet(Type_Entite::Arc, de);
}

std::int32_t Sortie_IGES::Composite(std::span<const std::int32_t> membres, const Attributs_DE& de)
{
    Ecrit_Composite(parametres_, membres);
    return Emet(Type_Entite::Composite, de);
}

std::int32_t Sortie_IGES::Plan(const Plan_IGES& plan, std::int32_t courbe, const Point3D& affichage,
                               const Attributs_DE& de)
{
    Ecrit_Plan(parametres_, plan, courbe, affichage);
    return Emet(Type_Entite::Plan, de);
}

std::int32_t Sortie_IGES::Ligne(const Point3D& debut, const Point3D& fin, const Attributs_DE& de)
{
    Ecrit_Ligne(parametres_, debut, fin);
    return Emet(Type_Entite::Ligne, de);
}

std::int32_t Sortie_IGES::Point(const Point3D& p, const Attributs_DE& de)
{
    Ecrit_Point(parametres_, p);
    return Emet(Type_Entite::Point, de);
}

std::int32_t Sortie_IGES::Revolution(std::int32_t axe, std::int32_t generatrice,
                                     const Attributs_DE& de)
{
    Ecrit_Revolution(parametres_, axe, generatrice);
    return Emet(Type_Entite::Revolution, de);
}

std::int32_t Sortie_IGES::Cylindre_Tabule(const Point3D& fin, std::int32_t directrice,
                                          const Attributs_DE& de)
{
    Ecrit_Cylindre_Tabule(parametres_, fin, directrice);
    return Emet(Type_Entite::Cylindre_Tabule, de);
}

std::int32_t Sortie_IGES::Matrice(const Matrice3x3& rotation, const Point3D& translation,
                                  const Attributs_DE& de)
{
    Ecrit_Matrice(parametres_, rotation, translation);
    return Emet(Type_Entite::Matrice, de);
}

std::int32_t Sortie_IGES::Courbe_Sur_Surface(std::int32_t surface, std::int32_t courbe,
                                             const Attributs_DE& de)
{
    Ecrit_Courbe_Sur_Surface(parametres_, surface, courbe);
    return Emet(Type_Entite::Courbe_Sur_Surface, de);
}

std::int32_t Sortie_IGES::Surface_Limitee(std::int32_t surface, std::int32_t exterieur,
                                          std::int32_t interieur, const Attributs_DE& de)
{
    Ecrit_Surface_Limitee(parametres_, surface, exterieur, interieur);
    return Emet(Type_Entite::Surface_Limitee, de);
}

std::int32_t Sortie_IGES::Note(std::string_view texte, const Point3D& position,
                               const Attributs_DE& de)
{
    Ecrit_Note(parametres_, texte, position);
    return Emet(Type_Entite::Note, de);
}

std::int32_t Sortie_IGES::Couleur(std::int32_t rouge, std::int32_t vert, std::int32_t bleu,
                                  const Attributs_DE& de)
{
    Ecrit_Couleur(parametres_, rouge, vert, bleu);
    return Emet(Type_Entite::Couleur, de);
}

std::int32_t Sortie_IGES::Groupe(std::span<const std::int32_t> membres, std::int32_t nom,
                                 const Attributs_DE& de)
{
    Ecrit_Groupe(parametres_, membres, nom);
    return Emet(Type_Entite::Groupe, de);
}

// A name property takes default DE attributes.
std::int32_t Sortie_IGES::Nom(std::string_view texte)
{
    Ecrit_Nom(parametres_, texte);
    return Emet(Type_Entite::Propriete_Nom, {});
}

}  // namespace brenvale
