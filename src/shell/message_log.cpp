#include "message_log.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace brenvale::shell {

MessageLOG::MessageLOG(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MessageLOG"));
    // The panel paints every pixel from its image, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Ajuste_Image();
}

int MessageLOG::hauteur_ligne() const { return fontMetrics().height(); }

void MessageLOG::Efface_Log()
{
    Ajuste_Image();
    image_.fill(palette().color(QPalette::Base));
    lignes_.clear();
    position_y_ = 0;
    update();
}

void MessageLOG::Affiche_Message(const QString& texte)
{
    Efface_Log();
    Imprime(texte);
}

void MessageLOG::Message_Log(const QString& texte)
{
    Efface_Log();
    // The one place where a long command lets the window breathe: it repaints (showing the wiped
    // panel) and the user's clicks take effect before the command goes on.
    QCoreApplication::processEvents();
    Imprime(texte);
}

void MessageLOG::Ajoute_Log(const QString& texte)
{
    // Measured before printing, on the position the previous line left: a line that starts above
    // the bottom edge is printed even when its lower part is cut.
    if (position_y_ >= height()) {
        Efface_Log();
    }
    Imprime(texte);
}

void MessageLOG::Imprime(const QString& texte)
{
    Ajuste_Image();
    const int hauteur = hauteur_ligne();
    {
        QPainter peintre(&image_);
        peintre.setFont(font());
        peintre.setPen(palette().color(QPalette::Text));
        // One line, never wrapped: the image's edges cut what does not fit.
        peintre.drawText(QPoint(0, position_y_ + fontMetrics().ascent()), texte);
    }
    lignes_.append(texte);
    position_y_ += hauteur;
    update();
}

// Keeps the drawing as large as the panel. A resize keeps what was drawn (text cut earlier at the
// right edge stays cut, as on paper); the new area gets the background colour.
void MessageLOG::Ajuste_Image()
{
    const qreal echelle = devicePixelRatioF();
    const QSize taille = size().expandedTo(QSize(1, 1)) * echelle;
    if (!image_.isNull() && image_.size() == taille) {
        return;
    }
    QImage nouvelle(taille, QImage::Format_ARGB32_Premultiplied);
    nouvelle.setDevicePixelRatio(echelle);
    nouvelle.fill(palette().color(QPalette::Base));
    if (!image_.isNull()) {
        QPainter peintre(&nouvelle);
        peintre.drawImage(QPoint(0, 0), image_);
    }
    image_ = std::move(nouvelle);
}

void MessageLOG::paintEvent(QPaintEvent* evenement)
{
    // A hidden panel gets its resize event only when shown; the paint may come first (grab()).
    Ajuste_Image();
    QPainter peintre(this);
    peintre.drawImage(evenement->rect(), image_,
                      QRectF(QPointF(evenement->rect().topLeft()) * image_.devicePixelRatio(),
                             QSizeF(evenement->rect().size()) * image_.devicePixelRatio()));
}

void MessageLOG::resizeEvent(QResizeEvent* evenement)
{
    Ajuste_Image();
    QWidget::resizeEvent(evenement);
}

}  // namespace brenvale::shell
