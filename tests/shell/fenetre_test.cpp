// The main window driven as a user would: menus, dialogs (answered by a double), the log, the
// tree, the Escape question, the layout rules, drops and the about box.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include "affichage_travail.h"
#include "apercu/vue.h"
#include "chemins.h"
#include "doubles.h"
#include "fenetre.h"
#include "import/relecture.h"

using brenvale::shell::Feat_Frm;
using brenvale::shell::Fenetre_Apercu;
using brenvale::shell::frmAbout;
using brenvale::shell::test::Dialogues_Simules;
using brenvale::shell::test::Ecrit;
using brenvale::shell::test::Feature_Trois;
using brenvale::shell::test::Feature_Type_Inconnu;

namespace {

// A path as the log shows it: with the system's own separators.
QString Vu(const QString& chemin) { return brenvale::shell::Chemin_Affiche(chemin); }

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

// Chooses a command as the user does, then waits for the work it starts (a reading, a writing)
// to end and show its end.
void Choisit(Feat_Frm& fenetre, const char* nom)
{
    Commande(fenetre, nom)->trigger();
    fenetre.Attends_Travail();
}

void Ouvre(Feat_Frm& fenetre, const QString& chemin)
{
    fenetre.Ouvre_Feature(chemin);
    fenetre.Attends_Travail();
}

// Enough sections for a reading or a writing to check its progress many times.
QByteArray Grande_Plaque()
{
    QByteArray grande = "[FICHIER]\r\nNbFeatures=20000\r\n";
    for (int i = 1; i <= 20000; ++i) {
        grande += "[FEAT" + QByteArray::number(i) +
                  "]\r\nTYPE_FEATURE=TYPE1\r\nDIAMETRE=10\r\nHAUTEUR=20\r\n"
                  "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";
    }
    return grande;
}

// `nombre` holes whose 3D_ORI reads "10;20": a point the reader cannot read in each.
QByteArray Plaque_Points_Illisibles(int nombre)
{
    QByteArray plaque = "[FICHIER]\r\nNbFeatures=" + QByteArray::number(nombre) + "\r\n";
    for (int i = 1; i <= nombre; ++i) {
        plaque += "[FEAT" + QByteArray::number(i) +
                  "]\r\nTYPE_FEATURE=TYPE1\r\nDIAMETRE=8\r\nHAUTEUR=10\r\n"
                  "3D_ORI=10;20\r\n3D_NOR=0;0;-1\r\n3D_DIR=1;0;0\r\n";
    }
    return plaque;
}

QByteArray Contenu(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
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
        QCOMPARE(menus, (QStringList{"&Fichier: &Ouvrir Fichier Import | Fichiers &récents | "
                                     "Sortie &IGES | Sortie &STEP | - | &Quitter",
                                     "O&ptions: &RAZ Log | Aperçu 3D | Groupes par feature",
                                     "A propos: Version"}));

        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QCOMPARE(fenetre.centralWidget()->size(), QSize(318, 684));
        // The tree above, the log below, in one splitter; the log has room for a command's
        // lines from the start.
        QCOMPARE(fenetre.separateur()->widget(0), fenetre.arbre());
        QCOMPARE(fenetre.separateur()->widget(1), fenetre.support());
        QVERIFY(fenetre.arbre()->height() >= 5 * fenetre.arbre()->sizeHintForRow(0));
        const int lignes_visibles = fenetre.journal()->viewport()->height() /
                                    fenetre.journal()->fontMetrics().lineSpacing();
        QVERIFY2(lignes_visibles >= 20, qPrintable(QString::number(lignes_visibles)));
        // The tree and the log stay usable however small the user makes the window.
        QCOMPARE(fenetre.centralWidget()->minimumSize(), QSize(300, 320));
        // The status bar shows progress only while a work runs.
        QVERIFY(!fenetre.barre_progression()->isVisible());
        QVERIFY(!fenetre.bouton_annuler()->isVisible());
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
        // The reader's Message_Log no longer wipes the log; its text mixes UTF-8 and a
        // Windows-1252 byte.
        QTest::newRow("famille non traitee")
            << "plaque.feat" << Feature_Type_Inconnu() << Arbre_Trois
            << QStringList{"Relecture : %1", "Type de feature non traitéTYPEé",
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
                           "Fin de Relecture : 3 Feature(s) trouvé(s)"};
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
        Choisit(fenetre, "mnuImport");
        QCOMPARE(dialogues.filtres_ouvrir, QStringList{"Fichier FEATURE (*.feat)"});
        QCOMPARE(Textes_Arbre(fenetre), arbre);
        QCOMPARE(fenetre.windowTitle(), "Tool - " + nom);
        QStringList attendu;
        for (const QString& ligne : journal)
            attendu << QString(ligne).replace(QStringLiteral("%1"), Vu(chemin));
        QCOMPARE(fenetre.journal()->lignes(), attendu);
        QVERIFY(dialogues.messages.isEmpty());
        QCOMPARE(brenvale::shell::Chemin_Qt(fenetre.bibliotheque().Chemin), Vu(chemin));
    }

    // A point the reader cannot read has its log line, and the reading one message box, through
    // the same double, naming the file and the feature.
    void boite_du_lecteur()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("point.feat"));
        QByteArray contenu = Feature_Trois();
        contenu.replace("3D_ORI=40;0;0", "3D_ORI=1;2");
        Ecrit(chemin, contenu);
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        // The box keeps its fixed text, then names the file and the feature; it comes once the
        // reading is over, under the line naming the section and the key.
        QStringList journal_pendant_la_boite;
        dialogues.pendant_message = [&] { journal_pendant_la_boite = fenetre.journal()->lignes(); };
        Ouvre(fenetre, chemin);
        QCOMPARE(dialogues.messages,
                 QStringList{"Erreur relecture point 1;2 = <1> Tab\nFichier " + Vu(chemin) +
                             ", feature FEAT2 (3D_ORI) : lu comme 0;0;0"});
        QCOMPARE(dialogues.parents_messages.value(0), &fenetre);
        QCOMPARE(journal_pendant_la_boite,
                 (QStringList{"Relecture : " + Vu(chemin),
                              "Feature FEAT2 : 3D_ORI illisible, lu comme 0;0;0"}));
        QCOMPARE(fenetre.journal()->lignes(),
                 (QStringList{"Relecture : " + Vu(chemin),
                              "Feature FEAT2 : 3D_ORI illisible, lu comme 0;0;0",
                              "Fin de Relecture : 3 Feature(s) trouvé(s)",
                              "Contrôle : 1 feature(s) à vérifier, voir Aperçu 3D"}));
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Trois);
    }

    void annuler_les_dialogues()
    {
        Dialogues_Simules dialogues;
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(chemin, Feature_Trois());
        Feat_Frm fenetre(dialogues);
        Choisit(fenetre, "mnuImport");
        QCOMPARE(dialogues.filtres_ouvrir.size(), 1);
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Zero);
        QVERIFY(fenetre.journal()->lignes().isEmpty());

        Ouvre(fenetre, chemin);
        const QStringList lu = fenetre.journal()->lignes();
        Choisit(fenetre, "mnuIges");
        QCOMPARE(dialogues.filtres_enregistrer, QStringList{"Fichier IGES (*.igs)"});
        QCOMPARE(fenetre.journal()->lignes(), lu);
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Trois);
        QVERIFY(dialogues.messages.isEmpty());
    }

    // A failed open says which file and why, in the log and in a box, and leaves the window
    // with what it held, named as before; a save then writes that plate under its own name.
    // A file that is no FEATURE file (an image renamed, an empty file) is refused as a missing
    // one is: it never replaces the plate with an empty one that a save would write.
    void ouverture_echouee_puis_sortie_data()
    {
        QTest::addColumn<bool>("lu_avant");
        QTest::addColumn<QStringList>("arbre");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("contenu");  // null: no such file
        QTest::addColumn<QString>("cause");
        const QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 24);
        const QString pas_feature = QStringLiteral(
            "ni section [FICHIER] ni section FEAT : ce n'est pas un fichier FEATURE");
        const QString vide = QStringLiteral("fichier vide : ce n'est pas un fichier FEATURE");
        for (const bool lu : {false, true}) {
            const char* quand = lu ? "apres une relecture" : "avant toute relecture";
            const QStringList arbre = lu ? Arbre_Trois : Arbre_Zero;
            QTest::addRow("absent, %s", quand)
                << lu << arbre << QStringLiteral("absent.feat") << QByteArray()
                << QStringLiteral("fichier introuvable");
            QTest::addRow("image, %s", quand)
                << lu << arbre << QStringLiteral("image.feat") << png << pas_feature;
            QTest::addRow("vide, %s", quand)
                << lu << arbre << QStringLiteral("vide.feat") << QByteArray("") << vide;
        }
    }

    void ouverture_echouee_puis_sortie()
    {
        QFETCH(bool, lu_avant);
        QFETCH(QStringList, arbre);
        QFETCH(QString, nom);
        QFETCH(QByteArray, contenu);
        QFETCH(QString, cause);
        QTemporaryDir dossier;
        const QString present = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(present, Feature_Trois());
        const QString absent = dossier.filePath(nom);
        if (!contenu.isNull()) Ecrit(absent, contenu);
        Dialogues_Simules dialogues;
        if (lu_avant) dialogues.reponses_ouvrir << present;
        dialogues.reponses_ouvrir << absent;
        dialogues.reponses_enregistrer << dossier.filePath(QStringLiteral("sortie"));
        Feat_Frm fenetre(dialogues);
        if (lu_avant) Choisit(fenetre, "mnuImport");
        Choisit(fenetre, "mnuImport");
        const QString erreur = "ATTENTION ERREUR : " + Vu(absent) + " : " + cause;
        QCOMPARE(fenetre.journal()->lignes_derniere_commande(),
                 (QStringList{"Relecture : " + Vu(absent), erreur}));
        QCOMPARE(fenetre.journal()->lignes_problemes(), QStringList{erreur});
        QCOMPARE(dialogues.messages, QStringList{erreur});
        QCOMPARE(Textes_Arbre(fenetre), arbre);
        QCOMPARE(fenetre.bibliotheque().Nb_Lus, lu_avant ? 3 : 0);
        QCOMPARE(fenetre.windowTitle(), lu_avant ? "Tool - plaque.feat" : "Tool");
        QCOMPARE(fenetre.fichier_charge(), lu_avant ? present : QString());

        Choisit(fenetre, "mnuIges");
        if (!lu_avant) {
            // Nothing read: nothing to write, and the user is told so.
            QCOMPARE(dialogues.propositions, QStringList());
            QCOMPARE(dialogues.messages.size(), 2);
            QVERIFY(dialogues.messages.last().startsWith("Aucun fichier FEATURE lu"));
            QCOMPARE(fenetre.journal()->lignes_problemes().last(), dialogues.messages.last());
            QVERIFY(!QFileInfo::exists(dossier.filePath(QStringLiteral("sortie.igs"))));
            return;
        }
        // The save proposes the plate still loaded, and writes it.
        QCOMPARE(dialogues.propositions, QStringList{dossier.filePath("plaque.igs")});
        QCOMPARE(fenetre.journal()->lignes_derniere_commande().value(0),
                 "Ecriture : " + Vu(dossier.filePath(QStringLiteral("sortie.igs"))));
        QFile sortie(dossier.filePath(QStringLiteral("sortie.igs")));
        QVERIFY(sortie.open(QIODevice::ReadOnly));
        // The start section names the plate read, cut at its 72 columns.
        const QByteArray nom_local =
            QByteArray::fromStdString(brenvale::shell::Chemin_Local(present));
        QVERIFY(sortie.readAll().contains(" FICHIER FEATURE : " + nom_local.left(72 - 19)));
    }

    // A reading whose work throws what the reader does not catch (here, not even a standard
    // exception) fails as an unreadable file: the plate read before stays, and the user is told.
    void relecture_qui_lance()
    {
        struct Lance : brenvale::Crochet_Lecture {
            void Apres_Lecture(const std::string&, int) override { throw 42; }
        };
        QTemporaryDir dossier;
        const QString premiere = dossier.filePath(QStringLiteral("plaque.feat"));
        const QString seconde = dossier.filePath(QStringLiteral("autre.feat"));
        Ecrit(premiere, Feature_Trois());
        Ecrit(seconde, Feature_Trois());
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        Ouvre(fenetre, premiere);
        Lance crochet;
        brenvale::Remplace_Crochet_Lecture(&crochet);
        Ouvre(fenetre, seconde);
        brenvale::Remplace_Crochet_Lecture(nullptr);
        const QString erreur = "ATTENTION ERREUR : " + Vu(seconde) + " : erreur inattendue";
        QCOMPARE(fenetre.journal()->lignes_derniere_commande(),
                 (QStringList{"Relecture : " + Vu(seconde), erreur}));
        QCOMPARE(dialogues.messages, QStringList{erreur});
        QCOMPARE(fenetre.fichier_charge(), premiere);
        QCOMPARE(fenetre.windowTitle(), QStringLiteral("Tool - plaque.feat"));
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Trois);
    }

    // Each command's lines follow the earlier ones; RAZ Log alone empties the log. Problem lines
    // are red, corrections are not, and the log keeps lines far wider than itself whole.
    void journal_de_la_session()
    {
        QTemporaryDir dossier;
        const QString sain = dossier.filePath(QStringLiteral("saine.feat"));
        Ecrit(sain, Feature_Trois());
        const QString probleme = dossier.filePath(QStringLiteral("a-controler.feat"));
        QByteArray contenu = Feature_Type_Inconnu();
        contenu.replace("3D_ORI=40;0;0", "3D_ORI=1;2");
        contenu.replace("HAUTEUR=5", "HAUTEUR=0");
        contenu.replace("3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0",
                        "3D_ORI=0;0;0\r\n3D_NOR=0.27;0.53;-0.8\r\n3D_DIR=0.89;-0.46;0");
        Ecrit(probleme, contenu);
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        Ouvre(fenetre, sain);
        Ouvre(fenetre, probleme);
        const QStringList attendu{
            "Relecture : " + Vu(sain),
            "Fin de Relecture : 3 Feature(s) trouvé(s)",
            "Relecture : " + Vu(probleme),
            "Feature FEAT1 : 3D_DIR rendu perpendiculaire à 3D_NOR",
            "Feature FEAT2 : 3D_ORI illisible, lu comme 0;0;0",
            "Type de feature non traitéTYPEé",
            "Fin de Relecture : 3 Feature(s) trouvé(s)",
            "Contrôle : 2 feature(s) à vérifier, voir Aperçu 3D",
        };
        QCOMPARE(fenetre.journal()->lignes(), attendu);
        QCOMPARE(fenetre.journal()->lignes_derniere_commande(), attendu.mid(2));
        QCOMPARE(fenetre.journal()->lignes_problemes(),
                 (QStringList{"Feature FEAT2 : 3D_ORI illisible, lu comme 0;0;0",
                              "Type de feature non traitéTYPEé",
                              "Contrôle : 2 feature(s) à vérifier, voir Aperçu 3D"}));
        // What the view holds is what the user copies.
        fenetre.journal()->selectAll();
        QCOMPARE(fenetre.journal()->textCursor().selectedText().split(QChar::ParagraphSeparator),
                 attendu);
        QVERIFY(fenetre.journal()->isReadOnly());
        QCOMPARE(fenetre.journal()->lineWrapMode(), QPlainTextEdit::NoWrap);

        Choisit(fenetre, "mnuRazLog");
        QVERIFY(fenetre.journal()->lignes().isEmpty());
        QVERIFY(fenetre.journal()->toPlainText().isEmpty());
    }

    // Both formats through the same command: the dialog's filter and proposed name, the extension
    // added to a name given without one, the format's own log lines.
    void enregistrer_data()
    {
        QTest::addColumn<bool>("lu_avant");
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("choisi");  // the name typed in the dialog
        QTest::addColumn<QString>("ecrit");   // the file written
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<QByteArray>("debut");  // the file's first bytes
        QTest::addColumn<QStringList>("comptes");
        QTest::newRow("IGES, plaque lue")
            << true << "mnuIges"
            << "sortie é.igs"
            << "sortie é.igs"
            << "Fichier IGES (*.igs)" << QByteArray(72, '*') + "S0000001\r\n"
            << QStringList{"Ecriture IGES 1 Circulaire(s)", "Ecriture IGES 1 Oblong(s)",
                           "Ecriture IGES 1 Rectangle(s)"};
        QTest::newRow("STEP, plaque lue, extension ajoutée")
            << true << "mnuStep"
            << "sortie é"
            << "sortie é.stp"
            << "Fichier STEP (*.stp *.step)" << QByteArray("ISO-10303-21;\r\nHEADER;\r\n")
            << QStringList{"Ecriture STEP 1 Circulaire(s)", "Ecriture STEP 1 Oblong(s)",
                           "Ecriture STEP 1 Rectangle(s)"};
        QTest::newRow("STEP, extension .step gardée")
            << true << "mnuStep"
            << "sortie.step"
            << "sortie.step"
            << "Fichier STEP (*.stp *.step)" << QByteArray("ISO-10303-21;\r\n")
            << QStringList{"Ecriture STEP 1 Circulaire(s)", "Ecriture STEP 1 Oblong(s)",
                           "Ecriture STEP 1 Rectangle(s)"};
        // Saving before any reading is refused: an empty file would only mislead.
        QTest::newRow("IGES, rien de lu") << false << "mnuIges"
                                          << "sortie é.igs"
                                          << "sortie é.igs"
                                          << "" << QByteArray() << QStringList{};
        QTest::newRow("STEP, rien de lu") << false << "mnuStep"
                                          << "sortie é.stp"
                                          << "sortie é.stp"
                                          << "" << QByteArray() << QStringList{};
    }

    void enregistrer()
    {
        QFETCH(bool, lu_avant);
        QFETCH(QString, commande);
        QFETCH(QString, choisi);
        QFETCH(QString, ecrit);
        QFETCH(QString, filtre);
        QFETCH(QByteArray, debut);
        QFETCH(QStringList, comptes);
        QTemporaryDir dossier;
        const QString source = dossier.filePath(QStringLiteral("plaque.feat"));
        const QString sortie = dossier.filePath(ecrit);
        Ecrit(source, Feature_Trois());
        Dialogues_Simules dialogues;
        dialogues.reponses_enregistrer << dossier.filePath(choisi);
        Feat_Frm fenetre(dialogues);
        if (lu_avant) Ouvre(fenetre, source);
        Choisit(fenetre, commande.toLatin1().constData());
        if (!lu_avant) {
            QCOMPARE(dialogues.messages.size(), 1);
            QVERIFY(dialogues.messages.first().endsWith(
                (commande == "mnuStep" ? "sortie STEP." : "sortie IGES.")));
            QVERIFY(!QFileInfo::exists(sortie));
            return;
        }
        QCOMPARE(dialogues.filtres_enregistrer, QStringList{filtre});
        QCOMPARE(
            dialogues.propositions,
            QStringList{dossier.filePath(commande == "mnuStep" ? "plaque.stp" : "plaque.igs")});
        QCOMPARE(fenetre.journal()->lignes_derniere_commande(),
                 QStringList{"Ecriture : " + Vu(sortie)} + comptes);
        QFile fichier(sortie);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.read(debut.size()), debut);
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 2);  // no temporary left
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
            Ouvre(fenetre, source);
            Choisit(fenetre, "mnuIges");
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
            Ouvre(fenetre, source);
            Choisit(fenetre, "mnuIges");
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
        const QString source = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(source, Feature_Trois());
        Dialogues_Simules dialogues;
        dialogues.reponses_enregistrer << sortie;
        Feat_Frm fenetre(dialogues);
        Ouvre(fenetre, source);
        Choisit(fenetre, "mnuIges");
        const QStringList lignes = fenetre.journal()->lignes_derniere_commande();
        QCOMPARE(lignes.value(0), "Ecriture : " + Vu(sortie));
        QVERIFY2(lignes.last().startsWith(QStringLiteral("ERREUR Ecriture IGES : ")),
                 qPrintable(lignes.join('\n')));
        // The report is not dropped: the save stops the user with the same cause.
        QCOMPARE(dialogues.messages, QStringList{lignes.last()});
        QCOMPARE(fenetre.journal()->lignes_problemes(), QStringList{lignes.last()});
        QVERIFY(!QFileInfo::exists(sortie));
        QVERIFY(!QFileInfo::exists(dossier.filePath(QStringLiteral("absent"))));
    }

    // Saving over a FIFO: refused at once with its cause in the log, the window never waits for a
    // reader, and the node stays.
    void enregistrer_sur_un_tube_nomme()
    {
#ifdef _WIN32
        QSKIP("Windows has no named pipes in its file system");
#else
        QTemporaryDir dossier;
        const QString sortie = dossier.filePath(QStringLiteral("tube.igs"));
        QCOMPARE(::mkfifo(QFile::encodeName(sortie).constData(), 0644), 0);
        const QString source = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(source, Feature_Trois());
        Dialogues_Simules dialogues;
        dialogues.reponses_enregistrer << sortie;
        Feat_Frm fenetre(dialogues);
        Ouvre(fenetre, source);
        Choisit(fenetre, "mnuIges");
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
            (QStringList{QStringLiteral("plaque.feat"), QStringLiteral("tube.igs")}));
#endif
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

    // A taller window gives both the tree and the log more height; the share the user gives
    // them by the splitter is kept by the next window; neither can be squeezed to nothing.
    void separateur_tree_et_journal()
    {
        brenvale::shell::Reglages_Utilisateur().remove(brenvale::shell::Cle_Separation);
        Dialogues_Simules dialogues;
        int arbre_deplace = 0;
        {
            Feat_Frm fenetre(dialogues);
            fenetre.show();
            QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
            const int arbre = fenetre.arbre()->height();
            const int journal = fenetre.support()->height();
            fenetre.resize(fenetre.width() + 200, fenetre.height() + 300);
            QTRY_COMPARE(fenetre.centralWidget()->height(), 984);
            QVERIFY(fenetre.arbre()->height() > arbre + 100);
            QVERIFY(fenetre.support()->height() > journal + 100);
            QCOMPARE(fenetre.journal()->width(), fenetre.arbre()->width());

            // The user drags the handle 120 pixels up.
            const int avant = fenetre.arbre()->height();
            QSplitterHandle* poignee = fenetre.separateur()->handle(1);
            const QPoint milieu = poignee->rect().center();
            QTest::mousePress(poignee, Qt::LeftButton, {}, milieu);
            QTest::mouseMove(poignee, milieu - QPoint(0, 120));
            // The handle has followed: the hand is over its middle again.
            QTest::mouseRelease(poignee, Qt::LeftButton, {}, milieu);
            arbre_deplace = fenetre.arbre()->height();
            QVERIFY2(std::abs(arbre_deplace - (avant - 120)) <= 2,
                     qPrintable(QStringLiteral("%1 -> %2").arg(avant).arg(arbre_deplace)));

            // Made very small, the window keeps both visible.
            fenetre.resize(318, 200);
            QCoreApplication::processEvents();
            QVERIFY(fenetre.arbre()->height() > 0);
            QVERIFY(fenetre.journal()->height() > 0);
        }
        Feat_Frm suivante(dialogues);
        suivante.resize(suivante.width() + 200, suivante.height() + 300);
        suivante.show();
        QVERIFY(QTest::qWaitForWindowExposed(&suivante));
        QTRY_COMPARE(suivante.centralWidget()->height(), 984);
        QVERIFY2(
            std::abs(suivante.arbre()->height() - arbre_deplace) <= 2,
            qPrintable(QStringLiteral("%1 %2").arg(suivante.arbre()->height()).arg(arbre_deplace)));
        brenvale::shell::Reglages_Utilisateur().remove(brenvale::shell::Cle_Separation);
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
        fenetre.Attends_Travail();
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Trois);
        QCOMPARE(fenetre.journal()->lignes().value(0), "Relecture : " + Vu(chemin));
        QVERIFY(dialogues.filtres_ouvrir.isEmpty());
    }

    // While a reading runs, the commands that would conflict are disabled, and a file dropped or
    // named then is refused with a log line; the reading ends as if they had not been tried.
    void commande_pendant_une_relecture()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(chemin, Feature_Type_Inconnu());
        Dialogues_Simules dialogues;
        dialogues.reponses_enregistrer << dossier.filePath(QStringLiteral("sortie.igs"));
        Feat_Frm fenetre(dialogues);
        fenetre.Ouvre_Feature(chemin);
        QVERIFY(fenetre.travail().En_Cours());
        QVERIFY(!Commande(fenetre, "mnuImport")->isEnabled());
        QVERIFY(!Commande(fenetre, "mnuIges")->isEnabled());
        QVERIFY(!Commande(fenetre, "mnuStep")->isEnabled());
        QVERIFY(!fenetre.menu_recents()->isEnabled());
        fenetre.Ouvre_Feature(chemin);
        fenetre.Attends_Travail();
        QCOMPARE(fenetre.journal()->lignes(),
                 (QStringList{"Relecture : " + Vu(chemin), "Commande refusée : relecture en cours",
                              "Type de feature non traitéTYPEé",
                              "Fin de Relecture : 3 Feature(s) trouvé(s)"}));
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Trois);
        QVERIFY(Commande(fenetre, "mnuImport")->isEnabled());

        // Once the reading is over, the same commands run.
        Choisit(fenetre, "mnuIges");
        QVERIFY(QFileInfo::exists(dossier.filePath(QStringLiteral("sortie.igs"))));
    }

    // Cancelling a reading keeps the library, the tree and the caption of the earlier one.
    void annuler_une_relecture()
    {
        QTemporaryDir dossier;
        const QString premiere = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(premiere, Feature_Trois());
        const QString longue = dossier.filePath(QStringLiteral("grande.feat"));
        Ecrit(longue, Grande_Plaque());
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        Ouvre(fenetre, premiere);

        fenetre.Ouvre_Feature(longue);
        QVERIFY(fenetre.bouton_annuler()->isVisible());
        QVERIFY(fenetre.barre_progression()->isVisible());
        // Asked for before the reading starts its sections: it stops at its first check.
        QTest::mouseClick(fenetre.bouton_annuler(), Qt::LeftButton);
        fenetre.Attends_Travail();
        QCOMPARE(fenetre.journal()->lignes_derniere_commande(),
                 (QStringList{"Relecture : " + Vu(longue), "Relecture annulée : " + Vu(longue)}));
        QCOMPARE(fenetre.bibliotheque().Nb_Lus, 3);
        QCOMPARE(Textes_Arbre(fenetre), Arbre_Trois);
        QCOMPARE(fenetre.windowTitle(), QStringLiteral("Tool - plaque.feat"));
        QVERIFY(!fenetre.bouton_annuler()->isVisible());
        QVERIFY(Commande(fenetre, "mnuImport")->isEnabled());
        QVERIFY(dialogues.messages.isEmpty());
    }

    // Cancelling a save keeps the earlier file and says so; it is no failure, so no box.
    void annuler_une_sortie()
    {
        QTemporaryDir dossier;
        const QString plaque = dossier.filePath(QStringLiteral("grande.feat"));
        const QString igs = dossier.filePath(QStringLiteral("grande.igs"));
        Ecrit(plaque, Grande_Plaque());
        Ecrit(igs, "ancienne sortie\r\n");
        Dialogues_Simules dialogues;
        dialogues.reponses_enregistrer << igs;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        Ouvre(fenetre, plaque);

        Commande(fenetre, "mnuIges")->trigger();
        // Asked for as the writing starts: it stops at its next feature.
        fenetre.bouton_annuler()->click();
        fenetre.Attends_Travail();
        QCOMPARE(fenetre.journal()->lignes().last(),
                 "Ecriture annulée : " + Vu(igs) + " n'a pas été modifié");
        QVERIFY(dialogues.messages.isEmpty());
        QFile ancien(igs);
        QVERIFY(ancien.open(QIODevice::ReadOnly));
        QCOMPARE(ancien.readAll(), QByteArray("ancienne sortie\r\n"));
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files),
                 (QStringList{"grande.feat", "grande.igs"}));
    }

    // A cancel asked for once the reading is over but before the window took its result: the
    // user asked for the earlier plate, and keeps it.
    void annuler_apres_la_lecture()
    {
        QTemporaryDir dossier;
        const QString premiere = dossier.filePath(QStringLiteral("plaque.feat"));
        const QString seconde = dossier.filePath(QStringLiteral("seconde.feat"));
        Ecrit(premiere, Feature_Trois());
        Ecrit(seconde, Feature_Trois());
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        Ouvre(fenetre, premiere);

        fenetre.Ouvre_Feature(seconde);
        const brenvale::Progression* progression = fenetre.travail().progression();
        QVERIFY(progression != nullptr);
        // The check that follows the reading never looks at the cancel; no event runs meanwhile,
        // so the window has not taken the result yet.
        for (int i = 0; i < 10000 && QByteArray(progression->Etape()) != "Contrôle"; ++i) {
            QThread::msleep(1);
        }
        QCOMPARE(QByteArray(progression->Etape()), QByteArray("Contrôle"));
        fenetre.bouton_annuler()->click();  // at once, without running the queued end
        fenetre.Attends_Travail();
        QCOMPARE(fenetre.journal()->lignes().last(), "Relecture annulée : " + Vu(seconde));
        QCOMPARE(fenetre.fichier_charge(), premiere);
        QCOMPARE(fenetre.windowTitle(), QStringLiteral("Tool - plaque.feat"));
    }

    // The dialogs start where the user works: the loaded file's folder, else the folder last
    // used (remembered by the next window); the save proposes the plate's name with ".igs", and
    // a name typed without extension gets it.
    void dossiers_et_noms_des_dialogues()
    {
        QTemporaryDir dossier;
        QVERIFY(QDir(dossier.path()).mkpath(QStringLiteral("plaques")));
        QVERIFY(QDir(dossier.path()).mkpath(QStringLiteral("sorties")));
        const QString plaques = dossier.filePath(QStringLiteral("plaques"));
        const QString sorties = dossier.filePath(QStringLiteral("sorties"));
        // The dot inside the name is kept in the proposed name.
        const QString source = plaques + QStringLiteral("/bride percée.v2.feat");
        Ecrit(source, Feature_Trois());
        brenvale::shell::Reglages_Utilisateur().clear();
        Dialogues_Simules dialogues;
        {
            Feat_Frm fenetre(dialogues);
            dialogues.reponses_ouvrir << source;
            Choisit(fenetre, "mnuImport");
            QCOMPARE(dialogues.dossiers_ouvrir, QStringList{QString()});
            dialogues.reponses_enregistrer << sorties + QStringLiteral("/bride");
            Choisit(fenetre, "mnuIges");
            QCOMPARE(dialogues.propositions, QStringList{plaques + "/bride percée.v2.igs"});
            QVERIFY(QFileInfo::exists(sorties + QStringLiteral("/bride.igs")));
            QVERIFY(!QFileInfo::exists(sorties + QStringLiteral("/bride")));
            Choisit(fenetre, "mnuImport");  // cancelled
            QCOMPARE(dialogues.dossiers_ouvrir.last(), plaques);
        }
        {
            // A new window has nothing loaded: the last folder used.
            Feat_Frm fenetre(dialogues);
            Choisit(fenetre, "mnuImport");
            QCOMPARE(dialogues.dossiers_ouvrir.last(), sorties);
            // The recent files remember the plate.
            QCOMPARE(fenetre.menu_recents()->actions().size(), 1);
            QCOMPARE(fenetre.menu_recents()->actions().value(0)->text(),
                     QStringLiteral("&1 bride percée.v2.feat"));
            fenetre.menu_recents()->actions().value(0)->trigger();
            fenetre.Attends_Travail();
            QCOMPARE(fenetre.fichier_charge(), source);
        }
        {
            // The last folder used is gone: the dialog starts where it likes.
            QVERIFY(QDir(plaques).removeRecursively());
            Feat_Frm fenetre(dialogues);
            Choisit(fenetre, "mnuImport");
            QCOMPARE(dialogues.dossiers_ouvrir.last(), QString());
        }
    }

    // 500 unreadable points: a log line for each of the first 50, one line for the rest, and
    // one box once the reading is over, naming the file, the first feature and how many more.
    void points_illisibles_une_boite()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("points.feat"));
        Ecrit(chemin, Plaque_Points_Illisibles(500));
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        Ouvre(fenetre, chemin);
        QCOMPARE(dialogues.messages,
                 QStringList{"Erreur relecture point 10;20 = <1> Tab\nFichier " + Vu(chemin) +
                             ", feature FEAT1 (3D_ORI) : lu comme 0;0;0\n499 autre(s) point(s) "
                             "illisible(s) : voir le journal"});
        QStringList attendu{"Relecture : " + Vu(chemin)};
        for (int i = 1; i <= 50; ++i) {
            attendu << QStringLiteral("Feature FEAT%1 : 3D_ORI illisible, lu comme 0;0;0").arg(i);
        }
        attendu << QStringLiteral("… et 450 autre(s) : voir Aperçu 3D")
                << QStringLiteral("Fin de Relecture : 500 Feature(s) trouvé(s)")
                << QStringLiteral("Contrôle : 500 feature(s) à vérifier, voir Aperçu 3D");
        QCOMPARE(fenetre.journal()->lignes(), attendu);
    }

    // Closed while the reading's box is up (the box closes with the program), the window goes
    // at once: no second box, no wait for an end that cannot come under the box.
    void fermer_sous_la_boite_du_lecteur()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("points.feat"));
        Ecrit(chemin, Plaque_Points_Illisibles(80));
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        dialogues.pendant_message = [&fenetre] { QVERIFY(fenetre.close()); };
        Ouvre(fenetre, chemin);
        QVERIFY(!fenetre.isVisible());
        QCOMPARE(dialogues.messages.size(), 1);
        QVERIFY(dialogues.questions.isEmpty());
        QVERIFY(!fenetre.travail().En_Cours());
    }

    // Annuler during a reading of many unreadable points: not one more of its lines, and no box.
    void annuler_pendant_les_points_illisibles()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("points.feat"));
        Ecrit(chemin, Plaque_Points_Illisibles(20000));
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        fenetre.Ouvre_Feature(chemin);
        QTRY_VERIFY(fenetre.journal()->lignes().size() > 1 || !fenetre.travail().En_Cours());
        fenetre.bouton_annuler()->click();
        const QStringList avant = fenetre.journal()->lignes();
        fenetre.Attends_Travail();
        QCOMPARE(fenetre.journal()->lignes(), QStringList(avant)
                                                  << "Relecture annulée : " + Vu(chemin));
        QVERIFY(dialogues.messages.isEmpty());
        QCOMPARE(fenetre.bibliotheque().Nb_Lus, 0);
    }

    // Closing during a reading, or during the check that follows it, cancels it: the window
    // goes without a question or a box, the plate read before unchanged.
    void fermer_pendant_une_relecture_data()
    {
        QTest::addColumn<QByteArray>("etape");
        QTest::newRow("lecture") << QByteArray("Relecture");
        QTest::newRow("controle") << QByteArray("Contrôle");
    }

    void fermer_pendant_une_relecture()
    {
        QFETCH(QByteArray, etape);
        QTemporaryDir dossier;
        const QString premiere = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(premiere, Feature_Trois());
        const QString longue = dossier.filePath(QStringLiteral("grande.feat"));
        Ecrit(longue, Grande_Plaque());
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        Ouvre(fenetre, premiere);
        fenetre.Ouvre_Feature(longue);
        const brenvale::Progression* progression = fenetre.travail().progression();
        QVERIFY(progression != nullptr);
        if (etape == "Contrôle") {
            for (int i = 0; i < 20000 && QByteArray(progression->Etape()) != etape; ++i) {
                QThread::msleep(1);
            }
            QCOMPARE(QByteArray(progression->Etape()), etape);
        }
        QVERIFY(fenetre.close());
        QVERIFY(!fenetre.isVisible());
        QVERIFY(!fenetre.travail().En_Cours());
        QVERIFY(dialogues.questions.isEmpty());
        QVERIFY(dialogues.messages.isEmpty());
        QCOMPARE(fenetre.fichier_charge(), premiere);
        QCOMPARE(fenetre.bibliotheque().Nb_Lus, 3);
        QCOMPARE(fenetre.journal()->lignes().last(), "Relecture annulée : " + Vu(longue));
    }

    // Closing during a writing asks: wait for the end (the window stays, says so, and goes once
    // the new file is there), or cancel it (the window goes, the earlier file stays).
    void fermer_pendant_une_ecriture_data()
    {
        QTest::addColumn<int>("choix");
        QTest::addColumn<bool>("finie_pendant_la_question");
        QTest::newRow("attendre la fin") << 0 << false;
        QTest::newRow("annuler l'ecriture") << 1 << false;
        // The file was whole before the user answered: the cancel cannot keep the earlier one,
        // and the user is told so before the window goes.
        QTest::newRow("annuler une ecriture finie") << 1 << true;
        QTest::newRow("attendre une ecriture finie") << 0 << true;
    }

    void fermer_pendant_une_ecriture()
    {
        QFETCH(int, choix);
        QFETCH(bool, finie_pendant_la_question);
        QTemporaryDir dossier;
        const QString plaque = dossier.filePath(QStringLiteral("grande.feat"));
        const QString igs = dossier.filePath(QStringLiteral("grande.igs"));
        Ecrit(plaque, Grande_Plaque());
        Ecrit(igs, "ancienne sortie\r\n");
        Dialogues_Simules dialogues;
        dialogues.reponses_enregistrer << igs;
        dialogues.reponses_questions << choix;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        Ouvre(fenetre, plaque);
        Commande(fenetre, "mnuIges")->trigger();
        QVERIFY(fenetre.travail().En_Cours());
        if (finie_pendant_la_question) {
            dialogues.pendant_question = [&fenetre] {
                const brenvale::Progression* progression = fenetre.travail().progression();
                for (int i = 0; i < 20000 && progression->Fait() < 1.0; ++i) {
                    QThread::msleep(1);
                }
                // What runs under the question's own loop, for as long as a user takes to
                // answer: the writing's end, its last lines passed on, must wait for the answer.
                QElapsedTimer minuteur;
                minuteur.start();
                while (minuteur.elapsed() < 300) {
                    QCoreApplication::processEvents();
                    QThread::msleep(5);
                }
            };
        }
        const bool fermee = fenetre.close();
        QCOMPARE(dialogues.questions, QStringList{brenvale::shell::Question_Fermeture()});
        QCOMPARE(brenvale::shell::Choix_Fermeture(),
                 (QStringList{"Attendre la fin", "Annuler l'écriture"}));
        if (choix == 1 && finie_pendant_la_question) {
            QVERIFY(fermee);
            QVERIFY(!fenetre.isVisible());
            const QString texte =
                "Ecriture terminée avant l'annulation : " + Vu(igs) + " a été écrit";
            QCOMPARE(dialogues.messages, QStringList{texte});
            QVERIFY(Contenu(igs).startsWith(QByteArray(72, '*')));
            return;
        }
        if (choix == 1) {
            QVERIFY(fermee);
            QVERIFY(!fenetre.isVisible());
            QCOMPARE(Contenu(igs), QByteArray("ancienne sortie\r\n"));
            QCOMPARE(fenetre.journal()->lignes().last(),
                     "Ecriture annulée : " + Vu(igs) + " n'a pas été modifié");
            QVERIFY(dialogues.messages.isEmpty());
            return;
        }
        QVERIFY(!fermee);
        QVERIFY(fenetre.isVisible());
        QVERIFY(fenetre.Fermeture_Attendue());
        QVERIFY(fenetre.findChild<QLabel*>(QStringLiteral("etapeTravail"))
                    ->text()
                    .contains(QStringLiteral("fermeture à la fin")));
        // Asked again meanwhile: the answer stands.
        QVERIFY(!fenetre.close());
        QCOMPARE(dialogues.questions.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!fenetre.isVisible(), 20000);
        QVERIFY(Contenu(igs).startsWith(QByteArray(72, '*') + "S0000001\r\n"));
        QVERIFY(fenetre.journal()->lignes_derniere_commande().contains(
            QStringLiteral("Ecriture IGES 20000 Circulaire(s)")));
        QVERIFY(dialogues.messages.isEmpty());
    }

    // A cancel asked for once the new file is in place cannot bring the earlier one back: the
    // user is told, in the log and in a box, which file CAM will get.
    void ecriture_finie_avant_l_annulation()
    {
        QTemporaryDir dossier;
        const QString plaque = dossier.filePath(QStringLiteral("plaque.feat"));
        const QString igs = dossier.filePath(QStringLiteral("plaque.igs"));
        Ecrit(plaque, Feature_Trois());
        Ecrit(igs, "ancienne sortie\r\n");
        Dialogues_Simules dialogues;
        dialogues.reponses_enregistrer << igs;
        Feat_Frm fenetre(dialogues);
        Ouvre(fenetre, plaque);
        Commande(fenetre, "mnuIges")->trigger();
        const brenvale::Progression* progression = fenetre.travail().progression();
        QVERIFY(progression != nullptr);
        // No event runs: the window has not taken the writing's end yet.
        for (int i = 0; i < 20000 && progression->Fait() < 1.0; ++i) {
            QThread::msleep(1);
        }
        QThread::msleep(50);
        fenetre.bouton_annuler()->click();
        fenetre.Attends_Travail();
        const QString texte = "Ecriture terminée avant l'annulation : " + Vu(igs) + " a été écrit";
        QCOMPARE(dialogues.messages, QStringList{texte});
        QCOMPARE(fenetre.journal()->lignes_problemes().last(), texte);
        QVERIFY(Contenu(igs).startsWith(QByteArray(72, '*')));
    }

    // The preview's building is work beside the window too: closing the preview, opening another
    // file or quitting while it builds never ends the program, and the preview follows the last
    // file opened.
    void apercu_pendant_sa_construction_data()
    {
        QTest::addColumn<QString>("geste");
        QTest::newRow("apercu ferme") << QStringLiteral("fermer l'aperçu");
        QTest::newRow("autre fichier ouvert") << QStringLiteral("ouvrir");
        QTest::newRow("quitter") << QStringLiteral("quitter");
    }

    void apercu_pendant_sa_construction()
    {
        QFETCH(QString, geste);
        QTemporaryDir dossier;
        const QString longue = dossier.filePath(QStringLiteral("grande.feat"));
        Ecrit(longue, Grande_Plaque());
        const QString petite = dossier.filePath(QStringLiteral("plaque.feat"));
        Ecrit(petite, Feature_Trois());
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        Ouvre(fenetre, longue);
        Commande(fenetre, "mnuApercu")->trigger();
        QPointer<Fenetre_Apercu> apercu = fenetre.apercu();
        QVERIFY(apercu && apercu->En_Construction());
        // The building shows its progress and can be cancelled.
        QVERIFY(apercu->affichage_travail()->bouton_annuler()->isVisible());
        if (geste == QStringLiteral("fermer l'aperçu")) {
            apercu->close();
            QTRY_VERIFY(apercu.isNull());
            Ouvre(fenetre, petite);
            QCOMPARE(fenetre.bibliotheque().Nb_Lus, 3);
        } else if (geste == QStringLiteral("ouvrir")) {
            Ouvre(fenetre, petite);
            QVERIFY(apercu);
            apercu->Attends();
            QCOMPARE(apercu->vue()->scene().nb_features, 3);
            QCOMPARE(apercu->windowTitle(), QStringLiteral("Aperçu 3D - plaque.feat"));
        } else {
            QVERIFY(fenetre.close());
            QVERIFY(!fenetre.isVisible());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(apercu.isNull());
        }
        QVERIFY(dialogues.messages.isEmpty());
    }

    // Quitting while the preview draws a frame of a large plate beside the window.
    void quitter_pendant_le_dessin_de_l_apercu()
    {
        QTemporaryDir dossier;
        const QString longue = dossier.filePath(QStringLiteral("grande.feat"));
        Ecrit(longue, Grande_Plaque());
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        Ouvre(fenetre, longue);
        Commande(fenetre, "mnuApercu")->trigger();
        QPointer<Fenetre_Apercu> apercu = fenetre.apercu();
        apercu->Attends();
        QVERIFY(QTest::qWaitForWindowExposed(apercu));
        brenvale::shell::Vue_Apercu& vue = *apercu->vue();
        vue.camera().Zoom(0.9, 10, 10);
        vue.repaint();
        QVERIFY(vue.Dessin_En_Cours());
        QVERIFY(fenetre.close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(apercu.isNull());
    }

    // Open, save and quit answer from the preview too; a dialog opened there gives the keyboard
    // back to it.
    void raccourcis_depuis_l_apercu()
    {
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        fenetre.show();
        Commande(fenetre, "mnuApercu")->trigger();
        QPointer<Fenetre_Apercu> apercu = fenetre.apercu();
        apercu->Attends();
        apercu->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(apercu));
        QTest::keyClick(apercu, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogues.filtres_ouvrir.size(), 1);
        QTest::keyClick(apercu, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(dialogues.messages.value(0).startsWith(QStringLiteral("Aucun fichier FEATURE lu")));
        QCOMPARE(dialogues.parents_messages.value(0), apercu.data());
        // The boxes at a reading's end (a refused file, an unreadable point) come over the
        // preview the open came from, which then has the keyboard back.
        QTemporaryDir dossier;
        const QString image = dossier.filePath(QStringLiteral("image.feat"));
        Ecrit(image, QByteArray("\x89PNG\r\n\x1A\n", 8));
        QByteArray point = Feature_Trois();
        point.replace("3D_ORI=40;0;0", "3D_ORI=1;2");
        const QString illisible = dossier.filePath(QStringLiteral("point.feat"));
        Ecrit(illisible, point);
        dialogues.reponses_ouvrir << image << illisible;
        for (int i = 1; i <= 2; ++i) {
            QTest::keyClick(apercu, Qt::Key_O, Qt::ControlModifier);
            fenetre.Attends_Travail();
            QCOMPARE(dialogues.messages.size(), 1 + i);
            QCOMPARE(dialogues.parents_messages.value(i), apercu.data());
            apercu->Attends();
            apercu->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(apercu));
        }
        QVERIFY(dialogues.messages.value(2).startsWith(QStringLiteral("Erreur relecture point")));
        QTest::keyClick(apercu, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!fenetre.isVisible());
    }

    // Once a dialog is closed, the window that opened it has the keyboard again, whatever the
    // window manager did meanwhile.
    void clavier_rendu_apres_un_dialogue()
    {
        Dialogues_Simules simules;
        Feat_Frm fenetre(simules);
        fenetre.show();
        fenetre.arbre()->setFocus();
        QWidget autre;
        autre.show();
        autre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&autre));
        brenvale::shell::Dialogues_Qt dialogues;
        QTimer::singleShot(0, [] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(boite);
            boite->buttons().value(1)->click();
        });
        QCOMPARE(dialogues.question(&fenetre, QStringLiteral("?"), {"a", "b"}), 1);
        QTRY_COMPARE(QApplication::activeWindow(), &fenetre);
        QCOMPARE(fenetre.focusWidget(), fenetre.arbre());

        autre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&autre));
        QTimer::singleShot(0, [] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(boite);
            boite->reject();  // Escape: the first choice
        });
        QCOMPARE(dialogues.question(&fenetre, QStringLiteral("?"), {"a", "b"}), 0);
        QTRY_COMPARE(QApplication::activeWindow(), &fenetre);
    }

    void fichiers_recents()
    {
        QTemporaryDir dossier;
        brenvale::shell::Reglages_Utilisateur().clear();
        Dialogues_Simules dialogues;
        Feat_Frm fenetre(dialogues);
        QVERIFY(!fenetre.menu_recents()->isEnabled());
        QStringList chemins;
        for (int i = 1; i <= 7; ++i) {
            chemins << dossier.filePath(QStringLiteral("p%1.feat").arg(i));
            Ecrit(chemins.last(), Feature_Trois());
            Ouvre(fenetre, chemins.last());
        }
        Ouvre(fenetre, chemins[4]);  // opened again: back to the top, once
        QStringList textes;
        for (QAction* a : fenetre.menu_recents()->actions()) textes << a->text();
        QCOMPARE(textes, (QStringList{"&1 p5.feat", "&2 p7.feat", "&3 p6.feat", "&4 p4.feat",
                                      "&5 p3.feat"}));
        QVERIFY(fenetre.menu_recents()->isEnabled());
    }
};

QTEST_MAIN(Fenetre_Test)
#include "fenetre_test.moc"
