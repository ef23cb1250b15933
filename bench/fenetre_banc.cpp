// How long the window's thread is ever kept from its events (repaints, clicks) while the window
// opens, checks, previews and writes a generated plate of 32,767 features: the longest gap
// between two ticks of a 2 ms timer. Not a test: figures for bench/RESULTS.md.
//
//   fenetre_banc [nombre [graine]]
//   fenetre_banc fichier.feat      the same with a FEATURE file of one's own (a plate whose frames
//                                  were typed with rounded vectors logs a correction per feature)
//   fenetre_banc --ouvertures fichier.feat [n]
//                                  opens the file n times (10) as the user does, one after the
//                                  other: the time of each open until its end is shown, and the
//                                  program's resident memory after each
//
// Runs on Qt's offscreen platform (the window and the preview are shown there and repaint as on
// a screen); writes into a temporary folder.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "apercu/fenetre_apercu.h"
#include "fenetre.h"
#include "generateur.h"

using namespace brenvale;
using namespace brenvale::shell;

namespace {

// Answers the save dialog with a path fixed in advance; shows no message box.
class Dialogues_Banc final : public Dialogues {
public:
    QString sortie;
    QString ouvrir_fichier(QWidget*, const QString&, const QString&) override { return {}; }
    QString enregistrer_fichier(QWidget*, const QString&, const QString&) override
    {
        return sortie;
    }
    void message(QWidget*, const QString& texte) override
    {
        std::fprintf(stderr, "boîte : %s\n", qPrintable(texte));
    }
    int question(QWidget*, const QString& texte, const QStringList&) override
    {
        std::fprintf(stderr, "question : %s\n", qPrintable(texte));
        return 0;
    }
};

// The gaps between the ticks of a timer while `etape` runs, until `fini` says so.
struct Mesure {
    double duree_ms = 0;
    double plus_long_ms = 0;
    double p99_ms = 0;
    int ticks = 0;
};

Mesure Mesure_Pendant(const std::function<void()>& etape, const std::function<bool()>& fini)
{
    std::vector<double> ecarts;
    QElapsedTimer total;
    QElapsedTimer depuis;
    QTimer tic;
    tic.setInterval(2);
    QObject::connect(&tic, &QTimer::timeout, [&] {
        ecarts.push_back(static_cast<double>(depuis.nsecsElapsed()) / 1e6);
        depuis.restart();
    });
    total.start();
    depuis.start();
    tic.start();
    // The step starts from the event loop, as a menu command does.
    QTimer::singleShot(0, etape);
    while (true) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (fini() && total.elapsed() > 50) {
            break;
        }
    }
    // What is left after the step ends: the repaints it caused.
    QElapsedTimer suite;
    suite.start();
    while (suite.elapsed() < 300) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ecarts.push_back(static_cast<double>(depuis.nsecsElapsed()) / 1e6);
    tic.stop();
    Mesure m;
    m.duree_ms = static_cast<double>(total.nsecsElapsed()) / 1e6;
    m.ticks = static_cast<int>(ecarts.size());
    std::sort(ecarts.begin(), ecarts.end());
    m.plus_long_ms = ecarts.back();
    m.p99_ms = ecarts[ecarts.size() * 99 / 100];
    return m;
}

// The program's resident memory, in MB (Linux: VmRSS of /proc/self/status).
double Memoire_Mo()
{
    QFile etat(QStringLiteral("/proc/self/status"));
    if (!etat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& ligne : etat.readAll().split('\n')) {
        if (ligne.startsWith("VmRSS:")) {
            return ligne.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    return 0;
}

int Ouvertures(const QString& entree, int n)
{
    QTemporaryDir dossier;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dossier.path());
    Dialogues_Banc dialogues;
    Feat_Frm fenetre(dialogues);
    fenetre.resize(500, 800);
    fenetre.show();
    QApplication::processEvents();
    std::printf("%s ; mémoire au départ %.1f Mo\n", qPrintable(entree), Memoire_Mo());
    std::vector<double> durees;
    double premiere = 0;
    for (int i = 1; i <= n; ++i) {
        // The window's thread sleeps between its events, as under the program's own loop: a
        // loop that polled would take a core from the reading.
        QEventLoop boucle;
        QObject::connect(&fenetre.travail(), &Travail::Terminee, &boucle, &QEventLoop::quit);
        QElapsedTimer chrono;
        chrono.start();
        fenetre.Ouvre_Feature(entree);
        if (fenetre.travail().En_Cours()) {
            boucle.exec();
        }
        durees.push_back(static_cast<double>(chrono.nsecsElapsed()) / 1e6);
        // What the window repaints after the end, then the memory it holds.
        QApplication::processEvents();
        const double memoire = Memoire_Mo();
        if (i == 1) {
            premiere = memoire;
        }
        std::printf("ouverture %2d : %7.1f ms, %lld ligne(s) au journal, mémoire %.1f Mo\n", i,
                    durees.back(), static_cast<long long>(fenetre.journal()->lignes().size()),
                    memoire);
    }
    std::vector<double> triees = durees;
    std::sort(triees.begin(), triees.end());
    std::printf("médiane des ouvertures : %.1f ms ; mémoire après %d / après 1 : %.2f\n",
                triees[triees.size() / 2], n, premiere > 0 ? Memoire_Mo() / premiere : 0.0);
    return 0;
}

void Affiche(const char* nom, const Mesure& m)
{
    std::printf(
        "%-44s %8.0f ms en tout, plus longue attente %6.1f ms (99 %% : %5.1f ms, %d tics)\n", nom,
        m.duree_ms, m.plus_long_ms, m.p99_ms, m.ticks);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == QStringLiteral("--ouvertures")) {
        return Ouvertures(arguments[2], arguments.size() >= 4 ? arguments[3].toInt() : 10);
    }
    const bool fichier = arguments.size() >= 2 && arguments[1].endsWith(QStringLiteral(".feat"));
    const int nombre = arguments.size() >= 2 && !fichier ? arguments[1].toInt() : 32767;
    const auto graine = arguments.size() >= 3 ? arguments[2].toULongLong() : 20240611ULL;

    QTemporaryDir dossier;
    const QString entree = fichier ? arguments[1] : dossier.filePath(QStringLiteral("banc.feat"));
    if (!fichier) {
        const std::string octets = banc::Genere_Features(nombre, graine);
        QFile f(entree);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(octets.data(), static_cast<qint64>(octets.size())) !=
                static_cast<qint64>(octets.size())) {
            return 1;
        }
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dossier.path());

    Dialogues_Banc dialogues;
    dialogues.sortie = dossier.filePath(QStringLiteral("banc.igs"));
    Feat_Frm fenetre(dialogues);
    fenetre.resize(500, 800);
    fenetre.show();
    QApplication::processEvents();

    if (fichier) {
        std::printf("%s\n", qPrintable(entree));
    } else {
        std::printf("%d features, graine %llu\n", nombre, static_cast<unsigned long long>(graine));
    }
    Affiche("ouverture (lecture, contrôle, journal, arbre)",
            Mesure_Pendant([&] { fenetre.Ouvre_Feature(entree); },
                           [&] { return !fenetre.travail().En_Cours(); }));
    std::printf("  %lld ligne(s) au journal\n",
                static_cast<long long>(fenetre.journal()->lignes().size()));
    Affiche("aperçu 3D (scène, liste, premier dessin)",
            Mesure_Pendant(
                [&] {
                    fenetre.mnuApercu_Click();
                    fenetre.apercu()->resize(1400, 800);
                },
                [&] { return fenetre.apercu() && !fenetre.apercu()->En_Construction(); }));
    Affiche("sortie IGES", Mesure_Pendant([&] { fenetre.mnuIges_Click(); },
                                          [&] { return !fenetre.travail().En_Cours(); }));
    Affiche(
        "réouverture, aperçu ouvert",
        Mesure_Pendant(
            [&] { fenetre.Ouvre_Feature(entree); },
            [&] { return !fenetre.travail().En_Cours() && !fenetre.apercu()->En_Construction(); }));
    return 0;
}
