/*
 * Keeps every node in `noeuds_` in the order it was added, with element 0 left empty so that node
 * numbers start at 1. Arbre_Initial builds the tree once, and Arbre_Compteurs later rewrites its
 * texts by walking those numbers in the same order. It therefore needs the family names to be the
 * ones Arbre_Initial saw.
 */
#include "arbre_feature.h"

#include <QHeaderView>

#include "icones.h"
#include "texte.h"

namespace brenvale::shell {

TreeViewTOOL::TreeViewTOOL(QWidget* parent) : QTreeWidget(parent), images_(Images_Arbre())
{
    setObjectName(QStringLiteral("TreeViewTOOL"));
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QTreeWidgetItem* TreeViewTOOL::noeud(int indice) const
{
    // Index 0 is the empty placeholder and is rejected like any out-of-range index.
    if (indice < 1 || indice >= static_cast<int>(noeuds_.size())) {
        return nullptr;
    }
    return noeuds_[static_cast<std::size_t>(indice)];
}

QTreeWidgetItem* TreeViewTOOL::noeud(const QString& cle) const
{
    // A linear search from node 1; with two nodes under the same key, the first one added wins.
    for (std::size_t i = 1; i < noeuds_.size(); ++i) {
        if (noeuds_[i]->data(0, Role_Cle).toString() == cle) {
            return noeuds_[i];
        }
    }
    return nullptr;
}

QTreeWidgetItem* TreeViewTOOL::Ajoute_Noeud(const QString& parent, const QString& cle,
                                            const QString& texte, int image)
{
    // An empty or unknown parent key makes the node a top-level item.
    QTreeWidgetItem* pere = parent.isEmpty() ? nullptr : noeud(parent);
    auto* element = pere ? new QTreeWidgetItem(pere) : new QTreeWidgetItem(this);
    element->setText(0, texte);
    element->setData(0, Role_Cle, cle);
    element->setData(0, Role_Image, image);
    // Image numbers start at 1; QList::value gives an empty icon for a number outside the list.
    element->setIcon(0, images_.value(image - 1));
    noeuds_.push_back(element);
    return element;
}

void TreeViewTOOL::Arbre_Initial(Table_Familles& table)
{
    Defaut_Familles(table);
    clear();
    // clear() deletes the items, so every stored pointer is dropped and only the placeholder is
    // kept.
    noeuds_.assign(1, nullptr);
    Ajoute_Noeud(QString(), QStringLiteral("LIB"), QStringLiteral("Librairie Feature"), 1);
    Ajoute_Noeud(QStringLiteral("LIB"), QStringLiteral("Feature3D"),
                 QStringLiteral("Famille ") + QStringLiteral("Feature3D"), 2);
    for (int rangee = 1; rangee <= Table_Familles::Nb_Rangees; ++rangee) {
        const Famille& famille = table.Familles[static_cast<std::size_t>(rangee)];
        if (!famille.Nom.empty()) {
            const QString nom = Texte_Affichable(famille.Nom);
            // The family's displayed name serves as both its key and its text.
            Ajoute_Noeud(QStringLiteral("Feature3D"), nom, nom, 3);
        }
    }
    // The counts are what the tree is for: show them without a click.
    expandAll();
}

void TreeViewTOOL::Arbre_Compteurs(const Table_Familles& table)
{
    // Node 1 is the library node, the first one Arbre_Initial adds.
    std::int16_t indice = 1;
    if (QTreeWidgetItem* racine = noeud(indice)) {
        racine->setText(0, QStringLiteral("Relecture %1 Feature(s)").arg(table.Total));
    }
    Arbre_Familles(indice, table.Familles);
}

void TreeViewTOOL::Arbre_Familles(
    std::int16_t& indice, const std::array<Famille, Table_Familles::Nb_Rangees + 1>& familles)
{
    ++indice;  // the group node, whose text never changes
    // Families are only ever named in rows 1..3, so the first four rows cover every family node.
    for (std::size_t rangee = 1; rangee <= 4; ++rangee) {
        const Famille& famille = familles[rangee];
        if (famille.Nom.empty()) {
            continue;
        }
        // The index moves only for a named row, matching the rows Arbre_Initial gave a node.
        ++indice;
        if (QTreeWidgetItem* element = noeud(indice)) {
            // One arg() call for both: a "%2" inside a family name stays text.
            element->setText(
                0, QStringLiteral("%1 -> %2 Feature(s)")
                       .arg(Texte_Affichable(famille.Nom), QString::number(famille.Nombre)));
        }
    }
}

}  // namespace brenvale::shell
