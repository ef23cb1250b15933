#include "conversion/ecriture_step.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "conversion/cible_ecriture.h"
#include "features/bibliotheque_entites.h"
#include "features/features.h"
#include "iges/enregistrements.h"
#include "iges/fichier_sortie.h"
#include "iges/numerotation_de.h"
#include "import/texte_affichable.h"
#include "step/coque.h"
#include "step/enregistrements.h"
#include "step/entites.h"

namespace brenvale {

namespace {

// The name the header and the products give the program.
constexpr std::string_view Programme = "Brenvale";

// Coordinates in a feature's frame are kept to the nanometre, unit vectors to 1e-12.
constexpr double Grille_Point = 1e9;
constexpr double Grille_Direction = 1e12;

double Arrondi(double v, double grille) { return std::round(v * grille) / grille; }

void Verifie_Fini(std::initializer_list<double> valeurs)
{
    for (const double v : valeurs) {
        if (!std::isfinite(v)) {
            throw Erreur_Brenvale("valeur numérique non finie (infinie ou indéterminée)");
        }
    }
}

void Verifie_Fini(const Point3D& p) { Verifie_Fini({p.X, p.Y, p.Z}); }

// The bytes of a FEATURE file (Windows-1252) as UTF-8; the five bytes the code page leaves
// undefined become U+FFFD.
std::string Windows1252_En_UTF8(std::string_view octets)
{
    std::string texte;
    texte.reserve(octets.size());
    for (const char octet : octets) {
        char32_t c = Caractere_Windows1252(static_cast<unsigned char>(octet));
        if (c == 0) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            texte += static_cast<char>(c);
        } else if (c < 0x800) {
            texte += static_cast<char>(0xC0 | (c >> 6));
            texte += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            texte += static_cast<char>(0xE0 | (c >> 12));
            texte += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            texte += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return texte;
}

// "FEAT3 T1": the feature's section (its label without the type) and its NOM, as UTF-8; a
// feature that has no label is named by its kind and index, as the failures name it.
std::string Nom_Feature(const Feature_Commune& f, const char* genre, int indice)
{
    std::string nom;
    if (f.Libelle.empty()) {
        nom = std::string(genre) + " n° " + std::to_string(indice);
    } else {
        nom = Windows1252_En_UTF8(std::string_view(f.Libelle).substr(0, f.Libelle.find(" (")));
    }
    if (!f.Nom.empty()) {
        nom += ' ';
        nom += Windows1252_En_UTF8(f.Nom);
    }
    return nom;
}

Couleur_STEP Couleur_De(std::int32_t couleur_iges)
{
    if (couleur_iges < 1 || couleur_iges > 8) {
        return Couleur_STEP::Blanc;
    }
    return static_cast<Couleur_STEP>(couleur_iges - 1);
}

// A feature's frame made orthonormal and right-handed: Z along Axe_Z, X along Axe_X made
// perpendicular to Z, Y = Z x X.
struct Repere_Feature {
    Point3D Origine;
    Point3D X;
    Point3D Y;
    Point3D Z;

    Point3D Vers_Local(const Point3D& p) const
    {
        const Point3D d = Difference(p, Origine);
        return {Arrondi(Produit_Scalaire(d, X), Grille_Point),
                Arrondi(Produit_Scalaire(d, Y), Grille_Point),
                Arrondi(Produit_Scalaire(d, Z), Grille_Point)};
    }
    Point3D Direction_Locale(const Point3D& v) const
    {
        const Point3D u = Normalise(v);
        return {Arrondi(Produit_Scalaire(u, X), Grille_Direction),
                Arrondi(Produit_Scalaire(u, Y), Grille_Direction),
                Arrondi(Produit_Scalaire(u, Z), Grille_Direction)};
    }
};

Repere_Feature Repere_De(const Feature_Commune& f)
{
    Verifie_Fini(f.Origine);
    Verifie_Fini(f.Axe_X);
    Verifie_Fini(f.Axe_Z);
    // Said in the file's words, as the IGES output says it.
    if (const char* cause = Cause_Repere_Impossible(f)) {
        throw Erreur_Brenvale(cause);
    }
    Repere_Feature r;
    r.Origine = f.Origine;
    r.Z = Normalise(f.Axe_Z);
    const Point3D x = Ajoute_Multiple(f.Axe_X, r.Z, -Produit_Scalaire(f.Axe_X, r.Z));
    // A zero depth axis, or an Axe_X along it, leaves no frame to place the feature by.
    const double l = std::sqrt(Produit_Scalaire(x, x));
    if (r.Z == Point3D{} || !(l > 1e-12 * std::sqrt(Produit_Scalaire(f.Axe_X, f.Axe_X)))) {
        throw Erreur_Matrice_Singuliere();
    }
    r.X = Normalise(x);
    r.Y = Produit_Vectoriel(r.Z, r.X);
    return r;
}

// What a feature has become once written: the part, where the plate places it, and its name.
struct Feature_Ecrite {
    Produit_STEP Produit;
    std::int64_t Repere = 0;
    std::string Nom;
};

// The stream of one feature's entities, turned into faces of its part. Each entity gets the DE
// number the IGES output would give it, so that the features' references resolve the same way;
// the curves become pieces in the feature's frame, the surfaces faces of its shell.
class Traduction_STEP final : public Emetteur_Entites {
public:
    explicit Traduction_STEP(Sortie_STEP& sortie) : sortie_(sortie) {}

    // The entities that follow are the feature's.
    void Debut_Feature(const Feature_Commune& feature, std::string nom)
    {
        repere_ = Repere_De(feature);
        nom_ = std::move(nom);
        premier_ = static_cast<std::size_t>(rang_);
        entites_.clear();
        morceaux_.clear();
        plans_.clear();
        matrices_.clear();
        coque_.emplace(sortie_);
    }

    // Writes the part of the feature begun last, if any: its shell, its product, its placement
    // in the plate and its colours.
    void Fin_Feature()
    {
        if (!coque_) {
            return;
        }
        const auto& faces = coque_->Faces();
        std::int64_t representation = 0;
        if (faces.empty()) {
            representation = sortie_.Representation_Vide();
        } else {
            std::vector<std::int64_t> numeros;
            numeros.reserve(faces.size());
            for (const auto& f : faces) {
                numeros.push_back(f.Face);
            }
            representation = sortie_.Representation_Surfacique(
                sortie_.Modele_Surfacique(sortie_.Coque_Ouverte(numeros)));
        }
        Feature_Ecrite ecrite;
        ecrite.Produit = sortie_.Produit(nom_);
        sortie_.Lie_Representation(ecrite.Produit, representation);
        ecrite.Repere = sortie_.Repere(repere_.Origine, repere_.Z, repere_.X);
        ecrite.Nom = std::move(nom_);
        sortie_.Couleurs(faces);
        ecrites_.push_back(std::move(ecrite));
        coque_.reset();
    }

    std::vector<Feature_Ecrite>& Ecrites() { return ecrites_; }

    std::int32_t Arc(const Point3D& centre, const Point3D& debut, const Point3D& fin,
                     const Attributs_DE& de) override
    {
        Verifie_Fini({centre.X, centre.Y, debut.X, debut.Y, fin.X, fin.Y});
        Matrice3x3 rotation;
        rotation.m[0] = rotation.m[4] = rotation.m[8] = 1;
        Point3D translation;
        const std::int32_t matrice = Attributs_Ecrits(Type_Entite::Arc, de).Attributs.Matrice;
        if (matrice != 0) {
            const auto& m = matrices_[Reference(matrice, {Type_Entite::Matrice}).Premier];
            rotation = m.first;
            translation = m.second;
        }
        const auto modele = [&](const Point3D& p) {
            return Ajoute_Multiple(Applique_Matrice(rotation, {p.X, p.Y, 0}), translation, 1);
        };
        // The arc runs counterclockwise in its matrix's XY plane: about X x Y in model space,
        // which is -Z for a left-handed matrix.
        const Point3D x{rotation.m[0], rotation.m[1], rotation.m[2]};
        const Point3D y{rotation.m[3], rotation.m[4], rotation.m[5]};
        Morceau_Courbe m;
        m.Arc = true;
        m.Centre = repere_.Vers_Local(modele(centre));
        m.Debut = repere_.Vers_Local(modele(debut));
        m.Fin = debut == fin ? m.Debut : repere_.Vers_Local(modele(fin));
        m.Axe = repere_.Direction_Locale(Produit_Vectoriel(x, y));
        return Ajoute_Courbe(Type_Entite::Arc, m);
    }

    std::int32_t Composite(std::span<const std::int32_t> membres, const Attributs_DE&) override
    {
        Entite e{Type_Entite::Composite, static_cast<std::uint32_t>(morceaux_.size()), 0};
        for (const std::int32_t membre : membres) {
            const Entite& c = Reference(membre, {Type_Entite::Arc, Type_Entite::Ligne});
            morceaux_.push_back(morceaux_[c.Premier]);
            ++e.Nombre;
        }
        return Ajoute(e);
    }

    std::int32_t Plan(const Plan_IGES& plan, std::int32_t courbe, const Point3D& affichage,
                      const Attributs_DE& de) override
    {
        Verifie_Fini({plan.A, plan.B, plan.C, plan.D});
        Verifie_Fini(affichage);
        plans_.push_back(
            {repere_.Vers_Local(affichage), repere_.Direction_Locale({plan.A, plan.B, plan.C})});
        if (courbe != 0) {
            const auto& [point, normale] = plans_.back();
            coque_->Face_Plane(
                point, normale, Morceaux(Courbe(courbe)), {},
                Couleur_De(Attributs_Ecrits(Type_Entite::Plan, de).Attributs.Couleur));
        }
        return Ajoute({Type_Entite::Plan, static_cast<std::uint32_t>(plans_.size() - 1), 1});
    }

    std::int32_t Ligne(const Point3D& debut, const Point3D& fin, const Attributs_DE&) override
    {
        Verifie_Fini(debut);
        Verifie_Fini(fin);
        Morceau_Courbe m;
        m.Debut = repere_.Vers_Local(debut);
        m.Fin = repere_.Vers_Local(fin);
        return Ajoute_Courbe(Type_Entite::Ligne, m);
    }

    std::int32_t Point(const Point3D&, const Attributs_DE&) override
    {
        return Ajoute({Type_Entite::Point, 0, 0});
    }

    std::int32_t Revolution(std::int32_t axe, std::int32_t generatrice,
                            const Attributs_DE& de) override
    {
        const Morceau_Courbe& a = morceaux_[Reference(axe, {Type_Entite::Ligne}).Premier];
        const Morceau_Courbe& g =
            morceaux_[Reference(generatrice, {Type_Entite::Ligne, Type_Entite::Arc}).Premier];
        // A mouth of a hole without depth turns about an axis of no length: no surface a reader
        // can build, left out as the other faces without area are.
        const Point3D direction = Difference(a.Fin, a.Debut);
        if (std::sqrt(Produit_Scalaire(direction, direction)) >= Tolerance_STEP) {
            coque_->Face_Revolution(
                a.Debut, Normalise(direction), g,
                Couleur_De(Attributs_Ecrits(Type_Entite::Revolution, de).Attributs.Couleur));
        }
        return Ajoute({Type_Entite::Revolution, 0, 0});
    }

    std::int32_t Cylindre_Tabule(const Point3D& fin, std::int32_t directrice,
                                 const Attributs_DE& de) override
    {
        Verifie_Fini(fin);
        const auto pieces = Morceaux(Courbe(directrice));
        if (!pieces.empty()) {
            coque_->Faces_Balayees(
                pieces, Difference(repere_.Vers_Local(fin), pieces.front().Debut),
                Couleur_De(Attributs_Ecrits(Type_Entite::Cylindre_Tabule, de).Attributs.Couleur));
        }
        return Ajoute({Type_Entite::Cylindre_Tabule, 0, 0});
    }

    std::int32_t Matrice(const Matrice3x3& rotation, const Point3D& translation,
                         const Attributs_DE&) override
    {
        for (const double v : rotation.m) {
            Verifie_Fini({v});
        }
        Verifie_Fini(translation);
        matrices_.emplace_back(rotation, translation);
        return Ajoute({Type_Entite::Matrice, static_cast<std::uint32_t>(matrices_.size() - 1), 1});
    }

    std::int32_t Courbe_Sur_Surface(std::int32_t surface, std::int32_t courbe,
                                    const Attributs_DE&) override
    {
        Reference(surface, {Type_Entite::Plan});
        const Entite c = Courbe(courbe);
        return Ajoute({Type_Entite::Courbe_Sur_Surface, c.Premier, c.Nombre});
    }

    std::int32_t Surface_Limitee(std::int32_t surface, std::int32_t exterieur,
                                 std::int32_t interieur, const Attributs_DE& de) override
    {
        const auto& [point, normale] = plans_[Reference(surface, {Type_Entite::Plan}).Premier];
        const auto bord = Morceaux(Reference(exterieur, {Type_Entite::Courbe_Sur_Surface}));
        std::span<const Morceau_Courbe> trou;
        if (interieur != 0) {
            trou = Morceaux(Reference(interieur, {Type_Entite::Courbe_Sur_Surface}));
        }
        coque_->Face_Plane(
            point, normale, bord, trou,
            Couleur_De(Attributs_Ecrits(Type_Entite::Surface_Limitee, de).Attributs.Couleur));
        return Ajoute({Type_Entite::Surface_Limitee, 0, 0});
    }

    std::int32_t Note(std::string_view, const Point3D&, const Attributs_DE&) override
    {
        return Ajoute({Type_Entite::Note, 0, 0});
    }

    std::int32_t Couleur(std::int32_t, std::int32_t, std::int32_t, const Attributs_DE&) override
    {
        return Ajoute({Type_Entite::Couleur, 0, 0});
    }

private:
    struct Entite {
        Type_Entite Type{};
        std::uint32_t Premier = 0;  // its pieces (curves), plane or matrix
        std::uint32_t Nombre = 0;
    };

    std::int32_t Ajoute(const Entite& e)
    {
        entites_.push_back(e);
        return Numero_DE(static_cast<std::size_t>(rang_++));
    }

    std::int32_t Ajoute_Courbe(Type_Entite type, const Morceau_Courbe& m)
    {
        morceaux_.push_back(m);
        return Ajoute({type, static_cast<std::uint32_t>(morceaux_.size() - 1), 1});
    }

    // The entity numbered `de` among this feature's, of one of the types listed.
    const Entite& Reference(std::int32_t de, std::initializer_list<Type_Entite> types) const
    {
        const auto rang = Rang_DE(de);
        if (!rang || *rang < premier_ || *rang - premier_ >= entites_.size() ||
            std::find(types.begin(), types.end(), entites_[*rang - premier_].Type) == types.end()) {
            throw Erreur_Brenvale("référence à une entité absente (DE " + std::to_string(de) + ")");
        }
        return entites_[*rang - premier_];
    }

    Entite Courbe(std::int32_t de) const
    {
        return Reference(de, {Type_Entite::Arc, Type_Entite::Ligne, Type_Entite::Composite});
    }

    std::span<const Morceau_Courbe> Morceaux(const Entite& e) const
    {
        return std::span<const Morceau_Courbe>(morceaux_).subspan(e.Premier, e.Nombre);
    }

    Sortie_STEP& sortie_;
    Repere_Feature repere_;
    std::string nom_;
    std::optional<Coque_STEP> coque_;
    std::int64_t rang_ = 0;        // of the next entity, from the first of the stream
    std::size_t premier_ = 0;      // rank of the feature's first entity
    std::vector<Entite> entites_;  // the feature's
    std::vector<Morceau_Courbe> morceaux_;
    std::vector<std::pair<Point3D, Point3D>> plans_;  // point and unit normal
    std::vector<std::pair<Matrice3x3, Point3D>> matrices_;
    std::vector<Feature_Ecrite> ecrites_;
};

// The feature being written, to name it when it fails.
struct Feature_En_Cours {
    const Feature_Commune* Feature = nullptr;
    const char* Genre = "";
    int Indice = 0;

    // "feature FEAT3 (TYPE2) « T1 »", or the empty text when no feature is being written.
    std::string Description() const
    {
        if (Feature == nullptr) {
            return {};
        }
        std::string d = "feature ";
        if (Feature->Libelle.empty()) {
            d += std::string(Genre) + " n° " + std::to_string(Indice);
        } else {
            d += Feature->Libelle;
        }
        if (!Feature->Nom.empty()) {
            d += " « " + Feature->Nom + " »";
        }
        return d;
    }
};

// Tells the translation where each feature begins and ends, advances the progress, logs each
// group's count and keeps the feature being written.
class Suivi_STEP final : public Suivi_Emission {
public:
    Suivi_STEP(Traduction_STEP& traduction, Fichier_Sortie& fichier, Messagerie& messages,
               Etape_Progression& etape, Feature_En_Cours& en_cours)
        : traduction_(traduction),
          fichier_(fichier),
          messages_(messages),
          etape_(etape),
          en_cours_(en_cours)
    {
    }

    void Debut_Feature(const Feature_Commune& feature, const char* genre, int indice) override
    {
        etape_.Avance();
        en_cours_ = {};
        traduction_.Fin_Feature();
        fichier_.Vide_Si_Plein();
        en_cours_ = {&feature, genre, indice};
        traduction_.Debut_Feature(feature, Nom_Feature(feature, genre, indice));
    }

    void Fin_Groupe(const char* pluriel, int ecrits) override
    {
        traduction_.Fin_Feature();
        en_cours_ = {};
        messages_.Ajoute_Log("Ecriture STEP " + std::to_string(ecrits) + " " + pluriel);
    }

    bool Arret_Demande() const override { return etape_.Annulee(); }

private:
    Traduction_STEP& traduction_;
    Fichier_Sortie& fichier_;
    Messagerie& messages_;
    Etape_Progression& etape_;
    Feature_En_Cours& en_cours_;
};

// The last name of a path (after its last separator).
std::string_view Nom_Fichier(std::string_view chemin)
{
    const auto separateur =
        chemin.find_last_of(std::filesystem::path::preferred_separator == '\\' ? "/\\" : "/");
    return separateur == std::string_view::npos ? chemin : chemin.substr(separateur + 1);
}

// The plate's name: the FEATURE file's name without folder and extension, or "FEATURE".
std::string Nom_Plaque(const std::string& chemin_feature)
{
    std::string_view nom = Nom_Fichier(chemin_feature);
    const auto point = nom.rfind('.');
    if (point != std::string_view::npos && point > 0) {
        nom = nom.substr(0, point);
    }
    return Texte_Affichable(nom.empty() ? std::string_view("FEATURE") : nom);
}

}  // namespace

std::string Horodatage_STEP(std::int64_t secondes)
{
    // The civil date of a day count (days from 1970-01-01), in the proleptic Gregorian calendar.
    const std::int64_t jours = secondes >= 0 ? secondes / 86400 : (secondes - 86399) / 86400;
    const std::int64_t dans_jour = secondes - jours * 86400;
    const std::int64_t z = jours + 719468;
    const std::int64_t ere = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t jour_ere = z - ere * 146097;
    const std::int64_t annee_ere =
        (jour_ere - jour_ere / 1460 + jour_ere / 36524 - jour_ere / 146096) / 365;
    const std::int64_t jour_annee = jour_ere - (365 * annee_ere + annee_ere / 4 - annee_ere / 100);
    const std::int64_t mp = (5 * jour_annee + 2) / 153;
    const std::int64_t jour = jour_annee - (153 * mp + 2) / 5 + 1;
    const std::int64_t mois = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t annee = annee_ere + ere * 400 + (mois <= 2 ? 1 : 0);
    const auto deux = [](std::int64_t v) {
        return std::string(v < 10 ? "0" : "") + std::to_string(v);
    };
    std::string a = std::to_string(annee);
    if (a.size() < 4) {
        a.insert(0, 4 - a.size(), '0');
    }
    return a + "-" + deux(mois) + "-" + deux(jour) + "T" + deux(dans_jour / 3600) + ":" +
           deux(dans_jour / 60 % 60) + ":" + deux(dans_jour % 60) + "+00:00";
}

Compte_Rendu_STEP Ecriture_STEP(const std::string& chemin, const Bibliotheque_Feature& bibliotheque,
                                Messagerie& messages, const Reglages_Regionaux& reglages,
                                const Options_Ecriture& options)
{
    Compte_Rendu_STEP compte_rendu;
    std::string cause;
    Feature_En_Cours en_cours;
    // One unit per feature (the stream's element 0, its colour definition, is no part of this
    // file).
    Etape_Progression etape(options.Suivi, "Écriture",
                            static_cast<std::int64_t>(Nombre_Elements(bibliotheque)) - 1);
    try {
        Cible_Ecriture cible(chemin, bibliotheque, messages);
        Fichier_Sortie fichier(cible.Cible(),
                               "fichier temporaire d'assemblage de « " + chemin + " »", false);
        std::string& texte = fichier.Tampon();
        const std::int64_t instant =
            reglages.Instant ? *reglages.Instant : static_cast<std::int64_t>(std::time(nullptr));
        texte += En_Tete_STEP("Features d'usinage de " + Texte_Affichable(bibliotheque.Chemin),
                              Texte_Affichable(Nom_Fichier(chemin)), Horodatage_STEP(instant),
                              Programme);

        Sortie_STEP sortie(texte);
        sortie.Ecrit_Communs();
        Produit_STEP plaque = sortie.Produit(Nom_Plaque(bibliotheque.Chemin));
        Traduction_STEP traduction(sortie);
        Suivi_STEP suivi(traduction, fichier, messages, etape, en_cours);
        Emet_Bibliotheque(traduction, bibliotheque, reglages.Separateur_Decimal, suivi);
        if (etape.Annulee()) {
            // Asked to stop: no failure to log; the temporary goes with its object, the earlier
            // file stays.
            compte_rendu.Annule = true;
            compte_rendu.Cause = "opération annulée";
            return compte_rendu;
        }
        traduction.Fin_Feature();
        en_cours = {};

        auto& features = traduction.Ecrites();
        std::vector<std::int64_t> reperes;
        reperes.reserve(features.size());
        for (const auto& f : features) {
            reperes.push_back(f.Repere);
        }
        const std::int64_t representation = sortie.Representation_Assemblage(reperes);
        sortie.Lie_Representation(plaque, representation);
        for (const auto& f : features) {
            sortie.Composant(plaque, representation, f.Produit, f.Repere, f.Nom, f.Nom);
            fichier.Vide_Si_Plein();
        }
        texte += Fin_STEP();
        cible.Cible().Remplace_Par(fichier);
        compte_rendu.Reussi = true;
        compte_rendu.Nb_Instances = sortie.Prochain() - 1;
        return compte_rendu;
    } catch (const Erreur_Sortie_IGES& e) {
        // The output itself failed; the feature being written is not at fault.
        cause = e.what();
    } catch (const std::bad_alloc&) {
        cause = "mémoire insuffisante pour écrire le fichier STEP";
    } catch (const std::exception& e) {
        const std::string feature = en_cours.Description();
        cause = feature.empty() ? std::string(e.what()) : feature + " : " + e.what();
    }
    messages.Ajoute_Erreur("ERREUR Ecriture STEP : " + cause);
    compte_rendu.Cause = cause;
    return compte_rendu;
}

}  // namespace brenvale
