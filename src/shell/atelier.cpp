/*
 * Helpers the window's commands share: refusing a command while a work runs, choosing the window a
 * dialog opens over, and choosing and remembering the folder the file dialogs start in.
 */
#include "atelier.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include "message_log.h"
#include "reglages_utilisateur.h"
#include "travail.h"

namespace brenvale::shell {

bool Atelier::Refuse_Pendant_Travail() const
{
    if (!travail.En_Cours()) {
        return false;
    }
    journal.Ajoute_Probleme(
        QStringLiteral("Commande refusée : %1 en cours").arg(travail.Nom().toLower()));
    return true;
}

QWidget* Atelier::Parent_Dialogue() const
{
    // Only a window of this one's (the preview, the about box), never a dialog left open.
    for (QWidget* w = QApplication::activeWindow(); w != nullptr; w = w->parentWidget()) {
        if (w == &fenetre) {
            return QApplication::activeWindow();
        }
    }
    return &fenetre;
}

QString Atelier::Dossier_Depart() const
{
    if (!plaque.fichier.isEmpty()) {
        return QFileInfo(plaque.fichier).absolutePath();
    }
    const QString dernier = Reglages_Utilisateur().value(Cle_Dernier_Dossier).toString();
    // The remembered folder is used only if it still exists as a folder; otherwise the empty
    // string leaves the dialog's default.
    return !dernier.isEmpty() && QFileInfo(dernier).isDir() ? dernier : QString();
}

void Atelier::Retient_Dossier(const QString& chemin)
{
    // Stores the file's folder, not the file itself.
    Reglages_Utilisateur().setValue(Cle_Dernier_Dossier, QFileInfo(chemin).absolutePath());
}

}  // namespace brenvale::shell
