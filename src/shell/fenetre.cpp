#include "fenetre.h"

#include <algorithm>
#include <new>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <string>
#include <vector>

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
// Below this inner size the tree and the log would be too small to use.
constexpr QSize Taille_Minimale(300, 320);
// How often the status bar reads the progress of the running work.
constexpr int Periode_Progression_Ms = 50;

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

QString Titre_Fenetre(const QString& chemin)
{
    return chemin.isEmpty() ? QStringLiteral("Tool")
                            : QStringLiteral("Tool - %1").arg(QFileInfo(chemin).fileName());
}

QString Nom_Propose(const QString& fichier_feature, const QString& dossier,
                    const QString& extension)
{
    if (fichier_feature.isEmpty()) {
        return dossier.isEmpty() ? QString() : QDir(dossier).filePath("sortie" + extension);
    }
    const QFileInfo source(fichier_feature);
    return source.dir().filePath(source.completeBaseName() + extension);
}

QString Avec_Extension(const QString& chemin, const QString& extension)
{
    return QFileInfo(chemin).suffix().isEmpty() ? chemin + extension : chemin;
}

// What a reading off the window's thread hands back: the new library and counts, and the check.
struct Feat_Frm::Relecture_En_Cours {
    QString chemin;
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Compte_Rendu_Conversion compte_rendu;
    std::int32_t a_verifier = 0;
};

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
    : QMainWindow(parent),
      dialogues_(dialogues),
      bibliotheque_(std::make_shared<const Bibliotheque_Feature>())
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
    Cree_Barre_Etat();
    TreeViewTOOL_->Arbre_Initial(table_);
    interieur->setMinimumSize(Taille_Minimale);

    // The inner area's own resizes drive the layout; the window's key presses are seen before
    // the focused control's, as the Escape question needs.
    interieur->installEventFilter(this);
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
    Met_A_Jour_Recents();
    mnuIges_ =
        action(mnuFichier, "mnuIges", QStringLiteral("Sortie &IGES"), &Feat_Frm::mnuIges_Click);
    mnuIges_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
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

void Feat_Frm::Cree_Barre_Etat()
{
    etape_ = new QLabel(this);
    etape_->setObjectName(QStringLiteral("etapeTravail"));
    barre_progression_ = new QProgressBar(this);
    barre_progression_->setObjectName(QStringLiteral("barreProgression"));
    barre_progression_->setMaximumWidth(160);
    barre_progression_->setTextVisible(false);
    bouton_annuler_ = new QPushButton(QStringLiteral("Annuler"), this);
    bouton_annuler_->setObjectName(QStringLiteral("boutonAnnuler"));
    connect(bouton_annuler_, &QPushButton::clicked, this, &Feat_Frm::Annule_Travail);
    statusBar()->addWidget(etape_, 1);
    statusBar()->addPermanentWidget(barre_progression_);
    statusBar()->addPermanentWidget(bouton_annuler_);
    statusBar()->setSizeGripEnabled(true);
    minuterie_progression_ = new QTimer(this);
    minuterie_progression_->setInterval(Periode_Progression_Ms);
    connect(minuterie_progression_, &QTimer::timeout, this, &Feat_Frm::Montre_Travail);
    // The commands that would conflict with the running work wait for its end.
    connect(&travail_, &Travail::Debut, this, [this] {
        mnuImport_->setEnabled(false);
        mnuIges_->setEnabled(false);
        mnuRecents_->setEnabled(false);
        setAcceptDrops(false);
        barre_progression_->setRange(0, 0);
        barre_progression_->show();
        bouton_annuler_->setEnabled(true);
        bouton_annuler_->show();
        etape_->setText(travail_.Nom());
        minuterie_progression_->start();
    });
    connect(&travail_, &Travail::Fin, this, [this] {
        minuterie_progression_->stop();
        barre_progression_->hide();
        bouton_annuler_->hide();
        etape_->clear();
        mnuImport_->setEnabled(true);
        mnuIges_->setEnabled(true);
        mnuRecents_->setEnabled(!mnuRecents_->actions().isEmpty());
        setAcceptDrops(true);
    });
    barre_progression_->hide();
    bouton_annuler_->hide();
}

void Feat_Frm::Montre_Travail()
{
    const Progression* progression = travail_.progression();
    if (progression == nullptr) {
        return;
    }
    const QString etape = QString::fromUtf8(progression->Etape());
    QString texte = travail_.Nom();
    if (progression->Annulee()) {
        texte += QStringLiteral(" : annulation…");
    } else if (!etape.isEmpty() && etape != texte) {
        texte += QStringLiteral(" : ") + etape.toLower() + QStringLiteral("…");
    } else {
        texte += QStringLiteral("…");
    }
    etape_->setText(texte);
    if (progression->Indeterminee()) {
        barre_progression_->setRange(0, 0);  // a busy bar: the amount is not known
        return;
    }
    barre_progression_->setRange(0, 1000);
    barre_progression_->setValue(
        static_cast<int>(std::clamp(progression->Fait(), 0.0, 1.0) * 1000));
}

void Feat_Frm::Annule_Travail()
{
    travail_.Annule();
    bouton_annuler_->setEnabled(false);
    Montre_Travail();
}

void Feat_Frm::Attends_Travail() { travail_.Attends(); }

// The open and save commands are disabled while a work runs; a file dropped or named then (or a
// shortcut that reaches a command another way) is refused with a log line saying why, rather
// than queued: a queued command would pop up its dialog or replace the library later, at a
// moment the user did not choose.
bool Feat_Frm::Refuse_Pendant_Commande()
{
    if (!travail_.En_Cours()) {
        return false;
    }
    MessageLOG_->Ajoute_Probleme(
        QStringLiteral("Commande refusée : %1 en cours").arg(travail_.Nom().toLower()));
    return true;
}

QString Feat_Frm::Dossier_Depart() const
{
    if (!fichier_charge_.isEmpty()) {
        return QFileInfo(fichier_charge_).absolutePath();
    }
    const QString dernier = Reglages_Utilisateur().value(Cle_Dernier_Dossier).toString();
    return !dernier.isEmpty() && QFileInfo(dernier).isDir() ? dernier : QString();
}

void Feat_Frm::Retient_Dossier(const QString& chemin)
{
    Reglages_Utilisateur().setValue(Cle_Dernier_Dossier, QFileInfo(chemin).absolutePath());
}

void Feat_Frm::Met_A_Jour_Recents()
{
    mnuRecents_->clear();
    const QStringList recents = Reglages_Utilisateur().value(Cle_Recents).toStringList();
    int rang = 0;
    for (const QString& chemin : recents) {
        if (rang == Nb_Recents) {
            break;
        }
        ++rang;
        QAction* element = mnuRecents_->addAction(
            QStringLiteral("&%1 %2").arg(rang).arg(QFileInfo(chemin).fileName()));
        element->setObjectName(QStringLiteral("mnuRecent%1").arg(rang));
        element->setToolTip(chemin);
        element->setStatusTip(chemin);
        element->setData(chemin);
        connect(element, &QAction::triggered, this, [this, chemin] { Ouvre_Feature(chemin); });
    }
    mnuRecents_->setToolTipsVisible(true);
    mnuRecents_->setEnabled(!recents.isEmpty() && !travail_.En_Cours());
}

void Feat_Frm::Ajoute_Recent(const QString& chemin)
{
    QSettings reglages = Reglages_Utilisateur();
    QStringList recents = reglages.value(Cle_Recents).toStringList();
    recents.removeAll(chemin);
    recents.prepend(chemin);
    while (recents.size() > Nb_Recents) {
        recents.removeLast();
    }
    reglages.setValue(Cle_Recents, recents);
    Met_A_Jour_Recents();
}

void Feat_Frm::mnuImport_Click()
{
    if (Refuse_Pendant_Commande()) {
        return;
    }
    const QString chemin = dialogues_.ouvrir_fichier(
        this, QStringLiteral("Fichier FEATURE (*.feat)"), Dossier_Depart());
    if (!chemin.isEmpty()) {
        Relecture(chemin);
        return;  // the tree follows when the reading ends
    }
    // After a cancelled dialog: the tree then shows the counts, zero before any reading.
    TreeViewTOOL_->Arbre_Compteurs(table_);
}

void Feat_Frm::Ouvre_Feature(const QString& chemin)
{
    if (Refuse_Pendant_Commande()) {
        return;
    }
    Relecture(chemin);
}

void Feat_Frm::Relecture(const QString& chemin)
{
    Affiche_Message(QStringLiteral("Relecture : ") + Chemin_Affiche(chemin));
    Retient_Dossier(chemin);
    // A new library is built aside, on the work's thread, and takes the place of the one the
    // window holds only when complete; cancelled or failed, the window keeps what it had.
    auto lecture = std::make_shared<Relecture_En_Cours>();
    lecture->chemin = chemin;
    lecture->table = table_;
    const std::string local = Chemin_Local(chemin);
    travail_.Lance(
        QStringLiteral("Relecture"),
        [lecture, local, this](Progression& progression) {
            // The reading takes most of the bar, the check that follows it the rest.
            Etape_Progression relecture(progression, "Relecture", 10);
            lecture->compte_rendu = Lit_Bibliotheque(local, lecture->bibliotheque, lecture->table,
                                                     file_messages_, relecture.Sous_Plage(9));
            if (lecture->compte_rendu.Reussie() && !relecture.Annulee()) {
                const Etape_Progression controle(relecture.Sous_Plage(1), "Contrôle", 0);
                lecture->a_verifier =
                    Nb_Features_A_Verifier(Controle_Bibliotheque(lecture->bibliotheque));
            }
        },
        [lecture, this](const Issue_Travail& issue) { Fin_Relecture(*lecture, issue); });
}

void Feat_Frm::Fin_Relecture(Relecture_En_Cours& lecture, const Issue_Travail& issue)
{
    Compte_Rendu_Conversion& compte_rendu = lecture.compte_rendu;
    // Once the user has cancelled, the reading's result is dropped even when the work ended
    // before it saw the request: the window keeps what the user expects it to keep.
    if (compte_rendu.Statut == Statut_Conversion_Etape::Annulee || issue.Annulee) {
        MessageLOG_->Ajoute_Log(QStringLiteral("Relecture annulée : ") +
                                Chemin_Affiche(lecture.chemin));
        TreeViewTOOL_->Arbre_Compteurs(table_);
        return;
    }
    if (issue.Echouee) {
        // The reading or its check threw (memory ran out): the plate read is not taken.
        compte_rendu.Statut = Statut_Conversion_Etape::Entree_Illisible;
        compte_rendu.Cause = Chemin_Local(lecture.chemin) + " : " + issue.Cause.toStdString();
    }
    if (!compte_rendu.Reussie()) {
        // The window keeps what it held, and says so by its caption; the user is stopped by a
        // box, since a later save would write that earlier plate.
        const QString texte =
            QStringLiteral("ATTENTION ERREUR : ") + Texte_Affichable(compte_rendu.Cause);
        MessageLOG_->Ajoute_Probleme(texte);
        TreeViewTOOL_->Arbre_Compteurs(table_);
        dialogues_.message(this, texte);
        return;
    }
    // Moved out of the finished work's result, which nobody reads any more.
    bibliotheque_ = std::make_shared<const Bibliotheque_Feature>(std::move(lecture.bibliotheque));
    table_ = lecture.table;
    fichier_charge_ = lecture.chemin;
    setWindowTitle(Titre_Fenetre(fichier_charge_));
    Ajoute_Recent(fichier_charge_);
    MessageLOG_->Ajoute_Log(
        QStringLiteral("Fin de Relecture : %1 Feature(s) trouvé(s)").arg(bibliotheque_->Nb_Lus));
    if (lecture.a_verifier > 0) {
        MessageLOG_->Ajoute_Probleme(
            QStringLiteral("Contrôle : %1 feature(s) à vérifier, voir Aperçu 3D")
                .arg(lecture.a_verifier));
    }
    TreeViewTOOL_->Arbre_Compteurs(table_);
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
    // Without a plate read there is nothing to send to CAM: an empty file would only mislead.
    if (fichier_charge_.isEmpty()) {
        const QString texte =
            QStringLiteral("Aucun fichier FEATURE lu : ouvrez-en un avant la sortie IGES.");
        MessageLOG_->Ajoute_Probleme(texte);
        dialogues_.message(this, texte);
        return;
    }
    const Ecrivain_Sortie& format = Ecrivain_De(Format_Sortie::IGES);
    const QString extension =
        QString::fromUtf8(format.Extension.data(), static_cast<qsizetype>(format.Extension.size()));
    const QString choisi = dialogues_.enregistrer_fichier(
        this, QString::fromUtf8(format.Filtre.data(), static_cast<qsizetype>(format.Filtre.size())),
        Nom_Propose(fichier_charge_, Dossier_Depart(), extension));
    if (choisi.isEmpty()) {
        return;
    }
    const QString chemin = Avec_Extension(choisi, extension);
    Retient_Dossier(chemin);
    Affiche_Message(QStringLiteral("Ecriture : ") + Chemin_Affiche(chemin));
    Options_Ecriture options;
    options.Groupes = mnuGroupes_->isChecked();
    auto ecriture = std::make_shared<Compte_Rendu_Conversion>();
    const std::string local = Chemin_Local(chemin);
    const Reglages_Regionaux reglages = Reglages_Systeme();
    const std::shared_ptr<const Bibliotheque_Feature> bibliotheque = bibliotheque_;
    const Format_Sortie sorte = format.Format;
    travail_.Lance(
        QStringLiteral("Écriture"),
        [=, this](Progression& progression) {
            *ecriture = Ecrit_Bibliotheque(local, *bibliotheque, file_messages_, reglages, sorte,
                                           options, &progression);
        },
        [=, this](const Issue_Travail& issue) {
            if (issue.Echouee) {
                ecriture->Statut = Statut_Conversion_Etape::Sortie_Echouee;
                ecriture->Cause = issue.Cause.toStdString();
                Ajoute_Erreur("ERREUR Ecriture " + std::string(format.Nom) + " : " +
                              ecriture->Cause);
            }
            if (ecriture->Statut == Statut_Conversion_Etape::Annulee) {
                MessageLOG_->Ajoute_Log(QStringLiteral("Ecriture annulée : ") +
                                        Chemin_Affiche(chemin) +
                                        QStringLiteral(" n'a pas été modifié"));
                return;
            }
            // The log has the failure's line; a failed save also stops the user with its cause,
            // since the file they asked for is not there (or is still the earlier one).
            if (!ecriture->Reussie()) {
                Boite_Message("ERREUR Ecriture " + std::string(format.Nom) + " : " +
                              ecriture->Cause);
            }
        });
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

void Feat_Frm::Signale(Gravite gravite, std::string_view /*genre*/, std::string_view texte)
{
    MessageLOG_->Ajoute_Ligne(Texte_Affichable(texte), gravite);
}

void Feat_Frm::Message_Log(std::string_view texte)
{
    MessageLOG_->Message_Log(Texte_Affichable(texte));
}

void Feat_Frm::Boite_Message(std::string_view texte)
{
    dialogues_.message(this, Texte_Affichable(texte));
}

void Feat_Frm::Ajoute_Erreur(std::string_view texte)
{
    MessageLOG_->Ajoute_Probleme(Texte_Affichable(texte));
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
    // The panel keeps its designed height up to the designed window, and takes half of every
    // pixel beyond, so that a taller window shows more of the log as well as more of the tree.
    const int S = Place_Support.height() + std::max(0, (hauteur - Taille_Interieure.height()) / 2);
    if (Support_BTN_->height() != S) {
        Support_BTN_->resize(Support_BTN_->width(), S);
    }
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

void Feat_Frm::closeEvent(QCloseEvent* evenement)
{
    // Quitting stops the running work: a cancelled writing keeps the earlier file.
    travail_.Annule();
    QMainWindow::closeEvent(evenement);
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
