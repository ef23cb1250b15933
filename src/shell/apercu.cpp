/*
 * Builds the preview window: a Vue_Apercu as the central widget, a fixed toolbar whose actions
 * call the view's framing members, and a features panel added by Ajoute_Panneau_Features.
 * Montre_Bibliotheque passes the scene built from the library to the view and the library itself
 * to the panel, then names the window after the library's file.
 */
#include "apercu.h"

#include <QAction>
#include <QFileInfo>
#include <QToolBar>

#include "apercu_panneau.h"
#include "chemins.h"

namespace brenvale::shell {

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
    // Each command gets an action with its key shortcut, a tooltip such as "Dessus (1)", an object
    // name to find it by, and a connection to a member of the view that takes no argument.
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
    // The panel receives the view, so it is added only after vue_ exists.
    panneau_ = Ajoute_Panneau_Features(*this, vue_);
    resize(1250, 650);
}

void Fenetre_Apercu::Montre_Bibliotheque(const Bibliotheque_Feature& bibliotheque)
{
    vue_->Montre(Construit_Scene(bibliotheque));
    panneau_->Montre(bibliotheque);
    // An empty path keeps the plain title; otherwise only the file name goes in the title, without
    // its folders.
    const QString fichier = bibliotheque.Chemin.empty()
                                ? QString()
                                : QFileInfo(Chemin_Qt(bibliotheque.Chemin)).fileName();
    setWindowTitle(fichier.isEmpty() ? QStringLiteral("Aperçu 3D")
                                     : QStringLiteral("Aperçu 3D - %1").arg(fichier));
}

}  // namespace brenvale::shell
