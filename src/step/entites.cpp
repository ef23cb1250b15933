/*
 * Writes the STEP data section as numbered instances appended to a text buffer held by reference.
 * Sortie_STEP keeps the next instance number in prochain_; each writer takes numbers from it,
 * appends its instances through Instance_STEP (or as raw text for complex instances) and returns
 * the number that later instances refer to, so every reference points backward. Ecrit_Communs must
 * run first: the geometry, product and colour writers refer to the shared contexts, origin, axis
 * directions and identity placement it stores in communs_. styles_ and vecteurs_ hold instances
 * already written for reuse, with 0 meaning not yet written.
 */
#include "step/entites.h"

#include <vector>

#include "step/enregistrements.h"

namespace brenvale {

std::string_view Nom_Couleur_STEP(Couleur_STEP couleur)
{
    static constexpr std::array<std::string_view, Nb_Couleurs_STEP> noms{
        "black", "red", "green", "blue", "yellow", "magenta", "cyan", "white"};
    // The names are in the order of Couleur_STEP's enumerators, so the enumerator's value is the
    // index; couleur must be one of the eight.
    return noms[static_cast<std::size_t>(couleur)];
}

// Writes nothing: communs_, styles_ and vecteurs_ stay all 0 until their instances are written.
Sortie_STEP::Sortie_STEP(std::string& tampon, std::int64_t premier)
    : tampon_(tampon), prochain_(premier)
{
}

const Communs_STEP& Sortie_STEP::Ecrit_Communs()
{
    auto& c = communs_;
    // Each shared number is kept in communs_ before its instance is written. With premier = 1 this
    // method writes APPLICATION_CONTEXT #1, the protocol definition #2, the two contexts #3 and
    // #4, the units #5 to #7, the uncertainty #8, the geometric context #9, the origin #10, the
    // six axes #11 to #16 and the identity placement #17.
    c.Contexte_Application = prochain_++;
    Instance_STEP(tampon_, c.Contexte_Application, "APPLICATION_CONTEXT")
        .Chaine("core data for automotive mechanical design processes")
        .Fin();
    // Its number is not kept: no later instance refers to it.
    Instance_STEP(tampon_, prochain_++, "APPLICATION_PROTOCOL_DEFINITION")
        .Chaine("international standard")
        .Chaine("automotive_design")
        .Brut("2000")
        .Reference(c.Contexte_Application)
        .Fin();
    c.Contexte_Produit = prochain_++;
    Instance_STEP(tampon_, c.Contexte_Produit, "PRODUCT_CONTEXT")
        .Chaine("")
        .Reference(c.Contexte_Application)
        .Chaine("mechanical")
        .Fin();
    c.Contexte_Definition = prochain_++;
    Instance_STEP(tampon_, c.Contexte_Definition, "PRODUCT_DEFINITION_CONTEXT")
        .Chaine("part definition")
        .Reference(c.Contexte_Application)
        .Chaine("design")
        .Fin();

    // Complex instances: their partial entities in alphabetical order, as the exchange structure
    // asks.
    const auto complexe = [this](std::string_view texte) {
        // Instance_STEP writes only the "#n=TYPE(" form, so a complex instance is written whole
        // here; the text must already be in exchange syntax, with its partial entities in order.
        const std::int64_t n = prochain_++;
        tampon_ += '#';
        tampon_ += std::to_string(n);
        tampon_ += "=(";
        tampon_ += texte;
        tampon_ += ");\r\n";
        return n;
    };
    const std::int64_t mm = complexe("LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.)");
    const std::int64_t radian = complexe("NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.)");
    const std::int64_t steradian =
        complexe("NAMED_UNIT(*)SI_UNIT($,.STERADIAN.)SOLID_ANGLE_UNIT()");
    // The uncertainty refers to the millimetre unit, and the geometric context refers to the
    // uncertainty and all three units, so these writes must keep this order.
    const std::int64_t incertitude = prochain_++;
    Instance_STEP(tampon_, incertitude, "UNCERTAINTY_MEASURE_WITH_UNIT")
        .Brut("LENGTH_MEASURE(1.E-07)")
        .Reference(mm)
        .Chaine("distance_accuracy_value")
        .Chaine("confusion accuracy")
        .Fin();
    c.Contexte_Geometrique =
        complexe("GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#" +
                 std::to_string(incertitude) + "))GLOBAL_UNIT_ASSIGNED_CONTEXT((#" +
                 std::to_string(mm) + ",#" + std::to_string(radian) + ",#" +
                 std::to_string(steradian) + "))REPRESENTATION_CONTEXT('','3D')");

    c.Origine = prochain_++;
    Instance_STEP(tampon_, c.Origine, "CARTESIAN_POINT").Chaine("").Triplet({}).Fin();
    // Axis k (0 = X, 1 = Y, 2 = Z) has its positive direction at index 2k and its negative one at
    // 2k+1; Direction computes the index this way.
    const std::array<Point3D, 6> axes{
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    for (std::size_t i = 0; i < axes.size(); ++i) {
        c.Axes[i] = prochain_++;
        Instance_STEP(tampon_, c.Axes[i], "DIRECTION").Chaine("").Triplet(axes[i]).Fin();
    }
    c.Repere_Identite = prochain_++;
    // The identity placement takes +Z (Axes[4]) as its axis and +X (Axes[0]) as its reference
    // direction.
    Instance_STEP(tampon_, c.Repere_Identite, "AXIS2_PLACEMENT_3D")
        .Chaine("")
        .Reference(c.Origine)
        .Reference(c.Axes[4])
        .Reference(c.Axes[0])
        .Fin();
    return communs_;
}

std::int64_t Sortie_STEP::Point(const Point3D& p)
{
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "CARTESIAN_POINT").Chaine("").Triplet(p).Fin();
    return n;
}

std::int64_t Sortie_STEP::Direction(const Point3D& d)
{
    // A nonzero Axes[0] means Ecrit_Communs has run; before that, every direction gets its own
    // instance. For example (0,-1,0) matches at k = 1 with v[1] < 0 and returns Axes[3], the
    // shared -Y. (1,-0,0) also matches, since -0.0 == 0.0. (1,1E-17,0) matches nothing and gets a
    // new instance.
    if (communs_.Axes[0] != 0) {
        // +X, -X, +Y, -Y, +Z, -Z: which coordinate is ±1, the others being exactly 0.
        const double v[3] = {d.X, d.Y, d.Z};
        for (std::size_t k = 0; k < 3; ++k) {
            if ((v[k] == 1.0 || v[k] == -1.0) && v[(k + 1) % 3] == 0.0 && v[(k + 2) % 3] == 0.0) {
                return communs_.Axes[2 * k + (v[k] < 0 ? 1 : 0)];
            }
        }
    }
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "DIRECTION").Chaine("").Triplet(d).Fin();
    return n;
}

std::int64_t Sortie_STEP::Repere(const Point3D& origine, const Point3D& axe,
                                 const Point3D& reference)
{
    // The shared origin is reused only for an exactly zero point once Ecrit_Communs has run;
    // otherwise a CARTESIAN_POINT is written first.
    return Repere(origine == Point3D{} && communs_.Origine != 0 ? communs_.Origine : Point(origine),
                  axe, reference);
}

std::int64_t Sortie_STEP::Repere(std::int64_t p, const Point3D& axe, const Point3D& reference)
{
    // The two directions are written before the placement so that the placement refers back to
    // them.
    const std::int64_t z = Direction(axe);
    const std::int64_t x = Direction(reference);
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "AXIS2_PLACEMENT_3D")
        .Chaine("")
        .Reference(p)
        .Reference(z)
        .Reference(x)
        .Fin();
    return n;
}

std::int64_t Sortie_STEP::Droite(std::int64_t p, const Point3D& direction)
{
    const std::int64_t d = Direction(direction);
    // partage points to the vecteurs_ slot of the shared axis that d is, and stays null for any
    // other direction.
    std::int64_t* partage = nullptr;
    for (std::size_t i = 0; i < communs_.Axes.size(); ++i) {
        if (d == communs_.Axes[i]) {
            partage = &vecteurs_[i];
        }
    }
    // A VECTOR of magnitude 1.0 is written once for each shared axis and reused after that; any
    // other direction gets a new VECTOR on every call.
    std::int64_t v = partage != nullptr ? *partage : 0;
    if (v == 0) {
        v = prochain_++;
        Instance_STEP(tampon_, v, "VECTOR").Chaine("").Reference(d).Reel(1.0).Fin();
        if (partage != nullptr) {
            *partage = v;
        }
    }
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "LINE").Chaine("").Reference(p).Reference(v).Fin();
    return n;
}

std::int64_t Sortie_STEP::Cercle(std::int64_t repere, double rayon)
{
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "CIRCLE").Chaine("").Reference(repere).Reel(rayon).Fin();
    return n;
}

std::int64_t Sortie_STEP::Plan(std::int64_t repere)
{
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "PLANE").Chaine("").Reference(repere).Fin();
    return n;
}

std::int64_t Sortie_STEP::Surface_Cylindrique(std::int64_t repere, double rayon)
{
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "CYLINDRICAL_SURFACE").Chaine("").Reference(repere).Reel(rayon).Fin();
    return n;
}

std::int64_t Sortie_STEP::Surface_Conique(std::int64_t repere, double rayon, double demi_angle)
{
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "CONICAL_SURFACE")
        .Chaine("")
        .Reference(repere)
        .Reel(rayon)
        .Reel(demi_angle)
        .Fin();
    return n;
}

std::int64_t Sortie_STEP::Surface_Torique(std::int64_t repere, double grand_rayon,
                                          double petit_rayon)
{
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "TOROIDAL_SURFACE")
        .Chaine("")
        .Reference(repere)
        .Reel(grand_rayon)
        .Reel(petit_rayon)
        .Fin();
    return n;
}

std::int64_t Sortie_STEP::Sommet(std::int64_t point)
{
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "VERTEX_POINT").Chaine("").Reference(point).Fin();
    return n;
}

std::int64_t Sortie_STEP::Arete(std::int64_t debut, std::int64_t fin, std::int64_t courbe,
                                bool meme_sens)
{
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "EDGE_CURVE")
        .Chaine("")
        .Reference(debut)
        .Reference(fin)
        .Reference(courbe)
        .Booleen(meme_sens)
        .Fin();
    return n;
}

std::int64_t Sortie_STEP::Boucle(std::span<const Arete_Orientee> aretes)
{
    // No other instance is written between the ORIENTED_EDGEs, so they take the numbers premiere
    // to n-1, and the loop below lists exactly them. With no edges, the EDGE_LOOP gets an empty
    // list.
    const std::int64_t premiere = prochain_;
    for (const auto& a : aretes) {
        // The edge start and end are written "*", derived from the EDGE_CURVE, and only the edge
        // and its direction are given.
        Instance_STEP(tampon_, prochain_++, "ORIENTED_EDGE")
            .Chaine("")
            .Derive()
            .Derive()
            .Reference(a.Arete)
            .Booleen(a.Sens)
            .Fin();
    }
    const std::int64_t n = prochain_++;
    Instance_STEP boucle(tampon_, n, "EDGE_LOOP");
    boucle.Chaine("").Debut_Liste();
    for (std::int64_t k = premiere; k < n; ++k) {
        boucle.Reference(k);
    }
    boucle.Fin_Liste().Fin();
    return n;
}

std::int64_t Sortie_STEP::Limite(std::int64_t boucle, bool sens, bool exterieure)
{
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, exterieure ? "FACE_OUTER_BOUND" : "FACE_BOUND")
        .Chaine("")
        .Reference(boucle)
        .Booleen(sens)
        .Fin();
    return n;
}

std::int64_t Sortie_STEP::Face(std::span<const std::int64_t> limites, std::int64_t surface,
                               bool meme_sens)
{
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "ADVANCED_FACE")
        .Chaine("")
        .References(limites)
        .Reference(surface)
        .Booleen(meme_sens)
        .Fin();
    return n;
}

std::int64_t Sortie_STEP::Coque_Ouverte(std::span<const std::int64_t> faces)
{
    const std::int64_t n = prochain_++;
    Instance_STEP(tampon_, n, "OPEN_SHELL").Chaine("").References(faces).Fin();
    return n;
}

std::int64_t Sortie_STEP::Modele_Surfacique(std::int64_t coque)
{
    const std::int64_t n = prochain_++;
    // References takes a span, so the single shell is wrapped in a one-element array to write the
    // list "(#n)".
    const std::int64_t coques[] = {coque};
    Instance_STEP(tampon_, n, "SHELL_BASED_SURFACE_MODEL").Chaine("").References(coques).Fin();
    return n;
}

std::int64_t Sortie_STEP::Representation_Surfacique(std::int64_t modele)
{
    const std::int64_t n = prochain_++;
    // The identity placement comes first in the items, then the surface model, and both are
    // measured in the shared geometric context.
    const std::int64_t elements[] = {communs_.Repere_Identite, modele};
    Instance_STEP(tampon_, n, "MANIFOLD_SURFACE_SHAPE_REPRESENTATION")
        .Chaine("")
        .References(elements)
        .Reference(communs_.Contexte_Geometrique)
        .Fin();
    return n;
}

std::int64_t Sortie_STEP::Representation_Vide()
{
    const std::int64_t n = prochain_++;
    const std::int64_t elements[] = {communs_.Repere_Identite};
    Instance_STEP(tampon_, n, "SHAPE_REPRESENTATION")
        .Chaine("")
        .References(elements)
        .Reference(communs_.Contexte_Geometrique)
        .Fin();
    return n;
}

std::int64_t Sortie_STEP::Representation_Assemblage(std::span<const std::int64_t> reperes)
{
    const std::int64_t n = prochain_++;
    Instance_STEP r(tampon_, n, "SHAPE_REPRESENTATION");
    // The list is opened by hand because the identity placement must come before the component
    // placements in it. The component placements are assumed to have been written already.
    r.Chaine("").Debut_Liste().Reference(communs_.Repere_Identite);
    for (const std::int64_t repere : reperes) {
        r.Reference(repere);
    }
    r.Fin_Liste().Reference(communs_.Contexte_Geometrique).Fin();
    return n;
}

Produit_STEP Sortie_STEP::Produit(std::string_view nom)
{
    Produit_STEP p;
    p.Produit = prochain_++;
    const std::int64_t contextes[] = {communs_.Contexte_Produit};
    // The product lists a single context, the shared PRODUCT_CONTEXT.
    Instance_STEP(tampon_, p.Produit, "PRODUCT")
        .Chaine(nom)
        .Chaine(nom)
        .Chaine("")
        .References(contextes)
        .Fin();
    // Only the PRODUCT_DEFINITION refers to the formation, so its number is not returned.
    const std::int64_t formation = prochain_++;
    Instance_STEP(tampon_, formation, "PRODUCT_DEFINITION_FORMATION")
        .Chaine("")
        .Chaine("")
        .Reference(p.Produit)
        .Fin();
    p.Definition = prochain_++;
    Instance_STEP(tampon_, p.Definition, "PRODUCT_DEFINITION")
        .Chaine("design")
        .Chaine("")
        .Reference(formation)
        .Reference(communs_.Contexte_Definition)
        .Fin();
    p.Forme_Definition = prochain_++;
    Instance_STEP(tampon_, p.Forme_Definition, "PRODUCT_DEFINITION_SHAPE")
        .Chaine("")
        .Chaine("")
        .Reference(p.Definition)
        .Fin();
    // The category refers to the product through a one-element list. Its own number is not kept.
    const std::int64_t produits[] = {p.Produit};
    Instance_STEP(tampon_, prochain_++, "PRODUCT_RELATED_PRODUCT_CATEGORY")
        .Chaine("part")
        .Absent()
        .References(produits)
        .Fin();
    return p;
}

void Sortie_STEP::Lie_Representation(Produit_STEP& produit, std::int64_t representation)
{
    // Composant later reads composant.Representation, so this call must come before a part is
    // placed as a component.
    produit.Representation = representation;
    Instance_STEP(tampon_, prochain_++, "SHAPE_DEFINITION_REPRESENTATION")
        .Reference(produit.Forme_Definition)
        .Reference(representation)
        .Fin();
}

void Sortie_STEP::Composant(const Produit_STEP& assemblage, std::int64_t representation_assemblage,
                            const Produit_STEP& composant, std::int64_t repere, std::string_view id,
                            std::string_view nom)
{
    // The transformation maps the shared identity placement onto repere, the component's placement
    // in the assembly.
    const std::int64_t transformation = prochain_++;
    Instance_STEP(tampon_, transformation, "ITEM_DEFINED_TRANSFORMATION")
        .Chaine("")
        .Chaine("")
        .Reference(communs_.Repere_Identite)
        .Reference(repere)
        .Fin();
    const std::int64_t relation = prochain_++;
    // The relationship is a complex instance written as raw text, with its partial entities in
    // alphabetical order. It goes from the component's representation to the assembly's
    // representation, through the transformation above.
    tampon_ += '#';
    tampon_ += std::to_string(relation);
    tampon_ += "=(REPRESENTATION_RELATIONSHIP('','',#";
    tampon_ += std::to_string(composant.Representation);
    tampon_ += ",#";
    tampon_ += std::to_string(representation_assemblage);
    tampon_ += ")REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#";
    tampon_ += std::to_string(transformation);
    tampon_ += ")SHAPE_REPRESENTATION_RELATIONSHIP());\r\n";
    // The usage occurrence links the assembly's definition to the component's; the definition
    // shape and the context-dependent representation built on it then attach the relationship to
    // this occurrence.
    const std::int64_t usage = prochain_++;
    Instance_STEP(tampon_, usage, "NEXT_ASSEMBLY_USAGE_OCCURRENCE")
        .Chaine(id)
        .Chaine(nom)
        .Chaine("")
        .Reference(assemblage.Definition)
        .Reference(composant.Definition)
        .Absent()
        .Fin();
    const std::int64_t forme = prochain_++;
    Instance_STEP(tampon_, forme, "PRODUCT_DEFINITION_SHAPE")
        .Chaine("")
        .Chaine("")
        .Reference(usage)
        .Fin();
    Instance_STEP(tampon_, prochain_++, "CONTEXT_DEPENDENT_SHAPE_REPRESENTATION")
        .Reference(relation)
        .Reference(forme)
        .Fin();
}

std::int64_t Sortie_STEP::Style(Couleur_STEP couleur)
{
    // styles_ caches each colour's assignment. A second call for the same colour writes nothing
    // and returns the cached number.
    auto& style = styles_[static_cast<std::size_t>(couleur)];
    if (style != 0) {
        return style;
    }
    // Seven instances are written in this order, each referring to the one before it. For red with
    // prochain_ = 100, the colour is #100 and the PRESENTATION_STYLE_ASSIGNMENT #106, which is
    // returned and cached.
    const std::int64_t c = prochain_++;
    Instance_STEP(tampon_, c, "DRAUGHTING_PRE_DEFINED_COLOUR")
        .Chaine(Nom_Couleur_STEP(couleur))
        .Fin();
    const std::int64_t remplissage_couleur = prochain_++;
    Instance_STEP(tampon_, remplissage_couleur, "FILL_AREA_STYLE_COLOUR")
        .Chaine("")
        .Reference(c)
        .Fin();
    const std::int64_t remplissage = prochain_++;
    const std::int64_t r1[] = {remplissage_couleur};
    Instance_STEP(tampon_, remplissage, "FILL_AREA_STYLE").Chaine("").References(r1).Fin();
    const std::int64_t surface = prochain_++;
    Instance_STEP(tampon_, surface, "SURFACE_STYLE_FILL_AREA").Reference(remplissage).Fin();
    const std::int64_t cote = prochain_++;
    const std::int64_t r2[] = {surface};
    Instance_STEP(tampon_, cote, "SURFACE_SIDE_STYLE").Chaine("").References(r2).Fin();
    const std::int64_t usage = prochain_++;
    Instance_STEP(tampon_, usage, "SURFACE_STYLE_USAGE").Enumeration("BOTH").Reference(cote).Fin();
    style = prochain_++;
    const std::int64_t r3[] = {usage};
    Instance_STEP(tampon_, style, "PRESENTATION_STYLE_ASSIGNMENT").References(r3).Fin();
    return style;
}

void Sortie_STEP::Couleurs(std::span<const Face_Coloree> faces)
{
    if (faces.empty()) {
        return;
    }
    // All styles are written first, so the STYLED_ITEMs that follow get consecutive numbers
    // starting at premier. For faces coloured red, blue, red with prochain_ = 200: red takes #200
    // to #206, blue #207 to #213, the items #214 to #216 (one per face, even for a repeated
    // colour), and the presentation #217, which lists #214, #215 and #216.
    for (const auto& f : faces) {
        Style(f.Couleur);
    }
    const std::int64_t premier = prochain_;
    for (const auto& f : faces) {
        // The style is read from the cache, which the loop above has filled for every colour in
        // faces.
        const std::int64_t styles[] = {styles_[static_cast<std::size_t>(f.Couleur)]};
        Instance_STEP(tampon_, prochain_++, "STYLED_ITEM")
            .Chaine("color")
            .References(styles)
            .Reference(f.Face)
            .Fin();
    }
    Instance_STEP presentation(tampon_, prochain_++,
                               "MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION");
    presentation.Chaine("").Debut_Liste();
    for (std::int64_t k = premier; k < premier + static_cast<std::int64_t>(faces.size()); ++k) {
        presentation.Reference(k);
    }
    presentation.Fin_Liste().Reference(communs_.Contexte_Geometrique).Fin();
}

}  // namespace brenvale
