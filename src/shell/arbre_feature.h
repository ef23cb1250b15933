// The library tree: the library, one group node, and one node per family with its count.
#pragma once

#include <QIcon>
#include <QList>
#include <QTreeWidget>
#include <cstdint>
#include <vector>

#include "import/bibliotheque.h"

namespace brenvale::shell {

class TreeViewTOOL : public QTreeWidget {
    Q_OBJECT

public:
    // Item data roles under which each node keeps its key and its image number.
    static constexpr int Role_Cle = Qt::UserRole;
    static constexpr int Role_Image = Qt::UserRole + 1;

    explicit TreeViewTOOL(QWidget* parent = nullptr);

    // Resets `table` to the default families and builds the five nodes (library, group, one per
    // named family). Called once, when the window loads.
    void Arbre_Initial(Table_Familles& table);
    // Shows the counts of `table`: "Relecture N Feature(s)" on the library node and the family
    // nodes' texts.
    void Arbre_Compteurs(const Table_Familles& table);
    // Rewrites the family nodes from rows 1..4, moving `indice` past the group node and then one
    // node per named row, so that an unnamed row is skipped as Arbre_Initial skipped it.
    void Arbre_Familles(std::int16_t& indice,
                        const std::array<Famille, Table_Familles::Nb_Rangees + 1>& familles);

    // Number of nodes, and node `indice` counted from 1 in the order they were added (nullptr
    // outside 1..count).
    int nombre_noeuds() const { return static_cast<int>(noeuds_.size()) - 1; }
    QTreeWidgetItem* noeud(int indice) const;
    // The node added under `cle`, or nullptr.
    QTreeWidgetItem* noeud(const QString& cle) const;

    // The pictures of the nodes; image n of the system is element n - 1.
    const QList<QIcon>& ImageListTOOL() const { return images_; }

private:
    QTreeWidgetItem* Ajoute_Noeud(const QString& parent, const QString& cle, const QString& texte,
                                  int image);

    QList<QIcon> images_;
    std::vector<QTreeWidgetItem*> noeuds_{nullptr};  // element 0 unused
};

}  // namespace brenvale::shell
