#include "features/features.h"

#include <array>
#include <string>

#include "features/couleurs.h"
#include "features/texte_general.h"

// Every point below is computed with the same chain of Ajoute_Multiple calls, in the same order,
// as the files this system has always written: a different but equivalent formula would change
// the last bits of some coordinates and, after rounding to four decimals, the bytes of the file.

namespace brenvale {

namespace {

// Blank status and subordinate switch values, and the one form number used here.
constexpr std::int32_t Visible = 0;
constexpr std::int32_t Masque = 1;
constexpr std::int32_t Independant = 0;
constexpr std::int32_t Dependant = 1;
constexpr std::int32_t Forme_Plan_Borne = 1;

// Colour of every hidden frame and fixed colours of the marker point and the AXIS matrix.
constexpr std::int32_t Couleur_Repere = 2;
constexpr std::int32_t Couleur_Marqueur = 5;
constexpr std::int32_t Couleur_Axis = 4;

Attributs_DE Attributs(std::int32_t matrice, std::string_view libelle, std::int32_t masque,
                       std::int32_t subordonne, std::int32_t forme = 0)
{
    return {matrice, Couleur_Libelle(libelle), masque, subordonne, forme};
}

// The attributes of a hidden frame matrix: blanked, independent, colour 2.
constexpr Attributs_DE Attributs_Repere{0, Couleur_Repere, Masque, Independant, 0};

Point3D Oppose(const Point3D& v) { return Ajoute_Multiple({}, v, -1); }

// p in the frame whose inverse matrix is `inverse` and whose image of the origin is
// `origine_locale`; only X and Y are kept, since every arc lies in its frame's XY plane.
Point3D Local_Plan(const Matrice3x3& inverse, const Point3D& origine_locale, const Point3D& p)
{
    Point3D local = p;
    Vers_Repere_Local(inverse, origine_locale, local);
    return {local.X, local.Y, 0.0};
}

Plan_IGES Plan_Normal(const Point3D& normale, const Point3D& point)
{
    return {normale.X, normale.Y, normale.Z, Produit_Scalaire(normale, point)};
}

std::string Texte_Note(const std::string& nom, double hauteur, std::string_view separateur)
{
    return nom + "-" + Texte_General(hauteur, separateur);
}

// The marker point and the AXIS matrix (columns Axe_X, -Axe_Y, -Axe_Z) that open every feature:
// the machining frame as the downstream programs expect it, standing alone.
void Ecrit_Marqueurs(Emetteur_Entites& sortie, const Feature_Commune& f, const Point3D& position)
{
    sortie.Point(position, {0, Couleur_Marqueur, Visible, Dependant, 0});
    const Matrice3x3 axis = Matrice_Colonnes(f.Axe_X, Oppose(f.Axe_Y), Oppose(f.Axe_Z));
    sortie.Matrice(axis, position, {0, Couleur_Axis, Visible, Dependant, 0});
}

// Why a slot's arcs have no radius, in the file's words: the keys that gave it no width, or a
// width lost against the coordinates.
std::string Cause_Largeur_Nulle(const Feature_Oblong& f)
{
    if (f.Largeur != 0.0) {
        return "LARGEUR trop petite : ses arcs ont un rayon nul, ils ne peuvent pas être écrits";
    }
    std::string cles;
    if ((f.Cles_Absentes & Cle_Absente_Diametre) != 0) {
        cles = "DIAMETRE absent, ";
    }
    cles += (f.Cles_Absentes & Cle_Absente_Largeur) != 0 ? "LARGEUR absente" : "LARGEUR nulle";
    return cles + " : oblong de largeur nulle, ses arcs n'ont pas de rayon";
}

// Closing entities shared by the slot and the pocket: composite outline, side wall, bottom, note.
void Ecrit_Contour_Et_Faces(Emetteur_Entites& sortie, std::span<const std::int32_t> membres,
                            std::string_view libelle, const Point3D& fin_generatrice,
                            const Point3D& o, const Point3D& z, const Point3D& position_note,
                            const std::string& texte_note)
{
    const std::int32_t composite =
        sortie.Composite(membres, Attributs(0, libelle, Visible, Independant));
    sortie.Cylindre_Tabule(fin_generatrice, composite, Attributs(0, "Side", Visible, Independant));
    sortie.Plan(Plan_Normal(z, o), composite, o,
                Attributs(0, "Fond", Visible, Independant, Forme_Plan_Borne));
    sortie.Note(texte_note, position_note, Attributs(0, "Texte", Visible, Independant));
}

// Raised before a feature emits anything: a frame the output cannot hold fails it whatever its
// kind (a sharp pocket, made of lines and planes only, would otherwise be written flat, with
// planes of zero normal).
void Exige_Repere(const Feature_Commune& f)
{
    if (const char* cause = Cause_Repere_Impossible(f)) {
        throw Erreur_Brenvale(cause);
    }
}

bool Nul(const Point3D& v) { return v.X == 0 && v.Y == 0 && v.Z == 0; }

}  // namespace

const char* Cause_Repere_Impossible(const Feature_Commune& f)
{
    if (Nul(f.Axe_Z)) {
        return "3D_NOR nul ou absent : repère impossible";
    }
    if (Nul(f.Axe_Y)) {
        return "3D_DIR nul ou absent : repère impossible";
    }
    // The reader leaves the X axis at zero when 3D_DIR lies along 3D_NOR.
    if (Nul(f.Axe_X)) {
        return "3D_DIR parallèle à 3D_NOR : repère impossible";
    }
    return nullptr;
}

std::int32_t Ecrit_Arc_Repere(Emetteur_Entites& sortie, const Point3D& p1, const Point3D& p2,
                              const Point3D& c, const Point3D& n, std::string_view libelle,
                              std::int32_t masque, std::int32_t subordonne)
{
    const Point3D rayon = Difference(p1, c);
    if (Nul(rayon)) {
        throw Erreur_Arc_Sans_Rayon();
    }
    // A radius far below a double's squared range (1e-320) still gives its direction.
    const Point3D x = Normalise(A_L_Echelle(rayon));
    const Point3D y =
        Normalise(A_L_Echelle(Produit_Vectoriel(Difference(Ajoute_Multiple(c, n, 1), c), rayon)));
    const Matrice3x3 m = Matrice_Colonnes(x, y, n);
    const std::int32_t matrice = sortie.Matrice(m, c, Attributs_Repere);

    const Matrice3x3 mi = Inverse_Matrice(m);
    const Point3D c_local = Applique_Matrice(mi, c);
    const Point3D debut = Local_Plan(mi, c_local, p1);
    const Point3D fin = Local_Plan(mi, c_local, p2);
    return sortie.Arc({}, debut, fin, Attributs(matrice, libelle, masque, subordonne));
}

void Ecriture_Circulaire(Emetteur_Entites& sortie, const Feature_Circulaire& f,
                         std::string_view separateur_decimal)
{
    Exige_Repere(f);
    const Point3D& o = f.Origine;
    const Point3D x = Normalise(f.Axe_X);
    const Point3D z = Normalise(f.Axe_Z);
    const double h = f.Hauteur;
    const double r = f.Rayon;
    const double r2 = f.Rayon_2;

    Ecrit_Marqueurs(sortie, f, o);
    const Matrice3x3 m = Matrice_Colonnes(x, f.Axe_Y, z);
    const std::int32_t repere = sortie.Matrice(m, o, Attributs_Repere);

    const Matrice3x3 mi = Inverse_Matrice(m);
    const Point3D o_local = Applique_Matrice(mi, o);
    const Point3D pr = Ajoute_Multiple(o, x, r);
    const Point3D pr_local = Local_Plan(mi, o_local, pr);

    // Mouth treatment at the top; d is how far down from the top the hole wall stops.
    double d = 0.0;
    if (f.Rayon_Lamage > 0) {
        const double rl = f.Rayon_Lamage;
        d = rl;
        const Point3D t = Ajoute_Multiple(o, z, h);
        const std::int32_t axe = sortie.Ligne(o, t, Attributs(0, "Lamage", Visible, Independant));

        const Point3D base = Ajoute_Multiple(o, z, h - rl);
        const Point3D pa = Ajoute_Multiple(base, f.Axe_X, r);
        const Point3D cf = Ajoute_Multiple(base, f.Axe_X, r + rl);
        const Point3D pb = Ajoute_Multiple(cf, z, rl);
        // Third column Z x X rather than Axe_Y: same plane, but a rotation whatever the handedness
        // of the feature frame, so that readers draw the quarter arc and not its complement.
        const Matrice3x3 mf = Matrice_Colonnes(z, x, Produit_Vectoriel(z, x));
        const std::int32_t repere_conge = sortie.Matrice(mf, cf, Attributs_Repere);
        const Matrice3x3 mfi = Inverse_Matrice(mf);
        const Point3D cf_local = Applique_Matrice(mfi, cf);
        const std::int32_t generatrice =
            sortie.Arc({}, Local_Plan(mfi, cf_local, pa), Local_Plan(mfi, cf_local, pb),
                       Attributs(repere_conge, "Lamage", Visible, Independant));
        sortie.Revolution(axe, generatrice, Attributs(0, "Lamage", Visible, Independant));
    } else if (f.Diametre_Lamage > 2 * r) {
        const double dl = f.Diametre_Lamage;
        const double pl = f.Prof_Lamage;
        d = pl;
        if (f.Angle_Lamage > 0 && f.Angle_Lamage < 90) {
            const Point3D t = Ajoute_Multiple(o, z, h);
            const std::int32_t axe =
                sortie.Ligne(o, t, Attributs(0, "Lamage", Visible, Independant));
            const Point3D pa = Ajoute_Multiple(Ajoute_Multiple(o, z, h - pl), f.Axe_X, r);
            const Point3D pb = Ajoute_Multiple(Ajoute_Multiple(o, z, h), f.Axe_X, dl / 2);
            const std::int32_t generatrice =
                sortie.Ligne(pa, pb, Attributs(0, "Lamage", Visible, Independant));
            sortie.Revolution(axe, generatrice, Attributs(0, "Lamage", Visible, Independant));
        } else {
            const Point3D pc = Ajoute_Multiple(o, z, h - pl);
            const std::int32_t repere_plancher = sortie.Matrice(m, pc, Attributs_Repere);
            const Point3D pc_local = Applique_Matrice(mi, pc);
            const Point3D p_int = Ajoute_Multiple(pc, x, r);
            const Point3D p_ext = Ajoute_Multiple(pc, x, dl / 2);
            const Point3D p_int_local = Local_Plan(mi, pc_local, p_int);
            const Point3D p_ext_local = Local_Plan(mi, pc_local, p_ext);
            const std::int32_t cercle_int =
                sortie.Arc({}, p_int_local, p_int_local,
                           Attributs(repere_plancher, "Lamage", Visible, Independant));
            const std::int32_t cercle_ext =
                sortie.Arc({}, p_ext_local, p_ext_local,
                           Attributs(repere_plancher, "Lamage", Visible, Independant));
            const std::int32_t plancher =
                sortie.Plan(Plan_Normal(z, pc), 0, pc, Attributs(0, "Fond", Visible, Independant));
            const std::int32_t bord_ext = sortie.Courbe_Sur_Surface(
                plancher, cercle_ext, Attributs(0, "Fond", Masque, Independant));
            const std::int32_t bord_int = sortie.Courbe_Sur_Surface(
                plancher, cercle_int, Attributs(0, "Fond", Masque, Independant));
            sortie.Surface_Limitee(plancher, bord_ext, bord_int,
                                   Attributs(0, "Fond_Lamage", Visible, Independant));
            const Point3D qc = Ajoute_Multiple(p_ext, z, pl);
            sortie.Cylindre_Tabule(qc, cercle_ext, Attributs(0, "Lamage", Visible, Independant));
        }
    }

    // Hole body: rim circle at the bottom, optional inner circle, wall up to the mouth.
    const std::int32_t bord =
        sortie.Arc({}, pr_local, pr_local, Attributs(repere, "Circulaire", Visible, Independant));
    const Point3D q = Ajoute_Multiple(pr, z, h - d);
    Point3D pied_note = pr;
    std::int32_t cercle_interieur = 0;
    if (r2 > 0 && r2 < r) {
        const Point3D pr2 = Ajoute_Multiple(o, x, r2);
        const Point3D pr2_local = Local_Plan(mi, o_local, pr2);
        cercle_interieur = sortie.Arc({}, pr2_local, pr2_local,
                                      Attributs(repere, "Circulaire", Visible, Independant));
        pied_note = pr2;
    }
    sortie.Cylindre_Tabule(q, bord, Attributs(0, "Side", Visible, Independant));

    // Bottom face. A negative second radius counts as none: the annular bottom would need an inner
    // circle, which is only written for 0 < R2 < R.
    const Plan_IGES fond = Plan_Normal(z, o);
    if (cercle_interieur != 0) {
        const std::int32_t plan =
            sortie.Plan(fond, 0, o, Attributs(0, "Fond", Visible, Independant));
        const std::int32_t bord_ext =
            sortie.Courbe_Sur_Surface(plan, bord, Attributs(0, "Fond", Masque, Independant));
        const std::int32_t bord_int = sortie.Courbe_Sur_Surface(
            plan, cercle_interieur, Attributs(0, "Fond", Masque, Independant));
        sortie.Surface_Limitee(plan, bord_ext, bord_int,
                               Attributs(0, "Fond", Visible, Independant));
    } else if (r2 <= 0) {
        sortie.Plan(fond, bord, o, Attributs(0, "Fond", Visible, Independant, Forme_Plan_Borne));
    }

    sortie.Note(Texte_Note(f.Nom, h, separateur_decimal), Ajoute_Multiple(pied_note, z, h),
                Attributs(0, "Texte", Visible, Independant));
}

void Ecriture_Oblong(Emetteur_Entites& sortie, const Feature_Oblong& f,
                     std::string_view separateur_decimal)
{
    Exige_Repere(f);
    const Point3D& o = f.Origine;
    const Point3D x = Normalise(f.Axe_X);
    const Point3D y = Normalise(f.Axe_Y);
    const Point3D z = Normalise(f.Axe_Z);
    const double l = f.Longueur;
    const double w = f.Largeur;
    const double h = f.Hauteur;
    const double r = w / 2;

    const Point3D t = Ajoute_Multiple(o, f.Axe_Z, h);
    const Point3D m = Ajoute_Multiple(o, y, w / 2);
    const Point3D pointe_plus = Ajoute_Multiple(o, x, l / 2);
    const Point3D c1 = Ajoute_Multiple(pointe_plus, x, -r);
    const Point3D s1 = Ajoute_Multiple(c1, y, r);
    const Point3D e1 = Ajoute_Multiple(c1, y, -r);
    const Point3D pointe_moins = Ajoute_Multiple(o, x, l * -0.5);
    const Point3D c2 = Ajoute_Multiple(pointe_moins, x, r);
    const Point3D s2 = Ajoute_Multiple(c2, y, -r);
    const Point3D e2 = Ajoute_Multiple(c2, y, r);
    const Point3D q = Ajoute_Multiple(m, z, h);
    const Point3D n = Ajoute_Multiple(o, z, h);

    if (Nul(Difference(s1, c1)) || Nul(Difference(s2, c2))) {
        throw Erreur_Brenvale(Cause_Largeur_Nulle(f));
    }
    Ecrit_Marqueurs(sortie, f, t);
    std::array<std::int32_t, 5> membres{};
    membres[0] = sortie.Ligne(m, s1, Attributs(0, "Oblong", Visible, Independant));
    membres[1] = Ecrit_Arc_Repere(sortie, s1, e1, c1, z, "Oblong", Visible, Dependant);
    membres[2] = sortie.Ligne(e1, s2, Attributs(0, "Oblong", Visible, Dependant));
    membres[3] = Ecrit_Arc_Repere(sortie, s2, e2, c2, z, "Oblong", Visible, Dependant);
    membres[4] = sortie.Ligne(e2, m, Attributs(0, "Oblong", Visible, Dependant));
    Ecrit_Contour_Et_Faces(sortie, membres, "Oblong", q, o, z, n,
                           Texte_Note(f.Nom, h, separateur_decimal));
}

void Ecriture_Rectangle(Emetteur_Entites& sortie, const Feature_Rectangle& f,
                        std::string_view separateur_decimal)
{
    Exige_Repere(f);
    const Point3D& o = f.Origine;
    const Point3D x = Normalise(f.Axe_X);
    const Point3D y = Normalise(f.Axe_Y);
    const Point3D z = Normalise(f.Axe_Z);
    const double l = f.Longueur;
    const double w = f.Largeur;
    const double h = f.Hauteur;
    const double r = f.Rayon;

    // Corners are reached one from the other by the full width and length.
    const Point3D t = Ajoute_Multiple(o, f.Axe_Z, h);
    const Point3D p0 = Ajoute_Multiple(o, y, w / 2);
    const Point3D kpp = Ajoute_Multiple(p0, x, l / 2);
    const Point3D s1 = Ajoute_Multiple(kpp, x, -r);
    const Point3D e1 = Ajoute_Multiple(kpp, y, -r);
    const Point3D c1 = Ajoute_Multiple(e1, x, -r);
    const Point3D kpm = Ajoute_Multiple(kpp, y, -w);
    const Point3D s2 = Ajoute_Multiple(kpm, y, r);
    const Point3D e2 = Ajoute_Multiple(kpm, x, -r);
    const Point3D c2 = Ajoute_Multiple(e2, y, r);
    const Point3D kmm = Ajoute_Multiple(kpm, x, -l);
    const Point3D s3 = Ajoute_Multiple(kmm, x, r);
    const Point3D e3 = Ajoute_Multiple(kmm, y, r);
    const Point3D c3 = Ajoute_Multiple(e3, x, r);
    const Point3D kmp = Ajoute_Multiple(kmm, y, w);
    const Point3D s4 = Ajoute_Multiple(kmp, y, -r);
    const Point3D e4 = Ajoute_Multiple(kmp, x, r);
    const Point3D c4 = Ajoute_Multiple(e4, y, -r);
    const Point3D q = Ajoute_Multiple(p0, z, h);
    const Point3D n = Ajoute_Multiple(o, z, h);

    // A radius lost against the coordinates (1e-320 beside 15) leaves arcs without one.
    if (r > 0 && (Nul(Difference(s1, c1)) || Nul(Difference(s2, c2)) || Nul(Difference(s3, c3)) ||
                  Nul(Difference(s4, c4)))) {
        throw Erreur_Brenvale(
            "RAYON trop petit : ses arcs ont un rayon nul, ils ne peuvent pas "
            "être écrits");
    }
    Ecrit_Marqueurs(sortie, f, t);
    const Attributs_DE premiere = Attributs(0, "Rectangle", Visible, Independant);
    const Attributs_DE suivante = Attributs(0, "Rectangle", Visible, Dependant);
    std::array<std::int32_t, 9> membres{};
    std::size_t nb_membres = 0;
    if (r > 0) {
        const auto arc = [&](const Point3D& s, const Point3D& e, const Point3D& c) {
            return Ecrit_Arc_Repere(sortie, s, e, c, z, "Rectangle", Visible, Dependant);
        };
        membres[nb_membres++] = sortie.Ligne(p0, s1, premiere);
        membres[nb_membres++] = arc(s1, e1, c1);
        membres[nb_membres++] = sortie.Ligne(e1, s2, suivante);
        membres[nb_membres++] = arc(s2, e2, c2);
        membres[nb_membres++] = sortie.Ligne(e2, s3, suivante);
        membres[nb_membres++] = arc(s3, e3, c3);
        membres[nb_membres++] = sortie.Ligne(e3, s4, suivante);
        membres[nb_membres++] = arc(s4, e4, c4);
        membres[nb_membres++] = sortie.Ligne(e4, p0, suivante);
    } else {
        membres[nb_membres++] = sortie.Ligne(p0, kpp, premiere);
        membres[nb_membres++] = sortie.Ligne(kpp, kpm, suivante);
        membres[nb_membres++] = sortie.Ligne(kpm, kmm, suivante);
        membres[nb_membres++] = sortie.Ligne(kmm, kmp, suivante);
        membres[nb_membres++] = sortie.Ligne(kmp, p0, suivante);
    }
    Ecrit_Contour_Et_Faces(sortie, std::span(membres.data(), nb_membres), "Rectangle", q, o, z, n,
                           Texte_Note(f.Nom, h, separateur_decimal));
}

}  // namespace brenvale
