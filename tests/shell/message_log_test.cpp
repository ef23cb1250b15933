// The log: every line kept until it is emptied, a separator between commands, problem lines in
// red, whole lines that scroll sideways, the newest line in view, selection and copy.
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "message_log.h"

using brenvale::Gravite;
using brenvale::shell::Couleur_Ligne_Probleme;
using brenvale::shell::Ligne_Restantes;
using brenvale::shell::MessageLOG;

namespace {

// Rows of the view's pixels that are inked across nine tenths of its width.
int Lignes_Pleines(MessageLOG& journal)
{
    const QImage image = journal.viewport()->grab().toImage();
    const QColor fond = journal.viewport()->palette().color(QPalette::Base);
    int lignes = 0;
    for (int y = 0; y < image.height(); ++y) {
        int encre = 0;
        for (int x = 0; x < image.width(); ++x) encre += image.pixelColor(x, y) != fond ? 1 : 0;
        lignes += encre * 10 >= image.width() * 9 ? 1 : 0;
    }
    return lignes;
}

}  // namespace

class Message_Log_Test : public QObject {
    Q_OBJECT

private slots:
    // Far more lines than the panel shows: all kept, the newest in view, until RAZ Log.
    void garde_chaque_ligne()
    {
        MessageLOG journal;
        journal.resize(300, 113);
        journal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&journal));
        QStringList attendu;
        journal.Affiche_Message(QStringLiteral("Relecture : a.feat"));
        attendu << QStringLiteral("Relecture : a.feat");
        for (int i = 1; i <= 200; ++i) {
            attendu << QStringLiteral("ligne %1").arg(i);
            journal.Ajoute_Log(attendu.last());
        }
        journal.Message_Log(QStringLiteral("Type de feature non traitéX"));  // no wipe
        attendu << QStringLiteral("Type de feature non traitéX");
        QCOMPARE(journal.lignes(), attendu);
        QCOMPARE(journal.toPlainText().split(QLatin1Char('\n')), attendu);
        QCoreApplication::processEvents();
        QScrollBar* verticale = journal.verticalScrollBar();
        QVERIFY(verticale->maximum() > 0);
        QCOMPARE(verticale->value(), verticale->maximum());
        QCOMPARE(journal.document()->lastBlock().text(), attendu.last());

        journal.Efface_Log();
        QVERIFY(journal.lignes().isEmpty());
        QVERIFY(journal.toPlainText().isEmpty());
        // After RAZ Log, the next command starts on the first line, without separator.
        journal.Affiche_Message(QStringLiteral("Ecriture : b.igs"));
        QCOMPARE(journal.lignes(), QStringList{"Ecriture : b.igs"});
        QCOMPARE(journal.document()->firstBlock().userState(), -1);
    }

    // Where the panel used to be wiped, a new command starts under a separator.
    void un_separateur_par_commande()
    {
        MessageLOG journal;
        journal.Affiche_Message(QStringLiteral("Relecture : a.feat"));
        journal.Ajoute_Log(QStringLiteral("Fin de Relecture : 3 Feature(s) trouvé(s)"));
        journal.Affiche_Message(QStringLiteral("Ecriture : a.igs"));
        journal.Ajoute_Log(QStringLiteral("Ecriture IGES 1 Circulaire(s)"));
        QCOMPARE(journal.lignes().size(), 4);
        QCOMPARE(journal.lignes_derniere_commande(),
                 (QStringList{"Ecriture : a.igs", "Ecriture IGES 1 Circulaire(s)"}));
        QList<int> etats;
        for (QTextBlock b = journal.document()->firstBlock(); b.isValid(); b = b.next())
            etats << b.userState();
        QCOMPARE(etats, (QList<int>{-1, -1, 1, -1}));
        // The separator is drawn: one row of pixels across the view, which no text makes.
        journal.resize(400, 200);
        journal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&journal));
        QCOMPARE(Lignes_Pleines(journal), 1);
        journal.Efface_Log();
        journal.Affiche_Message(QStringLiteral("Relecture : a.feat"));
        QCOMPARE(Lignes_Pleines(journal), 0);
    }

    void lignes_probleme_data()
    {
        QTest::addColumn<int>("appel");  // 0 Ajoute_Log, 1 Ajoute_Ligne, 2 Message_Log, 3 problème
        QTest::addColumn<int>("gravite");
        QTest::addColumn<bool>("probleme");
        const int information = static_cast<int>(Gravite::Information);
        QTest::newRow("ligne ordinaire") << 0 << information << false;
        QTest::newRow("information") << 1 << information << false;
        QTest::newRow("correction") << 1 << static_cast<int>(Gravite::Correction) << false;
        QTest::newRow("probleme") << 1 << static_cast<int>(Gravite::Probleme) << true;
        QTest::newRow("type non traite") << 2 << information << true;
        QTest::newRow("erreur") << 3 << information << true;
    }

    // Problem lines stand out in red, by the severity their maker gave them whatever they say;
    // the others keep the text colour.
    void lignes_probleme()
    {
        QFETCH(int, appel);
        QFETCH(int, gravite);
        QFETCH(bool, probleme);
        // A text that reads like a failure: the colour must not come from it.
        const QString ligne = QStringLiteral("ERREUR Feature FEAT1 : texte quelconque");
        MessageLOG journal;
        switch (appel) {
            case 0:
                journal.Ajoute_Log(ligne);
                break;
            case 1:
                journal.Ajoute_Ligne(ligne, static_cast<Gravite>(gravite));
                break;
            case 2:
                journal.Message_Log(ligne);
                break;
            default:
                journal.Ajoute_Probleme(ligne);
                break;
        }
        QCOMPARE(journal.lignes_problemes(), probleme ? QStringList{ligne} : QStringList{});
        const QTextBlock bloc = journal.document()->firstBlock();
        const QColor couleur = bloc.begin().fragment().charFormat().foreground().color();
        QCOMPARE(couleur == Couleur_Ligne_Probleme(), probleme);
    }

    // A line wider than the panel is whole: no wrap, a horizontal scroll bar to reach its end,
    // and a wider panel shows more of it.
    void lignes_entieres()
    {
        MessageLOG journal;
        journal.resize(200, 113);
        journal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&journal));
        const QString longue = QStringLiteral("Relecture : /home/utilisateur/plaques/") +
                               QString(120, QLatin1Char('x')) + QStringLiteral(".feat");
        journal.Affiche_Message(longue);
        QCoreApplication::processEvents();
        QCOMPARE(journal.document()->blockCount(), 1);
        QCOMPARE(journal.document()->firstBlock().layout()->lineCount(), 1);
        QVERIFY(journal.horizontalScrollBar()->maximum() > 0);
        const int avant = journal.horizontalScrollBar()->maximum();
        journal.resize(600, 113);
        QCoreApplication::processEvents();
        QVERIFY(journal.horizontalScrollBar()->maximum() < avant);
    }

    // Read-only, and yet the user selects everything (Ctrl+A) and copies it (Ctrl+C).
    void selectionner_et_copier()
    {
        MessageLOG journal;
        journal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&journal));
        journal.Affiche_Message(QStringLiteral("Relecture : a.feat"));
        journal.Ajoute_Log(QStringLiteral("Feature FEAT6 : 3D_ORI illisible, lu comme 0;0;0"));
        journal.setFocus();
        QTest::keyClick(&journal, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&journal, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Relecture : a.feat\nFeature FEAT6 : 3D_ORI illisible, lu comme "
                                "0;0;0"));
        // Typing changes nothing.
        QTest::keyClicks(&journal, QStringLiteral("zz"));
        QCOMPARE(journal.lignes().size(), 2);
        QCOMPARE(journal.document()->blockCount(), 2);
    }

    // Within a command, the lines of one kind past the first 50 are counted; one line per kind
    // closes them when the command's work ends, in the order the kinds passed the limit and in
    // the kind's colour. Other lines, and kinds under the limit, are all printed.
    void lignes_d_un_genre_comptees()
    {
        MessageLOG journal;
        journal.Affiche_Message(QStringLiteral("Relecture : a.feat"));
        const QString point = QStringLiteral("3D_ORI illisible, lu comme 0;0;0");
        const QString redresse = QStringLiteral("3D_DIR rendu perpendiculaire à 3D_NOR");
        const QString hors = QStringLiteral("ignorée : valeur numérique hors limites");
        for (int i = 1; i <= 200; ++i) {
            journal.Ajoute_Ligne(QStringLiteral("Feature FEAT%1 : %2").arg(i).arg(redresse),
                                 Gravite::Correction, redresse);
            if (i <= 120) {
                journal.Ajoute_Ligne(QStringLiteral("Feature FEAT%1 : %2").arg(i).arg(point),
                                     Gravite::Probleme, point);
            }
            if (i <= 50) {
                journal.Ajoute_Ligne(QStringLiteral("Feature FEAT%1 %2").arg(i).arg(hors),
                                     Gravite::Probleme, hors);
            }
            if (i % 100 == 0) {
                journal.Ajoute_Log(QStringLiteral("ligne ordinaire"));  // no kind: never counted
            }
        }
        QCOMPARE(journal.lignes().size(), 1 + 50 + 50 + 50 + 2);
        QCOMPARE(journal.lignes().value(100), QStringLiteral("Feature FEAT34 : ") + redresse);
        journal.Clot_Genres();
        // The corrections passed 50 first (at FEAT51, just before the 51st point).
        QCOMPARE(journal.lignes().mid(153),
                 (QStringList{QStringLiteral("… et 150 autre(s) : voir Aperçu 3D"),
                              QStringLiteral("… et 70 autre(s) : voir Aperçu 3D")}));
        QCOMPARE(journal.lignes_problemes().last(),
                 QStringLiteral("… et 70 autre(s) : voir Aperçu 3D"));
        QVERIFY(!journal.lignes_problemes().contains(
            QStringLiteral("… et 150 autre(s) : voir Aperçu 3D")));
        // Closed: nothing more to close, and a new count starts.
        journal.Clot_Genres();
        QCOMPARE(journal.lignes().size(), 155);
        journal.Ajoute_Ligne(QStringLiteral("Feature FEAT9 : ") + point, Gravite::Probleme, point);
        QCOMPARE(journal.lignes().size(), 156);

        // A new command closes the kinds of the one before (61 lines of the kind since the last
        // close), then counts its own from zero.
        for (int i = 0; i < 60; ++i) {
            journal.Ajoute_Ligne(QStringLiteral("x"), Gravite::Probleme, point);
        }
        journal.Affiche_Message(QStringLiteral("Relecture : b.feat"));
        QCOMPARE(journal.lignes().mid(205, 2),
                 (QStringList{QStringLiteral("… et 11 autre(s) : voir Aperçu 3D"),
                              QStringLiteral("Relecture : b.feat")}));
        for (int i = 0; i < 50; ++i) {
            journal.Ajoute_Ligne(QStringLiteral("y"), Gravite::Probleme, point);
        }
        journal.Clot_Genres();
        QCOMPARE(journal.lignes_derniere_commande().size(), 51);

        // One line past the limit is counted and closed as such, in its kind's colour.
        for (int i = 0; i < 51; ++i) {
            journal.Ajoute_Ligne(QStringLiteral("w"), Gravite::Probleme, point);
        }
        journal.Clot_Genres();
        QCOMPARE(journal.lignes().last(), QStringLiteral("… et 1 autre(s) : voir Aperçu 3D"));
        QCOMPARE(journal.lignes_problemes().last(), journal.lignes().last());

        // RAZ Log forgets the counts.
        for (int i = 0; i < 60; ++i) {
            journal.Ajoute_Ligne(QStringLiteral("z"), Gravite::Probleme, point);
        }
        journal.Efface_Log();
        journal.Clot_Genres();
        QVERIFY(journal.lignes().isEmpty());
    }

    // A cancelled work's kinds are forgotten, not closed: the lines it did not print are in no
    // preview either, and a closing line would send the user there. Counting starts anew. A
    // caller that counts before building its text (Compte_Ligne, then Imprime_Ligne) is held to
    // the same 50.
    void genres_oublies_a_l_annulation()
    {
        MessageLOG journal;
        journal.Affiche_Message(QStringLiteral("Relecture : a.feat"));
        const QString genre = QStringLiteral("3D_ORI illisible, lu comme 0;0;0");
        int imprimees = 0;
        for (int i = 0; i < 80; ++i) {
            if (journal.Compte_Ligne(genre, Gravite::Probleme)) {
                journal.Imprime_Ligne(QStringLiteral("p%1").arg(i), Gravite::Probleme);
                ++imprimees;
            }
        }
        QCOMPARE(imprimees, 50);
        QCOMPARE(journal.lignes().last(), QStringLiteral("p49"));
        QCOMPARE(journal.lignes_problemes().size(), 50);
        journal.Oublie_Genres();
        journal.Clot_Genres();
        QCOMPARE(journal.lignes().size(), 51);
        journal.Affiche_Message(QStringLiteral("Relecture : b.feat"));
        QCOMPARE(journal.lignes().size(), 52);  // no closing line before the new command either
        for (int i = 0; i < 50; ++i) {
            QVERIFY(journal.Compte_Ligne(genre, Gravite::Probleme));
        }
        QVERIFY(!journal.Compte_Ligne(genre, Gravite::Probleme));
    }

    void ligne_restantes_data()
    {
        QTest::addColumn<int>("restantes");
        QTest::addColumn<QString>("ligne");
        QTest::newRow("1") << 1 << QStringLiteral("… et 1 autre(s) : voir Aperçu 3D");
        QTest::newRow("999") << 999 << QStringLiteral("… et 999 autre(s) : voir Aperçu 3D");
        QTest::newRow("1000") << 1000 << QStringLiteral("… et 1 000 autre(s) : voir Aperçu 3D");
        QTest::newRow("12024") << 12024 << QStringLiteral("… et 12 024 autre(s) : voir Aperçu 3D");
        QTest::newRow("1234567") << 1234567
                                 << QStringLiteral("… et 1 234 567 autre(s) : voir Aperçu 3D");
    }

    void ligne_restantes()
    {
        QFETCH(int, restantes);
        QFETCH(QString, ligne);
        QCOMPARE(Ligne_Restantes(restantes), ligne);
    }
};

QTEST_MAIN(Message_Log_Test)
#include "message_log_test.moc"
