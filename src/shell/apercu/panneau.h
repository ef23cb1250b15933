// The list of the preview: every feature of the library with its section, NOM, kind, family,
// main dimensions and the problems the check finds; faulty features in red in the list and drawn
// over the view. The user filters and sorts the rows, steps from one feature to check to the
// next, and copies or saves the list. Selecting a row highlights the feature and frames it;
// clicking a feature in the view selects its row.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "apercu/liste_features.h"
#include "base/progression.h"
#include "conversion/apercu_scene.h"
#include "import/bibliotheque.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace brenvale::shell {

class Vue_Apercu;

// What the list shows of a library, built off the window's thread: its rows, the pieces of the
// features to check and how many there are.
struct Donnees_Panneau {
    std::vector<Ligne_Feature> lignes;
    std::vector<Groupe_Apercu> a_verifier;
    std::int32_t nb_a_verifier = 0;
    std::int32_t nb_corrigees = 0;
};
// Builds them; touches no widget, so that it may run on any thread. Advances `plage`; asked to
// stop there, returns what it has, which the caller drops.
Donnees_Panneau Prepare_Panneau(const Bibliotheque_Feature& bibliotheque,
                                const Plage_Progression& plage = {});

// The legend under the list: the overlays' colours, then each colour of the drawing with the
// pieces the output writes in it, and the list's colours.
QString Texte_Legende();

// The marker of a feature that cannot be drawn: a cross of three segments of `taille` mm
// through `origine`, along the axes of the model.
Groupe_Apercu Marqueur_Origine(const Point3D& origine, double taille);

class Panneau_Features final : public QWidget {
    Q_OBJECT

public:
    Panneau_Features(Vue_Apercu* vue, QWidget* parent = nullptr);

    // Lists the library's features and draws its faulty ones over the view.
    void Montre(const Bibliotheque_Feature& bibliotheque);
    // The same, with the list already built (by Prepare_Panneau, on another thread).
    void Montre(std::shared_ptr<const Bibliotheque_Feature> bibliotheque, Donnees_Panneau donnees);

    // Selects row `ligne` of the model, in the file's order (-1: none): highlights that feature
    // and, unless `cadrer` is false, frames it in the view. A row the filter hides is not
    // selected.
    void Selectionne(int ligne, bool cadrer = true);
    int Ligne_Selectionnee() const { return selection_; }

    // Selects and frames the next feature to check in the list's order after the selected row
    // (`sens` 1), or the one before (-1), going round at the end; from the top (or the bottom)
    // when no row is selected. False, changing nothing, when the list shows none.
    bool Probleme_Suivant(int sens);

    // Shows only the rows of `filtre`, in the list's present order.
    void Filtre(Filtre_Lignes filtre);

    // The model row of the feature drawn under the view point `position`, -1 for none: among the
    // features listed whose outline's bounding circle holds the point, the smallest.
    int Ligne_Sous(QPointF position) const;

    // The rows shown, in their order, with the columns shown, in theirs, as CSV (Texte_CSV).
    QString Liste_CSV() const;
    // Puts Liste_CSV into the clipboard.
    void Copie() const;

    QTableView* table() const { return table_; }
    Modele_Features* modele() const { return modele_; }
    Filtre_Features* filtre() const { return filtre_; }
    QComboBox* choix_filtre() const { return choix_filtre_; }
    QLabel* legende() const { return legende_; }
    std::int32_t Nb_A_Verifier() const { return nb_a_verifier_; }
    std::int32_t Nb_Corrigees() const { return nb_corrigees_; }
    // True while the selected feature cannot be drawn and its origin is marked instead.
    bool Marqueur_Affiche() const { return marqueur_; }

signals:
    // The user asked to save the list as a CSV file.
    void Enregistrement_Demande();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Met_A_Jour_Surcouches();
    // Fits the columns to their contents (the last aside), each at most Largeur_Colonne_Max.
    void Ajuste_Colonnes();
    // Gives the columns their fitted widths, the names and dimensions narrowed where the list
    // would otherwise leave the problems too little room.
    void Repartit_Colonnes();

    Vue_Apercu* vue_;
    QTableView* table_;
    Modele_Features* modele_;
    Filtre_Features* filtre_;
    QComboBox* choix_filtre_;
    QPushButton* copier_;
    QPushButton* enregistrer_;
    QLabel* legende_;
    QLabel* resume_;
    std::shared_ptr<const Bibliotheque_Feature> bibliotheque_;
    std::vector<Groupe_Apercu> a_verifier_;  // the pieces of the faulty features
    std::vector<Groupe_Apercu> choisie_;     // the pieces of the selected feature
    std::int32_t nb_a_verifier_ = 0;
    std::int32_t nb_corrigees_ = 0;
    bool marqueur_ = false;
    int selection_ = -1;
    bool cadrer_ = true;
    std::array<int, Modele_Features::Nb_Colonnes - 1> largeurs_{};  // fitted, the last aside
    bool ajustement_ = false;                 // the panel itself is setting the widths
    bool colonnes_de_l_utilisateur_ = false;  // the user has set a width since the last fit
};

}  // namespace brenvale::shell
