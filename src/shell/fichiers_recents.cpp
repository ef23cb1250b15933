/*
 * Keeps the recent-files submenu matching the list in the user's settings: Ajoute rewrites the
 * stored list, then Remplit rebuilds the menu from it, and both Remplit and Permet enable the menu
 * only when it holds entries and permis_ is set.
 */
#include "fichiers_recents.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>

#include "reglages_utilisateur.h"

namespace brenvale::shell {

Fichiers_Recents::Fichiers_Recents(QMenu& menu, QObject* parent) : QObject(parent), menu_(menu)
{
    menu_.setToolTipsVisible(true);
    Remplit();
}

void Fichiers_Recents::Remplit()
{
    menu_.clear();
    const QStringList recents = Reglages_Utilisateur().value(Cle_Recents).toStringList();
    int rang = 0;
    for (const QString& chemin : recents) {
        // A stored list longer than Nb_Recents shows only its first entries.
        if (rang == Nb_Recents) {
            break;
        }
        ++rang;
        // Ranks start at 1, so each entry gets access key &1 to &5.
        QAction* element =
            menu_.addAction(QStringLiteral("&%1 %2").arg(rang).arg(QFileInfo(chemin).fileName()));
        element->setObjectName(QStringLiteral("mnuRecent%1").arg(rang));
        element->setToolTip(chemin);
        element->setStatusTip(chemin);
        element->setData(chemin);
        connect(element, &QAction::triggered, this, [this, chemin] { emit Choisi(chemin); });
    }
    menu_.setEnabled(rang > 0 && permis_);
}

void Fichiers_Recents::Ajoute(const QString& chemin)
{
    QSettings reglages = Reglages_Utilisateur();
    QStringList recents = reglages.value(Cle_Recents).toStringList();
    // Reopening a listed path moves it to the top instead of duplicating it; paths are compared as
    // exact text.
    recents.removeAll(chemin);
    recents.prepend(chemin);
    while (recents.size() > Nb_Recents) {
        recents.removeLast();
    }
    reglages.setValue(Cle_Recents, recents);
    Remplit();
}

void Fichiers_Recents::Permet(bool oui)
{
    permis_ = oui;
    menu_.setEnabled(oui && !menu_.actions().isEmpty());
}

}  // namespace brenvale::shell
