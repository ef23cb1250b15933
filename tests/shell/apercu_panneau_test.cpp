// The preview's list of features: its rows, the faulty features in red in the list and in the
// offscreen render, the selection that highlights and frames a feature, and the picking of a
// feature by a click in the view.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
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

// Eleven features whose file's order is not the output's (a pocket first, a slot third): three to
// check (depths of 0, a diameter below what four decimals hold), one corrected (a frame typed
// with rounded vectors), and a NOM that a CSV field must quote.
QByteArray Plaque_Melangee()
{
    const auto trou = [](int n, const char* nom, const char* diametre, const char* hauteur, int x) {
        return "[FEAT" + QByteArray::number(n) + "]\r\nTYPE_FEATURE=TYPE1\r\nNOM=" + nom +
               "\r\nDIAMETRE=" + diametre + "\r\nHAUTEUR=" + hauteur +
               "\r\n3D_ORI=" + QByteArray::number(x) + ";0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";
    };
    QByteArray plaque = "[FICHIER]\r\nNbFeatures=11\r\n";
    plaque +=
        "[FEAT1]\r\nTYPE_FEATURE=TYPE3\r\nNOM=Poche\r\nLONGUEUR=40\r\nLARGEUR=20\r\n"
        "RAYON=2\r\nHAUTEUR=5\r\n3D_ORI=0;60;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";
    plaque += trou(2, "Sans fond", "10", "0", 0);
    plaque +=
        "[FEAT3]\r\nTYPE_FEATURE=TYPE3\r\nNOM=Oblong\r\nLONGUEUR=30\r\nRAYON=5\r\n"
        "HAUTEUR=8\r\n3D_ORI=0;-40;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";
    plaque +=
        "[FEAT4]\r\nTYPE_FEATURE=TYPE1\r\nNOM=Incline\r\nDIAMETRE=6\r\nHAUTEUR=10\r\n"
        "3D_ORI=30;0;0\r\n3D_NOR=0.27;0.53;-0.8\r\n3D_DIR=0.89;-0.46;0\r\n";
    plaque += trou(5, "T5", "8", "10", 60);
    plaque += trou(6, "T6", "12", "10", 90);
    plaque += trou(7, "T7", "8", "10", 120);
    plaque += trou(8, "T8", "4", "10", 150);
    plaque += trou(9, "T9", "16", "10", 180);
    plaque += trou(10, "Sans fond 2", "10", "0", 210);
    plaque += trou(11, "Trou; \"minuscule\"", "0.00008", "10", 240);
    return plaque;
}

QStringList Colonne(const QAbstractItemModel& modele, int colonne)
{
    QStringList textes;
    for (int r = 0; r < modele.rowCount(); ++r) {
        textes << modele.data(modele.index(r, colonne)).toString();
    }
    return textes;
}

QStringList Sections(const QStringList& numeros)
{
    QStringList sections;
    for (const QString& n : numeros) sections << QStringLiteral("FEAT") + n;
    return sections;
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

    // --- Working through the list ------------------------------------------------------------

    // The rows come in the file's order, FEAT10 after FEAT9; numbers read as they are typed.
    void ordre_du_fichier_et_nombres()
    {
        Fenetre_Apercu fenetre;
        fenetre.Montre_Bibliotheque(Lit(Plaque_Melangee()));
        fenetre.Attends();
        const QAbstractItemModel& vue = *fenetre.panneau()->table()->model();
        QCOMPARE(Colonne(vue, Modele_Features::Section),
                 Sections({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
        QCOMPARE(vue.data(vue.index(10, Modele_Features::Dimensions)).toString(),
                 QStringLiteral("Ø0.00008 × 10"));
        QCOMPARE(vue.data(vue.index(10, Modele_Features::Nom)).toString(),
                 QStringLiteral("Trou; \"minuscule\""));
    }

    void texte_nombre_data()
    {
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("texte");
        QTest::newRow("entier") << 20.0 << "20";
        QTest::newRow("demi") << 12.5 << "12.5";
        QTest::newRow("petit") << 0.00008 << "0.00008";
        QTest::newRow("tres petit") << 1e-7 << "0.0000001";
        QTest::newRow("double d'une moitie") << 2 * (0.00008 / 2) << "0.00008";
        QTest::newRow("somme binaire") << 0.1 + 0.2 << "0.3";
        QTest::newRow("grand") << 123456.789 << "123456.789";
        QTest::newRow("negatif") << -2.25 << "-2.25";
        QTest::newRow("zero negatif") << -0.0 << "0";
        QTest::newRow("onze chiffres") << 1.2345678901 << "1.23456789";
    }

    void texte_nombre()
    {
        QFETCH(double, valeur);
        QFETCH(QString, texte);
        QCOMPARE(Texte_Nombre(valeur), texte);
    }

    // A click on a title sorts by that column, again the other way; the section by its number,
    // the dimensions by the main one, equal keys in the file's order.
    void tri_par_colonne()
    {
        Fenetre_Apercu fenetre;
        fenetre.Montre_Bibliotheque(Lit(Plaque_Melangee()));
        fenetre.Attends();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QTableView& table = *fenetre.panneau()->table();
        QHeaderView& entete = *table.horizontalHeader();
        const auto clique = [&entete](int colonne) {
            QTest::mouseClick(
                entete.viewport(), Qt::LeftButton, {},
                QPoint(entete.sectionViewportPosition(colonne) + 5, entete.height() / 2));
        };
        clique(Modele_Features::Dimensions);
        QCOMPARE(Colonne(*table.model(), Modele_Features::Section),
                 Sections({"11", "8", "4", "5", "7", "2", "10", "6", "9", "3", "1"}));
        clique(Modele_Features::Section);
        QCOMPARE(Colonne(*table.model(), Modele_Features::Section),
                 Sections({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
        clique(Modele_Features::Section);
        QCOMPARE(Colonne(*table.model(), Modele_Features::Section).first(),
                 QStringLiteral("FEAT11"));
        clique(Modele_Features::Nom);
        QCOMPARE(Colonne(*table.model(), Modele_Features::Nom).first(), QStringLiteral("Incline"));
    }

    // "à vérifier" and "corrigé" show only their rows; a selection they hide is dropped, and a
    // click in the view picks only a feature listed.
    void filtre_des_lignes()
    {
        Fenetre_Apercu fenetre;
        fenetre.Montre_Bibliotheque(Lit(Plaque_Melangee()));
        fenetre.Attends();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        Panneau_Features& panneau = *fenetre.panneau();
        QComboBox& choix = *panneau.choix_filtre();
        QCOMPARE(choix.currentText(), QStringLiteral("toutes"));
        panneau.Selectionne(2);  // the slot, sound
        QCOMPARE(panneau.Ligne_Selectionnee(), 2);
        choix.setCurrentIndex(choix.findText(QStringLiteral("à vérifier")));
        QCOMPARE(Colonne(*panneau.table()->model(), Modele_Features::Section),
                 Sections({"2", "10", "11"}));
        QCOMPARE(panneau.Ligne_Selectionnee(), -1);
        QVERIFY(!panneau.table()->currentIndex().isValid());
        // The slot is not listed: a click on it selects nothing.
        Vue_Apercu& vue = *fenetre.vue();
        vue.Vue_Dessus();
        QTest::mouseClick(&vue, Qt::LeftButton, {}, Ecran(vue.camera(), {0, -40, 0}).toPoint());
        QCOMPARE(panneau.Ligne_Selectionnee(), -1);
        QTest::mouseClick(&vue, Qt::LeftButton, {}, Ecran(vue.camera(), {210, 0, 0}).toPoint());
        QCOMPARE(panneau.Ligne_Selectionnee(), 9);
        QCOMPARE(panneau.table()->currentIndex().row(), 1);

        panneau.Filtre(Filtre_Lignes::Corrigees);
        QCOMPARE(choix.currentText(), QStringLiteral("corrigé"));
        QCOMPARE(Colonne(*panneau.table()->model(), Modele_Features::Section), Sections({"4"}));
        panneau.Filtre(Filtre_Lignes::Toutes);
        QCOMPARE(panneau.table()->model()->rowCount(), 11);
    }

    // F3 selects and frames the next feature to check in the list's order, Shift+F3 the one
    // before, going round; nothing to check, nothing changes.
    void probleme_suivant()
    {
        Fenetre_Apercu fenetre;
        fenetre.Montre_Bibliotheque(Lit(Plaque_Melangee()));
        fenetre.Attends();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        fenetre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        Panneau_Features& panneau = *fenetre.panneau();
        Vue_Apercu& vue = *fenetre.vue();
        vue.Vue_Dessus();
        const auto section = [&panneau] {
            return panneau.Ligne_Selectionnee() < 0
                       ? QString()
                       : panneau.modele()
                             ->lignes()[static_cast<std::size_t>(panneau.Ligne_Selectionnee())]
                             .section;
        };
        QStringList suite;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&fenetre, Qt::Key_F3);
            suite << section();
        }
        QCOMPARE(suite, Sections({"2", "10", "11", "2"}));
        // Framed: the hole FEAT2 (at the origin) is in the middle of the view.
        const QPointF centre = Ecran(vue.camera(), {0, 0, 0});
        QVERIFY(std::abs(centre.x() - vue.width() / 2.0) < 0.1 * vue.width());
        QVERIFY(std::abs(centre.y() - vue.height() / 2.0) < 0.1 * vue.height());
        QTest::keyClick(&fenetre, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(section(), QStringLiteral("FEAT11"));
        // In the list's order: sorted by dimensions, FEAT11 (the smallest) comes first.
        panneau.table()->sortByColumn(Modele_Features::Dimensions, Qt::AscendingOrder);
        panneau.Selectionne(-1);
        QVERIFY(panneau.Probleme_Suivant(1));
        QCOMPARE(section(), QStringLiteral("FEAT11"));
        QVERIFY(panneau.Probleme_Suivant(1));
        QCOMPARE(section(), QStringLiteral("FEAT2"));
        QVERIFY(panneau.Probleme_Suivant(-1));
        QCOMPARE(section(), QStringLiteral("FEAT11"));

        // A single feature to check: F3 goes round to it again, either way.
        QByteArray une = test::Feature_Trois();
        une.replace("HAUTEUR=20", "HAUTEUR=0");
        Fenetre_Apercu seule;
        seule.Montre_Bibliotheque(Lit(une));
        seule.Attends();
        for (const int sens : {1, 1, -1}) {
            QVERIFY(seule.panneau()->Probleme_Suivant(sens));
            QCOMPARE(seule.panneau()->Ligne_Selectionnee(), 0);
        }

        Fenetre_Apercu saine;
        saine.Montre_Bibliotheque(Lit(test::Feature_Trois()));
        saine.Attends();
        QVERIFY(!saine.panneau()->Probleme_Suivant(1));
        QCOMPARE(saine.panneau()->Ligne_Selectionnee(), -1);
        QCOMPARE(fenetre.findChild<QAction*>(QStringLiteral("actProblemeSuivant"))->shortcut(),
                 QKeySequence(Qt::Key_F3));
    }

    // The list as CSV: the rows and columns shown, in their order, a title line, fields with
    // ";" or quotes quoted, CR LF; copied, or saved as UTF-8 with a byte order mark.
    void liste_en_csv()
    {
        QTemporaryDir dossier;
        test::Dialogues_Simules dialogues;
        Fenetre_Apercu fenetre(nullptr, &dialogues);
        fenetre.Montre_Bibliotheque(Lit(Plaque_Melangee()));
        fenetre.Attends();
        Panneau_Features& panneau = *fenetre.panneau();
        panneau.Filtre(Filtre_Lignes::A_Verifier);
        QHeaderView& entete = *panneau.table()->horizontalHeader();
        entete.hideSection(Modele_Features::Famille);
        entete.hideSection(Modele_Features::Sorte);
        entete.moveSection(entete.visualIndex(Modele_Features::Problemes), 1);
        const QString attendu = QStringLiteral(
            "Section;Problèmes;Nom;Dimensions\r\n"
            "FEAT2;HAUTEUR nulle : paroi de hauteur nulle;Sans fond;Ø10 × 0\r\n"
            "FEAT10;HAUTEUR nulle : paroi de hauteur nulle;Sans fond 2;Ø10 × 0\r\n"
            "FEAT11;DIAMETRE / 2 inférieur à 0,00005 mm : rayon écrit 0, cercle dégénéré;"
            "\"Trou; \"\"minuscule\"\"\";Ø0.00008 × 10\r\n");
        QCOMPARE(panneau.Liste_CSV(), attendu);
        panneau.findChild<QPushButton*>(QStringLiteral("boutonCopier"))->click();
        QCOMPARE(QApplication::clipboard()->text(), attendu);

        const QString csv = dossier.filePath(QStringLiteral("liste.csv"));
        dialogues.reponses_enregistrer << dossier.filePath(QStringLiteral("liste"))
                                       << dossier.filePath(QStringLiteral("absent/liste.csv"));
        panneau.findChild<QPushButton*>(QStringLiteral("boutonEnregistrerCsv"))->click();
        QCOMPARE(dialogues.filtres_enregistrer, QStringList{"Fichier CSV (*.csv)"});
        QVERIFY(dialogues.propositions.value(0).endsWith(QStringLiteral("/plaque-controle.csv")));
        QFile fichier(csv);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.readAll(), QByteArray("\xEF\xBB\xBF") + attendu.toUtf8());
        QVERIFY(dialogues.messages.isEmpty());
        fenetre.Enregistre_Liste();
        QCOMPARE(dialogues.messages.size(), 1);
        QVERIFY(
            dialogues.messages.value(0).startsWith(QStringLiteral("ERREUR Enregistrement CSV : ")));
        QVERIFY(!QFileInfo::exists(dossier.filePath(QStringLiteral("absent"))));
    }

    void champs_csv_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("ecrit");
        QTest::newRow("simple") << "Trou D6"
                                << "Trou D6";
        QTest::newRow("point-virgule") << "a;b"
                                       << "\"a;b\"";
        QTest::newRow("guillemet") << "a \"b\""
                                   << "\"a \"\"b\"\"\"";
        QTest::newRow("retour") << "a\rb"
                                << "\"a\rb\"";
        QTest::newRow("saut de ligne") << "a\nb"
                                       << "\"a\nb\"";
        QTest::newRow("virgule") << "12,5"
                                 << "12,5";
        QTest::newRow("vide") << ""
                              << "";
    }

    // Each field as a spreadsheet reads it back: quoted where it holds the separator, a quote or
    // a line break, its quotes doubled; the others as they are.
    void champs_csv()
    {
        QFETCH(QString, champ);
        QFETCH(QString, ecrit);
        QStandardItemModel modele(1, 2);
        modele.setHorizontalHeaderLabels({QStringLiteral("Nom"), QStringLiteral("N;o")});
        modele.setItem(0, 0, new QStandardItem(champ));
        modele.setItem(0, 1, new QStandardItem(QStringLiteral("x")));
        QCOMPARE(Texte_CSV(modele, {0, 1}),
                 QStringLiteral("Nom;\"N;o\"\r\n") + ecrit + QStringLiteral(";x\r\n"));
    }

    // A long NOM does not push the problems out of view; the user widens any column; a wider
    // window gives the list its share.
    void colonnes_et_largeur()
    {
        QByteArray plaque = Plaque_Melangee();
        plaque.replace("NOM=Poche", "NOM=" + QByteArray(200, 'N'));
        Fenetre_Apercu fenetre;
        fenetre.Montre_Bibliotheque(Lit(plaque));
        fenetre.Attends();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QTableView& table = *fenetre.panneau()->table();
        QHeaderView& entete = *table.horizontalHeader();
        QVERIFY(entete.sectionViewportPosition(Modele_Features::Problemes) + 200 <=
                table.viewport()->width());
        QCOMPARE(entete.sectionResizeMode(Modele_Features::Nom), QHeaderView::Interactive);
        entete.resizeSection(Modele_Features::Nom, 400);
        QCOMPARE(entete.sectionSize(Modele_Features::Nom), 400);
        QCOMPARE(table.model()
                     ->data(table.model()->index(0, Modele_Features::Nom), Qt::ToolTipRole)
                     .toString(),
                 QString(200, QLatin1Char('N')));

        const int liste = fenetre.panneau()->width();
        const int vue = fenetre.vue()->width();
        fenetre.resize(fenetre.width() + 400, fenetre.height());
        QTRY_VERIFY(fenetre.panneau()->width() > liste + 120);
        QVERIFY(fenetre.vue()->width() > vue + 120);
        // The width the user gave a column stays.
        QCOMPARE(entete.sectionSize(Modele_Features::Nom), 400);
    }
};

QTEST_MAIN(Apercu_Panneau_Test)
#include "apercu_panneau_test.moc"
