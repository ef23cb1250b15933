#include "generateur.h"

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

}  // namespace brenvale::banc
