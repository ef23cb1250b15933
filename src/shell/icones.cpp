/*
 * Draws the program's pictures with QPainter, so no image file is needed. Each Dessine_ function
 * paints one picture in units of a 64 × 64 grid. Rendu gives the painter a transparent,
 * antialiased pixmap of the requested size, scaled so that grid units fill it, and runs one
 * drawing. Icone renders one drawing at six square sizes into a QIcon. The public functions pair
 * these: the plate becomes both a pixmap and the application icon, and three drawings become the
 * tree's icons.
 */
#include "icones.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace brenvale::shell {

namespace {

// Every picture is drawn on a 64 × 64 grid and scaled, so one drawing serves every size.
constexpr qreal Grille = 64.0;

const QColor Acier_Clair(0xC9, 0xD3, 0xDD);
const QColor Acier_Fonce(0x7D, 0x8C, 0x9A);
const QColor Contour(0x34, 0x41, 0x4E);
const QColor Creux(0x26, 0x3A, 0x52);
const QColor Reflet(0x5B, 0x9B, 0xD5);

void Dessine_Plaque(QPainter& p)
{
    // The gradient runs downward from y 6 to 58, light steel at the top to dark steel at the
    // bottom, slightly past the plate's 8 to 56.
    QLinearGradient degrade(0, 6, 0, 58);
    degrade.setColorAt(0, Acier_Clair);
    degrade.setColorAt(1, Acier_Fonce);
    p.setPen(QPen(Contour, 2));
    p.setBrush(degrade);
    p.drawRoundedRect(QRectF(4, 8, 56, 48), 5, 5);

    p.setPen(QPen(Reflet, 1.5));
    p.setBrush(Creux);
    p.drawEllipse(QPointF(18, 22), 7, 7);                 // the hole
    p.drawRoundedRect(QRectF(30, 15, 24, 14), 7, 7);      // the oblong slot
    p.drawRoundedRect(QRectF(11, 35, 42, 15), 3.5, 3.5);  // the rounded pocket
}

void Dessine_Librairie(QPainter& p)
{
    // Three plates stacked: the library of every feature read.
    for (int i = 2; i >= 0; --i) {
        // The loop counts down, so the plates are drawn at y 42, then 28, then 14, and each higher
        // plate covers the one below it. Only the top one, where i is 0, is light.
        const qreal y = 14 + 14 * i;
        QPainterPath dalle;
        dalle.moveTo(8, y + 10);
        dalle.lineTo(22, y);
        dalle.lineTo(56, y);
        dalle.lineTo(42, y + 10);
        dalle.closeSubpath();
        p.setPen(QPen(Contour, 2.5));
        p.setBrush(i == 0 ? Acier_Clair : Acier_Fonce);
        p.drawPath(dalle);
    }
    p.setPen(QPen(Reflet, 3));
    p.setBrush(Creux);
    // This hole sits on the top plate, which spans y 14 to 24.
    p.drawEllipse(QPointF(32, 19), 6, 3);
}

void Dessine_Groupe(QPainter& p)
{
    // A folder: the group that holds the families.
    QPainterPath dossier;
    dossier.moveTo(6, 16);
    dossier.lineTo(24, 16);
    dossier.lineTo(29, 22);
    dossier.lineTo(58, 22);
    dossier.lineTo(58, 52);
    dossier.lineTo(6, 52);
    dossier.closeSubpath();
    p.setPen(QPen(QColor(0x8A, 0x6D, 0x1E), 3));
    p.setBrush(QColor(0xF2, 0xC9, 0x4C));
    p.drawPath(dossier);
    p.setBrush(QColor(0xF8, 0xDD, 0x85));
    // A lighter front flap covers the folder from y 28 down to its bottom edge at 52.
    p.drawRect(QRectF(6, 28, 52, 24));
}

void Dessine_Famille(QPainter& p)
{
    // One hole seen from above: a family of features.
    p.setPen(QPen(Contour, 3));
    p.setBrush(Acier_Clair);
    p.drawRoundedRect(QRectF(8, 8, 48, 48), 6, 6);
    p.setPen(QPen(Reflet, 4));
    p.setBrush(Creux);
    p.drawEllipse(QPointF(32, 32), 14, 14);
}

template <typename Dessin>
QPixmap Rendu(QSize taille, Dessin dessin)
{
    QPixmap image(taille);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A 16-pixel side gives a scale of 0.25, so the plate's 56-unit width becomes 14 pixels. A
    // size that is not square stretches the picture.
    p.scale(taille.width() / Grille, taille.height() / Grille);
    dessin(p);
    return image;
}

template <typename Dessin>
QIcon Icone(Dessin dessin)
{
    QIcon icone;
    // Each size is painted from the drawing itself rather than scaled down from a single pixmap.
    for (const int cote : {16, 24, 32, 48, 64, 128}) {
        icone.addPixmap(Rendu(QSize(cote, cote), dessin));
    }
    return icone;
}

}  // namespace

QPixmap Dessin_Plaque(QSize taille) { return Rendu(taille, Dessine_Plaque); }

QIcon Icone_Application() { return Icone(Dessine_Plaque); }

QList<QIcon> Images_Arbre()
{
    // Keep this order; the image list expects library, then group, then family.
    return {Icone(Dessine_Librairie), Icone(Dessine_Groupe), Icone(Dessine_Famille)};
}

}  // namespace brenvale::shell
