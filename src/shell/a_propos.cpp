#include "a_propos.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>

#include "icones.h"
#include "identite.h"

namespace brenvale::shell {

QString Texte_Garantie()
{
    // Sections 7 and 8 of the Apache License 2.0, under which the program is released, in short.
    return QStringLiteral(
        "Copyright 2026 The Brenvale Authors. Licensed under the Apache License, Version 2.0. "
        "Unless required by applicable law or agreed to in writing, this program is provided on "
        "an \"AS IS\" BASIS, WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or "
        "implied, including any warranties or conditions of title, non-infringement, "
        "merchantability or fitness for a particular purpose. You alone determine whether it is "
        "right to use it, and you bear every risk of doing so: check each IGES file it writes "
        "before any tool touches material. In no event, unless required by applicable law or "
        "agreed to in writing, shall any contributor be liable to you for damages of any kind, "
        "direct, indirect, special, incidental or consequential, arising out of the use of the "
        "program or the inability to use it (including scrapped parts, broken tools, work "
        "stoppage, lost data or any other commercial loss), even if told that such damages "
        "could happen.");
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
