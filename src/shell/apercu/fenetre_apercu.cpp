#include "apercu.h"

#include <QAction>
#include <QFileInfo>
#include <QToolBar>

#include "apercu_panneau.h"
#include "chemins.h"
#include "conversion/apercu_scene.h"
#include "texte.h"

namespace brenvale::shell {

namespace {

// The first failure the scene met, in the check's words when the check names it better (a frame
// that cannot be built reads "3D_DIR parallèle à 3D_NOR : repère impossible" rather than the
// matrix's "déterminant nul").
void Cause_Lisible(Scene_Bibliotheque& scene, const std::vector<Ligne_Feature>& lignes)
{
    if (scene.nb_echecs == 0) {
        return;
    }
    const QString echec = Texte_Affichable(scene.premier_echec);
    for (const Ligne_Feature& l : lignes) {
        if (echec.startsWith(l.section + QStringLiteral(" (")) &&
            l.problemes.contains(QStringLiteral("repère impossible"))) {
            scene.premier_echec = QStringLiteral("%1 « %2 » : %3")
                                      .arg(l.section, l.nom, l.problemes)
                                      .toUtf8()
                                      .toStdString();
            return;
        }
    }
}

}  // namespace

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
    Montre_Bibliotheque(std::make_shared<const Bibliotheque_Feature>(bibliotheque));
}

void Fenetre_Apercu::Montre_Bibliotheque(std::shared_ptr<const Bibliotheque_Feature> bibliotheque)
{
    const QString fichier = bibliotheque->Chemin.empty()
                                ? QString()
                                : QFileInfo(Chemin_Qt(bibliotheque->Chemin)).fileName();
    setWindowTitle(fichier.isEmpty() ? QStringLiteral("Aperçu 3D")
                                     : QStringLiteral("Aperçu 3D - %1").arg(fichier));
    if (construction_.En_Cours()) {
        suivante_ = std::move(bibliotheque);
        construction_.Annule();
        return;
    }
    Construit(std::move(bibliotheque));
}

void Fenetre_Apercu::Construit(std::shared_ptr<const Bibliotheque_Feature> bibliotheque)
{
    struct Construction {
        Scene_Bibliotheque scene;
        Camera_Apercu camera;
        Donnees_Panneau panneau;
    };
    auto resultat = std::make_shared<Construction>();
    // Framed on the worker too, in the view's present direction and size.
    resultat->camera = vue_->camera();
    resultat->camera.Taille(vue_->width(), vue_->height());
    vue_->En_Construction(true);
    construction_.Lance(
        QStringLiteral("Aperçu"),
        [bibliotheque, resultat](Progression& progression) {
            resultat->scene = Construit_Scene(*bibliotheque);
            if (progression.Annulee()) {
                return;
            }
            resultat->camera.Cadre(resultat->scene.groupes);
            if (progression.Annulee()) {
                return;
            }
            resultat->panneau = Prepare_Panneau(*bibliotheque);
            Cause_Lisible(resultat->scene, resultat->panneau.lignes);
        },
        [this, bibliotheque, resultat](const Issue_Travail& issue) {
            if (suivante_) {
                // A newer library came meanwhile: this one is never shown.
                Construit(std::move(suivante_));
                return;
            }
            if (issue.Annulee || issue.Echouee) {
                vue_->En_Construction(false);
                return;
            }
            vue_->En_Construction(false);
            vue_->Montre(std::move(resultat->scene), resultat->camera);
            panneau_->Montre(bibliotheque, std::move(resultat->panneau));
        });
}

void Fenetre_Apercu::Attends()
{
    while (construction_.En_Cours()) {
        construction_.Attends();
    }
}

}  // namespace brenvale::shell
