// The sample files of examples/ are what a newcomer opens first: they must read without a single
// message, and plaque-mixte.feat must show every shape the converter knows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "import/relecture.h"
#include "support/support.h"

namespace brenvale {
namespace {

// Every test loops over these three files, and SCOPED_TRACE names the file in each failure.
const char* const Exemples[] = {"plaque-mixte.feat", "bride-percee.feat", "poche-simple.feat"};

// Exact comparison: only an axis whose three components are all exactly zero counts as null.
bool Nul(const Point3D& p) { return p.X == 0.0 && p.Y == 0.0 && p.Z == 0.0; }

TEST(Exemples, fichiers_windows_1252_en_CR_LF)
{
    for (const char* nom : Exemples) {
        SCOPED_TRACE(nom);
        const std::string octets = test::Lit_Fichier(test::Exemple(nom));
        ASSERT_FALSE(octets.empty());
        for (std::size_t i = 0; i < octets.size(); ++i) {
            const auto c = static_cast<unsigned char>(octets[i]);
            // A CR must be followed by LF and an LF preceded by CR, so "a\r\nb" passes and "a\nb"
            // stops at byte 1.
            if (c == '\n') {
                ASSERT_TRUE(i > 0 && octets[i - 1] == '\r') << "LF without CR at byte " << i;
            } else if (c == '\r') {
                ASSERT_TRUE(i + 1 < octets.size() && octets[i + 1] == '\n') << "byte " << i;
            } else {
                // Control bytes and the five bytes Windows-1252 leaves undefined.
                ASSERT_FALSE(c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F ||
                             c == 0x90 || c == 0x9D)
                    << "byte " << i;
            }
        }
    }
}

TEST(Exemples, se_lisent_sans_message_avec_des_reperes_utilisables)
{
    for (const char* nom : Exemples) {
        SCOPED_TRACE(nom);
        Bibliotheque_Feature b;
        Table_Familles table;
        Defaut_Familles(table);
        test::Messagerie_Enregistreuse messages;
        // A return of 0 means the file was read; messages.tout records every message, so even one
        // warning fails the test.
        ASSERT_EQ(Relecture_Feature(test::Exemple(nom).string(), b, table, messages), 0);
        EXPECT_TRUE(messages.tout.empty());
        const Profil_Ini profil(test::Lit_Fichier(test::Exemple(nom)));
        // Compared as text with the NbFeatures key of FICHIER, so the key must be written exactly
        // as to_string prints the count.
        EXPECT_EQ(std::to_string(b.Nb_Lus), Lit_Valeur_Ini(profil, "FICHIER", "NbFeatures"));
        EXPECT_GT(b.Nb_Lus, 0);
        // Every feature read must be counted in a family.
        EXPECT_EQ(table.Total, b.Nb_Lus);

        // Every frame right-angled, so that no writer meets a singular matrix.
        const auto verifie = [](const Feature_Commune& f) {
            SCOPED_TRACE(f.Libelle);
            // Besides a non-null X axis, Y and Z must be orthogonal within 1e-6, and Y must be of
            // unit length within 1e-12.
            EXPECT_FALSE(Nul(f.Axe_X));
            EXPECT_NEAR(Produit_Scalaire(f.Axe_Y, f.Axe_Z), 0.0, 1e-6);
            EXPECT_NEAR(std::hypot(f.Axe_Y.X, f.Axe_Y.Y, f.Axe_Y.Z), 1.0, 1e-12);
        };
        // The feature arrays are indexed from 1 to Nb_*.
        for (int i = 1; i <= b.Nb_Circulaires; ++i) {
            verifie(b.Circulaires[i]);
            EXPECT_GT(b.Circulaires[i].Hauteur, 0.0);
        }
        for (int i = 1; i <= b.Nb_Oblongs; ++i) {
            verifie(b.Oblongs[i]);
            EXPECT_GT(b.Oblongs[i].Largeur, 0.0);
            EXPECT_GT(b.Oblongs[i].Longueur, b.Oblongs[i].Largeur);
        }
        for (int i = 1; i <= b.Nb_Rectangles; ++i) {
            verifie(b.Rectangles[i]);
            EXPECT_GE(b.Rectangles[i].Longueur, b.Rectangles[i].Largeur);
        }
    }
}

TEST(Exemples, plaque_mixte_montre_chaque_forme)
{
    Bibliotheque_Feature b;
    Table_Familles table;
    Defaut_Familles(table);
    Messagerie_Muette muette;
    ASSERT_EQ(Relecture_Feature(test::Exemple("plaque-mixte.feat").string(), b, table, muette), 0);

    int arrondi = 0, lamage_plat = 0, fraisure = 0, simple = 0;
    int fond_plein = 0, fond_perce = 0, sans_fond = 0, incline = 0;
    for (int i = 1; i <= b.Nb_Circulaires; ++i) {
        const auto& f = b.Circulaires[i];
        // A rounded counterbore wins first. Otherwise a counterbore wider than the hole is a
        // countersink when its angle lies strictly between 0 and 90, and flat otherwise. With
        // Rayon 5 and Diametre_Lamage 12, angle 45 counts as a countersink, while 0 or 90 counts
        // as flat.
        if (f.Rayon_Lamage > 0) {
            ++arrondi;
        } else if (f.Diametre_Lamage > 2 * f.Rayon) {
            (f.Angle_Lamage > 0 && f.Angle_Lamage < 90) ? ++fraisure : ++lamage_plat;
        } else {
            ++simple;
        }
        // A Rayon_2 of 0 means a full bottom, one smaller than Rayon a drilled bottom, and any
        // other value no bottom.
        if (f.Rayon_2 == 0) {
            ++fond_plein;
        } else if (f.Rayon_2 < f.Rayon) {
            ++fond_perce;
        } else {
            ++sans_fond;
        }
    }
    const auto incline_de = [&](const Feature_Commune& f) {
        const Point3D& z = f.Axe_Z;
        // An axis counts as inclined when fewer than two of its components are exactly zero: (0,
        // 0, 1) is not inclined, (0, 0.6, 0.8) is.
        const int nuls = (z.X == 0) + (z.Y == 0) + (z.Z == 0);
        incline += nuls < 2;
    };
    int rectangles_arrondis = 0, rectangles_vifs = 0;
    for (int i = 1; i <= b.Nb_Circulaires; ++i) incline_de(b.Circulaires[i]);
    for (int i = 1; i <= b.Nb_Oblongs; ++i) incline_de(b.Oblongs[i]);
    for (int i = 1; i <= b.Nb_Rectangles; ++i) {
        incline_de(b.Rectangles[i]);
        (b.Rectangles[i].Rayon > 0 ? rectangles_arrondis : rectangles_vifs)++;
    }
    EXPECT_GT(arrondi, 0);
    EXPECT_GT(lamage_plat, 1);  // ANGLE_LAMAGE 0 and 90
    EXPECT_GT(fraisure, 0);
    EXPECT_GT(simple, 0);
    EXPECT_GT(fond_plein, 0);
    EXPECT_GT(fond_perce, 0);
    EXPECT_GT(sans_fond, 0);
    EXPECT_GT(incline, 0);
    EXPECT_GT(rectangles_arrondis, 0);
    EXPECT_GT(rectangles_vifs, 0);
    // Families 1 to 3 must each hold at least one feature.
    for (int famille = 1; famille <= 3; ++famille) {
        EXPECT_GT(table.Familles[famille].Nombre, 0);
    }

    // The names say what each feature is meant to be (T hole, O slot, P pocket): the dimensions
    // must make the reader agree, or the plate shows pockets where slots were drawn.
    const auto genre_voulu = [](const Feature_Commune& f, char lettre) {
        SCOPED_TRACE(f.Libelle);
        // substr(0, 1) of an empty Nom gives an empty string, which fails the comparison instead
        // of throwing.
        EXPECT_EQ(f.Nom.substr(0, 1), std::string(1, lettre));
    };
    for (int i = 1; i <= b.Nb_Circulaires; ++i) genre_voulu(b.Circulaires[i], 'T');
    for (int i = 1; i <= b.Nb_Oblongs; ++i) genre_voulu(b.Oblongs[i], 'O');
    for (int i = 1; i <= b.Nb_Rectangles; ++i) genre_voulu(b.Rectangles[i], 'P');
    EXPECT_GT(b.Nb_Oblongs, 1);
    EXPECT_GT(b.Nb_Rectangles, 1);
}

}  // namespace
}  // namespace brenvale
