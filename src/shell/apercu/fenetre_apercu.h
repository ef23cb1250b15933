// The 3D preview window: the wireframe of what the IGES output of the library holds beside the
// list of its features, under a toolbar of framing commands, with its building's progress and
// "Annuler" in the status bar.
#pragma once

#include <QMainWindow>
#include <memory>

#include "apercu/vue.h"
#include "import/bibliotheque.h"
#include "travail.h"

class QSplitter;

namespace brenvale::shell {

class Affichage_Travail;
class Dialogues;
class Panneau_Features;

// The non-modal preview window.
class Fenetre_Apercu : public QMainWindow {
    Q_OBJECT

public:
    // A window of its own that deletes itself when closed. Its questions (where to save the
    // list) go through `dialogues`, which must outlive it; nullptr: Qt's own dialogs.
    explicit Fenetre_Apercu(QWidget* parent = nullptr, Dialogues* dialogues = nullptr);
    ~Fenetre_Apercu() override;

    // Builds the preview of the library's IGES output off the window's thread, and shows it
    // framed whole once built; meanwhile the view says it is being built and the status bar
    // shows the progress and "Annuler". A library given while another is being built replaces
    // it.
    void Montre_Bibliotheque(const Bibliotheque_Feature& bibliotheque);
    // The same for a library shared with its owner, which is then never changed in place.
    void Montre_Bibliotheque(std::shared_ptr<const Bibliotheque_Feature> bibliotheque);
    // Waits for the preview being built and shows it; returns at once when none is. For tests.
    void Attends();
    bool En_Construction() const { return construction_.En_Cours(); }
    // True when the user cancelled the last building: the view says so until the next one.
    bool Construction_Annulee() const { return annulee_; }
    // The building's work, for the status bar and the tests.
    Travail& construction() { return construction_; }
    // Asks the preview's building to stop (the status bar's "Annuler").
    void Annule_Construction();

    // Asks where to save the list shown and saves it there as CSV (UTF-8).
    void Enregistre_Liste();

    Vue_Apercu* vue() const { return vue_; }
    // The list of features beside the drawing.
    Panneau_Features* panneau() const { return panneau_; }
    // The splitter that shares the width between the view (left) and the list.
    QSplitter* separateur() const { return separateur_; }
    Affichage_Travail* affichage_travail() const { return affichage_travail_; }

private:
    void Construit(std::shared_ptr<const Bibliotheque_Feature> bibliotheque);

    std::unique_ptr<Dialogues> dialogues_propres_;
    Dialogues* dialogues_;
    Travail construction_{nullptr};
    // The library given while another was being built: built next.
    std::shared_ptr<const Bibliotheque_Feature> suivante_;
    // The library shown (or being built), for the name of the saved list.
    std::shared_ptr<const Bibliotheque_Feature> montree_;
    bool annulee_ = false;
    Vue_Apercu* vue_ = nullptr;
    Panneau_Features* panneau_ = nullptr;
    QSplitter* separateur_ = nullptr;
    Affichage_Travail* affichage_travail_ = nullptr;
};

// Writes `texte` into the file at `chemin` as UTF-8 with a byte order mark (spreadsheets then
// read its accents right), replacing the file only once it is whole. The empty text on success,
// else the cause, in French.
QString Enregistre_CSV(const QString& chemin, const QString& texte);

}  // namespace brenvale::shell
