// Timing and pictures of the 3D preview, outside the test suite (built with BRENVALE_BENCH).
//
//   apercu_banc --mesure [nombre [image [fautives]]]
//                                           builds and draws a generated library of `nombre`
//                                           features (32767 by default), prints the times and
//                                           saves the last isometric frame as `image`; with
//                                           `fautives`, every depth is 0 (the worst case of the
//                                           check's red overlay)
//   apercu_banc --capture image.png f.feat [ligne [filtre]]
//                                           renders the preview window of f.feat, isometric view,
//                                           with row `ligne` of the list (in the file's order)
//                                           selected when it is 0 or more, and the list showing
//                                           only the features to check (filtre "a-verifier") or
//                                           corrected ("corrige")
//
// Runs on Qt's offscreen platform; nothing reaches a screen.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "apercu/fenetre_apercu.h"
#include "apercu/panneau.h"
#include "generateur.h"
#include "import/relecture.h"

using namespace brenvale;
using namespace brenvale::shell;

namespace {

// Uses the default family table and a silent messenger, so reading prints nothing. It returns true
// only when Relecture_Feature returns 0.
bool Lit(const std::string& chemin, Bibliotheque_Feature& bibliotheque)
{
    Table_Familles table;
    Defaut_Familles(table);
    Messagerie_Muette muette;
    return Relecture_Feature(chemin, bibliotheque, table, muette) == 0;
}

// Median time of `tours` drawings of the view into an image of its camera's size.
double Mediane_Ms(Vue_Apercu& vue, bool rapide, int tours, QImage& image)
{
    // The image is rebuilt at the camera's size on every call. Once the loop ends, it holds the
    // last drawing, which Mesure may save.
    image =
        QImage(vue.camera().Largeur(), vue.camera().Hauteur(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> temps;
    for (int i = 0; i < tours; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        // The painter is opened and ended inside the timed span, so each turn's time includes
        // finishing the drawing.
        QPainter peintre(&image);
        vue.Dessine(peintre, rapide);
        peintre.end();
        temps.push_back(static_cast<double>(chrono.nsecsElapsed()) / 1e6);
    }
    // Sorted times: with 7 turns, index 3 is the middle one; with 3 turns, index 1 is. tours must
    // be at least one.
    std::sort(temps.begin(), temps.end());
    return temps[temps.size() / 2];
}

int Mesure(int nombre, const QString& image, bool fautives)
{
    QTemporaryDir dossier;
    const std::string chemin = dossier.filePath(QStringLiteral("banc.feat")).toStdString();
    {
        // A fixed seed, so every run measures the same generated library.
        const std::string octets = banc::Genere_Features(nombre, 20240611);
        std::FILE* f = std::fopen(chemin.c_str(), "wb");
        // Returns 1 if the file cannot be opened or if not every byte is written.
        if (!f || std::fwrite(octets.data(), 1, octets.size(), f) != octets.size()) return 1;
        std::fclose(f);
    }
    Bibliotheque_Feature bibliotheque;
    if (!Lit(chemin, bibliotheque)) return 1;
    // With fautives, every depth in all three lists becomes 0, so every feature is flagged for
    // checking.
    if (fautives) {
        for (auto& f : bibliotheque.Circulaires) f.Hauteur = 0;
        for (auto& f : bibliotheque.Oblongs) f.Hauteur = 0;
        for (auto& f : bibliotheque.Rectangles) f.Hauteur = 0;
    }

    QElapsedTimer chrono;
    chrono.start();
    // Only Construit_Scene is timed; the count of segments and arcs below is not.
    Scene_Bibliotheque scene = Construit_Scene(bibliotheque);
    const double construction = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    std::size_t segments = 0, arcs = 0;
    for (const auto& g : scene.groupes) {
        segments += g.segments.size();
        arcs += g.arcs.size();
    }
    std::printf("%d features, %d entités, %zu segments, %zu arcs ; scène construite en %.1f ms\n",
                scene.nb_features, scene.nb_entites, segments, arcs, construction);

    Vue_Apercu vue;
    // The widget and its camera are both set to 1280 × 800, and Mediane_Ms sizes its image from
    // the camera.
    vue.resize(1280, 800);
    vue.Montre(std::move(scene));
    vue.camera().Taille(1280, 800);
    QImage derniere;
    // Each case draws 7 times in the fast mode, then 7 times in the final mode. Nb_Traits is read
    // after each run, so each count matches its own mode.
    const auto cas = [&](const char* nom) {
        const double rapide = Mediane_Ms(vue, true, 7, derniere);
        const qsizetype traits_rapide = vue.Nb_Traits();
        const double fin = Mediane_Ms(vue, false, 7, derniere);
        std::printf(
            "%-28s image finale %7.1f ms (%lld traits), en mouvement %7.1f ms (%lld traits)\n", nom,
            fin, static_cast<long long>(vue.Nb_Traits()), rapide,
            static_cast<long long>(traits_rapide));
    };
    vue.camera().Vue_Isometrique();
    vue.camera().Cadre(vue.scene().groupes);
    cas("isométrique, tout voir");
    // Only the isometric, everything-in-view frame is saved, and only when an image name was
    // given. Later cases overwrite derniere.
    if (!image.isEmpty()) derniere.save(image, "PNG");
    vue.camera().Vue_Dessus();
    vue.camera().Cadre(vue.scene().groupes);
    cas("dessus, tout voir");
    // Zooms ×10 about (640, 400), the middle of the 1280 × 800 view.
    vue.camera().Zoom(10, 640, 400);
    cas("dessus, zoom x10");

    // The whole window as the user opens it: scene, check and list, then the gestures of the list.
    Fenetre_Apercu fenetre;
    fenetre.resize(1400, 800);
    chrono.restart();
    fenetre.Montre_Bibliotheque(bibliotheque);
    // Timing stops once Attends returns, so ouverture covers both calls.
    fenetre.Attends();
    const double ouverture = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    fenetre.show();
    QApplication::processEvents();
    Panneau_Features& panneau = *fenetre.panneau();
    chrono.restart();
    // Montre is called again on the panel alone, to time the list and check apart from the scene.
    panneau.Montre(bibliotheque);
    const double liste = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    std::printf(
        "fenêtre ouverte en %.1f ms, dont liste et contrôle %.1f ms (%d ligne(s), %d à "
        "vérifier)\n",
        ouverture, liste, panneau.modele()->rowCount(), panneau.Nb_A_Verifier());
    chrono.restart();
    // Selects the middle row: with 32767 rows, that is row 16383.
    panneau.table()->selectRow(panneau.modele()->rowCount() / 2);
    const double selection = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    chrono.restart();
    // Picks at the centre of the window's view; the row found is printed below.
    const int sous =
        panneau.Ligne_Sous(QPointF(fenetre.vue()->width() / 2.0, fenetre.vue()->height() / 2.0));
    const double clic = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    chrono.restart();
    panneau.table()->scrollToBottom();
    // Processing events inside the timed span counts the repaint that the scroll causes.
    QApplication::processEvents();
    const double defilement = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    std::printf(
        "sélection d'une ligne (surlignage et cadrage) %.1f ms, clic dans la vue %.2f ms "
        "(ligne %d), défilement de la liste jusqu'au bout %.1f ms\n",
        selection, clic, sous, defilement);
    // The camera takes the window view's size, so the measured image matches what the window
    // shows.
    fenetre.vue()->camera().Taille(fenetre.vue()->width(), fenetre.vue()->height());
    const double avec_surcouche = Mediane_Ms(*fenetre.vue(), false, 7, derniere);
    std::printf("image finale avec la sélection : %.1f ms\n", avec_surcouche);
    // Everything in view with the overlays, measured over 3 turns per mode.
    fenetre.vue()->Tout_Voir();
    const double tout_rapide = Mediane_Ms(*fenetre.vue(), true, 3, derniere);
    const double tout_fin = Mediane_Ms(*fenetre.vue(), false, 3, derniere);
    std::printf("tout voir avec les surcouches : image finale %.1f ms, en mouvement %.1f ms\n",
                tout_fin, tout_rapide);
    return 0;
}

// Returns 0 once the PNG is saved, and 1 if reading the file or saving the image fails.
int Capture(const QString& image, const std::string& chemin, int ligne, const QString& filtre)
{
    Bibliotheque_Feature bibliotheque;
    if (!Lit(chemin, bibliotheque)) return 1;
    Fenetre_Apercu fenetre;
    fenetre.resize(1400, 700);
    fenetre.Montre_Bibliotheque(bibliotheque);
    fenetre.Attends();
    fenetre.show();
    QApplication::processEvents();
    fenetre.vue()->Vue_Isometrique();
    // Any other filtre text leaves the list as it opens.
    if (filtre == QStringLiteral("a-verifier")) {
        fenetre.panneau()->Filtre(Filtre_Lignes::A_Verifier);
    } else if (filtre == QStringLiteral("corrige")) {
        fenetre.panneau()->Filtre(Filtre_Lignes::Corrigees);
    }
    if (ligne >= 0) {
        // Highlighted where the whole plate shows, without framing the feature.
        fenetre.panneau()->Selectionne(ligne, false);
    }
    QApplication::processEvents();
    return fenetre.grab().save(image, "PNG") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, because the platform is chosen when it is built. This
    // replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // arguments[0] is the program. A count that is not a number reads as 0 through toInt.
    if (arguments.size() >= 2 && arguments[1] == QStringLiteral("--mesure")) {
        return Mesure(arguments.size() >= 3 ? arguments[2].toInt() : 32767,
                      arguments.size() >= 4 ? arguments[3] : QString(),
                      arguments.size() >= 5 && arguments[4] == QStringLiteral("fautives"));
    }
    // --capture needs at least the image and the file. ligne defaults to -1, which Capture takes
    // as no selection.
    if (arguments.size() >= 4 && arguments[1] == QStringLiteral("--capture")) {
        return Capture(arguments[2], arguments[3].toStdString(),
                       arguments.size() >= 5 ? arguments[4].toInt() : -1,
                       arguments.size() >= 6 ? arguments[5] : QString());
    }
    // For any other command line, prints usage on stderr and returns status 2, distinct from the
    // failure status 1.
    std::fprintf(stderr, "usage: apercu_banc --mesure [nombre] | --capture image.png f.feat\n");
    return 2;
}
