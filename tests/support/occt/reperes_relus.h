// The frames and closed-form boxes shared by the tests that read our IGES and STEP files back:
// a frame as the reader builds it from a FEATURE file's keys, the two frames every read-back
// test runs on, and the box of discs that a hole's wall, a cone or a slot's bottom fills.
#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "geometry/geometrie.h"
#include "import/bibliotheque.h"
#include "support/occt/relecture_occt.h"

namespace brenvale::test {

// A frame as the FEATURE reader builds it from 3D_ORI, 3D_NOR and 3D_DIR (left-handed; a STEP
// placement is the right-handed frame of Axe_Z and Axe_X).
struct Cas_Repere {
    const char* nom;
    Point3D origine;
    Point3D normale;    // 3D_NOR: the depth axis is its opposite
    Point3D direction;  // 3D_DIR
};

// Names the rows of the parameterised tests in their failure messages.
inline void PrintTo(const Cas_Repere& c, std::ostream* os) { *os << c.nom; }

inline Feature_Commune Repere_Lecteur(const Cas_Repere& c)
{
    Feature_Commune f;
    f.Origine = c.origine;
    f.Axe_Z = Normalise(Ajoute_Multiple({}, c.normale, -1));
    f.Axe_Y = Normalise(c.direction);
    f.Axe_X = Normalise(Produit_Vectoriel(c.direction, c.normale));
    return f;
}

inline const Point3D Normale_Inclinee = Normalise({0.31, -0.52, -0.79});
inline const Point3D Direction_Inclinee =
    Normalise(Produit_Vectoriel(Normale_Inclinee, {0.2, 0.9, 0.1}));

// The two frames every read-back test runs on: along the axes, and tilted.
inline const Cas_Repere Reperes[] = {
    {"Axes", {100, -50, 10}, {0, 0, -1}, {0, -1, 0}},
    {"Incline", {12.5, -7.25, 30}, Normale_Inclinee, Direction_Inclinee},
};

struct Disque {
    Point3D centre;
    double rayon;
};

// The box of discs all normal to n: the box of their convex hull, which is the box of a hole's
// wall, of a cone, of a slot's or a rounded pocket's bottom and of its wall.
inline Boite_Englobante Boite_Disques(const std::vector<Disque>& disques, const Point3D& n)
{
    const double sx = std::sqrt(std::max(0.0, 1 - n.X * n.X));
    const double sy = std::sqrt(std::max(0.0, 1 - n.Y * n.Y));
    const double sz = std::sqrt(std::max(0.0, 1 - n.Z * n.Z));
    Boite_Englobante b;
    b.Vide = false;
    b.X_Min = b.Y_Min = b.Z_Min = 1e300;
    b.X_Max = b.Y_Max = b.Z_Max = -1e300;
    for (const auto& [c, r] : disques) {
        b.X_Min = std::min(b.X_Min, c.X - r * sx);
        b.Y_Min = std::min(b.Y_Min, c.Y - r * sy);
        b.Z_Min = std::min(b.Z_Min, c.Z - r * sz);
        b.X_Max = std::max(b.X_Max, c.X + r * sx);
        b.Y_Max = std::max(b.Y_Max, c.Y + r * sy);
        b.Z_Max = std::max(b.Z_Max, c.Z + r * sz);
    }
    return b;
}

inline Boite_Englobante Boite_Disques(const std::vector<Point3D>& centres, const Point3D& n,
                                      double r)
{
    std::vector<Disque> disques;
    for (const auto& c : centres) {
        disques.push_back({c, r});
    }
    return Boite_Disques(disques, n);
}

}  // namespace brenvale::test
