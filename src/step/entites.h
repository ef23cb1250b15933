// The entity writers of the STEP output: one member per entity (or per small fixed group of
// entities), each appending its instances to the output's text and returning the number of the
// instance that others refer to. Instances are numbered in the order they are written, so that
// every reference points back to an instance already written.
//
// The file follows the AP214 schema (AUTOMOTIVE_DESIGN) and the recommended practices of the CAx
// implementor forum for assembly structure, names and colours, which Open CASCADE's XDE reader
// (and FreeCAD through it) follows:
//   - one geometric context for every representation: millimetres, radians, steradians and an
//     uncertainty of 1E-07 mm;
//   - per part, PRODUCT -> PRODUCT_DEFINITION_FORMATION -> PRODUCT_DEFINITION ->
//     PRODUCT_DEFINITION_SHAPE <- SHAPE_DEFINITION_REPRESENTATION -> its shape representation;
//   - per component of an assembly, NEXT_ASSEMBLY_USAGE_OCCURRENCE between the two product
//     definitions, and CONTEXT_DEPENDENT_SHAPE_REPRESENTATION of a representation relationship
//     with an ITEM_DEFINED_TRANSFORMATION from a placement of the part to its placement in the
//     assembly;
//   - a colour as STYLED_ITEM -> PRESENTATION_STYLE_ASSIGNMENT -> SURFACE_STYLE_USAGE -> ... ->
//     DRAUGHTING_PRE_DEFINED_COLOUR, gathered in a
//     MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "geometry/geometrie.h"

namespace brenvale {

// The colours a face can have: the eight that the draughting pre-defined colours name.
enum class Couleur_STEP : std::uint8_t { Noir, Rouge, Vert, Bleu, Jaune, Magenta, Cyan, Blanc };
inline constexpr std::size_t Nb_Couleurs_STEP = 8;

// The name of a pre-defined colour as the file writes it ("red").
std::string_view Nom_Couleur_STEP(Couleur_STEP couleur);

// An edge as a loop uses it: the edge, and whether the loop runs along it (true) or against it.
struct Arete_Orientee {
    std::int64_t Arete = 0;
    bool Sens = true;
};

// The instances written once at the start of the data section, which every part shares.
struct Communs_STEP {
    std::int64_t Contexte_Application = 0;  // APPLICATION_CONTEXT
    std::int64_t Contexte_Produit = 0;      // PRODUCT_CONTEXT
    std::int64_t Contexte_Definition = 0;   // PRODUCT_DEFINITION_CONTEXT
    std::int64_t Contexte_Geometrique = 0;  // the representation context, with units
    std::int64_t Origine = 0;               // CARTESIAN_POINT (0,0,0)
    std::array<std::int64_t, 6> Axes{};     // DIRECTION +X, -X, +Y, -Y, +Z, -Z
    std::int64_t Repere_Identite = 0;       // AXIS2_PLACEMENT_3D at the origin, Z up, X along X
};

// The product structure of one part: what an assembly and its colours refer to.
struct Produit_STEP {
    std::int64_t Produit = 0;           // PRODUCT
    std::int64_t Definition = 0;        // PRODUCT_DEFINITION
    std::int64_t Forme_Definition = 0;  // PRODUCT_DEFINITION_SHAPE
    std::int64_t Representation = 0;    // its shape representation
};

class Sortie_STEP {
public:
    // Instances go to the end of `tampon`; the first is numbered `premier`.
    explicit Sortie_STEP(std::string& tampon, std::int64_t premier = 1);

    // The number the next instance will get.
    std::int64_t Prochain() const { return prochain_; }
    std::string& Tampon() { return tampon_; }

    // Writes the shared instances (once, before anything else) and returns them.
    const Communs_STEP& Ecrit_Communs();
    const Communs_STEP& Communs() const { return communs_; }

    // Geometry. Directions along an axis reuse the shared ones.
    std::int64_t Point(const Point3D& p);
    std::int64_t Direction(const Point3D& d);
    // AXIS2_PLACEMENT_3D: origin, Z axis and reference direction (the X axis once made
    // perpendicular to Z by the reader).
    std::int64_t Repere(const Point3D& origine, const Point3D& axe, const Point3D& reference);
    // The same at a point already written.
    std::int64_t Repere(std::int64_t origine, const Point3D& axe, const Point3D& reference);
    // LINE through the point (already written) along the unit direction: a VECTOR of length 1,
    // written once for each direction along an axis.
    std::int64_t Droite(std::int64_t origine, const Point3D& direction);
    std::int64_t Cercle(std::int64_t repere, double rayon);
    std::int64_t Plan(std::int64_t repere);
    std::int64_t Surface_Cylindrique(std::int64_t repere, double rayon);
    // The radius at the placement's origin; the radius grows along the placement's Z axis with
    // the semi-angle (radians).
    std::int64_t Surface_Conique(std::int64_t repere, double rayon, double demi_angle);
    std::int64_t Surface_Torique(std::int64_t repere, double grand_rayon, double petit_rayon);

    // Topology.
    std::int64_t Sommet(std::int64_t point);
    std::int64_t Arete(std::int64_t debut, std::int64_t fin, std::int64_t courbe, bool meme_sens);
    // ORIENTED_EDGE of each edge, then the EDGE_LOOP of them.
    std::int64_t Boucle(std::span<const Arete_Orientee> aretes);
    // FACE_OUTER_BOUND or FACE_BOUND of the loop.
    std::int64_t Limite(std::int64_t boucle, bool sens, bool exterieure);
    std::int64_t Face(std::span<const std::int64_t> limites, std::int64_t surface, bool meme_sens);
    std::int64_t Coque_Ouverte(std::span<const std::int64_t> faces);
    std::int64_t Modele_Surfacique(std::int64_t coque);

    // Representations. A part's shape: the SHELL_BASED_SURFACE_MODEL with the shared identity
    // placement (MANIFOLD_SURFACE_SHAPE_REPRESENTATION), or that placement alone when the part
    // has no face (SHAPE_REPRESENTATION).
    std::int64_t Representation_Surfacique(std::int64_t modele);
    std::int64_t Representation_Vide();
    // The assembly's shape: the identity placement and the placements of its components.
    std::int64_t Representation_Assemblage(std::span<const std::int64_t> reperes);

    // A part (or the assembly) named `nom` (UTF-8), its shape being `representation`:
    // PRODUCT (whose id and name are both `nom`), its formation, definition, definition shape
    // and the category "part". Lie_Representation then writes the SHAPE_DEFINITION_REPRESENTATION
    // that gives it its shape, before or after the shape's instances.
    Produit_STEP Produit(std::string_view nom);
    void Lie_Representation(Produit_STEP& produit, std::int64_t representation);

    // Places the part `composant` at `repere` (a placement of the assembly's representation) in
    // `assemblage`: the transformation from the shared identity placement, the representation
    // relationship, the NEXT_ASSEMBLY_USAGE_OCCURRENCE (id `id`, name `nom`) and the context
    // dependent shape representation.
    void Composant(const Produit_STEP& assemblage, std::int64_t representation_assemblage,
                   const Produit_STEP& composant, std::int64_t repere, std::string_view id,
                   std::string_view nom);

    // Colours: each face's STYLED_ITEM (the style of each colour written once, at its first use),
    // then the presentation that holds them. Nothing is written for an empty list.
    struct Face_Coloree {
        std::int64_t Face = 0;
        Couleur_STEP Couleur = Couleur_STEP::Blanc;
    };
    void Couleurs(std::span<const Face_Coloree> faces);

private:
    std::int64_t Style(Couleur_STEP couleur);

    std::string& tampon_;
    std::int64_t prochain_;
    Communs_STEP communs_;
    std::array<std::int64_t, Nb_Couleurs_STEP> styles_{};  // 0 until written
    std::array<std::int64_t, 6> vecteurs_{};  // of the shared axis directions, 0 until written
};

}  // namespace brenvale
