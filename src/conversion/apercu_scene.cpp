/*
 * Builds the wireframe preview of a library from the same entity calls the IGES writer gets.
 * Scene_Apercu records each call as an Entite numbered as in the output. Curve pieces go to
 * morceaux_, member lists to membres_, and matrices to rotations_ and translations_. Each visible
 * entity is drawn at once into a group keyed by layer and colour. Construit_Scene drives the walk
 * through Emet_Bibliotheque with Suivi_Apercu, which counts failures and advances progress, then
 * takes the groups out with Prend_Groupes.
 */
#include "conversion/apercu_scene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "features/bibliotheque_entites.h"
#include "features/controle.h"
#include "features/features.h"
#include "iges/numerotation_de.h"

namespace brenvale {

namespace {

// A full turn in radians: the sweep of a full circle, and the unit of the quarter steps used by
// Revolution and Cylindre_Tabule.
constexpr double Tour = 2 * std::numbers::pi;
// The Masque value of an entity that is not blanked; with any other value the entity is still
// numbered and recorded, but not drawn by itself.
constexpr std::int32_t Visible = 0;

// Throws on the first value that is not finite. Each caller checks before Ajoute, so a rejected
// entity leaves the scene unchanged.
void Verifie_Fini(std::initializer_list<double> valeurs)
{
    for (const double v : valeurs) {
        if (!std::isfinite(v)) {
            throw Erreur_Brenvale("valeur numérique non finie (infinie ou indéterminée)");
        }
    }
}

void Verifie_Fini(const Point3D& p) { Verifie_Fini({p.X, p.Y, p.Z}); }

// Pieces are narrowed to float only when drawn; the scene is built in double.
Point_F Flottant(const Point3D& p)
{
    return {static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z)};
}

Point3D Plus(const Point3D& a, const Point3D& b) { return Ajoute_Multiple(a, b, 1); }

Point3D Fois(const Point3D& v, double k) { return Ajoute_Multiple({}, v, k); }

// Reads three values starting at 3·j; Arc takes j = 0 and 1 as the images of the local x and y
// axes.
Point3D Colonne(const Matrice3x3& m, int j) { return {m.m[3 * j], m.m[3 * j + 1], m.m[3 * j + 2]}; }

// The value as the file holds it, to four decimals: an arc is a full circle when its start and
// end are written alike.
double Quatre_Decimales(double v) { return std::round(v * 1e4); }

// Rotation of vectors by `angle` about the unit axis `d` (Rodrigues).
struct Rotation_Axe {
    // Unit axis of the rotation.
    Point3D d;
    // Cosine and sine of the angle, computed once by the caller for every piece rotated.
    double c;
    double s;
    // v·c + (d×v)·s + d·(d·v)(1−c). Example: d = (0,0,1), a quarter turn (c = 0, s = 1), v =
    // (1,0,0): d×v = (0,1,0) and k = 0, so the result is (0,1,0).
    Point3D Vecteur(const Point3D& v) const
    {
        const Point3D dv = Produit_Vectoriel(d, v);
        const double k = Produit_Scalaire(d, v) * (1 - c);
        return Plus(Plus(Fois(v, c), Fois(dv, s)), Fois(d, k));
    }
    // Rotates the point about the axis through `sur_axe`: shifts it onto that origin, rotates the
    // offset, then shifts it back.
    Point3D Point(const Point3D& p, const Point3D& sur_axe) const
    {
        return Plus(sur_axe, Vecteur(Difference(p, sur_axe)));
    }
};

}  // namespace

// Stores the attributes as Attributs_Ecrits gives them, not as requested, and numbers the entity
// from its index. Callers fill `premier` and `nombre` afterwards through entites_.back().
std::int32_t Scene_Apercu::Ajoute(Type_Entite type, const Attributs_DE& demandes)
{
    Entite e;
    e.type = type;
    e.attributs = Attributs_Ecrits(type, demandes).Attributs;
    entites_.push_back(e);
    return Numero_DE(entites_.size() - 1);
}

// Throws when the number maps to no index, to an entity not yet received, or to a type not in
// `types`. A reference can therefore only name an earlier entity of a fitting type.
const Scene_Apercu::Entite& Scene_Apercu::Reference(std::int32_t de,
                                                    std::initializer_list<Type_Entite> types) const
{
    const auto rang = Rang_DE(de);
    if (!rang || *rang >= entites_.size() ||
        std::find(types.begin(), types.end(), entites_[*rang].type) == types.end()) {
        throw Erreur_Brenvale("référence à une entité absente (DE " + std::to_string(de) + ")");
    }
    return entites_[*rang];
}

// Colours outside 1..8 become 8. The slot is calque·9 + couleur; for example Reperes (2) with
// colour 8 gives slot 26, the last of the 27. The slot holds 1 + the index in groupes_, so 0 means
// not yet created. Groups are created in first-use order and sorted later by Prend_Groupes.
Groupe_Apercu& Scene_Apercu::Groupe(Calque_Apercu calque, std::int32_t couleur)
{
    if (couleur < 1 || couleur > 8) {
        couleur = 8;
    }
    auto& index = index_groupes_[static_cast<std::size_t>(calque) * 9 + couleur];
    if (index == 0) {
        Groupe_Apercu g;
        g.calque = calque;
        g.couleur = couleur;
        groupes_.push_back(std::move(g));
        index = static_cast<std::int32_t>(groupes_.size());
    }
    return groupes_[static_cast<std::size_t>(index - 1)];
}

// An arc keeps its centre, u, v and sweep. A segment is turned from origin + vector into its two
// end points.
void Scene_Apercu::Dessine(Groupe_Apercu& groupe, const Morceau& m)
{
    if (m.arc) {
        groupe.arcs.push_back(
            {Flottant(m.origine), Flottant(m.u), Flottant(m.v), static_cast<float>(m.balayage)});
    } else {
        groupe.segments.push_back({Flottant(m.origine), Flottant(Plus(m.origine, m.u))});
    }
}

// An arc starts at t = 0, which is centre + u.
Point3D Scene_Apercu::Debut(const Morceau& m) { return m.arc ? Plus(m.origine, m.u) : m.origine; }

// Arcs and lines give their one stored piece. Composites and curves on surfaces recurse into their
// members, whether those are drawn or not.
void Scene_Apercu::Morceaux_De(std::int32_t de, std::vector<Morceau>& sortie) const
{
    const Entite& e = Reference(de, {Type_Entite::Arc, Type_Entite::Ligne, Type_Entite::Composite,
                                     Type_Entite::Courbe_Sur_Surface});
    if (e.type == Type_Entite::Arc || e.type == Type_Entite::Ligne) {
        sortie.push_back(morceaux_[e.premier]);
        return;
    }
    for (std::uint32_t i = 0; i < e.nombre; ++i) {
        Morceaux_De(membres_[e.premier + i], sortie);
    }
}

// Stops at any entity already drawn by itself and skips its pieces whole. For example, a composite
// of a visible line and a blanked arc yields only the arc.
void Scene_Apercu::Morceaux_Non_Dessines(std::int32_t de, std::vector<Morceau>& sortie) const
{
    const Entite& e = Reference(de, {Type_Entite::Arc, Type_Entite::Ligne, Type_Entite::Composite,
                                     Type_Entite::Courbe_Sur_Surface});
    if (e.dessinee) {
        return;
    }
    if (e.type == Type_Entite::Arc || e.type == Type_Entite::Ligne) {
        sortie.push_back(morceaux_[e.premier]);
        return;
    }
    for (std::uint32_t i = 0; i < e.nombre; ++i) {
        Morceaux_Non_Dessines(membres_[e.premier + i], sortie);
    }
}

// The matrix number comes from the written attributes; a zero number keeps the identity rotation
// and zero translation.
std::int32_t Scene_Apercu::Arc(const Point3D& centre, const Point3D& debut, const Point3D& fin,
                               const Attributs_DE& de)
{
    // Only X and Y reach the file, and the arc's plane is its matrix's Z = 0.
    Verifie_Fini({centre.X, centre.Y, debut.X, debut.Y, fin.X, fin.Y});
    Matrice3x3 rotation;
    rotation.m[0] = rotation.m[4] = rotation.m[8] = 1;
    Point3D translation;
    const auto matrice = Attributs_Ecrits(Type_Entite::Arc, de).Attributs.Matrice;
    if (matrice != 0) {
        const Entite& m = Reference(matrice, {Type_Entite::Matrice});
        rotation = rotations_[m.premier];
        translation = translations_[m.premier];
    }
    // The radius is taken from the start point alone; the end point only sets the angle.
    const double rayon = std::hypot(debut.X - centre.X, debut.Y - centre.Y);
    const double t0 = std::atan2(debut.Y - centre.Y, debut.X - centre.X);
    double balayage = Tour;
    // Sweep example with centre (0,0) and start (1,0): t0 = 0. End (0,1) gives π/2. End (0,−1)
    // gives −π/2, which becomes 3π/2. An end equal to the start at four decimals keeps a full
    // turn.
    if (Quatre_Decimales(debut.X) != Quatre_Decimales(fin.X) ||
        Quatre_Decimales(debut.Y) != Quatre_Decimales(fin.Y)) {
        // Counterclockwise from start to end, as IGES reads an arc.
        balayage = std::atan2(fin.Y - centre.Y, fin.X - centre.X) - t0;
        if (balayage <= 0) {
            balayage += Tour;
        }
    }
    const Point3D x = Colonne(rotation, 0);
    const Point3D y = Colonne(rotation, 1);
    Morceau m;
    m.arc = true;
    m.origine = Plus(Applique_Matrice(rotation, {centre.X, centre.Y, 0}), translation);
    // u and v are rotated by t0 so that t = 0 of the stored arc is the start point. With the
    // identity matrix and t0 = 0, u = (r,0,0) and v = (0,r,0).
    m.u = Fois(Plus(Fois(x, std::cos(t0)), Fois(y, std::sin(t0))), rayon);
    m.v = Fois(Plus(Fois(x, -std::sin(t0)), Fois(y, std::cos(t0))), rayon);
    m.balayage = balayage;

    const std::int32_t numero = Ajoute(Type_Entite::Arc, de);
    Entite& e = entites_.back();
    e.premier = static_cast<std::uint32_t>(morceaux_.size());
    e.nombre = 1;
    morceaux_.push_back(m);
    // Only a visible arc is marked drawn. A blanked arc's piece is left for a composite or plane
    // to draw in its own colour.
    if (e.attributs.Masque == Visible) {
        e.dessinee = true;
        Dessine(Groupe(Calque_Apercu::Courbes, e.attributs.Couleur), m);
    }
    return numero;
}

std::int32_t Scene_Apercu::Ligne(const Point3D& debut, const Point3D& fin, const Attributs_DE& de)
{
    Verifie_Fini(debut);
    Verifie_Fini(fin);
    Morceau m;
    m.origine = debut;
    m.u = Difference(fin, debut);
    const std::int32_t numero = Ajoute(Type_Entite::Ligne, de);
    Entite& e = entites_.back();
    e.premier = static_cast<std::uint32_t>(morceaux_.size());
    e.nombre = 1;
    morceaux_.push_back(m);
    if (e.attributs.Masque == Visible) {
        e.dessinee = true;
        Dessine(Groupe(Calque_Apercu::Courbes, e.attributs.Couleur), m);
    }
    return numero;
}

// Every member is checked before Ajoute. Members may be arcs, lines or composites, but not curves
// on surfaces.
std::int32_t Scene_Apercu::Composite(std::span<const std::int32_t> membres, const Attributs_DE& de)
{
    for (const auto membre : membres) {
        Reference(membre, {Type_Entite::Arc, Type_Entite::Ligne, Type_Entite::Composite});
    }
    const std::int32_t numero = Ajoute(Type_Entite::Composite, de);
    Entite& e = entites_.back();
    // Members occupy membres_[premier, premier + nombre), which Morceaux_De and
    // Morceaux_Non_Dessines walk.
    e.premier = static_cast<std::uint32_t>(membres_.size());
    e.nombre = static_cast<std::uint32_t>(membres.size());
    membres_.insert(membres_.end(), membres.begin(), membres.end());
    // A blanked composite stays undrawn. A later plane or surface using it then draws its undrawn
    // pieces.
    if (e.attributs.Masque == Visible) {
        // Members drawn by themselves keep their own colour; the others are drawn as the
        // composite.
        tampon_.clear();
        for (const auto membre : membres) {
            Morceaux_Non_Dessines(membre, tampon_);
        }
        auto& groupe = Groupe(Calque_Apercu::Courbes, e.attributs.Couleur);
        for (const auto& m : tampon_) {
            Dessine(groupe, m);
        }
        e.dessinee = true;
    }
    return numero;
}

// The plane's coefficients are only checked for finiteness; what is drawn is its boundary curve,
// if any (0 means none). The plane is never marked drawn and keeps no pieces of its own.
std::int32_t Scene_Apercu::Plan(const Plan_IGES& plan, std::int32_t courbe,
                                const Point3D& affichage, const Attributs_DE& de)
{
    Verifie_Fini({plan.A, plan.B, plan.C, plan.D});
    Verifie_Fini(affichage);
    tampon_.clear();
    if (courbe != 0) {
        Morceaux_Non_Dessines(courbe, tampon_);
    }
    // An unbounded plane has no outline to draw.
    const std::int32_t numero = Ajoute(Type_Entite::Plan, de);
    const Entite& e = entites_.back();
    if (e.attributs.Masque == Visible && !tampon_.empty()) {
        auto& groupe = Groupe(Calque_Apercu::Surfaces, e.attributs.Couleur);
        for (const auto& m : tampon_) {
            Dessine(groupe, m);
        }
    }
    return numero;
}

std::int32_t Scene_Apercu::Point(const Point3D& p, const Attributs_DE& de)
{
    Verifie_Fini(p);
    const std::int32_t numero = Ajoute(Type_Entite::Point, de);
    const Entite& e = entites_.back();
    if (e.attributs.Masque == Visible) {
        Groupe(Calque_Apercu::Reperes, e.attributs.Couleur).points.push_back(Flottant(p));
    }
    return numero;
}

// The axis must be a line. `profil` holds every piece of the generatrix, drawn or not, for the
// rotated copies. tampon_ holds only the undrawn ones, used for the copy at angle 0.
std::int32_t Scene_Apercu::Revolution(std::int32_t axe, std::int32_t generatrice,
                                      const Attributs_DE& de)
{
    const Morceau ligne_axe = morceaux_[Reference(axe, {Type_Entite::Ligne}).premier];
    std::vector<Morceau> profil;
    Morceaux_De(generatrice, profil);
    tampon_.clear();
    Morceaux_Non_Dessines(generatrice, tampon_);

    const std::int32_t numero = Ajoute(Type_Entite::Revolution, de);
    const Entite& e = entites_.back();
    if (e.attributs.Masque != Visible || profil.empty()) {
        return numero;
    }
    auto& groupe = Groupe(Calque_Apercu::Surfaces, e.attributs.Couleur);
    // The generatrix at the start and end angles (0 and a full turn, the same place).
    for (const auto& m : tampon_) {
        Dessine(groupe, m);
    }
    const double longueur = std::sqrt(Produit_Scalaire(ligne_axe.u, ligne_axe.u));
    // With a zero-length axis, only the generatrix at angle 0 is drawn.
    if (longueur == 0) {
        return numero;
    }
    const Point3D d = Fois(ligne_axe.u, 1 / longueur);
    const Point3D& a = ligne_axe.origine;
    // The generatrix a quarter, a half and three quarters round, so that the surface reads as a
    // solid of revolution from any side.
    for (int quart = 1; quart < 4; ++quart) {
        const double angle = quart * Tour / 4;
        const Rotation_Axe r{d, std::cos(angle), std::sin(angle)};
        for (const auto& m : profil) {
            Morceau tourne = m;
            tourne.origine = r.Point(m.origine, a);
            tourne.u = r.Vecteur(m.u);
            tourne.v = r.Vecteur(m.v);
            Dessine(groupe, tourne);
        }
    }
    // The circles that the generatrix's two ends sweep about the axis.
    const auto fin_de = [](const Morceau& m) {
        return m.arc ? Plus(m.origine,
                            Plus(Fois(m.u, std::cos(m.balayage)), Fois(m.v, std::sin(m.balayage))))
                     : Plus(m.origine, m.u);
    };
    // The start of the first piece and the end of the last one. Each is projected onto the axis to
    // find the circle's centre; a point on the axis sweeps no circle. Example: axis Z through the
    // origin and p = (2,0,5) give centre (0,0,5), u = (2,0,0) and v = (0,2,0).
    for (const Point3D& p : {Debut(profil.front()), fin_de(profil.back())}) {
        const Point3D pied = Ajoute_Multiple(a, d, Produit_Scalaire(Difference(p, a), d));
        const Point3D rayon = Difference(p, pied);
        if (Produit_Scalaire(rayon, rayon) == 0) {
            continue;
        }
        Morceau cercle;
        cercle.arc = true;
        cercle.origine = pied;
        cercle.u = rayon;
        cercle.v = Produit_Vectoriel(d, rayon);
        cercle.balayage = Tour;
        Dessine(groupe, cercle);
    }
    return numero;
}

// The offset runs from the start of the first piece to the terminate point, and the whole
// directrix is copied at that offset. Each segment gets one ruling at its start. An arc gets
// rulings at quarter angles strictly below its sweep: a sweep of π gives 0 and π/2, and a full
// circle gives four.
std::int32_t Scene_Apercu::Cylindre_Tabule(const Point3D& fin, std::int32_t directrice,
                                           const Attributs_DE& de)
{
    Verifie_Fini(fin);
    std::vector<Morceau> profil;
    Morceaux_De(directrice, profil);
    tampon_.clear();
    Morceaux_Non_Dessines(directrice, tampon_);

    const std::int32_t numero = Ajoute(Type_Entite::Cylindre_Tabule, de);
    const Entite& e = entites_.back();
    if (e.attributs.Masque != Visible || profil.empty()) {
        return numero;
    }
    auto& groupe = Groupe(Calque_Apercu::Surfaces, e.attributs.Couleur);
    // The generatrix runs from the directrix's start to the terminate point: the directrix is
    // drawn at both ends of it, with a few rulings between them.
    const Point3D decalage = Difference(fin, Debut(profil.front()));
    for (const auto& m : tampon_) {
        Dessine(groupe, m);
    }
    const auto regle = [&](const Point3D& p) {
        Morceau r;
        r.origine = p;
        r.u = decalage;
        Dessine(groupe, r);
    };
    for (const auto& m : profil) {
        Morceau haut = m;
        haut.origine = Plus(m.origine, decalage);
        Dessine(groupe, haut);
        if (!m.arc) {
            regle(m.origine);
            continue;
        }
        for (int quart = 0; quart * Tour / 4 < m.balayage - 1e-9; ++quart) {
            const double t = quart * Tour / 4;
            regle(Plus(m.origine, Plus(Fois(m.u, std::cos(t)), Fois(m.v, std::sin(t)))));
        }
    }
    return numero;
}

// `premier` indexes rotations_ and translations_. Arc looks the matrix up there, and nothing is
// drawn for it.
std::int32_t Scene_Apercu::Matrice(const Matrice3x3& rotation, const Point3D& translation,
                                   const Attributs_DE& de)
{
    for (const double v : rotation.m) {
        Verifie_Fini({v});
    }
    Verifie_Fini(translation);
    // Matrices place arcs; the visible AXIS frames are not part of the wireframe.
    const std::int32_t numero = Ajoute(Type_Entite::Matrice, de);
    entites_.back().premier = static_cast<std::uint32_t>(rotations_.size());
    rotations_.push_back(rotation);
    translations_.push_back(translation);
    return numero;
}

// The surface must be a plane, a surface of revolution or a tabulated cylinder. The curve becomes
// the one member. Once visible, the entity is marked drawn, so a trimmed surface naming it adds
// nothing more.
std::int32_t Scene_Apercu::Courbe_Sur_Surface(std::int32_t surface, std::int32_t courbe,
                                              const Attributs_DE& de)
{
    Reference(surface, {Type_Entite::Plan, Type_Entite::Revolution, Type_Entite::Cylindre_Tabule});
    tampon_.clear();
    Morceaux_Non_Dessines(courbe, tampon_);
    const std::int32_t numero = Ajoute(Type_Entite::Courbe_Sur_Surface, de);
    Entite& e = entites_.back();
    e.premier = static_cast<std::uint32_t>(membres_.size());
    e.nombre = 1;
    membres_.push_back(courbe);
    if (e.attributs.Masque == Visible) {
        auto& groupe = Groupe(Calque_Apercu::Surfaces, e.attributs.Couleur);
        for (const auto& m : tampon_) {
            Dessine(groupe, m);
        }
        e.dessinee = true;
    }
    return numero;
}

// A boundary of 0 is skipped; any other must be a curve on a surface, and only its undrawn pieces
// are drawn.
std::int32_t Scene_Apercu::Surface_Limitee(std::int32_t surface, std::int32_t exterieur,
                                           std::int32_t interieur, const Attributs_DE& de)
{
    Reference(surface, {Type_Entite::Plan, Type_Entite::Revolution, Type_Entite::Cylindre_Tabule});
    tampon_.clear();
    for (const auto bord : {exterieur, interieur}) {
        if (bord != 0) {
            Reference(bord, {Type_Entite::Courbe_Sur_Surface});
            Morceaux_Non_Dessines(bord, tampon_);
        }
    }
    const std::int32_t numero = Ajoute(Type_Entite::Surface_Limitee, de);
    const Entite& e = entites_.back();
    if (e.attributs.Masque == Visible) {
        auto& groupe = Groupe(Calque_Apercu::Surfaces, e.attributs.Couleur);
        for (const auto& m : tampon_) {
            Dessine(groupe, m);
        }
    }
    return numero;
}

// The text is not kept; only a marker at the position is drawn.
std::int32_t Scene_Apercu::Note(std::string_view, const Point3D& position, const Attributs_DE& de)
{
    Verifie_Fini(position);
    const std::int32_t numero = Ajoute(Type_Entite::Note, de);
    const Entite& e = entites_.back();
    if (e.attributs.Masque == Visible) {
        Groupe(Calque_Apercu::Reperes, e.attributs.Couleur).notes.push_back(Flottant(position));
    }
    return numero;
}

// Only numbered, so that later DE numbers match the output; the components are not kept.
std::int32_t Scene_Apercu::Couleur(std::int32_t, std::int32_t, std::int32_t, const Attributs_DE& de)
{
    return Ajoute(Type_Entite::Couleur, de);
}

// The collector is reset to a new empty scene, so its entity count must be read before this call.
std::vector<Groupe_Apercu> Scene_Apercu::Prend_Groupes()
{
    std::vector<Groupe_Apercu> groupes = std::move(groupes_);
    std::stable_sort(groupes.begin(), groupes.end(), [](const auto& a, const auto& b) {
        return a.calque != b.calque ? a.calque < b.calque : a.couleur < b.couleur;
    });
    *this = Scene_Apercu();
    return groupes;
}

namespace {

// The preview draws what it can: a feature the IGES output would fail on is counted and named,
// and the walk goes on with the next one. The walk stops when the work is asked to.
class Suivi_Apercu final : public Suivi_Emission {
public:
    Suivi_Apercu(Scene_Bibliotheque& scene, Etape_Progression& etape) : scene_(scene), etape_(etape)
    {
    }

    // One progress step for each feature begun.
    void Debut_Feature(const Feature_Commune&, const char*, int) override { etape_.Avance(); }

    bool Arret_Demande() const override { return etape_.Annulee(); }

    // Every failure is counted, but only the first is named, by its Libelle or else its Nom. A
    // frame cause found by Cause_Repere_Impossible is preferred to the exception's text.
    bool Echec_Feature(const Feature_Commune& f, const std::exception& erreur) override
    {
        if (scene_.nb_echecs++ == 0) {
            // A frame that cannot be built in the FEATURE file's words, as the output says it.
            const char* repere = Cause_Repere_Impossible(f);
            scene_.premier_echec = (f.Libelle.empty() ? f.Nom : f.Libelle) + " : " +
                                   (repere != nullptr ? repere : erreur.what());
        }
        return true;
    }

    // Adds the number of features the walk reports as written for the group.
    void Fin_Groupe(const char*, int ecrits) override { scene_.nb_features += ecrits; }

private:
    Scene_Bibliotheque& scene_;
    Etape_Progression& etape_;
};

}  // namespace

// The progress total is the library's element count, matching one Avance per feature. Nb_Entites
// is read before Prend_Groupes, which empties the collector.
Scene_Bibliotheque Construit_Scene(const Bibliotheque_Feature& bibliotheque,
                                   const Plage_Progression& plage)
{
    Scene_Bibliotheque scene;
    Scene_Apercu collecteur;
    Etape_Progression etape(plage, "Scène",
                            static_cast<std::int64_t>(Nombre_Elements(bibliotheque)));
    Suivi_Apercu suivi(scene, etape);
    // The note's text does not reach the drawing, so its decimal separator does not matter.
    Emet_Bibliotheque(collecteur, bibliotheque, ".", suivi);
    scene.nb_entites = collecteur.Nb_Entites();
    scene.groupes = collecteur.Prend_Groupes();
    return scene;
}

}  // namespace brenvale
