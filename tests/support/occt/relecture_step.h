// A STEP file read back the way CAD programs built on Open CASCADE read it: through the XDE
// document reader (STEPCAFControl_Reader), names and colours on. Open CASCADE stays behind this
// header.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "occt/lecture_xde.h"
#include "occt/relecture_occt.h"

namespace brenvale::test {

struct Vecteur_Lu {
    double X = 0, Y = 0, Z = 0;
};

// One face of a part, measured where the assembly places it.
struct Face_Lue {
    bool Coloree = false;
    Couleur_RVB Couleur;
    bool Valide = false;  // BRepCheck_Analyzer finds nothing wrong with it
    double Aire = 0.0;
    Boite_Englobante Boite;
    // The unit normal at the middle of its parameter range, the face's orientation taken into
    // account: the side it looks to.
    Vecteur_Lu Normale;
    Vecteur_Lu Point_Normale;  // where that normal was taken
};

// One component of the assembly and the part it places.
struct Piece_Lue {
    std::string Nom_Composant;  // the component's (instance's) label
    std::string Nom;            // the part's label
    std::vector<Face_Lue> Faces;
    double Aire = 0.0;  // of all its faces
    Boite_Englobante Boite;
};

struct Lecture_STEP {
    bool Lu = false;                          // the reader loaded and transferred the file
    std::vector<std::string> Echecs;          // fail-level messages, loading and transfer
    std::vector<std::string> Avertissements;  // warning-level messages of the transfer
    int Nb_Formes_Libres = 0;
    std::string Nom;  // of the first free shape
    bool Assemblage = false;
    std::vector<Piece_Lue> Pieces;  // the first free shape's components, in the file's order
    // The loops of plane faces as the file states them, before the reader heals anything: one
    // line per loop that does not run as the face's side says (an outer loop counterclockwise
    // about the face's normal, an inner one clockwise). Open CASCADE turns such a loop round
    // without a word; a stricter reader takes the face for its complement.
    std::vector<std::string> Boucles_Mal_Orientees;
};

Lecture_STEP Lit_STEP(const std::filesystem::path& fichier);

// The pieces as indented text, one line a piece and a face, for failure messages.
std::string Texte_Lecture(const Lecture_STEP& lecture);

}  // namespace brenvale::test
