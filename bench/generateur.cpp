#include "generateur.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <random>

namespace brenvale::banc {
namespace {

// Uniform values from the raw 64-bit engine, so that the output does not depend on how a
// standard library implements its distributions.
class Tirage {
public:
    explicit Tirage(std::uint64_t graine) : moteur_(graine) {}
    double Reel(double min, double max)
    {
        const double u = static_cast<double>(moteur_() >> 11) * (1.0 / 9007199254740992.0);
        return min + (max - min) * u;
    }
    int Entier(int min, int max)  // inclusive
    {
        return min + static_cast<int>(moteur_() % static_cast<std::uint64_t>(max - min + 1));
    }
    // A length rounded to 0.5 mm, as drawings give them.
    double Cote(double min, double max) { return std::round(Reel(min, max) * 2.0) / 2.0; }

private:
    std::mt19937_64 moteur_;
};

void Ajoute(std::string& s, double v)
{
    v += 0.0;  // no "-0"
    std::array<char, 32> t{};
    const auto r = std::to_chars(t.data(), t.data() + t.size(), v, std::chars_format::general, 10);
    s.append(t.data(), static_cast<std::size_t>(r.ptr - t.data()));
}

void Cle(std::string& s, const char* cle, double v)
{
    s += cle;
    s += '=';
    Ajoute(s, v);
    s += "\r\n";
}

void Ajoute_Arrondi(std::string& s, double v, int decimales)
{
    v += 0.0;
    std::array<char, 48> t{};
    const auto r =
        std::to_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed, decimales);
    s.append(t.data(), static_cast<std::size_t>(r.ptr - t.data()));
}

void Cle_Point(std::string& s, const char* cle, double x, double y, double z)
{
    s += cle;
    s += '=';
    Ajoute(s, x);
    s += ';';
    Ajoute(s, y);
    s += ';';
    Ajoute(s, z);
    s += "\r\n";
}

}  // namespace

std::string Genere_Features(int nombre, std::uint64_t graine)
{
    if (nombre < 0) {
        nombre = 0;
    }
    if (nombre > 32767) {
        nombre = 32767;
    }
    Tirage tirage(graine);
    std::string s;
    s.reserve(static_cast<std::size_t>(nombre) * 260 + 200);
    s += "[FICHIER]\r\nFichier=plaque-generee\r\nCommentaire=Plaque generee, graine ";
    s += std::to_string(graine);
    s += "\r\nNbFeatures=";
    s += std::to_string(nombre);
    s += "\r\n";

    const int colonnes = 200;
    for (int n = 1; n <= nombre; ++n) {
        const int famille = tirage.Entier(1, 3);
        const int sorte = tirage.Entier(0, 99);
        // Position on a grid of 40 mm pitch; depth reference on the top face z = 0, or on a tilted
        // face for a quarter of the features (normal in the YZ plane, 30 to 60 degrees).
        const double x = 40.0 * ((n - 1) % colonnes);
        const double y = 40.0 * ((n - 1) / colonnes);
        const bool incline = tirage.Entier(0, 3) == 0;
        const double angle = incline ? tirage.Reel(30.0, 60.0) * 3.14159265358979 / 180.0 : 0.0;
        // Outward normal of the face; 3D_NOR points into the material, opposite to it.
        const double ny = std::sin(angle);
        const double nz = std::cos(angle);

        s += "[FEAT";
        s += std::to_string(n);
        s += "]\r\nTYPE_FEATURE=TYPE";
        s += std::to_string(famille);
        s += "\r\n";

        double hauteur = 0.0;
        if (sorte < 70) {
            const double diametre = tirage.Cote(3.0, 20.0);
            hauteur = tirage.Cote(4.0, 30.0);
            s += "NOM=T";
            s += std::to_string(n);
            s += "\r\n";
            Cle(s, "DIAMETRE", diametre);
            Cle(s, "HAUTEUR", hauteur);
            if (sorte >= 50 && sorte < 55) {
                Cle(s, "RAYON_LAMAGE", tirage.Cote(0.5, 2.0));
            } else if (sorte >= 55 && sorte < 61) {
                Cle(s, "DIAMETRE_LAMAGE", diametre + tirage.Cote(2.0, 8.0));
                Cle(s, "PROF_LAMAGE", tirage.Cote(1.0, 3.0));
            } else if (sorte >= 61 && sorte < 66) {
                Cle(s, "DIAMETRE_LAMAGE", diametre + tirage.Cote(2.0, 6.0));
                Cle(s, "PROF_LAMAGE", tirage.Cote(1.0, 3.0));
                Cle(s, "ANGLE_LAMAGE", 45);
            } else if (sorte >= 66 && sorte < 68) {
                Cle(s, "DIAM_2", diametre / 2);
            } else if (sorte >= 68) {
                Cle(s, "DIAM_2", diametre);
            }
        } else if (sorte < 82) {
            const double largeur = tirage.Cote(4.0, 12.0);
            hauteur = tirage.Cote(2.0, 12.0);
            s += "NOM=R";
            s += std::to_string(n);
            s += "\r\n";
            Cle(s, "LONGUEUR", largeur + tirage.Cote(4.0, 20.0));
            Cle(s, "LARGEUR", largeur);
            Cle(s, "HAUTEUR", hauteur);
            // A slot is a slot when RAYON is half its width; without it, it reads as a pocket.
            Cle(s, "RAYON", largeur / 2);
        } else {
            const double largeur = tirage.Cote(10.0, 24.0);
            hauteur = tirage.Cote(2.0, 10.0);
            s += "NOM=P";
            s += std::to_string(n);
            s += "\r\n";
            Cle(s, "LONGUEUR", largeur + tirage.Cote(0.0, 12.0));
            Cle(s, "LARGEUR", largeur);
            Cle(s, "HAUTEUR", hauteur);
            Cle(s, "RAYON", sorte < 91 ? 0.0 : tirage.Cote(1.0, 4.0));
        }
        // The origin lies at the bottom of the feature, `hauteur` below the face along its normal.
        Cle_Point(s, "3D_ORI", x, y - hauteur * ny, -hauteur * nz);
        Cle_Point(s, "3D_NOR", 0.0, -ny, -nz);
        Cle_Point(s, "3D_DIR", 0.0, -nz, ny);
    }
    return s;
}

namespace {

struct Vecteur {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

Vecteur Unitaire(const Vecteur& v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

Vecteur Vectoriel(const Vecteur& a, const Vecteur& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A direction typed with `decimales` decimals (17 or more: every digit).
void Cle_Vecteur(std::string& s, const char* cle, const Vecteur& v, int decimales)
{
    s += cle;
    s += '=';
    const std::array<double, 3> composantes{v.x, v.y, v.z};
    for (std::size_t i = 0; i < composantes.size(); ++i) {
        if (i > 0) {
            s += ';';
        }
        if (decimales >= 17) {
            Ajoute(s, composantes[i]);
        } else {
            Ajoute_Arrondi(s, composantes[i], decimales);
        }
    }
    s += "\r\n";
}

}  // namespace

std::string Genere_Plaque_Variee(int nombre, std::uint64_t graine)
{
    nombre = std::clamp(nombre, 0, 32767);
    Tirage tirage(graine);
    std::string s;
    s.reserve(static_cast<std::size_t>(nombre) * 300 + 200);
    s +=
        "[FICHIER]\r\nFichier=plaque-variee\r\nCommentaire=Chaque sorte, chaque rep\xe8re, graine ";
    s += std::to_string(graine);
    s += "\r\nNbFeatures=";
    s += std::to_string(nombre);
    s += "\r\n";

    // Names beside the plain ones: a comma inside and at the end, Windows-1252 and UTF-8 bytes,
    // and one longer than a record's data.
    const char* const noms_rares[] = {"A,B",
                                      "fin,",
                                      "PER\xc7"
                                      "AGE",
                                      "\xc3\x89TAGE",
                                      "\x96-\x97",
                                      "nom-de-plus-de-soixante-quatre-caracteres-pour-couper-la-"
                                      "note-en-deux-enregistrements"};
    const int colonnes = 180;
    for (int n = 1; n <= nombre; ++n) {
        const int sorte = tirage.Entier(0, 99);
        const int genre_repere = tirage.Entier(0, 3);
        const double x = 50.0 * ((n - 1) % colonnes);
        const double y = 50.0 * ((n - 1) / colonnes);

        s += "[FEAT";
        s += std::to_string(n);
        s += "]\r\nTYPE_FEATURE=TYPE";
        s += std::to_string(tirage.Entier(1, 3));
        s += "\r\nNOM=";
        if (tirage.Entier(0, 19) == 0) {
            s += noms_rares[tirage.Entier(0, static_cast<int>(std::size(noms_rares)) - 1)];
        } else {
            s += sorte < 45 ? 'T' : sorte < 60 ? 'R' : 'P';
            s += std::to_string(n);
        }
        s += "\r\n";

        double hauteur = 0.0;
        if (sorte < 45) {
            // Holes: plain, every mouth, both bottoms, and radii near the smallest written.
            const int bouche = sorte % 9;
            const double diametre = bouche == 8
                                        ? 0.0001 + 0.0001 * tirage.Entier(0, 3)
                                        : tirage.Cote(3.0, 20.0) + 0.001 * tirage.Entier(0, 9);
            hauteur = tirage.Cote(4.0, 30.0);
            Cle(s, "DIAMETRE", diametre);
            Cle(s, "HAUTEUR", hauteur);
            switch (bouche) {
                case 1:
                    Cle(s, "RAYON_LAMAGE", tirage.Cote(0.5, 2.0));
                    break;
                case 2:  // counterbore
                    Cle(s, "DIAMETRE_LAMAGE", diametre + tirage.Cote(2.0, 8.0));
                    Cle(s, "PROF_LAMAGE", tirage.Cote(1.0, 3.0));
                    break;
                case 3:  // countersink, 90 degrees being a counterbore
                    Cle(s, "DIAMETRE_LAMAGE", diametre + tirage.Cote(2.0, 6.0));
                    Cle(s, "PROF_LAMAGE", tirage.Cote(1.0, 3.0));
                    Cle(s, "ANGLE_LAMAGE",
                        tirage.Entier(0, 3) == 0   ? 90.0
                        : tirage.Entier(0, 1) == 0 ? 89.9
                                                   : 45.0);
                    break;
                case 4:
                    Cle(s, "DIAM_2", diametre / 2);
                    break;
                case 5:
                    Cle(s, "DIAM_2", diametre);
                    break;
                case 6:  // a counterbore almost as deep as the hole
                    Cle(s, "DIAMETRE_LAMAGE", diametre + 2.0);
                    Cle(s, "PROF_LAMAGE", hauteur - 0.02);
                    break;
                case 7:  // a rounded mouth of the smallest radius written
                    Cle(s, "RAYON_LAMAGE", 0.00005 * tirage.Entier(1, 3));
                    break;
                default:
                    break;
            }
        } else if (sorte < 60) {
            // Slots: RAYON half the width.
            const double largeur = tirage.Cote(4.0, 12.0) + 0.001 * tirage.Entier(0, 9);
            hauteur = tirage.Cote(2.0, 12.0);
            Cle(s, "LONGUEUR", largeur + tirage.Cote(0.5, 20.0));
            Cle(s, "LARGEUR", largeur);
            Cle(s, "HAUTEUR", hauteur);
            Cle(s, "RAYON", largeur / 2);
        } else {
            // Pockets: sharp, rounded, rounded almost to half their width, and with radii near
            // the smallest written. Dimensions with four decimals: half of one then often falls
            // half-way between two written values, where the order of the additions that reach
            // a corner decides which one is written.
            const double largeur = tirage.Cote(10.0, 24.0) + 0.0001 * tirage.Entier(0, 9999);
            const double longueur =
                largeur + tirage.Cote(0.0, 12.0) + 0.0001 * tirage.Entier(0, 9999);
            hauteur = tirage.Cote(2.0, 10.0);
            double rayon = 0.0;
            switch (sorte % 5) {
                case 0:
                    break;
                case 1:
                case 2:
                    rayon = tirage.Cote(1.0, 4.0) + 0.0001 * tirage.Entier(0, 9999);
                    break;
                case 3:
                    rayon = largeur / 2 - 0.001 * tirage.Entier(1, 20);
                    break;
                default:
                    rayon = 0.00005 * tirage.Entier(1, 4);
                    break;
            }
            Cle(s, "LONGUEUR", longueur);
            Cle(s, "LARGEUR", largeur);
            Cle(s, "HAUTEUR", hauteur);
            Cle(s, "RAYON", rayon);
        }

        // The frame: straight, tilted about X, or tilted about any axis; the tilted ones typed
        // with every digit or rounded to 2, 3 or 4 decimals.
        Vecteur normale{0.0, 0.0, -1.0};
        Vecteur direction{0.0, -1.0, 0.0};
        if (genre_repere == 1) {
            const double a = tirage.Reel(10.0, 80.0) * 3.14159265358979 / 180.0;
            normale = {0.0, -std::sin(a), -std::cos(a)};
            direction = {0.0, -std::cos(a), std::sin(a)};
        } else if (genre_repere >= 2) {
            normale =
                Unitaire({tirage.Reel(-1.0, 1.0), tirage.Reel(-1.0, 1.0), tirage.Reel(-1.0, -0.2)});
            direction = Unitaire(
                Vectoriel(normale, Unitaire({tirage.Reel(-1.0, 1.0), tirage.Reel(-1.0, 1.0),
                                             tirage.Reel(-1.0, 1.0)})));
        }
        const int decimales =
            genre_repere == 0
                ? 17
                : std::array{2, 3, 4, 17}[static_cast<std::size_t>(tirage.Entier(0, 3))];
        Cle_Point(s, "3D_ORI", x + tirage.Reel(-1.0, 1.0), y + tirage.Reel(-1.0, 1.0),
                  -hauteur * 0.5 + tirage.Reel(-1.0, 1.0));
        Cle_Vecteur(s, "3D_NOR", normale, decimales);
        Cle_Vecteur(s, "3D_DIR", direction, decimales);
    }
    return s;
}

}  // namespace brenvale::banc
