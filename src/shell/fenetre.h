// The main window: menus, the library tree, the log panel, and the open and save commands.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <memory>
#include <string_view>

#include "a_propos.h"
#include "apercu.h"
#include "arbre_feature.h"
#include "base/messagerie.h"
#include "conversion/reglages.h"
#include "dialogues.h"
#include "import/bibliotheque.h"
#include "message_log.h"
#include "travail.h"

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QTimer;

namespace brenvale::shell {

class Feat_Frm : public QMainWindow, public Messagerie {
    Q_OBJECT

public:
    // Builds the window at its designed size, centred on its screen, with the default families
    // in the tree. Every modal question goes through `dialogues`, which must outlive the window.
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

    // Lays the controls out for an inner size of `largeur` × `hauteur` pixels. A step that would
    // give a negative size is skipped and the next steps still run; a minimised window is left as
    // it is.
    void Dispose_Controles(int largeur, int hauteur);

    // Messagerie: the core's lines go to the log panel, its questions to a message box.
    void Ajoute_Log(std::string_view texte) override;
    void Signale(Gravite gravite, std::string_view genre, std::string_view texte) override;
    void Message_Log(std::string_view texte) override;
    void Boite_Message(std::string_view texte) override;
    void Ajoute_Erreur(std::string_view texte) override;

    TreeViewTOOL* arbre() const { return TreeViewTOOL_; }
    MessageLOG* journal() const { return MessageLOG_; }
    QWidget* support() const { return Support_BTN_; }
    // The about box while it is open, else nullptr.
    frmAbout* a_propos() const { return frmAbout_; }
    // The 3D preview while it is open, else nullptr.
    Fenetre_Apercu* apercu() const { return apercu_; }
    const Bibliotheque_Feature& bibliotheque() const { return *bibliotheque_; }
    const Table_Familles& familles() const { return table_; }
    // The FEATURE file whose library the window holds; empty before any successful reading.
    const QString& fichier_charge() const { return fichier_charge_; }
    // The recent files' submenu, most recent first.
    QMenu* menu_recents() const { return mnuRecents_; }
    QProgressBar* barre_progression() const { return barre_progression_; }
    QPushButton* bouton_annuler() const { return bouton_annuler_; }

public slots:
    void mnuImport_Click();
    void mnuIges_Click();
    void mnuQuiter_Click();
    void mnuRazLog_Click();
    void mnuApercu_Click();
    void mnuVersion_Click();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void dragEnterEvent(QDragEnterEvent* evenement) override;
    void dropEvent(QDropEvent* evenement) override;

private:
    struct Relecture_En_Cours;

    void Cree_Menus();
    void Cree_Barre_Etat();
    bool Refuse_Pendant_Commande();
    void Relecture(const QString& chemin);
    void Fin_Relecture(Relecture_En_Cours& lecture, const Issue_Travail& issue);
    void Montre_Travail();
    void Met_A_Jour_Recents();
    void Ajoute_Recent(const QString& chemin);
    // Where the file dialogs start: the loaded file's folder, else the last folder used.
    QString Dossier_Depart() const;
    void Retient_Dossier(const QString& chemin);

    Dialogues& dialogues_;
    std::shared_ptr<const Bibliotheque_Feature> bibliotheque_;
    Table_Familles table_;
    QString fichier_charge_;
    Messagerie_File file_messages_{*this};
    Travail travail_{&file_messages_};

    QWidget* Support_BTN_ = nullptr;
    MessageLOG* MessageLOG_ = nullptr;
    TreeViewTOOL* TreeViewTOOL_ = nullptr;
    QPointer<frmAbout> frmAbout_;
    QPointer<Fenetre_Apercu> apercu_;
    QAction* mnuGroupes_ = nullptr;  // "Groupes par feature", checkable
    QAction* mnuImport_ = nullptr;
    QAction* mnuIges_ = nullptr;
    QMenu* mnuRecents_ = nullptr;
    QLabel* etape_ = nullptr;
    QProgressBar* barre_progression_ = nullptr;
    QPushButton* bouton_annuler_ = nullptr;
    QTimer* minuterie_progression_ = nullptr;
};

// The FEATURE file among dropped data: the first local file ending in ".feat" (any case), or the
// empty text.
QString Fichier_Feature_Depose(const QMimeData& donnees);

// Regional settings for the IGES output from the system locale.
Reglages_Regionaux Reglages_Systeme();

// The user's settings of the window, kept between runs (on Linux,
// ~/.config/Brenvale/Brenvale.conf). Tests redirect them with QSettings::setPath.
QSettings Reglages_Utilisateur();
// Key of the "Groupes par feature" choice.
inline constexpr char Cle_Groupes[] = "iges/groupes";
// Key of the folder last used in a file dialog.
inline constexpr char Cle_Dernier_Dossier[] = "fichiers/dernier_dossier";
// Key of the recent FEATURE files, most recent first.
inline constexpr char Cle_Recents[] = "fichiers/recents";
// How many recent files the menu keeps.
inline constexpr int Nb_Recents = 5;

// The caption of the main window holding the FEATURE file `chemin` ("Tool - plaque.feat"; "Tool"
// for the empty text).
QString Titre_Fenetre(const QString& chemin);

// The path the save dialog proposes for the library read from `fichier_feature`: the same folder
// and name with `extension` (".igs") in place of its own; `dossier` and "sortie" + `extension`
// when no file is loaded.
QString Nom_Propose(const QString& fichier_feature, const QString& dossier,
                    const QString& extension);

// `chemin` with `extension` (".igs") added when its name has none ("bride" gives "bride.igs").
QString Avec_Extension(const QString& chemin, const QString& extension);

}  // namespace brenvale::shell
