// The list of the preview: every feature of the library with its section, NOM, kind, family,
// main dimensions and the problems the check finds; faulty features in red in the list and in the
// view. Selecting a row highlights the feature and frames it; clicking a feature in the view
// selects its row.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <memory>
#include <vector>

#include "conversion/apercu_scene.h"
#include "features/controle.h"
#include "import/bibliotheque.h"

class QLabel;
class QMainWindow;
class QTableView;

namespace brenvale::shell {

class Vue_Apercu;

// The colours of the overlays, shown in the legend: colours that no IGES entity of the output
// takes, so that they never read as a wall, an outline or a bottom.
QColor Couleur_A_Verifier();
QColor Couleur_Selection();
// The colours of the list's rows: a feature to check, a feature the reading corrected.
QColor Couleur_Ligne_A_Verifier();
QColor Couleur_Ligne_Corrigee();

// One row of the list.
struct Ligne_Feature {
    QString section;
    QString nom;
    QString sorte;  // "perçage", "oblong", "poche"
    QString famille;
    QString dimensions;
    QString problemes;        // the check's problems joined by " ; ", empty when sound
    bool a_verifier = false;  // a problem that is not a correction
    bool corrigee = false;    // corrections only ("corrigé : 3D_DIR rendu perpendiculaire ...")
    Point3D origine;          // of the feature's frame: where an undrawable feature is marked
    Sorte_Feature sorte_feature{};
    std::int32_t index = 0;  // in its array of the library
    Point3D centre;          // of the feature's bounding sphere, for picking
    double rayon = 0.0;
};

// The rows of a library, in output order (holes, slots, pockets), as the check walks it.
std::vector<Ligne_Feature> Lignes_Features(const Bibliotheque_Feature& bibliotheque);

// What the list shows of a library, built off the window's thread: its rows, the pieces of the
// features to check and how many there are.
struct Donnees_Panneau {
    std::vector<Ligne_Feature> lignes;
    std::vector<Groupe_Apercu> a_verifier;
    std::int32_t nb_a_verifier = 0;
    std::int32_t nb_corrigees = 0;
};
// Builds them; touches no widget, so that it may run on any thread.
Donnees_Panneau Prepare_Panneau(const Bibliotheque_Feature& bibliotheque);

// The legend under the list: the overlays' colours, then each colour of the drawing with the
// pieces the output writes in it, and the list's colours.
QString Texte_Legende();

// The marker of a feature that cannot be drawn: a cross of three segments of `taille` mm
// through `origine`, along the axes of the model.
Groupe_Apercu Marqueur_Origine(const Point3D& origine, double taille);

class Modele_Features final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Colonne { Section, Nom, Sorte, Famille, Dimensions, Problemes, Nb_Colonnes };
    using QAbstractTableModel::QAbstractTableModel;

    void Remplace(std::vector<Ligne_Feature> lignes);
    const std::vector<Ligne_Feature>& lignes() const { return lignes_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<Ligne_Feature> lignes_;
};

class Panneau_Features final : public QWidget {
    Q_OBJECT

public:
    Panneau_Features(Vue_Apercu* vue, QWidget* parent = nullptr);

    // Lists the library's features and draws its faulty ones over the view.
    void Montre(const Bibliotheque_Feature& bibliotheque);
    // The same, with the list already built (by Prepare_Panneau, on another thread).
    void Montre(std::shared_ptr<const Bibliotheque_Feature> bibliotheque, Donnees_Panneau donnees);

    // Selects row `ligne` (-1: none): highlights that feature and, unless `cadrer` is false,
    // frames it in the view.
    void Selectionne(int ligne, bool cadrer = true);
    int Ligne_Selectionnee() const { return selection_; }

    // The row of the feature drawn under the view point `position`, -1 for none: among the
    // features whose outline's bounding circle holds the point, the smallest.
    int Ligne_Sous(QPointF position) const;

    QTableView* table() const { return table_; }
    Modele_Features* modele() const { return modele_; }
    QLabel* legende() const { return legende_; }
    std::int32_t Nb_A_Verifier() const { return nb_a_verifier_; }
    std::int32_t Nb_Corrigees() const { return nb_corrigees_; }
    // True while the selected feature cannot be drawn and its origin is marked instead.
    bool Marqueur_Affiche() const { return marqueur_; }

private:
    void Met_A_Jour_Surcouches();

    Vue_Apercu* vue_;
    QTableView* table_;
    Modele_Features* modele_;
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
};

// Puts the list in a dock on the right of the preview window, over `vue`.
Panneau_Features* Ajoute_Panneau_Features(QMainWindow& fenetre, Vue_Apercu* vue);

}  // namespace brenvale::shell
