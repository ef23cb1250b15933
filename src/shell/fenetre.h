// The main window: menus, the library tree, the log panel, and the open and save commands.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <string_view>

#include "a_propos.h"
#include "apercu.h"
#include "arbre_feature.h"
#include "base/messagerie.h"
#include "conversion/reglages.h"
#include "dialogues.h"
#include "import/bibliotheque.h"
#include "message_log.h"

class QAction;
class QMimeData;

namespace brenvale::shell {

class Feat_Frm : public QMainWindow, public Messagerie {
    Q_OBJECT

public:
    // Builds the window at its designed size, centred on its screen, with the default families
    // in the tree. Every modal question goes through `dialogues`, which must outlive the window.
    explicit Feat_Frm(Dialogues& dialogues, QWidget* parent = nullptr);
    ~Feat_Frm() override;

    // Reads the FEATURE file at `chemin` as the open command does after its dialog, and refreshes
    // the tree. Used for a file dropped on the window or named on the command line.
    void Ouvre_Feature(const QString& chemin);

    // Wipes the log panel and prints `texte` as its first line.
    void Affiche_Message(const QString& texte);

    // Lays the controls out for an inner size of `largeur` × `hauteur` pixels. A step that would
    // give a negative size is skipped and the next steps still run; a minimised window is left as
    // it is.
    void Dispose_Controles(int largeur, int hauteur);

    // Messagerie: the core's lines go to the log panel, its questions to a message box.
    void Ajoute_Log(std::string_view texte) override;
    void Message_Log(std::string_view texte) override;
    void Boite_Message(std::string_view texte) override;

    TreeViewTOOL* arbre() const { return TreeViewTOOL_; }
    MessageLOG* journal() const { return MessageLOG_; }
    QWidget* support() const { return Support_BTN_; }
    // The about box while it is open, else nullptr.
    frmAbout* a_propos() const { return frmAbout_; }
    // The 3D preview while it is open, else nullptr.
    Fenetre_Apercu* apercu() const { return apercu_; }
    const Bibliotheque_Feature& bibliotheque() const { return bibliotheque_; }
    const Table_Familles& familles() const { return table_; }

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
    void dragEnterEvent(QDragEnterEvent* evenement) override;
    void dropEvent(QDropEvent* evenement) override;

private:
    void Cree_Menus();
    bool Refuse_Pendant_Commande();
    void Relecture(const QString& chemin);

    Dialogues& dialogues_;
    Bibliotheque_Feature bibliotheque_;
    Table_Familles table_;
    // Set while a reading or a writing runs; see Refuse_Pendant_Commande.
    const char* commande_en_cours_ = nullptr;

    QWidget* Support_BTN_ = nullptr;
    MessageLOG* MessageLOG_ = nullptr;
    TreeViewTOOL* TreeViewTOOL_ = nullptr;
    QPointer<frmAbout> frmAbout_;
    QPointer<Fenetre_Apercu> apercu_;
    QAction* mnuGroupes_ = nullptr;  // "Groupes par feature", checkable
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

}  // namespace brenvale::shell
