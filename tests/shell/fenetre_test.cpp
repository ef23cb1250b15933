// The main window driven as a user would: menus, dialogs (answered by a double), the log, the
// tree, the Escape question, the layout rules, drops and the about box.
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "doubles.h"
#include "fenetre.h"

using brenvale::shell::Feat_Frm;
using brenvale::shell::frmAbout;
using brenvale::shell::test::Dialogues_Simules;
using brenvale::shell::test::Ecrit;
using brenvale::shell::test::Feature_Trois;
using brenvale::shell::test::Feature_Type_Inconnu;

namespace {

QStringList Textes_Arbre(const Feat_Frm& fenetre)
{
    QStringList textes;
    for (int i = 1; i <= fenetre.arbre()->nombre_noeuds(); ++i)
        textes << fenetre.arbre()->noeud(i)->text(0);
    return textes;
}

const QStringList Arbre_Zero{"Relecture 0 Feature(s)", "Famille Feature3D", "TYPE1 -> 0 Feature(s)",
                             "TYPE2 -> 0 Feature(s)", "TYPE3 -> 0 Feature(s)"};
const QStringList Arbre_Trois{"Relecture 3 Feature(s)", "Famille Feature3D",
                              "TYPE1 -> 1 Feature(s)", "TYPE2 -> 0 Feature(s)",
                              "TYPE3 -> 2 Feature(s)"};

QAction* Commande(const Feat_Frm& fenetre, const char* nom)
{
    auto* action = fenetre.findChild<QAction*>(QString::fromLatin1(nom));
    if (!action) qFatal("commande %s absente", nom);
    return action;
}

// Counts the Escape key presses a widget receives.
class Espion_Touche : public QObject {
public:
    int echappements = 0;
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Escape) {
            ++echappements;
        }
        return false;
    }
};

}  // namespace

class Fenetre_Test : public QObject {
    Q_OBJECT

    QTemporaryDir reglages_;

private slots:
    // The window's settings go to a folder of the test, never to the user's own.
    void initTestCase()
    {
        QVERIFY(reglages_.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, reglages_.path());
        brenvale::shell::Reglages_Utilisateur().clear();
    }

    void fenetre_et_menus()
    {
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        QCOMPARE(fenetre.windowTitle(), QStringLiteral("Tool"));
        QCOMPARE(Textes_Arbre(fenetre), (QStringList{"Librairie Feature", "Famille Feature3D",
                                                     "TYPE1", "TYPE2", "TYPE3"}));
        QVERIFY(fenetre.journal()->lignes().isEmpty());

        QStringList menus;
        for (QAction* menu : fenetre.menuBar()->actions()) {
            QStringList elements;
            for (QAction* element : menu->menu()->actions()) {
                elements << (element->isSeparator() ? QStringLiteral("-") : element->text());
            }
            menus << menu->text() + ": " + elements.join(QStringLiteral(" | "));
        }
        QCOMPARE(menus,
                 (QStringList{"&Fichier: &Ouvrir Fichier Import | Sortie &IGES | - | &Quitter",
                              "O&ptions: &RAZ Log | Aperçu 3D | Groupes par feature",
                              "A propos: Version"}));

        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QCOMPARE(fenetre.centralWidget()->size(), QSize(318, 684));
        // Laid out by the rules from the first showing on.
        QCOMPARE(fenetre.arbre()->geometry(), QRect(0, 0, 316, 551));
        QCOMPARE(fenetre.support()->geometry(), QRect(8, 556, 303, 113));
        QCOMPARE(fenetre.journal()->geometry(), QRect(0, 0, 298, 113));
    }

    void ouvrir_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QStringList>("arbre");
        QTest::addColumn<QStringList>("journal");  // %1 stands for the path
        QTest::newRow("trois features")
            << "plaque.feat" << Feature_Trois() << Arbre_Trois
            << QStringList{"Relecture : %1", "Fin de Relecture : 3 Feature(s) trouvé(s)"};
        // The reader's Message_Log wipes the panel; its text mixes UTF-8 and a Windows-1252 byte.
        QTest::newRow("famille non traitee")
            << "plaque.feat" << Feature_Type_Inconnu() << Arbre_Trois
            << QStringList{"Type de feature non traitéTYPEé",
                           "Fin de Relecture : 3 Feature(s) trouvé(s)"};
        QTest::newRow("chemin accentue")
            << "pièce étagée.feat" << Feature_Trois() << Arbre_Trois
            << QStringList{"Relecture : %1", "Fin de Relecture : 3 Feature(s) trouvé(s)"};
        // What the reading met shows in the log too, between the command's own lines.
        QByteArray incline = Feature_Trois();
        incline.replace("3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0",
                        "3D_ORI=0;0;0\r\n3D_NOR=0.27;0.53;-0.8\r\n3D_DIR=0.89;-0.46;0");
        QTest::newRow("repere incline redresse")
            << "plaque.feat" << incline << Arbre_Trois
            << QStringList{"Relecture : %1",
                           "Feature FEAT1 : 3D_DIR rendu perpendiculaire à 3D_NOR",
                           "Fin de Relecture : 3 Feature(s) trouvé(s)",
                           "Contrôle : 1 feature(s) à vérifier, voir Aperçu 3D"};
        QByteArray hors_limites = Feature_Trois();
        hors_limites.replace("HAUTEUR=20", "HAUTEUR=1e12");
        QTest::newRow("valeur hors limites")
            << "plaque.feat" << hors_limites
            << QStringList{"Relecture 2 Feature(s)", "Famille Feature3D", "TYPE1 -> 0 Feature(s)",
                           "TYPE2 -> 0 Feature(s)", "TYPE3 -> 2 Feature(s)"}
            << QStringList{"Relecture : %1",
                           "Feature FEAT1 ignorée : valeur numérique hors limites",
                           "Fin de Relecture : 2 Feature(s) trouvé(s)"};
        QTest::newRow("aucune feature")
            << "vide.feat" << QByteArray("[FICHIER]\r\nNbFeatures=0\r\n") << Arbre_Zero
            << QStringList{"Relecture : %1", "Fin de Relecture : 0 Feature(s) trouvé(s)"};
    }

    void ouvrir()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, contenu);
        QFETCH(QStringList, arbre);
        QFETCH(QStringList, journal);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(nom);
        Ecrit(chemin, contenu);
        Dialogues_Simules dialogues;
        dialogues.reponses_ouvrir << chemin;
        Feat_Frm fenetre(dialogues);
        Commande(fenetre, "mnuImport")->trigger();
        QCOMPARE(dialogues.filtres_ouvrir, QStringList{"Fichier FEATURE (*.feat)"});
        QCOMPARE(Textes_Arbre(fenetre), arbre);
        QStringList attendu;
        for (const QString& ligne : journal)
            attendu << QString(ligne).replace(QStringLiteral("%1"), chemin);
        QCOMPARE(fenetre.journal()->lignes(), attendu);
        QVERIFY(dialogues.messages.isEmpty());
        QCOMPARE(QString::fromLocal8Bit(fenetre.bibliotheque().Chemin), chemin);
    }

    // A point the reader cannot read is asked about in a message box, through the same double.
    void boite_du_lecteur()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("point.feat"));
        QByteArray contenu = Feature_Trois();
        contenu.replace("3D_ORI=40;0;0", "3D_ORI=1;2");
        Ecrit(chemin, contenu);
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        // The box keeps its fixed text; the line naming the section and the key comes once the
        // box is closed, and stays in the log.
        QStringList journal_pendant_la_boite;
        dialogues.pendant_message = [&] { journal_pendant_la_boite = fenetre.journal()->lignes(); };
        fenetre.Ouvre_Feature(chemin);
        QCOMPARE(dialogues.messages, QStringList{"Erreur relecture point 1;2 = <1> Tab"});
        QCOMPARE(dialogues.parents_messages.value(0), &fenetre);
        QCOMPARE(journal_pendant_la_boite, QStringList{"Relecture : " + chemin});
        QCOMPARE(fenetre.journal()->lignes(),
                 (QStringList{"Relecture : " + chemin,
                              "Feature FEAT2 : 3D_ORI illisible, lu comme 0;0;0",
                              "Fin de Relecture : 3 Feature(s) trouvé(s)",
                              "Contrôle : 1 feature(s) à vérifier, voir Aperçu 3D"}));
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Trois);
    }

    void annuler_les_dialogues()
    {
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        Commande(fenetre, "mnuImport")->trigger();
        QCOMPARE(dialogues.filtres_ouvrir.size(), 1);
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Zero);
        QVERIFY(fenetre.journal()->lignes().isEmpty());

        fenetre.journal()->Ajoute_Log(QStringLiteral("avant"));
        Commande(fenetre, "mnuIges")->trigger();
        QCOMPARE(dialogues.filtres_enregistrer, QStringList{"Fichier IGES (*.igs)"});
        QCOMPARE(fenetre.journal()->lignes(), QStringList{"avant"});
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Zero);
        QVERIFY(dialogues.messages.isEmpty());
    }

    void fichier_absent_data()
    {
        QTest::addColumn<bool>("lu_avant");
        QTest::addColumn<QStringList>("arbre");
        QTest::newRow("avant toute relecture") << false << Arbre_Zero;
        QTest::newRow("apres une relecture")
            << true << Arbre_Trois;  // the library keeps its content
    }

    void fichier_absent()
    {
        QFETCH(bool, lu_avant);
        QFETCH(QStringList, arbre);
        QTemporaryDir dossier;
        const QString present = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(present, Feature_Trois());
        Dialogues_Simules dialogues;
        if (lu_avant) dialogues.reponses_ouvrir << present;
        dialogues.reponses_ouvrir << dossier.filePath(QStringLiteral("absent.feat"));
        Feat_Frm fenetre(dialogues);
        if (lu_avant) Commande(fenetre, "mnuImport")->trigger();
        Commande(fenetre, "mnuImport")->trigger();
        QCOMPARE(fenetre.journal()->lignes(), QStringList{"ATTENTION ERREUR"});
        QCOMPARE(Textes_Arbre(fenetre), arbre);
        QCOMPARE(fenetre.bibliotheque().Nb_Lus, lu_avant ? 3 : 0);
    }

    void enregistrer_data()
    {
        QTest::addColumn<bool>("lu_avant");
        QTest::addColumn<QStringList>("comptes");
        QTest::newRow("plaque lue")
            << true
            << QStringList{"Ecriture IGES 1 Circulaire(s)", "Ecriture IGES 1 Oblong(s)",
                           "Ecriture IGES 1 Rectangle(s)"};
        QTest::newRow("bibliotheque vide")
            << false
            << QStringList{"Ecriture IGES 0 Circulaire(s)", "Ecriture IGES 0 Oblong(s)",
                           "Ecriture IGES 0 Rectangle(s)"};
    }

    void enregistrer()
    {
        QFETCH(bool, lu_avant);
        QFETCH(QStringList, comptes);
        QTemporaryDir dossier;
        const QString source = dossier.filePath(QStringLiteral("plaque.feat"));
        const QString sortie = dossier.filePath(QStringLiteral("sortie é.igs"));
        Ecrit(source, Feature_Trois());
        Dialogues_Simules dialogues;
        dialogues.reponses_enregistrer << sortie;
        Feat_Frm fenetre(dialogues);
        if (lu_avant) fenetre.Ouvre_Feature(source);
        Commande(fenetre, "mnuIges")->trigger();

        QCOMPARE(fenetre.journal()->lignes(), QStringList{"Ecriture : " + sortie} + comptes);
        QFile fichier(sortie);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QByteArray debut = fichier.read(82);
        QCOMPARE(debut, QByteArray(72, '*') + "S0000001\r\n");
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 2);  // no ~P, ~D left
        QVERIFY(dialogues.messages.isEmpty());
    }

    // "Groupes par feature": unchecked at first, remembered by the next window, and the writing
    // then adds the groups and says so.
    void groupes_par_feature()
    {
        QTemporaryDir dossier;
        const QString source = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(source, Feature_Trois());
        const QString sans = dossier.filePath(QStringLiteral("sans.igs"));
        const QString avec = dossier.filePath(QStringLiteral("avec.igs"));
        Dialogues_Simules dialogues;
        dialogues.reponses_enregistrer << sans << avec;
        {
            Feat_Frm fenetre(dialogues);
            QAction* groupes = Commande(fenetre, "mnuGroupes");
            QVERIFY(groupes->isCheckable());
            QVERIFY(!groupes->isChecked());
            fenetre.Ouvre_Feature(source);
            Commande(fenetre, "mnuIges")->trigger();
            QVERIFY(!fenetre.journal()->lignes().join('\n').contains(QStringLiteral("Groupe")));
            groupes->trigger();
            QVERIFY(groupes->isChecked());
        }
        QCOMPARE(brenvale::shell::Reglages_Utilisateur()
                     .value(QString::fromLatin1(brenvale::shell::Cle_Groupes))
                     .toBool(),
                 true);
        {
            Feat_Frm fenetre(dialogues);
            QVERIFY(Commande(fenetre, "mnuGroupes")->isChecked());
            fenetre.Ouvre_Feature(source);
            Commande(fenetre, "mnuIges")->trigger();
            QCOMPARE(fenetre.journal()->lignes().last(),
                     QStringLiteral("Ecriture IGES 3 Groupe(s)"));
            Commande(fenetre, "mnuGroupes")->trigger();  // leaves the next tests as they were
        }
        QFile a(sans);
        QFile b(avec);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY(b.open(QIODevice::ReadOnly));
        const QByteArray octets_sans = a.readAll();
        const QByteArray octets_avec = b.readAll();
        QVERIFY(!octets_sans.contains("402,"));
        QVERIFY(octets_avec.contains("402,"));
        QVERIFY(!Commande(Feat_Frm(dialogues), "mnuGroupes")->isChecked());
    }

    void enregistrer_dans_un_dossier_absent()
    {
        QTemporaryDir dossier;
        const QString sortie = dossier.filePath(QStringLiteral("absent/sortie.igs"));
        Dialogues_Simules dialogues;
        dialogues.reponses_enregistrer << sortie;
        Feat_Frm fenetre(dialogues);
        Commande(fenetre, "mnuIges")->trigger();
        const QStringList lignes = fenetre.journal()->lignes();
        QCOMPARE(lignes.value(0), "Ecriture : " + sortie);
        QVERIFY2(lignes.last().startsWith(QStringLiteral("ERREUR Ecriture IGES : ")),
                 qPrintable(lignes.join('\n')));
        // The report is not dropped: the save stops the user with the same cause.
        QCOMPARE(dialogues.messages, QStringList{lignes.last()});
        QVERIFY(!QFileInfo::exists(sortie));
        QVERIFY(!QFileInfo::exists(dossier.filePath(QStringLiteral("absent"))));
    }

    // Saving over a FIFO: refused at once with its cause in the log, the window never waits for a
    // reader, and the node stays.
    void enregistrer_sur_un_tube_nomme()
    {
        QTemporaryDir dossier;
        const QString sortie = dossier.filePath(QStringLiteral("tube.igs"));
        QCOMPARE(::mkfifo(QFile::encodeName(sortie).constData(), 0644), 0);
        Dialogues_Simules dialogues;
        dialogues.reponses_enregistrer << sortie;
        Feat_Frm fenetre(dialogues);
        Commande(fenetre, "mnuIges")->trigger();
        const QStringList lignes = fenetre.journal()->lignes();
        QCOMPARE(lignes.last(), QStringLiteral("ERREUR Ecriture IGES : « ") + sortie +
                                    QStringLiteral(" » est un tube nommé (FIFO), pas un fichier "
                                                   "ordinaire : il n'est pas remplacé"));
        struct stat etat {};
        QCOMPARE(::lstat(QFile::encodeName(sortie).constData(), &etat), 0);
        QVERIFY(S_ISFIFO(etat.st_mode));
        QCOMPARE(
            QDir(dossier.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("tube.igs")});
    }

    // "ESC ?" is asked once, before the focused control gets the key, and the key still reaches it.
    void echap()
    {
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        fenetre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        fenetre.arbre()->setFocus();
        QCOMPARE(fenetre.focusWidget(), fenetre.arbre());
        Espion_Touche espion;
        fenetre.arbre()->installEventFilter(&espion);
        int recues_pendant_la_boite = -1;
        dialogues.pendant_message = [&] { recues_pendant_la_boite = espion.echappements; };

        QTest::keyClick(fenetre.arbre(), Qt::Key_Escape);
        QCOMPARE(dialogues.messages, QStringList{"ESC ?"});
        QCOMPARE(dialogues.parents_messages.value(0), &fenetre);
        QCOMPARE(recues_pendant_la_boite, 0);
        QCOMPARE(espion.echappements, 1);

        QTest::keyClick(fenetre.arbre(), Qt::Key_A);
        QCOMPARE(dialogues.messages.size(), 1);

        // Keys of the about box are its own.
        Commande(fenetre, "mnuVersion")->trigger();
        QTest::keyClick(fenetre.a_propos(), Qt::Key_Escape);
        QCOMPARE(dialogues.messages.size(), 1);
    }

    void boite_message_du_systeme()
    {
        const auto boite = brenvale::shell::Cree_Boite_Message(nullptr, QStringLiteral("ESC ?"));
        QCOMPARE(boite->text(), QStringLiteral("ESC ?"));
        QCOMPARE(boite->windowTitle(), QStringLiteral("Brenvale V0.3.0"));
        QCOMPARE(boite->icon(), QMessageBox::NoIcon);
        QCOMPARE(boite->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void disposition_data()
    {
        QTest::addColumn<QSize>("interieur");
        QTest::addColumn<QRect>("arbre");
        QTest::addColumn<QRect>("support");
        QTest::addColumn<QRect>("journal");
        // From the designed places: tree 241 × 433, panel (8, 504) 233 × 113, log 201 × 97.
        QTest::newRow("taille de conception") << QSize(318, 684) << QRect(0, 0, 316, 551)
                                              << QRect(8, 556, 303, 113) << QRect(0, 0, 298, 113);
        QTest::newRow("grande") << QSize(1000, 800) << QRect(0, 0, 998, 667)
                                << QRect(8, 672, 985, 113) << QRect(0, 0, 980, 113);
        QTest::newRow("hauteur 133 : arbre de hauteur nulle")
            << QSize(318, 133) << QRect(0, 0, 316, 0) << QRect(8, 5, 303, 113)
            << QRect(0, 0, 298, 113);
        QTest::newRow("hauteur 120 : l'arbre garde sa hauteur")
            << QSize(318, 120) << QRect(0, 0, 316, 433) << QRect(8, -8, 303, 113)
            << QRect(0, 0, 298, 113);
        QTest::newRow("largeur 10 : le support garde sa largeur")
            << QSize(10, 684) << QRect(0, 0, 8, 551) << QRect(8, 556, 233, 113)
            << QRect(0, 0, 228, 113);
        QTest::newRow("1 x 1") << QSize(1, 1) << QRect(0, 0, 241, 433) << QRect(8, -127, 233, 113)
                               << QRect(0, 0, 228, 113);
        QTest::newRow("0 x 0") << QSize(0, 0) << QRect(0, 0, 241, 433) << QRect(8, -128, 233, 113)
                               << QRect(0, 0, 228, 113);
    }

    void disposition()
    {
        QFETCH(QSize, interieur);
        QFETCH(QRect, arbre);
        QFETCH(QRect, support);
        QFETCH(QRect, journal);
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);  // never shown: the controls are where they were designed
        QCOMPARE(fenetre.arbre()->geometry(), QRect(0, 0, 241, 433));
        fenetre.Dispose_Controles(interieur.width(), interieur.height());
        QCOMPARE(fenetre.arbre()->geometry(), arbre);
        QCOMPARE(fenetre.support()->geometry(), support);
        QCOMPARE(fenetre.journal()->geometry(), journal);
    }

    void redimensionner_la_fenetre()
    {
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        fenetre.resize(fenetre.size() + QSize(150, -300));
        QCoreApplication::processEvents();
        const QSize interieur = fenetre.centralWidget()->size();
        QCOMPARE(interieur, QSize(468, 384));
        QCOMPARE(fenetre.arbre()->geometry(), QRect(0, 0, 466, 251));
        QCOMPARE(fenetre.support()->geometry(), QRect(8, 256, 453, 113));
    }

    void minimiser_puis_restaurer()
    {
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        fenetre.showMinimized();
        QVERIFY(fenetre.isMinimized());
        fenetre.Dispose_Controles(900, 900);
        QCOMPARE(fenetre.arbre()->geometry(), QRect(0, 0, 316, 551));
        fenetre.arbre()->resize(10, 10);  // as if the layout had gone stale meanwhile
        fenetre.showNormal();
        QCoreApplication::processEvents();
        QVERIFY(!fenetre.isMinimized());
        QCOMPARE(fenetre.arbre()->geometry(), QRect(0, 0, 316, 551));
    }

    void a_propos_une_seule_fenetre()
    {
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        Commande(fenetre, "mnuVersion")->trigger();
        QPointer<frmAbout> premiere = fenetre.a_propos();
        QVERIFY(premiere && premiere->isVisible());
        Commande(fenetre, "mnuVersion")->trigger();
        QCOMPARE(fenetre.findChildren<frmAbout*>().size(), 1);
        QCOMPARE(fenetre.a_propos(), premiere.data());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);  // the main window stays usable

        // Closed, it goes away; asked for again, it is loaded anew with its texts.
        premiere->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(premiere.isNull());
        QCOMPARE(fenetre.a_propos(), nullptr);
        Commande(fenetre, "mnuVersion")->trigger();
        QCOMPARE(fenetre.findChildren<frmAbout*>().size(), 1);
        QCOMPARE(fenetre.a_propos()->windowTitle(), QStringLiteral("A propos Brenvale V0.3.0"));
    }

    void raz_log_et_quitter()
    {
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        fenetre.journal()->Ajoute_Log(QStringLiteral("ligne"));
        Commande(fenetre, "mnuRazLog")->trigger();
        QVERIFY(fenetre.journal()->lignes().isEmpty());
        Commande(fenetre, "mnuVersion")->trigger();
        Commande(fenetre, "mnuQuiter")->trigger();
        QVERIFY(!fenetre.isVisible());
    }

    void deposer_un_fichier()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("plaque.FEAT"));
        Ecrit(chemin, Feature_Trois());
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();

        QMimeData autre;
        autre.setUrls({QUrl::fromLocalFile(dossier.filePath(QStringLiteral("notes.txt")))});
        QDragEnterEvent refus(QPoint(10, 10), Qt::CopyAction, &autre, Qt::LeftButton,
                              Qt::NoModifier);
        refus.setAccepted(false);
        QCoreApplication::sendEvent(&fenetre, &refus);
        QVERIFY(!refus.isAccepted());

        QMimeData feature;
        feature.setUrls({QUrl::fromLocalFile(chemin)});
        QDragEnterEvent entree(QPoint(10, 10), Qt::CopyAction, &feature, Qt::LeftButton,
                               Qt::NoModifier);
        entree.setAccepted(false);
        QCoreApplication::sendEvent(&fenetre, &entree);
        QVERIFY(entree.isAccepted());
        QDropEvent depot(QPointF(10, 10), Qt::CopyAction, &feature, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&fenetre, &depot);
        QCoreApplication::processEvents();
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Trois);
        QCOMPARE(fenetre.journal()->lignes().value(0), "Relecture : " + chemin);
        QVERIFY(dialogues.filtres_ouvrir.isEmpty());
    }

    // Commands chosen while a reading lets window events run are refused with a log line, and
    // ask nothing; the reading ends as if they had not been chosen.
    void commande_pendant_une_relecture()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(chemin, Feature_Type_Inconnu());
        Dialogues_Simules dialogues;
        dialogues.reponses_ouvrir << dossier.filePath(QStringLiteral("autre.feat"));
        dialogues.reponses_enregistrer << dossier.filePath(QStringLiteral("sortie.igs"));
        Feat_Frm fenetre(dialogues);
        bool passe = false;
        QMetaObject::invokeMethod(
            &fenetre,
            [&] {
                passe = true;
                Commande(fenetre, "mnuImport")->trigger();
                Commande(fenetre, "mnuIges")->trigger();
                fenetre.Ouvre_Feature(chemin);
            },
            Qt::QueuedConnection);
        fenetre.Ouvre_Feature(chemin);
        QVERIFY(passe);
        QVERIFY(dialogues.filtres_ouvrir.isEmpty());
        QVERIFY(dialogues.filtres_enregistrer.isEmpty());
        QCOMPARE(
            fenetre.journal()->lignes(),
            (QStringList{"Commande refusée : relecture en cours",
                         "Commande refusée : relecture en cours",
                         "Commande refusée : relecture en cours", "Type de feature non traitéTYPEé",
                         "Fin de Relecture : 3 Feature(s) trouvé(s)"}));
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Trois);
        QVERIFY(!QFileInfo::exists(dossier.filePath(QStringLiteral("sortie.igs"))));

        // Once the reading is over, the same commands run.
        Commande(fenetre, "mnuIges")->trigger();
        QVERIFY(QFileInfo::exists(dossier.filePath(QStringLiteral("sortie.igs"))));
    }
};

QTEST_MAIN(Fenetre_Test)
#include "fenetre_test.moc"
