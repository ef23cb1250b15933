// An IGES file read the way CAD programs built on Open CASCADE read it: through the XDE document
// reader (IGESCAFControl_Reader), which keeps names, colours and the assembly structure. Open
// CASCADE stays behind this header.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brenvale::test {

// An RGB colour in 0..255, as XDE holds it (sRGB).
struct Couleur_RVB {
    int R = 0, V = 0, B = 0;
    friend bool operator==(const Couleur_RVB&, const Couleur_RVB&) = default;
    friend auto operator<=>(const Couleur_RVB&, const Couleur_RVB&) = default;
};

// One label of the XDE shape tree. A component of an assembly is shown by the shape it refers
// to, under the component's own name.
struct Noeud_XDE {
    std::string Nom;            // the label's name ("" when it has none)
    std::string Nom_Reference;  // for a component: the name of the shape it refers to
    bool Assemblage = false;
    bool Compose = false;  // its shape is a compound
    int Nb_Faces = 0;
    std::vector<Couleur_RVB> Couleurs_Faces;  // one per face, sorted; faces without colour omitted
    std::vector<Noeud_XDE> Enfants;           // the components of an assembly
    // The named sub-shape labels of a shape that is not an assembly (a reader may hang names
    // and colours of the file's groups there), compounds only.
    std::vector<Noeud_XDE> Sous_Formes;
};

struct Document_XDE {
    bool Lu = false;  // the reader loaded and transferred the file
    std::vector<Noeud_XDE> Formes_Libres;
};

// Reads the file with colours, names and layers on. `visibles_seulement` skips blanked entities,
// as FreeCAD does by default ("SkipBlankEntities").
Document_XDE Lecture_XDE(const std::filesystem::path& fichier, bool visibles_seulement = false);

// The colour that Open CASCADE gives to an IGES colour number (1 black ... 8 white).
Couleur_RVB Couleur_IGES(int numero);

// The tree as indented text, one label a line, for people.
std::string Texte_Arbre(const Document_XDE& document);

}  // namespace brenvale::test
