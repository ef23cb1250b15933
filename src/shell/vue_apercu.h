// The preview's drawing area: an orthographic view of the scene that the conversion layer builds
// from the library's entity stream; it draws what it gets and owns only the camera.
#pragma once

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "apercu_camera.h"
#include "apercu_surcouche.h"
#include "conversion/apercu_scene.h"
#include "palette_apercu.h"

class QPainter;
class QLineF;

namespace brenvale::shell {

// The text shown in place of the drawing when the library holds no feature.
QString Texte_Bibliotheque_Vide();
// The text shown while the preview of a library is being built.
QString Texte_Construction();

// The drawing area: an orthographic view of a scene that the mouse turns (left button), slides
// (middle or right button) and zooms towards the cursor (wheel).
class Vue_Apercu : public QWidget {
    Q_OBJECT

public:
    explicit Vue_Apercu(QWidget* parent = nullptr);

    // Shows `scene` in place of the one shown, framed whole in the current direction of view.
    void Montre(Scene_Bibliotheque scene);
    const Scene_Bibliotheque& scene() const { return scene_; }

    // While the scene is being built, the text that says so; else the empty-library text while
    // the scene holds nothing, else the empty text.
    QString Message() const;
    // Tells the view that a new scene is being built (true) or has come (false).
    void En_Construction(bool oui);

    // Frames the whole scene; the three standard views, each framed whole.
    void Tout_Voir();
    void Vue_Dessus();
    void Vue_Face();
    void Vue_Isometrique();

    Camera_Apercu& camera() { return camera_; }
    const Camera_Apercu& camera() const { return camera_; }

    // Draws the scene as the widget shows it into a device of the camera's size. `rapide` is the
    // drawing used while the view moves: fewer arc segments and no antialiasing.
    void Dessine(QPainter& peintre, bool rapide);

    // Lines sent to the painter by the last drawing (markers aside), to weigh its cost.
    qsizetype Nb_Traits() const { return nb_traits_; }

    // Pieces drawn over the scene, in order (the check's faulty features, the selection).
    void Surcouches(std::vector<Surcouche_Apercu> surcouches);
    const std::vector<Surcouche_Apercu>& surcouches() const { return surcouches_; }

signals:
    // A left click that did not turn the view: press and release within a few pixels.
    void Clic(QPointF position);

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void wheelEvent(QWheelEvent* evenement) override;

private:
    void Dessine_Groupes(QPainter& peintre, bool rapide);
    // The groups' curves as lines in view pixels, into traits_ and fins_groupes_; pieces wholly
    // outside the view are left out, and arcs become as many chords as the scale needs.
    void Projette(bool rapide);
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
    void Mouvement();

    Scene_Bibliotheque scene_;
    bool en_construction_ = false;
    Camera_Apercu camera_;
    bool cadre_a_faire_ = true;
    Qt::MouseButton bouton_ = Qt::NoButton;
    QPointF derniere_position_;
    // The quick drawing lasts while the view moves and a moment after the last wheel step.
    QTimer fin_mouvement_;
    bool en_mouvement_ = false;
    std::vector<QLineF> traits_;
    std::vector<std::size_t> fins_groupes_;  // end of each group's lines in traits_
    QImage image_;                           // where frames without antialiasing are traced
    qsizetype nb_traits_ = 0;
    std::vector<Surcouche_Apercu> surcouches_;
    QPointF position_appui_;
};

}  // namespace brenvale::shell
