#include "base/progression.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace brenvale {
namespace {

// Records every value the bar would show, so that a step back anywhere is seen.
struct Releve {
    const Progression& progression;
    std::vector<double> valeurs;
    void operator()() { valeurs.push_back(progression.Fait()); }
    bool Jamais_En_Arriere() const
    {
        for (std::size_t i = 1; i < valeurs.size(); ++i) {
            if (valeurs[i] < valeurs[i - 1]) {
                return false;
            }
        }
        return true;
    }
};

// The ways a work's steps follow each other and nest: the bar only moves forward and ends full.
TEST(Progression, LaBarreNeRevientJamaisEnArriere)
{
    struct Cas {
        const char* nom;
        void (*travail)(Plage_Progression, Releve&);
    };
    const Cas cas[] = {
        {"lecture puis controle dans une etape",
         [](Plage_Progression plage, Releve& releve) {
             Etape_Progression relecture(plage, "Relecture", 10);
             {
                 Etape_Progression lecture(relecture.Sous_Plage(9), "Lecture", 4);
                 for (int i = 0; i < 4; ++i) {
                     lecture.Avance();
                     releve();
                 }
             }
             releve();
             const Etape_Progression controle(relecture.Sous_Plage(1), "Contrôle", 0);
             releve();
         }},
        // The writer's fallback: the same range counted again from its start.
        {"une etape commencee deux fois",
         [](Plage_Progression plage, Releve& releve) {
             for (int essai = 0; essai < 2; ++essai) {
                 Etape_Progression ecriture(plage, "Écriture", 5);
                 for (int i = 0; i < 5; ++i) {
                     ecriture.Avance();
                     releve();
                 }
             }
         }},
        {"plus d'unites que le total",
         [](Plage_Progression plage, Releve& releve) {
             Etape_Progression etape(plage, "Lecture", 2);
             for (int i = 0; i < 5; ++i) {
                 etape.Avance();
                 releve();
             }
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Progression progression;
        Releve releve{progression, {}};
        c.travail(progression, releve);
        EXPECT_TRUE(releve.Jamais_En_Arriere());
        EXPECT_DOUBLE_EQ(progression.Fait(), 1.0);
    }
}

TEST(Progression, UneSousEtapePrendSaPartDuParent)
{
    Progression progression;
    Etape_Progression relecture(progression, "Relecture", 10);
    EXPECT_STREQ(progression.Etape(), "Relecture");
    {
        Etape_Progression lecture(relecture.Sous_Plage(9), "Lecture", 3);
        EXPECT_STREQ(progression.Etape(), "Lecture");
        EXPECT_FALSE(progression.Indeterminee());
        lecture.Avance();
        EXPECT_NEAR(progression.Fait(), 0.3, 1e-12);
    }
    // Ended: its whole share is done.
    EXPECT_NEAR(progression.Fait(), 0.9, 1e-12);
    {
        const Etape_Progression controle(relecture.Sous_Plage(1), "Contrôle", 0);
        EXPECT_STREQ(progression.Etape(), "Contrôle");
        EXPECT_TRUE(progression.Indeterminee());
        EXPECT_NEAR(progression.Fait(), 0.9, 1e-12);
    }
    EXPECT_DOUBLE_EQ(progression.Fait(), 1.0);
}

// The reader advances one step from two threads at once.
TEST(Progression, DeuxFilsAvancentUneEtape)
{
    Progression progression;
    constexpr int Par_Fil = 20000;
    {
        Etape_Progression etape(progression, "Lecture", 2 * Par_Fil);
        std::thread second([&] {
            for (int i = 0; i < Par_Fil; ++i) etape.Avance();
        });
        for (int i = 0; i < Par_Fil; ++i) etape.Avance();
        second.join();
        EXPECT_DOUBLE_EQ(progression.Fait(), 1.0);
    }
}

// A cancel is a request the work reads: nothing is thrown, and a range with no Progression
// behind it never asks to stop.
TEST(Progression, LAnnulationEstDemandeeEtLue)
{
    Progression progression;
    Etape_Progression etape(progression, "Lecture", 10);
    EXPECT_TRUE(etape.Avance());
    progression.Annule();
    EXPECT_FALSE(etape.Avance());
    EXPECT_TRUE(etape.Annulee());
    const Plage_Progression sous = etape.Sous_Plage(1);
    EXPECT_TRUE(sous.Annulee());
    const double arret = progression.Fait();
    {
        const Etape_Progression sous_etape(sous, "Lecture", 4);
    }
    EXPECT_DOUBLE_EQ(progression.Fait(), arret) << "a stopped work's bar stays where it stopped";

    Etape_Progression sans(Plage_Progression{}, "Lecture", 10);
    EXPECT_TRUE(sans.Avance());
    EXPECT_FALSE(sans.Annulee());
    EXPECT_FALSE(sans.Sous_Plage(3).Annulee());
}

}  // namespace
}  // namespace brenvale
