// The about box's texts, size and look.
#include <QFontDatabase>
#include <QLabel>
#include <QTest>

#include "a_propos.h"
#include "brenvale_version.h"
#include "identite.h"

using brenvale::shell::frmAbout;

class A_Propos_Test : public QObject {
    Q_OBJECT

private slots:
    void textes_et_taille()
    {
        frmAbout boite;
        QCOMPARE(boite.windowTitle(), QStringLiteral("A propos Brenvale V0.3.0"));
        QCOMPARE(boite.lblVersion->text(), QStringLiteral("Version 0.3.0"));
        QCOMPARE(boite.lblTitle->text(), QStringLiteral("Brenvale V0.3.0"));
        QVERIFY(boite.lblTitle->font().bold() && boite.lblTitle->font().italic());
        QCOMPARE(boite.size(), QSize(467, 299));
        QCOMPARE(boite.minimumSize(), boite.maximumSize());
        QVERIFY(!boite.isModal());
        QVERIFY(!(boite.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(boite.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(boite.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!boite.Image1->pixmap().isNull());
    }

    void garantie_lisible()
    {
        frmAbout boite;
        const QString texte = boite.Warranty->text();
        QVERIFY2(texte.size() > 800 && texte.size() < 1200,
                 qPrintable(QString::number(texte.size())));
        // The licence's own terms, in French as the rest of the window: no warranty, no
        // liability.
        for (const char* terme :
             {"licence Apache, version 2.0", "« EN L'ÉTAT »",
              "SANS GARANTIE NI CONDITION D'AUCUNE SORTE", "ne pourra être tenu responsable"}) {
            QVERIFY2(texte.contains(QString::fromUtf8(terme)), terme);
        }
        // The system's fixed-pitch face. The offscreen platform on Windows (the tests' platform
        // under wine) has no theme to name one and gives its general face in its place.
        QCOMPARE(boite.Warranty->font().family(),
                 QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
#ifndef _WIN32
        QVERIFY(QFontInfo(boite.Warranty->font()).fixedPitch());
#endif
        QVERIFY(boite.Warranty->wordWrap());
        // The whole text fits the designed frame.
        const QRect place = boite.Warranty->contentsRect().adjusted(4, 4, -4, -4);
        const QRect besoin =
            QFontMetrics(boite.Warranty->font()).boundingRect(place, Qt::TextWordWrap, texte);
        QVERIFY2(besoin.height() <= place.height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(besoin.height()).arg(place.height())));
    }

    // The texts that embed "V0.3.0" are the system's own; the project's one version number (the
    // generated header, from CMake's project()) must agree with them, so that the package, both
    // programs' --version and the windows never show different versions.
    void version_du_projet()
    {
        QCOMPARE(QStringLiteral(BRENVALE_VERSION), QStringLiteral("0.3.0"));
        QCOMPARE(BRENVALE_VERSION_MAJOR, 0);
        QCOMPARE(BRENVALE_VERSION_MINOR, 3);
        QCOMPARE(BRENVALE_VERSION_PATCH, 0);
        QCOMPARE(brenvale::shell::Titre_Application(), QStringLiteral("Brenvale V0.3.0"));
        QCOMPARE(brenvale::shell::Version_Application(), QStringLiteral("0.3.0"));
    }

    // The engraved rule: grey over white at the height of the designed lines.
    void filet_grave()
    {
        frmAbout boite;
        const QImage image = boite.grab().toImage();
        const qreal echelle = image.devicePixelRatio();
        const auto pixel = [&](int x, int y) {
            return image.pixelColor(static_cast<int>(x * echelle), static_cast<int>(y * echelle));
        };
        QCOMPARE(pixel(200, 48), QColor(128, 128, 128));
        QCOMPARE(pixel(200, 49), QColor(Qt::white));
        QCOMPARE(pixel(4, 48), QColor(Qt::white));
    }
};

QTEST_MAIN(A_Propos_Test)
#include "a_propos_test.moc"
