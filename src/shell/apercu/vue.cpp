#include "apercu/vue.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "apercu/trace_image.h"
#include "texte.h"

namespace brenvale::shell {

namespace {

constexpr double Tour = 2 * std::numbers::pi;
// Half size of the point and note markers, in pixels.
constexpr double Demi_Marqueur = 3.0;
// Above this many lines a frame is drawn without antialiasing.
constexpr std::size_t Traits_Lisses_Max = 200'000;
// Above this many segments and arcs in the scene, a frame takes tens of milliseconds: it is drawn
// on a worker thread.
constexpr std::size_t Pieces_Dessin_En_Fond = 50'000;
// How long the quick drawing lasts after the last wheel step.
constexpr int Delai_Fin_Mouvement_Ms = 150;
// The most lines a quick frame draws: about 10 ms of work on this project's machines, so that
// the view still shows 10 frames a second when other programs take most of the cores. A view
// that would hold more draws the sketch of the scene instead.
constexpr std::size_t Traits_Mouvement_Max = 60'000;
// The pieces of the sketch, about.
constexpr std::size_t Pieces_Esquisse = 30'000;

// Arc segments for a whole turn of an arc whose larger half-axis is `rayon` pixels: enough that
// a chord strays at most a quarter pixel from the arc (a pixel while the view moves).
int Segments_Tour(double rayon, bool rapide)
{
    const double tolerance = rapide ? 1.0 : 0.25;
    // Sagitta of a chord over 2π/n: r·(1 − cos(π/n)) ≈ r·π²/(2n²).
    const double n = std::numbers::pi * std::sqrt(rayon / (2 * tolerance));
    return std::clamp(static_cast<int>(std::ceil(n)), 4, rapide ? 64 : 256);
}

// Model points and vectors to view pixels, by the camera's affine map (two rows of four).
class Projection {
public:
    explicit Projection(const std::array<double, 8>& a) : a_(a) {}
    double X(const Point_F& p) const { return Dx(p) + a_[3]; }
    double Y(const Point_F& p) const { return Dy(p) + a_[7]; }
    double Dx(const Point_F& v) const { return a_[0] * v[0] + a_[1] * v[1] + a_[2] * v[2]; }
    double Dy(const Point_F& v) const { return a_[4] * v[0] + a_[5] * v[1] + a_[6] * v[2]; }

private:
    std::array<double, 8> a_;
};

}  // namespace

std::vector<Groupe_Apercu> Esquisse(const std::vector<Groupe_Apercu>& groupes, std::size_t pas)
{
    pas = std::max<std::size_t>(1, pas);
    std::vector<Groupe_Apercu> esquisse;
    esquisse.reserve(groupes.size());
    for (const auto& g : groupes) {
        Groupe_Apercu e;
        e.calque = g.calque;
        e.couleur = g.couleur;
        for (std::size_t i = 0; i < g.segments.size(); i += pas) {
            e.segments.push_back(g.segments[i]);
        }
        for (std::size_t i = 0; i < g.arcs.size(); i += pas) {
            e.arcs.push_back(g.arcs[i]);
        }
        esquisse.push_back(std::move(e));
    }
    return esquisse;
}

QString Texte_Bibliotheque_Vide()
{
    return QStringLiteral("Bibliothèque vide : ouvrez un fichier FEATURE");
}

Dessin_Apercu::Dessin_Apercu()
    : scene_(std::make_shared<const Scene_Bibliotheque>()),
      surcouches_(std::make_shared<const std::vector<Surcouche_Apercu>>())
{
}

Vue_Apercu::Vue_Apercu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vueApercu"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    dessin_.camera_.Taille(width(), height());
    fin_mouvement_.setSingleShot(true);
    fin_mouvement_.setInterval(Delai_Fin_Mouvement_Ms);
    connect(&fin_mouvement_, &QTimer::timeout, this, [this] {
        en_mouvement_ = bouton_ != Qt::NoButton;
        update();
    });
}

void Vue_Apercu::Prend_Scene(Scene_Bibliotheque scene)
{
    nb_pieces_ = 0;
    for (const auto& g : scene.groupes) {
        nb_pieces_ += g.segments.size() + g.arcs.size();
    }
    dessin_.pas_esquisse_ = 1;
    dessin_.esquisse_.reset();
    if (nb_pieces_ > Pieces_Esquisse) {
        dessin_.pas_esquisse_ = (nb_pieces_ + Pieces_Esquisse - 1) / Pieces_Esquisse;
        dessin_.esquisse_ = std::make_shared<const std::vector<Groupe_Apercu>>(
            Esquisse(scene.groupes, dessin_.pas_esquisse_));
    }
    dessin_.scene_ = std::make_shared<const Scene_Bibliotheque>(std::move(scene));
}

void Vue_Apercu::Montre(Scene_Bibliotheque scene)
{
    Prend_Scene(std::move(scene));
    dessin_.interruption_.clear();
    ++generation_;
    Tout_Voir();
    // A window not yet shown has no final size: it is framed again at its first drawing.
    cadre_a_faire_ = !isVisible();
}

void Vue_Apercu::Montre(Scene_Bibliotheque scene, const Camera_Apercu& camera)
{
    if (camera.Largeur() != width() || camera.Hauteur() != height()) {
        Montre(std::move(scene));  // resized meanwhile: framed again here
        return;
    }
    Prend_Scene(std::move(scene));
    dessin_.interruption_.clear();
    ++generation_;
    dessin_.camera_ = camera;
    cadre_a_faire_ = !isVisible();
    update();
}

QString Texte_Construction() { return QStringLiteral("Construction de l'aperçu…"); }

QString Texte_Construction_Annulee()
{
    return QStringLiteral("Aperçu annulé : Options > Aperçu 3D le construit à nouveau");
}

QString Vue_Apercu::Message() const { return dessin_.Message(); }

QString Dessin_Apercu::Message() const
{
    if (en_construction_) {
        return Texte_Construction();
    }
    if (!interruption_.isEmpty()) {
        return interruption_;
    }
    return scene_->Vide() ? Texte_Bibliotheque_Vide() : QString();
}

void Vue_Apercu::En_Construction(bool oui)
{
    dessin_.en_construction_ = oui;
    ++generation_;
    update();
}

void Vue_Apercu::Interrompt(const QString& raison)
{
    Montre(Scene_Bibliotheque{});
    dessin_.interruption_ = raison;
    ++generation_;
    update();
}

void Vue_Apercu::Tout_Voir()
{
    dessin_.camera_.Taille(width(), height());
    dessin_.camera_.Cadre(dessin_.scene_->groupes);
    cadre_a_faire_ = cadre_a_faire_ && !isVisible();
    update();
}

void Vue_Apercu::Vue_Dessus()
{
    dessin_.camera_.Vue_Dessus();
    Tout_Voir();
}

void Vue_Apercu::Vue_Face()
{
    dessin_.camera_.Vue_Face();
    Tout_Voir();
}

void Vue_Apercu::Vue_Isometrique()
{
    dessin_.camera_.Vue_Isometrique();
    Tout_Voir();
}

void Vue_Apercu::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    // The model point at the centre stays at the centre; a scene waiting for its first framing
    // is framed at the real size.
    dessin_.camera_.Taille(width(), height());
    if (cadre_a_faire_) {
        dessin_.camera_.Cadre(dessin_.scene_->groupes);
    }
}

// A frame still being drawn is waited for by its Travail; its end never runs.
Vue_Apercu::~Vue_Apercu() = default;

bool Vue_Apercu::Dessin_En_Fond() const { return nb_pieces_ > Pieces_Dessin_En_Fond; }

void Vue_Apercu::paintEvent(QPaintEvent*)
{
    dessin_.camera_.Taille(width(), height());
    if (cadre_a_faire_) {
        dessin_.camera_.Cadre(dessin_.scene_->groupes);
        cadre_a_faire_ = false;
    }
    QPainter peintre(this);
    if (!Dessin_En_Fond()) {
        dessin_.Dessine(peintre, en_mouvement_);
        emit Image_Prete(en_mouvement_);
        return;
    }
    // The last frame drawn, stretched if the view changed size meanwhile; the next is asked
    // for when this one no longer shows what the view should.
    if (image_rendu_.isNull()) {
        peintre.fillRect(rect(), Couleur_Fond());
    } else {
        peintre.drawImage(QRectF(rect()), image_rendu_);
    }
    const bool a_jour = rendu_application_ == dessin_.camera_.Application() &&
                        rendu_taille_ == size() && rendu_rapide_ == en_mouvement_ &&
                        rendu_generation_ == generation_;
    if (!a_jour && !rendu_.En_Cours()) {
        Lance_Rendu(en_mouvement_);
    }
}

void Vue_Apercu::Lance_Rendu(bool rapide)
{
    // Its own buffers; the scene and the overlays are shared, as they are never changed in place.
    auto copie = std::make_shared<Dessin_Apercu>();
    copie->scene_ = dessin_.scene_;
    copie->esquisse_ = dessin_.esquisse_;
    copie->pas_esquisse_ = dessin_.pas_esquisse_;
    copie->camera_ = dessin_.camera_;
    copie->surcouches_ = dessin_.surcouches_;
    copie->en_construction_ = dessin_.en_construction_;
    copie->interruption_ = dessin_.interruption_;
    const qreal ratio = devicePixelRatioF();
    auto image = std::make_shared<QImage>();
    const QSize taille = size();
    const std::uint64_t generation = generation_;
    rendu_.Lance(
        QStringLiteral("Dessin"),
        [copie, image, rapide, taille, ratio](Progression&) {
            *image = QImage(taille * ratio, QImage::Format_RGB32);
            image->setDevicePixelRatio(ratio);
            QPainter peintre(image.get());
            copie->Dessine(peintre, rapide);
        },
        [this, copie, image, rapide, taille, generation](const Issue_Travail& issue) {
            // A frame that could not be drawn (memory ran out) leaves the last one shown.
            if (!issue.Echouee) {
                image_rendu_ = std::move(*image);
                rendu_application_ = copie->camera_.Application();
                rendu_taille_ = taille;
                rendu_rapide_ = rapide;
                rendu_generation_ = generation;
                emit Image_Prete(rapide);
            }
            update();  // shows it, and asks for the next one if the view moved meanwhile
        });
}

void Dessin_Apercu::Dessine(QPainter& peintre, bool rapide)
{
    peintre.fillRect(QRect(0, 0, camera_.Largeur(), camera_.Hauteur()), Couleur_Fond());
    nb_traits_ = 0;
    if (!scene_->Vide() && !en_construction_) {
        Dessine_Groupes(peintre, rapide);
        for (const auto& surcouche : *surcouches_) {
            Dessine_Surcouche(peintre, camera_, surcouche, rapide);
        }
        Dessine_Triedre(peintre);
    }
    Dessine_Textes(peintre);
}

void Dessin_Apercu::Dessine_Groupes(QPainter& peintre, bool rapide)
{
    esquisse_dessinee_ = false;
    // While the view moves, a scene of many pieces draws its sketch when the whole of what is in
    // view would take too long: the sketch's lines in view, times its step, tell how many.
    if (rapide && esquisse_) {
        Projette(*esquisse_, rapide);
        esquisse_dessinee_ = traits_.size() * pas_esquisse_ > Traits_Mouvement_Max;
    }
    if (!esquisse_dessinee_) {
        Projette(scene_->groupes, rapide);
    }
    // Antialiasing costs about twice the time per line; where the lines are that many, they are
    // mostly shorter than a few pixels and gain little from it. Without it, the lines are traced
    // straight into an image, several times quicker than the painter's general path.
    if (!rapide && traits_.size() <= Traits_Lisses_Max) {
        Trace_Lisse(peintre);
    } else {
        Trace_Image(peintre);
    }
}

void Dessin_Apercu::Projette(const std::vector<Groupe_Apercu>& groupes, bool rapide)
{
    projetes_ = &groupes;
    const Projection p(camera_.Application());
    const double largeur = camera_.Largeur();
    const double hauteur = camera_.Hauteur();
    // A piece wholly beyond one edge of the image is not sent to the painter.
    const auto hors_champ = [&](double x0, double y0, double x1, double y1, double bord) {
        return std::max(x0, x1) < -bord || std::min(x0, x1) > largeur + bord ||
               std::max(y0, y1) < -bord || std::min(y0, y1) > hauteur + bord;
    };

    traits_.clear();
    fins_groupes_.clear();
    for (const auto& g : groupes) {
        for (const auto& s : g.segments) {
            const double x0 = p.X(s.a), y0 = p.Y(s.a), x1 = p.X(s.b), y1 = p.Y(s.b);
            if (!hors_champ(x0, y0, x1, y1, 1)) {
                traits_.emplace_back(x0, y0, x1, y1);
            }
        }
        for (const auto& arc : g.arcs) {
            const double cx = p.X(arc.centre), cy = p.Y(arc.centre);
            const double ux = p.Dx(arc.u), uy = p.Dy(arc.u);
            const double vx = p.Dx(arc.v), vy = p.Dy(arc.v);
            const double rayon = std::max(std::hypot(ux, uy), std::hypot(vx, vy));
            if (hors_champ(cx - rayon, cy - rayon, cx + rayon, cy + rayon, 1)) {
                continue;
            }
            if (rayon < 0.5) {
                traits_.emplace_back(cx, cy, cx, cy);  // within a pixel: that pixel
                continue;
            }
            const double balayage = arc.balayage;
            const int n = std::max(
                1, static_cast<int>(std::ceil(Segments_Tour(rayon, rapide) * balayage / Tour)));
            // The points follow by one rotation per step instead of a sine and a cosine each.
            const double pas = balayage / n;
            const double cp = std::cos(pas), sp = std::sin(pas);
            double c = 1.0, s = 0.0;
            double px = cx + ux, py = cy + uy;
            for (int i = 1; i <= n; ++i) {
                const double c2 = c * cp - s * sp;
                s = s * cp + c * sp;
                c = c2;
                const double qx = cx + c * ux + s * vx, qy = cy + c * uy + s * vy;
                traits_.emplace_back(px, py, qx, qy);
                px = qx;
                py = qy;
            }
        }
        fins_groupes_.push_back(traits_.size());
    }
    nb_traits_ = static_cast<qsizetype>(traits_.size());
}

// Markers come last, the groups that hold them being the last ones: filled rectangles, a cross
// for a point and a square for a note. They never reach further than a millimetre of the model,
// so that a whole dense library is not buried under them.
template <typename Rectangle>
void Dessin_Apercu::Marqueurs(Rectangle&& rectangle) const
{
    const Projection p(camera_.Application());
    const double m = std::min(Demi_Marqueur, std::floor(camera_.Echelle()));
    const double n = std::min(1.0, m);
    for (const auto& g : scene_->groupes) {
        const QRgb couleur = Couleur_Iges(g.couleur).rgb();
        for (const auto& point : g.points) {
            const double x = std::round(p.X(point)), y = std::round(p.Y(point));
            rectangle(x - m, y, 2 * m + 1, 1.0, couleur);
            rectangle(x, y - m, 1.0, 2 * m + 1, couleur);
        }
        for (const auto& note : g.notes) {
            const double x = std::round(p.X(note)), y = std::round(p.Y(note));
            rectangle(x - n, y - n, 2 * n + 1, 2 * n + 1, couleur);
        }
    }
}

void Dessin_Apercu::Trace_Lisse(QPainter& peintre)
{
    peintre.setRenderHint(QPainter::Antialiasing, true);
    std::size_t debut = 0;
    for (std::size_t i = 0; i < projetes_->size(); ++i) {
        const std::size_t fin = fins_groupes_[i];
        if (fin > debut) {
            QPen crayon(Couleur_Iges((*projetes_)[i].couleur));
            crayon.setCosmetic(true);
            crayon.setWidthF(1.0);
            peintre.setPen(crayon);
            peintre.drawLines(traits_.data() + debut, static_cast<int>(fin - debut));
        }
        debut = fin;
    }
    peintre.setRenderHint(QPainter::Antialiasing, false);
    Marqueurs([&peintre](double x, double y, double l, double h, QRgb couleur) {
        peintre.fillRect(QRectF(x, y, l, h), QColor(couleur));
    });
}

void Dessin_Apercu::Trace_Image(QPainter& peintre)
{
    const qreal ratio = peintre.device() ? peintre.device()->devicePixelRatio() : 1.0;
    const QSize taille(static_cast<int>(std::ceil(camera_.Largeur() * ratio)),
                       static_cast<int>(std::ceil(camera_.Hauteur() * ratio)));
    // Straight into the device when it is an image of 32-bit pixels without a transform (the
    // worker's frame, already filled with the background); else into an image of its own, then
    // drawn.
    auto* appareil = dynamic_cast<QImage*>(peintre.device());
    const bool direct = appareil != nullptr && appareil->size() == taille &&
                        appareil->format() == QImage::Format_RGB32 &&
                        peintre.transform().isIdentity();
    QImage& image = direct ? *appareil : image_;
    if (!direct) {
        if (image_.size() != taille) {
            image_ = QImage(taille, QImage::Format_RGB32);
        }
        image_.setDevicePixelRatio(ratio);
        image_.fill(Couleur_Fond());
    } else {
        peintre.beginNativePainting();  // the painter flushes what it has drawn before
    }
    std::size_t debut = 0;
    for (std::size_t i = 0; i < projetes_->size(); ++i) {
        const std::size_t fin = fins_groupes_[i];
        Trace_Traits(image, std::span(traits_.data() + debut, fin - debut), ratio,
                     Couleur_Iges((*projetes_)[i].couleur).rgb());
        debut = fin;
    }
    // The sketch draws no markers: a quick frame of a dense plate has no room for them.
    if (!esquisse_dessinee_) {
        Marqueurs([&](double x, double y, double l, double h, QRgb couleur) {
            Remplit_Rectangle(image, x, y, l, h, ratio, couleur);
        });
    }
    if (direct) {
        peintre.endNativePainting();
    } else {
        peintre.drawImage(QPointF(0, 0), image_);
    }
}

void Dessin_Apercu::Dessine_Triedre(QPainter& peintre)
{
    // The model's axes, bottom left, so that the user knows which way is up.
    const auto& axes = camera_.Axes();
    const QPointF origine(32, camera_.Hauteur() - 32);
    const double longueur = 22;
    const char* noms[] = {"X", "Y", "Z"};
    // Muted, so that the marks are not taken for pieces of the model.
    const QColor couleurs[] = {QColor(225, 110, 110), QColor(120, 210, 120), QColor(130, 150, 255)};
    peintre.setRenderHint(QPainter::Antialiasing, true);
    for (std::size_t j = 0; j < 3; ++j) {
        const QPointF bout = origine + QPointF(axes[j] * longueur, -axes[3 + j] * longueur);
        peintre.setPen(QPen(couleurs[j], 2));
        peintre.drawLine(origine, bout);
        // Not white: white is the selection's.
        peintre.setPen(QColor(235, 235, 235));
        peintre.drawText(bout + (bout - origine) * 0.25 + QPointF(-3, 4),
                         QString::fromLatin1(noms[j]));
    }
    peintre.setRenderHint(QPainter::Antialiasing, false);
}

void Dessin_Apercu::Dessine_Textes(QPainter& peintre)
{
    const QRect zone(8, 8, camera_.Largeur() - 16, camera_.Hauteur() - 16);
    peintre.setPen(QColor(235, 235, 235));
    if (scene_->Vide() || en_construction_ || !interruption_.isEmpty()) {
        peintre.drawText(zone, Qt::AlignCenter | Qt::TextWordWrap, Message());
        return;
    }
    QString texte = QStringLiteral("%1 feature(s), %2 entité(s) IGES")
                        .arg(scene_->nb_features)
                        .arg(scene_->nb_entites);
    peintre.drawText(zone, Qt::AlignTop | Qt::AlignLeft, texte);
    if (scene_->nb_echecs > 0) {
        peintre.setPen(QColor(255, 150, 120));
        peintre.drawText(
            zone, Qt::AlignBottom | Qt::AlignRight | Qt::TextWordWrap,
            QStringLiteral("%1 feature(s) non dessinée(s), la sortie IGES échouera : %2")
                .arg(scene_->nb_echecs)
                .arg(Texte_Affichable(scene_->premier_echec)));
    }
}

void Vue_Apercu::Surcouches(std::vector<Surcouche_Apercu> surcouches)
{
    dessin_.surcouches_ =
        std::make_shared<const std::vector<Surcouche_Apercu>>(std::move(surcouches));
    ++generation_;
    update();
}

void Vue_Apercu::Mouvement()
{
    en_mouvement_ = true;
    fin_mouvement_.start();
    update();
}

void Vue_Apercu::mousePressEvent(QMouseEvent* evenement)
{
    if (bouton_ == Qt::NoButton) {
        bouton_ = evenement->button();
        derniere_position_ = evenement->position();
        position_appui_ = evenement->position();
    }
    evenement->accept();
}

void Vue_Apercu::mouseMoveEvent(QMouseEvent* evenement)
{
    if (bouton_ == Qt::NoButton) {
        return;
    }
    const QPointF d = evenement->position() - derniere_position_;
    derniere_position_ = evenement->position();
    if (bouton_ == Qt::LeftButton) {
        dessin_.camera_.Orbite(d.x(), d.y());
    } else {
        dessin_.camera_.Deplace(d.x(), d.y());
    }
    Mouvement();
}

void Vue_Apercu::mouseReleaseEvent(QMouseEvent* evenement)
{
    if (evenement->button() == bouton_) {
        const QPointF ecart = evenement->position() - position_appui_;
        if (bouton_ == Qt::LeftButton && ecart.manhattanLength() < 4) {
            emit Clic(evenement->position());
        }
        bouton_ = Qt::NoButton;
        en_mouvement_ = false;
        fin_mouvement_.stop();
        update();
    }
}

void Vue_Apercu::keyPressEvent(QKeyEvent* evenement)
{
    // A step of the keyboard: 15 degrees of turn, a tenth of the view of slide, one wheel notch
    // of zoom (20 %) about the centre.
    constexpr double Tour_Pas = std::numbers::pi / 12 / Radians_Par_Pixel;
    const double glisse = 0.1 * std::min(width(), height());
    const bool glisser = (evenement->modifiers() & Qt::ShiftModifier) != 0;
    const double pas = glisser ? glisse : Tour_Pas;
    double dx = 0, dy = 0, zoom = 1;
    switch (evenement->key()) {
        case Qt::Key_Left:
            dx = -pas;
            break;
        case Qt::Key_Right:
            dx = pas;
            break;
        case Qt::Key_Up:
            dy = -pas;
            break;
        case Qt::Key_Down:
            dy = pas;
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoom = 1.2;
            break;
        case Qt::Key_Minus:
            zoom = 1 / 1.2;
            break;
        default:
            QWidget::keyPressEvent(evenement);
            return;
    }
    if (zoom != 1) {
        dessin_.camera_.Zoom(zoom, width() / 2.0, height() / 2.0);
    } else if (glisser) {
        dessin_.camera_.Deplace(dx, dy);
    } else {
        dessin_.camera_.Orbite(dx, dy);
    }
    Mouvement();
    evenement->accept();
}

void Vue_Apercu::wheelEvent(QWheelEvent* evenement)
{
    // One notch (120) zooms by 20 %.
    const double crans = evenement->angleDelta().y() / 120.0;
    if (crans != 0) {
        dessin_.camera_.Zoom(std::pow(1.2, crans), evenement->position().x(),
                             evenement->position().y());
        Mouvement();
    }
    evenement->accept();
}

}  // namespace brenvale::shell
