#include "apercu.h"

#include <QAction>
#include <QFileInfo>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "apercu_panneau.h"
#include "texte.h"

namespace brenvale::shell {

namespace {

constexpr double Tour = 2 * std::numbers::pi;
// Half size of the point and note markers, in pixels.
constexpr double Demi_Marqueur = 3.0;
// Above this many lines a frame is drawn without antialiasing.
constexpr std::size_t Traits_Lisses_Max = 200'000;
// How long the quick drawing lasts after the last wheel step.
constexpr int Delai_Fin_Mouvement_Ms = 150;

// Arc segments for a whole turn of an arc whose larger half-axis is `rayon` pixels: enough that
// a chord strays at most a quarter pixel from the arc (a pixel while the view moves).
int Segments_Tour(double rayon, bool rapide)
{
    const double tolerance = rapide ? 1.0 : 0.25;
    // Sagitta of a chord over 2π/n: r·(1 − cos(π/n)) ≈ r·π²/(2n²).
    const double n = std::numbers::pi * std::sqrt(rayon / (2 * tolerance));
    return std::clamp(static_cast<int>(std::ceil(n)), 4, rapide ? 64 : 256);
}

// Traces 1-pixel lines of `couleur` into `image` (32 bits per pixel), coordinates in logical
// pixels times `ratio`: each line is clipped to the image, then followed by Bresenham's steps.
void Trace_Traits(QImage& image, std::span<const QLineF> traits, qreal ratio, QRgb couleur)
{
    const int l = image.width();
    const int h = image.height();
    const qsizetype pas = image.bytesPerLine() / 4;
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    // Just inside the last column and row, so that their floor stays in the image.
    const double x_max = l - 1e-6;
    const double y_max = h - 1e-6;
    for (const QLineF& trait : traits) {
        const double x0 = trait.x1() * ratio, y0 = trait.y1() * ratio;
        const double dx = trait.x2() * ratio - x0, dy = trait.y2() * ratio - y0;
        // Liang-Barsky: the part of the line for t in [t0, t1] lies in the image.
        double t0 = 0.0, t1 = 1.0;
        const auto borne = [&t0, &t1](double p, double q) {
            if (p == 0) return q >= 0;
            const double r = q / p;
            if (p < 0) {
                if (r > t1) return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::min(t1, r);
            }
            return true;
        };
        if (!borne(-dx, x0) || !borne(dx, x_max - x0) || !borne(-dy, y0) ||
            !borne(dy, y_max - y0)) {
            continue;
        }
        // Clipped, the coordinates are not negative: truncation is their floor.
        int xa = std::clamp(static_cast<int>(x0 + t0 * dx), 0, l - 1);
        int ya = std::clamp(static_cast<int>(y0 + t0 * dy), 0, h - 1);
        const int xb = std::clamp(static_cast<int>(x0 + t1 * dx), 0, l - 1);
        const int yb = std::clamp(static_cast<int>(y0 + t1 * dy), 0, h - 1);
        const int ex = std::abs(xb - xa), ey = -std::abs(yb - ya);
        const int sx = xa < xb ? 1 : -1, sy = ya < yb ? 1 : -1;
        int erreur = ex + ey;
        for (;;) {
            pixels[ya * pas + xa] = couleur;
            if (xa == xb && ya == yb) break;
            const int e2 = 2 * erreur;
            if (e2 >= ey) {
                erreur += ey;
                xa += sx;
            }
            if (e2 <= ex) {
                erreur += ex;
                ya += sy;
            }
        }
    }
}

}  // namespace

QString Texte_Bibliotheque_Vide()
{
    return QStringLiteral("Bibliothèque vide : ouvrez un fichier FEATURE");
}

QColor Couleur_Iges(int couleur)
{
    switch (couleur) {
        case 1:
            return QColor(0, 0, 0);
        case 2:
            return QColor(255, 0, 0);
        case 3:
            return QColor(0, 255, 0);
        case 4:
            return QColor(0, 0, 255);
        case 5:
            return QColor(255, 255, 0);
        case 6:
            return QColor(255, 0, 255);
        case 7:
            return QColor(0, 255, 255);
        default:
            return QColor(255, 255, 255);
    }
}

QColor Couleur_Fond() { return QColor(96, 100, 108); }

Vue_Apercu::Vue_Apercu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vueApercu"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    camera_.Taille(width(), height());
    fin_mouvement_.setSingleShot(true);
    fin_mouvement_.setInterval(Delai_Fin_Mouvement_Ms);
    connect(&fin_mouvement_, &QTimer::timeout, this, [this] {
        en_mouvement_ = bouton_ != Qt::NoButton;
        update();
    });
}

void Vue_Apercu::Montre(Scene_Bibliotheque scene)
{
    scene_ = std::move(scene);
    Tout_Voir();
    // A window not yet shown has no final size: it is framed again at its first drawing.
    cadre_a_faire_ = !isVisible();
}

QString Vue_Apercu::Message() const
{
    return scene_.Vide() ? Texte_Bibliotheque_Vide() : QString();
}

void Vue_Apercu::Tout_Voir()
{
    camera_.Taille(width(), height());
    camera_.Cadre(scene_.groupes);
    cadre_a_faire_ = cadre_a_faire_ && !isVisible();
    update();
}

void Vue_Apercu::Vue_Dessus()
{
    camera_.Vue_Dessus();
    Tout_Voir();
}

void Vue_Apercu::Vue_Face()
{
    camera_.Vue_Face();
    Tout_Voir();
}

void Vue_Apercu::Vue_Isometrique()
{
    camera_.Vue_Isometrique();
    Tout_Voir();
}

void Vue_Apercu::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    // The model point at the centre stays at the centre; a scene waiting for its first framing
    // is framed at the real size.
    camera_.Taille(width(), height());
    if (cadre_a_faire_) {
        camera_.Cadre(scene_.groupes);
    }
}

void Vue_Apercu::paintEvent(QPaintEvent*)
{
    camera_.Taille(width(), height());
    if (cadre_a_faire_) {
        camera_.Cadre(scene_.groupes);
        cadre_a_faire_ = false;
    }
    QPainter peintre(this);
    Dessine(peintre, en_mouvement_);
}

void Vue_Apercu::Dessine(QPainter& peintre, bool rapide)
{
    peintre.fillRect(QRect(0, 0, camera_.Largeur(), camera_.Hauteur()), Couleur_Fond());
    nb_traits_ = 0;
    if (!scene_.Vide()) {
        Dessine_Groupes(peintre, rapide);
        for (const auto& surcouche : surcouches_) {
            Dessine_Surcouche(peintre, camera_, surcouche, rapide);
        }
        Dessine_Triedre(peintre);
    }
    Dessine_Textes(peintre);
}

void Vue_Apercu::Dessine_Groupes(QPainter& peintre, bool rapide)
{
    const auto a = camera_.Application();
    const double largeur = camera_.Largeur();
    const double hauteur = camera_.Hauteur();
    const auto x_de = [&a](const Point_F& p) {
        return a[0] * p[0] + a[1] * p[1] + a[2] * p[2] + a[3];
    };
    const auto y_de = [&a](const Point_F& p) {
        return a[4] * p[0] + a[5] * p[1] + a[6] * p[2] + a[7];
    };
    // A piece wholly beyond one edge of the image is not sent to the painter.
    const auto hors_champ = [&](double x0, double y0, double x1, double y1, double bord) {
        return std::max(x0, x1) < -bord || std::min(x0, x1) > largeur + bord ||
               std::max(y0, y1) < -bord || std::min(y0, y1) > hauteur + bord;
    };

    // Every group's lines first, so that their number can choose the drawing.
    traits_.clear();
    fins_groupes_.clear();
    for (const auto& g : scene_.groupes) {
        for (const auto& s : g.segments) {
            const double x0 = x_de(s.a), y0 = y_de(s.a), x1 = x_de(s.b), y1 = y_de(s.b);
            if (!hors_champ(x0, y0, x1, y1, 1)) {
                traits_.emplace_back(x0, y0, x1, y1);
            }
        }
        for (const auto& arc : g.arcs) {
            const double cx = x_de(arc.centre), cy = y_de(arc.centre);
            const double ux = a[0] * arc.u[0] + a[1] * arc.u[1] + a[2] * arc.u[2];
            const double uy = a[4] * arc.u[0] + a[5] * arc.u[1] + a[6] * arc.u[2];
            const double vx = a[0] * arc.v[0] + a[1] * arc.v[1] + a[2] * arc.v[2];
            const double vy = a[4] * arc.v[0] + a[5] * arc.v[1] + a[6] * arc.v[2];
            const double rayon = std::max(std::hypot(ux, uy), std::hypot(vx, vy));
            if (hors_champ(cx - rayon, cy - rayon, cx + rayon, cy + rayon, 1)) {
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

    // Antialiasing costs about twice the time per line; where the lines are that many, they are
    // mostly shorter than a few pixels and gain little from it. Without it, the lines are traced
    // straight into an image, several times quicker than the painter's general path.
    const bool lisse = !rapide && traits_.size() <= Traits_Lisses_Max;
    if (lisse) {
        peintre.setRenderHint(QPainter::Antialiasing, true);
        std::size_t debut = 0;
        for (std::size_t i = 0; i < scene_.groupes.size(); ++i) {
            const std::size_t fin = fins_groupes_[i];
            if (fin > debut) {
                QPen crayon(Couleur_Iges(scene_.groupes[i].couleur));
                crayon.setCosmetic(true);
                crayon.setWidthF(1.0);
                peintre.setPen(crayon);
                peintre.drawLines(traits_.data() + debut, static_cast<int>(fin - debut));
            }
            debut = fin;
        }
        peintre.setRenderHint(QPainter::Antialiasing, false);
    } else {
        const qreal ratio = peintre.device() ? peintre.device()->devicePixelRatio() : 1.0;
        const QSize taille(static_cast<int>(std::ceil(largeur * ratio)),
                           static_cast<int>(std::ceil(hauteur * ratio)));
        if (image_.size() != taille) {
            image_ = QImage(taille, QImage::Format_RGB32);
        }
        image_.setDevicePixelRatio(ratio);
        image_.fill(Couleur_Fond());
        std::size_t debut = 0;
        for (std::size_t i = 0; i < scene_.groupes.size(); ++i) {
            const std::size_t fin = fins_groupes_[i];
            Trace_Traits(image_, std::span(traits_.data() + debut, fin - debut), ratio,
                         Couleur_Iges(scene_.groupes[i].couleur).rgb());
            debut = fin;
        }
    }
    // Markers come last, the groups that hold them being the last ones: filled rectangles, a
    // cross for a point and a square for a note. They never reach further than a millimetre of
    // the model, so that a whole dense library is not buried under them.
    const auto marqueurs = [&](auto&& rectangle) {
        const double m = std::min(Demi_Marqueur, std::floor(camera_.Echelle()));
        const double n = std::min(1.0, m);
        for (const auto& g : scene_.groupes) {
            const QRgb couleur = Couleur_Iges(g.couleur).rgb();
            for (const auto& p : g.points) {
                const double x = std::round(x_de(p)), y = std::round(y_de(p));
                rectangle(x - m, y, 2 * m + 1, 1.0, couleur);
                rectangle(x, y - m, 1.0, 2 * m + 1, couleur);
            }
            for (const auto& p : g.notes) {
                const double x = std::round(x_de(p)), y = std::round(y_de(p));
                rectangle(x - n, y - n, 2 * n + 1, 2 * n + 1, couleur);
            }
        }
    };
    if (lisse) {
        marqueurs([&peintre](double x, double y, double l, double h, QRgb couleur) {
            peintre.fillRect(QRectF(x, y, l, h), QColor(couleur));
        });
        return;
    }
    const qreal ratio = image_.devicePixelRatio();
    const qsizetype pas = image_.bytesPerLine() / 4;
    auto* pixels = reinterpret_cast<QRgb*>(image_.bits());
    marqueurs([&](double x, double y, double l, double h, QRgb couleur) {
        const int x0 = std::max(0, static_cast<int>(std::floor(x * ratio)));
        const int y0 = std::max(0, static_cast<int>(std::floor(y * ratio)));
        const int x1 = std::min(image_.width(), static_cast<int>(std::ceil((x + l) * ratio)));
        const int y1 = std::min(image_.height(), static_cast<int>(std::ceil((y + h) * ratio)));
        for (int j = y0; j < y1; ++j) {
            for (int i = x0; i < x1; ++i) pixels[j * pas + i] = couleur;
        }
    });
    peintre.drawImage(QPointF(0, 0), image_);
}

void Vue_Apercu::Dessine_Triedre(QPainter& peintre)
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
        peintre.setPen(Qt::white);
        peintre.drawText(bout + (bout - origine) * 0.25 + QPointF(-3, 4),
                         QString::fromLatin1(noms[j]));
    }
    peintre.setRenderHint(QPainter::Antialiasing, false);
}

void Vue_Apercu::Dessine_Textes(QPainter& peintre)
{
    const QRect zone(8, 8, camera_.Largeur() - 16, camera_.Hauteur() - 16);
    peintre.setPen(QColor(235, 235, 235));
    if (scene_.Vide()) {
        peintre.drawText(zone, Qt::AlignCenter | Qt::TextWordWrap, Message());
        return;
    }
    QString texte = QStringLiteral("%1 feature(s), %2 entité(s) IGES")
                        .arg(scene_.nb_features)
                        .arg(scene_.nb_entites);
    peintre.drawText(zone, Qt::AlignTop | Qt::AlignLeft, texte);
    if (scene_.nb_echecs > 0) {
        peintre.setPen(QColor(255, 150, 120));
        peintre.drawText(
            zone, Qt::AlignBottom | Qt::AlignRight | Qt::TextWordWrap,
            QStringLiteral("%1 feature(s) non dessinée(s), la sortie IGES échouera : %2")
                .arg(scene_.nb_echecs)
                .arg(Texte_Affichable(scene_.premier_echec)));
    }
}

void Vue_Apercu::Surcouches(std::vector<Surcouche_Apercu> surcouches)
{
    surcouches_ = std::move(surcouches);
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
        camera_.Orbite(d.x(), d.y());
    } else {
        camera_.Deplace(d.x(), d.y());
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

void Vue_Apercu::wheelEvent(QWheelEvent* evenement)
{
    // One notch (120) zooms by 20 %.
    const double crans = evenement->angleDelta().y() / 120.0;
    if (crans != 0) {
        camera_.Zoom(std::pow(1.2, crans), evenement->position().x(), evenement->position().y());
        Mouvement();
    }
    evenement->accept();
}

Fenetre_Apercu::Fenetre_Apercu(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmApercu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Aperçu 3D"));
    vue_ = new Vue_Apercu(this);
    setCentralWidget(vue_);

    auto* barre = addToolBar(QStringLiteral("Vues"));
    barre->setObjectName(QStringLiteral("barreApercu"));
    barre->setMovable(false);
    const auto commande = [this, barre](const char* nom, const QString& titre,
                                        const QKeySequence& touche, void (Vue_Apercu::*geste)()) {
        QAction* action = barre->addAction(titre);
        action->setObjectName(QString::fromLatin1(nom));
        action->setShortcut(touche);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(titre, touche.toString()));
        connect(action, &QAction::triggered, vue_, geste);
    };
    commande("actToutVoir", QStringLiteral("Tout voir"), QKeySequence(Qt::Key_F),
             &Vue_Apercu::Tout_Voir);
    barre->addSeparator();
    commande("actDessus", QStringLiteral("Dessus"), QKeySequence(Qt::Key_1),
             &Vue_Apercu::Vue_Dessus);
    commande("actFace", QStringLiteral("Face"), QKeySequence(Qt::Key_2), &Vue_Apercu::Vue_Face);
    commande("actIsometrique", QStringLiteral("Isométrique"), QKeySequence(Qt::Key_3),
             &Vue_Apercu::Vue_Isometrique);
    panneau_ = Ajoute_Panneau_Features(*this, vue_);
    resize(1250, 650);
}

void Fenetre_Apercu::Montre_Bibliotheque(const Bibliotheque_Feature& bibliotheque)
{
    vue_->Montre(Construit_Scene(bibliotheque));
    panneau_->Montre(bibliotheque);
    const QString fichier =
        bibliotheque.Chemin.empty()
            ? QString()
            : QFileInfo(QFile::decodeName(bibliotheque.Chemin.c_str())).fileName();
    setWindowTitle(fichier.isEmpty() ? QStringLiteral("Aperçu 3D")
                                     : QStringLiteral("Aperçu 3D - %1").arg(fichier));
}

}  // namespace brenvale::shell
