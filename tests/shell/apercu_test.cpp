// The 3D preview: the camera's moves, offscreen renderings of the view, and the window following
// the library of the main window. The scene it draws is tested with the conversion layer.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <numbers>

#include "affichage_travail.h"
#include "apercu/fenetre_apercu.h"
#include "apercu/panneau.h"
#include "doubles.h"
#include "fenetre.h"
#include "import/relecture.h"

using namespace brenvale;
using namespace brenvale::shell;

namespace {

constexpr double Pi = std::numbers::pi;

Attributs_DE De(std::int32_t couleur, std::int32_t masque = 0, std::int32_t matrice = 0)
{
    return {matrice, couleur, masque, 0, 0};
}

// A library of one plain hole: radius 10, depth 20, at the origin, its depth axis Z turned by
// `inclinaison` degrees about X.
Bibliotheque_Feature Un_Trou(double inclinaison = 0)
{
    const double a = inclinaison * Pi / 180;
    Bibliotheque_Feature b;
    b.Circulaires.resize(2);
    auto& f = b.Circulaires[1];
    f.Nom = "T";
    f.Libelle = "FEAT1 (TYPE1)";
    f.Axe_X = {1, 0, 0};
    f.Axe_Y = {0, std::cos(a), std::sin(a)};
    f.Axe_Z = {0, -std::sin(a), std::cos(a)};
    f.Rayon = 10;
    f.Hauteur = 20;
    b.Nb_Circulaires = 1;
    b.Nb_Lus = 1;
    return b;
}

Bibliotheque_Feature Plaque_Exemple()
{
    Bibliotheque_Feature b;
    Table_Familles t;
    Defaut_Familles(t);
    Messagerie_Muette muette;
    if (Relecture_Feature(BRENVALE_EXEMPLE, b, t, muette) != 0) qFatal("exemple illisible");
    return b;
}

// Pixels of IGES colour `couleur`: nearer to it than to the background and to every other IGES
// colour, so that antialiased edges count when they are mostly the line's.
bool De_Couleur(QRgb p, int couleur)
{
    const auto distance = [p](const QColor& c) {
        const int r = qRed(p) - c.red(), g = qGreen(p) - c.green(), b = qBlue(p) - c.blue();
        return r * r + g * g + b * b;
    };
    const int d = distance(Couleur_Iges(couleur));
    if (d >= distance(Couleur_Fond())) return false;
    for (int k = 1; k <= 8; ++k) {
        if (k != couleur && distance(Couleur_Iges(k)) <= d) return false;
    }
    return true;
}

bool Couleur_Pres_De(const QImage& image, QPointF p, int couleur, int rayon = 2)
{
    for (int dy = -rayon; dy <= rayon; ++dy) {
        for (int dx = -rayon; dx <= rayon; ++dx) {
            const QPoint q(qRound(p.x()) + dx, qRound(p.y()) + dy);
            if (image.rect().contains(q) && De_Couleur(image.pixel(q), couleur)) return true;
        }
    }
    return false;
}

// The box of the pixels drawn in IGES colour `couleur`, or with 0 in any colour from 2 to 7 (the
// overlay text is near white, and the libraries drawn here use neither 1 nor 8); empty when there
// is none.
QRect Boite_Dessin(const QImage& image, int couleur = 0)
{
    QRect boite;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            bool oui = false;
            for (int k = 1; k <= 8 && !oui; ++k) {
                oui = (couleur == 0 ? k >= 2 && k <= 7 : k == couleur) && De_Couleur(p, k);
            }
            if (oui) boite |= QRect(x, y, 1, 1);
        }
    }
    return boite;
}

// A view shown on the offscreen screen, so that its first drawing (and framing) has happened.
void Montre(Vue_Apercu& vue, Scene_Bibliotheque scene, QSize taille = {400, 400})
{
    vue.resize(taille);
    vue.Montre(std::move(scene));
    vue.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vue));
    vue.grab();
}

QImage Image(Vue_Apercu& vue) { return vue.grab().toImage(); }

// The frame drawn while the view moves: no antialiasing, lines traced straight into an image.
QImage Image_En_Mouvement(Vue_Apercu& vue)
{
    QImage image(vue.size(), QImage::Format_RGB32);
    QPainter peintre(&image);
    vue.Dessine(peintre, true);
    return image;
}

void Envoie_Glisse(Vue_Apercu& vue, Qt::MouseButton bouton, QPointF de, QPointF a)
{
    QMouseEvent appui(QEvent::MouseButtonPress, de, vue.mapToGlobal(de), bouton, bouton,
                      Qt::NoModifier);
    QApplication::sendEvent(&vue, &appui);
    QMouseEvent mouvement(QEvent::MouseMove, a, vue.mapToGlobal(a), Qt::NoButton, bouton,
                          Qt::NoModifier);
    QApplication::sendEvent(&vue, &mouvement);
    QMouseEvent lache(QEvent::MouseButtonRelease, a, vue.mapToGlobal(a), bouton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&vue, &lache);
}

QPointF Ecran(const Camera_Apercu& camera, const Point3D& p)
{
    const auto e = camera.Projette(p);
    return {e.x, e.y};
}

}  // namespace

class Apercu_Test : public QObject {
    Q_OBJECT

private slots:
    // --- The camera moved by the mouse ----------------------------------------------------------

    void souris_orbite()
    {
        Vue_Apercu vue;
        Montre(vue, Construit_Scene(Un_Trou()));
        vue.Vue_Isometrique();
        const Camera_Apercu avant = vue.camera();
        Envoie_Glisse(vue, Qt::LeftButton, QPointF(120, 150), QPointF(150, 130));
        // Turned, still a rotation, and the model's Z axis still upright on the screen.
        const auto& r = vue.camera().Axes();
        QVERIFY(r != avant.Axes());
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const double d =
                    r[3 * i] * r[3 * j] + r[3 * i + 1] * r[3 * j + 1] + r[3 * i + 2] * r[3 * j + 2];
                QVERIFY(std::abs(d - (i == j ? 1 : 0)) < 1e-9);
            }
        }
        QVERIFY(std::abs(r[2]) < 1e-9);  // Z has no part along the screen's horizontal
        QVERIFY(r[5] > 0);               // and points up
        // Centred on the target, the target does not move.
        QVERIFY(QLineF(Ecran(vue.camera(), avant.Cible()), QPointF(200, 200)).length() < 1e-9);
    }

    void souris_deplacement_data()
    {
        QTest::addColumn<Qt::MouseButton>("bouton");
        QTest::newRow("bouton du milieu") << Qt::MiddleButton;
        QTest::newRow("bouton droit") << Qt::RightButton;
    }

    void souris_deplacement()
    {
        QFETCH(Qt::MouseButton, bouton);
        Vue_Apercu vue;
        Montre(vue, Construit_Scene(Un_Trou()));
        vue.Vue_Isometrique();
        const Camera_Apercu avant = vue.camera();
        const Point3D p{10, 0, 20};
        const QPointF de(120, 150), a(150, 130);
        Envoie_Glisse(vue, bouton, de, a);
        // The model follows the cursor, pixel for pixel.
        const QPointF deplacement = Ecran(vue.camera(), p) - Ecran(avant, p);
        QVERIFY(QLineF(deplacement, a - de).length() < 1e-9);
    }

    void souris_zoom_vers_le_curseur()
    {
        Vue_Apercu vue;
        Montre(vue, Construit_Scene(Un_Trou()));
        vue.Vue_Isometrique();
        const Camera_Apercu avant = vue.camera();
        const QPointF de(120, 150);
        // The model point under the cursor stays under it; one notch zooms by 20 %.
        const Point3D sous_curseur = [&] {
            // Solve for the point of the plane through the target that lands at (120, 150).
            const auto& r = avant.Axes();
            const double s = avant.Echelle();
            const double dx = (de.x() - 200) / s, dy = -(de.y() - 200) / s;
            const Point3D& c = avant.Cible();
            return Point3D{c.X + dx * r[0] + dy * r[3], c.Y + dx * r[1] + dy * r[4],
                           c.Z + dx * r[2] + dy * r[5]};
        }();
        QWheelEvent roue(de, vue.mapToGlobal(de), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(&vue, &roue);
        QVERIFY(std::abs(vue.camera().Echelle() / avant.Echelle() - 1.2) < 1e-9);
        const QPointF apres = Ecran(vue.camera(), sous_curseur);
        QVERIFY2(QLineF(apres, de).length() < 1e-6, qPrintable(QString::number(apres.x())));
    }

    // --- Offscreen renderings --------------------------------------------------------------------

    void trou_vu_de_dessus_data()
    {
        QTest::addColumn<bool>("isometrique");
        QTest::addColumn<bool>("en_mouvement");
        QTest::newRow("dessus") << false << false;
        QTest::newRow("isometrique") << true << false;
        QTest::newRow("dessus en mouvement") << false << true;
        QTest::newRow("isometrique en mouvement") << true << true;
    }

    void trou_vu_de_dessus()
    {
        // The rim circle (colour 7) lies where the projection puts it, and nowhere else.
        QFETCH(bool, isometrique);
        QFETCH(bool, en_mouvement);
        Vue_Apercu vue;
        Montre(vue, Construit_Scene(Un_Trou()));
        vue.camera().Vue_Dessus();
        if (isometrique) vue.camera().Vue_Isometrique();
        vue.camera().Echelle(8);
        vue.camera().Cible({0, 0, 0});
        const QImage image = en_mouvement ? Image_En_Mouvement(vue) : Image(vue);
        if (!isometrique) {
            // Seen from the top: centred, 80 pixels across.
            QCOMPARE(Ecran(vue.camera(), {10, 0, 0}), QPointF(280, 200));
        }
        int trouves = 0;
        for (int i = 0; i < 72; ++i) {
            const double t = i * 2 * Pi / 72;
            trouves += Couleur_Pres_De(
                image, Ecran(vue.camera(), {10 * std::cos(t), 10 * std::sin(t), 0}), 7);
        }
        QVERIFY2(trouves >= 70, qPrintable(QString::number(trouves)));
        // No rim pixel away from the circle: each lies within 2.5 pixels of one of its points.
        QVector<QPointF> cercle;
        for (int i = 0; i < 720; ++i) {
            const double t = i * 2 * Pi / 720;
            cercle << Ecran(vue.camera(), {10 * std::cos(t), 10 * std::sin(t), 0});
        }
        int egares = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!De_Couleur(image.pixel(x, y), 7)) continue;
                double d = 1e9;
                for (const QPointF& c : cercle) d = std::min(d, QLineF(c, QPointF(x, y)).length());
                egares += d > 2.5;
            }
        }
        QCOMPARE(egares, 0);
    }

    void cadre_inclinaison_data()
    {
        QTest::addColumn<double>("inclinaison");
        QTest::addColumn<bool>("en_mouvement");
        QTest::newRow("0 degre") << 0.0 << false;
        QTest::newRow("30 degres") << 30.0 << false;
        QTest::newRow("60 degres") << 60.0 << false;
        QTest::newRow("30 degres en mouvement") << 30.0 << true;
    }

    void cadre_inclinaison()
    {
        // Seen from the top, the rim of a hole tilted by a is an ellipse: its height over width
        // is cos a.
        QFETCH(double, inclinaison);
        QFETCH(bool, en_mouvement);
        Vue_Apercu vue;
        Montre(vue, Construit_Scene(Un_Trou(inclinaison)));
        vue.camera().Vue_Dessus();
        vue.camera().Echelle(12);
        vue.camera().Cible({0, 0, 0});
        const QRect boite = Boite_Dessin(en_mouvement ? Image_En_Mouvement(vue) : Image(vue), 7);
        QVERIFY(!boite.isEmpty());
        const double rapport = (boite.height() - 1.0) / (boite.width() - 1.0);
        QVERIFY2(std::abs(rapport - std::cos(inclinaison * Pi / 180)) < 0.02,
                 qPrintable(QString::number(rapport)));
        QVERIFY(std::abs(boite.width() - 1 - 240) <= 2);
    }

    void tout_voir_data()
    {
        QTest::addColumn<QString>("vue");
        QTest::addColumn<QSize>("taille");
        for (const char* v : {"actDessus", "actFace", "actIsometrique"}) {
            QTest::addRow("%s large", v) << QString::fromLatin1(v) << QSize(500, 300);
            QTest::addRow("%s haute", v) << QString::fromLatin1(v) << QSize(300, 500);
        }
    }

    void tout_voir()
    {
        // After the user has zoomed into a corner and slid away, the fit command shows every
        // feature, filling most of the image; so does each standard view.
        QFETCH(QString, vue);
        QFETCH(QSize, taille);
        Fenetre_Apercu fenetre;
        fenetre.Montre_Bibliotheque(Plaque_Exemple());
        fenetre.Attends();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        Vue_Apercu& v = *fenetre.vue();
        v.setMinimumSize(taille);
        v.setMaximumSize(taille);
        fenetre.adjustSize();
        QTRY_COMPARE(v.size(), taille);
        auto* commande = fenetre.findChild<QAction*>(vue);
        QVERIFY(commande);
        commande->trigger();
        for (auto* action : {commande, fenetre.findChild<QAction*>("actToutVoir")}) {
            v.camera().Zoom(20, 10, 10);
            v.camera().Deplace(300, -200);
            action->trigger();
            const auto e = Etendue(v.scene().groupes, v.camera().Application());
            QVERIFY(e.x_min >= 0 && e.x_max <= taille.width());
            QVERIFY(e.y_min >= 0 && e.y_max <= taille.height());
            QVERIFY(e.x_max - e.x_min > 0.85 * taille.width() ||
                    e.y_max - e.y_min > 0.85 * taille.height());
            const QRect boite = Boite_Dessin(Image(v));
            QVERIFY(boite.width() > 0.8 * taille.width() || boite.height() > 0.8 * taille.height());
            QVERIFY(QRect(QPoint(0, 0), taille).adjusted(2, 2, -2, -2).contains(boite));
        }
        QCOMPARE(fenetre.findChild<QAction*>("actToutVoir")->shortcut(), QKeySequence(Qt::Key_F));
    }

    void entites_masquees_non_dessinees()
    {
        // A visible red line and a blanked green one, and a visible yellow arc placed by a
        // blanked matrix: red and yellow are drawn, green is not, and the matrix is not.
        Scene_Apercu s;
        s.Ligne({-10, -10, 0}, {10, -10, 0}, De(2));
        s.Ligne({-10, 10, 0}, {10, 10, 0}, De(3, 1));
        Matrice3x3 m;
        m.m[0] = m.m[4] = m.m[8] = 1;
        const auto matrice = s.Matrice(m, {0, 5, 0}, De(6, 1));
        s.Arc({}, {3, 0, 0}, {3, 0, 0}, De(5, 0, matrice));
        Scene_Bibliotheque scene;
        scene.groupes = s.Prend_Groupes();
        scene.nb_features = 1;
        Vue_Apercu vue;
        Montre(vue, std::move(scene));
        vue.camera().Vue_Dessus();
        vue.camera().Echelle(10);
        vue.camera().Cible({0, 0, 0});
        const QImage image = Image(vue);
        QVERIFY(!Boite_Dessin(image, 2).isEmpty());
        QVERIFY(Boite_Dessin(image, 3).isEmpty());
        QVERIFY(Boite_Dessin(image, 6).isEmpty());
        const QRect arc = Boite_Dessin(image, 5);
        QVERIFY(std::abs(arc.center().y() - (200 - 50)) <= 1);
        QVERIFY(std::abs(arc.width() - 61) <= 2);
    }

    // A scene of many pieces is drawn on a worker thread: the view shows the background until
    // the frame is ready, then the frame; a move of the camera asks for a new one.
    void grande_scene_dessinee_a_part()
    {
        Scene_Bibliotheque scene;
        Groupe_Apercu groupe;
        groupe.couleur = 2;
        for (int i = 0; i < 60'000; ++i) {
            const float x = static_cast<float>(i % 300), y = static_cast<float>(i / 300);
            groupe.segments.push_back({{x, y, 0}, {x + 0.5f, y, 0}});
        }
        scene.groupes.push_back(std::move(groupe));
        scene.nb_features = 1;
        Vue_Apercu vue;
        vue.resize(400, 400);
        vue.Montre(std::move(scene));
        vue.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vue));
        QTRY_VERIFY(!vue.Dessin_En_Cours());
        QVERIFY(!Boite_Dessin(Image(vue), 2).isEmpty());
        const QRect avant = Boite_Dessin(Image(vue), 2);
        vue.camera().Zoom(0.5, 200, 200);
        vue.update();
        QTRY_VERIFY(vue.Dessin_En_Cours() || Boite_Dessin(Image(vue), 2) != avant);
        QTRY_VERIFY(!vue.Dessin_En_Cours());
        QTRY_VERIFY(Boite_Dessin(Image(vue), 2).width() < avant.width());
    }

    // The keyboard moves the view as the mouse does: arrows turn it by 15 degrees, Shift and an
    // arrow slide it by a tenth of the view, + and - zoom about the middle.
    void clavier()
    {
        Vue_Apercu vue;
        Montre(vue, Construit_Scene(Un_Trou()));
        vue.Vue_Isometrique();
        vue.setFocus();
        const auto droite = [&vue] {
            const auto& r = vue.camera().Axes();
            return Point3D{r[0], r[1], r[2]};
        };
        const Point3D avant = droite();
        QTest::keyClick(&vue, Qt::Key_Right);
        // Turned about the model's Z axis by 15 degrees.
        QVERIFY(std::abs(Produit_Scalaire(avant, droite()) - std::cos(Pi / 12)) < 1e-9);
        QVERIFY(std::abs(droite().Z - avant.Z) < 1e-9);
        QTest::keyClick(&vue, Qt::Key_Left);
        QVERIFY(std::abs(Produit_Scalaire(avant, droite()) - 1) < 1e-9);

        const Point3D p{10, 0, 20};
        const QPointF ecran = Ecran(vue.camera(), p);
        QTest::keyClick(&vue, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(QLineF(Ecran(vue.camera(), p), ecran + QPointF(40, 0)).length() < 1e-6);

        const double echelle = vue.camera().Echelle();
        const Point3D centre = vue.camera().Cible();
        QTest::keyClick(&vue, Qt::Key_Plus);
        QVERIFY(std::abs(vue.camera().Echelle() / echelle - 1.2) < 1e-9);
        QTest::keyClick(&vue, Qt::Key_Minus);
        QVERIFY(std::abs(vue.camera().Echelle() / echelle - 1) < 1e-9);
        QVERIFY(QLineF(Ecran(vue.camera(), centre), QPointF(200, 200)).length() < 1e-6);
        // A key the view does not use goes on.
        QTest::keyClick(&vue, Qt::Key_A);
        QVERIFY(std::abs(vue.camera().Echelle() / echelle - 1) < 1e-9);
    }

    // The sketch holds every n-th piece of each group, in order, and no markers.
    void esquisse()
    {
        std::vector<Groupe_Apercu> groupes(2);
        groupes[0].couleur = 2;
        groupes[1].couleur = 5;
        groupes[1].calque = Calque_Apercu::Surfaces;
        for (int i = 0; i < 10; ++i) {
            const float x = static_cast<float>(i);
            groupes[0].segments.push_back({{x, 0, 0}, {x, 1, 0}});
            groupes[1].arcs.push_back({{x, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1});
            groupes[0].points.push_back({x, 0, 0});
        }
        const auto e = Esquisse(groupes, 4);
        QCOMPARE(e.size(), std::size_t{2});
        QCOMPARE(e[0].couleur, 2);
        QCOMPARE(e[1].calque, Calque_Apercu::Surfaces);
        QCOMPARE(e[0].segments.size(), std::size_t{3});
        QCOMPARE(e[0].segments[1].a[0], 4.0f);
        QCOMPARE(e[1].arcs.size(), std::size_t{3});
        QCOMPARE(e[1].arcs[2].centre[0], 8.0f);
        QVERIFY(e[0].points.empty());
    }

    // While it moves, a scene of many pieces all in view draws its sketch; the same view at rest,
    // or zoomed on a few of them, draws them all.
    void esquisse_en_mouvement()
    {
        Scene_Bibliotheque scene;
        Groupe_Apercu groupe;
        groupe.couleur = 2;
        for (int i = 0; i < 200'000; ++i) {
            const float x = static_cast<float>(i % 500), y = static_cast<float>(i / 500);
            groupe.segments.push_back({{x, y, 0}, {x + 0.5f, y, 0}});
        }
        scene.groupes.push_back(std::move(groupe));
        scene.nb_features = 1;
        Vue_Apercu vue;
        vue.resize(400, 400);
        vue.Montre(std::move(scene));
        vue.camera().Vue_Dessus();
        vue.camera().Taille(400, 400);
        vue.camera().Cadre(vue.scene().groupes);
        QImage image(400, 400, QImage::Format_RGB32);
        {
            QPainter peintre(&image);
            vue.Dessine(peintre, true);
        }
        QVERIFY(vue.Esquisse_Dessinee());
        QVERIFY(vue.Nb_Traits() < 60'000);
        QVERIFY(!Boite_Dessin(image, 2).isEmpty());
        {
            QPainter peintre(&image);
            vue.Dessine(peintre, false);
        }
        QVERIFY(!vue.Esquisse_Dessinee());
        QCOMPARE(vue.Nb_Traits(), 200'000);
        // Zoomed on a corner: a few hundred pieces in view, all drawn while moving.
        const QPointF coin = Ecran(vue.camera(), {0, 0, 0});
        vue.camera().Zoom(40, coin.x(), coin.y());
        {
            QPainter peintre(&image);
            vue.Dessine(peintre, true);
        }
        QVERIFY(!vue.Esquisse_Dessinee());
        QVERIFY(vue.Nb_Traits() > 0);
    }

    // While the preview is built, its status bar shows the progress and "Annuler"; cancelled, the
    // view says so and shows nothing of an earlier plate, and the command builds it again.
    void construction_annulee()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("grande.feat"));
        QByteArray grande = "[FICHIER]\r\nNbFeatures=20000\r\n";
        for (int i = 1; i <= 20000; ++i) {
            grande += "[FEAT" + QByteArray::number(i) +
                      "]\r\nTYPE_FEATURE=TYPE1\r\nDIAMETRE=10\r\nHAUTEUR=20\r\n"
                      "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";
        }
        test::Ecrit(chemin, grande);
        test::Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.Ouvre_Feature(chemin);
        fenetre.Attends_Travail();
        fenetre.findChild<QAction*>("mnuApercu")->trigger();
        QPointer<Fenetre_Apercu> apercu = fenetre.apercu();
        QVERIFY(apercu->En_Construction());
        Affichage_Travail& affichage = *apercu->affichage_travail();
        QVERIFY(affichage.barre_progression()->isVisible());
        QVERIFY(affichage.bouton_annuler()->isVisible());
        QVERIFY(affichage.etape()->text().startsWith(QStringLiteral("Aperçu")));
        QTest::mouseClick(affichage.bouton_annuler(), Qt::LeftButton);
        apercu->Attends();
        QVERIFY(apercu->Construction_Annulee());
        QCOMPARE(apercu->vue()->Message(), Texte_Construction_Annulee());
        QVERIFY(apercu->vue()->scene().Vide());
        QCOMPARE(apercu->panneau()->modele()->rowCount(), 0);
        QVERIFY(!affichage.bouton_annuler()->isVisible());

        fenetre.findChild<QAction*>("mnuApercu")->trigger();
        QCOMPARE(fenetre.apercu(), apercu.data());
        apercu->Attends();
        QVERIFY(!apercu->Construction_Annulee());
        QCOMPARE(apercu->vue()->scene().nb_features, 20000);
        QCOMPARE(apercu->panneau()->modele()->rowCount(), 20000);
    }

    void bibliotheque_vide()
    {
        Vue_Apercu vue;
        Montre(vue, Construit_Scene(Bibliotheque_Feature{}));
        QCOMPARE(vue.Message(), QStringLiteral("Bibliothèque vide : ouvrez un fichier FEATURE"));
        const QImage image = Image(vue);
        QVERIFY(Boite_Dessin(image).isEmpty());
        // The text is written across the middle of the view.
        int texte = 0;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 180; y < 220; ++y) texte += qGray(image.pixel(x, y)) > 200;
        }
        QVERIFY(texte > 50);
    }

    void suit_la_bibliotheque()
    {
        // Opened on an empty library, the preview shows the library each open command reads;
        // closed and opened again, it shows the current one at once.
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("plaque.feat"));
        test::Ecrit(chemin, test::Feature_Trois());
        test::Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.findChild<QAction*>("mnuApercu")->trigger();
        QPointer<Fenetre_Apercu> apercu = fenetre.apercu();
        QVERIFY(apercu);
        apercu->Attends();
        QVERIFY(apercu->isVisible());
        QVERIFY(!apercu->isModal());
        QCOMPARE(apercu->vue()->Message(), Texte_Bibliotheque_Vide());

        dialogues.reponses_ouvrir << chemin;
        fenetre.findChild<QAction*>("mnuImport")->trigger();
        fenetre.Attends_Travail();
        apercu->Attends();
        QCOMPARE(fenetre.apercu(), apercu.data());
        QCOMPARE(apercu->vue()->scene().nb_features, 3);
        QVERIFY(apercu->vue()->Message().isEmpty());
        QCOMPARE(apercu->windowTitle(), QStringLiteral("Aperçu 3D - plaque.feat"));
        QVERIFY(!Boite_Dessin(Image(*apercu->vue())).isEmpty());

        fenetre.findChild<QAction*>("mnuApercu")->trigger();
        QCOMPARE(fenetre.apercu(), apercu.data());
        apercu->close();
        QTRY_VERIFY(apercu.isNull());
        QVERIFY(!fenetre.apercu());
        fenetre.findChild<QAction*>("mnuApercu")->trigger();
        QVERIFY(fenetre.apercu());
        // Built off the window's thread: the view says so until it is there.
        QCOMPARE(fenetre.apercu()->vue()->Message(), brenvale::shell::Texte_Construction());
        fenetre.apercu()->Attends();
        QCOMPARE(fenetre.apercu()->vue()->scene().nb_features, 3);
    }
};

QTEST_MAIN(Apercu_Test)
#include "apercu_test.moc"
