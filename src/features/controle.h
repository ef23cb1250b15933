// The check before a plate goes to CAM: for each feature, what makes its IGES entities degenerate
// (zero-length curves, walls of zero height, outlines that cross themselves, radii written as 0),
// what will make the IGES output fail, and what the reading met. The check reports; it changes
// neither the library nor the file that the output writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/progression.h"
#include "import/bibliotheque.h"

namespace brenvale {

// Below this length (mm) the ends of a curve are one point for a reader: the file declares a
// minimum resolution of 0.01 mm.
inline constexpr double Longueur_Minimale_Controle = 0.01;
// Below this radius (mm) the four decimals of the file write the radius as 0.
inline constexpr double Rayon_Minimal_Controle = 0.00005;

enum class Sorte_Probleme : std::uint8_t {
    Profondeur_Nulle,        // wall of zero height (and, for a rounded or countersunk mouth, axis)
    Paroi_Trou_Nulle,        // the mouth takes the whole depth: the hole wall has zero height
    Segments_Nuls,           // outline lines of zero length
    Contour_Croise,          // outline that crosses itself
    Lamage_Sans_Profondeur,  // flat counterbore of zero depth: its wall has zero height
    Fond_Largeur_Nulle,      // ring (bottom or counterbore floor) of zero width
    Rayon_Ecrit_Nul,         // a radius below 0.00005 mm, written as 0
    Sortie_Echouera,         // the IGES output will fail on this feature
    Repere_Degenere,         // a frame with a zero axis or two axes nearly parallel: misbuilt
    Relecture,               // something the reading met (unreadable value, feature left out)
    Correction,  // something the reading mended (3D_DIR made perpendicular): not a fault
};

// The text of the reading's one correction: a 3D_DIR made perpendicular to 3D_NOR.
inline constexpr char Texte_Repere_Redresse[] = "3D_DIR rendu perpendiculaire à 3D_NOR";

struct Probleme_Feature {
    Sorte_Probleme Sorte{};
    std::string Texte;  // French, for the user

    // True for a fault to look at; false for a correction the reading made.
    bool A_Verifier() const { return Sorte != Sorte_Probleme::Correction; }
};

enum class Sorte_Feature : std::uint8_t { Circulaire, Oblong, Rectangle };

// One feature of the library and its problems.
struct Controle_Feature {
    Sorte_Feature Sorte{};
    std::int32_t Index = 0;  // in its array of the library (1..count)
    std::string Section;     // "FEAT3", from the record's Libelle
    std::string Nom;         // bytes as read
    std::vector<Probleme_Feature> Problemes;
};

// The problems of one feature, in a fixed order: reading findings first, then the rules.
std::vector<Probleme_Feature> Controle_Circulaire(const Feature_Circulaire& feature);
std::vector<Probleme_Feature> Controle_Oblong(const Feature_Oblong& feature);
std::vector<Probleme_Feature> Controle_Rectangle(const Feature_Rectangle& feature);

// Every feature of the library in output order (holes, slots, pockets), with its problems. The
// check advances `plage` feature by feature ("Contrôle"); asked to stop there, it returns the
// features checked so far, which the caller drops.
std::vector<Controle_Feature> Controle_Bibliotheque(const Bibliotheque_Feature& bibliotheque,
                                                    const Plage_Progression& plage = {});

// How many of the checked features have at least one problem that is not a correction.
std::int32_t Nb_Features_A_Verifier(const std::vector<Controle_Feature>& controles);
// How many of the checked features were corrected and have nothing else to check.
std::int32_t Nb_Features_Corrigees(const std::vector<Controle_Feature>& controles);
// True when one of `problemes` is a fault to look at.
bool A_Verifier(const std::vector<Probleme_Feature>& problemes);

// The section name of a Libelle: "FEAT3 (TYPE2)" gives "FEAT3".
std::string Section_Du_Libelle(const std::string& libelle);

}  // namespace brenvale
