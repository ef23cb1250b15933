// Started where no window can open (Linux without a display): the program says so in French and
// leaves with status 1 instead of Qt's abort, and what needs no window still works.
#include <QProcess>
#include <QTest>
#include <map>
#include <string>

#include "brenvale_version.h"
#include "demarrage.h"

class Affichage_Test : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the environment as NAME=value strings and whether a display is expected. The
    // "vides" row shows that a variable set to an empty value counts as no display. Any one of
    // DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM with a value is enough.
    void affichage_data()
    {
        QTest::addColumn<QStringList>("variables");  // NAME=value
        QTest::addColumn<bool>("disponible");
        QTest::newRow("rien") << QStringList{} << false;
        QTest::newRow("vides") << QStringList{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}
                               << false;
        QTest::newRow("X11") << QStringList{"DISPLAY=:0"} << true;
        QTest::newRow("Wayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
        QTest::newRow("plateforme choisie") << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
    }

    void affichage()
    {
        QFETCH(QStringList, variables);
        QFETCH(bool, disponible);
        std::map<std::string, std::string> environnement;
        // Each string is split at its first '='. "DISPLAY=:0" gives the key DISPLAY and the value
        // ":0". "DISPLAY=" stores an empty string, which is not the same as a name left out of the
        // map.
        for (const QString& v : variables) {
            const auto egal = v.indexOf(QLatin1Char('='));
            environnement[v.left(egal).toStdString()] = v.mid(egal + 1).toStdString();
        }
        // Acts like getenv. It returns nullptr only for names absent from the map; otherwise it
        // returns a pointer into the map's own string, which stays valid because the map is not
        // changed during the call.
        const auto variable = [&environnement](const char* nom) -> const char* {
            const auto it = environnement.find(nom);
            return it == environnement.end() ? nullptr : it->second.c_str();
        };
        QCOMPARE(brenvale::shell::Affichage_Disponible(variable), disponible);
    }

    // The real program, started without any display: a French message and status 1, not Qt's
    // abort.
    void sans_affichage()
    {
        // Starts from the test's own environment and removes only the three variables, so the rest
        // of the environment stays as it was.
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        for (const char* nom : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environnement.remove(QString::fromLatin1(nom));
        }
        QProcess programme;
        programme.setProcessEnvironment(environnement);
        programme.start(QStringLiteral(BRENVALE_PROGRAMME), {});
        // The 30-second limit makes a program that hangs fail here instead of blocking the suite.
        QVERIFY(programme.waitForFinished(30000));
        // A normal exit with code 1 tells the program's own exit apart from an abort, which
        // QProcess reports as a crash exit.
        QCOMPARE(programme.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programme.exitCode(), 1);
        const QString erreurs = QString::fromLocal8Bit(programme.readAllStandardError());
        QVERIFY2(erreurs.contains(QStringLiteral("aucun affichage disponible")),
                 qPrintable(erreurs));

        // The version needs no window.
        QProcess version;
        version.setProcessEnvironment(environnement);
        // Uses the same stripped environment: --version must still end with status 0.
        version.start(QStringLiteral(BRENVALE_PROGRAMME), {QStringLiteral("--version")});
        QVERIFY(version.waitForFinished(30000));
        QCOMPARE(version.exitCode(), 0);
        QVERIFY(QString::fromLocal8Bit(version.readAllStandardOutput())
                    .contains(QStringLiteral(BRENVALE_VERSION)));

        // The help speaks French, its standard options included.
        QProcess aide;
        aide.setProcessEnvironment(environnement);
        aide.start(QStringLiteral(BRENVALE_PROGRAMME), {QStringLiteral("--help")});
        QVERIFY(aide.waitForFinished(30000));
        QCOMPARE(aide.exitCode(), 0);
        // Decoded as UTF-8, while stderr above is decoded with the local 8-bit codec.
        const QString texte = QString::fromUtf8(aide.readAllStandardOutput());
        for (const char* attendu : {"-h, --help", "Affiche cette aide.", "-v, --version",
                                    "Affiche la version du programme.", "fichier.feat"}) {
            QVERIFY2(texte.contains(QString::fromUtf8(attendu)), qPrintable(texte));
        }
        // These are QCommandLineParser's default English texts; their absence shows the help was
        // fully replaced.
        for (const char* anglais : {"Displays", "Usage:", "Options:", "Arguments:"}) {
            QVERIFY2(!texte.contains(QString::fromUtf8(anglais)), qPrintable(texte));
        }
    }
};

QTEST_MAIN(Affichage_Test)
#include "affichage_test.moc"
