/*
 * Turns face descriptions into STEP entities written through the `Sortie_STEP` it holds, keeping
 * what it has written in member vectors searched linearly. `Point` and `Repere` return an existing
 * entity number on an exact match. `Sommet_En` matches vertices within `Tolerance_STEP`.
 * `Arete_De` matches edges by their two vertices and their midpoint. The three face builders
 * (`Face_Plane`, `Faces_Balayees`, `Face_Revolution`) each turn pieces into oriented edges through
 * `Arete_De`, group them into bounds, and end in `Ajoute_Face`, so entity numbers follow the order
 * in which points, vertices and edges are first met.
 */
#include "step/coque.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brenvale {

namespace {

// One full turn in radians; also the sweep of a full circle.
constexpr double Tour = 2 * std::numbers::pi;
// Below this sine two directions are taken as parallel: a frame typed with rounded vectors and
// made perpendicular on reading stays within 1e-9 of its exact axes.
constexpr double Sinus_Parallele = 1e-6;

// Both helpers go through `Ajoute_Multiple`: `Plus` adds b once to a; `Fois` adds k times v to the
// zero vector.
Point3D Plus(const Point3D& a, const Point3D& b) { return Ajoute_Multiple(a, b, 1); }
Point3D Fois(const Point3D& v, double k) { return Ajoute_Multiple({}, v, k); }
double Norme(const Point3D& v) { return std::sqrt(Produit_Scalaire(v, v)); }
double Distance(const Point3D& a, const Point3D& b) { return Norme(Difference(a, b)); }

bool Paralleles(const Point3D& u, const Point3D& v)
{
    // |u x v| equals |u||v| sin of the angle, so this compares the sine with the threshold without
    // dividing; a zero vector passes as parallel to anything.
    return Norme(Produit_Vectoriel(u, v)) <= Sinus_Parallele * Norme(u) * Norme(v);
}

// A unit vector perpendicular to the unit vector n: along an axis when n is along one.
Point3D Perpendiculaire(const Point3D& n)
{
    const double ax = std::fabs(n.X);
    const double ay = std::fabs(n.Y);
    const double az = std::fabs(n.Z);
    Point3D e{0, 0, 1};
    // Crosses n with the axis along its smallest component, the axis farthest from n, so the
    // product never nears zero; for n = (0, 0, 1), e = (1, 0, 0) and the result is (0, 1, 0).
    if (ax <= ay && ax <= az) {
        e = {1, 0, 0};
    } else if (ay <= az) {
        e = {0, 1, 0};
    }
    return Normalise(Produit_Vectoriel(n, e));
}

// Only the start is used; the end is taken to lie on the same circle.
double Rayon(const Morceau_Courbe& arc) { return Distance(arc.Debut, arc.Centre); }

double Longueur(const Morceau_Courbe& m)
{
    // An arc's length is its radius times its sweep, 2 pi r for a full circle.
    return m.Arc ? Rayon(m) * Balayage(m) : Distance(m.Debut, m.Fin);
}

Morceau_Courbe Segment(const Point3D& debut, const Point3D& fin)
{
    return {debut, fin, false, {}, {}};
}

Morceau_Courbe Cercle(const Point3D& depart, const Point3D& centre, const Point3D& axe)
{
    // Fin equal to Debut is what marks the circle as full for `Balayage` and `Arete_De`.
    return {depart, depart, true, centre, axe};
}

Morceau_Courbe Translate(const Morceau_Courbe& m, const Point3D& v)
{
    // Only points move; the axis is a direction and stays.
    return {Plus(m.Debut, v), Plus(m.Fin, v), m.Arc, Plus(m.Centre, v), m.Axe};
}

Arete_Orientee Inverse(Arete_Orientee a)
{
    a.Sens = !a.Sens;
    return a;
}

// The same loop run the other way.
void Inverse(std::vector<Arete_Orientee>& boucle)
{
    // Reversing the order alone would leave each edge pointing the old way, so each sense is
    // flipped too.
    std::reverse(boucle.begin(), boucle.end());
    for (auto& a : boucle) {
        a.Sens = !a.Sens;
    }
}

}  // namespace

double Arc_Tangente(double x)
{
    // For x > 1 the argument 1 / x is at most 1, from atan(x) = pi/2 - atan(1/x).
    if (x > 1) {
        return std::numbers::pi / 2 - Arc_Tangente(1 / x);
    }
    // atan(x) = 2 atan(x / (1 + sqrt(1 + x^2))), twice: |x| <= tan(pi / 16) < 0.2, where 12 terms
    // of the series reach the last bit.
    for (int i = 0; i < 2; ++i) {
        x = x / (1 + std::sqrt(1 + x * x));
    }
    const double x2 = x * x;
    double somme = 0;
    // Horner's scheme on x - x^3/3 + x^5/5 - ..., from the 1/23 term down to 1/1; the result times
    // x is the atan of the reduced argument, and the factor 4 undoes the two halvings.
    for (int k = 23; k >= 1; k -= 2) {
        somme = 1.0 / k - x2 * somme;
    }
    return 4 * x * somme;
}

double Balayage(const Morceau_Courbe& arc)
{
    // Only exact equality makes a full circle; ends that differ by any amount give a partial
    // sweep.
    if (arc.Debut == arc.Fin) {
        return Tour;
    }
    const Point3D s = Difference(arc.Debut, arc.Centre);
    const Point3D e = Difference(arc.Fin, arc.Centre);
    // atan2 of (s x e)·Axe and s·e is the signed angle from s to e about Axe, in (-pi, pi]. The
    // step below maps it to (0, 2 pi]: a quarter turn the wrong way, -pi/2, becomes 3 pi/2.
    double angle =
        std::atan2(Produit_Scalaire(Produit_Vectoriel(s, e), arc.Axe), Produit_Scalaire(s, e));
    if (angle <= 0) {
        angle += Tour;
    }
    return angle;
}

double Aire_Double(std::span<const Morceau_Courbe> contour, const Point3D& normale)
{
    double aire = 0;
    for (const auto& m : contour) {
        if (!m.Arc) {
            // For a closed outline the sum of p x q over its segments is twice the enclosed area
            // times the normal, whatever the origin.
            aire += Produit_Scalaire(Produit_Vectoriel(m.Debut, m.Fin), normale);
            continue;
        }
        const double r = Rayon(m);
        // Integrating p x dp along the arc with p = centre + q gives centre x (end - start) plus
        // r² times the sweep along Axe, so arcs add their exact area, not their chord's.
        aire += Produit_Scalaire(Produit_Vectoriel(m.Centre, Difference(m.Fin, m.Debut)), normale) +
                r * r * Balayage(m) * Produit_Scalaire(m.Axe, normale);
    }
    return aire;
}

std::int64_t Coque_STEP::Point(const Point3D& p)
{
    // The zero point reuses the output's shared origin entity when that has been written (non-zero
    // number).
    if (p == Point3D{} && sortie_.Communs().Origine != 0) {
        return sortie_.Communs().Origine;
    }
    for (const auto& [position, numero] : points_) {
        if (position == p) {
            return numero;
        }
    }
    points_.emplace_back(p, sortie_.Point(p));
    return points_.back().second;
}

std::int64_t Coque_STEP::Repere(const Point3D& origine, const Point3D& axe,
                                const Point3D& reference)
{
    // A placement is reused only when origin, axis and reference all match exactly.
    for (const auto& r : reperes_) {
        if (r.Origine == origine && r.Axe == axe && r.Reference == reference) {
            return r.Numero;
        }
    }
    reperes_.push_back({origine, axe, reference, sortie_.Repere(Point(origine), axe, reference)});
    return reperes_.back().Numero;
}

std::size_t Coque_STEP::Sommet_En(const Point3D& p)
{
    for (std::size_t i = 0; i < sommets_.size(); ++i) {
        // The first earlier vertex within the tolerance wins, and the position kept is that
        // vertex's, not p.
        if (Distance(sommets_[i].Position, p) < Tolerance_STEP) {
            return i;
        }
    }
    const std::int64_t point = Point(p);
    sommets_.push_back({p, point, sortie_.Sommet(point)});
    return sommets_.size() - 1;
}

bool Coque_STEP::Arete_De(const Morceau_Courbe& m, Arete_Orientee& resultat)
{
    const bool cercle = m.Arc && m.Debut == m.Fin;
    // Degenerate pieces are arcs of radius below the tolerance and segments shorter than it; they
    // give no edge.
    if (m.Arc ? Rayon(m) < Tolerance_STEP : Distance(m.Debut, m.Fin) < Tolerance_STEP) {
        return false;
    }
    const std::size_t debut = Sommet_En(m.Debut);
    const std::size_t fin = Sommet_En(m.Fin);
    // Two ends that merge into one vertex only make sense for a full circle.
    if (debut == fin && !cercle) {
        return false;  // an arc shorter than the tolerance
    }
    // Segments use the chord's midpoint. Arcs use the point at half their sweep, with v = Axe x u
    // the in-plane direction a quarter turn ahead of u; for a full circle the half sweep is pi,
    // the point opposite the start.
    Point3D milieu = Fois(Plus(m.Debut, m.Fin), 0.5);
    Point3D u;
    double r = 0;
    if (m.Arc) {
        r = Rayon(m);
        u = Fois(Difference(m.Debut, m.Centre), 1 / r);
        const Point3D v = Produit_Vectoriel(m.Axe, u);
        const double moitie = Balayage(m) / 2;
        milieu = Plus(m.Centre, Plus(Fois(u, r * std::cos(moitie)), Fois(v, r * std::sin(moitie))));
    }
    for (const auto& a : aretes_) {
        const bool memes = a.Debut == debut && a.Fin == fin;
        // Matching on the midpoint tells apart two arcs, or an arc and a segment, between the same
        // two vertices.
        if ((memes || (a.Debut == fin && a.Fin == debut)) &&
            Distance(a.Milieu, milieu) < Tolerance_STEP) {
            resultat.Arete = a.Numero;
            // A circle's two ends are one vertex, so its sense comes from whether the stored
            // circle turns the same way about its axis; otherwise the edge is forwards when its
            // vertices come in the stored order.
            resultat.Sens = cercle ? Produit_Scalaire(a.Axe, m.Axe) > 0 : memes;
            return true;
        }
    }
    std::int64_t courbe = 0;
    if (m.Arc) {
        // The circle's placement takes the start's direction from the centre as its reference, so
        // the curve's parameter starts at the edge's vertex.
        courbe = sortie_.Cercle(Repere(m.Centre, m.Axe, u), r);
    } else {
        courbe = sortie_.Droite(sommets_[debut].Point, Normalise(Difference(m.Fin, m.Debut)));
    }
    const std::int64_t numero =
        sortie_.Arete(sommets_[debut].Numero, sommets_[fin].Numero, courbe, true);
    aretes_.push_back({debut, fin, milieu, m.Axe, numero});
    resultat = {numero, true};
    return true;
}

std::vector<Arete_Orientee> Coque_STEP::Aretes_De(std::span<const Morceau_Courbe> contour)
{
    std::vector<Arete_Orientee> aretes;
    for (const auto& m : contour) {
        Arete_Orientee a;
        if (Arete_De(m, a)) {
            aretes.push_back(a);
        }
    }
    return aretes;
}

void Coque_STEP::Ajoute_Face(std::span<const std::int64_t> limites, std::int64_t surface,
                             bool meme_sens, Couleur_STEP couleur)
{
    // `Faces()` returns these in the order faces were added.
    faces_.push_back({sortie_.Face(limites, surface, meme_sens), couleur});
}

void Coque_STEP::Face_Plane(const Point3D& point, const Point3D& normale,
                            std::span<const Morceau_Courbe> exterieur,
                            std::span<const Morceau_Courbe> interieur, Couleur_STEP couleur)
{
    // An outline that encloses less than a strip of the tolerance's width encloses nothing.
    const auto vide = [](std::span<const Morceau_Courbe> contour, double aire) {
        double perimetre = 0;
        for (const auto& m : contour) {
            perimetre += Longueur(m);
        }
        // `aire` is twice the area, so this asks whether the area is at most half a strip of
        // tolerance width around the perimeter. A 10 by 1e-8 rectangle has double area 2e-7
        // against 1e-7 × 22 = 2.2e-6 and is dropped.
        return std::fabs(aire) <= Tolerance_STEP * perimetre;
    };
    const double aire_exterieure = Aire_Double(exterieur, normale);
    if (vide(exterieur, aire_exterieure)) {
        return;
    }
    const double aire_interieure = interieur.empty() ? 0 : Aire_Double(interieur, normale);
    // A hole is kept only when an inner outline is given and it encloses more than a strip of
    // tolerance width.
    const bool trou = !interieur.empty() && !vide(interieur, aire_interieure);

    std::vector<std::int64_t> limites;
    const auto bord = Aretes_De(exterieur);
    if (bord.empty()) {
        return;
    }
    // The outline's orientation flag is true when it runs counterclockwise about the normal, so an
    // outline typed either way gives the same face.
    limites.push_back(sortie_.Limite(sortie_.Boucle(bord), aire_exterieure > 0, true));
    if (trou) {
        const auto bord_interieur = Aretes_De(interieur);
        if (!bord_interieur.empty()) {
            limites.push_back(
                sortie_.Limite(sortie_.Boucle(bord_interieur), aire_interieure < 0, false));
        }
    }
    // Reference direction from `Perpendiculaire`, so the same normal always gives the same
    // placement and it is written once.
    const std::int64_t plan = sortie_.Plan(Repere(point, normale, Perpendiculaire(normale)));
    Ajoute_Face(limites, plan, true, couleur);
}

void Coque_STEP::Faces_Balayees(std::span<const Morceau_Courbe> directrice, const Point3D& vecteur,
                                Couleur_STEP couleur)
{
    const double hauteur = Norme(vecteur);
    if (hauteur < Tolerance_STEP || directrice.empty()) {
        return;
    }
    // Each face built below looks along (its piece's direction) x (vecteur): out of a closed
    // outline that runs counterclockwise about the vector, into one that runs clockwise. Turned
    // to look into the outline.
    const bool ferme = Distance(directrice.front().Debut, directrice.back().Fin) < Tolerance_STEP;
    // An open outline is never turned; a closed one is turned when its area about the unit vector
    // is positive.
    const bool retourne = ferme && Aire_Double(directrice, Fois(vecteur, 1 / hauteur)) > 0;
    for (const auto& m : directrice) {
        const bool cercle = m.Arc && m.Debut == m.Fin;
        if (m.Arc) {
            // Degenerate arcs are skipped; a partial arc whose ends merge counts as degenerate
            // even with a large radius.
            if (Rayon(m) < Tolerance_STEP ||
                (!cercle && Distance(m.Debut, m.Fin) < Tolerance_STEP)) {
                continue;
            }
            if (!Paralleles(m.Axe, vecteur)) {
                throw Erreur_Brenvale(
                    "paroi balayée hors de l'axe de son arc : surface non cylindrique");
            }
        } else {
            const double longueur = Distance(m.Debut, m.Fin);
            // A segment along the sweep vector sweeps no area: the cross product is checked
            // against the sine threshold times its length.
            if (longueur < Tolerance_STEP ||
                Norme(Produit_Vectoriel(Difference(m.Fin, m.Debut), vecteur)) <
                    Tolerance_STEP * longueur) {
                continue;
            }
        }
        Arete_Orientee bas;
        Arete_Orientee droite;
        Arete_Orientee haut;
        Arete_Orientee gauche;
        // The side segments are shared with the neighbouring pieces, so adjacent walls meet on one
        // edge; if any of the four is degenerate, the piece gives no face.
        if (!Arete_De(m, bas) || !Arete_De(Segment(m.Fin, Plus(m.Fin, vecteur)), droite) ||
            !Arete_De(Translate(m, vecteur), haut) ||
            !Arete_De(Segment(m.Debut, Plus(m.Debut, vecteur)), gauche)) {
            continue;
        }
        // Round the quad: bottom forwards, up the right side, top backwards, down the left side.
        std::vector<Arete_Orientee> boucle{bas, droite, Inverse(haut), Inverse(gauche)};
        if (retourne) {
            Inverse(boucle);
        }
        const std::int64_t limites[] = {sortie_.Limite(sortie_.Boucle(boucle), true, true)};
        std::int64_t surface = 0;
        bool meme_sens = true;
        if (m.Arc) {
            const double r = Rayon(m);
            const Point3D u = Fois(Difference(m.Debut, m.Centre), 1 / r);
            surface = sortie_.Surface_Cylindrique(Repere(m.Centre, m.Axe, u), r);
            // The sense is flipped once when the sweep runs against the arc's axis and once more
            // when the loop was turned.
            meme_sens = (Produit_Scalaire(vecteur, m.Axe) > 0) != retourne;
        } else {
            const Point3D le_long = Normalise(Difference(m.Fin, m.Debut));
            // The plane's normal is the piece's direction x the sweep vector, the way the unturned
            // loop looks, so only the turn changes the sense.
            surface = sortie_.Plan(
                Repere(m.Debut, Normalise(Produit_Vectoriel(le_long, vecteur)), le_long));
            meme_sens = !retourne;
        }
        Ajoute_Face(limites, surface, meme_sens, couleur);
    }
}

void Coque_STEP::Face_Revolution(const Point3D& origine, const Point3D& axe,
                                 const Morceau_Courbe& generatrice, Couleur_STEP couleur)
{
    const auto hauteur = [&](const Point3D& p) {
        // Signed height of p above `origine` along the axis; `pied` is p's foot on the axis.
        return Produit_Scalaire(Difference(p, origine), axe);
    };
    const auto pied = [&](const Point3D& p) { return Ajoute_Multiple(origine, axe, hauteur(p)); };
    const Point3D& a = generatrice.Debut;
    const Point3D& b = generatrice.Fin;
    const double rayon_a = Distance(a, pied(a));
    const double rayon_b = Distance(b, pied(b));

    Point3D z = axe;
    std::int64_t repere = 0;
    std::int64_t surface = 0;
    bool meme_sens = true;
    if (!generatrice.Arc) {
        const double ha = hauteur(a);
        const double hb = hauteur(b);
        // Both ends at one height: the segment is square to the axis.
        if (std::fabs(hb - ha) < Tolerance_STEP) {
            // A segment square to the axis sweeps a flat ring (a disc when it reaches the axis).
            const bool a_dehors = rayon_a >= rayon_b;
            const Point3D& dehors = a_dehors ? a : b;
            const Point3D& dedans = a_dehors ? b : a;
            const Morceau_Courbe exterieur[] = {Cercle(dehors, pied(dehors), axe)};
            const Morceau_Courbe interieur[] = {Cercle(dedans, pied(dedans), axe)};
            // Left of a generatrix that moves away from the axis is along the axis.
            Face_Plane(pied(dehors), rayon_b > rayon_a ? axe : Fois(axe, -1), exterieur,
                       std::min(rayon_a, rayon_b) < Tolerance_STEP
                           ? std::span<const Morceau_Courbe>()
                           : std::span<const Morceau_Courbe>(interieur),
                       couleur);
            return;
        }
        // The reference direction is taken from a unless a lies on the axis, as at a cone's apex.
        const Point3D& depart = rayon_a >= Tolerance_STEP ? a : b;
        if (Distance(depart, pied(depart)) < Tolerance_STEP) {
            return;  // a segment on the axis sweeps nothing
        }
        const Point3D x = Normalise(Difference(depart, pied(depart)));
        // Equal radii within the tolerance give a cylinder of a's radius.
        if (std::fabs(rayon_b - rayon_a) < Tolerance_STEP) {
            repere = Repere(pied(a), z, x);
            surface = sortie_.Surface_Cylindrique(repere, rayon_a);
        } else {
            // The cone's radius grows along its axis.
            if ((rayon_b - rayon_a) * (hb - ha) < 0) {
                z = Fois(axe, -1);
            }
            repere = Repere(pied(a), z, x);
            surface = sortie_.Surface_Conique(
                repere, rayon_a, Arc_Tangente(std::fabs(rayon_b - rayon_a) / std::fabs(hb - ha)));
        }
        // Forwards when the generatrix runs along the surface's axis z.
        meme_sens = Produit_Scalaire(Difference(b, a), z) > 0;
    } else {
        const Point3D& centre = generatrice.Centre;
        const double grand_rayon = Distance(centre, pied(centre));
        // An arc whose centre lies on the axis, or of no radius, gives no face.
        if (grand_rayon < Tolerance_STEP || Rayon(generatrice) < Tolerance_STEP) {
            return;  // a sphere or nothing: not a feature's surface
        }
        const Point3D x = Fois(Difference(centre, pied(centre)), 1 / grand_rayon);
        const Point3D normale_meridien = Produit_Vectoriel(x, z);
        // The arc must lie in the meridian plane through x and z, that is turn about its normal.
        if (!Paralleles(generatrice.Axe, normale_meridien)) {
            throw Erreur_Brenvale("arc générateur hors d'un plan de l'axe : surface non torique");
        }
        repere = Repere(pied(centre), z, x);
        surface = sortie_.Surface_Torique(repere, grand_rayon, Rayon(generatrice));
        // The torus' second parameter turns about X x Z; the loop follows the generatrix.
        meme_sens = Produit_Scalaire(generatrice.Axe, normale_meridien) > 0;
    }

    // Round the parameter rectangle: the circle of the generatrix's start, the generatrix as the
    // seam, the circle of its end backwards, the seam backwards.
    std::vector<Arete_Orientee> boucle;
    Arete_Orientee a_tour;
    Arete_Orientee couture;
    Arete_Orientee b_tour;
    // The seam is the generatrix itself; without it there is no face.
    if (!Arete_De(generatrice, couture)) {
        return;
    }
    // A circle is added only where the generatrix is away from the axis, so a cone's loop at its
    // apex has three edges.
    if (rayon_a >= Tolerance_STEP && Arete_De(Cercle(a, pied(a), z), a_tour)) {
        boucle.push_back(a_tour);
    }
    boucle.push_back(couture);
    if (rayon_b >= Tolerance_STEP && Arete_De(Cercle(b, pied(b), z), b_tour)) {
        boucle.push_back(Inverse(b_tour));
    }
    boucle.push_back(Inverse(couture));
    // The loop makes the face look along (the circles' direction) x (the generatrix' direction);
    // turned when that is not to the left of the generatrix in its half-plane.
    const Point3D& p = rayon_a >= Tolerance_STEP ? a : b;
    const Point3D radial = Difference(p, pied(p));
    const Point3D tangente =
        generatrice.Arc ? Produit_Vectoriel(generatrice.Axe, Difference(p, generatrice.Centre))
                        : Difference(b, a);
    const Point3D regard = Produit_Vectoriel(Produit_Vectoriel(z, radial), tangente);
    const Point3D gauche = Produit_Vectoriel(Produit_Vectoriel(radial, axe), tangente);
    // The two cross products compare where the loop looks with the generatrix' left side;
    // opposite, the loop and the sense are turned together.
    if (Produit_Scalaire(regard, gauche) < 0) {
        Inverse(boucle);
        meme_sens = !meme_sens;
    }
    const std::int64_t limites[] = {sortie_.Limite(sortie_.Boucle(boucle), true, true)};
    Ajoute_Face(limites, surface, meme_sens, couleur);
}

}  // namespace brenvale
