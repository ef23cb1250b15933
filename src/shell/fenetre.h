// The main window: the library tree and the log in a splitter, the menus, the status bar's work
// display, and the wiring between them and the commands.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string_view>

#include "a_propos.h"
#include "apercu/fenetre_apercu.h"
#include "arbre_feature.h"
#include "atelier.h"
#include "base/messagerie.h"
#include "commande_ouverture.h"
#include "commande_sortie.h"
#include "dialogues.h"
#include "fichiers_recents.h"
#include "message_log.h"
#include "reglages_utilisateur.h"
#include "travail.h"

class QAction;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QSplitter;

namespace brenvale::shell {

class Affichage_Travail;

class Feat_Frm : public QMainWindow, public Messagerie {
    Q_OBJECT

public:
    // Builds the window at its designed size, centred on its screen, with the default families
    // in the tree and the tree and log shared as the user left them. Every modal question goes
    // through `dialogues`, which must outlive the window.
    explicit Feat_Frm(Dialogues& dialogues, QWidget* parent = nullptr);
    ~Feat_Frm() override;

    // Reads the FEATURE file at `chemin` as the open command does after its dialog, and refreshes
    // the tree. Used for a file dropped on the window, named on the command line or chosen among
    // the recent files. The reading runs off the window's thread: the library, the tree, the
    // caption and the log's last lines change when it ends (Attends_Travail waits for it).
    void Ouvre_Feature(const QString& chemin);

    // Starts a new command's lines in the log with `texte`.
    void Affiche_Message(const QString& texte);

    // Waits for the running reading, writing or check to end and shows its end; returns at once
    // when none runs. For the end of the program, scripts and tests.
    void Attends_Travail();
    // The work running now (reading, writing), for the status bar and the tests.
    Travail& travail() { return travail_; }
    // Asks the running work to stop (the status bar's "Annuler").
    void Annule_Travail();
    // True while the window waits for a writing to end to close, as the user chose.
    bool Fermeture_Attendue() const { return fermeture_attendue_; }

    // Messagerie: the core's lines go to the log panel, its questions to a message box.
    void Ajoute_Log(std::string_view texte) override;
    void Signale(Gravite gravite, std::string_view genre, std::string_view texte) override;
    void Message_Log(std::string_view texte) override;
    void Boite_Message(std::string_view texte) override;
    void Ajoute_Erreur(std::string_view texte) override;

    TreeViewTOOL* arbre() const { return TreeViewTOOL_; }
    MessageLOG* journal() const { return MessageLOG_; }
    QWidget* support() const { return Support_BTN_; }
    // The splitter that shares the height between the tree (above) and the log.
    QSplitter* separateur() const { return separateur_; }
    // The about box while it is open, else nullptr.
    frmAbout* a_propos() const { return frmAbout_; }
    // The 3D preview while it is open, else nullptr.
    Fenetre_Apercu* apercu() const { return apercu_; }
    const Bibliotheque_Feature& bibliotheque() const { return *plaque_.bibliotheque; }
    const Table_Familles& familles() const { return plaque_.table; }
    // The FEATURE file whose library the window holds; empty before any successful reading.
    const QString& fichier_charge() const { return plaque_.fichier; }
    // The recent files' submenu, most recent first.
    QMenu* menu_recents() const { return mnuRecents_; }
    QProgressBar* barre_progression() const;
    QPushButton* bouton_annuler() const;

public slots:
    void mnuImport_Click();
    void mnuIges_Click();
    void mnuStep_Click();
    void mnuQuiter_Click();
    void mnuRazLog_Click();
    void mnuApercu_Click();
    void mnuVersion_Click();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void dragEnterEvent(QDragEnterEvent* evenement) override;
    void dropEvent(QDropEvent* evenement) override;

private:
    void Cree_Disposition();
    void Cree_Menus();
    void Relie_Travail();
    void Fin_Relecture(bool remplacee);

    Dialogues& dialogues_;
    Plaque plaque_;
    Messagerie_File file_messages_{*this};
    Travail travail_{&file_messages_};

    QWidget* Support_BTN_ = nullptr;
    MessageLOG* MessageLOG_ = nullptr;
    TreeViewTOOL* TreeViewTOOL_ = nullptr;
    QSplitter* separateur_ = nullptr;
    std::unique_ptr<Atelier> atelier_;
    Commande_Ouverture* ouverture_ = nullptr;
    Commande_Sortie* sortie_iges_ = nullptr;
    Commande_Sortie* sortie_step_ = nullptr;
    Fichiers_Recents* recents_ = nullptr;
    Affichage_Travail* affichage_travail_ = nullptr;
    QPointer<frmAbout> frmAbout_;
    QPointer<Fenetre_Apercu> apercu_;
    QAction* mnuGroupes_ = nullptr;  // "Groupes par feature", checkable
    QAction* mnuImport_ = nullptr;
    QAction* mnuIges_ = nullptr;
    QAction* mnuStep_ = nullptr;
    QAction* mnuQuiter_ = nullptr;
    QMenu* mnuRecents_ = nullptr;
    bool fermeture_attendue_ = false;
};

// The FEATURE file among dropped data: the first local file ending in ".feat" (any case), or the
// empty text.
QString Fichier_Feature_Depose(const QMimeData& donnees);

// The caption of the main window holding the FEATURE file `chemin` ("Tool - plaque.feat"; "Tool"
// for the empty text).
QString Titre_Fenetre(const QString& chemin);

// The question asked when the window is closed while a file is being written, and its choices:
// wait for the end (then close), or cancel the writing (the earlier file stays) and close.
QString Question_Fermeture();
QStringList Choix_Fermeture();

}  // namespace brenvale::shell
