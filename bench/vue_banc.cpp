// How the preview's view follows the hand on a generated plate of 32,767 features: while the mouse
// turns, slides or zooms the view (events every 16 ms, as a mouse gives them), how many frames
// per second the view shows and the longest wait between two; once the hand stops, how long until
// the whole drawing is there. Not a test: figures for bench/RESULTS.md.
//
//   vue_banc [nombre [graine]]
//
// Runs on Qt's offscreen platform: the view is shown there and draws as on a screen.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "apercu/vue.h"
#include "generateur.h"
#include "import/relecture.h"

using namespace brenvale;
using namespace brenvale::shell;

namespace {

constexpr int Periode_Evenements_Ms = 16;
constexpr int Duree_Geste_Ms = 3000;

struct Mesure {
    double images_par_seconde = 0;
    double plus_longue_attente_ms = 0;
    double image_finale_ms = -1;  // after the hand stopped; -1: never within 5 s
    int images = 0;
};

// Runs `pas(i)` every 16 ms for 3 s, then `fin()`, and times the frames the view shows.
Mesure Geste(Vue_Apercu& vue, const std::function<void(int)>& pas, const std::function<void()>& fin)
{
    std::vector<double> images;
    double finale = -1;
    bool fini = false;
    QElapsedTimer chrono;
    QElapsedTimer depuis_fin;
    const auto connexion = QObject::connect(&vue, &Vue_Apercu::Image_Prete, [&](bool rapide) {
        if (!fini) {
            images.push_back(static_cast<double>(chrono.nsecsElapsed()) / 1e6);
        } else if (!rapide && finale < 0) {
            finale = static_cast<double>(depuis_fin.nsecsElapsed()) / 1e6;
        }
    });
    chrono.start();
    int i = 0;
    QTimer minuterie;
    minuterie.setInterval(Periode_Evenements_Ms);
    QObject::connect(&minuterie, &QTimer::timeout, [&] { pas(i++); });
    minuterie.start();
    // The window's thread sleeps between its events, as under the program's own loop: a loop
    // that polled would take a core from the drawing.
    QEventLoop boucle;
    QTimer::singleShot(Duree_Geste_Ms, &boucle, &QEventLoop::quit);
    boucle.exec();
    minuterie.stop();
    fini = true;
    depuis_fin.start();
    fin();
    QEventLoop attente;
    const auto arrivee = QObject::connect(&vue, &Vue_Apercu::Image_Prete, &attente, [&](bool) {
        if (finale >= 0) attente.quit();
    });
    QTimer::singleShot(5000, &attente, &QEventLoop::quit);
    if (finale < 0) attente.exec();
    QObject::disconnect(arrivee);
    QObject::disconnect(connexion);
    Mesure m;
    m.images = static_cast<int>(images.size());
    m.images_par_seconde = static_cast<double>(images.size()) * 1000.0 / Duree_Geste_Ms;
    double avant = 0;
    for (const double t : images) {
        m.plus_longue_attente_ms = std::max(m.plus_longue_attente_ms, t - avant);
        avant = t;
    }
    m.plus_longue_attente_ms = std::max(m.plus_longue_attente_ms, Duree_Geste_Ms - avant);
    m.image_finale_ms = finale;
    return m;
}

void Glisse(Vue_Apercu& vue, Qt::MouseButton bouton, QEvent::Type type, QPointF p)
{
    // The button that changed, and the buttons held after the event.
    const Qt::MouseButton change = type == QEvent::MouseMove ? Qt::NoButton : bouton;
    const Qt::MouseButtons tenus = type == QEvent::MouseButtonRelease ? Qt::NoButton : bouton;
    QMouseEvent e(type, p, vue.mapToGlobal(p), change, tenus, Qt::NoModifier);
    QApplication::sendEvent(&vue, &e);
}

Mesure Tire(Vue_Apercu& vue, Qt::MouseButton bouton)
{
    const QPointF depart(vue.width() / 2.0, vue.height() / 2.0);
    Glisse(vue, bouton, QEvent::MouseButtonPress, depart);
    QPointF position = depart;
    return Geste(
        vue,
        [&](int i) {
            // Back and forth, 3 pixels per event: a steady hand.
            position += QPointF((i / 60) % 2 == 0 ? 3 : -3, (i / 40) % 2 == 0 ? 1 : -1);
            Glisse(vue, bouton, QEvent::MouseMove, position);
        },
        [&] { Glisse(vue, bouton, QEvent::MouseButtonRelease, position); });
}

Mesure Roule(Vue_Apercu& vue)
{
    const QPointF centre(vue.width() / 2.0, vue.height() / 2.0);
    return Geste(
        vue,
        [&](int i) {
            // One notch every third event, in then out.
            if (i % 3 != 0) return;
            QWheelEvent roue(centre, vue.mapToGlobal(centre), {},
                             {0, (i / 45) % 2 == 0 ? 120 : -120}, Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(&vue, &roue);
        },
        [] {});
}

void Affiche(const char* nom, const Mesure& m)
{
    std::printf(
        "%-34s %5.1f images/s (%3d), plus longue attente %6.1f ms, image finale %6.1f ms "
        "après l'arrêt\n",
        nom, m.images_par_seconde, m.images, m.plus_longue_attente_ms, m.image_finale_ms);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const int nombre = arguments.size() >= 2 ? arguments[1].toInt() : 32767;
    const auto graine = arguments.size() >= 3 ? arguments[2].toULongLong() : 20240611ULL;

    QTemporaryDir dossier;
    const std::string chemin = dossier.filePath(QStringLiteral("banc.feat")).toStdString();
    {
        const std::string octets = banc::Genere_Features(nombre, graine);
        std::FILE* f = std::fopen(chemin.c_str(), "wb");
        if (f == nullptr || std::fwrite(octets.data(), 1, octets.size(), f) != octets.size()) {
            return 1;
        }
        std::fclose(f);
    }
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    Messagerie_Muette muette;
    if (Relecture_Feature(chemin, bibliotheque, table, muette) != 0) {
        return 1;
    }
    Vue_Apercu vue;
    vue.resize(1280, 800);
    vue.show();
    vue.Montre(Construit_Scene(bibliotheque));
    // The first whole frame.
    QElapsedTimer attente;
    attente.start();
    QEventLoop boucle;
    QObject::connect(&vue, &Vue_Apercu::Image_Prete, &boucle, &QEventLoop::quit);
    QTimer::singleShot(10000, &boucle, &QEventLoop::quit);
    boucle.exec();
    std::printf("%d features, graine %llu, vue 1280 × 800 ; première image %lld ms\n", nombre,
                static_cast<unsigned long long>(graine), static_cast<long long>(attente.elapsed()));
    Affiche("tourner (bouton gauche)", Tire(vue, Qt::LeftButton));
    Affiche("glisser (bouton droit)", Tire(vue, Qt::RightButton));
    Affiche("zoomer (molette)", Roule(vue));
    return 0;
}
