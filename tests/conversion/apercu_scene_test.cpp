// The preview's scene: the wireframe collected, in model space, from the same stream of entities
// that the IGES output receives.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "base/messagerie.h"
#include "base/progression.h"
#include "conversion/apercu_scene.h"
#include "conversion/ecriture_iges.h"
#include "import/relecture.h"
#include "support/support.h"

namespace brenvale {
namespace {

constexpr double Pi = std::numbers::pi;

Attributs_DE De(std::int32_t couleur, std::int32_t masque = 0, std::int32_t matrice = 0)
{
    return {matrice, couleur, masque, 0, 0};
}

// What one group of a scene holds.
struct Contenu {
    std::size_t segments = 0, arcs = 0, points = 0, notes = 0;
    bool operator==(const Contenu&) const = default;
};

Contenu Contenu_De(const std::vector<Groupe_Apercu>& groupes, Calque_Apercu calque, int couleur)
{
    for (const auto& g : groupes) {
        if (g.calque == calque && g.couleur == couleur) {
            return {g.segments.size(), g.arcs.size(), g.points.size(), g.notes.size()};
        }
    }
    return {};
}

void Attend_Proches(const Point_F& a, const Point_F& b)
{
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-5f) << "composante " << i;
    }
}

std::size_t Nb_Pieces(const std::vector<Groupe_Apercu>& groupes)
{
    std::size_t n = 0;
    for (const auto& g : groupes) {
        n += g.segments.size() + g.arcs.size() + g.points.size() + g.notes.size();
    }
    return n;
}

// A library of one plain hole: radius 10, depth 20, at the origin.
Bibliotheque_Feature Un_Trou()
{
    Bibliotheque_Feature b;
    b.Circulaires.resize(2);
    auto& f = b.Circulaires[1];
    f.Nom = "T";
    f.Libelle = "FEAT1 (TYPE1)";
    f.Axe_X = {1, 0, 0};
    f.Axe_Y = {0, 1, 0};
    f.Axe_Z = {0, 0, 1};
    f.Rayon = 10;
    f.Hauteur = 20;
    b.Nb_Circulaires = 1;
    b.Nb_Lus = 1;
    return b;
}

TEST(Scene_Apercu, NumerosEtAttributsEcrits)
{
    Scene_Apercu s;
    EXPECT_EQ(s.Couleur(1, 2, 3, De(1)), 1);
    const auto ligne = s.Ligne({0, 0, 0}, {0, 0, 5}, De(3));
    EXPECT_EQ(ligne, 3);
    // Asked in blue, the tabulated cylinder and the note are written in colour 2: drawn so.
    EXPECT_EQ(s.Cylindre_Tabule({1, 0, 0}, ligne, De(4)), 5);
    EXPECT_EQ(s.Note("N-5", {0, 0, 0}, De(1)), 7);
    const auto g = s.Prend_Groupes();
    EXPECT_EQ(Contenu_De(g, Calque_Apercu::Courbes, 3), (Contenu{1, 0, 0, 0}));
    // The directrix is drawn by itself: its copy at the far end and one ruling only.
    EXPECT_EQ(Contenu_De(g, Calque_Apercu::Surfaces, 2), (Contenu{2, 0, 0, 0}));
    EXPECT_EQ(Contenu_De(g, Calque_Apercu::Surfaces, 4), Contenu{});
    EXPECT_EQ(Contenu_De(g, Calque_Apercu::Reperes, 2), (Contenu{0, 0, 0, 1}));
}

TEST(Scene_Apercu, MasquesEtReferences)
{
    // Blanked curves are not drawn; what uses them draws them in its own colour, and a curve
    // drawn by itself is never drawn twice.
    Scene_Apercu s;
    const auto cachee = s.Ligne({0, 0, 0}, {1, 0, 0}, De(6, 1));
    const auto vue = s.Ligne({1, 0, 0}, {1, 1, 0}, De(5));
    const auto composite = s.Composite(std::array{cachee, vue}, De(7));
    const auto plan_borne = s.Plan({0, 0, 1, 0}, composite, {}, De(3));
    const auto arc_cache = s.Arc({}, {2, 0, 0}, {2, 0, 0}, De(6, 1));
    const auto sur = s.Courbe_Sur_Surface(plan_borne, arc_cache, De(3, 1));
    s.Surface_Limitee(plan_borne, sur, 0, De(8));
    s.Point({0, 0, 0}, De(5, 1));
    s.Note("x", {0, 0, 0}, De(1, 1));
    const auto g = s.Prend_Groupes();
    EXPECT_EQ(Contenu_De(g, Calque_Apercu::Courbes, 6), Contenu{});
    EXPECT_EQ(Contenu_De(g, Calque_Apercu::Courbes, 5), (Contenu{1, 0, 0, 0}));
    EXPECT_EQ(Contenu_De(g, Calque_Apercu::Courbes, 7), (Contenu{1, 0, 0, 0}));
    EXPECT_EQ(Contenu_De(g, Calque_Apercu::Surfaces, 3), Contenu{});
    EXPECT_EQ(Contenu_De(g, Calque_Apercu::Surfaces, 8), (Contenu{0, 1, 0, 0}));
    EXPECT_EQ(Nb_Pieces(g), std::size_t{3});
}

TEST(Scene_Apercu, ArcPlaceParSaMatriceMasquee)
{
    // The matrix turns the local XY plane onto the model's XZ plane and moves it by 10 in X;
    // the quarter arc from local (5, 0) to (0, 5) is counterclockwise.
    Scene_Apercu s;
    Matrice3x3 m;
    m.m[0] = 1;   // first column: X
    m.m[5] = 1;   // second column: Z
    m.m[7] = -1;  // third column: -Y
    const auto matrice = s.Matrice(m, {10, 0, 0}, De(2, 1));
    s.Arc({}, {5, 0, 0}, {0, 5, 0}, De(4, 0, matrice));
    const auto g = s.Prend_Groupes();
    ASSERT_EQ(g.size(), std::size_t{1});
    ASSERT_EQ(g[0].arcs.size(), std::size_t{1});
    const Arc_3D& a = g[0].arcs[0];
    EXPECT_EQ(a.centre, (Point_F{10, 0, 0}));
    EXPECT_EQ(a.u, (Point_F{5, 0, 0}));
    EXPECT_EQ(a.v, (Point_F{0, 0, 5}));
    EXPECT_NEAR(a.balayage, Pi / 2, 1e-6);
}

TEST(Scene_Apercu, SurfaceDeRevolution)
{
    // A cone: axis along Z, generatrix from (2, 0, 0) to (5, 0, 3). Drawn: the generatrix at 0
    // (it is blanked) and three more quarters round, and the circles of radius 2 and 5.
    Scene_Apercu s;
    const auto axe = s.Ligne({0, 0, 0}, {0, 0, 10}, De(4, 1));
    const auto generatrice = s.Ligne({2, 0, 0}, {5, 0, 3}, De(4, 1));
    s.Revolution(axe, generatrice, De(4));
    const auto g = s.Prend_Groupes();
    ASSERT_EQ(Contenu_De(g, Calque_Apercu::Surfaces, 4), (Contenu{4, 2, 0, 0}));
    const auto& groupe = g[0];
    Attend_Proches(groupe.segments[1].a, {0, 2, 0});   // a quarter turn
    Attend_Proches(groupe.segments[2].b, {-5, 0, 3});  // half a turn
    Attend_Proches(groupe.arcs[0].centre, {0, 0, 0});
    Attend_Proches(groupe.arcs[0].u, {2, 0, 0});
    Attend_Proches(groupe.arcs[0].v, {0, 2, 0});
    Attend_Proches(groupe.arcs[1].centre, {0, 0, 3});
    Attend_Proches(groupe.arcs[1].u, {5, 0, 0});
    EXPECT_EQ(groupe.arcs[1].balayage, static_cast<float>(2 * Pi));
}

TEST(Scene_Apercu, ReferenceAbsenteOuValeurNonFinieRefusee)
{
    Scene_Apercu s;
    s.Point({0, 0, 0}, De(5));
    EXPECT_THROW(s.Cylindre_Tabule({0, 0, 1}, 1, De(4)), Erreur_Brenvale);  // a point, not a curve
    EXPECT_THROW(s.Composite(std::array{9}, De(4)), Erreur_Brenvale);       // no entity yet
    EXPECT_THROW(s.Composite(std::array{2}, De(4)), Erreur_Brenvale);       // between two entities
    EXPECT_THROW(s.Ligne({0, 0, 0}, {std::nan(""), 0, 0}, De(4)), Erreur_Brenvale);
}

TEST(Construit_Scene, MemeFluxQueLeFichier)
{
    // As many entities as the IGES file has Directory Entry pairs.
    Bibliotheque_Feature plaque;
    Table_Familles table;
    Defaut_Familles(table);
    Messagerie_Muette muette;
    ASSERT_EQ(Relecture_Feature(test::Exemple("plaque-mixte.feat").string(), plaque, table, muette),
              0);
    test::Dossier_Temporaire dossier;
    const auto compte_rendu = Ecriture_IGES((dossier / "p.igs").string(), plaque, muette, {});
    ASSERT_TRUE(compte_rendu.Reussi) << compte_rendu.Cause;
    const Scene_Bibliotheque scene = Construit_Scene(plaque);
    EXPECT_EQ(scene.nb_features, int{plaque.Nb_Lus});
    EXPECT_EQ(scene.nb_echecs, 0);
    EXPECT_EQ(2 * scene.nb_entites, compte_rendu.Nb_D);
}

TEST(Construit_Scene, FeatureEnEchecComptee)
{
    // A hole whose frame has no X axis cannot be written; the next one still is drawn.
    Bibliotheque_Feature b = Un_Trou();
    b.Circulaires.push_back(b.Circulaires[1]);
    b.Circulaires[1].Axe_X = {0, 0, 0};
    b.Circulaires[1].Axe_Y = {0, 0, 0};
    b.Nb_Circulaires = 2;
    const Scene_Bibliotheque scene = Construit_Scene(b);
    EXPECT_EQ(scene.nb_echecs, 1);
    EXPECT_EQ(scene.nb_features, 1);
    EXPECT_EQ(scene.premier_echec.rfind("FEAT1 (TYPE1) : ", 0), 0u) << scene.premier_echec;
    EXPECT_GE(Contenu_De(scene.groupes, Calque_Apercu::Courbes, 7).arcs, 1u);
}

// The building advances its range feature by feature, and stops before the next feature once
// asked to.
TEST(Construit_Scene, AvanceEtSArreteSurDemande)
{
    Bibliotheque_Feature b = Un_Trou();
    for (int i = 0; i < 9; ++i) {
        b.Circulaires.push_back(b.Circulaires[1]);
    }
    b.Nb_Circulaires = 10;
    Progression entiere;
    const Scene_Bibliotheque scene = Construit_Scene(b, entiere);
    EXPECT_EQ(scene.nb_features, 10);
    EXPECT_DOUBLE_EQ(entiere.Fait(), 1.0);
    EXPECT_STREQ(entiere.Etape(), "Scène");

    Progression annulee;
    annulee.Annule();
    const Scene_Bibliotheque rien = Construit_Scene(b, annulee);
    EXPECT_EQ(rien.nb_features, 0);
    EXPECT_EQ(Contenu_De(rien.groupes, Calque_Apercu::Courbes, 7), Contenu{});
    EXPECT_LT(annulee.Fait(), 1.0);
}

}  // namespace
}  // namespace brenvale
