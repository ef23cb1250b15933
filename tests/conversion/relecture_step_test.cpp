// STEP files read back by Open CASCADE's XDE reader, as CAD programs built on it read them: no
// fail nor warning, the plate an assembly of one part per feature named "FEATn NOM", placed by
// the feature's frame, each face valid, in the IGES file's colour and looking out of the material,
// the areas those of the closed forms the IGES read-back tests use, on a frame along the axes and
// on a tilted one; and, on the example plates, the same surfaces and colours as the IGES file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "conversion/ecriture_iges.h"
#include "conversion/ecriture_step.h"
#include "features/bibliotheque_entites.h"
#include "iges/enregistrements.h"
#include "import/relecture.h"
#include "import/texte_affichable.h"
#include "support/bibliotheques.h"
#include "support/enregistreur.h"
#include "support/occt/lecture_xde.h"
#include "support/occt/relecture_occt.h"
#include "support/occt/relecture_step.h"
#include "support/occt/reperes_relus.h"
#include "support/support.h"

namespace brenvale {
namespace {

using test::Boite_Disques;
using test::Boite_Englobante;
using test::Cas_Repere;
using test::Couleur_RVB;
using test::Disque;
using test::Lecture_STEP;
using test::Repere_Lecteur;
using test::Reperes;
using ::testing::IsEmpty;

constexpr double Pi = std::numbers::pi;
// The file holds exact doubles: what is left is the reader's own arithmetic.
constexpr double Tol_Aire_Relative = 1e-9;
constexpr double Tol_Position = 1e-6;

const Couleur_RVB Rouge{255, 0, 0};
const Couleur_RVB Vert{0, 255, 0};
const Couleur_RVB Bleu{0, 0, 255};
const Couleur_RVB Jaune{255, 255, 0};

Reglages_Regionaux Reglages()
{
    Reglages_Regionaux r;
    r.Date_Heure = "01/02/2024 10:00:00";
    r.Instant = 1706781600;
    return r;
}

void Attend_Boite(const Boite_Englobante& attendue, const Boite_Englobante& mesuree)
{
    ASSERT_FALSE(mesuree.Vide);
    EXPECT_NEAR(attendue.X_Min, mesuree.X_Min, Tol_Position);
    EXPECT_NEAR(attendue.Y_Min, mesuree.Y_Min, Tol_Position);
    EXPECT_NEAR(attendue.Z_Min, mesuree.Z_Min, Tol_Position);
    EXPECT_NEAR(attendue.X_Max, mesuree.X_Max, Tol_Position);
    EXPECT_NEAR(attendue.Y_Max, mesuree.Y_Max, Tol_Position);
    EXPECT_NEAR(attendue.Z_Max, mesuree.Z_Max, Tol_Position);
}

// The faces of one colour: how many, and their whole area.
struct Faces_Attendues {
    Couleur_RVB couleur;
    int nombre;
    double aire;
};

// What every file must be to a reader: read, no fail, no warning (a shell whose faces do not
// agree on their sides gets one), one free shape, the plate's assembly.
void Attend_Lecture_Propre(const Lecture_STEP& l)
{
    ASSERT_TRUE(l.Lu);
    EXPECT_THAT(l.Echecs, IsEmpty());
    EXPECT_THAT(l.Avertissements, IsEmpty());
    EXPECT_THAT(l.Boucles_Mal_Orientees, IsEmpty());
    EXPECT_EQ(l.Nb_Formes_Libres, 1);
    EXPECT_TRUE(l.Assemblage);
}

// One feature written alone, read back.
class Relecture : public ::testing::TestWithParam<Cas_Repere> {
protected:
    Bibliotheque_Feature bibliotheque;
    test::Dossier_Temporaire dossier;
    Lecture_STEP lecture;
    const Feature_Commune repere_ = Repere_Lecteur(GetParam());

    Point3D Dans_Repere(double x, double y, double z) const
    {
        const Feature_Commune& r = repere_;
        return Ajoute_Multiple(Ajoute_Multiple(Ajoute_Multiple(r.Origine, r.Axe_X, x), r.Axe_Y, y),
                               r.Axe_Z, z);
    }

    template <class F>
    void Ajoute(F f, const char* nom)
    {
        static_cast<Feature_Commune&>(f) = repere_;
        f.Libelle = "FEAT1 (TYPE1)";
        f.Nom = nom;
        test::Ajoute_Feature(bibliotheque, f);
    }

    void Ecrit_Et_Relit()
    {
        test::Messagerie_Enregistreuse messages;
        const auto fichier = dossier / "sortie.stp";
        const auto cr = Ecriture_STEP(fichier.string(), bibliotheque, messages, Reglages());
        ASSERT_TRUE(cr.Reussi) << cr.Cause;
        lecture = test::Lit_STEP(fichier);
        Attend_Lecture_Propre(lecture);
        ASSERT_EQ(lecture.Pieces.size(), 1u) << test::Texte_Lecture(lecture);
    }

    // The faces, colour by colour; every face valid, and looking out of the material: the
    // bottoms and floors along the depth axis, the other faces towards the feature's axis.
    void Attend_Faces(const std::string& nom, std::vector<Faces_Attendues> attendues)
    {
        const auto& piece = lecture.Pieces.front();
        SCOPED_TRACE(test::Texte_Lecture(lecture));
        EXPECT_EQ(piece.Nom, nom);
        EXPECT_EQ(piece.Nom_Composant, nom);
        std::map<Couleur_RVB, Faces_Attendues> mesurees;
        const Point3D& z = repere_.Axe_Z;
        for (const auto& f : piece.Faces) {
            EXPECT_TRUE(f.Valide);
            ASSERT_TRUE(f.Coloree);
            auto& m =
                mesurees.try_emplace(f.Couleur, Faces_Attendues{f.Couleur, 0, 0}).first->second;
            ++m.nombre;
            m.aire += f.Aire;
            const Point3D n{f.Normale.X, f.Normale.Y, f.Normale.Z};
            const Point3D p{f.Point_Normale.X, f.Point_Normale.Y, f.Point_Normale.Z};
            if (f.Couleur == Vert || f.Couleur == Jaune) {
                EXPECT_NEAR(Produit_Scalaire(n, z), 1, 1e-9);
            } else {
                const Point3D d = Difference(p, repere_.Origine);
                const Point3D vers_axe =
                    Difference(Ajoute_Multiple(repere_.Origine, z, Produit_Scalaire(d, z)), p);
                EXPECT_GT(Produit_Scalaire(n, vers_axe), 0) << "aire " << f.Aire;
            }
        }
        ASSERT_EQ(mesurees.size(), attendues.size());
        for (const auto& a : attendues) {
            const auto& m = mesurees[a.couleur];
            EXPECT_EQ(m.nombre, a.nombre)
                << a.couleur.R << "," << a.couleur.V << "," << a.couleur.B;
            EXPECT_NEAR(m.aire, a.aire, Tol_Aire_Relative * a.aire)
                << a.couleur.R << "," << a.couleur.V << "," << a.couleur.B;
        }
    }

    // The corners (+-x, +-y) at the bottom and at depth h.
    std::vector<Point3D> Coins(double x, double y, double h) const
    {
        std::vector<Point3D> coins;
        for (const double z : {0.0, h}) {
            for (const double sx : {-1.0, 1.0}) {
                for (const double sy : {-1.0, 1.0}) {
                    coins.push_back(Dans_Repere(sx * x, sy * y, z));
                }
            }
        }
        return coins;
    }

    std::vector<Disque> Disques(std::vector<Point3D> centres, double rayon) const
    {
        std::vector<Disque> d;
        for (const auto& c : centres) {
            d.push_back({c, rayon});
        }
        return d;
    }
};

Feature_Circulaire Trou(double r2 = 0, double rl = 0, double dl = 0, double pl = 0, double a = 0)
{
    Feature_Circulaire f;
    f.Rayon = 5;
    f.Hauteur = 20;
    f.Rayon_2 = r2;
    f.Rayon_Lamage = rl;
    f.Diametre_Lamage = dl;
    f.Prof_Lamage = pl;
    f.Angle_Lamage = a;
    return f;
}

TEST_P(Relecture, PlainHole)
{
    Ajoute(Trou(), "T1");
    Ecrit_Et_Relit();
    Attend_Faces("FEAT1 T1", {{Rouge, 1, 2 * Pi * 5 * 20}, {Vert, 1, Pi * 25}});
    Attend_Boite(
        Boite_Disques(Disques({Dans_Repere(0, 0, 0), Dans_Repere(0, 0, 20)}, 5), repere_.Axe_Z),
        lecture.Pieces.front().Boite);
}

TEST_P(Relecture, AnnularBottom)
{
    Ajoute(Trou(2), "T1");
    Ecrit_Et_Relit();
    Attend_Faces("FEAT1 T1", {{Rouge, 1, 2 * Pi * 5 * 20}, {Vert, 1, Pi * (25 - 4)}});
}

TEST_P(Relecture, ThroughHoleHasNoBottom)
{
    Ajoute(Trou(5), "T1");
    Ecrit_Et_Relit();
    Attend_Faces("FEAT1 T1", {{Rouge, 1, 2 * Pi * 5 * 20}});
}

TEST_P(Relecture, FlatCounterbore)
{
    Ajoute(Trou(0, 0, 18, 6, 0), "T1");
    Ecrit_Et_Relit();
    // Floor ring; counterbore wall and hole wall up to the floor; bottom.
    Attend_Faces("FEAT1 T1", {{Jaune, 1, Pi * (81 - 25)},
                              {Rouge, 2, 2 * Pi * 9 * 6 + 2 * Pi * 5 * 14},
                              {Vert, 1, Pi * 25}});
    Attend_Boite(
        Boite_Disques(
            {{Dans_Repere(0, 0, 0), 5}, {Dans_Repere(0, 0, 14), 9}, {Dans_Repere(0, 0, 20), 9}},
            repere_.Axe_Z),
        lecture.Pieces.front().Boite);
}

TEST_P(Relecture, Countersink)
{
    Ajoute(Trou(0, 0, 18, 4, 45), "T1");
    Ecrit_Et_Relit();
    Attend_Faces("FEAT1 T1", {{Bleu, 1, Pi * (5 + 9) * std::sqrt(4.0 * 4 + 4 * 4)},
                              {Rouge, 1, 2 * Pi * 5 * 16},
                              {Vert, 1, Pi * 25}});
    Attend_Boite(
        Boite_Disques(
            {{Dans_Repere(0, 0, 0), 5}, {Dans_Repere(0, 0, 16), 5}, {Dans_Repere(0, 0, 20), 9}},
            repere_.Axe_Z),
        lecture.Pieces.front().Boite);
}

TEST_P(Relecture, RoundedMouthIsAQuarterTorus)
{
    // Pappus, as in the IGES read-back tests: pi^2 RL (R + RL) - 2 pi RL^2.
    Ajoute(Trou(0, 2), "T1");
    Ecrit_Et_Relit();
    Attend_Faces(
        "FEAT1 T1",
        {{Bleu, 1, Pi * Pi * 2 * 7 - 2 * Pi * 4}, {Rouge, 1, 2 * Pi * 5 * 18}, {Vert, 1, Pi * 25}});
    std::vector<Disque> cercles{{Dans_Repere(0, 0, 0), 5}};
    for (int i = 0; i <= 2000; ++i) {
        const double t = Pi / 2 * i / 2000;
        cercles.push_back({Dans_Repere(0, 0, 18 + 2 * std::sin(t)), 7 - 2 * std::cos(t)});
    }
    Attend_Boite(Boite_Disques(cercles, repere_.Axe_Z), lecture.Pieces.front().Boite);
}

Feature_Oblong Oblong(double l, double w, double h)
{
    Feature_Oblong f;
    f.Longueur = l;
    f.Largeur = w;
    f.Hauteur = h;
    return f;
}

Feature_Rectangle Rectangle(double l, double w, double h, double r)
{
    Feature_Rectangle f;
    f.Longueur = l;
    f.Largeur = w;
    f.Hauteur = h;
    f.Rayon = r;
    return f;
}

TEST_P(Relecture, Slot)
{
    Ajoute(Oblong(40, 10, 8), "R12");
    Ecrit_Et_Relit();
    // The wall is one face per member of the outline: three segments (the first split at the
    // outline's start) and two half cylinders.
    Attend_Faces("FEAT1 R12", {{Rouge, 5, (2 * 30 + Pi * 10) * 8}, {Vert, 1, 30 * 10 + Pi * 25}});
    Attend_Boite(Boite_Disques(Disques({Dans_Repere(15, 0, 0), Dans_Repere(-15, 0, 0),
                                        Dans_Repere(15, 0, 8), Dans_Repere(-15, 0, 8)},
                                       5),
                               repere_.Axe_Z),
                 lecture.Pieces.front().Boite);
}

TEST_P(Relecture, RoundedPocket)
{
    Ajoute(Rectangle(40, 20, 12, 3), "P4");
    Ecrit_Et_Relit();
    Attend_Faces("FEAT1 P4", {{Rouge, 9, (2 * (40 + 20) - 8 * 3 + 2 * Pi * 3) * 12},
                              {Vert, 1, 40 * 20 - (4 - Pi) * 9}});
    Attend_Boite(Boite_Disques(Disques(Coins(17, 7, 12), 3), repere_.Axe_Z),
                 lecture.Pieces.front().Boite);
}

TEST_P(Relecture, SharpPocket)
{
    Ajoute(Rectangle(40, 20, 12, 0), "P4");
    Ecrit_Et_Relit();
    Attend_Faces("FEAT1 P4", {{Rouge, 5, 2 * (40 + 20) * 12}, {Vert, 1, 40 * 20}});
    Attend_Boite(Boite_Disques(Disques(Coins(20, 10, 12), 0), repere_.Axe_Z),
                 lecture.Pieces.front().Boite);
}

INSTANTIATE_TEST_SUITE_P(Reperes, Relecture, ::testing::ValuesIn(Reperes),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// The surfaces of each feature of the IGES file, from its entity stream: DE numbers of the faces
// (bounded planes, surfaces of revolution, tabulated cylinders, trimmed surfaces) and their IGES
// colours, feature by feature.
class Surfaces_Par_Feature final : public Suivi_Emission {
public:
    explicit Surfaces_Par_Feature(const test::Emetteur_Enregistreur& flux) : flux_(flux) {}
    void Debut_Feature(const Feature_Commune&, const char*, int) override
    {
        debuts.push_back(flux_.entites.size());
    }
    std::vector<std::size_t> debuts;

private:
    const test::Emetteur_Enregistreur& flux_;
};

// On the example plates and on plates of tilted frames: the STEP file's parts are the features,
// in order, named after them, and each holds the surfaces the IGES file holds for it, in the same
// colours, of the same areas.
TEST(Relecture_Exemples, MemesSurfacesQueLeFichierIGES)
{
    const std::filesystem::path entrees[] = {
        test::Exemple("plaque-mixte.feat"),
        test::Exemple("bride-percee.feat"),
        test::Exemple("poche-simple.feat"),
        test::Donnee("../golden/entrees/repere-incline.feat"),
        test::Donnee("../golden/entrees/repere-droit.feat"),
        test::Donnee("../golden/entrees/trous.feat"),
    };
    for (const auto& entree : entrees) {
        SCOPED_TRACE(entree.filename().string());
        Bibliotheque_Feature bibliotheque;
        Table_Familles familles;
        Defaut_Familles(familles);
        test::Messagerie_Enregistreuse messages;
        ASSERT_EQ(0, Relecture_Feature(entree.string(), bibliotheque, familles, messages));
        test::Dossier_Temporaire dossier;
        const auto step = dossier / "plaque.stp";
        const auto iges = dossier / "plaque.igs";
        ASSERT_TRUE(Ecriture_STEP(step.string(), bibliotheque, messages, Reglages()).Reussi);
        ASSERT_TRUE(Ecriture_IGES(iges.string(), bibliotheque, messages, Reglages()).Reussi);

        const Lecture_STEP lecture = test::Lit_STEP(step);
        Attend_Lecture_Propre(lecture);
        EXPECT_EQ(lecture.Nom, entree.stem().string());
        ASSERT_EQ(lecture.Pieces.size(), static_cast<std::size_t>(bibliotheque.Nb_Lus))
            << test::Texte_Lecture(lecture);

        test::Emetteur_Enregistreur flux;
        Surfaces_Par_Feature suivi(flux);
        Emet_Bibliotheque(flux, bibliotheque, ".", suivi);
        suivi.debuts.push_back(flux.entites.size());
        test::Relecture_OCCT relecture_iges(iges);
        std::vector<const Feature_Commune*> features;
        for (int i = 1; i <= bibliotheque.Nb_Circulaires; ++i) {
            features.push_back(&bibliotheque.Circulaires[static_cast<std::size_t>(i)]);
        }
        for (int i = 1; i <= bibliotheque.Nb_Oblongs; ++i) {
            features.push_back(&bibliotheque.Oblongs[static_cast<std::size_t>(i)]);
        }
        for (int i = 1; i <= bibliotheque.Nb_Rectangles; ++i) {
            features.push_back(&bibliotheque.Rectangles[static_cast<std::size_t>(i)]);
        }
        for (std::size_t k = 0; k < lecture.Pieces.size(); ++k) {
            const auto& piece = lecture.Pieces[k];
            const Feature_Commune& f = *features[k];
            const std::string section = f.Libelle.substr(0, f.Libelle.find(" ("));
            const std::string nom = f.Nom.empty() ? section : section + " " + f.Nom;
            EXPECT_EQ(piece.Nom, Texte_Affichable(nom));
            SCOPED_TRACE(piece.Nom);
            std::map<Couleur_RVB, double> aires_iges;
            for (std::size_t e = suivi.debuts[k]; e < suivi.debuts[k + 1]; ++e) {
                const auto& entite = flux.entites[e];
                const bool face = entite.Type == 120 || entite.Type == 122 || entite.Type == 144 ||
                                  (entite.Type == 108 && entite.Renvois.at(0) != 0);
                if (face) {
                    const int couleur =
                        Attributs_Ecrits(static_cast<Type_Entite>(entite.Type), entite.Attributs)
                            .Attributs.Couleur;
                    aires_iges[test::Couleur_IGES(couleur)] +=
                        relecture_iges.Mesure(entite.DE).Aire;
                }
            }
            std::map<Couleur_RVB, double> aires_step;
            for (const auto& face : piece.Faces) {
                EXPECT_TRUE(face.Valide);
                EXPECT_TRUE(face.Coloree);
                aires_step[face.Couleur] += face.Aire;
            }
            ASSERT_EQ(aires_step.size(), aires_iges.size());
            for (const auto& [couleur, aire] : aires_iges) {
                // The IGES file holds four decimals: its areas move by a few parts in 1e5.
                EXPECT_NEAR(aires_step[couleur], aire, 5e-4 * aire)
                    << couleur.R << "," << couleur.V << "," << couleur.B;
            }
        }
    }
}

// Every STEP reference of the golden files reads as the converter's output must: no fail, no
// warning, one named part per feature, every face valid and coloured.
TEST(Relecture_Exemples, LesReferencesDoreesSeRelisent)
{
    int lues = 0;
    for (const auto& entree : std::filesystem::directory_iterator(BRENVALE_GOLDEN)) {
        if (entree.path().extension() != ".stp") {
            continue;
        }
        SCOPED_TRACE(entree.path().filename().string());
        const Lecture_STEP lecture = test::Lit_STEP(entree.path());
        Attend_Lecture_Propre(lecture);
        EXPECT_FALSE(lecture.Pieces.empty());
        for (const auto& piece : lecture.Pieces) {
            EXPECT_EQ(piece.Nom.rfind("FEAT", 0), 0u) << piece.Nom;
            EXPECT_EQ(piece.Nom_Composant, piece.Nom);
            for (const auto& face : piece.Faces) {
                EXPECT_TRUE(face.Valide) << piece.Nom;
                EXPECT_TRUE(face.Coloree) << piece.Nom;
            }
        }
        ++lues;
    }
    EXPECT_GE(lues, 4);
}

// What the features' check flags (zero depths, outlines whose segments have no length, rings of
// no width, zero radii) still gives a file that reads without a fail: the faces that have an area
// are there and valid, the others left out, every feature named.
TEST(Relecture_Degeneres, FichierLisibleSansLesFacesVides)
{
    Bibliotheque_Feature bibliotheque;
    const auto ajoute = [&](auto f, const char* nom) {
        test::Repere_Standard(
            f, {static_cast<double>(30 * (bibliotheque.Nb_Circulaires + bibliotheque.Nb_Oblongs +
                                          bibliotheque.Nb_Rectangles)),
                0, 0});
        f.Libelle = "FEAT (TYPE)";
        f.Nom = nom;
        test::Ajoute_Feature(bibliotheque, f);
    };
    struct Attendu {
        const char* nom;
        double aire;
    };
    std::vector<Attendu> attendus;
    Feature_Circulaire trou = Trou();
    trou.Hauteur = 0;
    ajoute(trou, "profondeur nulle");
    attendus.push_back({"FEAT profondeur nulle", Pi * 25});
    trou = Trou(0, 0, 18, 0, 0);
    ajoute(trou, "lamage sans profondeur");
    attendus.push_back({"FEAT lamage sans profondeur", Pi * (81 - 25) + 2 * Pi * 5 * 20 + Pi * 25});
    trou = Trou(0, 0, 18, 0, 45);
    ajoute(trou, "fraisure sans profondeur");
    attendus.push_back(
        {"FEAT fraisure sans profondeur", Pi * (81 - 25) + 2 * Pi * 5 * 20 + Pi * 25});
    // The mouth turns about an axis of no length; the wall goes down by the mouth's radius.
    trou = Trou(0, 2);
    trou.Hauteur = 0;
    ajoute(trou, "bord arrondi sans profondeur");
    attendus.push_back({"FEAT bord arrondi sans profondeur", Pi * 25 + 2 * Pi * 5 * 2});
    trou = Trou();
    trou.Rayon = 0;
    ajoute(trou, "rayon nul");
    attendus.push_back({"FEAT rayon nul", 0});
    Feature_Oblong oblong = Oblong(10, 10, 8);
    ajoute(oblong, "oblong rond");
    attendus.push_back({"FEAT oblong rond", Pi * 25 + 2 * Pi * 5 * 8});
    // The outline goes there and back: its bottom has no area, its walls stand.
    Feature_Rectangle poche = Rectangle(20, 0, 5, 0);
    ajoute(poche, "poche sans largeur");
    attendus.push_back({"FEAT poche sans largeur", (10 + 20 + 10) * 5});
    poche = Rectangle(20, 10, 5, 5);
    ajoute(poche, "poche aux rayons qui se touchent");
    attendus.push_back(
        {"FEAT poche aux rayons qui se touchent", 10 * 10 + Pi * 25 + (2 * 10 + 2 * Pi * 5) * 5});
    poche = Rectangle(20, 10, 5, 1e-8);
    ajoute(poche, "rayon sous la tolerance");
    attendus.push_back({"FEAT rayon sous la tolerance", 200 + 60 * 5});

    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    const auto fichier = dossier / "degeneres.stp";
    ASSERT_TRUE(Ecriture_STEP(fichier.string(), bibliotheque, messages, Reglages()).Reussi);
    const Lecture_STEP lecture = test::Lit_STEP(fichier);
    SCOPED_TRACE(test::Texte_Lecture(lecture));
    ASSERT_TRUE(lecture.Lu);
    EXPECT_THAT(lecture.Echecs, IsEmpty());
    EXPECT_THAT(lecture.Boucles_Mal_Orientees, IsEmpty());
    ASSERT_EQ(lecture.Pieces.size(), attendus.size());
    for (std::size_t k = 0; k < attendus.size(); ++k) {
        const auto& piece = lecture.Pieces[k];
        EXPECT_EQ(piece.Nom, Texte_Affichable(attendus[k].nom));
        for (const auto& f : piece.Faces) {
            EXPECT_TRUE(f.Valide) << piece.Nom;
            EXPECT_GT(f.Aire, 1e-6) << piece.Nom;
        }
        EXPECT_NEAR(piece.Aire, attendus[k].aire, 1e-6 * (1 + attendus[k].aire)) << piece.Nom;
    }
}

// A radius of 0.2 micrometre, which the check does not flag, is still two thousand times the
// file's uncertainty: it stays an arc, its vertices not merged.
TEST(Relecture_Degeneres, PetitRayonGardeSesArcs)
{
    Bibliotheque_Feature bibliotheque;
    Feature_Rectangle poche = Rectangle(20, 10, 5, 2e-4);
    test::Repere_Standard(poche);
    poche.Libelle = "FEAT1 (TYPE3)";
    test::Ajoute_Feature(bibliotheque, poche);
    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    const auto fichier = dossier / "petit-rayon.stp";
    ASSERT_TRUE(Ecriture_STEP(fichier.string(), bibliotheque, messages, Reglages()).Reussi);
    const Lecture_STEP lecture = test::Lit_STEP(fichier);
    SCOPED_TRACE(test::Texte_Lecture(lecture));
    Attend_Lecture_Propre(lecture);
    ASSERT_EQ(lecture.Pieces.size(), 1u);
    const auto& faces = lecture.Pieces.front().Faces;
    EXPECT_EQ(faces.size(), 10u) << "five segments, four arcs and the bottom";
    for (const auto& f : faces) {
        EXPECT_TRUE(f.Valide);
    }
}

}  // namespace
}  // namespace brenvale
