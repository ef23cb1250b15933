#include "fenetre.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include "affichage_travail.h"
#include "memoire.h"
#include "texte.h"

namespace brenvale::shell {

namespace {

// Inner size of the window as designed, in pixels.
constexpr QSize Taille_Interieure(318, 684);
// Below this inner size the tree and the log would be too small to use.
constexpr QSize Taille_Minimale(300, 320);
// The tree's share of the designed height until the user moves the splitter: its five nodes and
// room for more, the rest to the log (about twenty lines).
constexpr int Hauteur_Arbre = 250;

}  // namespace

QString Titre_Fenetre(const QString& chemin)
{
    return chemin.isEmpty() ? QStringLiteral("Tool")
                            : QStringLiteral("Tool - %1").arg(QFileInfo(chemin).fileName());
}

QString Question_Fermeture()
{
    return QStringLiteral(
        "Un fichier est en cours d'écriture.\n"
        "Attendre la fin de l'écriture, puis fermer ? Ou l'annuler et fermer : le fichier "
        "déjà présent à cet endroit reste tel qu'il était ?");
}

QStringList Choix_Fermeture()
{
    return {QStringLiteral("Attendre la fin"), QStringLiteral("Annuler l'écriture")};
}

QString Fichier_Feature_Depose(const QMimeData& donnees)
{
    for (const QUrl& url : donnees.urls()) {
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QStringLiteral(".feat"), Qt::CaseInsensitive)) {
            return url.toLocalFile();
        }
    }
    return {};
}

Feat_Frm::Feat_Frm(Dialogues& dialogues, QWidget* parent)
    : QMainWindow(parent), dialogues_(dialogues)
{
    setObjectName(QStringLiteral("Feat_Frm"));
    setWindowTitle(QStringLiteral("Tool"));
    setAcceptDrops(true);

    Cree_Disposition();
    atelier_ = std::make_unique<Atelier>(Atelier{.fenetre = *this,
                                                 .dialogues = dialogues_,
                                                 .journal = *MessageLOG_,
                                                 .travail = travail_,
                                                 .messages = file_messages_,
                                                 .plaque = plaque_});
    ouverture_ = new Commande_Ouverture(*atelier_, this);
    sortie_iges_ = new Commande_Sortie(
        *atelier_, Format_Sortie::IGES,
        [this] {
            Options_Ecriture options;
            options.Groupes = mnuGroupes_->isChecked();
            return options;
        },
        this);
    // A STEP file names and colours every feature itself: the groups are IGES's.
    sortie_step_ = new Commande_Sortie(*atelier_, Format_Sortie::STEP, {}, this);
    Cree_Menus();
    affichage_travail_ = new Affichage_Travail(*statusBar(), travail_);
    statusBar()->setSizeGripEnabled(true);
    Relie_Travail();
    TreeViewTOOL_->Arbre_Initial(plaque_.table);

    // The window's key presses are seen before the focused control's, as the Escape question
    // needs.
    qApp->installEventFilter(this);

    resize(Taille_Interieure.width(), Taille_Interieure.height() + menuBar()->sizeHint().height() +
                                          statusBar()->sizeHint().height());
    if (const QScreen* ecran = screen()) {
        QRect cadre(QPoint(0, 0), size());
        cadre.moveCenter(ecran->availableGeometry().center());
        move(cadre.topLeft());
    }
}

Feat_Frm::~Feat_Frm()
{
    qApp->removeEventFilter(this);
    // A work still running is stopped and waited for; its end is not shown.
    travail_.Annule();
}

void Feat_Frm::Cree_Disposition()
{
    auto* interieur = new QWidget(this);
    interieur->setObjectName(QStringLiteral("interieur"));
    interieur->setMinimumSize(Taille_Minimale);
    setCentralWidget(interieur);
    auto* disposition = new QVBoxLayout(interieur);
    disposition->setContentsMargins(2, 2, 2, 2);

    // The tree above, the log below, their share of the height the user's: a taller window
    // gives both more lines.
    separateur_ = new QSplitter(Qt::Vertical, interieur);
    separateur_->setObjectName(QStringLiteral("separateur"));
    separateur_->setChildrenCollapsible(false);
    disposition->addWidget(separateur_);
    TreeViewTOOL_ = new TreeViewTOOL(separateur_);
    Support_BTN_ = new QWidget(separateur_);
    Support_BTN_->setObjectName(QStringLiteral("Support_BTN"));
    auto* support = new QVBoxLayout(Support_BTN_);
    support->setContentsMargins(0, 0, 0, 0);
    MessageLOG_ = new MessageLOG(Support_BTN_);
    support->addWidget(MessageLOG_);
    separateur_->addWidget(TreeViewTOOL_);
    separateur_->addWidget(Support_BTN_);
    separateur_->setStretchFactor(0, 1);
    separateur_->setStretchFactor(1, 1);
    separateur_->setSizes({Hauteur_Arbre, Taille_Interieure.height() - Hauteur_Arbre});
    const QByteArray etat = Reglages_Utilisateur().value(Cle_Separation).toByteArray();
    if (!etat.isEmpty()) {
        separateur_->restoreState(etat);
    }
    connect(separateur_, &QSplitter::splitterMoved, this,
            [this] { Reglages_Utilisateur().setValue(Cle_Separation, separateur_->saveState()); });
}

void Feat_Frm::Cree_Menus()
{
    const auto action = [this](QMenu* menu, const char* nom, const QString& titre, auto commande) {
        QAction* element = menu->addAction(titre);
        element->setObjectName(QString::fromLatin1(nom));
        connect(element, &QAction::triggered, this, commande);
        return element;
    };
    QMenu* mnuFichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    mnuFichier->setObjectName(QStringLiteral("mnuFichier"));
    // The usual shortcuts of desktop programs, beside the menus' access keys.
    mnuImport_ = action(mnuFichier, "mnuImport", QStringLiteral("&Ouvrir Fichier Import"),
                        &Feat_Frm::mnuImport_Click);
    mnuImport_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuRecents_ = mnuFichier->addMenu(QStringLiteral("Fichiers &récents"));
    mnuRecents_->setObjectName(QStringLiteral("mnuRecents"));
    recents_ = new Fichiers_Recents(*mnuRecents_, this);
    connect(recents_, &Fichiers_Recents::Choisi, this, &Feat_Frm::Ouvre_Feature);
    mnuIges_ =
        action(mnuFichier, "mnuIges", QStringLiteral("Sortie &IGES"), &Feat_Frm::mnuIges_Click);
    mnuIges_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuStep_ =
        action(mnuFichier, "mnuStep", QStringLiteral("Sortie &STEP"), &Feat_Frm::mnuStep_Click);
    mnuFichier->addSeparator()->setObjectName(QStringLiteral("separateur3"));
    mnuQuiter_ =
        action(mnuFichier, "mnuQuiter", QStringLiteral("&Quitter"), &Feat_Frm::mnuQuiter_Click);
    mnuQuiter_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* mnuOptions = menuBar()->addMenu(QStringLiteral("O&ptions"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    action(mnuOptions, "mnuRazLog", QStringLiteral("&RAZ Log"), &Feat_Frm::mnuRazLog_Click);
    action(mnuOptions, "mnuApercu", QStringLiteral("Aperçu 3D"), &Feat_Frm::mnuApercu_Click);
    // Remembered between runs, like the choice a user makes once for their CAD program.
    mnuGroupes_ = mnuOptions->addAction(QStringLiteral("Groupes par feature"));
    mnuGroupes_->setObjectName(QStringLiteral("mnuGroupes"));
    mnuGroupes_->setCheckable(true);
    mnuGroupes_->setChecked(Reglages_Utilisateur().value(Cle_Groupes, false).toBool());
    connect(mnuGroupes_, &QAction::toggled, this,
            [](bool coche) { Reglages_Utilisateur().setValue(Cle_Groupes, coche); });

    QMenu* mnuApropos = menuBar()->addMenu(QStringLiteral("A propos"));
    mnuApropos->setObjectName(QStringLiteral("mnuApropos"));
    action(mnuApropos, "mnuVersion", QStringLiteral("Version"), &Feat_Frm::mnuVersion_Click);
}

void Feat_Frm::Relie_Travail()
{
    connect(ouverture_, &Commande_Ouverture::Terminee, this, &Feat_Frm::Fin_Relecture);
    // The commands that would conflict with the running work wait for its end.
    connect(&travail_, &Travail::Debut, this, [this] {
        mnuImport_->setEnabled(false);
        mnuIges_->setEnabled(false);
        mnuStep_->setEnabled(false);
        recents_->Permet(false);
        setAcceptDrops(false);
    });
    connect(&travail_, &Travail::Fin, this, [this] {
        // Every line of the work has been passed on: the kinds it counted are closed before the
        // command's own last lines. A cancelled work's count is dropped with its lines.
        const Progression* progression = travail_.progression();
        if (progression != nullptr && progression->Annulee()) {
            MessageLOG_->Oublie_Genres();
        } else {
            MessageLOG_->Clot_Genres();
        }
        mnuImport_->setEnabled(true);
        mnuIges_->setEnabled(true);
        mnuStep_->setEnabled(true);
        recents_->Permet(true);
        setAcceptDrops(true);
    });
    // A reading's memory, and the library it replaced, go back to the system.
    connect(&travail_, &Travail::Terminee, this, &Rend_Memoire_Libre);
    // The user chose to wait for the writing's end before the window closes.
    connect(&travail_, &Travail::Terminee, this, [this] {
        if (fermeture_attendue_ && !travail_.En_Cours()) {
            fermeture_attendue_ = false;
            close();
        }
    });
}

QProgressBar* Feat_Frm::barre_progression() const
{
    return affichage_travail_->barre_progression();
}

QPushButton* Feat_Frm::bouton_annuler() const { return affichage_travail_->bouton_annuler(); }

void Feat_Frm::Annule_Travail()
{
    travail_.Annule();
    affichage_travail_->Met_A_Jour();
}

void Feat_Frm::Attends_Travail() { travail_.Attends(); }

void Feat_Frm::mnuImport_Click() { ouverture_->Choisit(); }

void Feat_Frm::Ouvre_Feature(const QString& chemin) { ouverture_->Ouvre(chemin); }

void Feat_Frm::Fin_Relecture(bool remplacee)
{
    if (remplacee) {
        setWindowTitle(Titre_Fenetre(plaque_.fichier));
        recents_->Ajoute(plaque_.fichier);
    }
    // In every case, also after a cancelled dialog or a failed reading, the tree shows the
    // counts of the plate held.
    TreeViewTOOL_->Arbre_Compteurs(plaque_.table);
    // An open preview follows the library it was opened on.
    if (remplacee && !apercu_.isNull()) {
        apercu_->Montre_Bibliotheque(plaque_.bibliotheque);
    }
}

void Feat_Frm::mnuIges_Click() { sortie_iges_->Choisit(); }

void Feat_Frm::mnuStep_Click() { sortie_step_->Choisit(); }

void Feat_Frm::mnuQuiter_Click() { close(); }

void Feat_Frm::mnuRazLog_Click() { MessageLOG_->Efface_Log(); }

void Feat_Frm::mnuApercu_Click()
{
    // One preview window; choosing the command again brings it to the front, and builds it
    // again if the user had cancelled its building.
    if (apercu_.isNull()) {
        apercu_ = new Fenetre_Apercu(this, &dialogues_);
        // The file commands' shortcuts answer there too.
        apercu_->addActions({mnuImport_, mnuIges_, mnuQuiter_});
        apercu_->Montre_Bibliotheque(plaque_.bibliotheque);
    } else if (apercu_->Construction_Annulee()) {
        apercu_->Montre_Bibliotheque(plaque_.bibliotheque);
    }
    apercu_->show();
    apercu_->raise();
    apercu_->activateWindow();
}

void Feat_Frm::mnuVersion_Click()
{
    if (frmAbout_.isNull()) {
        frmAbout_ = new frmAbout(this);
    }
    frmAbout_->show();
    frmAbout_->raise();
    frmAbout_->activateWindow();
}

void Feat_Frm::Affiche_Message(const QString& texte) { MessageLOG_->Affiche_Message(texte); }

void Feat_Frm::Ajoute_Log(std::string_view texte)
{
    MessageLOG_->Ajoute_Log(Texte_Affichable(texte));
}

void Feat_Frm::Signale(Gravite gravite, std::string_view genre, std::string_view texte)
{
    // Thousands of lines of one kind may come: those counted are never decoded.
    if (genre.empty() || MessageLOG_->Compte_Ligne(Texte_Affichable(genre), gravite)) {
        MessageLOG_->Imprime_Ligne(Texte_Affichable(texte), gravite);
    }
}

void Feat_Frm::Message_Log(std::string_view texte)
{
    MessageLOG_->Message_Log(Texte_Affichable(texte));
}

void Feat_Frm::Boite_Message(std::string_view texte)
{
    dialogues_.message(atelier_->Parent_Dialogue(), Texte_Affichable(texte));
}

void Feat_Frm::Ajoute_Erreur(std::string_view texte)
{
    MessageLOG_->Ajoute_Probleme(Texte_Affichable(texte));
}

bool Feat_Frm::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Escape) {
        // A key press that no control takes travels up the parents, and this filter sees it at
        // each of them; it is answered only where it starts, at this window's focused control.
        QWidget* cible = focusWidget() ? focusWidget() : this;
        if (objet == cible) {
            dialogues_.message(this, QStringLiteral("ESC ?"));
        }
    }
    // The key goes on to the control that has the focus.
    return false;
}

void Feat_Frm::closeEvent(QCloseEvent* evenement)
{
    if (travail_.En_Cours() && travail_.Fermeture() == Fermeture_Travail::Demander) {
        // The window never goes away with a writing whose outcome the user cannot know.
        if (fermeture_attendue_) {
            evenement->ignore();  // already waiting for its end, as the user chose
            return;
        }
        // A writing that returns while the question is up keeps its end for after the answer:
        // a cancel then learns that the new file was already in place.
        travail_.Retient_Fin(true);
        const int choix = dialogues_.question(atelier_->Parent_Dialogue(), Question_Fermeture(),
                                              Choix_Fermeture());
        travail_.Retient_Fin(false);
        if (choix == 0) {
            fermeture_attendue_ = true;
            affichage_travail_->Precise(QStringLiteral("fermeture à la fin"));
            evenement->ignore();
            return;
        }
        Annule_Travail();
    } else {
        // A reading or a check is cancelled: the plate read before stays.
        travail_.Annule();
    }
    // Its end is shown before the window goes: a writing that was over before the cancel says so.
    // Under a message box that the work's lines opened, its end cannot come before the box is
    // closed; the work has been asked to stop and the window goes at once.
    if (!file_messages_.En_Transmission()) {
        travail_.Attends();
    }
    if (!apercu_.isNull()) {
        apercu_->close();
    }
    QMainWindow::closeEvent(evenement);
}

void Feat_Frm::dragEnterEvent(QDragEnterEvent* evenement)
{
    if (!travail_.En_Cours() && evenement->mimeData() &&
        !Fichier_Feature_Depose(*evenement->mimeData()).isEmpty()) {
        evenement->acceptProposedAction();
    }
}

void Feat_Frm::dropEvent(QDropEvent* evenement)
{
    const QString chemin =
        evenement->mimeData() ? Fichier_Feature_Depose(*evenement->mimeData()) : QString();
    if (chemin.isEmpty()) {
        return;
    }
    evenement->acceptProposedAction();
    // Read once the drop is over: the program that gave the file waits for the drop's answer,
    // and the reading may show message boxes.
    QMetaObject::invokeMethod(
        this, [this, chemin] { Ouvre_Feature(chemin); }, Qt::QueuedConnection);
}

}  // namespace brenvale::shell
