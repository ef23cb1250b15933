// Features written to a real IGES file and read back by Open CASCADE: the reader must not
// complain, and the surfaces it builds must measure what the features describe, on a frame along
// the axes and on a tilted one.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conversion/ecriture_iges.h"
#include "features/features.h"
#include "support/bibliotheques.h"
#include "support/enregistreur.h"
#include "support/iges_structure.h"
#include "support/occt/relecture_occt.h"
#include "support/occt/reperes_relus.h"
#include "support/support.h"

namespace brenvale {
namespace {

using test::Boite_Disques;
using test::Boite_Englobante;
using test::Cas_Repere;
using test::Disque;
using test::Emetteur_Enregistreur;
using test::Mesure_Entite;
using test::Relecture_OCCT;
using test::Repere_Lecteur;
using test::Reperes;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr double Pi = std::numbers::pi;

// Every coordinate and rotation is written with four decimals: positions move by up to 5e-5 mm
// and axes by up to 5e-5, which moves areas by a few parts in 1e5. The faults these tests look
// for (a reversed arc, a wall swept from a broken outline) move them by whole percents.
constexpr double Tol_Aire_Relative = 5e-4;
constexpr double Tol_Position = 2e-3;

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

void Attend_Aire(double attendue, const Mesure_Entite& mesure)
{
    ASSERT_TRUE(mesure.Transferee);
    EXPECT_GE(mesure.Nb_Faces, 1);
    EXPECT_NEAR(attendue, mesure.Aire, Tol_Aire_Relative * attendue)
        << "mesuré " << mesure.Aire << ", attendu " << attendue;
}

// Writes the library with the real output, reads it back, and keeps a recording of the same
// features numbered as in the file (after the colour definition at DE 1) to find entities by kind.
class Relecture : public ::testing::TestWithParam<Cas_Repere> {
protected:
    Bibliotheque_Feature bibliotheque;
    test::Dossier_Temporaire dossier;
    Emetteur_Enregistreur plan{3};
    std::unique_ptr<Relecture_OCCT> lecture;
    const Feature_Commune repere_ = Repere_Lecteur(GetParam());

    template <class F>
    F Place(F f) const
    {
        static_cast<Feature_Commune&>(f) = repere_;
        return f;
    }
    const Feature_Commune& Repere() const { return repere_; }
    Point3D Dans_Repere(double x, double y, double z) const
    {
        const Feature_Commune& r = Repere();
        return Ajoute_Multiple(Ajoute_Multiple(Ajoute_Multiple(r.Origine, r.Axe_X, x), r.Axe_Y, y),
                               r.Axe_Z, z);
    }

    void Ajoute(Feature_Circulaire f)
    {
        f = Place(f);
        f.Nom = "T1";
        test::Ajoute_Feature(bibliotheque, f);
    }
    void Ajoute(Feature_Oblong f)
    {
        f = Place(f);
        f.Nom = "R12";
        test::Ajoute_Feature(bibliotheque, f);
    }
    void Ajoute(Feature_Rectangle f)
    {
        f = Place(f);
        f.Nom = "P4";
        test::Ajoute_Feature(bibliotheque, f);
    }

    std::filesystem::path Fichier() const { return dossier / "sortie.igs"; }

    void Ecrit_Et_Relit()
    {
        test::Messagerie_Enregistreuse messages;
        Reglages_Regionaux reglages;
        reglages.Date_Heure = "01/02/2024 10:00:00";
        const auto compte_rendu =
            Ecriture_IGES(Fichier().string(), bibliotheque, messages, reglages);
        ASSERT_TRUE(compte_rendu.Reussi) << compte_rendu.Cause;
        for (int i = 1; i <= bibliotheque.Nb_Circulaires; ++i) {
            Ecriture_Circulaire(plan, bibliotheque.Circulaires[static_cast<std::size_t>(i)], ".");
        }
        for (int i = 1; i <= bibliotheque.Nb_Oblongs; ++i) {
            Ecriture_Oblong(plan, bibliotheque.Oblongs[static_cast<std::size_t>(i)], ".");
        }
        for (int i = 1; i <= bibliotheque.Nb_Rectangles; ++i) {
            Ecriture_Rectangle(plan, bibliotheque.Rectangles[static_cast<std::size_t>(i)], ".");
        }
        EXPECT_THAT(test::Analyse_Fichier_IGES(Fichier()).Problemes, IsEmpty());
        lecture = std::make_unique<Relecture_OCCT>(Fichier());
        EXPECT_THAT(lecture->Echecs_Lecture(), IsEmpty());
        ASSERT_EQ(static_cast<int>(plan.entites.size()) + 1, lecture->Nb_Entites());
        for (const auto& e : plan.entites) {
            ASSERT_EQ(e.Type, lecture->Type(e.DE)) << "DE " << e.DE;
        }
    }

    // DE number of the rang-th entity of that type (0 first) among the recorded ones.
    std::int32_t DE(std::int32_t type, int rang = 0) const
    {
        for (const auto& e : plan.entites) {
            if (e.Type == type && rang-- == 0) {
                return e.DE;
            }
        }
        ADD_FAILURE() << "pas d'entité " << type;
        return 0;
    }

    Mesure_Entite Mesure(std::int32_t type, int rang = 0)
    {
        const Mesure_Entite m = lecture->Mesure(DE(type, rang));
        EXPECT_THAT(lecture->Echecs_Transfert(), IsEmpty());
        return m;
    }

    void Attend_Note(const std::string& texte, const Point3D& position)
    {
        const auto note = lecture->Note(DE(212));
        EXPECT_EQ(texte, note.Texte);
        EXPECT_NEAR(position.X, note.X, Tol_Position);
        EXPECT_NEAR(position.Y, note.Y, Tol_Position);
        EXPECT_NEAR(position.Z, note.Z, Tol_Position);
    }

    void Attend_Point_Marqueur(const Point3D& p)
    {
        Attend_Boite(Boite_Disques({p}, {0, 0, 1}, 0), Mesure(116).Boite);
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
    Ajoute(Trou());
    Ecrit_Et_Relit();
    const Point3D z = Repere().Axe_Z;
    Attend_Aire(2 * Pi * 5 * 20, Mesure(122));
    Attend_Aire(Pi * 25, Mesure(108));
    Attend_Boite(Boite_Disques({Dans_Repere(0, 0, 0), Dans_Repere(0, 0, 20)}, z, 5),
                 Mesure(122).Boite);
    Attend_Boite(Boite_Disques({Dans_Repere(0, 0, 0)}, z, 5), Mesure(108).Boite);
    Attend_Point_Marqueur(Dans_Repere(0, 0, 0));
    Attend_Note("T1-20", Dans_Repere(5, 0, 20));
}

TEST_P(Relecture, AnnularBottom)
{
    Ajoute(Trou(2));
    Ecrit_Et_Relit();
    Attend_Aire(Pi * (25 - 4), Mesure(144));
    Attend_Aire(2 * Pi * 5 * 20, Mesure(122));
    Attend_Note("T1-20", Dans_Repere(2, 0, 20));
}

TEST_P(Relecture, FlatCounterbore)
{
    Ajoute(Trou(0, 0, 18, 6, 0));
    Ecrit_Et_Relit();
    Attend_Aire(Pi * (81 - 25), Mesure(144));      // floor ring
    Attend_Aire(2 * Pi * 9 * 6, Mesure(122, 0));   // counterbore wall
    Attend_Aire(2 * Pi * 5 * 14, Mesure(122, 1));  // hole wall up to the floor
    Attend_Aire(Pi * 25, Mesure(108, 1));
    Attend_Boite(Boite_Disques({Dans_Repere(0, 0, 14), Dans_Repere(0, 0, 20)}, Repere().Axe_Z, 9),
                 Mesure(122, 0).Boite);
}

TEST_P(Relecture, Countersink)
{
    Ajoute(Trou(0, 0, 18, 4, 45));
    Ecrit_Et_Relit();
    Attend_Aire(Pi * (5 + 9) * std::sqrt(4.0 * 4 + 4 * 4), Mesure(120));
    Attend_Aire(2 * Pi * 5 * 16, Mesure(122));
    // Radius and height both grow linearly along the cone: its end circles bound it.
    Attend_Boite(
        Boite_Disques({{Dans_Repere(0, 0, 16), 5}, {Dans_Repere(0, 0, 20), 9}}, Repere().Axe_Z),
        Mesure(120).Boite);
}

TEST_P(Relecture, RoundedMouthIsAQuarterTorus)
{
    // Pappus: the quarter arc of radius RL about Cf, at R + RL from the axis, bulging towards the
    // axis, turned a full turn: 2 pi RL * (R + RL - 2 RL / pi) = pi^2 RL (R + RL) - 2 pi RL^2.
    Ajoute(Trou(0, 2));
    Ecrit_Et_Relit();
    Attend_Aire(Pi * Pi * 2 * 7 - 2 * Pi * 4, Mesure(120));
    Attend_Aire(2 * Pi * 5 * 18, Mesure(122));
    // The circles of the torus, at height H - RL + RL sin t and radius R + RL - RL cos t: on a
    // tilted frame the box can be reached between the end circles, so they are all taken.
    std::vector<Disque> cercles;
    for (int i = 0; i <= 2000; ++i) {
        const double t = Pi / 2 * i / 2000;
        cercles.push_back({Dans_Repere(0, 0, 18 + 2 * std::sin(t)), 7 - 2 * std::cos(t)});
    }
    Attend_Boite(Boite_Disques(cercles, Repere().Axe_Z), Mesure(120).Boite);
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
    Ajoute(Oblong(40, 10, 8));
    Ecrit_Et_Relit();
    Attend_Aire(30 * 10 + Pi * 25, Mesure(108));
    Attend_Aire((2 * 30 + Pi * 10) * 8, Mesure(122));
    const Point3D z = Repere().Axe_Z;
    const std::vector<Point3D> centres = {Dans_Repere(15, 0, 0), Dans_Repere(-15, 0, 0)};
    Attend_Boite(Boite_Disques(centres, z, 5), Mesure(108).Boite);
    Attend_Boite(Boite_Disques({Dans_Repere(15, 0, 0), Dans_Repere(-15, 0, 0),
                                Dans_Repere(15, 0, 8), Dans_Repere(-15, 0, 8)},
                               z, 5),
                 Mesure(122).Boite);
    EXPECT_NEAR(2 * 30 + Pi * 10, Mesure(102).Longueur, Tol_Aire_Relative * 100);
    Attend_Point_Marqueur(Dans_Repere(0, 0, 8));
    Attend_Note("R12-8", Dans_Repere(0, 0, 8));
}

TEST_P(Relecture, RoundedPocket)
{
    Ajoute(Rectangle(40, 20, 12, 3));
    Ecrit_Et_Relit();
    Attend_Aire(40 * 20 - (4 - Pi) * 9, Mesure(108));
    Attend_Aire((2 * (40 + 20) - 8 * 3 + 2 * Pi * 3) * 12, Mesure(122));
    const std::vector<Point3D> centres = {Dans_Repere(17, 7, 0), Dans_Repere(17, -7, 0),
                                          Dans_Repere(-17, -7, 0), Dans_Repere(-17, 7, 0)};
    Attend_Boite(Boite_Disques(centres, Repere().Axe_Z, 3), Mesure(108).Boite);
    Attend_Point_Marqueur(Dans_Repere(0, 0, 12));
    Attend_Note("P4-12", Dans_Repere(0, 0, 12));
}

TEST_P(Relecture, SharpPocket)
{
    Ajoute(Rectangle(40, 20, 12, 0));
    Ecrit_Et_Relit();
    Attend_Aire(40 * 20, Mesure(108));
    Attend_Aire(2 * (40 + 20) * 12, Mesure(122));
    const std::vector<Point3D> coins = {Dans_Repere(20, 10, 0), Dans_Repere(20, -10, 0),
                                        Dans_Repere(-20, -10, 0), Dans_Repere(-20, 10, 0)};
    Attend_Boite(Boite_Disques(coins, Repere().Axe_Z, 0), Mesure(108).Boite);
}

// The Global section's minimum resolution decides how far apart a reader lets the ends of two
// outline members be before it calls the outline broken. Written with four decimals, the arcs of
// a wide slot or pocket on a tilted frame end a few micrometres from their lines: with "1.D-05"
// Open CASCADE reverses or drops members and sweeps a wrong wall; with our "1.D-02" it does not.
TEST(ResolutionGlobale, WideTiltedOutlinesNeedTheDeclaredResolution)
{
    const Feature_Commune repere = Repere_Lecteur(Reperes[1]);
    Feature_Oblong oblong;
    static_cast<Feature_Commune&>(oblong) = repere;
    oblong.Nom = "R60";
    oblong.Longueur = 120;
    oblong.Largeur = 60;
    oblong.Hauteur = 15;
    Feature_Rectangle poche;
    static_cast<Feature_Commune&>(poche) = repere;
    poche.Nom = "P80";
    poche.Longueur = 150;
    poche.Largeur = 80;
    poche.Hauteur = 15;
    poche.Rayon = 10;
    Bibliotheque_Feature bibliotheque;
    test::Ajoute_Feature(bibliotheque, oblong);
    test::Ajoute_Feature(bibliotheque, poche);
    const double murs[] = {(2 * 60 + Pi * 60) * 15, (2 * (150 + 80) - 8 * 10 + 2 * Pi * 10) * 15};

    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    ASSERT_TRUE(Ecriture_IGES((dossier / "1D-02.igs").string(), bibliotheque, messages, {}).Reussi);
    EXPECT_THAT(test::Analyse_Fichier_IGES(dossier / "1D-02.igs").Problemes, IsEmpty());
    const std::string octets = test::Lit_Fichier(dossier / "1D-02.igs");
    const auto position = octets.find("1.D-02,");
    ASSERT_NE(std::string::npos, position);
    ASSERT_EQ(std::string::npos, octets.find("1.D-02,", position + 1));
    std::string copie = octets;
    copie.replace(position, 6, "1.D-05");
    test::Ecrit_Fichier(dossier / "1D-05.igs", copie);

    Relecture_OCCT nous(dossier / "1D-02.igs");
    Relecture_OCCT ancienne(dossier / "1D-05.igs");
    EXPECT_THAT(nous.Echecs_Lecture(), IsEmpty());
    const auto cylindres = nous.DE_Du_Type(122);
    ASSERT_EQ(2u, cylindres.size());
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "oblong" : "poche");
        Attend_Aire(murs[i], nous.Mesure(cylindres[i]));
        const double faux = ancienne.Mesure(cylindres[i]).Aire;
        EXPECT_GT(std::abs(faux - murs[i]), 0.05 * murs[i]) << "mur relu avec 1.D-05 : " << faux;
    }
}

// The check list is really read: a directrix pointer that is not a number is a fail-level message
// (a pointer past the last entity is only a warning for this reader).
TEST(LectureOCCT, ReportsFailLevelMessages)
{
    Feature_Oblong oblong;
    static_cast<Feature_Commune&>(oblong) = Repere_Lecteur(Reperes[0]);
    oblong.Longueur = 40;
    oblong.Largeur = 10;
    oblong.Hauteur = 8;
    Bibliotheque_Feature bibliotheque;
    test::Ajoute_Feature(bibliotheque, oblong);
    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    ASSERT_TRUE(Ecriture_IGES((dossier / "a.igs").string(), bibliotheque, messages, {}).Reussi);
    EXPECT_THAT(test::Echecs_Lecture_IGES(dossier / "a.igs"), IsEmpty());

    std::string octets = test::Lit_Fichier(dossier / "a.igs");
    const auto debut = octets.find("\n122,");
    ASSERT_NE(std::string::npos, debut);
    for (auto i = debut + 5; octets[i] != ','; ++i) {
        octets[i] = 'X';
    }
    test::Ecrit_Fichier(dossier / "b.igs", octets);
    const auto echecs = test::Echecs_Lecture_IGES(dossier / "b.igs");
    ASSERT_EQ(1u, echecs.size());
    EXPECT_THAT(echecs[0], ::testing::StartsWith("DE 23: "));
}

INSTANTIATE_TEST_SUITE_P(Reperes, Relecture, ::testing::ValuesIn(Reperes),
                         [](const auto& cas) { return std::string(cas.param.nom); });

}  // namespace
}  // namespace brenvale
