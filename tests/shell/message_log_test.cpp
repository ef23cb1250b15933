// The log panel: printing from the top, the full-panel rule, the wipes, and a drawing that
// survives repaints and resizes.
#include <QTest>
#include <QTimer>

#include "message_log.h"

using brenvale::shell::MessageLOG;

namespace {

// Whether any pixel of the band [haut, haut + hauteur) differs from the panel's background.
bool Bande_Encree(const QImage& image, const QColor& fond, int haut, int hauteur, int gauche = 0,
                  int droite = -1)
{
    const QImage rendu = image.convertToFormat(QImage::Format_ARGB32);
    const qreal echelle = rendu.devicePixelRatio();
    const int x_fin = droite < 0 ? rendu.width() : static_cast<int>(droite * echelle);
    for (int y = static_cast<int>(haut * echelle);
         y < std::min(rendu.height(), static_cast<int>((haut + hauteur) * echelle)); ++y) {
        for (int x = static_cast<int>(gauche * echelle); x < x_fin; ++x) {
            if (rendu.pixelColor(x, y) != fond) return true;
        }
    }
    return false;
}

}  // namespace

class Message_Log_Test : public QObject {
    Q_OBJECT

private slots:
    void lignes_depuis_le_haut()
    {
        MessageLOG panneau;
        panneau.resize(300, 113);
        const int h = panneau.hauteur_ligne();
        QVERIFY(h > 0);
        panneau.Ajoute_Log(QStringLiteral("un"));
        panneau.Ajoute_Log(QString());  // an empty text still takes a line
        panneau.Ajoute_Log(QStringLiteral("trois"));
        QCOMPARE(panneau.lignes(), QStringList({"un", "", "trois"}));
        QCOMPARE(panneau.position_verticale(), 3 * h);
        const QColor fond = panneau.palette().color(QPalette::Base);
        QVERIFY(Bande_Encree(panneau.image(), fond, 0, h));
        QVERIFY(!Bande_Encree(panneau.image(), fond, h, h));
        QVERIFY(Bande_Encree(panneau.image(), fond, 2 * h, h));
    }

    // The panel is full once the print position reaches its height, exactly equal included; the
    // test comes before printing, so the line that starts above the edge is still printed.
    void regle_du_panneau_plein_data()
    {
        QTest::addColumn<int>("lignes_de_hauteur");  // panel height in lines, plus a remainder
        QTest::addColumn<int>("reste");
        QTest::addColumn<int>("lignes_avant_effacement");
        QTest::newRow("hauteur juste de 3 lignes") << 3 << 0 << 3;
        QTest::newRow("3 lignes et un pixel") << 3 << 1 << 4;
        QTest::newRow("3 lignes moins un pixel") << 3 << -1 << 3;
        QTest::newRow("une seule ligne") << 1 << 0 << 1;
        QTest::newRow("moins d'une ligne") << 0 << 2 << 1;
    }

    void regle_du_panneau_plein()
    {
        QFETCH(int, lignes_de_hauteur);
        QFETCH(int, reste);
        QFETCH(int, lignes_avant_effacement);
        MessageLOG panneau;
        const int h = panneau.hauteur_ligne();
        panneau.resize(200, lignes_de_hauteur * h + reste);
        for (int i = 1; i <= lignes_avant_effacement; ++i) {
            panneau.Ajoute_Log(QString::number(i));
        }
        QCOMPARE(panneau.lignes().size(), lignes_avant_effacement);
        panneau.Ajoute_Log(QStringLiteral("suivante"));
        QCOMPARE(panneau.lignes(), QStringList({"suivante"}));
        QCOMPARE(panneau.position_verticale(), h);
        // The wipe is a wipe of the drawing too: nothing of the earlier lines stays below.
        QVERIFY(!Bande_Encree(panneau.image(), panneau.palette().color(QPalette::Base), h,
                              panneau.height()));
    }

    void effacements()
    {
        MessageLOG panneau;
        panneau.resize(300, 113);
        panneau.Ajoute_Log(QStringLiteral("a"));
        panneau.Ajoute_Log(QStringLiteral("b"));
        panneau.Affiche_Message(QStringLiteral("Ecriture : /tmp/x.igs"));
        QCOMPARE(panneau.lignes(), QStringList({"Ecriture : /tmp/x.igs"}));
        panneau.Efface_Log();
        QVERIFY(panneau.lignes().isEmpty());
        QCOMPARE(panneau.position_verticale(), 0);
        QVERIFY(!Bande_Encree(panneau.image(), panneau.palette().color(QPalette::Base), 0,
                              panneau.height()));
        panneau.Ajoute_Log(QStringLiteral("premiere"));
        QCOMPARE(panneau.position_verticale(), panneau.hauteur_ligne());
    }

    // Message_Log wipes, lets pending events run (which see the wiped panel), then prints.
    void message_log_laisse_passer_les_evenements()
    {
        MessageLOG panneau;
        panneau.resize(300, 113);
        panneau.Ajoute_Log(QStringLiteral("ancienne"));
        QStringList vu_pendant;
        bool passe = false;
        QTimer::singleShot(0, &panneau, [&] {
            passe = true;
            vu_pendant = panneau.lignes();
            panneau.Ajoute_Log(QStringLiteral("pendant"));
        });
        panneau.Message_Log(QStringLiteral("Type de feature non traité"));
        QVERIFY(passe);
        QVERIFY(vu_pendant.isEmpty());
        QCOMPARE(panneau.lignes(), QStringList({"pendant", "Type de feature non traité"}));
    }

    void texte_long_coupe_au_bord()
    {
        MessageLOG panneau;
        panneau.resize(120, 113);
        panneau.Ajoute_Log(QString(400, QLatin1Char('W')));
        QCOMPARE(panneau.lignes().size(), 1);
        QCOMPARE(panneau.position_verticale(), panneau.hauteur_ligne());
        const QColor fond = panneau.palette().color(QPalette::Base);
        // Inked up to the right edge, nothing wrapped onto a second line.
        QVERIFY(Bande_Encree(panneau.image(), fond, 0, panneau.hauteur_ligne(), 110, 120));
        QVERIFY(
            !Bande_Encree(panneau.image(), fond, panneau.hauteur_ligne(), panneau.hauteur_ligne()));
    }

    // The text lives in the panel's own drawing: a repaint or a wider panel shows it again.
    void dessin_persistant()
    {
        MessageLOG panneau;
        panneau.resize(200, 113);
        panneau.Ajoute_Log(QStringLiteral("Relecture : plaque.feat"));
        const QColor fond = panneau.palette().color(QPalette::Base);
        QVERIFY(Bande_Encree(panneau.grab().toImage(), fond, 0, panneau.hauteur_ligne()));
        panneau.resize(400, 113);
        const QImage vue = panneau.grab().toImage();
        QCOMPARE(panneau.image().width(),
                 static_cast<int>(400 * panneau.image().devicePixelRatio()));
        QVERIFY(Bande_Encree(vue, fond, 0, panneau.hauteur_ligne(), 0, 200));
        QVERIFY(!Bande_Encree(vue, fond, 0, panneau.height(), 200, 400));
        QCOMPARE(panneau.lignes(), QStringList({"Relecture : plaque.feat"}));
    }
};

QTEST_MAIN(Message_Log_Test)
#include "message_log_test.moc"
