// The preview's list of features: its rows, the faulty features in red in the list and in the
// offscreen render, the selection that highlights and frames a feature, and the picking of a
// feature by a click in the view.
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "apercu/fenetre_apercu.h"
#include "apercu/palette.h"
#include "apercu/panneau.h"
#include "base/messagerie.h"
#include "doubles.h"
#include "import/relecture.h"

using namespace brenvale;
using namespace brenvale::shell;

namespace {

// The three-feature plate with a hole of depth 0 and a pocket whose 2 × RAYON equals LONGUEUR.
QByteArray Plaque_Fautive()
{
    QByteArray octets = test::Feature_Trois();
    octets.replace("HAUTEUR=20", "HAUTEUR=0").replace("LONGUEUR=40", "LONGUEUR=4");
    return octets;
}

Bibliotheque_Feature Lit(const QByteArray& octets)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("plaque.feat"));
    test::Ecrit(chemin, octets);
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    Messagerie_Muette messages;
    if (Relecture_Feature(chemin.toStdString(), bibliotheque, table, messages) != 0) {
        qFatal("lecture impossible");
    }
    return bibliotheque;
}

int Pixels_De(const QImage& image, const QColor& couleur)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Antialiased edges blend with the background: the core of the line is exact.
            n += std::abs(c.red() - couleur.red()) + std::abs(c.green() - couleur.green()) +
                             std::abs(c.blue() - couleur.blue()) <=
                         6
                     ? 1
                     : 0;
        }
    }
    return n;
}

QPointF Ecran(const Camera_Apercu& camera, const Point3D& p)
{
    const Point_Ecran e = camera.Projette(p);
    return {e.x, e.y};
}

}  // namespace

class Apercu_Panneau_Test : public QObject {
    Q_OBJECT

private slots:
    void lignes()
    {
        Fenetre_Apercu fenetre;
        fenetre.Montre_Bibliotheque(Lit(Plaque_Fautive()));
        fenetre.Attends();
        const Modele_Features& m = *fenetre.panneau()->modele();
        QCOMPARE(m.rowCount(), 3);
        const auto texte = [&m](int ligne, int colonne) {
            return m.data(m.index(ligne, colonne)).toString();
        };
        // Output order: the hole, then the slot, then the pocket.
        QCOMPARE((QStringList{texte(0, 0), texte(0, 1), texte(0, 2), texte(0, 3), texte(0, 4),
                              texte(0, 5)}),
                 (QStringList{"FEAT1", "Perçage", "perçage", "TYPE1", "Ø10 × 0",
                              "HAUTEUR nulle : paroi de hauteur nulle"}));
        QCOMPARE((QStringList{texte(1, 0), texte(1, 1), texte(1, 2), texte(1, 3), texte(1, 4),
                              texte(1, 5)}),
                 (QStringList{"FEAT2", "Oblong", "oblong", "TYPE3", "30 × 10 × 8", ""}));
        QCOMPARE(texte(2, 2), QStringLiteral("poche"));
        QCOMPARE(texte(2, 4), QStringLiteral("4 × 20 × 5, R2"));
        QVERIFY(texte(2, 5).startsWith(QStringLiteral("2 × RAYON égal à LONGUEUR")));
        // Faulty rows in red, the sound one in the table's own colour.
        QCOMPARE(m.data(m.index(0, 1), Qt::ForegroundRole).value<QColor>(),
                 Couleur_Ligne_A_Verifier());
        QVERIFY(!m.data(m.index(1, 1), Qt::ForegroundRole).isValid());
        QCOMPARE(m.data(m.index(2, 5), Qt::ForegroundRole).value<QColor>(),
                 Couleur_Ligne_A_Verifier());
        QCOMPARE(fenetre.panneau()->Nb_A_Verifier(), 2);
        QVERIFY(fenetre.panneau()->legende()->text().contains(QStringLiteral("à vérifier")));
    }

    // The overlays take colours that no entity of the output takes, and the legend shows the
    // entities' colours as they are drawn.
    void couleurs_et_legende()
    {
        const QColor entites[] = {Couleur_Iges(1), Couleur_Iges(2), Couleur_Iges(3),
                                  Couleur_Iges(4), Couleur_Iges(5), Couleur_Iges(7)};
        for (const QColor& c : entites) {
            QVERIFY(c != Couleur_A_Verifier());
            QVERIFY(c != Couleur_Selection());
        }
        Fenetre_Apercu fenetre;
        const QString legende = fenetre.panneau()->legende()->text();
        const auto carre = [](const QColor& c) {
            return QStringLiteral("<span style=\"color:%1\">■</span>").arg(c.name());
        };
        // What the drawing shows: pockets, walls and notes red (a wall's entity type is written
        // red whatever its label asks), mouths blue, bottoms green.
        QVERIFY2(legende.contains(carre(Couleur_Iges(2)) + QStringLiteral(" poche, paroi, note")),
                 qPrintable(legende));
        QVERIFY(legende.contains(carre(Couleur_Iges(4)) + QStringLiteral(" embouchure, lamage")));
        QVERIFY(legende.contains(carre(Couleur_Iges(3)) + QStringLiteral(" fond")));
        // The scene of a hole draws its wall in the colour the legend gives walls.
        const Bibliotheque_Feature trou = Lit(test::Feature_Trois());
        bool paroi_rouge = false;
        for (const auto& g : Construit_Scene(trou).groupes) {
            paroi_rouge = paroi_rouge || (g.calque == Calque_Apercu::Surfaces && g.couleur == 2);
        }
        QVERIFY(paroi_rouge);
        QVERIFY(legende.contains(carre(Couleur_A_Verifier()) + QStringLiteral(" à vérifier")));
        QVERIFY(legende.contains(QStringLiteral("corrigé")));
    }

    // A frame the reading made perpendicular is a correction: listed in its own colour, neither
    // counted nor drawn among the features to check. A frame that cannot be built is told in the
    // file's words, and its feature is marked at its origin once selected.
    void corrections_et_repere_impossible()
    {
        QByteArray plaque = test::Feature_Trois();
        plaque.replace("3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0",
                       "3D_ORI=0;0;0\r\n3D_NOR=0.27;0.53;-0.8\r\n3D_DIR=0.89;-0.46;0");
        plaque.replace("3D_ORI=0;40;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0",
                       "3D_ORI=0;40;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;0;1");
        Fenetre_Apercu fenetre;
        fenetre.resize(1200, 600);
        fenetre.Montre_Bibliotheque(Lit(plaque));
        fenetre.Attends();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        Panneau_Features& panneau = *fenetre.panneau();
        const Modele_Features& m = *panneau.modele();
        QCOMPARE(m.data(m.index(0, Modele_Features::Problemes)).toString(),
                 QStringLiteral("corrigé : 3D_DIR rendu perpendiculaire à 3D_NOR"));
        QCOMPARE(m.data(m.index(0, 1), Qt::ForegroundRole).value<QColor>(),
                 Couleur_Ligne_Corrigee());
        QCOMPARE(m.data(m.index(2, Modele_Features::Problemes)).toString(),
                 QStringLiteral("3D_DIR parallèle à 3D_NOR : repère impossible"));
        QCOMPARE(panneau.Nb_A_Verifier(), 1);
        QCOMPARE(panneau.Nb_Corrigees(), 1);
        // The view's line about what it could not draw says why in the same words.
        QCOMPARE(QString::fromStdString(fenetre.vue()->scene().premier_echec),
                 QStringLiteral("FEAT3 « Poche » : 3D_DIR parallèle à 3D_NOR : repère impossible"));
        QCOMPARE(panneau.findChild<QLabel*>(QStringLiteral("resumeFeatures"))->text(),
                 QStringLiteral("3 feature(s), dont 1 à vérifier, 1 corrigée(s)"));
        // The corrected hole is not drawn as one to check; the pocket has nothing to draw.
        fenetre.vue()->Vue_Dessus();
        QVERIFY(Pixels_De(fenetre.vue()->grab().toImage(), Couleur_A_Verifier()) < 5);

        panneau.Selectionne(2, false);
        QVERIFY(panneau.Marqueur_Affiche());
        QVERIFY(Pixels_De(fenetre.vue()->grab().toImage(), Couleur_Selection()) > 10);
        panneau.Selectionne(0, false);
        QVERIFY(!panneau.Marqueur_Affiche());
    }

    // Faulty features are drawn over the view; a sound plate has no such overlay.
    void rouge_dans_la_vue_data()
    {
        QTest::addColumn<QByteArray>("plaque");
        QTest::addColumn<bool>("rouge");
        QTest::newRow("fautive") << Plaque_Fautive() << true;
        QTest::newRow("saine") << test::Feature_Trois() << false;
    }

    void rouge_dans_la_vue()
    {
        QFETCH(QByteArray, plaque);
        QFETCH(bool, rouge);
        Fenetre_Apercu fenetre;
        fenetre.Montre_Bibliotheque(Lit(plaque));
        fenetre.Attends();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        fenetre.vue()->Vue_Dessus();
        const QImage image = fenetre.vue()->grab().toImage();
        QCOMPARE(Pixels_De(image, Couleur_A_Verifier()) > 20, rouge);
        // No selection yet: at most a stray blended pixel of that hue.
        QVERIFY(Pixels_De(image, Couleur_Selection()) < 5);
    }

    // Selecting a row highlights the feature and frames it: it comes to the middle of the view.
    void selection_cadre()
    {
        const Bibliotheque_Feature bibliotheque = Lit(Plaque_Fautive());
        Fenetre_Apercu fenetre;
        fenetre.Montre_Bibliotheque(bibliotheque);
        fenetre.Attends();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        Vue_Apercu& vue = *fenetre.vue();
        vue.Vue_Dessus();
        fenetre.panneau()->table()->selectRow(1);  // the slot, at (40, 0, 0)
        QCOMPARE(fenetre.panneau()->Ligne_Selectionnee(), 1);
        const QPointF centre = Ecran(vue.camera(), {40, 0, 4});
        QVERIFY2(std::abs(centre.x() - vue.width() / 2.0) < 3 &&
                     std::abs(centre.y() - vue.height() / 2.0) < 3,
                 qPrintable(QStringLiteral("%1 %2").arg(centre.x()).arg(centre.y())));
        const QImage image = vue.grab().toImage();
        QVERIFY(Pixels_De(image, Couleur_Selection()) > 50);
    }

    // A click on a feature in the view selects its row and leaves the view where it is.
    void clic_selectionne_la_ligne_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("perçage") << 0 << 0.0 << 0.0;
        QTest::newRow("oblong") << 1 << 40.0 << 0.0;
        QTest::newRow("poche") << 2 << 0.0 << 40.0;
    }

    void clic_selectionne_la_ligne()
    {
        QFETCH(int, ligne);
        QFETCH(double, x);
        QFETCH(double, y);
        Fenetre_Apercu fenetre;
        fenetre.Montre_Bibliotheque(Lit(Plaque_Fautive()));
        fenetre.Attends();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        Vue_Apercu& vue = *fenetre.vue();
        vue.Vue_Dessus();
        const double echelle = vue.camera().Echelle();
        const QPointF point = Ecran(vue.camera(), {x, y, 0});
        QTest::mouseClick(&vue, Qt::LeftButton, {}, point.toPoint());
        QCOMPARE(fenetre.panneau()->Ligne_Selectionnee(), ligne);
        QCOMPARE(fenetre.panneau()->table()->currentIndex().row(), ligne);
        QCOMPARE(vue.camera().Echelle(), echelle);
        // A click on empty space keeps the selection.
        QTest::mouseClick(&vue, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(fenetre.panneau()->Ligne_Selectionnee(), ligne);
    }
};

QTEST_MAIN(Apercu_Panneau_Test)
#include "apercu_panneau_test.moc"
