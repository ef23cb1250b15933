// What a user meets first and around the reading: Qt's dialogs in French, the usual shortcuts
// beside the access keys, and the log line of the check.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "demarrage.h"
#include "doubles.h"
#include "fenetre.h"

using brenvale::shell::Feat_Frm;
using brenvale::shell::test::Dialogues_Simules;
using brenvale::shell::test::Ecrit;
using brenvale::shell::test::Feature_Trois;

class Demarrage_Test : public QObject {
    Q_OBJECT

private slots:
    // The open dialog in Qt's own widgets (the offscreen platform has no native one) speaks French
    // once Qt's translations are installed, as the program does at start.
    void dialogue_en_francais()
    {
        QTranslator* traducteur = brenvale::shell::Installe_Traductions_Qt(*qApp);
        QVERIFY2(traducteur != nullptr, "qtbase_fr introuvable (paquet qt6-translations-l10n)");
        QFileDialog dialogue(nullptr, QString(), QString(),
                             QStringLiteral("Fichier FEATURE (*.feat)"));
        dialogue.setOption(QFileDialog::DontUseNativeDialog);
        dialogue.setAcceptMode(QFileDialog::AcceptOpen);
        auto* regarder = dialogue.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(regarder != nullptr);
        QCOMPARE(regarder->text(), QStringLiteral("Voir dans :"));
        auto* boutons = dialogue.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(boutons != nullptr);
        QCOMPARE(boutons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Annuler"));
        QCoreApplication::removeTranslator(traducteur);
        delete traducteur;
    }

    // A name typed without an extension in the real save dialog gets the first of the filter's
    // ("Fichier STEP (*.stp *.step)" has two), and one typed with its own keeps it.
    void extension_du_dialogue_d_enregistrement_data()
    {
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("choisi");
        QTest::newRow("IGES") << "Fichier IGES (*.igs)"
                              << "piece"
                              << "piece.igs";
        QTest::newRow("STEP") << "Fichier STEP (*.stp *.step)"
                              << "piece"
                              << "piece.stp";
        QTest::newRow("STEP, .step tapé") << "Fichier STEP (*.stp *.step)"
                                          << "piece.step"
                                          << "piece.step";
    }

    void extension_du_dialogue_d_enregistrement()
    {
        QFETCH(QString, filtre);
        QFETCH(QString, tape);
        QFETCH(QString, choisi);
        QTemporaryDir dossier;
        bool repondu = false;
        QTimer::singleShot(0, [&] {
            auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialogue == nullptr) {
                return;
            }
            auto* nom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (nom == nullptr) {
                dialogue->reject();
                return;
            }
            // As a user does: the name typed, then Enter.
            nom->setText(tape);
            repondu = true;
            QTest::keyClick(nom, Qt::Key_Return);
        });
        brenvale::shell::Dialogues_Qt dialogues;
        const QString resultat =
            dialogues.enregistrer_fichier(nullptr, filtre, dossier.filePath(QStringLiteral("x")));
        QVERIFY(repondu);
        QCOMPARE(QFileInfo(resultat).fileName(), choisi);
    }

    void raccourcis()
    {
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        const auto action = [&fenetre](const char* nom) {
            return fenetre.findChild<QAction*>(QString::fromLatin1(nom));
        };
        QCOMPARE(action("mnuImport")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(action("mnuIges")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(action("mnuQuiter")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        // The access keys stay.
        QCOMPARE(action("mnuImport")->text(), QStringLiteral("&Ouvrir Fichier Import"));
        QCOMPARE(action("mnuQuiter")->text(), QStringLiteral("&Quitter"));

        // Ctrl+O in the window runs the open command.
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QTest::keyClick(&fenetre, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogues.filtres_ouvrir.size(), 1);
    }

    // After a reading, one more log line when the check finds problems, and none for a sound plate.
    void ligne_du_controle_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QStringList>("journal");
        QTest::newRow("saine") << Feature_Trois()
                               << QStringList{"Relecture : %1",
                                              "Fin de Relecture : 3 Feature(s) trouvé(s)"};
        QByteArray fautive = Feature_Trois();
        fautive.replace("HAUTEUR=20", "HAUTEUR=0").replace("LONGUEUR=40", "LONGUEUR=4");
        QTest::newRow("deux fautives")
            << fautive
            << QStringList{"Relecture : %1", "Fin de Relecture : 3 Feature(s) trouvé(s)",
                           "Contrôle : 2 feature(s) à vérifier, voir Aperçu 3D"};
    }

    void ligne_du_controle()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QStringList, journal);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(chemin, contenu);
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.Ouvre_Feature(chemin);
        fenetre.Attends_Travail();
        journal[0] = journal[0].arg(QDir::toNativeSeparators(chemin));
        QCOMPARE(fenetre.journal()->lignes(), journal);
    }
};

QTEST_MAIN(Demarrage_Test)
#include "demarrage_test.moc"
