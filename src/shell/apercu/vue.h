// The preview's drawing area: an orthographic view of the scene that the conversion layer builds
// from the library's entity stream; it draws what it gets and owns only the camera.
#pragma once

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "apercu/camera.h"
#include "apercu/palette.h"
#include "apercu/surcouche.h"
#include "conversion/apercu_scene.h"
#include "travail.h"

class QPainter;

namespace brenvale::shell {

// The sketch of `groupes` for the quick frames: every `pas`-th segment and arc of each group, in
// order (the features' pieces come in the library's order, so the sketch spreads over the whole
// plate), without markers.
std::vector<Groupe_Apercu> Esquisse(const std::vector<Groupe_Apercu>& groupes, std::size_t pas);

// The text shown in place of the drawing when the library holds no feature.
QString Texte_Bibliotheque_Vide();
// The text shown while the preview of a library is being built.
QString Texte_Construction();
// The text shown when the user cancelled the building.
QString Texte_Construction_Annulee();

// One drawing of the view, apart from the widget: the scene, the camera and the overlays it
// shows, and the buffers it draws through. The view draws through its own; a large scene is drawn
// through a copy on a worker thread (the scene and overlays are shared, never changed in place).
class Dessin_Apercu {
public:
    Dessin_Apercu();

    // Draws into a device of the camera's size; `rapide` is the drawing used while the view
    // moves: fewer arc segments and no antialiasing.
    void Dessine(QPainter& peintre, bool rapide);
    // While the scene is being built, the text that says so; else, when the building stopped
    // before its end, why; else the empty-library text while the scene holds nothing, else the
    // empty text.
    QString Message() const;
    qsizetype Nb_Traits() const { return nb_traits_; }
    // True when the last frame drew the sketch instead of the scene.
    bool Esquisse_Dessinee() const { return esquisse_dessinee_; }

    std::shared_ptr<const Scene_Bibliotheque> scene_;
    // One piece in `pas_esquisse_` of the scene's, evenly through it: what a quick frame draws
    // when the whole scene in view would be more than it can draw in time. Empty for a scene
    // small enough to be drawn whole while it moves.
    std::shared_ptr<const std::vector<Groupe_Apercu>> esquisse_;
    std::size_t pas_esquisse_ = 1;
    Camera_Apercu camera_;
    std::shared_ptr<const std::vector<Surcouche_Apercu>> surcouches_;
    bool en_construction_ = false;
    QString interruption_;

private:
    void Dessine_Groupes(QPainter& peintre, bool rapide);
    // The curves of `groupes` as lines in view pixels, into traits_ and fins_groupes_; pieces
    // wholly outside the view are left out, arcs become as many chords as the scale needs, and an
    // arc smaller than a pixel one pixel.
    void Projette(const std::vector<Groupe_Apercu>& groupes, bool rapide);
    // The lines and markers drawn by the painter, antialiased.
    void Trace_Lisse(QPainter& peintre);
    // The lines and markers traced into image_, then the image drawn.
    void Trace_Image(QPainter& peintre);
    // Calls `rectangle(x, y, l, h, couleur)` for each filled rectangle of the point and note
    // markers, in view pixels.
    template <typename Rectangle>
    void Marqueurs(Rectangle&& rectangle) const;
    void Dessine_Triedre(QPainter& peintre);
    void Dessine_Textes(QPainter& peintre);

    std::vector<QLineF> traits_;
    std::vector<std::size_t> fins_groupes_;                 // end of each group's lines in traits_
    const std::vector<Groupe_Apercu>* projetes_ = nullptr;  // the groups traits_ holds
    bool esquisse_dessinee_ = false;
    QImage image_;  // where frames without antialiasing are traced
    qsizetype nb_traits_ = 0;
};

// The drawing area: an orthographic view of a scene that the mouse turns (left button), slides
// (middle or right button) and zooms towards the cursor (wheel), and the keyboard turns (arrows),
// slides (Shift + arrows) and zooms (+ and -). A scene of many pieces is drawn on a worker
// thread, so that the window never waits for it: the view shows the last frame drawn until the
// new one is ready.
class Vue_Apercu : public QWidget {
    Q_OBJECT

public:
    explicit Vue_Apercu(QWidget* parent = nullptr);
    ~Vue_Apercu() override;

    // Shows `scene` in place of the one shown, framed whole in the current direction of view.
    void Montre(Scene_Bibliotheque scene);
    // The same with `camera` already framing the scene whole (for the view's present size), as a
    // worker thread can frame a large scene before it is shown.
    void Montre(Scene_Bibliotheque scene, const Camera_Apercu& camera);
    const Scene_Bibliotheque& scene() const { return *dessin_.scene_; }

    // While the scene is being built, the text that says so; else the empty-library text while
    // the scene holds nothing, else the empty text.
    QString Message() const;
    // Tells the view that a new scene is being built (true) or has come (false).
    void En_Construction(bool oui);
    // The building stopped before its end: the view shows nothing but `raison`, until the next
    // scene.
    void Interrompt(const QString& raison);

    // Frames the whole scene; the three standard views, each framed whole.
    void Tout_Voir();
    void Vue_Dessus();
    void Vue_Face();
    void Vue_Isometrique();

    Camera_Apercu& camera() { return dessin_.camera_; }
    const Camera_Apercu& camera() const { return dessin_.camera_; }

    // Draws the scene as the widget shows it into a device of the camera's size, on the calling
    // thread. `rapide` is the drawing used while the view moves: fewer arc segments and no
    // antialiasing.
    void Dessine(QPainter& peintre, bool rapide) { dessin_.Dessine(peintre, rapide); }

    // Lines sent to the painter by the last drawing on the view's thread (markers aside), to
    // weigh its cost.
    qsizetype Nb_Traits() const { return dessin_.Nb_Traits(); }
    // True when the last drawing on the view's thread drew the scene's sketch.
    bool Esquisse_Dessinee() const { return dessin_.Esquisse_Dessinee(); }
    // True while a frame is being drawn on the worker thread.
    bool Dessin_En_Cours() const { return rendu_.En_Cours(); }
    // The work that draws a frame of a large scene beside the window.
    Travail& rendu() { return rendu_; }
    // True while the view draws its quick frames: the user is turning, sliding or zooming it.
    bool En_Mouvement() const { return en_mouvement_; }

    // Pieces drawn over the scene, in order (the check's faulty features, the selection).
    void Surcouches(std::vector<Surcouche_Apercu> surcouches);
    const std::vector<Surcouche_Apercu>& surcouches() const { return *dessin_.surcouches_; }

signals:
    // A left click that did not turn the view: press and release within a few pixels.
    void Clic(QPointF position);
    // A new frame is there to be shown: a quick one while the view moves (`rapide`), else the
    // whole drawing. For the benchmarks.
    void Image_Prete(bool rapide);

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void wheelEvent(QWheelEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    // Takes `scene` as the one shown, with its sketch when it is large.
    void Prend_Scene(Scene_Bibliotheque scene);
    void Mouvement();
    // True when the scene has so many pieces that a frame is drawn on the worker thread.
    bool Dessin_En_Fond() const;
    // Starts drawing the current frame on the worker thread.
    void Lance_Rendu(bool rapide);

    Dessin_Apercu dessin_;
    bool cadre_a_faire_ = true;
    // The last frame drawn on the worker thread, and what it shows.
    QImage image_rendu_;
    std::array<double, 8> rendu_application_{};
    QSize rendu_taille_;
    bool rendu_rapide_ = false;
    std::uint64_t rendu_generation_ = 0;
    // Raised whenever the scene, the overlays or the building state change.
    std::uint64_t generation_ = 1;
    std::size_t nb_pieces_ = 0;  // segments and arcs of the scene
    Travail rendu_{nullptr};
    Qt::MouseButton bouton_ = Qt::NoButton;
    QPointF derniere_position_;
    // The quick drawing lasts while the view moves and a moment after the last wheel step.
    QTimer fin_mouvement_;
    bool en_mouvement_ = false;
    QPointF position_appui_;
};

}  // namespace brenvale::shell
