#include "dialogues.h"

#include <QFileDialog>
#include <QMessageBox>

#include "identite.h"

namespace brenvale::shell {

QString Dialogues_Qt::ouvrir_fichier(QWidget* parent, const QString& filtre)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filtre);
}

// Qt's save dialog asks before an existing file is chosen; the writing itself then replaces it
// without asking again.
QString Dialogues_Qt::enregistrer_fichier(QWidget* parent, const QString& filtre)
{
    return QFileDialog::getSaveFileName(parent, QString(), QString(), filtre);
}

void Dialogues_Qt::message(QWidget* parent, const QString& texte)
{
    Cree_Boite_Message(parent, texte)->exec();
}

std::unique_ptr<QMessageBox> Cree_Boite_Message(QWidget* parent, const QString& texte)
{
    return std::make_unique<QMessageBox>(QMessageBox::NoIcon, Titre_Application(), texte,
                                         QMessageBox::Ok, parent);
}

}  // namespace brenvale::shell
