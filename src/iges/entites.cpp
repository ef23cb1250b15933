/*
 * Writes the parameter string of each IGES entity type into a buffer owned by the caller. Each
 * writer first assigns the type number and its comma, discarding the buffer's previous content. It
 * then appends values through Reel and Entier, each of which adds a trailing comma. Termine turns
 * that last comma into ';', while writers whose string ends with a literal value append it
 * directly with its ';'. Note and name texts are written as Hollerith texts ("nH" followed by n
 * bytes) whose count is in bytes.
 */
#include "iges/entites.h"

#include <numbers>

#include "iges/nombres.h"

namespace brenvale {

namespace {

// "#0.0000" followed by the comma that separates it from the next parameter.
void Reel(std::string& s, double v)
{
    Ajoute_Reel(s, v, 4);
    s.push_back(',');
}

void Entier(std::string& s, std::int64_t v)
{
    Ajoute_Entier(s, v);
    s.push_back(',');
}

void Point_XYZ(std::string& s, const Point3D& p)
{
    // Three reals, each followed by its comma, so the caller's next value or Termine follows
    // directly.
    Reel(s, p.X);
    Reel(s, p.Y);
    Reel(s, p.Z);
}

// Replaces the last separating comma by the record delimiter.
void Termine(std::string& s) { s.back() = ';'; }

}  // namespace

void Ecrit_Arc(std::string& parametres, const Point3D& centre, const Point3D& debut,
               const Point3D& fin)
{
    auto& s = parametres;
    s.assign("100,0.0000,");
    // The order is fixed as centre, start, end. Only X and Y are written, giving six reals after
    // the prefix.
    for (const Point3D* p : {&centre, &debut, &fin}) {
        Reel(s, p->X);
        Reel(s, p->Y);
    }
    Termine(s);
}

void Ecrit_Composite(std::string& parametres, std::span<const std::int32_t> membres)
{
    auto& s = parametres;
    s.assign("102,");
    // The count comes first, and every member keeps its comma, so {7, 11} gives "102,2,7,11,".
    Entier(s, static_cast<std::int64_t>(membres.size()));
    for (const auto membre : membres) {
        Entier(s, membre);
    }
    s.push_back(';');  // the terminator follows the last member's comma
}

void Ecrit_Plan(std::string& parametres, const Plan_IGES& plan, std::int32_t courbe,
                const Point3D& affichage)
{
    auto& s = parametres;
    s.assign("108,");
    Reel(s, plan.A);
    Reel(s, plan.B);
    Reel(s, plan.C);
    Reel(s, plan.D);
    // Pointer to the bounding curve, written between the coefficients and the display point.
    Entier(s, courbe);
    Point_XYZ(s, affichage);
    // The last value is a literal, so it is appended with its ';' instead of calling Termine.
    s.append("1.;");
}

void Ecrit_Ligne(std::string& parametres, const Point3D& debut, const Point3D& fin)
{
    auto& s = parametres;
    s.assign("110,");
    Point_XYZ(s, debut);
    Point_XYZ(s, fin);
    Termine(s);
}

void Ecrit_Point(std::string& parametres, const Point3D& p)
{
    auto& s = parametres;
    s.assign("116,");
    Point_XYZ(s, p);
    // Follows the comma that Point_XYZ wrote after Z.
    s.append("0;");
}

void Ecrit_Revolution(std::string& parametres, std::int32_t axe, std::int32_t generatrice)
{
    auto& s = parametres;
    s.assign("120,");
    Entier(s, axe);
    Entier(s, generatrice);
    Reel(s, 0.0);
    // 2π is passed through Reel like any other real.
    Reel(s, 2 * std::numbers::pi);
    Termine(s);
}

void Ecrit_Cylindre_Tabule(std::string& parametres, const Point3D& fin, std::int32_t directrice)
{
    auto& s = parametres;
    s.assign("122,");
    Entier(s, directrice);
    Point_XYZ(s, fin);
    Termine(s);
}

void Ecrit_Matrice(std::string& parametres, const Matrice3x3& rotation, const Point3D& translation)
{
    // Row i: the i-th component of each stored column, then of the translation.
    const double t[3] = {translation.X, translation.Y, translation.Z};
    auto& s = parametres;
    s.assign("124,");
    // Row i reads m[i], m[i+3] and m[i+6], then the translation component. Row 0 is m[0], m[3],
    // m[6], X. That makes twelve reals.
    for (int i = 0; i < 3; ++i) {
        Reel(s, rotation.m[i]);
        Reel(s, rotation.m[i + 3]);
        Reel(s, rotation.m[i + 6]);
        Reel(s, t[i]);
    }
    Termine(s);
}

void Ecrit_Courbe_Sur_Surface(std::string& parametres, std::int32_t surface, std::int32_t courbe)
{
    auto& s = parametres;
    s.assign("142,0,");
    Entier(s, surface);
    s.append("0,");
    Entier(s, courbe);
    s.append("2;");
}

void Ecrit_Surface_Limitee(std::string& parametres, std::int32_t surface, std::int32_t exterieur,
                           std::int32_t interieur)
{
    auto& s = parametres;
    s.assign("144,");
    Entier(s, surface);
    // Two literal values between the surface pointer and the outer boundary.
    s.append("1,1,");
    Entier(s, exterieur);
    Entier(s, interieur);
    Termine(s);
}

void Ecrit_Note(std::string& parametres, std::string_view texte, const Point3D& position)
{
    // The byte count, not a character count, so each byte of a multi-byte UTF-8 character counts.
    // It is written twice: as a parameter and as the Hollerith prefix.
    const auto n = static_cast<std::int64_t>(texte.size());
    auto& s = parametres;
    s.assign("212,1,");
    Entier(s, n);
    // Box width 1.0 and height 8.0, font 1, slant and rotation 0, no mirror, no rotation flag.
    s.append("1.0,8.0,1,0.000,0.000,0,0,");
    Point_XYZ(s, position);
    // Ajoute_Entier is called directly, with no comma, so the 'H' follows the digits.
    Ajoute_Entier(s, n);
    s.push_back('H');
    // The raw bytes, commas included. Ajoute_Line_Section's reader skips them when cutting
    // records, using the count written above.
    s.append(texte);
    s.append(",0,0;");
}

void Ecrit_Couleur(std::string& parametres, std::int32_t rouge, std::int32_t vert,
                   std::int32_t bleu)
{
    auto& s = parametres;
    s.assign("314,");
    // Each integer component is written as a real.
    Reel(s, rouge);
    Reel(s, vert);
    Reel(s, bleu);
    Termine(s);
}

void Ecrit_Groupe(std::string& parametres, std::span<const std::int32_t> membres, std::int32_t nom)
{
    auto& s = parametres;
    s.assign("402,");
    Entier(s, static_cast<std::int64_t>(membres.size()));
    for (const auto membre : membres) {
        Entier(s, membre);
    }
    Entier(s, 0);  // no associativity pointer
    if (nom != 0) {
        Entier(s, 1);
        Entier(s, nom);
    } else {
        Entier(s, 0);
    }
    Termine(s);
}

void Ecrit_Nom(std::string& parametres, std::string_view nom)
{
    auto& s = parametres;
    s.assign("406,1,");
    // Count and 'H' are joined with no comma, as in the note.
    Ajoute_Entier(s, static_cast<std::int64_t>(nom.size()));
    s.push_back('H');
    s.append(nom);
    s.push_back(';');
}

}  // namespace brenvale
