#include "a_propos.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>

#include "icones.h"
#include "identite.h"

namespace brenvale::shell {

QString Texte_Garantie()
{
    return QStringLiteral(
        "This program comes with no warranty of any kind. It is supplied as it stands, and nobody "
        "who took part in writing or distributing it promises that it is fit for sale, fit for "
        "your purpose, free of errors or free of the rights of others. Check every IGES file it "
        "writes in your CAD or CAM system before any tool touches material: holes, slots and "
        "pockets are written as the FEATURE file describes them, and the program knows nothing of "
        "your machine, your tooling or your stock. You alone bear the whole risk as to the "
        "quality and the results of its use. Whatever happens, the authors and distributors are "
        "not answerable for any loss or damage, direct or indirect, including scrapped parts, "
        "broken tools, machine downtime, lost data or lost profit, that comes from using the "
        "program or from being unable to use it, even if they were told that such damage could "
        "happen. If these terms are not acceptable to you, do not use the program.");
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
