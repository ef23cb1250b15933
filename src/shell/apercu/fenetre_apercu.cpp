/*
 * Builds the preview window and the work that fills it: a splitter with the wireframe view on the
 * left and the feature list on the right, a toolbar whose actions frame the view or step through
 * the list's problems, and a status bar that follows the background build. Montre_Bibliotheque
 * hands a library to Construit, which runs the scene, its framing and the list's rows as one
 * Travail job. The job's completion callback then does one of three things: it starts a library
 * queued in suivante_ meanwhile, shows why nothing could be shown, or passes the results to the
 * view and the list. montree_ keeps the library last given so Enregistre_Liste can propose a CSV
 * name beside its file.
 */
#include "apercu/fenetre_apercu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "affichage_travail.h"
#include "apercu/panneau.h"
#include "chemins.h"
#include "conversion/apercu_scene.h"
#include "dialogues.h"
#include "memoire.h"
#include "reglages_utilisateur.h"
#include "texte.h"

namespace brenvale::shell {

namespace {

// The view's and the list's shares of the window's width, and of every pixel a wider window
// adds: the list is read as much as the drawing is looked at, and its six columns need the room.
constexpr int Part_Vue = 1;
constexpr int Part_Liste = 1;

// The first failure the scene met, in the check's words when the check names it better (a frame
// that cannot be built reads "3D_DIR parallèle à 3D_NOR : repère impossible" rather than the
// matrix's "déterminant nul").
void Cause_Lisible(Scene_Bibliotheque& scene, const std::vector<Ligne_Feature>& lignes)
{
    // With no failure there is no first failure to reword.
    if (scene.nb_echecs == 0) {
        return;
    }
    const QString echec = Texte_Affichable(scene.premier_echec);
    for (const Ligne_Feature& l : lignes) {
        // A failure belongs to the row whose section it starts with, followed by " (". Only a row
        // whose problems hold the frame message rewords it: a failure "FEAT3 (...)" with row FEAT3
        // reading "repère impossible" becomes "FEAT3 « its NOM » : its problems". Other failures
        // keep the scene's wording.
        if (echec.startsWith(l.section + QStringLiteral(" (")) &&
            l.problemes.contains(QStringLiteral("repère impossible"))) {
            scene.premier_echec = QStringLiteral("%1 « %2 » : %3")
                                      .arg(l.section, l.nom, l.problemes)
                                      .toUtf8()
                                      .toStdString();
            // Only the first matching row is used.
            return;
        }
    }
}

}  // namespace

QString Enregistre_CSV(const QString& chemin, const QString& texte)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly)) {
        return fichier.errorString();
    }
    // The byte order mark goes before the text so that it is the file's first three bytes.
    const QByteArray octets = QByteArrayLiteral("\xEF\xBB\xBF") + texte.toUtf8();
    // A short write counts as a failure as well. The cause is read before the write is cancelled,
    // and cancelling drops the temporary file.
    if (fichier.write(octets) != octets.size() || !fichier.commit()) {
        const QString cause = fichier.errorString();
        fichier.cancelWriting();
        return cause;
    }
    // The empty string is how Enregistre_Liste tells success from a cause to show.
    return {};
}

// Without a Dialogues the window owns a Dialogues_Qt, and dialogues_ points at whichever one is
// used. dialogues_propres_ is declared before dialogues_, so it already exists when dialogues_
// reads its pointer.
Fenetre_Apercu::Fenetre_Apercu(QWidget* parent, Dialogues* dialogues)
    : QMainWindow(parent, Qt::Window),
      dialogues_propres_(dialogues == nullptr ? std::make_unique<Dialogues_Qt>() : nullptr),
      dialogues_(dialogues == nullptr ? dialogues_propres_.get() : dialogues)
{
    setObjectName(QStringLiteral("frmApercu"));
    // Closing destroys the window, and with it the running build's Travail.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Aperçu 3D"));
    separateur_ = new QSplitter(Qt::Horizontal, this);
    separateur_->setObjectName(QStringLiteral("separateurApercu"));
    // Neither pane can be dragged down to nothing.
    separateur_->setChildrenCollapsible(false);
    setCentralWidget(separateur_);
    vue_ = new Vue_Apercu(separateur_);
    panneau_ = new Panneau_Features(vue_, separateur_);
    separateur_->addWidget(vue_);
    separateur_->addWidget(panneau_);
    // Width gained on a resize is shared by these factors, half each with 1 and 1.
    separateur_->setStretchFactor(0, Part_Vue);
    separateur_->setStretchFactor(1, Part_Liste);

    auto* barre = addToolBar(QStringLiteral("Vues"));
    barre->setObjectName(QStringLiteral("barreApercu"));
    barre->setMovable(false);
    // Each command is a toolbar action with an object name to find it by, and a tooltip that shows
    // its shortcut, e.g. "Tout voir (F)". Its `geste` is connected with this window as context, so
    // the connection ends with the window.
    const auto commande = [this, barre](const char* nom, const QString& titre,
                                        const QKeySequence& touche, auto geste) {
        QAction* action = barre->addAction(titre);
        action->setObjectName(QString::fromLatin1(nom));
        action->setShortcut(touche);
        action->setToolTip(
            QStringLiteral("%1 (%2)").arg(titre, touche.toString(QKeySequence::NativeText)));
        connect(action, &QAction::triggered, this, geste);
    };
    commande("actToutVoir", QStringLiteral("Tout voir"), QKeySequence(Qt::Key_F),
             [this] { vue_->Tout_Voir(); });
    barre->addSeparator();
    commande("actDessus", QStringLiteral("Dessus"), QKeySequence(Qt::Key_1),
             [this] { vue_->Vue_Dessus(); });
    commande("actFace", QStringLiteral("Face"), QKeySequence(Qt::Key_2),
             [this] { vue_->Vue_Face(); });
    commande("actIsometrique", QStringLiteral("Isométrique"), QKeySequence(Qt::Key_3),
             [this] { vue_->Vue_Isometrique(); });
    barre->addSeparator();
    commande("actProblemePrecedent", QStringLiteral("Problème précédent"),
             QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { panneau_->Probleme_Suivant(-1); });
    commande("actProblemeSuivant", QStringLiteral("Problème suivant"), QKeySequence(Qt::Key_F3),
             [this] { panneau_->Probleme_Suivant(1); });
    // The panel's request to save lands in the same Enregistre_Liste a caller can invoke.
    connect(panneau_, &Panneau_Features::Enregistrement_Demande, this,
            &Fenetre_Apercu::Enregistre_Liste);

    affichage_travail_ = new Affichage_Travail(*statusBar(), construction_);
    // The scene and list of the library shown before go back to the system.
    connect(&construction_, &Travail::Terminee, this, &Rend_Memoire_Libre);
    // Only records the user's cancel for Construction_Annulee. Montre_Bibliotheque clears it for
    // the next library.
    connect(affichage_travail_, &Affichage_Travail::Annulation, this, [this] { annulee_ = true; });

    resize(1250, 650);
    // The first split of the initial 1250 pixels follows the shares: 625 and 625 with 1 and 1. A
    // saved splitter state, when there is one, replaces it.
    separateur_->setSizes(
        {1250 * Part_Vue / (Part_Vue + Part_Liste), 1250 * Part_Liste / (Part_Vue + Part_Liste)});
    const QByteArray etat = Reglages_Utilisateur().value(Cle_Separation_Apercu).toByteArray();
    if (!etat.isEmpty()) {
        separateur_->restoreState(etat);
    }
    // Each drag saves the split at once, so the next window opens with the same one.
    connect(separateur_, &QSplitter::splitterMoved, this, [this] {
        Reglages_Utilisateur().setValue(Cle_Separation_Apercu, separateur_->saveState());
    });
}

// The building still running is asked to stop and waited for by its Travail; the view's own
// drawing by the view.
Fenetre_Apercu::~Fenetre_Apercu() = default;

void Fenetre_Apercu::Montre_Bibliotheque(const Bibliotheque_Feature& bibliotheque)
{
    // The copy becomes a shared const library that the build and the panel can keep whatever the
    // caller does to its own.
    Montre_Bibliotheque(std::make_shared<const Bibliotheque_Feature>(bibliotheque));
}

void Fenetre_Apercu::Montre_Bibliotheque(std::shared_ptr<const Bibliotheque_Feature> bibliotheque)
{
    const QString fichier = bibliotheque->Chemin.empty()
                                ? QString()
                                : QFileInfo(Chemin_Qt(bibliotheque->Chemin)).fileName();
    setWindowTitle(fichier.isEmpty() ? QStringLiteral("Aperçu 3D")
                                     : QStringLiteral("Aperçu 3D - %1").arg(fichier));
    // While a build runs, this library waits in suivante_, replacing any library already waiting,
    // and the running build is asked to stop. Its completion callback then starts this one.
    annulee_ = false;
    if (construction_.En_Cours()) {
        suivante_ = std::move(bibliotheque);
        construction_.Annule();
        return;
    }
    Construit(std::move(bibliotheque));
}

void Fenetre_Apercu::Annule_Construction()
{
    // Acts only on a running build. The status bar is refreshed now rather than at the job's next
    // report.
    if (construction_.En_Cours()) {
        annulee_ = true;
        construction_.Annule();
        affichage_travail_->Met_A_Jour();
    }
}

void Fenetre_Apercu::Construit(std::shared_ptr<const Bibliotheque_Feature> bibliotheque)
{
    // Shared through a shared_ptr by the worker and the completion callback, so the results
    // outlive whichever of the two ends first.
    struct Construction {
        Scene_Bibliotheque scene;
        Camera_Apercu camera;
        Donnees_Panneau panneau;
    };
    auto resultat = std::make_shared<Construction>();
    // Framed on the worker too, in the view's present direction and size.
    resultat->camera = vue_->camera();
    resultat->camera.Taille(vue_->width(), vue_->height());
    // Set before the build ends, so a list saved meanwhile or after a failure still takes this
    // file's name.
    montree_ = bibliotheque;
    vue_->En_Construction(true);
    construction_.Lance(
        QStringLiteral("Aperçu"),
        [bibliotheque, resultat](Progression& progression) {
            // The scene is the larger part; the check and the list of every feature the rest.
            Etape_Progression apercu(progression, "Aperçu", 10);
            // Sub-ranges 6, 1 and 3 of the step's 10 units: building the scene is 60% of the bar.
            resultat->scene = Construit_Scene(*bibliotheque, apercu.Sous_Plage(6));
            // Once cancelled, the remaining steps are skipped and the callback drops the partial
            // results.
            if (apercu.Annulee()) {
                return;
            }
            {
                const Etape_Progression cadrage(apercu.Sous_Plage(1), "Cadrage", 0);
                resultat->camera.Cadre(resultat->scene.groupes);
            }
            if (apercu.Annulee()) {
                return;
            }
            resultat->panneau = Prepare_Panneau(*bibliotheque, apercu.Sous_Plage(3));
            // Comes last because the readable cause is taken from the rows' problems.
            Cause_Lisible(resultat->scene, resultat->panneau.lignes);
        },
        [this, bibliotheque, resultat](const Issue_Travail& issue) {
            // Checked before the outcome: whatever this build's result, the queued library is
            // built and this result is dropped. The move leaves suivante_ empty.
            if (suivante_) {
                // A newer library came meanwhile: this one is never shown.
                Construit(std::move(suivante_));
                return;
            }
            if (issue.Annulee || issue.Echouee) {
                // The library shown before is no longer the one the window holds: the view and
                // the list show nothing but why.
                vue_->En_Construction(false);
                vue_->Interrompt(issue.Echouee
                                     ? QStringLiteral("Aperçu impossible : ") + issue.Cause
                                     : Texte_Construction_Annulee());
                // An empty library and no rows, so the list matches the empty view.
                panneau_->Montre(std::make_shared<const Bibliotheque_Feature>(), {});
                return;
            }
            vue_->En_Construction(false);
            // The scene is moved into the view and the camera framed on the worker goes with it.
            vue_->Montre(std::move(resultat->scene), resultat->camera);
            panneau_->Montre(bibliotheque, std::move(resultat->panneau));
        });
}

void Fenetre_Apercu::Attends()
{
    // A loop, because a completion callback can start a queued library, so another build may be
    // running after one wait.
    while (construction_.En_Cours()) {
        construction_.Attends();
    }
}

void Fenetre_Apercu::Enregistre_Liste()
{
    QString propose;
    // For a library at "/x/piece.feat" the proposal is "/x/piece-controle.csv"; completeBaseName
    // drops only the last suffix. Without a path the dialog gets no proposal.
    if (montree_ && !montree_->Chemin.empty()) {
        const QFileInfo source(Chemin_Qt(montree_->Chemin));
        propose =
            source.dir().filePath(source.completeBaseName() + QStringLiteral("-controle.csv"));
    }
    QString chemin =
        dialogues_->enregistrer_fichier(this, QStringLiteral("Fichier CSV (*.csv)"), propose);
    // An empty path writes nothing.
    if (chemin.isEmpty()) {
        return;
    }
    // "liste" becomes "liste.csv", while "liste.txt" keeps its own suffix.
    if (QFileInfo(chemin).suffix().isEmpty()) {
        chemin += QStringLiteral(".csv");
    }
    const QString cause = Enregistre_CSV(chemin, panneau_->Liste_CSV());
    if (!cause.isEmpty()) {
        dialogues_->message(this, QStringLiteral("ERREUR Enregistrement CSV : ") +
                                      Chemin_Affiche(chemin) + QStringLiteral(" : ") + cause);
        return;
    }
    // The confirmation stays five seconds.
    statusBar()->showMessage(QStringLiteral("Liste enregistrée : ") + Chemin_Affiche(chemin), 5000);
}

}  // namespace brenvale::shell
