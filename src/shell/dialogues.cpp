#include "dialogues.h"

#include <QFileDialog>
#include <QMessageBox>

#include "identite.h"

namespace brenvale::shell {

QString Dialogues_Qt::ouvrir_fichier(QWidget* parent, const QString& filtre, const QString& dossier)
{
    return QFileDialog::getOpenFileName(parent, QString(), dossier, filtre);
}

// Qt's save dialog asks before an existing file is chosen; the writing itself then replaces it
// without asking again.
QString Dialogues_Qt::enregistrer_fichier(QWidget* parent, const QString& filtre,
                                          const QString& propose)
{
    QFileDialog dialogue(parent, QString(), propose, filtre);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    // A name typed without extension gets the filter's, before the dialog asks about replacing
    // a file: "bride" is checked, and written, as "bride.igs".
    const qsizetype point = filtre.indexOf(QStringLiteral("*."));
    if (point >= 0) {
        dialogue.setDefaultSuffix(filtre.mid(point + 2).section(QLatin1Char(')'), 0, 0));
    }
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) {
        return {};
    }
    return dialogue.selectedFiles().constFirst();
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
