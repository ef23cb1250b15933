// The wireframe of what an IGES output holds, collected from the same stream of entities that the
// IGES writer receives, and kept as float pieces in model space ready to be projected.
//
// Plain C++ on purpose: the collector is one more Emetteur_Entites, so the feature writers decide
// the geometry once for the file and for its preview.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/progression.h"
#include "iges/emetteur.h"
#include "iges/enregistrements.h"
#include "import/bibliotheque.h"

namespace brenvale {

using Point_F = std::array<float, 3>;

// A straight piece from a to b.
struct Segment_3D {
    Point_F a;
    Point_F b;
};

// An arc: centre + cos(t)·u + sin(t)·v for t from 0 to balayage (radians, up to 2π). u and v are
// the images of the local axes scaled by the radius, so any matrix, even a skewed one, is exact.
struct Arc_3D {
    Point_F centre;
    Point_F u;
    Point_F v;
    float balayage = 0.0f;
};

// Drawing order: surface outlines first, then the curves on top of them (a plane's boundary and
// the rim circle it is bounded by lie on the same pixels, and the curve's colour is the one the
// user looks for), then the point and note markers.
enum class Calque_Apercu : std::uint8_t { Surfaces = 0, Courbes = 1, Reperes = 2 };

// Everything drawn in one IGES colour on one layer.
struct Groupe_Apercu {
    Calque_Apercu calque = Calque_Apercu::Courbes;
    std::int32_t couleur = 8;  // 1..8; other numbers are drawn as 8 (white)
    std::vector<Segment_3D> segments;
    std::vector<Arc_3D> arcs;
    std::vector<Point_F> points;  // entity 116
    std::vector<Point_F> notes;   // entity 212, at the note's position
};

// The Emetteur_Entites of the preview. Each entity gets the DE number the IGES output would give
// it (1, 3, 5, ...), its Directory Entry values as written (Attributs_Ecrits), and a blanked entity
// is not drawn; a blanked matrix still places the arcs that name it. A curve drawn by itself is
// not drawn again by the composite, plane, trimmed surface or tabulated cylinder that uses it.
// Throws Erreur_Brenvale for a value that is not finite or a reference to no earlier entity of a
// fitting type, as the output would fail on it.
class Scene_Apercu final : public Emetteur_Entites {
public:
    std::int32_t Arc(const Point3D& centre, const Point3D& debut, const Point3D& fin,
                     const Attributs_DE& de) override;
    std::int32_t Composite(std::span<const std::int32_t> membres, const Attributs_DE& de) override;
    std::int32_t Plan(const Plan_IGES& plan, std::int32_t courbe, const Point3D& affichage,
                      const Attributs_DE& de) override;
    std::int32_t Ligne(const Point3D& debut, const Point3D& fin, const Attributs_DE& de) override;
    std::int32_t Point(const Point3D& p, const Attributs_DE& de) override;
    std::int32_t Revolution(std::int32_t axe, std::int32_t generatrice,
                            const Attributs_DE& de) override;
    std::int32_t Cylindre_Tabule(const Point3D& fin, std::int32_t directrice,
                                 const Attributs_DE& de) override;
    std::int32_t Matrice(const Matrice3x3& rotation, const Point3D& translation,
                         const Attributs_DE& de) override;
    std::int32_t Courbe_Sur_Surface(std::int32_t surface, std::int32_t courbe,
                                    const Attributs_DE& de) override;
    std::int32_t Surface_Limitee(std::int32_t surface, std::int32_t exterieur,
                                 std::int32_t interieur, const Attributs_DE& de) override;
    std::int32_t Note(std::string_view texte, const Point3D& position,
                      const Attributs_DE& de) override;
    std::int32_t Couleur(std::int32_t rouge, std::int32_t vert, std::int32_t bleu,
                         const Attributs_DE& de) override;

    // The groups in drawing order (layer, then colour); the collector is left empty.
    std::vector<Groupe_Apercu> Prend_Groupes();

    // Entities received so far.
    std::int32_t Nb_Entites() const { return static_cast<std::int32_t>(entites_.size()); }

private:
    // A curve piece in model space, in double precision while the scene is built.
    struct Morceau {
        bool arc = false;
        Point3D origine;  // segment start, or arc centre
        Point3D u;        // segment: end - start; arc: image of the local x axis × radius
        Point3D v;        // arc: image of the local y axis × radius
        double balayage = 0.0;
    };
    struct Entite {
        Type_Entite type{};
        Attributs_DE attributs;     // as written
        bool dessinee = false;      // drawn by itself
        std::uint32_t premier = 0;  // its pieces (100, 110) or members (102, 142)
        std::uint32_t nombre = 0;
    };

    std::int32_t Ajoute(Type_Entite type, const Attributs_DE& demandes);
    const Entite& Reference(std::int32_t de, std::initializer_list<Type_Entite> types) const;
    // Appends the pieces of the curve `de` (following composites and curves on surfaces).
    void Morceaux_De(std::int32_t de, std::vector<Morceau>& sortie) const;
    // Appends the pieces of curve `de` that its own entities do not already draw.
    void Morceaux_Non_Dessines(std::int32_t de, std::vector<Morceau>& sortie) const;
    Groupe_Apercu& Groupe(Calque_Apercu calque, std::int32_t couleur);
    void Dessine(Groupe_Apercu& groupe, const Morceau& m);
    static Point3D Debut(const Morceau& m);

    std::vector<Entite> entites_;
    std::vector<Morceau> morceaux_;
    std::vector<std::int32_t> membres_;
    std::vector<Matrice3x3> rotations_;  // of the matrices, by their index in `premier`
    std::vector<Point3D> translations_;
    std::array<std::int32_t, 3 * 9> index_groupes_{};  // 1 + index in groupes_, 0 for none
    std::vector<Groupe_Apercu> groupes_;
    std::vector<Morceau> tampon_;
};

// The preview of a whole library.
struct Scene_Bibliotheque {
    std::vector<Groupe_Apercu> groupes;
    std::int32_t nb_features = 0;  // features whose entities all reached the scene
    std::int32_t nb_entites = 0;
    std::int32_t nb_echecs = 0;  // features the IGES output would fail on
    std::string premier_echec;   // the first of them and its cause, bytes as the core has them
    bool Vide() const { return nb_features == 0 && nb_echecs == 0; }
};

// Runs the feature writers over the library as the IGES output does (colour definition, then the
// holes, slots and pockets in order), into a Scene_Apercu. A feature that fails is counted and the
// next ones still run, so that the preview shows everything else. Advances `plage` feature by
// feature ("Scène"); asked to stop there, it stops before the next feature and returns the part
// built, which the caller drops.
Scene_Bibliotheque Construit_Scene(const Bibliotheque_Feature& bibliotheque,
                                   const Plage_Progression& plage = {});

}  // namespace brenvale
