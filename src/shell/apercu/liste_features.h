// The rows of the preview's list: one per feature of the library, in the file's order, with its
// section, NOM, kind, family, main dimensions and the check's problems; the model the list shows,
// its filter and sort orders, and the list as CSV text.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <cstdint>
#include <vector>

#include "base/progression.h"
#include "features/controle.h"
#include "geometry/geometrie.h"
#include "import/bibliotheque.h"

namespace brenvale::shell {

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
    double taille = 0.0;  // the main dimension (diameter, length), by which the column sorts
};

// A number as a user types it in a FEATURE file: a decimal point, no exponent, at most ten
// significant digits and no trailing zero ("0.00008", "12.5", "20"); the sums and halves made of
// the file's values show as typed.
QString Texte_Nombre(double valeur);

// The number of a section "FEAT12": 12, the place of its feature in the file; 0 for none.
int Numero_Section(const QString& section);

// The rows of a library in the file's order (FEAT1, FEAT2, ...). The check that fills their
// problems advances `plage`; asked to stop there, the rows are not all there and are dropped by
// the caller.
std::vector<Ligne_Feature> Lignes_Features(const Bibliotheque_Feature& bibliotheque,
                                           const Plage_Progression& plage = {});

class Modele_Features final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Colonne { Section, Nom, Sorte, Famille, Dimensions, Problemes, Nb_Colonnes };
    // The value a column sorts by: the section's number, the main dimension, the text
    // otherwise.
    static constexpr int Role_Tri = Qt::UserRole;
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

// Which rows the list shows.
enum class Filtre_Lignes : std::uint8_t {
    Toutes,
    A_Verifier,  // the features with a problem to check
    Corrigees,   // the features the reading corrected, with nothing else to check
};

// The list's rows as the user orders and filters them; unsorted, the file's order. Rows that
// compare equal keep the file's order.
class Filtre_Features final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit Filtre_Features(QObject* parent = nullptr);

    void Filtre(Filtre_Lignes filtre);
    Filtre_Lignes Filtre() const { return filtre_; }
    // True when `filtre` shows the row `ligne`.
    static bool Accepte(const Ligne_Feature& ligne, Filtre_Lignes filtre);
    // True when the row `ligne` of the source model is shown.
    bool Montre(int ligne) const;

protected:
    bool filterAcceptsRow(int ligne, const QModelIndex& parent) const override;

private:
    Filtre_Lignes filtre_ = Filtre_Lignes::Toutes;
};

// The rows of `modele`, in its order, as CSV: one line of the titles of `colonnes`, then one line
// per row with those columns; fields separated by ";" (the decimal comma's countries' spreadsheets
// read it so), quoted where they hold a ";", a quote or a line break, lines ended by CR LF.
QString Texte_CSV(const QAbstractItemModel& modele, const std::vector<int>& colonnes);

}  // namespace brenvale::shell
