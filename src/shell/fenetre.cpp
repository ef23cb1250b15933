#include "fenetre.h"

#include <new>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <string>

#include "chemins.h"
#include "conversion/conversion.h"
#include "features/controle.h"
#include "texte.h"

namespace brenvale::shell {

namespace {

// Inner size of the window and places of the controls as designed, in pixels.
constexpr QSize Taille_Interieure(318, 684);
constexpr QRect Place_Support(8, 504, 233, 113);
constexpr QRect Place_Log(0, 0, 201, 97);
constexpr QRect Place_Arbre(0, 0, 241, 433);

// Marks a command as running for as long as it lives.
class Commande_En_Cours {
public:
    Commande_En_Cours(const char*& marque, const char* nom) : marque_(marque) { marque_ = nom; }
    ~Commande_En_Cours() { marque_ = nullptr; }
    Commande_En_Cours(const Commande_En_Cours&) = delete;
    Commande_En_Cours& operator=(const Commande_En_Cours&) = delete;

private:
    const char*& marque_;
};

}  // namespace

QSettings Reglages_Utilisateur()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvale"),
                     QStringLiteral("Brenvale"));
}

Reglages_Regionaux Reglages_Systeme()
{
    const QLocale locale = QLocale::system();
    Reglages_Regionaux reglages;
    // The separator goes into an IGES text; a separator outside ASCII (Arabic, Persian) would
    // reach readers that only know ASCII, so those locales get the point.
    const QString separateur = locale.decimalPoint();
    if (separateur.size() == 1 && separateur.at(0).unicode() < 0x80) {
        reglages.Separateur_Decimal = separateur.toStdString();
    }
    reglages.Date_Heure =
        locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
    return reglages;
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

    auto* interieur = new QWidget(this);
    interieur->setObjectName(QStringLiteral("interieur"));
    setCentralWidget(interieur);

    Support_BTN_ = new QWidget(interieur);
    Support_BTN_->setObjectName(QStringLiteral("Support_BTN"));
    Support_BTN_->setGeometry(Place_Support);
    MessageLOG_ = new MessageLOG(Support_BTN_);
    MessageLOG_->setGeometry(Place_Log);
    TreeViewTOOL_ = new TreeViewTOOL(interieur);
    TreeViewTOOL_->setGeometry(Place_Arbre);

    Cree_Menus();
    TreeViewTOOL_->Arbre_Initial(table_);

    // The inner area's own resizes drive the layout; the window's key presses are seen before
    // the focused control's, as the Escape question needs.
    interieur->installEventFilter(this);
    qApp->installEventFilter(this);

    resize(Taille_Interieure.width(), Taille_Interieure.height() + menuBar()->sizeHint().height());
    if (const QScreen* ecran = screen()) {
        QRect cadre(QPoint(0, 0), size());
        cadre.moveCenter(ecran->availableGeometry().center());
        move(cadre.topLeft());
    }
}

Feat_Frm::~Feat_Frm() { qApp->removeEventFilter(this); }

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
    action(mnuFichier, "mnuImport", QStringLiteral("&Ouvrir Fichier Import"),
           &Feat_Frm::mnuImport_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    action(mnuFichier, "mnuIges", QStringLiteral("Sortie &IGES"), &Feat_Frm::mnuIges_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFichier->addSeparator()->setObjectName(QStringLiteral("separateur3"));
    action(mnuFichier, "mnuQuiter", QStringLiteral("&Quitter"), &Feat_Frm::mnuQuiter_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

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

// While a reading runs, the log lets window events run, so the user can choose a command in the
// middle of it. The reading only replaces the library at its end, so nothing could see a
// half-read library; still, a second reading or a writing started then would show its dialog on
// top of a reading that is not finished and interleave its lines with the reading's. Such a
// command is refused, with a log line saying why, rather than queued: a queued command would pop
// up its file dialog later, at a moment the user did not choose. The user chooses it again once
// "Fin de Relecture" shows.
bool Feat_Frm::Refuse_Pendant_Commande()
{
    if (commande_en_cours_ == nullptr) {
        return false;
    }
    MessageLOG_->Ajoute_Log(QStringLiteral("Commande refusée : %1 en cours")
                                .arg(QString::fromUtf8(commande_en_cours_)));
    return true;
}

void Feat_Frm::mnuImport_Click()
{
    if (Refuse_Pendant_Commande()) {
        return;
    }
    const QString chemin =
        dialogues_.ouvrir_fichier(this, QStringLiteral("Fichier FEATURE (*.feat)"));
    if (!chemin.isEmpty()) {
        Relecture(chemin);
    }
    // Also after a cancelled dialog: the tree then shows the counts, zero before any reading.
    TreeViewTOOL_->Arbre_Compteurs(table_);
}

void Feat_Frm::Ouvre_Feature(const QString& chemin)
{
    if (Refuse_Pendant_Commande()) {
        return;
    }
    Relecture(chemin);
    TreeViewTOOL_->Arbre_Compteurs(table_);
}

void Feat_Frm::Relecture(const QString& chemin)
{
    MessageLOG_->Ajoute_Log(QStringLiteral("Relecture : ") + Chemin_Affiche(chemin));
    Compte_Rendu_Conversion lecture;
    {
        const Commande_En_Cours marque(commande_en_cours_, "relecture");
        lecture = Lit_Bibliotheque(Chemin_Local(chemin), bibliotheque_, table_, *this);
    }
    if (!lecture.Reussie()) {
        Affiche_Message(QStringLiteral("ATTENTION ERREUR"));
        // A file that cannot be read says no more; an unforeseen fault gives its cause.
        if (lecture.Imprevu) {
            MessageLOG_->Ajoute_Log(Texte_Affichable(lecture.Cause));
        }
        return;
    }
    MessageLOG_->Ajoute_Log(
        QStringLiteral("Fin de Relecture : %1 Feature(s) trouvé(s)").arg(bibliotheque_.Nb_Lus));
    const std::int32_t a_verifier = Nb_Features_A_Verifier(Controle_Bibliotheque(bibliotheque_));
    if (a_verifier > 0) {
        MessageLOG_->Ajoute_Log(
            QStringLiteral("Contrôle : %1 feature(s) à vérifier, voir Aperçu 3D").arg(a_verifier));
    }
    // An open preview follows the library it was opened on.
    if (!apercu_.isNull()) {
        apercu_->Montre_Bibliotheque(bibliotheque_);
    }
}

void Feat_Frm::mnuIges_Click()
{
    if (Refuse_Pendant_Commande()) {
        return;
    }
    const Ecrivain_Sortie& format = Ecrivain_De(Format_Sortie::IGES);
    const QString chemin = dialogues_.enregistrer_fichier(
        this,
        QString::fromUtf8(format.Filtre.data(), static_cast<qsizetype>(format.Filtre.size())));
    if (chemin.isEmpty()) {
        return;
    }
    Affiche_Message(QStringLiteral("Ecriture : ") + Chemin_Affiche(chemin));
    Options_Ecriture options;
    options.Groupes = mnuGroupes_->isChecked();
    Compte_Rendu_Conversion ecriture;
    {
        const Commande_En_Cours marque(commande_en_cours_, "écriture");
        ecriture = Ecrit_Bibliotheque(Chemin_Local(chemin), bibliotheque_, *this,
                                      Reglages_Systeme(), format.Format, options);
    }
    // The log has the failure's line; a failed save also stops the user with its cause, since
    // the file they asked for is not there (or is still the earlier one).
    if (!ecriture.Reussie()) {
        Boite_Message("ERREUR Ecriture " + std::string(format.Nom) + " : " + ecriture.Cause);
    }
}

void Feat_Frm::mnuQuiter_Click() { close(); }

void Feat_Frm::mnuRazLog_Click() { MessageLOG_->Efface_Log(); }

void Feat_Frm::mnuApercu_Click()
{
    // One preview window; choosing the command again brings it to the front.
    if (apercu_.isNull()) {
        apercu_ = new Fenetre_Apercu(this);
        apercu_->Montre_Bibliotheque(bibliotheque_);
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

void Feat_Frm::Message_Log(std::string_view texte)
{
    MessageLOG_->Message_Log(Texte_Affichable(texte));
}

void Feat_Frm::Boite_Message(std::string_view texte)
{
    dialogues_.message(this, Texte_Affichable(texte));
}

void Feat_Frm::Dispose_Controles(int largeur, int hauteur)
{
    if (isMinimized()) {
        return;
    }
    // A size below zero is refused and the control keeps its last one; a position may be
    // negative, so the panel still follows the bottom edge of a very low window.
    const auto largeur_si_permise = [](QWidget* controle, int valeur) {
        if (valeur >= 0) controle->resize(valeur, controle->height());
    };
    const auto hauteur_si_permise = [](QWidget* controle, int valeur) {
        if (valeur >= 0) controle->resize(controle->width(), valeur);
    };
    const int S = Support_BTN_->height();
    largeur_si_permise(TreeViewTOOL_, largeur - 2);
    largeur_si_permise(Support_BTN_, largeur - 15);
    Support_BTN_->move(Support_BTN_->x(), hauteur - S - 15);
    hauteur_si_permise(TreeViewTOOL_, hauteur - S - 20);
    largeur_si_permise(MessageLOG_, Support_BTN_->width() - 5);
    hauteur_si_permise(MessageLOG_, Support_BTN_->height());
}

bool Feat_Frm::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == centralWidget() && evenement->type() == QEvent::Resize) {
        const QSize taille = static_cast<QResizeEvent*>(evenement)->size();
        Dispose_Controles(taille.width(), taille.height());
    } else if (evenement->type() == QEvent::KeyPress &&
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

void Feat_Frm::changeEvent(QEvent* evenement)
{
    QMainWindow::changeEvent(evenement);
    // Back from the minimised state, the window lays its controls out again.
    if (evenement->type() == QEvent::WindowStateChange && !isMinimized()) {
        Dispose_Controles(centralWidget()->width(), centralWidget()->height());
    }
}

void Feat_Frm::dragEnterEvent(QDragEnterEvent* evenement)
{
    if (evenement->mimeData() && !Fichier_Feature_Depose(*evenement->mimeData()).isEmpty()) {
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
