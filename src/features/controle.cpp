/*
 * Checks each feature for geometry that the IGES writers would emit degenerate or fail on,
 * collecting French messages for the user. Liste gathers one feature's problems: the reading's
 * findings first, then each Controle_ function's rules, then Essaie_Sortie, which runs the real
 * writer against an emitter that writes nothing. Controle_Bibliotheque walks holes, slots, then
 * pockets, advancing a progress step after each feature; the counting functions split the results
 * into features to look at and features that were only corrected.
 */
#include "features/controle.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "features/features.h"
#include "iges/compteur_entites.h"

namespace brenvale {

namespace {

// Above this cosine two axes of a frame are not perpendicular: the reader makes 3D_DIR exactly
// perpendicular to 3D_NOR unless they are within 1e-6 of parallel.
constexpr double Cosinus_Orthogonal = 1e-6;

// Both signs count: a slot 0.005 mm narrower than long is as degenerate as one 0.005 mm wider.
bool Nul(double longueur) { return std::abs(longueur) < Longueur_Minimale_Controle; }

// A positive radius that four decimals write as 0.
bool Ecrit_Nul(double rayon) { return rayon > 0 && rayon < Rayon_Minimal_Controle; }

// Keeps problems in the order they are added, so the reading's findings always come first; Prend
// hands them over by move and is meant to be called once.
class Liste {
public:
    explicit Liste(const Feature_Commune& f)
    {
        for (const auto& constat : f.Constats_Lecture) {
            // Only the exact text of the 3D_DIR correction counts as a correction; every other
            // finding is to be looked at.
            Ajoute(constat == Texte_Repere_Redresse ? Sorte_Probleme::Correction
                                                    : Sorte_Probleme::Relecture,
                   constat);
        }
    }
    void Ajoute(Sorte_Probleme sorte, std::string texte)
    {
        problemes_.push_back({sorte, std::move(texte)});
    }
    // The output's own verdict first; a frame it does not fail on can still be skewed or flat.
    template <class Ecriture, class F>
    void Essaie_Sortie(Ecriture ecriture, const F& f)
    {
        // A frame that cannot be built makes the writer fail on its matrix; the user is told
        // why in the file's own words.
        if (const char* cause = Cause_Repere_Impossible(f)) {
            // The writer would throw this same cause, and a frame it cannot build is not tested
            // further for skew.
            Ajoute(Sorte_Probleme::Sortie_Echouera, cause);
            return;
        }
        // Runs the writer without writing: it fails here where the output would.
        Compteur_Entites vide;
        try {
            ecriture(vide, f, ".");
        } catch (const std::exception& erreur) {
            // At most one Sortie_Echouera is added, and a feature failing here gets no frame
            // findings.
            Ajoute(Sorte_Probleme::Sortie_Echouera,
                   std::string("la sortie IGES échouera : ") + erreur.what());
            return;
        }
        const Point3D x = Normalise(f.Axe_X);
        const Point3D y = Normalise(f.Axe_Y);
        const Point3D z = Normalise(f.Axe_Z);
        const auto nul = [](const Point3D& v) { return v.X == 0 && v.Y == 0 && v.Z == 0; };
        // Zero axes are reported first; only three non-zero axes are tested pairwise against the
        // 1e-6 cosine.
        if (nul(x) || nul(y) || nul(z)) {
            Ajoute(Sorte_Probleme::Repere_Degenere,
                   "repère dégénéré : axe nul (3D_DIR ou 3D_NOR absent ou parallèles)");
        } else if (std::abs(Produit_Scalaire(x, y)) > Cosinus_Orthogonal ||
                   std::abs(Produit_Scalaire(y, z)) > Cosinus_Orthogonal ||
                   std::abs(Produit_Scalaire(x, z)) > Cosinus_Orthogonal) {
            Ajoute(Sorte_Probleme::Repere_Degenere,
                   "repère non orthogonal : 3D_DIR presque parallèle à 3D_NOR");
        }
    }
    std::vector<Probleme_Feature> Prend() { return std::move(problemes_); }

private:
    std::vector<Probleme_Feature> problemes_;
};

// The depth as the file gives it: missing, or 0.
std::string Hauteur(const Feature_Commune& f)
{
    // A depth read as 0 with its key present is called nulle.
    return (f.Cles_Absentes & Cle_Absente_Hauteur) != 0 ? "HAUTEUR absente" : "HAUTEUR nulle";
}

const std::string Rayon_Nul = " inférieur à 0,00005 mm : rayon écrit 0, cercle dégénéré";

}  // namespace

std::vector<Probleme_Feature> Controle_Circulaire(const Feature_Circulaire& f)
{
    Liste liste(f);
    const double r = f.Rayon;
    const double h = f.Hauteur;
    // The mouth kinds exclude each other in the writer's order: a rounding radius wins, then a
    // counterbore wider than the hole, a countersink when angled between 0 and 90 degrees, flat
    // otherwise. HAUTEUR 10 with PROF_LAMAGE 10 gives h - d = 0 and a Paroi_Trou_Nulle; HAUTEUR 0
    // with no mouth gives Profondeur_Nulle.
    const bool arrondie = f.Rayon_Lamage > 0;
    const bool lamage = !arrondie && f.Diametre_Lamage > 2 * r;
    const bool fraisure = lamage && f.Angle_Lamage > 0 && f.Angle_Lamage < 90;
    const bool chambrage = lamage && !fraisure;
    const double d = arrondie ? f.Rayon_Lamage : lamage ? f.Prof_Lamage : 0.0;

    if (Ecrit_Nul(r)) {
        liste.Ajoute(Sorte_Probleme::Rayon_Ecrit_Nul, "DIAMETRE / 2" + Rayon_Nul);
    }
    // DIAM_2 matters only below DIAMETRE, where the writer adds the inner circle.
    if (Ecrit_Nul(f.Rayon_2) && f.Rayon_2 < r) {
        liste.Ajoute(Sorte_Probleme::Rayon_Ecrit_Nul, "DIAM_2 / 2" + Rayon_Nul);
    }
    if (arrondie && Ecrit_Nul(f.Rayon_Lamage)) {
        liste.Ajoute(Sorte_Probleme::Rayon_Ecrit_Nul, "RAYON_LAMAGE" + Rayon_Nul);
    }
    // The hole wall rises from the bottom to where the mouth begins, H - d.
    if (Nul(h - d)) {
        if (d == 0.0) {
            liste.Ajoute(Sorte_Probleme::Profondeur_Nulle,
                         Hauteur(f) + " : paroi de hauteur nulle");
        } else {
            liste.Ajoute(Sorte_Probleme::Paroi_Trou_Nulle,
                         arrondie ? "RAYON_LAMAGE égal à HAUTEUR : paroi du trou de hauteur nulle"
                                  : "PROF_LAMAGE égale à HAUTEUR : paroi du trou de hauteur nulle");
        }
    }
    // A rounded or countersunk mouth turns its generatrix about the axis from the bottom to the
    // top.
    if ((arrondie || fraisure) && Nul(h)) {
        liste.Ajoute(Sorte_Probleme::Profondeur_Nulle,
                     Hauteur(f) +
                         " : axe de l'embouchure de longueur nulle, surface de "
                         "révolution dégénérée");
    }
    if (chambrage && Nul(f.Prof_Lamage)) {
        liste.Ajoute(Sorte_Probleme::Lamage_Sans_Profondeur,
                     "lamage sans profondeur (PROF_LAMAGE nulle) : paroi du lamage de hauteur "
                     "nulle");
    }
    // The floor ring is DIAMETRE_LAMAGE / 2 - r wide, above zero since lamage needs a wider
    // counterbore: r 5 with DIAMETRE_LAMAGE 10.01 leaves 0.005 mm and is flagged.
    if (chambrage && Nul(f.Diametre_Lamage / 2 - r)) {
        liste.Ajoute(Sorte_Probleme::Fond_Largeur_Nulle,
                     "DIAMETRE_LAMAGE égal à DIAMETRE : fond du lamage de largeur nulle");
    }
    // The first two tests are the writer's condition for an annular bottom, so only a written
    // inner circle is checked.
    if (f.Rayon_2 > 0 && f.Rayon_2 < r && Nul(r - f.Rayon_2)) {
        liste.Ajoute(Sorte_Probleme::Fond_Largeur_Nulle,
                     "DIAM_2 égal à DIAMETRE : fond annulaire de largeur nulle");
    }
    liste.Essaie_Sortie(Ecriture_Circulaire, f);
    return liste.Prend();
}

std::vector<Probleme_Feature> Controle_Oblong(const Feature_Oblong& f)
{
    Liste liste(f);
    const double l = f.Longueur;
    const double w = f.Largeur;
    // The arcs have radius LARGEUR / 2 and the straight sides LONGUEUR - LARGEUR.
    if (Ecrit_Nul(w / 2)) {
        liste.Ajoute(Sorte_Probleme::Rayon_Ecrit_Nul, "LARGEUR / 2" + Rayon_Nul);
    }
    // Nul is tested first, so LONGUEUR 20 with LARGEUR 20.005 is reported as zero segments, not a
    // crossing outline.
    if (Nul(l - w)) {
        liste.Ajoute(Sorte_Probleme::Segments_Nuls,
                     "LONGUEUR égale à LARGEUR : segments du contour de longueur nulle");
    } else if (l < w) {
        liste.Ajoute(Sorte_Probleme::Contour_Croise,
                     "LONGUEUR inférieure à LARGEUR : contour qui se recoupe");
    }
    if (Nul(f.Hauteur)) {
        liste.Ajoute(Sorte_Probleme::Profondeur_Nulle, Hauteur(f) + " : paroi de hauteur nulle");
    }
    liste.Essaie_Sortie(Ecriture_Oblong, f);
    return liste.Prend();
}

std::vector<Probleme_Feature> Controle_Rectangle(const Feature_Rectangle& f)
{
    Liste liste(f);
    const double l = f.Longueur;
    const double w = f.Largeur;
    const double r = f.Rayon;
    if (Ecrit_Nul(r)) {
        liste.Ajoute(Sorte_Probleme::Rayon_Ecrit_Nul, "RAYON" + Rayon_Nul);
    }
    // A radius at or below zero gives a sharp outline of lines only; otherwise each side keeps
    // LONGUEUR - 2 × RAYON or LARGEUR - 2 × RAYON of straight line, so LONGUEUR 30 with RAYON 15
    // leaves a zero segment.
    if (r > 0) {
        if (Nul(l - 2 * r)) {
            liste.Ajoute(Sorte_Probleme::Segments_Nuls,
                         "2 × RAYON égal à LONGUEUR : segments du contour de longueur nulle");
        } else if (2 * r > l) {
            liste.Ajoute(Sorte_Probleme::Contour_Croise,
                         "RAYON supérieur à LONGUEUR / 2 : contour qui se recoupe");
        }
        // The reader only makes pockets with LARGEUR above 2 × RAYON; a library built otherwise
        // is checked the same way.
        if (Nul(w - 2 * r)) {
            liste.Ajoute(Sorte_Probleme::Segments_Nuls,
                         "2 × RAYON égal à LARGEUR : segments du contour de longueur nulle");
        } else if (2 * r > w) {
            liste.Ajoute(Sorte_Probleme::Contour_Croise,
                         "RAYON supérieur à LARGEUR / 2 : contour qui se recoupe");
        }
    }
    if (Nul(f.Hauteur)) {
        liste.Ajoute(Sorte_Probleme::Profondeur_Nulle, Hauteur(f) + " : paroi de hauteur nulle");
    }
    liste.Essaie_Sortie(Ecriture_Rectangle, f);
    return liste.Prend();
}

std::string Section_Du_Libelle(const std::string& libelle)
{
    // Without " (" find gives npos and the whole Libelle is kept.
    return libelle.substr(0, libelle.find(" ("));
}

std::vector<Controle_Feature> Controle_Bibliotheque(const Bibliotheque_Feature& bibliotheque,
                                                    const Plage_Progression& plage)
{
    const std::size_t total =
        static_cast<std::size_t>(std::max<std::int16_t>(0, bibliotheque.Nb_Circulaires)) +
        static_cast<std::size_t>(std::max<std::int16_t>(0, bibliotheque.Nb_Oblongs)) +
        static_cast<std::size_t>(std::max<std::int16_t>(0, bibliotheque.Nb_Rectangles));
    Etape_Progression etape(plage, "Contrôle", static_cast<std::int64_t>(total));
    std::vector<Controle_Feature> controles;
    controles.reserve(total);
    const auto parcourt = [&controles, &etape](const auto& tableau, std::int16_t nombre,
                                               Sorte_Feature sorte, auto controle) {
        for (std::int32_t i = 1; i <= nombre; ++i) {
            const auto& f = tableau[static_cast<std::size_t>(i)];
            controles.push_back({sorte, i, Section_Du_Libelle(f.Libelle), f.Nom, controle(f)});
            // The feature just checked is already stored, so a stopped check returns it too.
            if (!etape.Avance()) {
                return false;
            }
        }
        return true;
    };
    // Once a walk stops, && skips the later arrays entirely.
    if (parcourt(bibliotheque.Circulaires, bibliotheque.Nb_Circulaires, Sorte_Feature::Circulaire,
                 Controle_Circulaire) &&
        parcourt(bibliotheque.Oblongs, bibliotheque.Nb_Oblongs, Sorte_Feature::Oblong,
                 Controle_Oblong)) {
        parcourt(bibliotheque.Rectangles, bibliotheque.Nb_Rectangles, Sorte_Feature::Rectangle,
                 Controle_Rectangle);
    }
    return controles;
}

std::int32_t Nb_Features_A_Verifier(const std::vector<Controle_Feature>& controles)
{
    std::int32_t nombre = 0;
    for (const auto& c : controles) {
        nombre += A_Verifier(c.Problemes) ? 1 : 0;
    }
    return nombre;
}

std::int32_t Nb_Features_Corrigees(const std::vector<Controle_Feature>& controles)
{
    std::int32_t nombre = 0;
    for (const auto& c : controles) {
        // Only features whose problems are all corrections count here, so none is in both totals
        // and a feature without problems is in neither.
        nombre += !c.Problemes.empty() && !A_Verifier(c.Problemes) ? 1 : 0;
    }
    return nombre;
}

bool A_Verifier(const std::vector<Probleme_Feature>& problemes)
{
    // Stops at the first fault; an empty list has nothing to look at.
    for (const auto& p : problemes) {
        if (p.A_Verifier()) {
            return true;
        }
    }
    return false;
}

}  // namespace brenvale
