#include "a_propos.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>

#include "icones.h"
#include "identite.h"

namespace brenvale::shell {

QString Texte_Garantie()
{
    // Sections 7 and 8 of the Apache License 2.0, under which the program is released, in short
    // and in French, as the rest of the window.
    return QStringLiteral(
        "Copyright 2026 The Brenvale Authors. Distribué sous la licence Apache, version 2.0. Sauf"
        " obligation légale ou accord écrit, ce programme est fourni « EN L'ÉTAT », SANS GARANTIE"
        " NI CONDITION D'AUCUNE SORTE, expresse ou implicite, notamment de titre, d'absence de "
        "contrefaçon, de qualité marchande ou d'adéquation à un usage particulier. Vous seul "
        "jugez s'il convient de l'utiliser, et vous en assumez tous les risques : vérifiez chaque"
        " fichier IGES qu'il écrit avant qu'un outil ne touche la matière. En aucun cas, sauf "
        "obligation légale ou accord écrit, un contributeur ne pourra être tenu responsable "
        "envers vous de dommages de quelque nature que ce soit, directs, indirects, spéciaux, "
        "accessoires ou consécutifs, résultant de l'utilisation du programme ou de "
        "l'impossibilité de l'utiliser (pièces rebutées, outils cassés, arrêt de travail, données"
        " perdues ou toute autre perte commerciale), même s'il a été averti de tels dommages.");
}

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(467, 299);
    setWindowTitle(QStringLiteral("A propos ") + Titre_Application());

    // Positions as designed, in pixels.
    QFont police_titre = font();
    police_titre.setPointSize(12);
    police_titre.setBold(true);
    police_titre.setItalic(true);
    lblTitle = new QLabel(Titre_Application(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(8, 8, 219, 32);
    lblTitle->setFont(police_titre);
    QPalette noir = lblTitle->palette();
    noir.setColor(QPalette::WindowText, Qt::black);
    lblTitle->setPalette(noir);

    QFont police_version = font();
    police_version.setPointSize(12);
    lblVersion = new QLabel(QStringLiteral("Version ") + Version_Application(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(248, 8, 169, 23);
    lblVersion->setFont(police_version);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 96, 108, 105);
    Image1->setScaledContents(true);
    Image1->setPixmap(Dessin_Plaque(QSize(216, 210)));

    // A fixed-pitch face, small enough for the whole text to fit the designed frame.
    QFont police_garantie = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    police_garantie.setPointSize(7);
    Warranty = new QLabel(Texte_Garantie(), this);
    Warranty->setObjectName(QStringLiteral("Warranty"));
    Warranty->setGeometry(120, 56, 337, 233);
    Warranty->setFont(police_garantie);
    Warranty->setFrameShape(QFrame::Box);
    Warranty->setLineWidth(1);
    Warranty->setWordWrap(true);
    Warranty->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Warranty->setMargin(4);
}

void frmAbout::paintEvent(QPaintEvent* evenement)
{
    QDialog::paintEvent(evenement);
    // The engraved rule between the title row and the body: a white line two pixels wide, and a
    // grey one over its upper half.
    QPainter p(this);
    p.fillRect(QRect(0, 48, 451, 2), Qt::white);
    p.fillRect(QRect(8, 48, 452, 1), QColor(128, 128, 128));
}

}  // namespace brenvale::shell
