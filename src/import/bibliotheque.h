// The feature library: what the FEATURE reader fills and what the IGES output walks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/geometrie.h"

namespace brenvale {

// Fields shared by the three kinds of feature. Origine and the axes are the feature's frame;
// Axe_Z is the depth direction.
struct Feature_Commune {
    std::string Nom;      // value of "NOM", bytes as read (Windows-1252)
    std::string Libelle;  // section name, " (", TYPE_FEATURE, ")", e.g. "FEAT3 (TYPE2)"
    Point3D Origine;
    Point3D Axe_X;
    Point3D Axe_Y;
    Point3D Axe_Z;
    // What the reading met in this feature's section (an unreadable point read as 0;0;0, a
    // direction made perpendicular, ...), one French text each, as the log showed it.
    std::vector<std::string> Constats_Lecture;
    // The keys of the section that decide its shape and were missing or empty (read as 0), so that
    // what they make is said in the file's terms ("HAUTEUR absente"): Cle_Absente_* bits.
    std::uint8_t Cles_Absentes = 0;
};

inline constexpr std::uint8_t Cle_Absente_Diametre = 1;
inline constexpr std::uint8_t Cle_Absente_Largeur = 2;
inline constexpr std::uint8_t Cle_Absente_Hauteur = 4;

struct Feature_Circulaire : Feature_Commune {
    double Hauteur = 0.0;
    double Rayon = 0.0;
    double Rayon_2 = 0.0;
    double Angle_Lamage = 0.0;
    double Rayon_Lamage = 0.0;
    double Diametre_Lamage = 0.0;
    double Prof_Lamage = 0.0;
};

struct Feature_Oblong : Feature_Commune {
    double Longueur = 0.0;
    double Largeur = 0.0;
    double Hauteur = 0.0;
};

struct Feature_Rectangle : Feature_Commune {
    double Longueur = 0.0;
    double Largeur = 0.0;
    double Hauteur = 0.0;
    double Rayon = 0.0;
};

// The features of the last FEATURE file read, sorted by geometric kind.
// Each array is indexed from 0; element 0 is a blank record that is never used, the records sit
// at 1..count in reading order. Before the first reading the arrays are empty and counts are 0.
struct Bibliotheque_Feature {
    std::string Fichier;
    std::string Chemin;
    std::string Commentaire;
    std::int16_t Nb_Lus = 0;
    std::int16_t Nb_Circulaires = 0;
    std::vector<Feature_Circulaire> Circulaires;
    std::int16_t Nb_Oblongs = 0;
    std::vector<Feature_Oblong> Oblongs;
    std::int16_t Nb_Rectangles = 0;
    std::vector<Feature_Rectangle> Rectangles;
};

struct Famille {
    std::int32_t Nombre = 0;
    std::string Nom;  // empty marks a free row
};

// How many features of each family the last reading found. Rows 1..255; row 0 is unused.
struct Table_Familles {
    static constexpr int Nb_Rangees = 255;
    std::int32_t Total = 0;
    std::array<Famille, Nb_Rangees + 1> Familles{};
};

// Total and every Nombre to 0; the names stay.
void Init_Familles(Table_Familles& table);
// Init_Familles, then rows 1..3 named "TYPE1".."TYPE3".
void Defaut_Familles(Table_Familles& table);

}  // namespace brenvale
